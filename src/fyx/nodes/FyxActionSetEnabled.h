#pragma once
/// @file FyxActionSetEnabled.h
/// An instant action that enables or disables a framework node.

#include "engine/actions/ActionInstant.h"

/// Calls setEnabled(enabled, recursive) on the framework part of the node it runs on (an
/// engine node that is not a framework node is left alone).
class FyxActionSetEnabled : public engine::ActionInstant {
public:
    /// An autoreleased action; recursive passes the flag to every framework node below.
    static FyxActionSetEnabled* create(bool enabled, bool recursive = false);

    /// Acts once, when the action runs (t is 1).
    void update(float t) override;
    /// An independent copy, not running (autoreleased).
    FyxActionSetEnabled* clone() const override;
    /// The opposite flag, same recursion.
    FyxActionSetEnabled* reverse() const override;

protected:
    /// See create.
    FyxActionSetEnabled(bool enabled, bool recursive) : enabled_(enabled), recursive_(recursive) {}

private:
    bool enabled_;
    bool recursive_;
};
