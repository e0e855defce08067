#pragma once
/// @file FyxTrackBar.h
/// A page indicator: a row of dots, one per page, with a highlight on the selected one.
///
/// Layout: count dot sprites of the normal picture, each scaled by scale, in a row centred on
/// the bar's origin with spacing points between neighbouring dots. The highlight (the selected
/// picture, same scale) sits on the selected dot, which is hidden meanwhile, so the two pictures
/// never show on top of each other. A new row selects the first dot (index 0).
///
/// The bar owns its dots and its highlight (children). It takes no touches. Game thread only.

#include <string>
#include <vector>

#include "fyx/nodes/FyxLayer.h"

class FyxSprite;

class FyxTrackBar : public FyxLayer {
public:
    /// An autoreleased empty bar (no pictures, no dots).
    static FyxTrackBar* create();
    /// An autoreleased bar with its pictures set (no dots until setCount).
    static FyxTrackBar* create(const std::string& normalFile, const std::string& selectedFile, float scale,
                               float spacing);
    FyxTrackBar();
    ~FyxTrackBar() override;

    /// The dot picture, the highlight picture, their scale and the gap between dots (points).
    /// Rebuilds an existing row (the selection goes back to the first dot).
    void setSpriteFile(const std::string& normalFile, const std::string& selectedFile, float scale, float spacing);
    /// Rebuilds the row with n dots and selects the first. Ignored for n <= 0.
    void setCount(int n);
    /// Number of dots.
    int getCount() const { return count_; }
    /// Moves the highlight to dot i. Ignored outside 0 .. count - 1.
    void setSelectIndex(int i);
    /// The highlighted dot, -1 without dots.
    int getSelectedIndex() const { return selectedIndex_; }
    /// Dot i (null out of range): for styling and for tests.
    FyxSprite* getDot(int i) const;
    /// The highlight sprite (null without dots).
    FyxSprite* getHighlight() const { return highlight_; }

    /// A new bar with the same pictures, count, selection and properties (FyxBase::copyProperties).
    FyxBase* clone(bool copyAll = true, bool deep = false) override;

private:
    void rebuild();
    void removeRow();

    std::string normalFile_;
    std::string selectedFile_;
    float scale_ = 1.f;
    float spacing_ = 0.f;
    int count_ = 0;
    int selectedIndex_ = -1;
    std::vector<FyxSprite*> dots_;  // children of the bar
    FyxSprite* highlight_ = nullptr;  // child of the bar
};
