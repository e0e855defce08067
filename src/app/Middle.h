#pragma once
/// @file Middle.h
/// The loading scene between two scenes that change under the curtain. It shows the same
/// loading picture the scene being left faded in (GameManager::getLoadingLayerNo), drops the
/// textures nothing uses any more, makes the change-of-scene ad request and builds the
/// destination, chosen by the scene route:
/// - ROUTE_GAME_TO_GROUND, ROUTE_PLAYER_TO_GROUND, ROUTE_BADGES_TO_GROUND: the back-to-the-park
///   ad request (Common::playChartBoostOrVedio(true)), then the park, at once;
/// - ROUTE_GROUND_TO_GAME: the into-a-game ad request (Common::playChartBoostOrVedio(false)),
///   then GameManager::gotoNextGameScene() (the destination of getNextGameType()). When that
///   destination has no builder (not part of this build) the player is taken back to the park
///   (route ROUTE_GAME_TO_GROUND, no ad) rather than left on the loading picture;
/// - any other route: nothing (it never comes here).
/// The loading scene goes on exactly once.

#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}

class Curtain;

class Middle : public engine::Layer {
public:
    /// A new scene holding one Middle layer (autoreleased); null when the layer cannot be made.
    static engine::Scene* scene();
    /// An autoreleased layer showing the current loading picture.
    static Middle* create();
    /// Builds the curtain copy and shows the current loading picture. Answers true (a missing
    /// curtain file is logged; the scene still goes on).
    bool init();

    /// Makes "layer" + n (three digits) of the curtain visible; the others stay as they are.
    void setLoadingLayerVisible(int n);
    /// Leaves the loading scene by the scene route (see above). Once only.
    void onGotoOtherScene();

    /// Purges unused textures, then onGotoOtherScene().
    void onEnterTransitionDidFinish() override;

    /// The curtain copy (owned by the tree), or null when the file could not be read.
    Curtain* getCurtain() const { return curtain_; }

private:
    Curtain* curtain_ = nullptr;
    bool gone_ = false;
};
