#pragma once
/// @file FyxScrollLayer.h
/// A row (FyxHScrollLayer) or column (FyxVScrollLayer) of items that the finger drags through a
/// fixed window.
///
/// Geometry (points): the scroll rect is the window, in the parent's space; the layer itself
/// moves along the scroll axis and carries the items. The start position is the layer's
/// position when the content's beginning sits at the window's start edge (the left edge of a
/// row, the top edge of a column); it is taken when the items are laid out, so position the
/// layer first (or call setStartPosition after moving it). Along the axis the layer's position
/// runs over the scroll range:
/// - a row: from the start position (the beginning shown) down to start - (content - window);
/// - a column: from the start position up to start + (content - window);
/// getMinPosition() and getMaxPosition() are the smaller and the larger end (equal when the
/// content is no longer than the window). Pages are window lengths of content, counted from 0;
/// there is always at least one.
///
/// Dragging is FyxBase's drag along the axis, shaped here:
/// - outside the scroll range the layer follows the finger on a rubber band: each step moves it
///   step × 50 / (distance outside + 50);
/// - on release the layer settles: with paging, a swipe of more than 100 points steps one page,
///   anything shorter returns to the current page (0.3 s); without paging, a release within
///   300 ms after more than 30 points throws the content w × (200 div t) further (w the swipe,
///   t its duration in ms, at least 1), eased over 0.3 s, no further than one window beyond the
///   range; a throw past an end overshoots by 50 points in 0.1 s and comes back to the end in
///   0.3 s; content left beyond an end returns in 0.2 s. The scroll-stopped handler runs when it
///   comes to rest.
/// - a touch that begins on the layer stops its moves where they are.
///
/// Items: every item's node is a child of the layer (tag = index). Click-able items raise the
/// click handler with the item's node (touches outside the touch rect are ignored); they are
/// asked before the layer (touch priority one below it) and do not swallow, so a drag that starts
/// on an item still scrolls, and only a tap clicks. With item drag, holding an item still for
/// 0.3 s lifts it out: the drag handlers get its moves and the layer stops following the finger.
///
/// Lazy load: only the items of the current page and its two neighbours are loaded and shown;
/// every other item is unloaded and hidden. Loads are asynchronous where the layer says so; an
/// item unloaded before its picture arrives stays unloaded (the late picture is dropped).
///
/// Ownership: the layer retains its items array and, through the tree, the item nodes; the
/// page indicator is retained; the scroll buttons belong to the node they were added to and are
/// removed from it with the layer's cleanup or removeScrollButton(). Handlers hold their targets
/// weakly. Game thread only.

#include <cstdint>
#include <string>

#include "engine/base/Handler.h"
#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "fyx/nodes/FyxLayer.h"

namespace engine {
class Array;
class FiniteTimeAction;
class Touch;
}  // namespace engine

class FyxScrollItem;
class FyxSprite;
class FyxTrackBar;

/// A handler of a page change: (the scroll layer, the new page, the old page).
using FyxPageChangeHandler = engine::Handler<void(engine::Node*, int, int)>;

class FyxScrollLayer : public FyxLayer {
public:
    // --- Tags and tunables ----------------------------------------------------------------------

    /// Tags of the scroll buttons: towards the beginning (left / up) and towards the end.
    static constexpr int kScrollButtonLeftTag = -10001;
    static constexpr int kScrollButtonRightTag = -10002;
    /// Tag of the item-drag hold timer (an action on the touched item).
    static constexpr int kItemDragActionTag = 19123;
    /// Tag of the layer's settle, throw and page moves.
    static constexpr int kScrollActionTag = 19124;
    /// z-order of the scroll buttons in their parent.
    static constexpr int kScrollButtonZOrder = 9999;
    /// A paged swipe longer than this (world points) steps a page.
    static constexpr float kPageSwipe = 100.f;
    /// A throw needs a release within this many ms and a swipe longer than kThrowMinSwipe points.
    static constexpr int64_t kThrowMaxMs = 300;
    static constexpr float kThrowMinSwipe = 30.f;
    /// The throw distance is the swipe times (kThrowScaleMs div duration).
    static constexpr int64_t kThrowScaleMs = 200;
    /// How far a throw overshoots an end before it comes back (points).
    static constexpr float kOvershoot = 50.f;
    /// The rubber band's softness: step × k / (distance outside + k).
    static constexpr float kRubberBand = 50.f;
    /// Seconds: the overshoot, the eased throw and its way back, the return from beyond an end,
    /// a page move.
    static constexpr float kOvershootTime = 0.1f;
    static constexpr float kThrowTime = 0.3f;
    static constexpr float kBounceBackTime = 0.2f;
    static constexpr float kPageMoveTime = 0.3f;
    /// Holding an item this long (seconds) lifts it out; moving it this far (points, along the
    /// axis) first cancels the hold.
    static constexpr float kItemDragHold = 0.3f;
    static constexpr float kItemDragSlop = 10.f;
    /// resumeScroll waits this long (seconds) before the layer follows the finger again.
    static constexpr float kResumeDelay = 0.1f;
    /// A last page shorter than this fraction of the window does not count as a page.
    static constexpr float kPageFraction = 0.05f;

    ~FyxScrollLayer() override;

    /// Sets up an empty layer: move-able along the axis, not click-able, no press effect,
    /// swallowing, paging and page animation on.
    bool init() override;

    /// Lays out items (an engine::Array of FyxScrollItem, retained; null or empty makes an empty
    /// layer) in the window scrollRect (parent space):
    /// - touchRect (parent space; null: the scroll rect) is where the layer and its items take
    ///   touches;
    /// - lazyLoad unloads the items away from the current page;
    /// - onClick gets (item node, touch) for a clicked item;
    /// - pressOpacity and pressColor are the items' press effect; all four at 255 switch it off;
    /// - clickableItems makes the items click-able;
    /// - itemTouchLimited keeps the touches of layer items inside the window across the axis;
    /// - clip clips drawing to the window;
    /// - spacing (points, negative counts as 0) goes between items;
    /// - itemDrag lets a held item be dragged out of the row.
    /// The layer's children are removed first. Answers true (bad input is logged and degrades).
    virtual bool initWithItems(engine::Array* items, const engine::Rect& scrollRect,
                               const engine::Rect* touchRect = nullptr, bool lazyLoad = false,
                               const FyxTouchHandler& onClick = FyxTouchHandler(), uint8_t pressOpacity = 255,
                               engine::Color3B pressColor = engine::Color3B::white(), bool clickableItems = true,
                               bool itemTouchLimited = false, bool clip = true, float spacing = 0.f,
                               bool itemDrag = false);
    /// Makes the layer's framework children its items, as a scene file lays them out: the
    /// window is the layer's bounding box (clipped with clip), items are ordered by x (a row) or
    /// from top to bottom (a column) and keep their positions; each item's slot reaches halfway
    /// to its neighbours (the first from the window's start edge, the last to its own far edge).
    /// The start position is the layer's position now. Answers true.
    virtual bool initWithSubNodes(bool clip);

    // --- Handlers (each with its own weakly held target) ----------------------------------------

    /// An item was clicked: (item node, touch). Unlike FyxBase::setOnClick this never makes the
    /// layer itself click-able.
    void setOnClick(const FyxTouchHandler& handler) { onItemClick_ = handler; }
    template <class T, class M>
    void setOnClick(T* target, void (M::*method)(engine::Node*, engine::Touch*)) {
        setOnClick(target ? FyxTouchHandler(static_cast<M*>(target), method) : FyxTouchHandler());
    }
    /// The page changed: (layer, new page, old page).
    void setOnPageChange(const FyxPageChangeHandler& handler) { onPageChange_ = handler; }
    template <class T, class M>
    void setOnPageChange(T* target, void (M::*method)(engine::Node*, int, int)) {
        setOnPageChange(target ? FyxPageChangeHandler(static_cast<M*>(target), method) : FyxPageChangeHandler());
    }
    /// A held item is about to be dragged out: (item node, touch); false keeps it in the row.
    /// Without a handler the drag starts.
    void setOnDragBegan(const FyxTouchQuery& handler) { onDragBegan_ = handler; }
    template <class T, class M>
    void setOnDragBegan(T* target, bool (M::*method)(engine::Node*, engine::Touch*)) {
        setOnDragBegan(target ? FyxTouchQuery(static_cast<M*>(target), method) : FyxTouchQuery());
    }
    /// A dragged item moved: (item node, the item's move event; x, y are the touch in the
    /// item's parent space).
    void setOnDragMoving(const FyxEventHandler& handler) { onDragMoving_ = handler; }
    template <class T, class M>
    void setOnDragMoving(T* target, void (M::*method)(engine::Node*, FyxTouchEvent*)) {
        setOnDragMoving(target ? FyxEventHandler(static_cast<M*>(target), method) : FyxEventHandler());
    }
    /// A dragged item was released: (item node, the item's touch-ended event).
    void setOnDragEnded(const FyxEventHandler& handler) { onDragEnded_ = handler; }
    template <class T, class M>
    void setOnDragEnded(T* target, void (M::*method)(engine::Node*, FyxTouchEvent*)) {
        setOnDragEnded(target ? FyxEventHandler(static_cast<M*>(target), method) : FyxEventHandler());
    }
    /// The layer came to rest after a settle, throw or page move: (layer).
    void setOnScrollStoped(const FyxNodeHandler& handler) { onScrollStoped_ = handler; }
    template <class T, class M>
    void setOnScrollStoped(T* target, void (M::*method)(engine::Node*)) {
        setOnScrollStoped(target ? FyxNodeHandler(static_cast<M*>(target), method) : FyxNodeHandler());
    }

    // --- Pages ----------------------------------------------------------------------------------

    /// Moves so that the first item of page is at the window's start edge: in 0.3 s when
    /// animated (and page animation is on), else at once; then the scroll-stopped handler. A page
    /// below 0 or past the last is taken as the last / first page with page loop or without page
    /// animation, else as the first / last. With lazy load, loads around the page (async as
    /// asked). A new page is shown on the page indicator and reported to the page-change handler.
    void showPage(int page, bool lazyAsync = true, bool animated = true);
    /// showPage(current page).
    void showCurrPage(bool animated = true);
    /// showPage(current page + 1), animated.
    void showNextPage();
    /// showPage(current page - 1), animated.
    void showPrevPage();
    /// With paging the last page; without, the end of the scroll range (then settles).
    void showLast(bool lazyAsync = true, bool animated = true);
    /// Shows page and hides every item outside it.
    void showPageAndHideOther(int page);
    /// showPage(0, lazyAsync, animated) unless a page was shown already. Entering the running
    /// scene does this once (asynchronous, not animated) for a laid-out layer, and so does
    /// laying out a layer that is already running.
    void loadFirstPageOnce(bool lazyAsync, bool animated);
    void setFirstPageLoaded(bool loaded) { firstPageLoaded_ = loaded; }
    bool isFirstPageLoaded() const { return firstPageLoaded_; }
    /// Loads and shows the items of page and its neighbours; unloads and hides the others.
    void lazyLoadPage(int page, bool async);

    int getCurrentPage() const { return currentPage_; }
    /// The first item of the current page (-1 without items).
    int getCurrentPageFirstItem();
    /// Number of pages, at least 1.
    int getPageCount() const { return pageCount_; }
    /// The page a layer position (along the axis) shows: its distance from the start position
    /// in window lengths, 0 .. page count - 1.
    int getPageFromPosition(float position);
    /// The items of page: first is the first item reaching more than half its slot into the
    /// page, last the item at which the page is filled up to 1 point (or the last item); offset
    /// is first's distance from the content's beginning. False (first = last = -1) without
    /// items.
    virtual bool getPageItems(int page, int* first, int* last, float* offset);
    /// The smaller and the larger end of the scroll range (layer position along the axis).
    float getMinPosition() const;
    float getMaxPosition() const;
    /// The layer's position showing the content's beginning.
    engine::Vec2 getStartPosition() const { return startPosition_; }
    void setStartPosition(engine::Vec2 p);

    // --- Items and selection --------------------------------------------------------------------

    /// Deselects the selected item, remembers it as the previous one, selects index when valid.
    void setSelectedItem(int index);
    /// The selected item (-1 at start) and the one before it (-2 at start).
    int getSelectedItem() const { return selectedItem_; }
    int getPreSelectedItem() const { return preSelectedItem_; }
    /// The items (an engine::Array of FyxScrollItem; never null).
    engine::Array* getItems() const { return items_.get(); }
    /// Item index, or null.
    FyxScrollItem* getItem(int index) const;
    int getItemCount() const;
    /// The offset of item index from the content's beginning along the axis (0 when invalid).
    virtual float getItemScrollPosition(int index);
    /// Sprite items show their picture with this suffix (+ name) while pressed (FyxBase).
    void setSpriteItemSelectedSuffix(const std::string& suffix, const std::string& name);

    // --- Options --------------------------------------------------------------------------------

    /// Snap to pages (default on).
    void setIsPaging(bool paging) { paging_ = paging; }
    bool getIsPaging() const { return paging_; }
    /// Settles, throws and page moves are animated (default on); off also stops the layer
    /// following the finger.
    void setIsPageScrollAni(bool animated);
    bool getIsPageScrollAni() const { return pageScrollAni_; }
    /// Stepping past the last page shows the first and back (default off).
    void setIsPageLoop(bool loop) { pageLoop_ = loop; }
    bool getIsPageLoop() const { return pageLoop_; }
    /// Clicking an item selects it (default off).
    void setIsItemSelection(bool on) { itemSelection_ = on; }
    bool getIsItemSelection() const { return itemSelection_; }
    /// Items away from the current page are unloaded (set by initWithItems).
    void setIsLazyLoad(bool on) { lazyLoad_ = on; }
    bool getIsLazyLoad() const { return lazyLoad_; }
    /// True while an item is being dragged out.
    bool isItemDragging() const { return itemDragging_; }

    /// The layer stops following the finger (touches still reach the items).
    void pauseScroll();
    /// After 0.1 s the layer follows the finger again.
    void resumeScroll();
    bool isScrollPaused() const { return scrollPaused_; }

    /// With on, the layer can be dragged only over the scroll range plus before points beyond
    /// the beginning and after points beyond the end, and a throw comes back from an end without
    /// overshooting. Off removes the limit.
    void setLimitScroll(bool on, float before = 0.f, float after = 0.f);
    bool isLimitScroll() const { return limitScroll_; }

    /// Recomputes the content length and pages from the items and settles without a throw.
    void refreshScrollContent();
    /// Sets the content length (points along the axis) and recomputes the pages.
    void setScrollContentLength(float length);
    float getScrollContentLength() const { return contentLength_; }
    /// The window (parent space); recomputes the pages and the clip.
    void setScrollRect(const engine::Rect& rect);
    const engine::Rect& getScrollRect() const { return scrollRect_; }
    /// Where touches are taken (parent space).
    void setTouchRect(const engine::Rect& rect) { touchRect_ = rect; }
    const engine::Rect& getTouchRect() const { return touchRect_; }
    /// The layer's priority; the items follow one below it, the scroll buttons two below.
    void setTouchPriority(int priority);

    // --- Scroll buttons -------------------------------------------------------------------------

    /// Two FyxSprite buttons (leftFile towards the beginning, rightFile towards the end; tags
    /// kScrollButtonLeftTag / kScrollButtonRightTag) scaled by scale, added to parent (the
    /// layer's parent when null) at z 9999, swallowing, two priorities below the layer. A button
    /// at (0, 0) goes inside the window's edge, centred across the axis. A click plays soundKey
    /// (when not empty), steps a page with paging and calls handler (button, touch). A button is
    /// shown only while there is more content its way (always with page loop or without page
    /// animation). Replaces earlier buttons.
    void showScrollButton(const std::string& leftFile, const std::string& rightFile, float scale,
                          const std::string& soundKey, engine::Node* parent, float leftX, float leftY, float rightX,
                          float rightY, const FyxTouchHandler& handler = FyxTouchHandler());
    /// Shows the buttons by the rule above (true) or hides both (false).
    void setScrollButtonVisible(bool visible);
    /// Removes both buttons from their parent.
    void removeScrollButton();
    FyxSprite* getScrollButtonLeft() const { return buttonLeft_.get(); }
    FyxSprite* getScrollButtonRight() const { return buttonRight_.get(); }

    // --- Page indicator and background ----------------------------------------------------------

    /// The page indicator (retained; null removes it): given the page count, it shows the
    /// current page. The owner places it in the tree.
    void setPageChangedTrackbar(FyxTrackBar* trackBar);
    FyxTrackBar* getPageChangedTrackbar() const { return trackBar_.get(); }
    /// node (a framework node) behind the items at (x, y) in the layer's space at its start
    /// position; it stays put in the window while the items scroll. Null removes the background.
    void setBackground(engine::Node* node, float x, float y);
    /// A plain colour behind the items, covering the window.
    void setBackgroundColor(engine::Color4B color);
    /// A gradient from start to end along direction (see engine::LayerGradient), covering the
    /// window.
    void setBackgroundGradientColor(engine::Color4B start, engine::Color4B end, engine::Vec2 direction);
    engine::Node* getBackground() const { return background_.get(); }

    // --- Steps subclasses may change ------------------------------------------------------------

    /// True for a row, false for a column.
    virtual bool isHScrollbox() const = 0;
    /// Raises the scroll-stopped handler.
    virtual void doEventScrollStoped(engine::Node* node);
    /// Settles after a release: w is the swipe along the axis (world points), t its duration in
    /// ms (values below 1 count as 1). Nothing without page animation.
    virtual void updateScrollPosition(float w, int64_t t);
    /// Fades the layer and its shown items in (hidden items stay hidden; a hidden layer only with
    /// showHidden), with the scroll buttons.
    virtual void runActionFadeIn(float duration, float delay = 0.f, bool showHidden = false);
    /// Fades the layer's items and the scroll buttons out.
    virtual void runActionFadeOut(float duration, float delay = 0.f);
    void runActionFadeIn(float duration, float delay, bool showHidden, int depth, bool stopActions) override;
    void runActionFadeOut(float duration, float delay, bool hide, int depth, bool stopActions) override;
    /// The touch rect, in the parent's space (the window does not move with the content).
    bool containsTouchLocation(engine::Touch* touch) override;

    // --- Item handlers (wired to the items by initWithItems) ------------------------------------

    void onItemClick(engine::Node* item, engine::Touch* touch);
    void onItemTouchAble(engine::Node* item, engine::Touch* touch);
    void onItemMoving(engine::Node* item, FyxTouchEvent* event);
    void onItemTouchEnded(engine::Node* item, FyxTouchEvent* event);

    // --- FyxBase and engine::Node ---------------------------------------------------------------

    void doEventTouchAble(engine::Node* node, engine::Touch* touch) override;
    bool doEventWillMoveTo(engine::Node* node, FyxTouchEvent* event) override;
    void doEventMoveEnded(engine::Node* node, FyxTouchEvent* event) override;
    void doOnEnter() override;
    void onEnter() override;
    void cleanup() override;
    /// Keeps the background still in the window while the layer moves.
    void setPosition(engine::Vec2 p) override;
    using engine::Node::setPosition;

protected:
    FyxScrollLayer();

private:
    // Axis helpers: the coordinate along the scroll axis, and a point with it replaced.
    float along(engine::Vec2 p) const { return isHScrollbox() ? p.x : p.y; }
    engine::Vec2 withAlong(engine::Vec2 p, float v) const {
        return isHScrollbox() ? engine::Vec2(v, p.y) : engine::Vec2(p.x, v);
    }
    float windowLength() const;
    /// The layer position (along the axis) that puts content offset at the window's start edge.
    float positionForOffset(float offset) const;
    /// World points along the axis → the parent's points.
    float worldToParentLength(float length) const;
    void applyAxis();
    void layOutItems(float spacing, uint8_t pressOpacity, engine::Color3B pressColor, bool clickable,
                     bool touchLimited, bool itemDrag);
    void computePageCount();
    void changePage(int page);
    void runSettle(engine::FiniteTimeAction* move);
    void onSettleEnded();
    void onResumeScroll(float dt);
    void onItemDragHold(engine::Node* item);
    void onScrollButtonClick(engine::Node* button, engine::Touch* touch);
    void updateScrollButtons(float position);
    void syncTouchPriorities();
    void applyLimitRect();
    void placeBackground();
    void setBackgroundNode(engine::Node* node, engine::Vec2 position);

    engine::Ref<engine::Array> items_;
    float contentLength_ = 0.f;
    float spacing_ = 0.f;
    int pageCount_ = 1;
    int currentPage_ = 0;
    int previousPage_ = 0;
    bool firstPageLoaded_ = false;
    bool laidOut_ = false;  // initWithItems or initWithSubNodes has run
    engine::Rect scrollRect_;
    engine::Rect touchRect_;
    engine::Rect windowLocal_;  // the window in the layer's space at the start position
    engine::Vec2 startPosition_;
    int layoutPriority_ = 0;  // the layer priority the items' priorities were set from
    int selectedItem_ = -1;
    int preSelectedItem_ = -2;
    std::string itemSelectedSuffix_, itemSelectedName_;

    bool lazyLoad_ = false;
    bool paging_ = true;
    bool pageScrollAni_ = true;
    bool pageLoop_ = false;
    bool itemSelection_ = false;
    bool itemDragEnabled_ = false;
    bool scrollPaused_ = false;
    bool limitScroll_ = false;
    float limitBefore_ = 0.f, limitAfter_ = 0.f;

    // Item drag of the current touch.
    bool itemDragging_ = false;
    bool itemDragHappened_ = false;  // until the layer's own move-ended of this touch
    engine::Ref<engine::Touch> itemTouch_;
    engine::Node* heldItem_ = nullptr;  // a child of the layer, while its hold timer runs or it is dragged

    FyxTouchHandler onItemClick_;
    FyxPageChangeHandler onPageChange_;
    FyxTouchQuery onDragBegan_;
    FyxEventHandler onDragMoving_, onDragEnded_;
    FyxNodeHandler onScrollStoped_;

    engine::Ref<FyxSprite> buttonLeft_, buttonRight_;
    FyxTouchHandler onScrollButtonClick_;
    std::string buttonSound_;
    bool buttonsVisible_ = true;

    engine::Ref<FyxTrackBar> trackBar_;
    engine::Ref<engine::Node> background_;
    engine::Vec2 backgroundPosition_;  // layer space at the start position
};
