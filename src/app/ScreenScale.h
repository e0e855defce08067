#pragma once
/// @file ScreenScale.h
/// The two scale factors every scene fits its 1024 × 768 layout with. The no-border policy
/// scales the design canvas to cover the screen and crops what overflows, so the visible part
/// of the canvas is at most 1024 × 768: on a 16:9 screen it is 1024 × 576 and TO_SCALE_HEIGHT
/// is 0.75. Scenes, popups and dialogs multiply their scale by TO_SCALE_HEIGHT.
///
/// Both are 1.0 until updateScreenScale() runs (start-up); game thread only.

/// Visible width / 1024.
extern float TO_SCALE_WIDTH;
/// Visible height / 768.
extern float TO_SCALE_HEIGHT;

/// Sets both factors from the director's visible size (design points). Called at start-up and
/// by tests that change the window shape.
void updateScreenScale();

namespace engine {
class Node;
}

/// Makes a full-screen picture that is centred on the screen cover the visible part of it: when
/// its box in the running scene's space (its transforms as they are now) falls short on an axis,
/// it is scaled up on both axes by the factor that closes the gap, so nothing is stretched and no
/// edge shows (a 1363-point-wide picture at TO_SCALE_HEIGHT 0.75 is 0.2 % short of 1024).
/// Never scales down. Null: nothing.
void coverVisibleScreen(engine::Node* node);
