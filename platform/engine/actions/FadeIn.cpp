/*
 * Builds, copies and reverses the fade from its duration alone; the reverse ends at opacity 0,
 * whatever opacity this fade started from.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn(duration);
    a->autorelease();
    return a;
}

FadeIn* FadeIn::clone() const { return create(getDuration()); }

ActionInterval* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

}  // namespace engine
