#pragma once
/// @file FyxSprite.h
/// The framework's touchable sprite: an engine sprite with FyxBase's touch behaviour that can
/// defer loading its picture, swap pictures by file-name suffix, keep its opacity and colour
/// while unloaded, and clone itself.
///
/// Pictures:
/// - made from a file it shows it at once; made with `spriteWithoutLoad` it shows the
///   placeholder "base/none.png" until `loadSpriteTexture`;
/// - `loadSpriteTexture(true)` loads in the background; a later picture (another load, an
///   unload, a suffix swap) always wins over a background load that arrives late;
/// - every (re)load keeps the anchor point, takes the picture's size and shows the stored
///   opacity and colour (`setOpacity2`, `setColor2`) again.
/// - a sprite made from a sprite-frame name reloads from the frame cache.
///
/// Touch: registered with the dispatcher while it is in the running scene (see FyxBase).

#include <string>

#include "engine/nodes/Sprite.h"
#include "fyx/touch/FyxBase.h"

class FyxSprite : public engine::Sprite, public FyxBase {
public:
    /// The placeholder an unloaded sprite shows.
    static constexpr const char* kPlaceholderFile = "base/none.png";

    /// An autoreleased empty sprite (no picture, zero size).
    static FyxSprite* create();
    /// An autoreleased sprite showing fileName now (an unreadable file leaves it empty, logged).
    static FyxSprite* create(const std::string& fileName);
    /// The same as create(fileName).
    static FyxSprite* spriteWithFile(const std::string& fileName);
    /// An autoreleased sprite showing the placeholder; fileName is loaded by loadSpriteTexture.
    static FyxSprite* spriteWithoutLoad(const std::string& fileName);
    /// An autoreleased sprite showing frame.
    static FyxSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    /// An autoreleased sprite showing the frame cache's frame name; it remembers the name and
    /// reloads from the frame cache.
    static FyxSprite* createWithSpriteFrameName(const std::string& name);
    /// An autoreleased empty sprite whose later file name is a frame-cache name.
    static FyxSprite* createWithSpriteFrame();

    FyxSprite();
    ~FyxSprite() override;

    // --- Initialisers (each remembers the picture's name and marks the sprite loaded) ----------

    /// The engine's funnel: also shows the stored opacity and colour and replaces the corner
    /// marks. Every picture change passes here.
    bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated) override;
    using engine::Sprite::initWithTexture;
    /// Shows the picture in file (a region of it, texture pixels from the top-left).
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const engine::Rect& rect);
    /// Shows frame.
    bool initWithSpriteFrame(engine::SpriteFrame* frame);
    /// Shows the frame cache's frame name and marks the sprite as a frame-cache sprite.
    bool initWithSpriteFrameName(const std::string& name);

    // --- Pictures ------------------------------------------------------------------------------

    /// Shows the placeholder and marks the sprite not loaded (the file name is kept).
    virtual void loadLazySpriteTexture();
    /// Loads the file name's picture unless loaded: at once, or in the background with async.
    void loadSpriteTexture(bool async) override;
    /// Takes fileName as the file name and loads it.
    virtual void loadSpriteTexture(const std::string& fileName, bool async);
    /// Back to the placeholder (only when loaded); a background load still on its way is dropped.
    void unloadSpriteTexture() override;
    /// Loads the file name with suffix + extra before the extension (FyxUtils::addFileSuffix)
    /// when that differs; "|" as suffix loads the file extra.
    void loadSpriteTextureAddSuffix(const std::string& suffix, const std::string& extra, bool async) override;
    /// Loads the file name without suffix when that differs; "|" loads the normal file name.
    void loadSpriteTextureRemoveSuffix(const std::string& suffix, bool async) override;

    /// The picture the sprite shows or will show (a frame name for a frame-cache sprite).
    const std::string& getSpriteFileName() const { return spriteFileName_; }
    /// Changes the name only (the next load uses it).
    void setSpriteFileName(const std::string& name) { spriteFileName_ = name; }
    /// True when the picture is on the sprite (or on its way in the background).
    bool isSpriteLoaded() const { return loaded_; }
    /// True when the file name is a frame-cache name.
    bool isFromFrameCache() const { return fromFrameCache_; }

    // --- FyxBase -------------------------------------------------------------------------------

    /// kFyxTypeSprite.
    int getFyxInstanceType() const override { return kFyxTypeSprite; }
    /// This sprite.
    engine::Node* nodeInstance() override { return this; }
    /// Registers FyxBase's handlers as its flags ask.
    void addTouchDelegate() override;
    /// The content size times the scale.
    engine::Size getContentScaleSize() override;
    /// The content rectangle through the node-to-world transform.
    engine::Rect getContentRectInWorld() override;
    /// (0, 0, content width, content height).
    engine::Rect getContentRectNotTransform() override;
    /// Stored; shown now when loaded, else at the next load.
    void setOpacity2(uint8_t opacity) override;
    /// Stored; shown now when loaded, else at the next load.
    void setColor2(engine::Color3B color) override;
    /// The stored colour.
    engine::Color3B getColor2() override { return color2_; }
    /// Stored opacity (what setOpacity2 asked for).
    uint8_t getOpacity2() const { return opacity2_; }
    /// Fades in from transparent and ends on the stored opacity. The fades do nothing while the
    /// sprite is not loaded.
    void runActionFadeIn(float duration, float delay = 0.f, bool showHidden = false, int depth = 0,
                         bool stopActions = false) override;
    /// Fades out from the current opacity (a hidden sprite is skipped).
    void runActionFadeOut(float duration, float delay = 0.f, bool hide = false, int depth = 0,
                          bool stopActions = false) override;
    /// Waits delay (even 0), then fades to opacity.
    void runActionFadeTo(float duration, uint8_t opacity, float delay = 0.f, bool stopActions = false) override;
    /// Swaps to the disabled picture (when a disabled suffix is set) and, with recursive,
    /// passes the flag to every framework child.
    void setEnabled(bool enabled, bool recursive = false) override;
    /// A new sprite of the same kind (frame name, file, unloaded file or empty) with this one's
    /// properties, opacity, colour and blend function; children are not cloned.
    FyxBase* clone(bool copyAll = true, bool deep = false) override;

    // --- engine::Node --------------------------------------------------------------------------

    /// Enters the running scene and registers (with auto register).
    void onEnter() override;
    /// Unregisters (with auto register) and leaves the running scene.
    void onExit() override;

private:
    std::string spriteFileName_;
    bool loaded_ = true;
    bool fromFrameCache_ = false;
    uint8_t opacity2_ = 255;
    engine::Color3B color2_ = engine::Color3B::white();
};
