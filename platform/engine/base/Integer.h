#pragma once
/// @file Integer.h
/// A boxed integer: the per-node user-data payloads, notification payloads.

#include "engine/base/Object.h"

namespace engine {

class Integer : public Object {
public:
    /// An autoreleased integer.
    static Integer* create(int value);
    int value() const { return value_; }
    explicit Integer(int v) : value_(v) {}

private:
    int value_;
};

}  // namespace engine
