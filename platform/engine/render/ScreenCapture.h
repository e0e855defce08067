#pragma once
/// @file ScreenCapture.h
/// Pictures of what is on screen, drawn afresh into a render texture (not read from the screen),
/// so they work at any resolution and with clipping computed for the capture itself.

#include "engine/math/Size.h"

namespace engine {

class Image;
class Node;

/// Draws node (a scene or any node in one, where it stands in the world) into a transparent
/// render texture covering the visible part of the design canvas at scale pixels per point
/// (1: visible size in points; the view scale: the screen's own resolution), and answers the
/// picture: an autoreleased RGBA8888 image, rows from the top, premultiplied. Null (logged)
/// without a node, a renderer or a GL context. Uses the director's renderer; works during a
/// frame and outside one.
Image* captureNode(Node* node, float scale);

}  // namespace engine
