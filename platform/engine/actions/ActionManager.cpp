#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

// Layout: one Entry per target, found through a hash map and stepped in the order targets
// first got actions (a vector, so the order is stable and stepping touches no hash table).
// An entry's actions sit in slots in the order they were added.
//
// Removal never erases at once: it marks the slot dead (the slot keeps its reference) and lists
// the entry as dirty. Dead slots and empty entries are swept when the outermost call into the
// manager returns: at the end of update(), or at the end of an add/remove made from outside an
// update. So an action is never destroyed while one of its own methods is on the stack, and a
// target removed from the tree during an update lives until the update has finished with it.
//
// An entry swept empty leaves the map at once but stays in the order vector, marked dead, until
// the next update compacts that vector in one pass: tearing down a scene of many animated
// nodes (one sweep per node) stays linear. Entries are pooled and their slot vectors keep
// their capacity, so steady running allocates nothing per frame.
namespace {

struct Slot {
    Action* action;     // retained by the slot, dead or alive, until the sweep
    uint32_t born;      // the update serial during which it was added (0 outside updates)
    bool live;
};

struct Entry {
    Node* target = nullptr;  // retained while the entry exists
    std::vector<Slot> slots;
    size_t live = 0;
    bool paused = false;
    bool dirty = false;  // listed for the sweep
    bool dead = false;   // swept empty: out of the map, waiting to leave the order vector
};

}  // namespace

struct ActionManager::Impl {
    std::unordered_map<const Node*, Entry*> byTarget;
    std::vector<Entry*> order;
    std::vector<Entry*> dirty;
    std::vector<Entry*> spare;  // pooled entries
    size_t deadInOrder = 0;     // dead entries still in `order`
    int depth = 0;              // nesting of manager calls in progress
    bool updating = false;
    uint32_t serial = 0;        // counts updates; slots added during update N skip it

    // Sweep scratch, swapped out while in use so a nested sweep (from a destructor) works.
    std::vector<Action*> dropActions;
    std::vector<Node*> dropTargets;

    // Marks a call into the manager; the outermost one sweeps (through the pool) on return.
    class Scope {
    public:
        explicit Scope(Impl& m) : m_(m) { ++m_.depth; }
        ~Scope() {
            if (--m_.depth == 0) m_.sweep(false);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Impl& m_;
    };

    ~Impl() {
        for (Entry* e : spare) delete e;
        for (Entry* e : order) delete e;
    }

    // Drops dead entries from the order vector (keeping the others' order) into the pool.
    void compactOrder() {
        if (deadInOrder == 0) return;
        std::erase_if(order, [this](Entry* e) {
            if (!e->dead) return false;
            spare.push_back(e);
            return true;
        });
        deadInOrder = 0;
    }

    Entry* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    Entry* findOrCreate(Node* target, bool paused) {
        if (Entry* e = find(target)) return e;
        Entry* e;
        if (spare.empty()) {
            e = new Entry();
        } else {
            e = spare.back();
            spare.pop_back();
        }
        target->retain();
        e->target = target;
        e->live = 0;
        e->paused = paused;
        e->dirty = false;
        e->dead = false;
        byTarget.emplace(target, e);
        order.push_back(e);
        return e;
    }

    void markDirty(Entry* e) {
        if (e->dirty) return;
        e->dirty = true;
        dirty.push_back(e);
    }

    // Takes the slot out of service. stop() runs last: it may call back into the manager.
    void kill(Entry* e, size_t j, bool callStop) {
        Slot& s = e->slots[j];
        if (!s.live) return;
        s.live = false;
        --e->live;
        markDirty(e);
        Action* a = s.action;
        if (callStop) a->stop();
    }

    // Drops dead slots and empty entries, then releases what they held. With `now` false the
    // releases go through the release pool: the call came from game code, which may be running
    // inside the very node (or action) whose last reference the manager holds.
    void sweep(bool now) {
        while (!dirty.empty()) {
            std::vector<Action*> actions;
            std::vector<Node*> targets;
            actions.swap(dropActions);
            targets.swap(dropTargets);
            for (Entry* e : dirty) {
                e->dirty = false;
                auto& slots = e->slots;
                size_t w = 0;
                for (size_t r = 0; r < slots.size(); ++r) {
                    if (slots[r].live) slots[w++] = slots[r];
                    else actions.push_back(slots[r].action);
                }
                slots.resize(w);
                if (slots.empty()) {
                    byTarget.erase(e->target);
                    targets.push_back(e->target);
                    e->target = nullptr;
                    e->dead = true;
                    ++deadInOrder;
                }
            }
            dirty.clear();
            // Normally the next update compacts; this bounds the dead while no updates run
            // (the director paused) at amortised constant cost per entry.
            if (deadInOrder > 64 && deadInOrder * 2 > order.size()) compactOrder();
            // The structures are consistent now; releasing may run destructors that call back.
            for (Action* a : actions) now ? a->release() : (void)a->autorelease();
            for (Node* t : targets) now ? t->release() : (void)t->autorelease();
            actions.clear();
            targets.clear();
            if (actions.capacity() > dropActions.capacity()) actions.swap(dropActions);
            if (targets.capacity() > dropTargets.capacity()) targets.swap(dropTargets);
        }
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) { impl_->byTarget.reserve(256); }

ActionManager::~ActionManager() {
    // Everything goes now, not through the pool: the pool may outlive the director's parts.
    ++impl_->depth;
    removeAllActions();
    --impl_->depth;
    impl_->sweep(true);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log(LogLevel::Warning, "engine", "ActionManager::addAction: null %s ignored", action ? "target" : "action");
        return;
    }
    if (action->getTarget()) {
        log(LogLevel::Error, "engine",
            "ActionManager::addAction: the action is already running; stop it first or run a clone");
        return;
    }
    Impl::Scope scope(*impl_);
    Entry* e = impl_->findOrCreate(target, paused);
    action->retain();
    e->slots.push_back({action, impl_->updating ? impl_->serial : 0u, true});
    ++e->live;
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    Impl::Scope scope(*impl_);
    Entry* e = impl_->find(target);
    if (!e) return;
    // Only the actions there now: any a stop() starts stay.
    const size_t n = e->slots.size();
    for (size_t j = 0; j < n; ++j) impl_->kill(e, j, true);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl::Scope scope(*impl_);
    auto killIn = [&](Entry* e) {
        for (size_t j = 0; j < e->slots.size(); ++j) {
            if (e->slots[j].live && e->slots[j].action == action) {
                impl_->kill(e, j, true);
                return true;
            }
        }
        return false;
    };
    if (Node* t = action->getTarget()) {
        if (Entry* e = impl_->find(t)) killIn(e);
        return;
    }
    // No target: stopped behind the manager's back, or not running at all. Rare; look everywhere.
    for (size_t i = 0; i < impl_->order.size(); ++i)
        if (killIn(impl_->order[i])) return;
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (!target || tag == Action::kInvalidTag) return;
    Impl::Scope scope(*impl_);
    Entry* e = impl_->find(target);
    if (!e) return;
    for (size_t j = 0; j < e->slots.size(); ++j) {
        if (e->slots[j].live && e->slots[j].action->getTag() == tag) {
            impl_->kill(e, j, true);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    if (tag == Action::kInvalidTag) {
        log(LogLevel::Warning, "engine", "ActionManager::getActionByTag: the invalid tag finds nothing");
        return nullptr;
    }
    const Entry* e = impl_->find(target);
    if (!e) return nullptr;
    for (const Slot& s : e->slots)
        if (s.live && s.action->getTag() == tag) return s.action;
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = impl_->find(target);
    return e ? e->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = impl_->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = impl_->find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* e = impl_->find(target);
    return e && e->paused;
}

void ActionManager::removeAllActions() {
    Impl::Scope scope(*impl_);
    const size_t entries = impl_->order.size();
    for (size_t i = 0; i < entries; ++i) {
        Entry* e = impl_->order[i];
        const size_t n = e->slots.size();
        for (size_t j = 0; j < n; ++j) impl_->kill(e, j, true);
    }
}

void ActionManager::update(float dt) {
    Impl& m = *impl_;
    if (m.updating) {
        log(LogLevel::Error, "engine", "ActionManager::update: called from inside an update; ignored");
        return;
    }
    if (m.depth == 0) m.compactOrder();
    ++m.depth;
    m.updating = true;
    if (++m.serial == 0) m.serial = 1;  // 0 marks slots added outside updates
    const uint32_t serial = m.serial;

    // Entries and slots added during this loop are appended; indexes stay valid, pointers to
    // slots do not (the vectors may grow), so everything is re-read by index.
    const size_t entries = m.order.size();
    for (size_t i = 0; i < entries; ++i) {
        Entry* e = m.order[i];
        if (e->paused || e->live == 0) continue;
        const size_t n = e->slots.size();
        for (size_t j = 0; j < n; ++j) {
            if (!e->slots[j].live || e->slots[j].born == serial) continue;
            Action* a = e->slots[j].action;
            if (a->getTarget() != e->target) {
                // Stopped or restarted elsewhere by hand: it is no longer this entry's to run.
                log(LogLevel::Warning, "engine", "ActionManager: an action stopped outside the manager is dropped");
                m.kill(e, j, false);
                continue;
            }
            a->step(dt);
            if (e->slots[j].live && a->isDone()) m.kill(e, j, true);
            if (e->paused) break;  // paused by one of its own actions: the rest wait
        }
    }

    m.updating = false;
    if (--m.depth == 0) m.sweep(true);
}

}  // namespace engine
