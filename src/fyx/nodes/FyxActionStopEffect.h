#pragma once
/// @file FyxActionStopEffect.h
/// An instant action that stops a playing sound effect.

#include "engine/actions/ActionInstant.h"
#include "engine/audio/AudioBackend.h"

/// Stops the sound effect with the given id (FyxUtils::stopEffect) when it runs; an id that
/// has ended or was never played does nothing.
class FyxActionStopEffect : public engine::ActionInstant {
public:
    /// An autoreleased action stopping soundId.
    static FyxActionStopEffect* create(engine::SoundId soundId);

    /// Acts once, when the action runs (t is 1).
    void update(float t) override;
    /// An independent copy, not running (autoreleased).
    FyxActionStopEffect* clone() const override;
    /// What the action was made with.
    engine::SoundId getSoundId() const { return soundId_; }

protected:
    /// See create.
    explicit FyxActionStopEffect(engine::SoundId soundId) : soundId_(soundId) {}

private:
    engine::SoundId soundId_;
};
