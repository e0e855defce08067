#pragma once
/// @file ProgressTarget.h
/// The interface of nodes that show a percentage (progress bars), for the progress actions.

namespace engine {

/// A node that shows a percentage implements this next to deriving from Node; ProgressTo and
/// ProgressFromTo find it on their target with dynamic_cast.
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    /// Shows percent (0..100; values outside are the implementer's to clamp).
    virtual void setPercentage(float percent) = 0;
    /// The percentage shown.
    virtual float getPercentage() const = 0;
};

}  // namespace engine
