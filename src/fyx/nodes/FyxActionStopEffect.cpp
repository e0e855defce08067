/*
 * Hands the sound id stored at creation to FyxUtils when the action runs; the node it runs on
 * plays no part.
 */
#include "fyx/nodes/FyxActionStopEffect.h"

#include "fyx/utils/FyxUtils.h"

FyxActionStopEffect* FyxActionStopEffect::create(engine::SoundId soundId) {
    auto* a = new FyxActionStopEffect(soundId);
    a->autorelease();
    return a;
}

void FyxActionStopEffect::update(float) { FyxUtils::stopEffect(soundId_); }

FyxActionStopEffect* FyxActionStopEffect::clone() const { return create(soundId_); }
