#pragma once
/// @file SlotData.h
/// The setup pose of one slot: the place on a bone where an attachment is shown.

#include <string>

#include "engine/math/Color.h"

namespace skeleton {

/// How a slot's picture is blended when drawn.
enum class BlendMode { Normal, Additive, Multiply, Screen };

struct SlotData {
    std::string name;
    /// Position in SkeletonData::slots(), which is also the setup draw order.
    int index = 0;
    /// The bone the slot follows (an index into SkeletonData::bones()).
    int bone = 0;
    /// Setup colour, multiplied into the attachment's (white by default).
    engine::Color4F color;
    /// Name of the attachment shown in the setup pose; empty for none.
    std::string attachmentName;
    BlendMode blendMode = BlendMode::Normal;
};

}  // namespace skeleton
