#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    // Done before acting: a call-back inside update may restart this very action, and that
    // restart must not be undone afterwards.
    done_ = true;
    update(1.f);
}

}  // namespace engine
