/*
 * Scrolls a row or column of items by moving the whole layer behind a fixed window, and divides
 * the content into pages. A layout, by initWithItems or initWithSubNodes, records the start
 * position, the window in the layer's own space and the content length; the scroll range, page
 * positions and limits are derived from these. When a drag ends, updateScrollPosition chooses a
 * page turn, a throw or a bounce, runs it under one action tag and then brings lazy loading, the
 * page number and the buttons in line with the resting place. Items report touches back here for
 * clicks, selection and dragging.
 */
#include "fyx/scroll/FyxScrollLayer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/touch/Touch.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/scroll/FyxScrollItem.h"
#include "fyx/scroll/FyxTrackBar.h"
#include "fyx/utils/FyxUtils.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {
/// Positions closer than this (points) count as equal: the ends of the range are reached by
/// eased moves whose last step lands on them only up to float rounding.
constexpr float kPositionEpsilon = 0.5f;

/// The point of a node's box its position places (layers that ignore the anchor: the corner).
Vec2 effectiveAnchor(const Node* node) {
    return node->isIgnoreAnchorPointForPosition() ? Vec2() : node->getAnchorPoint();
}
}  // namespace

FyxScrollLayer::FyxScrollLayer() = default;
FyxScrollLayer::~FyxScrollLayer() = default;

// The axis is chosen here and not in the constructor, because applyAxis asks the virtual
// isHScrollbox. The empty array lets the item loops run before any layout has taken place.
bool FyxScrollLayer::init() {
    if (!FyxLayer::init()) return false;
    items_ = engine::Array::create();
    setMoveAble(true);
    setClickAble(false);
    noClickMoveEffect();
    setSwallowsTouches(true);
    applyAxis();
    return true;
}

// =============================================================================================
// Layout
// =============================================================================================

bool FyxScrollLayer::initWithItems(engine::Array* items, const Rect& scrollRect, const Rect* touchRect, bool lazyLoad,
                                   const FyxTouchHandler& onClick, uint8_t pressOpacity, engine::Color3B pressColor,
                                   bool clickableItems, bool itemTouchLimited, bool clip, float spacing,
                                   bool itemDrag) {
    if (!items_) items_ = engine::Array::create();
    // A settle left over from the previous content would otherwise go on moving the layer while
    // the new start position is being read.
    stopActionByTag(kScrollActionTag);
    // The items may be among the children being removed: keep them while they move over.
    engine::Ref<engine::Array> given(items);
    removeAllChildren();
    // The background was a child too and has just been removed, so it has to be set again after a
    // new layout.
    background_ = nullptr;
    items_ = engine::Array::create();
    if (items) {
        for (const auto& entry : *items) {
            auto* item = dynamic_cast<FyxScrollItem*>(entry.get());
            if (item && item->getContentNode() && item->getContentFyxBase()) items_->add(item);
            else engine::log(engine::LogLevel::Debug, "FyxUtils", "%s: %s", "initWithItems", "skipped a non-item entry");
        }
    }

    scrollRect_ = scrollRect;
    touchRect_ = touchRect ? *touchRect : scrollRect;
    // The layer's current position becomes the place where the content's beginning is shown. The
    // window is converted to the layer's space with that same position, so both lines must see the
    // layer before it scrolls.
    startPosition_ = getPosition();
    windowLocal_ = parentToNodeTransform().apply(scrollRect);
    if (scrollRect.size.width <= 0.f || scrollRect.size.height <= 0.f)
        engine::log(engine::LogLevel::Debug, "FyxUtils", "%s: %s", "initWithItems", "empty scroll rect");
    lazyLoad_ = lazyLoad;
    onItemClick_ = onClick;
    itemDragEnabled_ = itemDrag;
    // Negative spacing counts as 0, so slots do not overlap.
    spacing_ = std::max(0.f, spacing);
    if (clip) setClipArea(scrollRect, true);
    else setClipEnabled(false);

    // The layout comes first because it sets contentLength_, from which the page count and the
    // limit rectangle are worked out.
    layOutItems(spacing_, pressOpacity, pressColor, clickableItems, itemTouchLimited, itemDrag);
    computePageCount();
    currentPage_ = previousPage_ = 0;
    firstPageLoaded_ = false;
    selectedItem_ = -1;
    preSelectedItem_ = -2;
    if (limitScroll_) applyLimitRect();
    laidOut_ = true;
    // Laid out while on screen: show the first page now rather than on the next entry.
    if (isRunning()) loadFirstPageOnce(true, false);
    return true;
}

void FyxScrollLayer::layOutItems(float spacing, uint8_t pressOpacity, engine::Color3B pressColor, bool clickable,
                                 bool touchLimited, bool itemDrag) {
    // Places the items one after another and wires their touches to this layer. Widths 100 and 80
    // with spacing 10 start at 0 and 110, and the content length is 190.
    const bool h = isHScrollbox();
    const bool noPressEffect = pressOpacity == 255 && pressColor == engine::Color3B::white();
    // Remembered so that doOnEnter can tell whether the layer's priority has changed since the
    // items got theirs.
    layoutPriority_ = getTouchPriority();
    float running = 0.f;  // from the window's start edge along the axis
    const int n = getItemCount();
    for (int i = 0; i < n; ++i) {
        FyxScrollItem* item = getItem(i);
        Node* node = item->getContentNode();
        FyxBase* base = item->getContentFyxBase();
        node->removeFromParent(false);  // the item keeps it alive

        // With spacing, the node's start edge is put on the slot's start edge. A node 60 wide in a
        // slot of 100 then covers 0 to 60, where an anchor of 0.5 without spacing would centre it
        // at 20 to 80.
        if (spacing > 0.f) {
            const Vec2 a = node->getAnchorPoint();
            node->setAnchorPoint(h ? Vec2(0.f, a.y) : Vec2(a.x, 1.f));
        }
        const Vec2 a = effectiveAnchor(node);
        const float w = item->getWidth(), ht = item->getHeight();
        // Along the axis one slot after another; across it, the slot is centred in the window.
        if (h) {
            node->setPosition(windowLocal_.minX() + running + w * a.x, windowLocal_.midY() - ht * 0.5f + ht * a.y);
            running += w + spacing;
        } else {
            // Columns fill downwards while y grows upwards, so the distance covered is taken off
            // the window's top edge and the anchor is measured from the slot's top.
            const float top = windowLocal_.maxY() - running;
            node->setPosition(windowLocal_.midX() - w * 0.5f + w * a.x, top - ht * (1.f - a.y));
            running += ht + spacing;
        }

        base->setClickAble(clickable);
        // The items do not swallow the touch, so the layer below them still receives it and a drag
        // that begins on an item can scroll the content.
        base->setSwallowsTouches(false);
        base->setNewTouchPriority(layoutPriority_ - 1);
        if (noPressEffect) {
            base->noClickMoveEffect();
        } else {
            base->setEffectColor(pressColor);
            base->setEffectOpacity(pressOpacity);
        }
        if (!itemSelectedSuffix_.empty() && base->getFyxInstanceType() == kFyxTypeSprite)
            base->setSelectedSpriteSuffix(itemSelectedSuffix_, itemSelectedName_, false);
        // Clicks pass through the layer's own handler, which checks the touch area and updates the
        // selection before the owner's handler is told.
        if (clickable) base->setOnClick(this, &FyxScrollLayer::onItemClick);
        if (itemDrag) {
            // The item reports its moves without moving: the owner decides what follows the finger.
            base->setOnTouchAble(this, &FyxScrollLayer::onItemTouchAble);
            base->setOnMoving(this, &FyxScrollLayer::onItemMoving);
            base->setMoveAbleX(false);
            base->setMoveAbleY(false);
            base->setOnTouchEnded(this, &FyxScrollLayer::onItemTouchEnded);
        }
        // The index serves as the tag, and onItemClick reads it back to know which item to select.
        addChild(node, 0, i);

        if (touchLimited && base->getFyxInstanceType() == kFyxTypeLayer) {
            // A layer's box is the union of its children, which may reach past the window
            // across the axis; its touches are kept to the window's extent there.
            const Rect win = node->parentToNodeTransform().apply(windowLocal_);
            // A row keeps the layer's own x extent and takes the window's y extent; a column does
            // the reverse. The node must already be positioned, since the window is converted
            // through its transform.
            const Rect own = base->getContentRectNotTransform();
            base->setCustomizeTouchRect(h ? Rect(own.minX(), win.minY(), own.size.width, win.size.height)
                                          : Rect(win.minX(), own.minY(), win.size.width, own.size.height),
                                        true);
        }
    }
    // The loop adds spacing after the last item as well, and that trailing gap is taken off again.
    contentLength_ = n > 0 ? running - spacing : 0.f;
}

bool FyxScrollLayer::initWithSubNodes(bool clip) {
    // Turns children that are already in place into items without moving them. The layer's own
    // bounding box becomes both window and touch area, and the slots are worked out from where the
    // children stand.
    if (!items_) items_ = engine::Array::create();
    const bool h = isHScrollbox();
    const Rect box = getBoundingBox();
    scrollRect_ = touchRect_ = box;
    startPosition_ = getPosition();
    windowLocal_ = parentToNodeTransform().apply(box);
    spacing_ = 0.f;
    layoutPriority_ = getTouchPriority();

    struct Entry {
        Node* node;
        Rect box;
    };
    std::vector<Entry> entries;
    for (Node* child : getChildren()) {
        // Corner marks, the background and nodes outside the framework remain children, but get no
        // item and so do not count towards pages or length.
        if (isCornerMark(child) || child == background_.get() || !FyxBase::convertToFyxBase(child)) continue;
        entries.push_back({child, child->getBoundingBox()});
    }
    // Orders a row from left to right and a column from top to bottom by box centre. Children with
    // equal centres keep their child order because the sort is stable.
    std::stable_sort(entries.begin(), entries.end(), [h](const Entry& a, const Entry& b) {
        return h ? a.box.midX() < b.box.midX() : a.box.midY() > b.box.midY();
    });

    // Slot boundaries along the axis, measured from the window's start edge: halfway between
    // neighbouring centres, the last one at the last item's far edge.
    items_ = engine::Array::create();
    contentLength_ = 0.f;
    const size_t n = entries.size();
    float edge = 0.f;  // the previous boundary, as a distance from the start edge
    auto distance = [&](float coordinate) {
        return h ? coordinate - windowLocal_.minX() : windowLocal_.maxY() - coordinate;
    };
    // With the window starting at 0, centres at 50, 150 and 260 and a last far edge at 310, the
    // boundaries are 100, 205 and 310. The slots are then 100, 105 and 105 long and add up to 310.
    for (size_t i = 0; i < n; ++i) {
        const Rect& b = entries[i].box;
        float next;
        if (i + 1 < n) next = distance(h ? (b.midX() + entries[i + 1].box.midX()) * 0.5f
                                         : (b.midY() + entries[i + 1].box.midY()) * 0.5f);
        else next = distance(h ? b.maxX() : b.minY());
        // A boundary that falls before the previous one gives a slot of length 0, and edge does
        // not move back, so later slots are still measured from the farthest boundary.
        const float length = std::max(0.f, next - edge);
        edge = std::max(edge, next);
        FyxScrollItem* item = FyxScrollItem::create(entries[i].node, b.size.width, b.size.height);
        if (!item) continue;
        // The computed length replaces the box size along the axis; across it, the slot keeps the
        // size of the child's box.
        if (h) item->setWidth(length);
        else item->setHeight(length);
        items_->add(item);
        contentLength_ += length;
        FyxBase* base = item->getContentFyxBase();
        // Touch order and swallowing are adjusted here, while click handlers, press effects and
        // tags stay as the children had them.
        base->setSwallowsTouches(false);
        base->setNewTouchPriority(layoutPriority_ - 1);
    }

    if (clip) setClipArea(box, true);
    else setClipEnabled(false);
    computePageCount();
    currentPage_ = previousPage_ = 0;
    firstPageLoaded_ = false;
    selectedItem_ = -1;
    preSelectedItem_ = -2;
    if (limitScroll_) applyLimitRect();
    laidOut_ = true;
    // Laid out while on screen: show the first page now rather than on the next entry.
    if (isRunning()) loadFirstPageOnce(true, false);
    return true;
}

void FyxScrollLayer::computePageCount() {
    // Content of 500 in a window of 200 gives a ratio of 2.5: two whole pages, plus a third if the
    // remaining 0.5 exceeds kPageFraction. Smaller remainders get no page of their own. A window
    // without length gives one page and avoids a division by zero.
    const float window = windowLength();
    int pages = 1;
    if (window > 0.f) {
        const float ratio = contentLength_ / window;
        const float whole = std::floor(ratio);
        pages = static_cast<int>(whole) + (ratio - whole > kPageFraction ? 1 : 0);
    }
    // Even an empty layer shows one page, so page lookups never reach item -1.
    pageCount_ = std::max(1, pages);
    // Content may have become shorter, so both page numbers are pulled back to the last page that
    // still exists.
    if (currentPage_ >= pageCount_) currentPage_ = pageCount_ - 1;
    if (previousPage_ >= pageCount_) previousPage_ = pageCount_ - 1;
    if (trackBar_ && trackBar_->getCount() != pageCount_) {
        trackBar_->setCount(pageCount_);
        trackBar_->setSelectIndex(currentPage_);
    }
}

// =============================================================================================
// Geometry
// =============================================================================================

float FyxScrollLayer::windowLength() const { return isHScrollbox() ? scrollRect_.size.width : scrollRect_.size.height; }

// A row shows later content by moving left, a column by moving up. With the start at 20, an offset
// of 200 gives position -180 in a row and 220 in a column.
float FyxScrollLayer::positionForOffset(float offset) const {
    return isHScrollbox() ? along(startPosition_) - offset : along(startPosition_) + offset;
}

// For a start of 0, content of 500 and a window of 200, a row ranges from -300 to 0 and a column
// from 0 to 300. Content shorter than the window gives an extent of 0, so both ends fall on the
// start position.
float FyxScrollLayer::getMinPosition() const {
    const float extent = std::max(0.f, contentLength_ - windowLength());
    return isHScrollbox() ? along(startPosition_) - extent : along(startPosition_);
}

float FyxScrollLayer::getMaxPosition() const {
    const float extent = std::max(0.f, contentLength_ - windowLength());
    return isHScrollbox() ? along(startPosition_) : along(startPosition_) + extent;
}

// Changes the reference point and not the layer's position; the range and page positions follow
// because they are computed from it on demand.
void FyxScrollLayer::setStartPosition(Vec2 p) {
    startPosition_ = p;
    if (limitScroll_) applyLimitRect();
    placeBackground();
}

// Swipes are measured in world points but the position is in the parent's space: under a parent
// scaled by 2, a swipe of 100 moves the layer by 50. The length is converted as a vector so that
// the parent's own position has no effect.
float FyxScrollLayer::worldToParentLength(float length) const {
    Node* parent = getParent();
    if (!parent) return length;
    const Vec2 v = parent->worldToNodeTransform().applyVector(isHScrollbox() ? Vec2(length, 0.f) : Vec2(0.f, length));
    return isHScrollbox() ? v.x : v.y;
}

void FyxScrollLayer::applyAxis() {
    setMoveAbleX(isHScrollbox());
    setMoveAbleY(!isHScrollbox());
}

int FyxScrollLayer::getItemCount() const { return items_ ? static_cast<int>(items_->count()) : 0; }

FyxScrollItem* FyxScrollLayer::getItem(int index) const {
    // Negative indices are caught before the cast, which would turn -1 into a huge unsigned
    // number. setSelectedItem depends on this when nothing is selected.
    if (!items_ || index < 0) return nullptr;
    return items_->objectAtAs<FyxScrollItem>(static_cast<size_t>(index));
}

// Adds up the slots and gaps before the item: widths 100 and 80 with spacing 10 put item 2 at 190.
// An index outside the list gives 0.
float FyxScrollLayer::getItemScrollPosition(int index) {
    if (index < 0 || index >= getItemCount()) return 0.f;
    float offset = 0.f;
    for (int i = 0; i < index; ++i) {
        FyxScrollItem* item = getItem(i);
        offset += (isHScrollbox() ? item->getWidth() : item->getHeight()) + spacing_;
    }
    return offset;
}

// =============================================================================================
// Pages
// =============================================================================================

bool FyxScrollLayer::getPageItems(int page, int* first, int* last, float* offset) {
    // A page begins at the first item with more than half its length past the page's start. With a
    // window of 200 and items of 90, page 1 starts at 200: item 2 covers 180 to 270, and 270 is
    // more than 245, so the page is shown from offset 180. Its last item is the first whose end
    // reaches 400, here item 4. Without items the answer is false, with -1 for both indices.
    int f = -1, l = -1;
    float fOffset = 0.f;
    const int n = getItemCount();
    if (n > 0) {
        const float window = windowLength();
        const float pageStart = static_cast<float>(page) * window;
        const float pageEnd = pageStart + window;
        float running = 0.f;
        float lastOffset = 0.f;
        for (int i = 0; i < n; ++i) {
            FyxScrollItem* item = getItem(i);
            const float length = isHScrollbox() ? item->getWidth() : item->getHeight();
            const float end = running + length;
            lastOffset = running;
            if (f < 0 && end > pageStart + length * 0.5f) {
                f = i;
                fOffset = running;
            }
            // One point of tolerance lets an item that ends just short of the page's end through
            // rounding still close the page.
            if (f >= 0 && end >= pageEnd - 1.f) {
                l = i;
                break;
            }
            running = end + spacing_;
        }
        if (f < 0) {  // a page past the content: its last item
            f = n - 1;
            fOffset = lastOffset;
        }
        // Content that ends before the page does is closed by its last item.
        if (l < 0) l = n - 1;
    }
    if (first) *first = f;
    if (last) *last = l;
    if (offset) *offset = fOffset;
    return n > 0;
}

int FyxScrollLayer::getPageFromPosition(float position) {
    // The position is turned into a distance travelled from the start; places before the start
    // belong to page 0 and the result is capped at the last page. In a row with start 0 and a
    // window of 200, position -399.8 gives 400.3 / 200, which is page 2.
    const float window = windowLength();
    if (window <= 0.f) return 0;
    const float distance = isHScrollbox() ? along(startPosition_) - position : position - along(startPosition_);
    if (distance <= 0.f) return 0;
    // Half a point of tolerance: a page reached by an eased move may stop a hair short.
    const int page = static_cast<int>(std::floor((distance + kPositionEpsilon) / window));
    return std::min(page, pageCount_ - 1);
}

int FyxScrollLayer::getCurrentPageFirstItem() {
    int first = -1;
    getPageItems(currentPage_, &first, nullptr, nullptr);
    return first;
}

void FyxScrollLayer::showPage(int page, bool lazyAsync, bool animated) {
    engine::Ref<Node> keep(this);  // handlers below may remove the layer
    // Running off either end wraps round when looping or when page animation is off, and otherwise
    // stays on the end page. With 3 pages, page 3 becomes 0 or 2.
    const bool wrap = pageLoop_ || !pageScrollAni_;
    if (page < 0) page = wrap ? pageCount_ - 1 : 0;
    else if (page >= pageCount_) page = wrap ? 0 : pageCount_ - 1;

    float offset = 0.f;
    getPageItems(page, nullptr, nullptr, &offset);
    const float target = positionForOffset(offset);
    if (animated && pageScrollAni_) {
        runSettle(engine::MoveTo::create(kPageMoveTime, withAlong(getPosition(), target)));
    } else {
        // A jump reports its stop at once, before changePage below, so the stop handler still sees
        // the old current page. An animated move reports when its action ends.
        stopActionByTag(kScrollActionTag);
        setPosition(withAlong(getPosition(), target));
        doEventScrollStoped(this);
    }
    // Loading starts while the move is still under way, so the pictures can arrive before the page
    // does.
    if (lazyLoad_) lazyLoadPage(page, lazyAsync);
    changePage(page);
    firstPageLoaded_ = true;
    // The buttons are judged by the destination, as an animated move has not reached it yet.
    updateScrollButtons(target);
}

// Returns the layer to the start of the page it is on, which is how a swipe too short to turn the
// page springs back.
void FyxScrollLayer::showCurrPage(bool animated) { showPage(currentPage_, true, animated); }
// May ask for one page past the last; showPage wraps or clamps the number.
void FyxScrollLayer::showNextPage() { showPage(currentPage_ + 1, true, true); }
void FyxScrollLayer::showPrevPage() { showPage(currentPage_ - 1, true, true); }

void FyxScrollLayer::showLast(bool lazyAsync, bool animated) {
    if (paging_) {
        showPage(pageCount_ - 1, lazyAsync, animated);
        return;
    }
    engine::Ref<Node> keep(this);
    // Without paging, the far edge of the content is lined up with the window instead of a page
    // start. With content of 500 and a window of 200 the row stops at -300, which
    // getPageFromPosition counts as page 1 even when there is a page 2.
    const float end = isHScrollbox() ? getMinPosition() : getMaxPosition();
    if (animated && pageScrollAni_) {
        runSettle(engine::MoveTo::create(kPageMoveTime, withAlong(getPosition(), end)));
    } else {
        stopActionByTag(kScrollActionTag);
        setPosition(withAlong(getPosition(), end));
        doEventScrollStoped(this);
    }
    const int page = getPageFromPosition(end);
    if (lazyLoad_) lazyLoadPage(page, lazyAsync);
    changePage(page);
    firstPageLoaded_ = true;
    updateScrollButtons(end);
}

void FyxScrollLayer::showPageAndHideOther(int page) {
    showPage(page, true, true);
    // The page is read again from currentPage_ because showPage may have wrapped or clamped the
    // number. Neighbours that lazy loading has just made visible are hidden again but stay loaded.
    int first = -1, last = -1;
    getPageItems(currentPage_, &first, &last, nullptr);
    for (int i = 0; i < getItemCount(); ++i)
        if (i < first || i > last) getItem(i)->getContentNode()->setVisible(false);
}

void FyxScrollLayer::loadFirstPageOnce(bool lazyAsync, bool animated) {
    // Does nothing once a page has been shown, so a layer that returns to the screen keeps its
    // place.
    if (!firstPageLoaded_) showPage(0, lazyAsync, animated);
}

void FyxScrollLayer::lazyLoadPage(int page, bool async) {
    const int n = getItemCount();
    if (n == 0) return;
    page = std::clamp(page, 0, pageCount_ - 1);
    int first = -1, last = -1;
    // Keeps the page and its direct neighbours loaded, so the next swipe finds its pictures ready.
    // For page 2 of 5 the range runs from the first item of page 1 to the last item of page 3; at
    // the ends the neighbour is clamped to an existing page.
    getPageItems(std::max(0, page - 1), &first, nullptr, nullptr);
    getPageItems(std::min(pageCount_ - 1, page + 1), nullptr, &last, nullptr);
    for (int i = 0; i < n; ++i) {
        FyxScrollItem* item = getItem(i);
        FyxBase* base = item->getContentFyxBase();
        if (i >= first && i <= last) {
            base->loadSpriteTexture(async);
            item->getContentNode()->setVisible(true);
        } else {
            // An unload also drops a background picture still on its way, so a late arrival
            // cannot bring the picture back.
            base->unloadSpriteTexture();
            item->getContentNode()->setVisible(false);
        }
    }
}

void FyxScrollLayer::changePage(int page) {
    currentPage_ = page;
    // previousPage_ holds the last page reported, so showing the same page again notifies nobody.
    if (page == previousPage_) return;
    const int old = previousPage_;
    // Stored before the handler runs, so a handler that shows another page starts from the new
    // state instead of reporting this change again.
    previousPage_ = page;
    if (trackBar_) trackBar_->setSelectIndex(page);
    onPageChange_(this, page, old);
}

// =============================================================================================
// Settling
// =============================================================================================

void FyxScrollLayer::runSettle(engine::FiniteTimeAction* move) {
    // One settle runs at a time, and the shared tag lets a new one replace it. The stop event is
    // the last step of the sequence, so a settle that is interrupted does not report a stop.
    stopActionByTag(kScrollActionTag);
    engine::Action* seq = engine::Sequence::create({move, engine::CallFunc::create(this, &FyxScrollLayer::onSettleEnded)});
    seq->setTag(kScrollActionTag);
    runAction(seq);
}

void FyxScrollLayer::onSettleEnded() { doEventScrollStoped(this); }

void FyxScrollLayer::doEventScrollStoped(Node* node) { onScrollStoped_(node); }

void FyxScrollLayer::updateScrollPosition(float w, int64_t t) {
    // Takes the swipe w in world points and its duration t in milliseconds, and decides where the
    // content comes to rest. With page animation off, a finished touch moves nothing.
    if (!pageScrollAni_) return;
    engine::Ref<Node> keep(this);
    // A touch always lasts at least 1 ms: a zero or backwards duration must neither divide by
    // zero nor throw the content the wrong way.
    t = std::max<int64_t>(1, t);
    const bool h = isHScrollbox();
    if (paging_) {
        // A row moves on when the finger goes left, a column when it goes up.
        const bool forward = h ? w < -kPageSwipe : w > kPageSwipe;
        const bool backward = h ? w > kPageSwipe : w < -kPageSwipe;
        // A swipe no longer than kPageSwipe in either direction goes back to the start of the
        // current page.
        if (forward) showNextPage();
        else if (backward) showPrevPage();
        else showCurrPage(true);
        return;
    }

    const Vec2 here = getPosition();
    const float current = along(here);
    const float lo = getMinPosition(), hi = getMaxPosition();
    float rest = current;
    // A throw has to be both quick and long enough; a slow drag leaves the content where the
    // finger let go.
    if (t < kThrowMaxMs && std::fabs(w) > kThrowMinSwipe) {
        // The shorter the touch, the larger the factor, so a quick flick carries the content
        // farther than a slow one of equal length.
        const float factor = static_cast<float>(kThrowScaleMs / t);
        const float window = windowLength();
        const float target = std::clamp(current + worldToParentLength(w) * factor, lo - window, hi + window);
        // A throw past an end runs kOvershoot beyond it and eases back to the end. With limited
        // scrolling the first step is an empty delay, and the content goes straight to the end.
        if (target > hi || target < lo) {
            const float end = target > hi ? hi : lo;
            const float past = target > hi ? hi + kOvershoot : lo - kOvershoot;
            engine::FiniteTimeAction* out =
                limitScroll_ ? static_cast<engine::FiniteTimeAction*>(engine::DelayTime::create(0.f))
                             : engine::EaseSineIn::create(engine::MoveTo::create(kOvershootTime, withAlong(here, past)));
            engine::FiniteTimeAction* back = engine::EaseSineOut::create(engine::MoveTo::create(kThrowTime, withAlong(here, end)));
            runSettle(engine::Sequence::create({out, back}));
            rest = end;
        } else {
            runSettle(engine::EaseSineOut::create(engine::MoveTo::create(kThrowTime, withAlong(here, target))));
            rest = target;
        }
    } else if (current > hi || current < lo) {
        // Released outside the range without a throw, the content returns to the nearer end: with
        // a range of -300 to 0, position 40 goes to 0.
        rest = current > hi ? hi : lo;
        runSettle(engine::MoveTo::create(kBounceBackTime, withAlong(here, rest)));
    } else {
        // Already at rest inside the range, so no action is needed and the stop is reported
        // directly.
        stopActionByTag(kScrollActionTag);
        doEventScrollStoped(this);
    }
    // Without paging the current page follows where the content comes to rest.
    const int page = getPageFromPosition(rest);
    // The resting place is used instead of the current position, so loading, page number and
    // buttons are up to date before the settle ends.
    if (lazyLoad_) lazyLoadPage(page, true);
    changePage(page);
    updateScrollButtons(rest);
}

void FyxScrollLayer::refreshScrollContent() {
    // Measures the content again after slot sizes have changed; the nodes themselves are not
    // moved.
    float length = 0.f;
    const int n = getItemCount();
    for (int i = 0; i < n; ++i) {
        FyxScrollItem* item = getItem(i);
        length += isHScrollbox() ? item->getWidth() : item->getHeight();
    }
    if (n > 1) length += spacing_ * static_cast<float>(n - 1);
    setScrollContentLength(length);
    // A swipe of 0 lasting kThrowMaxMs cannot count as a throw, so the call just brings the
    // content back into its new range, or to the current page when paging.
    updateScrollPosition(0.f, kThrowMaxMs);
}

void FyxScrollLayer::setScrollContentLength(float length) {
    contentLength_ = std::max(0.f, length);
    // The page count and the limit rectangle both depend on the new length and are renewed right
    // after it.
    computePageCount();
    if (limitScroll_) applyLimitRect();
}

void FyxScrollLayer::setScrollRect(const Rect& rect) {
    // The window in the layer's space as it was at the start position.
    const Vec2 moved = getPosition() - startPosition_;
    scrollRect_ = rect;
    // The current transform includes the scrolled distance, so the rectangle is shifted by the
    // same amount. A row scrolled to -150 from start 0 converts a window at x = 0 as x = -150,
    // which lands on local 0 as it would have at the start. The touch area and the placed items
    // stay as they are.
    windowLocal_ = parentToNodeTransform().apply(Rect(rect.origin + moved, rect.size));
    if (isClipAreaEnabled()) setClipArea(rect, true);
    computePageCount();
    if (limitScroll_) applyLimitRect();
}

// =============================================================================================
// Touches
// =============================================================================================

bool FyxScrollLayer::containsTouchLocation(engine::Touch* touch) {
    if (!touch) return false;
    Node* parent = getParent();
    // touchRect_ is in the parent's space, so the touch area stays put while the layer scrolls
    // beneath it.
    const Vec2 p = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return touchRect_.containsPoint(p);
}

void FyxScrollLayer::doEventTouchAble(Node* node, engine::Touch* touch) {
    // The finger catches the content where it is: settles, throws and page moves stop.
    stopAllActions();
    // A new touch begins without a drag on record, unless an item is being carried at this moment.
    if (!itemDragging_) itemDragHappened_ = false;
    FyxLayer::doEventTouchAble(node, touch);
}

bool FyxScrollLayer::doEventWillMoveTo(Node* node, FyxTouchEvent* event) {
    if (event) {
        const float current = along(getPosition());
        const float lo = getMinPosition(), hi = getMaxPosition();
        const float outside = current < lo ? lo - current : (current > hi ? current - hi : 0.f);
        if (outside > 0.f) {
            // Beyond an end the layer follows the finger on a rubber band that stiffens with the
            // distance.
            const float step = worldToParentLength(isHScrollbox() ? event->stepX : event->stepY);
            // The finger's step shrinks with the distance outside: when the layer is already
            // kRubberBand points past the end, a step of 10 moves it by 5.
            float proposed = current + step * kRubberBand / (outside + kRubberBand);
            // A limit rectangle with no size means no limit, so clamping to it is skipped.
            const Rect& limit = getCustomizeMoveAbleRect();
            if (limitScroll_ && (limit.size.width != 0.f || limit.size.height != 0.f))
                proposed = isHScrollbox() ? std::clamp(proposed, limit.minX(), limit.maxX())
                                          : std::clamp(proposed, limit.minY(), limit.maxY());
            // The event is altered before the base class handles it, so the base works with the
            // damped position.
            if (isHScrollbox()) event->x = proposed;
            else event->y = proposed;
        }
    }
    return FyxLayer::doEventWillMoveTo(node, event);
}

void FyxScrollLayer::doEventMoveEnded(Node* node, FyxTouchEvent* event) {
    engine::Ref<Node> keep(this);
    FyxLayer::doEventMoveEnded(node, event);
    // By now onItemTouchEnded may have cleared itemDragging_ for this same touch.
    // itemDragHappened_ still remembers the drag and prevents the carried distance from being
    // taken as a swipe.
    const bool dragged = itemDragging_ || itemDragHappened_;
    itemDragHappened_ = false;
    if (!event || !isEnabled() || dragged || scrollPaused_) return;
    updateScrollPosition(isHScrollbox() ? event->worldOffsetX : event->worldOffsetY, event->elapsedMs);
}

void FyxScrollLayer::onItemClick(Node* item, engine::Touch* touch) {
    // An item can reach past the window, so a click on it counts only inside the touch area.
    if (!item || !containsTouchLocation(touch)) return;
    engine::Ref<Node> keep(this);
    // The selection changes first, so the owner's handler already sees the clicked item as
    // selected.
    if (itemSelection_) setSelectedItem(item->getTag());
    onItemClick_(item, touch);
}

void FyxScrollLayer::onItemTouchAble(Node* item, engine::Touch* touch) {
    // Starts the hold timer as an action on the item. The drag begins if the timer runs out before
    // the item is released or moves too far along the axis.
    if (!itemDragEnabled_ || !item) return;
    item->stopActionByTag(kItemDragActionTag);
    heldItem_ = item;
    itemTouch_ = touch;
    engine::Action* hold = engine::Sequence::create(
        {engine::DelayTime::create(kItemDragHold), engine::CallFunc::create(this, &FyxScrollLayer::onItemDragHold)});
    hold->setTag(kItemDragActionTag);
    item->runAction(hold);
}

void FyxScrollLayer::onItemDragHold(Node* item) {
    // The timer counts only for the item still being held, and not while another drag is running.
    if (!item || item != heldItem_ || itemDragging_) return;
    engine::Ref<Node> keep(this);
    // The owner can refuse the drag by returning false, and the touch then goes on as ordinary
    // scrolling. Without a handler the drag goes ahead.
    if (onDragBegan_ && !onDragBegan_(item, itemTouch_.get())) return;
    itemDragging_ = true;
    itemDragHappened_ = true;
    // The row stays where it is while the item is carried.
    setMoveAbleX(false);
    setMoveAbleY(false);
}

void FyxScrollLayer::onItemMoving(Node* item, FyxTouchEvent* event) {
    if (!item || !event) return;
    // A carried item's moves go to the owner unchanged, and the hold timer no longer matters.
    if (itemDragging_ && item == heldItem_) {
        onDragMoving_(item, event);
        return;
    }
    // Scrolling, not holding: the hold timer ends once the finger travels along the axis.
    const float offset = isHScrollbox() ? event->worldOffsetX : event->worldOffsetY;
    // Travel across the axis does not end the timer, so an item in a row can be pulled up or down
    // and still be picked up.
    if (std::fabs(offset) > kItemDragSlop) item->stopActionByTag(kItemDragActionTag);
}

void FyxScrollLayer::onItemTouchEnded(Node* item, FyxTouchEvent* event) {
    if (!item) return;
    engine::Ref<Node> keep(this);
    item->stopActionByTag(kItemDragActionTag);
    if (itemDragging_ && item == heldItem_) {
        // The drag state is cleared before the owner is told, so its handler can lay out or scroll
        // the layer again.
        itemDragging_ = false;
        // A pause also locks the axis, and that lock must outlast the drag.
        if (!scrollPaused_) applyAxis();
        heldItem_ = nullptr;
        itemTouch_ = nullptr;
        onDragEnded_(item, event);
        return;
    }
    // Released before the hold time was over: the touch is forgotten and no drag events are sent.
    if (item == heldItem_) {
        heldItem_ = nullptr;
        itemTouch_ = nullptr;
    }
}

// =============================================================================================
// Selection, options
// =============================================================================================

void FyxScrollLayer::setSelectedItem(int index) {
    // An index with no item, such as -1, clears the selection. Selecting the same item again turns
    // it off and on, and leaves preSelectedItem_ equal to selectedItem_.
    if (FyxScrollItem* previous = getItem(selectedItem_)) previous->getContentFyxBase()->setIsSelected(false);
    preSelectedItem_ = selectedItem_;
    selectedItem_ = index;
    if (FyxScrollItem* item = getItem(index)) item->getContentFyxBase()->setIsSelected(true);
}

void FyxScrollLayer::setSpriteItemSelectedSuffix(const std::string& suffix, const std::string& name) {
    // Kept for items laid out later, and applied below to the sprites already present.
    itemSelectedSuffix_ = suffix;
    itemSelectedName_ = name;
    for (int i = 0; i < getItemCount(); ++i) {
        FyxBase* base = getItem(i)->getContentFyxBase();
        if (base->getFyxInstanceType() == kFyxTypeSprite) base->setSelectedSpriteSuffix(suffix, name, false);
    }
}

void FyxScrollLayer::setIsPageScrollAni(bool animated) {
    // With animation off, the layer cannot be dragged and pages change by jumping.
    pageScrollAni_ = animated;
    setMoveAble(animated);
}

void FyxScrollLayer::pauseScroll() {
    scrollPaused_ = true;
    // Cancels a resume that is still waiting, which would otherwise end this new pause early.
    unschedule(engine::Handler<void(float)>(this, &FyxScrollLayer::onResumeScroll));
    setMoveAbleX(false);
    setMoveAbleY(false);
}

void FyxScrollLayer::resumeScroll() {
    // The layer remains paused until kResumeDelay has passed.
    scheduleOnce(engine::Handler<void(float)>(this, &FyxScrollLayer::onResumeScroll), kResumeDelay);
}

void FyxScrollLayer::onResumeScroll(float) {
    scrollPaused_ = false;
    // While an item is carried the axis stays locked; onItemTouchEnded unlocks it when the drag is
    // over.
    if (!itemDragging_) applyAxis();
}

void FyxScrollLayer::setLimitScroll(bool on, float before, float after) {
    limitScroll_ = on;
    limitBefore_ = before;
    limitAfter_ = after;
    applyLimitRect();
}

void FyxScrollLayer::applyLimitRect() {
    if (!limitScroll_) {
        // An empty rectangle lifts the limit.
        setCustomizeMoveAbleRect(Rect());
        return;
    }
    const float lo = getMinPosition(), hi = getMaxPosition();
    // "Before" is beyond the beginning: above the range for a row (which starts at its largest
    // position), below it for a column.
    if (isHScrollbox()) {
        // For a row ranging from -300 to 0 with 20 allowed before and 30 after, the layer may move
        // between -330 and 20. A column ranging from 0 to 300 may move between -20 and 330.
        const float from = lo - limitAfter_, to = hi + limitBefore_;
        // The wide span across the axis leaves that direction practically unlimited.
        setCustomizeMoveAbleRect(Rect(from, -10000.f, to - from, 20000.f));
    } else {
        const float from = lo - limitBefore_, to = hi + limitAfter_;
        setCustomizeMoveAbleRect(Rect(-10000.f, from, 20000.f, to - from));
    }
}

void FyxScrollLayer::setTouchPriority(int priority) {
    setNewTouchPriority(priority);
    syncTouchPriorities();
}

void FyxScrollLayer::syncTouchPriorities() {
    // Keeps the order in which touches are offered: buttons at two below the layer's priority,
    // items at one below, then the layer itself.
    const int priority = getTouchPriority();
    for (int i = 0; i < getItemCount(); ++i) getItem(i)->getContentFyxBase()->setNewTouchPriority(priority - 1);
    if (buttonLeft_) buttonLeft_->setNewTouchPriority(priority - 2);
    if (buttonRight_) buttonRight_->setNewTouchPriority(priority - 2);
    layoutPriority_ = priority;
}

// =============================================================================================
// Scroll buttons
// =============================================================================================

void FyxScrollLayer::showScrollButton(const std::string& leftFile, const std::string& rightFile, float scale,
                                      const std::string& soundKey, Node* parent, float leftX, float leftY,
                                      float rightX, float rightY, const FyxTouchHandler& handler) {
    removeScrollButton();
    // By default the buttons become siblings of the layer, so they stay in place while the content
    // scrolls.
    Node* into = parent ? parent : getParent();
    if (!into) {
        engine::log(engine::LogLevel::Debug, "FyxUtils", "%s: %s", "showScrollButton", "no parent for the buttons");
        return;
    }
    buttonSound_ = soundKey;
    onScrollButtonClick_ = handler;
    const bool h = isHScrollbox();
    auto make = [&](const std::string& file, int tag, float x, float y, bool towardsStart) -> FyxSprite* {
        FyxSprite* b = FyxSprite::create(file);
        if (!b) return nullptr;
        // Scaling comes first because the default placement below uses the scaled size.
        b->setScale(scale);
        // Hidden until updateScrollButtons has decided which directions have more to show.
        b->setVisible(false);
        b->setSwallowsTouches(true);
        b->setNewTouchPriority(getTouchPriority() - 2);
        // paging_ is read once, when the button is made. With neither paging nor a handler, the
        // button just shows that there is more content.
        if (paging_ || handler) b->setOnClick(this, &FyxScrollLayer::onScrollButtonClick);
        // Coordinates of (0, 0) select the default place.
        if (x == 0.f && y == 0.f) {
            // Inside the window's edge, centred across the axis.
            const engine::Size s = b->getContentScaleSize();
            const Vec2 a = effectiveAnchor(b);
            const Rect& r = scrollRect_;
            Vec2 centre = h ? Vec2(towardsStart ? r.minX() + s.width * 0.5f : r.maxX() - s.width * 0.5f, r.midY())
                            : Vec2(r.midX(), towardsStart ? r.maxY() - s.height * 0.5f : r.minY() + s.height * 0.5f);
            // Converts the wanted centre into a position for the button's anchor. For a window
            // from 0 to 400 and a button 40 wide, the left centre is 20, so x is 20 with anchor
            // 0.5 and 0 with anchor 0.
            x = centre.x + (a.x - 0.5f) * s.width;
            y = centre.y + (a.y - 0.5f) * s.height;
        }
        b->setPosition(x, y);
        into->addChild(b, kScrollButtonZOrder, tag);
        return b;
    };
    // In a column the left button is the one at the top, towards the start.
    buttonLeft_ = make(leftFile, kScrollButtonLeftTag, leftX, leftY, true);
    buttonRight_ = make(rightFile, kScrollButtonRightTag, rightX, rightY, false);
    updateScrollButtons(along(getPosition()));
}

void FyxScrollLayer::onScrollButtonClick(Node* button, engine::Touch* touch) {
    if (!button) return;
    engine::Ref<Node> keep(this);
    if (!buttonSound_.empty()) FyxUtils::playEffect(buttonSound_);
    // The page turns before the owner's handler is called, so the handler finds the new page
    // number in place.
    if (paging_) {
        if (button->getTag() == kScrollButtonLeftTag) showPrevPage();
        else showNextPage();
    }
    onScrollButtonClick_(button, touch);
}

void FyxScrollLayer::updateScrollButtons(float position) {
    if (!buttonLeft_ && !buttonRight_) return;
    // With wrapping there is a page in both directions from every position, so both buttons may
    // show.
    const bool always = pageLoop_ || !pageScrollAni_;
    const float start = along(startPosition_);
    const bool h = isHScrollbox();
    // Half a point of tolerance hides the button at an end reached with rounding: a row with start
    // 0 that stands at -0.3 counts as being at the beginning.
    const bool moreBefore = h ? position < start - kPositionEpsilon : position > start + kPositionEpsilon;
    const bool moreAfter = h ? position > getMinPosition() + kPositionEpsilon : position < getMaxPosition() - kPositionEpsilon;
    if (buttonLeft_) buttonLeft_->setVisible(buttonsVisible_ && (always || moreBefore));
    if (buttonRight_) buttonRight_->setVisible(buttonsVisible_ && (always || moreAfter));
}

void FyxScrollLayer::setScrollButtonVisible(bool visible) {
    buttonsVisible_ = visible;
    updateScrollButtons(along(getPosition()));
}

void FyxScrollLayer::removeScrollButton() {
    // The buttons usually belong to another parent and do not go away with the layer's children,
    // so they are taken out one by one.
    if (buttonLeft_) buttonLeft_->removeFromParent();
    if (buttonRight_) buttonRight_->removeFromParent();
    buttonLeft_ = nullptr;
    buttonRight_ = nullptr;
}

// =============================================================================================
// Page indicator, background, fades
// =============================================================================================

void FyxScrollLayer::setPageChangedTrackbar(FyxTrackBar* trackBar) {
    // Null detaches the indicator. A new one is brought up to the present page count and page at
    // once.
    trackBar_ = trackBar;
    if (!trackBar) return;
    trackBar->setCount(pageCount_);
    trackBar->setSelectIndex(currentPage_);
}

void FyxScrollLayer::setBackgroundNode(Node* node, Vec2 position) {
    if (background_) background_->removeFromParent();
    // The reference is taken before the node leaves its old parent, which may have been its last
    // owner.
    background_ = node;
    if (!node) return;
    node->removeFromParent(false);
    // The position is the one wanted with the layer at its start; placeBackground adds the
    // distance scrolled since.
    backgroundPosition_ = position;
    addChild(node, -1);
    placeBackground();
}

void FyxScrollLayer::setBackground(Node* node, float x, float y) { setBackgroundNode(node, Vec2(x, y)); }

void FyxScrollLayer::setBackgroundColor(engine::Color4B color) {
    // The size is that of the window, which is known after a layout. initWithItems removes the
    // background, so the colour is set after it.
    setBackgroundNode(engine::LayerColor::create(color, windowLocal_.size.width, windowLocal_.size.height),
                      windowLocal_.origin);
}

void FyxScrollLayer::setBackgroundGradientColor(engine::Color4B start, engine::Color4B end, Vec2 direction) {
    engine::LayerGradient* layer = engine::LayerGradient::create(start, end, direction);
    if (layer) layer->setContentSize(windowLocal_.size);
    setBackgroundNode(layer, windowLocal_.origin);
}

void FyxScrollLayer::placeBackground() {
    if (!background_) return;
    // Counter the layer's travel so the background stays in the window.
    background_->setPosition(backgroundPosition_ + (startPosition_ - getPosition()));
}

void FyxScrollLayer::setPosition(Vec2 p) {
    // The layer moves first, because placeBackground reads the new position.
    FyxLayer::setPosition(p);
    placeBackground();
}

void FyxScrollLayer::runActionFadeIn(float duration, float delay, bool showHidden) {
    runActionFadeIn(duration, delay, showHidden, 0, false);
}

void FyxScrollLayer::runActionFadeOut(float duration, float delay) { runActionFadeOut(duration, delay, false, 0, false); }

void FyxScrollLayer::runActionFadeIn(float duration, float delay, bool showHidden, int depth, bool stopActions) {
    FyxLayer::runActionFadeIn(duration, delay, showHidden, depth, stopActions);
    // Buttons placed beside the layer are not reached by the fade of its children. Those hidden at
    // the moment are passed over, so fading in does not reveal a button that has nothing to show.
    for (FyxSprite* b : {buttonLeft_.get(), buttonRight_.get()})
        if (b && b->isVisible()) b->runActionFadeIn(duration, delay, false, 0, stopActions);
}

void FyxScrollLayer::runActionFadeOut(float duration, float delay, bool hide, int depth, bool stopActions) {
    FyxLayer::runActionFadeOut(duration, delay, hide, depth, stopActions);
    for (FyxSprite* b : {buttonLeft_.get(), buttonRight_.get()})
        if (b && b->isVisible()) b->runActionFadeOut(duration, delay, hide, 0, stopActions);
}

// =============================================================================================
// Running scene
// =============================================================================================

void FyxScrollLayer::doOnEnter() {
    // Items must be asked before the layer; follow a priority set after the layout.
    if (getTouchPriority() != layoutPriority_) syncTouchPriorities();
    // Runs after the priorities are in line, so the base class enters with the items already ahead
    // of the layer.
    FyxLayer::doOnEnter();
}

void FyxScrollLayer::onEnter() {
    FyxLayer::onEnter();
    // A layer still waiting for its items (a scene file fills it later) has no page to show.
    if (laidOut_) loadFirstPageOnce(true, false);
}

void FyxScrollLayer::cleanup() {
    // Without this, buttons placed under the layer's parent would remain on screen after the layer
    // has gone.
    removeScrollButton();
    FyxLayer::cleanup();
}
