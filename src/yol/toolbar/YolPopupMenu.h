#pragma once
/// @file YolPopupMenu.h
/// A toolbar with a main button that unfolds two rows of its other buttons, one horizontal and
/// one vertical, away from the screen edge the main button is nearest to, and folds them back
/// under it.
///
/// Geometry: with m the main item, the horizontal step is the button space plus m's bounding
/// box width (negative when m's x is beyond half the window width) and the vertical step the
/// space plus m's height (negative when m's y is beyond half the window height). The k-th item
/// of a row (from 1) unfolds to m's position plus k steps along its axis, in 0.2 s with a
/// back-out ease; folding moves each back to m's position in 0.2 s and hides it.
///
/// The rows are lists of item tags; items are found with getItemByTag, so they may be menu
/// items or sprite items, added before or after the tags are set. Game thread only.

#include <vector>

#include "yol/toolbar/YolToolbar.h"

class YolPopupMenu : public YolToolbar {
public:
    /// The main item's tag by default.
    static constexpr int kDefaultMainItemTag = 3101;
    /// The gap between two unfolded buttons by default (points).
    static constexpr int kDefaultButtonSpace = 10;
    /// How long unfolding and folding take (seconds).
    static constexpr float kMoveDuration = 0.2f;
    /// How long after folding a removed item leaves the tree (seconds).
    static constexpr float kRemoveDelay = 0.5f;

    /// An autoreleased popup menu whose presses go to handler.
    static YolPopupMenu* create(const FyxNodeHandler& handler);
    /// The same with a target and one of its member functions taking the pressed item.
    template <class T, class M>
    static YolPopupMenu* create(T* target, void (M::*handler)(engine::Node*)) {
        return create(bindHandler(target, handler));
    }
    YolPopupMenu();
    ~YolPopupMenu() override;

    /// A press of the main item unfolds or folds the rows; then, for every item, the toolbar's
    /// own press handling (music switch, the owner's handler).
    void onMenuClick(engine::Node* item) override;

    // --- Items -------------------------------------------------------------------------------

    /// The main item's tag; folds the rows under it at once.
    void setMainItemTag(int tag);
    int getMainItemTag() const { return mainItemTag_; }
    /// Replaces the horizontal (vertical) row with count tags; folds the rows at once.
    void setHorizontalItemTags(const int* tags, int count);
    void setHorizontalItemTags(const std::vector<int>& tags);
    void setVerticalItemTags(const int* tags, int count);
    void setVerticalItemTags(const std::vector<int>& tags);
    const std::vector<int>& getHorizontalItemTags() const { return horizontalTags_; }
    const std::vector<int>& getVerticalItemTags() const { return verticalTags_; }
    int getHorizontalItemCount() const { return static_cast<int>(horizontalTags_.size()); }
    int getVerticalItemCount() const { return static_cast<int>(verticalTags_.size()); }
    /// The gap between two unfolded buttons (points).
    void setButtonSpace(int points) { buttonSpace_ = points; }
    int getButtonSpace() const { return buttonSpace_; }

    // --- Folding -------------------------------------------------------------------------------

    /// Unfolds the rows unless they are open; with notify the owner then sees a press of the
    /// main item.
    void openMenu(bool notify);
    /// Folds the rows (animated, or at once stacked under the main item) unless they are closed
    /// (folding at once always acts); with notify the owner then sees a press of the main item.
    void closeMenu(bool notify, bool immediately);
    /// Folds (animated) when open, unfolds otherwise.
    void toggleMenu();
    bool isOpened() const { return opened_; }
    /// A framework-sprite main item shows its "X_opened.png" picture while open and "X.png"
    /// while closed.
    void refreshMainItem();
    /// Takes the item out of both rows and removes it: when open, after folding (with notify)
    /// and 0.5 s; otherwise at once.
    void removeItem(int tag);

private:
    /// Unfolds when closed and the main item exists.
    void unfold();
    void unfoldList(const std::vector<int>& tags, engine::Node* main, engine::Vec2 step);
    void foldList(const std::vector<int>& tags, engine::Node* main, bool immediately);

    int mainItemTag_ = kDefaultMainItemTag;
    std::vector<int> horizontalTags_;
    std::vector<int> verticalTags_;
    bool opened_ = false;
    int buttonSpace_ = kDefaultButtonSpace;
};
