#pragma once
/// @file TextAlignment.h
/// Where lines of text sit inside a label's box.

namespace engine {

/// Each line's place across the box.
enum class TextHAlignment { Left, Center, Right };

/// The block of lines' place up and down the box.
enum class TextVAlignment { Top, Center, Bottom };

}  // namespace engine
