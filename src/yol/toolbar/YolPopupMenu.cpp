/*
 * Lays out and animates two rows of tagged buttons around a main one, on top of the toolbar's
 * press handling. A press reaches onMenuClick, which switches the rows and then hands the item to
 * the base class for the owner. Unfolding and folding share the opened_ flag and look items up
 * afresh by tag, so a tag without an item is skipped. Notifications call the base class's
 * onMenuClick directly, since the override would switch the rows again.
 */
#include "yol/toolbar/YolPopupMenu.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "fyx/nodes/FyxActionRemove.h"
#include "fyx/touch/FyxBase.h"

using engine::Node;
using engine::Vec2;

YolPopupMenu::YolPopupMenu() = default;
YolPopupMenu::~YolPopupMenu() = default;

YolPopupMenu* YolPopupMenu::create(const FyxNodeHandler& handler) {
    auto* m = new YolPopupMenu();
    if (!m->initWithHandler(handler)) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

void YolPopupMenu::onMenuClick(Node* item) {
    if (!item) return;
    engine::Ref<Node> keep(item);
    // The rows switch before the owner is told, so its handler already sees the new isOpened().
    if (item == getItemByTag(mainItemTag_)) toggleMenu();
    YolToolbar::onMenuClick(item);
}

// --- Rows ----------------------------------------------------------------------------------------

void YolPopupMenu::setMainItemTag(int tag) {
    mainItemTag_ = tag;
    closeMenu(false, true);
}

void YolPopupMenu::setHorizontalItemTags(const int* tags, int count) {
    horizontalTags_.clear();
    if (tags)
        for (int i = 0; i < count; ++i) horizontalTags_.push_back(tags[i]);
    // Folding at once acts even when closed, so with a main item present the newly listed items
    // are hidden and stacked; those not yet in the tree are skipped.
    closeMenu(false, true);
}

void YolPopupMenu::setHorizontalItemTags(const std::vector<int>& tags) {
    setHorizontalItemTags(tags.data(), static_cast<int>(tags.size()));
}

void YolPopupMenu::setVerticalItemTags(const int* tags, int count) {
    verticalTags_.clear();
    if (tags)
        for (int i = 0; i < count; ++i) verticalTags_.push_back(tags[i]);
    closeMenu(false, true);
}

void YolPopupMenu::setVerticalItemTags(const std::vector<int>& tags) {
    setVerticalItemTags(tags.data(), static_cast<int>(tags.size()));
}

// --- Folding -------------------------------------------------------------------------------------

void YolPopupMenu::unfold() {
    Node* main = getItemByTag(mainItemTag_);
    if (opened_ || !main) return;
    opened_ = true;
    // Away from the nearer edge: a main item on the right half unfolds leftwards, one on the
    // top half downwards.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size box = main->getBoundingBox().size;
    // With a button space of 10 and an 80 by 60 main item at (900, 100) in a 960 by 640 window, dx
    // is -90 and dy 70: the first horizontal item goes to x 810, the second to 720, and the first
    // vertical one to y 170.
    float dx = static_cast<float>(buttonSpace_) + box.width;
    float dy = static_cast<float>(buttonSpace_) + box.height;
    if (main->getPositionX() > win.width / 2.f) dx = -dx;
    if (main->getPositionY() > win.height / 2.f) dy = -dy;
    unfoldList(horizontalTags_, main, Vec2(dx, 0.f));
    unfoldList(verticalTags_, main, Vec2(0.f, dy));
    refreshMainItem();
}

void YolPopupMenu::unfoldList(const std::vector<int>& tags, Node* main, Vec2 step) {
    const Vec2 origin = main->getPosition();
    for (size_t i = 0; i < tags.size(); ++i) {
        Node* item = getItemByTag(tags[i]);
        if (!item) continue;
        // The step count follows the place in the list, so a missing item leaves its gap: with the
        // second of three absent, the third still goes three steps out.
        const float k = static_cast<float>(i + 1);
        // Ends a fold still running, whose closing Hide would otherwise make the item vanish after
        // it unfolds.
        item->stopAllActions();
        item->setVisible(true);
        item->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kMoveDuration, origin + step * k)));
    }
}

void YolPopupMenu::foldList(const std::vector<int>& tags, Node* main, bool immediately) {
    const Vec2 origin = main->getPosition();
    for (size_t i = 0; i < tags.size(); ++i) {
        Node* item = getItemByTag(tags[i]);
        if (!item) continue;
        item->stopAllActions();
        if (immediately) {
            // Stacked under the main item, the first of the row right below it.
            item->setVisible(false);
            item->setPosition(origin);
            // With the main item at z-order 5, the row gets 4, 3, 2 and so on.
            if (Node* parent = item->getParent()) parent->reorderChild(item, main->getZOrder() - 1 - static_cast<int>(i));
        } else {
            item->runAction(
                engine::Sequence::create({engine::MoveTo::create(kMoveDuration, origin), engine::Hide::create()}));
        }
    }
}

void YolPopupMenu::closeMenu(bool notify, bool immediately) {
    if (!opened_ && !immediately) return;
    opened_ = false;
    Node* main = getItemByTag(mainItemTag_);
    if (main) {
        foldList(horizontalTags_, main, immediately);
        foldList(verticalTags_, main, immediately);
    }
    refreshMainItem();
    if (notify && main) YolToolbar::onMenuClick(main);
}

void YolPopupMenu::openMenu(bool notify) {
    if (opened_) return;
    // Without a main item nothing opens, and the owner is not told either.
    toggleMenu();
    if (notify)
        if (Node* main = getItemByTag(mainItemTag_)) YolToolbar::onMenuClick(main);
}

void YolPopupMenu::toggleMenu() {
    if (opened_) closeMenu(false, false);
    else unfold();
}

void YolPopupMenu::refreshMainItem() {
    FyxBase* main = FyxBase::convertToFyxBase(getItemByTag(mainItemTag_));
    if (!main || main->getFyxInstanceType() != FyxBase::kFyxTypeSprite) return;
    if (opened_) main->loadSpriteTextureAddSuffix("_", "opened", false);
    else main->loadSpriteTextureRemoveSuffix("_", false);
}

void YolPopupMenu::removeItem(int tag) {
    Node* item = getItemByTag(tag);
    if (opened_) {
        // Runs before the tag leaves the rows, so the item folds with the others, and before the
        // delayed removal starts, because folding stops all of an item's actions.
        closeMenu(true, false);
        // After folding: the row's move ends at 0.2 s, the item goes at 0.5 s.
        if (item) item->runAction(engine::Sequence::create({engine::DelayTime::create(kRemoveDelay), FyxActionRemove::create()}));
    } else if (item) {
        item->removeFromParent();
    }
    // Drops every repeat of the tag, so later items move up a step at the next unfold. An unfold
    // during the delay no longer reaches the item and can't cancel its removal.
    horizontalTags_.erase(std::remove(horizontalTags_.begin(), horizontalTags_.end(), tag), horizontalTags_.end());
    verticalTags_.erase(std::remove(verticalTags_.begin(), verticalTags_.end(), tag), verticalTags_.end());
}
