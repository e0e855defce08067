/*
 * Builds, copies and reverses the fade from its duration alone; the reverse ends at 255, even if
 * this fade started lower.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut(duration);
    a->autorelease();
    return a;
}

FadeOut* FadeOut::clone() const { return create(getDuration()); }

ActionInterval* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

}  // namespace engine
