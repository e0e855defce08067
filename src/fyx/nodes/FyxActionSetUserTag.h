#pragma once
/// @file FyxActionSetUserTag.h
/// An instant action that sets a framework node's user tag.

#include "engine/actions/ActionInstant.h"

/// Sets the user tag (FyxBase::setUserTag) of the framework node it runs on (other nodes are
/// left alone).
class FyxActionSetUserTag : public engine::ActionInstant {
public:
    /// An autoreleased action setting the user tag to tag.
    static FyxActionSetUserTag* create(float tag);

    /// Acts once, when the action runs (t is 1).
    void update(float t) override;
    /// An independent copy, not running (autoreleased).
    FyxActionSetUserTag* clone() const override;

protected:
    /// See create.
    explicit FyxActionSetUserTag(float tag) : tag_(tag) {}

private:
    float tag_;
};
