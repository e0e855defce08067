#pragma once
/// @file View.h
/// The screen: its size in pixels, the design resolution the game lays out on, and the
/// conversion between the two (and of host touches into design points).
///
/// Policy: no border. The design canvas is scaled uniformly by
/// max(frame width / design width, frame height / design height) and centred, so it covers the
/// whole frame and whatever overflows is cropped: a 16:9 frame shows 1024 × 576 design points
/// starting at (0, 96) of a 1024 × 768 canvas; a 4:3 frame shows all of it.

#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/touch/Touch.h"

namespace engine {

class TouchDispatcher;

class View {
public:
    /// The frame (window or surface) in pixels.
    void setFrameSize(float widthPx, float heightPx);
    Size getFrameSize() const { return frame_; }
    /// The canvas the game lays out on, in points (the game uses 1024 × 768).
    void setDesignResolutionSize(float width, float height);
    Size getDesignResolutionSize() const { return design_; }

    /// Pixels per design point (equal on both axes under this policy).
    float getScaleX() const { return scale_; }
    float getScaleY() const { return scale_; }
    /// Where the whole design canvas lands, in pixels from the frame's bottom-left corner
    /// (negative origin where the canvas is cropped).
    Rect getViewPortRect() const { return viewport_; }
    /// The part of the canvas on screen, in design points.
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }

    /// A frame pixel position (origin top-left, y down, as windows report them) to design points.
    Vec2 screenToDesign(Vec2 px) const;
    /// Design points to a frame pixel position (origin top-left).
    Vec2 designToScreen(Vec2 pt) const;

    /// Host input: fingers going down, moving, lifting or being cancelled, by id, in frame pixels.
    /// A down for an id already down is treated as a move; moves and ups for unknown ids are
    /// ignored. Touches go to dispatcher.
    void handleTouchesBegin(TouchDispatcher& dispatcher, const std::vector<int>& ids, const std::vector<Vec2>& px);
    void handleTouchesMove(TouchDispatcher& dispatcher, const std::vector<int>& ids, const std::vector<Vec2>& px);
    void handleTouchesEnd(TouchDispatcher& dispatcher, const std::vector<int>& ids, const std::vector<Vec2>& px);
    void handleTouchesCancel(TouchDispatcher& dispatcher, const std::vector<int>& ids, const std::vector<Vec2>& px);
    /// Cancels every finger that is down (the app went to the background).
    void cancelAllTouches(TouchDispatcher& dispatcher);
    /// Fingers currently down.
    size_t activeTouchCount() const { return touches_.size(); }

private:
    void update();
    enum class Phase { Move, End, Cancel };
    void handleExisting(TouchDispatcher& d, Phase phase, const std::vector<int>& ids, const std::vector<Vec2>& px);

    Size frame_{1024, 768};
    Size design_{1024, 768};
    float scale_ = 1.f;
    Rect viewport_{0, 0, 1024, 768};
    Size visibleSize_{1024, 768};
    Vec2 visibleOrigin_;
    std::map<int, Ref<Touch>> touches_;
};

}  // namespace engine
