#pragma once
/// @file Splash.h
/// The first scene: the splash picture, shown for at least 3 s from the moment the layer is
/// built. Once its entering has finished it builds the title scene in advance (and holds it;
/// built through GameManager's registry, SCENE_ID_WELCOME),
/// then replaces itself with it when the 3 s are up (at once if they already are), sends host
/// request 14 ("the title is up", empty text) and lets the title scene go.
///
/// The picture ("game/splash/splash.png") is centred and scaled to cover the visible part of
/// the screen, so the player sees the game's name from the first frame rather than black. All
/// times are the monotonic milliseconds of FyxUtils::millisecond (the director's clock).

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class Splash : public engine::Layer {
public:
    /// The least time the splash stays, in milliseconds.
    static constexpr int64_t kMinimumMs = 3000;
    /// The splash picture.
    static constexpr const char* kPicture = "game/splash/splash.png";

    /// A new scene holding one Splash layer (autoreleased).
    static engine::Scene* scene();
    /// An autoreleased layer, its build time taken now.
    static Splash* create();
    /// Remembers the build time and adds the picture. Answers true (a missing picture is logged
    /// and the splash is plain).
    bool init();

    /// Builds and holds the title scene, then shows it when the minimum time is up.
    void onEnterTransitionDidFinish() override;
    /// Replaces the running scene with the held title scene, sends request 14, drops the scene.
    void onGotoNextSceneTimer(float dt);

    /// When the layer was built (ms).
    int64_t getBuildTime() const { return buildTime_; }
    /// The title scene held until shown (null before it is built and after it is shown).
    engine::Scene* getNextScene() const { return next_.get(); }
    /// The splash picture (a child), or null when it could not be loaded.
    engine::Sprite* getPicture() const { return picture_; }

private:
    int64_t buildTime_ = 0;
    engine::Ref<engine::Scene> next_;
    engine::Sprite* picture_ = nullptr;
};
