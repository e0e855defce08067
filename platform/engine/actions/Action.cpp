#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) { target_ = target; }

// Clearing the target marks the action as not running: the manager refuses to start an action
// that still has a target, and a stopped action can be started again.
void Action::stop() { target_ = nullptr; }

}  // namespace engine
