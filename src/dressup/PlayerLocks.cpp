// The dress-up room's locks: the star and coin frames on pet icons and list items, the "new"
// marks, the collect and buy dialogs and the not-enough-coins popup.

#include <cctype>
#include <cstdlib>

#include "app/Common.h"
#include "app/ScreenScale.h"
#include "dressup/Player.h"
#include "dressup/UnlockTable.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/utils/FyxUtils.h"
#include "state/GameManager.h"
#include "state/Gold.h"
#include "yol/dialog/YolModalDialog.h"

// scene-file: game/json/choosePage.json
// scene-keys: mark%03d 1..4

using engine::Vec2;

namespace {

constexpr const char* kTag = "FyxUtils";
constexpr const char* kStarFramePicture = "game/choosePage/star_Frame.png";
constexpr const char* kCoinFramePicture = "game/choosePage/coin_Frame.png";
constexpr const char* kNewMarkPicture = "game/choosePage/mark.png";
/// The font family of the frames' labels (the engine's font registry maps it to a shipped font).
constexpr const char* kLabelFont = "Arial Rounded MT Bold.ttf";  // check-assets: ignore
constexpr float kLabelSize = 35.f;
/// The labels sit this far left of their frame's centre (points), clear of the frame's icon.
constexpr float kLabelShiftX = -10.f;
/// Frames stand this high on pet icons (on list items at 0).
constexpr float kPetFrameY = 10.f;
/// Touch priorities of the lock dialogs' buttons and of the popup's.
constexpr int kDialogButtonPriority = -1000;
// The popup can open right after the buy dialog was told to close, so its buttons come well ahead
// of the -1000 shared by the lock dialogs and the panel's close button.
constexpr int kPopupButtonPriority = -99999;
/// One click per half second on the dialogs' buttons.
constexpr int64_t kDialogGuard = 500;
/// Leave the press effect as the scene file made it.
constexpr int kKeepClickEffect = 2;

GameManager* gm() { return GameManager::sharedGameManager(); }

}  // namespace

// =============================================================================================
// The table and the flags
// =============================================================================================

int Player::starsNeeded(int category, int n) {
    // Pets have rows of their own, while hats, clothes and accessories share the item rows: item 5
    // needs the same stars in 102, 103 and 104. n counts from 1.
    return category == kCategoryPets ? UnlockTable::petRow(n).stars : UnlockTable::itemRow(n).stars;
}

// Chooses the row as starsNeeded does, so item n costs the same in all three lists. A price of 0
// gets no coin frame, whatever the saved flag says.
int Player::priceOf(int category, int n) {
    return category == kCategoryPets ? UnlockTable::petRow(n).price : UnlockTable::itemRow(n).price;
}

// Reads only the saved flag; stars and price are checked by the callers. A category outside
// 101..104 counts as locked.
bool Player::isCoinLocked(int category, int n) {
    switch (category) {
        case kCategoryPets:
            return gm()->getPlayerLock(n);
        case kCategoryHats:
            return gm()->getHatLock(n);
        case kCategoryClothes:
            return gm()->getClothLock(n);
        case kCategoryParts:
            return gm()->getPartsLock(n);
        default:
            return true;
    }
}

// The lock state is read from the decoration itself: a node is locked as long as the frame hangs
// on it. Whoever changes stars or flags must redraw the frames through getItemLock or
// getPlayerLock, or taps go by the old state. A null node counts as not locked.
bool Player::checkStarLock(engine::Node* node) { return node && node->getChildByTag(kTagStarFrame); }
bool Player::checkCoinLock(engine::Node* node) { return node && node->getChildByTag(kTagCoinFrame); }

// =============================================================================================
// Decorations
// =============================================================================================

void Player::addLockFrame(engine::Node* node, bool stars, int value, float y) {
    const int frameTag = stars ? kTagStarFrame : kTagCoinFrame;
    // Dropping the old frame first lets the same node be decorated again without stacking two
    // frames under one tag.
    node->removeChildByTag(frameTag);
    engine::Sprite* frame = engine::Sprite::create(stars ? kStarFramePicture : kCoinFramePicture);
    frame->setAnchorPoint(Vec2(0.5f, 0.f));
    frame->setPosition(Vec2(node->getContentSize().width / 2.f, y));
    node->addChild(frame, 2, frameTag);
    // The label is also where the number is kept: lockValue reads the price or the star count back
    // from this text, so it must stay a plain integer.
    engine::LabelTTF* label = engine::LabelTTF::create(std::to_string(value), kLabelFont, kLabelSize);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    const engine::Size fs = frame->getContentSize();
    // The label is a child of the frame, so this position is in the frame's space and not in the
    // node's.
    label->setPosition(Vec2(fs.width / 2.f + kLabelShiftX, fs.height / 2.f));
    frame->addChild(label, 1, stars ? kTagStarLabel : kTagCoinLabel);
}

void Player::addNewMark(engine::Node* node, int stars) {
    node->removeChildByTag(kTagNewMark);
    engine::Sprite* mark = engine::Sprite::create(kNewMarkPicture);
    // The mark's top right corner sits on the node's top right corner, and its z-order 3 keeps it
    // above a lock frame at 2.
    mark->setAnchorPoint(Vec2(1.f, 1.f));
    const engine::Size size = node->getContentSize();
    mark->setPosition(Vec2(size.width, size.height));
    node->addChild(mark, 3, kTagNewMark);
    // The mark carries its row's star requirement, because recordMarks saves what was seen by
    // stars and category, not by item number. Rows of one category with the same requirement
    // therefore share one flag.
    Common::setUserDataAsInt(mark, stars);
}

int Player::lockValue(engine::Node* node, int frameTag, int labelTag) {
    // A null node, a missing frame and a missing label all end in 0, so callers need no checks of
    // their own but cannot tell 0 from "no frame".
    engine::Node* frame = node ? node->getChildByTag(frameTag) : nullptr;
    auto* label = frame ? dynamic_cast<engine::LabelTTF*>(frame->getChildByTag(labelTag)) : nullptr;
    return label ? std::atoi(label->getString().c_str()) : 0;
}

void Player::getItemLock(engine::Node* item, int index, int category) {
    if (!item) return;
    const int n = index + 1;
    const int total = gm()->getTotalStar();
    const int stars = starsNeeded(category, n);
    // Stars come before coins. With 10 stars, a row that needs 12 gets a star frame showing 12 and
    // nothing else; from 12 stars on, the code below decides about the coin frame and the mark.
    if (total < stars) {
        addLockFrame(item, true, stars, 0.f);
        return;
    }
    // Both frames go before the state is drawn afresh, so a row that has reached its stars or has
    // been bought does not keep an outdated frame.
    item->removeChildByTag(kTagStarFrame);
    item->removeChildByTag(kTagCoinFrame);
    const bool locked = isCoinLocked(category, n);
    const int price = priceOf(category, n);
    if (locked && price > 0) addLockFrame(item, false, price, 0.f);
    // A mark only right after stars were won, for what they unlocked and was not seen yet.
    if (total <= gm()->getStarsAtGameStart()) return;
    // A row already bought gets no mark, and neither does one whose star count was recorded as
    // seen in this category.
    if (gm()->getMarkShowed(stars, category) || !locked) return;
    addNewMark(item, stars);
}

void Player::getPlayerLock(engine::Node* icon, int index) {
    if (!icon) return;
    const int pet = index + 1;
    const int total = gm()->getTotalStar();
    const int stars = starsNeeded(kCategoryPets, pet);
    if (total < stars) {
        addLockFrame(icon, true, stars, kPetFrameY);
        return;
    }
    // From here on the star requirement is met, so at most a coin frame comes back.
    icon->removeChildByTag(kTagStarFrame);
    icon->removeChildByTag(kTagCoinFrame);
    const bool locked = isCoinLocked(kCategoryPets, pet);
    const int price = priceOf(kCategoryPets, pet);
    if (locked && price > 0) addLockFrame(icon, false, price, kPetFrameY);
    if (total <= gm()->getStarsAtGameStart()) return;
    // The pet icons are decorated again while they stay in the room, so an outdated mark has to be
    // taken off here. recordMarks relies on this to clear the marks it has just saved.
    if (gm()->getMarkShowed(stars, kCategoryPets) || !locked)
        icon->removeChildByTag(kTagNewMark);
    else
        addNewMark(icon, stars);
}

void Player::setTabMarkVisible(int category, bool visible) {
    if (category < kCategoryPets || category > kCategoryParts || !sceneLayer_) return;
    // The keys count from 1: category 103 gives "mark003". A scene without that node is left as it
    // is.
    if (engine::Node* mark = sceneLayer_->getSubNodeByKey(FyxUtils::stringAddInt("mark", category - 100, 3)))
        mark->setVisible(visible);
}

void Player::loadClassifyMark(int category) {
    const int total = gm()->getTotalStar();
    // Tab marks need a star total that has grown since the game start: with 10 then and 10 now
    // nothing is marked, with 15 now the rows are searched.
    if (total <= gm()->getStarsAtGameStart()) return;
    const int rows = category == kCategoryPets ? kPets : kListItems;
    for (int n = 1; n <= rows; ++n) {
        const int stars = starsNeeded(category, n);
        // The same three conditions as for a mark on the item or icon itself, so tab and contents
        // agree. The first hit is enough. This method only turns the mark on; recordMarks hides
        // it.
        if (!gm()->getMarkShowed(stars, category) && total >= stars && isCoinLocked(category, n)) {
            setTabMarkVisible(category, true);
            return;
        }
    }
}

void Player::recordMarks() {
    if (shownCategory_ >= kCategoryHats && shownCategory_ <= kCategoryParts) {
        // List items only have their marks saved, not redrawn, because the list is removed once
        // its marks are recorded.
        for (FyxSprite* item : listItems())
            if (engine::Node* mark = item->getChildByTag(kTagNewMark))
                gm()->setMarkShowed(Common::getUserDataAsInt(mark), shownCategory_, true);
        setTabMarkVisible(shownCategory_, false);
    } else if (shownCategory_ == kCategoryPets) {
        for (int pet = 1; pet <= kPets; ++pet) {
            FyxSprite* icon = getPetIcon(pet);
            engine::Node* mark = icon ? icon->getChildByTag(kTagNewMark) : nullptr;
            if (!mark) continue;
            gm()->setMarkShowed(Common::getUserDataAsInt(mark), kCategoryPets, true);
            // The flag must be saved before this call: getPlayerLock then finds the mark seen and
            // removes it. The mark's stars are read first for the same reason. If two pets need
            // the same stars, the first saves the flag for both, and the second still loses its
            // mark on its own turn.
            getPlayerLock(icon, pet - 1);
        }
        setTabMarkVisible(kCategoryPets, false);
    }
}

// =============================================================================================
// Dialogs
// =============================================================================================

YolModalDialog* Player::openDialog(const std::string& file, FyxLayerJson** layer, int z) {
    FyxLayerJson* ui = FyxLayerJson::create(file);
    if (!ui) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "Player::openDialog", file.c_str());
        return nullptr;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // A layer normally ignores its anchor when placed; turning that off lets the centre anchor put
    // the scaled layer in the middle of the window.
    ui->ignoreAnchorPointForPosition(false);
    ui->setAnchorPoint(Vec2(0.5f, 0.5f));
    ui->setScale(TO_SCALE_HEIGHT);
    ui->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    YolModalDialog* dialog = YolModalDialog::create(ui);
    if (!dialog) return nullptr;
    addChild(dialog, z);
    // Written only on success, so callers check the returned dialog before they use the layer. The
    // dialog is not shown yet: they fill in the texts and wire the buttons first, then call show.
    if (layer) *layer = ui;
    return dialog;
}

std::string Player::formatWithInt(const std::string& format, int n) {
    // The format comes from a data file: only its integer conversion is filled, by hand, so no
    // other conversion it may hold can read what is not there.
    std::string out;
    // Only the first integer conversion is filled. With n = 12, "Get %d of %d" gives "Get 12 of
    // %d", "%%" gives "%", and "%s" stays as text.
    bool filled = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        // Flags and width are skipped but not applied: "%03d" with 12 gives "12", not "012". Other
        // characters, as in "%ld" or "%.2d", end the match and the text stays as it is.
        while (j < format.size() && (std::isdigit(static_cast<unsigned char>(format[j])) || format[j] == '-' ||
                                     format[j] == '+' || format[j] == ' ' || format[j] == '#'))
            ++j;
        if (!filled && j < format.size() && (format[j] == 'd' || format[j] == 'i' || format[j] == 'u')) {
            out += std::to_string(n);
            filled = true;
            // Moves to the conversion letter; the loop's own step then passes it.
            i = j;
            continue;
        }
        // Only the percent sign is copied here; the characters after it go through the loop as
        // ordinary text.
        out += format[i];
    }
    if (!filled)
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "Player::formatWithInt",
                    ("no integer conversion in \"" + format + "\"").c_str());
    return out;
}

// scene-file: game/json/collect.json
void Player::showCollect(engine::Node* node) {
    // One collect dialog at a time. The flag is set only once the dialog exists, so a file that
    // fails to build does not block the next tap.
    if (collectOpen_) return;
    FyxLayerJson* ui = nullptr;
    YolModalDialog* dialog = openDialog(kCollectFile, &ui, kLockDialogZOrder);
    if (!dialog) return;
    collectDialog_ = dialog;
    collectLayer_ = ui;
    collectOpen_ = true;
    if (engine::LabelTTF* text = ui->getSubLabelByKey("txt2"))
        text->setString(formatWithInt(text->getString(), lockValue(node, kTagStarFrame, kTagStarLabel)));
    ui->setSubNodeOnClick("Button_yes", this, &Player::onClickCollect, kKeepClickEffect, kDialogButtonPriority, true);
    ui->setSubNodeOnClick("Button_no", this, &Player::onClickCollect, kKeepClickEffect, kDialogButtonPriority, true);
    // onClickCollect serves both buttons and tells them apart by these tags: 1 is yes, 2 is no.
    if (FyxBase* yes = FyxBase::convertToFyxBase(ui->getSubNodeByKey("Button_yes"))) yes->setUserTag(1);
    if (FyxBase* no = FyxBase::convertToFyxBase(ui->getSubNodeByKey("Button_no"))) no->setUserTag(2);
    dialog->show(YolModalDialogAnimationTypePop);
    FyxUtils::playEffect("popup_normal");
}

void Player::onClickCollect(engine::Node* node, engine::Touch*) {
    // A click inside the guard time is dropped before anything changes, so the dialog stays open
    // and can be clicked again.
    if (!FyxUtils::canClick(kDialogGuard)) return;
    FyxBase* button = FyxBase::convertToFyxBase(node);
    const int tag = button ? static_cast<int>(button->getUserTag()) : 0;
    if (YolModalDialog* dialog = collectDialog_.get()) dialog->close(true);
    // Cleared by hand on either button; without this showCollect would refuse to open again.
    collectOpen_ = false;
    // A node that is no framework button has tag 0 and is treated like no.
    if (tag != 1) return;
    // To earn stars: on the first run the name comes first.
    if (gm()->getFirstPlayGame()) {
        onCloseFrame();
        onGotoNext();
    } else {
        leaveUnderCurtain();
    }
}

// scene-file: game/json/buy.json
void Player::showBuy(engine::Node* node) {
    // A null node is refused here, because without a node there would be nothing to unlock after
    // the yes.
    if (buyOpen_ || !node) return;
    FyxLayerJson* ui = nullptr;
    YolModalDialog* dialog = openDialog(kBuyFile, &ui, kLockDialogZOrder);
    if (!dialog) return;
    buyDialog_ = dialog;
    buyLayer_ = ui;
    buyNode_ = node;
    buyOpen_ = true;
    // The price, when the dialog has a place for it.
    if (engine::LabelTTF* price = ui->getSubLabelByKey("price"))
        price->setString(std::to_string(lockValue(node, kTagCoinFrame, kTagCoinLabel)));
    ui->setSubNodeOnClick("Button_yes_0", this, &Player::onClickBuy, kKeepClickEffect, kDialogButtonPriority, true);
    ui->setSubNodeOnClick("Button_no_0", this, &Player::onClickBuy, kKeepClickEffect, kDialogButtonPriority, true);
    if (FyxBase* yes = FyxBase::convertToFyxBase(ui->getSubNodeByKey("Button_yes_0"))) {
        yes->setUserTag(1);
        yes->setUserData2(node);
    }
    if (FyxBase* no = FyxBase::convertToFyxBase(ui->getSubNodeByKey("Button_no_0"))) {
        no->setUserTag(2);
        no->setUserData2(node);
    }
    dialog->show(YolModalDialogAnimationTypePop);
    FyxUtils::playEffect("popup_normal");
}

void Player::onClickBuy(engine::Node* button, engine::Touch*) {
    if (!FyxUtils::canClick(kDialogGuard)) return;
    FyxBase* base = FyxBase::convertToFyxBase(button);
    const int tag = base ? static_cast<int>(base->getUserTag()) : 0;
    // The node the dialog was opened for (held weakly: never a stale pointer).
    engine::Node* node = buyNode_.get();
    if (YolModalDialog* dialog = buyDialog_.get()) dialog->close(true);
    buyOpen_ = false;
    // The local pointer was taken before this reset and is used for the rest of the call.
    buyNode_ = nullptr;
    if (tag != 1 || !node) return;
    const int price = lockValue(node, kTagCoinFrame, kTagCoinLabel);
    // Coins equal to the price are enough: 300 coins buy a price of 300, while a price of 500
    // opens the popup and changes nothing. A node without a coin frame has the price 0, passes
    // here and stops at the next check.
    if (Gold::getTotalGold() < price) {
        initPopGoldNotEnought();
        return;
    }
    if (!checkCoinLock(node)) return;
    // The node's tag serves as its number, counted from 1, in the saved lock flags.
    const int n = node->getTag();
    const int category = clickedTag_;
    // Checked before the frame is removed or coins are taken, so a purchase that cannot be
    // assigned to a category costs nothing.
    if (category < kCategoryPets || category > kCategoryParts) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "Player::onClickBuy", "no category shown", category);
        return;
    }
    // The price label goes with the frame, which is why the price was read earlier. With the frame
    // gone, checkCoinLock answers false and the node counts as bought at once.
    node->removeChildByTag(kTagCoinFrame);
    FyxUtils::playEffect("sfx_general_12");
    Gold::subGold(price);
    const std::string number = std::to_string(n);
    switch (category) {
        case kCategoryPets:
            FyxUtils::umengEvent1("buyPet", "Pet_" + number);
            gm()->setPlayerLock(n, false);
            break;
        case kCategoryHats:
            FyxUtils::umengEvent1("buyClothes", "hat_" + number);
            gm()->setHatLock(n, false);
            break;
        case kCategoryClothes:
            FyxUtils::umengEvent1("buyClothes", "Clothes_" + number);
            gm()->setClothLock(n, false);
            break;
        // The range check above leaves only the accessories, 104, for this case.
        default:
            FyxUtils::umengEvent1("buyClothes", "prop_" + number);
            gm()->setPartsLock(n, false);
            break;
    }
}

// scene-file: game/json/popupcoins.json
void Player::initPopGoldNotEnought() {
    // The weak reference may still hold a popup that is no longer showing; only one that is
    // showing keeps a new one from opening.
    if (YolModalDialog* open = goldNotEnoughDialog_.get())
        if (open->isShowing()) return;
    FyxLayerJson* ui = nullptr;
    YolModalDialog* dialog = openDialog(kGoldNotEnoughFile, &ui, kGoldNotEnoughZOrder);
    if (!dialog) return;
    goldNotEnoughDialog_ = dialog;
    ui->setSubNodeOnClick("no", this, &Player::onClickGoldNotEnoughButton, kKeepClickEffect, kPopupButtonPriority,
                          true);
    ui->setSubNodeOnClick("yes", this, &Player::onClickGoldNotEnoughButton, kKeepClickEffect, kPopupButtonPriority,
                          true);
    // The tags run the other way round than in the collect and buy dialogs: here 1 is no and 2 is
    // yes.
    if (FyxBase* no = FyxBase::convertToFyxBase(ui->getSubNodeByKey("no"))) no->setUserTag(1);
    if (FyxBase* yes = FyxBase::convertToFyxBase(ui->getSubNodeByKey("yes"))) yes->setUserTag(2);
    dialog->show(YolModalDialogAnimationTypePop);
}

void Player::onClickGoldNotEnoughButton(engine::Node* node, engine::Touch*) {
    if (!FyxUtils::canClick(kDialogGuard)) return;
    FyxBase* button = FyxBase::convertToFyxBase(node);
    // Disabled so that the same button cannot fire again while the popup goes away. Each opening
    // builds a new layer, so it need not be enabled again.
    if (button) button->setEnabled(false);
    if (YolModalDialog* dialog = goldNotEnoughDialog_.get()) dialog->close(true);
    const bool earnCoins = button && static_cast<int>(button->getUserTag()) == 2;
    // On the first run yes only closes the popup; later it closes the panel and leaves the room as
    // the next button does.
    if (earnCoins && !gm()->getFirstPlayGame()) {
        onCloseFrame();
        onGotoNext();
    }
}
