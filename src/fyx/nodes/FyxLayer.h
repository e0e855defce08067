#pragma once
/// @file FyxLayer.h
/// The framework's touchable layer: an engine layer with FyxBase's touch behaviour that treats
/// its framework children as one unit (fade, tint, enable, load, unload) and can clip its
/// drawing to a rectangle.
///
/// Size and hit test: the layer's content rectangle is the smallest rectangle around its
/// framework children (their own content rectangles); without framework children it is the
/// layer's content size (the design canvas by default).
///
/// Clipping: with a clip area set, the layer and everything under it draw only inside that
/// rectangle (in the layer's space, or its parent's). Clipping layers nest: an inner clip is
/// intersected with the outer one and the outer clip is back in force after the inner layer.
/// The rectangle is computed for whatever the layer is drawn into, so screen captures and
/// render textures clip correctly too.
///
/// Touch: the layer registers FyxBase's handlers itself (the engine layer's own touch switch
/// stays off); the engine layer's touch call-backs are forwarded to FyxBase as well.

#include "engine/math/Rect.h"
#include "engine/nodes/Layer.h"
#include "fyx/touch/FyxBase.h"

class FyxLayer : public engine::Layer, public FyxBase {
public:
    /// An autoreleased layer covering the design canvas; null when init fails.
    static FyxLayer* create();
    FyxLayer();
    ~FyxLayer() override;
    /// Sets the layer up (called by create). Answers success.
    virtual bool init();

    // --- Children ------------------------------------------------------------------------------

    /// Adds the child's node and puts the corner marks around the new content rectangle.
    virtual void addChild2(FyxBase* child);
    /// The same at z-order z (and with tag).
    virtual void addChild2(FyxBase* child, int z);
    virtual void addChild2(FyxBase* child, int z, int tag);

    // --- Clipping ------------------------------------------------------------------------------

    /// Clips drawing to rect (in the parent's space with inParentSpace, else the layer's own)
    /// and switches clipping on.
    void setClipArea(const engine::Rect& rect, bool inParentSpace = false);
    /// Switches clipping on or off, keeping the rectangle.
    void setClipEnabled(bool enabled) { clipEnabled_ = enabled; }
    bool isClipAreaEnabled() const { return clipEnabled_; }
    /// The clip rectangle and its space.
    const engine::Rect& getClipArea() const { return clipRect_; }
    bool isClipAreaInParentSpace() const { return clipInParent_; }
    /// The clip used in the last draw, in pixels of the target drawn into (x, y, w, h).
    const engine::Rect& getLastScissorRect() const { return lastScissor_; }

    // --- FyxBase -------------------------------------------------------------------------------

    /// kFyxTypeLayer.
    int getFyxInstanceType() const override { return kFyxTypeLayer; }
    /// This layer.
    engine::Node* nodeInstance() override { return this; }
    /// Registers FyxBase's handlers as its flags ask.
    void addTouchDelegate() override;
    /// Shows the layer and loads every framework child.
    void loadSpriteTexture(bool async) override;
    /// Hides the layer and unloads every framework child.
    void unloadSpriteTexture() override;
    /// The size of getContentRectInWorld.
    engine::Size getContentScaleSize() override;
    /// The smallest world rectangle around the framework children (the layer's own content
    /// rectangle in world without any).
    engine::Rect getContentRectInWorld() override;
    /// getContentRectInWorld brought back into the layer's space.
    engine::Rect getContentRectNotTransform() override;
    /// Passed to every framework child.
    void setOpacity2(uint8_t opacity) override;
    /// Passed to every framework child.
    void setColor2(engine::Color3B color) override;
    /// The first framework child's colour, white without one.
    engine::Color3B getColor2() override;
    /// A hidden layer fades in only with showHidden (then it is shown). Framework children get
    /// the same fade, showHidden passed on only while depth > 0 (with depth - 1); other children
    /// fade in when visible, or when hidden with showHidden.
    void runActionFadeIn(float duration, float delay = 0.f, bool showHidden = false, int depth = 0,
                         bool stopActions = false) override;
    /// A hidden layer is skipped. Framework children get the same fade, hide passed on only
    /// while depth >= 1; other visible children fade out (and hide with hide); with hide the
    /// layer hides after delay + duration.
    void runActionFadeOut(float duration, float delay = 0.f, bool hide = false, int depth = 0,
                          bool stopActions = false) override;
    /// Passed to every framework child (after stopping the layer's actions with stopActions).
    void runActionFadeTo(float duration, uint8_t opacity, float delay = 0.f, bool stopActions = false) override;
    /// Stores the flag; with recursive passes it to every framework child.
    void setEnabled(bool enabled, bool recursive = false) override;
    /// A new layer of the same size and anchor handling with this one's properties and clones
    /// of its framework children; with deep, copies of its plain sprite children too.
    FyxBase* clone(bool copyAll = true, bool deep = false) override;
    /// Passed to every framework child.
    void loadSpriteTextureAddSuffix(const std::string& suffix, const std::string& extra, bool async) override;
    /// Passed to every framework child.
    void loadSpriteTextureRemoveSuffix(const std::string& suffix, bool async) override;

    // --- Touch settings: FyxBase's, not the engine layer's (whose own touch switch stays off) ---

    using FyxBase::getTouchPriority;
    using FyxBase::isSwallowsTouches;
    using FyxBase::setSwallowsTouches;
    /// The same as setNewTouchPriority.
    void setTouchPriority(int priority) { setNewTouchPriority(priority); }

    // --- engine::Layer / Node ------------------------------------------------------------------

    /// Enters the running scene and registers (with auto register).
    void onEnter() override;
    /// Unregisters (with auto register) and leaves the running scene.
    void onExit() override;
    /// Draws clipped when clipping is on.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;

    // Both touch interfaces reach FyxBase, whichever base the dispatcher holds.
    bool onTouchBegan(engine::Touch* touch) override { return touchBegan(touch); }
    void onTouchMoved(engine::Touch* touch) override { touchMoved(touch); }
    void onTouchEnded(engine::Touch* touch) override { touchEnded(touch); }
    void onTouchCancelled(engine::Touch* touch) override { touchCancelled(touch); }
    void onTouchesBegan(const std::vector<engine::Touch*>& t) override { touchesBegan(t); }
    void onTouchesMoved(const std::vector<engine::Touch*>& t) override { touchesMoved(t); }
    void onTouchesEnded(const std::vector<engine::Touch*>& t) override { touchesEnded(t); }
    void onTouchesCancelled(const std::vector<engine::Touch*>& t) override { touchesCancelled(t); }

private:
    bool clipEnabled_ = false;
    engine::Rect clipRect_;
    bool clipInParent_ = false;
    engine::Rect lastScissor_;
};
