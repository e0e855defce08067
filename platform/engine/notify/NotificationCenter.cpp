#include "engine/notify/NotificationCenter.h"

#include <algorithm>

#include "engine/base/GameThread.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/base/WeakRef.h"

namespace engine {

/// One registration. Shared between the list and any post that is walking a copy of the list,
/// so that a removal made during the post is seen by it (`removed`).
struct NotificationCenter::Observer {
    WeakRef<Object> target;
    const void* targetAddress = nullptr;  // for matching removals, even after the target died
    Callback handler;
    WeakRef<Object> sender;
    bool hasSender = false;
    bool removed = false;

    /// The target, or null when it died (or is being destroyed) or the handler's own target died.
    Object* liveTarget() const {
        Object* t = target.get();
        if (!t || t->referenceCount() == 0 || !handler) return nullptr;
        return t;
    }
};

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

bool NotificationCenter::onGameThread(const char* what, const std::string& name) {
    if (GameThread::isCurrent()) return true;
    log(LogLevel::Error, "engine", "NotificationCenter: %s of \"%s\" off the game thread was dropped", what,
        name.c_str());
    return false;
}

void NotificationCenter::addObserver(Object* target, const Callback& handler, const std::string& name, Object* sender) {
    if (!onGameThread("addObserver", name)) return;
    if (!target || !handler) {
        log(LogLevel::Warning, "engine", "NotificationCenter: observer of \"%s\" without a target or handler ignored",
            name.c_str());
        return;
    }
    prune(name);  // a dead registration at a reused address must not hide this one
    List& list = observers_[name];
    for (const auto& o : list)
        if (o->targetAddress == target && o->handler.sameAs(handler)) return;

    auto o = std::make_shared<Observer>();
    o->target = target;
    o->targetAddress = target;
    o->handler = handler;
    o->sender = sender;
    o->hasSender = sender != nullptr;
    list.push_back(std::move(o));
}

void NotificationCenter::removeObserver(Object* target, const std::string& name) {
    if (!onGameThread("removeObserver", name)) return;
    auto it = observers_.find(name);
    if (it == observers_.end()) return;
    for (auto& o : it->second)
        if (o->targetAddress == target) o->removed = true;
    prune(name);
}

void NotificationCenter::removeAllObservers(Object* target) {
    if (!onGameThread("removeAllObservers", "*")) return;
    std::vector<std::string> names;
    for (auto& [name, list] : observers_) {
        for (auto& o : list)
            if (o->targetAddress == target) o->removed = true;
        names.push_back(name);
    }
    for (const auto& n : names) prune(n);
}

void NotificationCenter::postNotification(const std::string& name, Object* object) {
    if (!onGameThread("postNotification", name)) return;
    auto it = observers_.find(name);
    if (it == observers_.end()) return;

    Ref<Object> keepObject(object);
    // Walk a copy: handlers may add (not called now) or remove (flagged, skipped) registrations.
    List snapshot = it->second;
    for (const auto& o : snapshot) {
        if (o->removed) continue;
        Object* t = o->liveTarget();
        if (!t) {
            o->removed = true;
            continue;
        }
        if (o->hasSender) {
            Object* s = o->sender.get();
            if (!s || s != object) continue;  // a dead sender matches nothing
        }
        Ref<Object> keepTarget(t);
        o->handler(object);
    }
    prune(name);
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    auto it = observers_.find(name);
    if (it == observers_.end()) return 0;
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                             [](const auto& o) { return !o->removed && o->liveTarget(); }));
}

void NotificationCenter::prune(const std::string& name) {
    auto it = observers_.find(name);
    if (it == observers_.end()) return;
    List& list = it->second;
    for (auto& o : list)
        if (!o->liveTarget()) o->removed = true;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& o) { return o->removed; }), list.end());
    if (list.empty()) observers_.erase(it);
}

}  // namespace engine
