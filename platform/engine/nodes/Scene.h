#pragma once
/// @file Scene.h
/// The root of one screen. It covers the design canvas (content size = the design size) and
/// places its children from the canvas's bottom-left corner.

#include "engine/nodes/Node.h"

namespace engine {

class Scene : public Node {
public:
    /// An autoreleased scene sized to the director's design size.
    static Scene* create();
    Scene();
};

}  // namespace engine
