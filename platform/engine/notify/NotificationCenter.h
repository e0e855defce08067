#pragma once
/// @file NotificationCenter.h
/// Named, synchronous broadcasts between parts of the game that do not know each other
/// ("goldChanged", "pausegame", host events relayed by the bridge).
///
/// Rules:
/// - An observer is a target object, a handler (usually a member function of the target), a name
///   and an optional sender. The target is held weakly: once it is destroyed its registrations are
///   dropped and never called. Adding the same target, name and member function again is ignored
///   (the first registration, with its sender filter, stays).
/// - A post calls every observer of that name, in registration order, on the posting thread,
///   before it returns. The posted object is passed to each handler (it may be null). An observer
///   that gave a sender only hears posts whose object is that sender.
/// - Changing registrations from inside a handler is safe: observers added during a post are not
///   called by that post; observers removed during a post (before their turn) are not called.
///   A target and the posted object are kept alive while a handler runs.
/// - Game thread only. A post (or a registration change) from another thread is logged as an
///   error and dropped; host threads hand their events to the game thread first
///   (Director::runOnGameThread), which then posts.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Handler.h"

namespace engine {

class Object;

class NotificationCenter {
public:
    /// What an observer runs: receives the posted object (may be null).
    using Callback = Handler<void(Object*)>;

    /// The game's notification centre.
    static NotificationCenter& shared();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    /// Registers handler for posts of name, owned (weakly) by target. A non-null sender limits it
    /// to posts whose object is sender. A null target or an empty handler is logged and ignored.
    void addObserver(Object* target, const Callback& handler, const std::string& name, Object* sender = nullptr);
    /// Removes target's registrations for name (all of its handlers for that name).
    void removeObserver(Object* target, const std::string& name);
    /// Removes every registration of target.
    void removeAllObservers(Object* target);
    /// Calls every live, matching observer of name with object, synchronously, in registration order.
    void postNotification(const std::string& name, Object* object = nullptr);

    /// Live observers of name (dead targets are not counted). For tests and statistics.
    size_t observerCount(const std::string& name) const;

private:
    struct Observer;
    using List = std::vector<std::shared_ptr<Observer>>;

    static bool onGameThread(const char* what, const std::string& name);
    void prune(const std::string& name);

    std::unordered_map<std::string, List> observers_;
};

}  // namespace engine
