/*
 * Shows a page position as a centred row of dots, hiding the selected one under the highlight.
 * Pictures, scale, spacing and count are stored apart from the sprites, so changing them goes
 * through rebuild(), which drops the old row, lays out a new one and ends by selecting dot 0.
 * clone() makes its own row from the same stored values.
 */
#include "fyx/scroll/FyxTrackBar.h"

#include "fyx/nodes/FyxSprite.h"

FyxTrackBar::FyxTrackBar() = default;
FyxTrackBar::~FyxTrackBar() = default;

FyxTrackBar* FyxTrackBar::create() {
    auto* bar = new FyxTrackBar();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

FyxTrackBar* FyxTrackBar::create(const std::string& normalFile, const std::string& selectedFile, float scale,
                                 float spacing) {
    FyxTrackBar* bar = create();
    if (bar) bar->setSpriteFile(normalFile, selectedFile, scale, spacing);
    return bar;
}

void FyxTrackBar::setSpriteFile(const std::string& normalFile, const std::string& selectedFile, float scale,
                                float spacing) {
    normalFile_ = normalFile;
    selectedFile_ = selectedFile;
    scale_ = scale;
    spacing_ = spacing;
    if (count_ > 0) rebuild();
}

void FyxTrackBar::setCount(int n) {
    if (n <= 0) return;
    count_ = n;
    rebuild();
}

// Leaves count_ alone, because rebuild() calls this first and then reads it for the new row.
void FyxTrackBar::removeRow() {
    for (FyxSprite* dot : dots_) dot->removeFromParent();
    dots_.clear();
    if (highlight_) highlight_->removeFromParent();
    highlight_ = nullptr;
    selectedIndex_ = -1;
}

void FyxTrackBar::rebuild() {
    removeRow();
    for (int i = 0; i < count_; ++i) {
        FyxSprite* dot = FyxSprite::create(normalFile_);
        if (!dot) continue;
        dot->setScale(scale_);
        dots_.push_back(dot);
    }
    if (dots_.empty()) return;
    // Every dot has the same picture, so the first one's width spaces the row.
    const float step = dots_[0]->getContentSize().width * scale_ + spacing_;
    // Half the number of gaps, which puts the middle of the row at x = 0: three dots 20 wide at
    // scale 0.5 with spacing 6 give step 16 and x = -16, 0, 16.
    const float half = static_cast<float>(dots_.size() - 1) * 0.5f;
    for (size_t i = 0; i < dots_.size(); ++i) {
        dots_[i]->setPosition((static_cast<float>(i) - half) * step, 0.f);
        addChild2(dots_[i], 0);
    }
    highlight_ = FyxSprite::create(selectedFile_);
    if (highlight_) {
        highlight_->setScale(scale_);
        addChild2(highlight_, 1);
    }
    // Pages are counted from 0: the first page is the one shown first.
    setSelectIndex(0);
}

void FyxTrackBar::setSelectIndex(int i) {
    if (i < 0 || i >= static_cast<int>(dots_.size())) return;
    // The old dot is shown before the new one is hidden, so selecting the same index again still
    // leaves that dot hidden.
    if (selectedIndex_ >= 0 && selectedIndex_ < static_cast<int>(dots_.size()))
        dots_[static_cast<size_t>(selectedIndex_)]->setVisible(true);
    selectedIndex_ = i;
    FyxSprite* dot = dots_[static_cast<size_t>(i)];
    dot->setVisible(false);
    if (highlight_) {
        highlight_->setPosition(dot->getPosition());
        highlight_->setVisible(true);
    }
}

FyxSprite* FyxTrackBar::getDot(int i) const {
    if (i < 0 || i >= static_cast<int>(dots_.size())) return nullptr;
    return dots_[static_cast<size_t>(i)];
}

FyxBase* FyxTrackBar::clone(bool copyAll, bool) {
    FyxTrackBar* copy = create(normalFile_, selectedFile_, scale_, spacing_);
    if (!copy) return nullptr;
    copy->setContentSize(getContentSize());
    copy->ignoreAnchorPointForPosition(isIgnoreAnchorPointForPosition());
    copyProperties(this, copy, copyAll);
    // The count goes first, since setCount() selects dot 0; without dots the index is -1, which
    // setSelectIndex() ignores.
    if (count_ > 0) copy->setCount(count_);
    copy->setSelectIndex(selectedIndex_);
    return copy;
}
