#pragma once
/// @file YolToolbar.h
/// A layer that holds a scene's buttons, engine menu items or framework sprites, and routes
/// every press to one handler of its owner. It keeps the music on/off button (tag 3102) in step
/// with the saved mute switch, and answers the Android keys: back presses the item tagged 3103
/// (usually an invisible one), menu asks the host for its menu (host request 16) at most once a
/// second.
///
/// Layout: the engine menu (tag 3100) sits at (0, 0) at z-order 1, so menu items and sprite
/// items share one coordinate space, the toolbar's. Menu items take touches at the menu's
/// priority (-128); sprite items at the priority given when they are added.
///
/// Ownership: the toolbar owns its menu and items through the tree. The owner's handler holds
/// its target weakly. Game thread only.

#include <cstdint>
#include <string>

#include "engine/nodes/MenuItem.h"
#include "fyx/nodes/FyxLayer.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

class FyxSprite;

class YolToolbar : public FyxLayer {
public:
    /// Reserved tags: the menu, the music switch and the back-key item.
    static constexpr int kMenuTag = 3100;
    static constexpr int kMusicButtonTag = 3102;
    static constexpr int kBackButtonTag = 3103;
    /// The music switch's pictures when no custom ones are set.
    static constexpr const char* kDefaultMusicOnFile = "button/music_def_on.png";
    static constexpr const char* kDefaultMusicOffFile = "button/music_def_off.png";
    /// The host request the menu key sends, and the least gap between two (milliseconds; a
    /// press is accepted when more than this has passed since the last accepted one).
    static constexpr int kMenuKeyRequest = 16;
    static constexpr int64_t kMenuKeyGapMs = 999;

    /// An autoreleased toolbar whose presses go to handler (an empty handler: nowhere).
    static YolToolbar* create(const FyxNodeHandler& handler);
    /// The same with a target and one of its member functions taking the pressed item.
    template <class T, class M>
    static YolToolbar* create(T* target, void (M::*handler)(engine::Node*)) {
        return create(bindHandler(target, handler));
    }
    /// The same as create.
    template <class T, class M>
    static YolToolbar* toolbar(T* target, void (M::*handler)(engine::Node*)) {
        return create(target, handler);
    }
    /// The same as create(handler).
    static YolToolbar* toolbar(const FyxNodeHandler& handler) { return create(handler); }

    YolToolbar();
    ~YolToolbar() override;

    // --- Overridable steps ---------------------------------------------------------------------

    /// A press of item: item 3102 switches music and effects (resetMusicButtonStatus); then the
    /// owner's handler gets the item, for every item.
    virtual void onMenuClick(engine::Node* item);
    /// Sets the toolbar up: key call-backs on, the menu made. Answers success.
    virtual bool initWithHandler(const FyxNodeHandler& handler);

    // --- Items -------------------------------------------------------------------------------

    /// An autoreleased image menu item: the normal picture (required), the selected and
    /// disabled pictures ("" for none), at (x, y) with tag and scale, calling callback when
    /// pressed. A picture that cannot be read leaves that image empty (logged by the engine).
    static engine::MenuItemSprite* createMenuItem(const std::string& normalImage, const std::string& selectedImage,
                                                  float x, float y, int tag, float scale,
                                                  const std::string& disabledImage,
                                                  const engine::MenuItem::Callback& callback);
    /// The same with a target and one of its member functions taking the item.
    template <class T, class M>
    static engine::MenuItemSprite* createMenuItem(const std::string& normalImage, const std::string& selectedImage,
                                                  float x, float y, int tag, float scale,
                                                  const std::string& disabledImage, T* target,
                                                  void (M::*handler)(engine::MenuItem*)) {
        return createMenuItem(normalImage, selectedImage, x, y, tag, scale, disabledImage,
                              engine::MenuItem::Callback(target, handler));  // the target held weakly
    }
    /// Makes such an item pressing into onMenuClick and adds it to the menu at z-order z.
    /// Answers the item (owned by the menu).
    engine::MenuItemSprite* addMenuItem(const std::string& normalImage, const std::string& selectedImage, float x,
                                        float y, int tag, float scale, const std::string& disabledImage = "",
                                        int z = 0);
    /// A framework sprite item of file at (x, y) with scale and tag, the press picture
    /// suffix and name (loaded at once), swallowing, at touchPriority, whose click presses into
    /// onMenuClick; added to the toolbar itself at z-order z. Answers the sprite (owned by the
    /// toolbar).
    FyxSprite* addSpriteMenuItem(const std::string& file, float x, float y, int tag, float scale,
                                 const std::string& selectedSuffix, const std::string& selectedName, int z,
                                 int touchPriority);
    /// The menu's child with tag, else the toolbar's own child with tag, else null.
    engine::Node* getItemByTag(int tag) const;
    /// The engine menu holding the menu items.
    engine::Menu* getMenu() const { return menu_; }

    // --- Music switch ------------------------------------------------------------------------

    /// Custom pictures for item 3102, music on and music off ("" keeps the default for that
    /// state). Refreshes the item.
    void setMusicButtonFile(const std::string& onFile, const std::string& offFile);
    /// Shows on item 3102 (if any) the off picture while music is muted, else the on picture.
    /// Also runs when the toolbar enters the running scene.
    void musicButtonStatus();
    /// Switches the saved music mute, sets the effects mute to the same value, and refreshes
    /// item 3102: what a press of the music switch does.
    void resetMusicButtonStatus();
    /// The picture item 3102 shows for the current mute switch.
    std::string currentMusicButtonFile() const;

    // --- Keys --------------------------------------------------------------------------------

    /// Presses item 3103 when there is one.
    void keyBackClicked() override;
    /// Logs, and at most once per second (kMenuKeyGapMs) sends host request 16 with "".
    void keyMenuClicked() override;
    /// Forgets the last accepted menu-key press, class-wide (a fresh run; tests).
    static void resetLastMenuKeyTime();

    /// Enters the running scene and refreshes the music switch.
    void onEnter() override;

protected:
    /// A handler of target's member (empty for a null target or member).
    template <class T, class M>
    static FyxNodeHandler bindHandler(T* target, void (M::*handler)(engine::Node*)) {
        if (!target || !handler) return FyxNodeHandler();
        return FyxNodeHandler(target, handler);
    }

private:
    void onMenuItemPressed(engine::MenuItem* item);
    void onSpriteItemClick(engine::Node* node, engine::Touch* touch);

    FyxNodeHandler handler_;
    engine::Menu* menu_ = nullptr;  // a child of this toolbar
    std::string musicOnFile_;
    std::string musicOffFile_;

    // Class-wide: the last accepted menu-key press (monotonic ms), none until the first.
    static bool hasLastMenuKeyTime_;
    static int64_t lastMenuKeyTime_;
};
