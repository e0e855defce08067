#include "engine/touch/TouchDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchDelegate.h"

namespace engine {

namespace {

/// One registration. Entries live on the heap so that claims and the lookup table can point at
/// them while the sorted list is rebuilt. A removed entry keeps its memory until the next rebuild
/// (which never runs inside a dispatch), but its delegate pointer is cleared at once: the object
/// behind it may already be gone.
template <class D>
struct Entry {
    D* delegate;
    int priority;
    std::uint64_t order;  // registration number: ties in priority are asked in this order
    bool swallows;        // targeted handlers only
    bool removed;
};

using TargetedEntry = Entry<TargetedTouchDelegate>;
using StandardEntry = Entry<StandardTouchDelegate>;

/// The registrations of one kind of handler.
///
/// `sorted` is what a dispatch walks. It only changes in `rebuild`, and `rebuild` only runs when
/// no dispatch is under way, so a dispatch (nested ones included) can walk it by index while
/// handlers register, unregister and change priorities: new registrations wait in `pending`,
/// removals only set a flag, priority changes only mark the list dirty.
template <class D>
struct DelegateList {
    std::vector<std::unique_ptr<Entry<D>>> sorted;
    std::vector<std::unique_ptr<Entry<D>>> pending;
    std::unordered_map<const D*, Entry<D>*> live;  // every registration not removed, pending ones too
    std::uint64_t nextOrder = 0;
    size_t garbage = 0;  // removed entries still held
    bool dirty = false;

    bool worthCollecting() const { return garbage > 32 && garbage * 2 > sorted.size() + pending.size(); }

    Entry<D>* find(const D* d) const {
        auto it = live.find(d);
        return it == live.end() ? nullptr : it->second;
    }

    void add(D* d, int priority, bool swallows) {
        if (Entry<D>* e = find(d)) {
            if (e->priority != priority) dirty = true;
            e->priority = priority;
            e->swallows = swallows;
            return;
        }
        pending.push_back(std::make_unique<Entry<D>>(Entry<D>{d, priority, nextOrder++, swallows, false}));
        live.emplace(d, pending.back().get());
        dirty = true;
    }

    void remove(const D* d) {
        auto it = live.find(d);
        if (it == live.end()) return;
        it->second->removed = true;
        it->second->delegate = nullptr;
        live.erase(it);
        ++garbage;
        dirty = true;
    }

    void removeAll() {
        for (auto& e : sorted) { e->removed = true; e->delegate = nullptr; }
        for (auto& e : pending) { e->removed = true; e->delegate = nullptr; }
        garbage = sorted.size() + pending.size();
        live.clear();
        dirty = true;
    }

    void setPriority(const D* d, int priority) {
        Entry<D>* e = find(d);
        if (!e || e->priority == priority) return;
        e->priority = priority;
        dirty = true;
    }

    /// Frees removed entries, lets pending ones join and sorts by (priority, registration).
    void rebuild() {
        std::erase_if(sorted, [](const std::unique_ptr<Entry<D>>& e) { return e->removed; });
        for (auto& e : pending)
            if (!e->removed) sorted.push_back(std::move(e));
        pending.clear();
        garbage = 0;
        auto before = [](const std::unique_ptr<Entry<D>>& a, const std::unique_ptr<Entry<D>>& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        };
        if (!std::is_sorted(sorted.begin(), sorted.end(), before)) std::sort(sorted.begin(), sorted.end(), before);
        dirty = false;
    }
};

/// What the dispatcher remembers about one finger between its began and its end.
struct TouchRecord {
    int id = 0;
    bool active = false;
    /// A swallowing handler claimed it at began: the all-at-once handlers never see it.
    bool swallowed = false;
    /// Bumped whenever the record is restarted or released, so a dispatch that was walking it
    /// notices when a nested dispatch replaced the touch under it.
    std::uint32_t serial = 0;
    /// In the order they claimed (priority order at the time of began).
    std::vector<TargetedEntry*> claimants;
};

}  // namespace

struct TouchDispatcher::Impl {
    DelegateList<TargetedTouchDelegate> targeted;
    DelegateList<StandardTouchDelegate> standard;
    /// Records are reused once their finger lifts, so steady play allocates nothing.
    std::vector<std::unique_ptr<TouchRecord>> records;
    /// One buffer of touches for the all-at-once handlers per nesting depth. A deque, because a
    /// nested dispatch may add a level while an outer level's buffer is being read.
    std::deque<std::vector<Touch*>> buffers;
    int depth = 0;

    /// Marks one event's delivery: applies registration changes before the outermost one and
    /// after it, and hands out this depth's touch buffer. Also undoes the depth if a handler
    /// throws, so the dispatcher stays usable.
    class Scope {
    public:
        explicit Scope(Impl& impl) : impl_(impl) {
            if (impl_.depth == 0) impl_.rebuild();
            if (impl_.buffers.size() <= static_cast<size_t>(impl_.depth)) impl_.buffers.emplace_back();
            buffer_ = &impl_.buffers[static_cast<size_t>(impl_.depth)];
            buffer_->clear();
            ++impl_.depth;
        }
        ~Scope() {
            buffer_->clear();
            if (--impl_.depth == 0) impl_.rebuild();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        std::vector<Touch*>& buffer() { return *buffer_; }

    private:
        Impl& impl_;
        std::vector<Touch*>* buffer_;
    };

    /// Applies registration changes; only called when no dispatch is under way.
    void rebuild() {
        if (targeted.dirty) {
            // Claims point at entries; drop the removed ones before the rebuild frees them.
            for (auto& r : records)
                if (r->active) std::erase_if(r->claimants, [](const TargetedEntry* e) { return e->removed; });
            targeted.rebuild();
        }
        if (standard.dirty) standard.rebuild();
    }

    /// After a removal outside a dispatch: frees the dead entries once they make up half the
    /// list, so removing many handlers one by one stays linear overall.
    void collectIfWorthIt() {
        if (depth == 0 && (targeted.worthCollecting() || standard.worthCollecting())) rebuild();
    }

    TouchRecord* findActive(int id) {
        for (auto& r : records)
            if (r->active && r->id == id) return r.get();
        return nullptr;
    }

    /// A fresh record for a touch that just went down.
    TouchRecord* start(int id) {
        TouchRecord* rec = findActive(id);
        if (rec) {
            log(LogLevel::Warning, "engine", "touch %d began again without ending; restarting it", id);
        } else {
            for (auto& r : records)
                if (!r->active) {
                    rec = r.get();
                    break;
                }
            if (!rec) rec = records.emplace_back(std::make_unique<TouchRecord>()).get();
        }
        rec->id = id;
        rec->active = true;
        rec->swallowed = false;
        rec->claimants.clear();
        ++rec->serial;
        return rec;
    }

    static void finish(TouchRecord* rec) {
        rec->active = false;
        rec->claimants.clear();
        ++rec->serial;
    }

    void deliverToStandard(const std::vector<Touch*>& touches,
                           void (StandardTouchDelegate::*call)(const std::vector<Touch*>&)) {
        if (touches.empty()) return;
        const auto& sorted = standard.sorted;  // fixed for the whole event, see DelegateList
        const size_t n = sorted.size();
        for (size_t i = 0; i < n; ++i) {
            StandardEntry* e = sorted[i].get();
            if (!e->removed) (e->delegate->*call)(touches);
        }
    }

    void began(const std::vector<Touch*>& touches) {
        Scope scope(*this);
        std::vector<Touch*>& passOn = scope.buffer();
        const auto& sorted = targeted.sorted;  // fixed for the whole event, see DelegateList
        const size_t n = sorted.size();
        for (Touch* t : touches) {
            if (!t) continue;
            TouchRecord* rec = start(t->getId());
            const std::uint32_t serial = rec->serial;
            for (size_t i = 0; i < n; ++i) {
                TargetedEntry* e = sorted[i].get();
                if (e->removed) continue;
                const bool claimed = e->delegate->onTouchBegan(t);
                // A handler that dispatched the same finger again (nested) replaced this touch;
                // the nested pass has already offered it to everyone.
                if (rec->serial != serial) break;
                if (!claimed) continue;
                // A handler that removed itself while claiming still claimed (its answer stands,
                // swallowing included), but being removed it hears nothing more.
                rec->claimants.push_back(e);
                if (e->swallows) {
                    rec->swallowed = true;
                    break;
                }
            }
            if (rec->serial == serial && !rec->swallowed) passOn.push_back(t);
        }
        deliverToStandard(passOn, &StandardTouchDelegate::onTouchesBegan);
    }

    /// Moved, ended and cancelled: to the touch's claimants, then to the all-at-once handlers
    /// unless it was swallowed at began. Touches that began while dispatch was disabled have no
    /// record and so reach nobody.
    void tracked(const std::vector<Touch*>& touches, void (TargetedTouchDelegate::*targetedCall)(Touch*),
                 void (StandardTouchDelegate::*standardCall)(const std::vector<Touch*>&), bool finishes) {
        Scope scope(*this);
        std::vector<Touch*>& passOn = scope.buffer();
        for (Touch* t : touches) {
            if (!t) continue;
            TouchRecord* rec = findActive(t->getId());
            if (!rec) continue;
            const std::uint32_t serial = rec->serial;
            // Re-read size and serial each time: a handler may end or restart this touch in a
            // nested dispatch, which clears the list under us.
            for (size_t i = 0; rec->serial == serial && i < rec->claimants.size(); ++i) {
                TargetedEntry* e = rec->claimants[i];
                if (!e->removed) (e->delegate->*targetedCall)(t);
            }
            if (rec->serial != serial) continue;
            if (!rec->swallowed) passOn.push_back(t);
            if (finishes) finish(rec);
        }
        deliverToStandard(passOn, standardCall);
    }
};

TouchDispatcher::TouchDispatcher() : impl_(std::make_unique<Impl>()) {}
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* d, int priority, bool swallowsTouches) {
    if (!d) {
        log(LogLevel::Warning, "engine", "addTargetedDelegate: null handler ignored");
        return;
    }
    impl_->targeted.add(d, priority, swallowsTouches);
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* d, int priority) {
    if (!d) {
        log(LogLevel::Warning, "engine", "addStandardDelegate: null handler ignored");
        return;
    }
    impl_->standard.add(d, priority, false);
}

void TouchDispatcher::removeDelegate(TargetedTouchDelegate* d) {
    impl_->targeted.remove(d);
    impl_->collectIfWorthIt();
}

void TouchDispatcher::removeDelegate(StandardTouchDelegate* d) {
    impl_->standard.remove(d);
    impl_->collectIfWorthIt();
}

void TouchDispatcher::removeAllDelegates() {
    impl_->targeted.removeAll();
    impl_->standard.removeAll();
    if (impl_->depth == 0) impl_->rebuild();
}

void TouchDispatcher::setPriority(TargetedTouchDelegate* d, int priority) { impl_->targeted.setPriority(d, priority); }

void TouchDispatcher::setPriority(StandardTouchDelegate* d, int priority) { impl_->standard.setPriority(d, priority); }

int TouchDispatcher::getPriority(const TargetedTouchDelegate* d) const {
    const TargetedEntry* e = impl_->targeted.find(d);
    return e ? e->priority : 0;
}

bool TouchDispatcher::isRegistered(const TargetedTouchDelegate* d) const { return impl_->targeted.find(d) != nullptr; }

bool TouchDispatcher::isRegistered(const StandardTouchDelegate* d) const { return impl_->standard.find(d) != nullptr; }

void TouchDispatcher::setSwallowsTouches(TargetedTouchDelegate* d, bool swallows) {
    if (TargetedEntry* e = impl_->targeted.find(d)) e->swallows = swallows;
}

bool TouchDispatcher::isDispatching() const { return impl_->depth > 0; }

void TouchDispatcher::touchesBegan(const std::vector<Touch*>& touches) {
    if (enabled_) impl_->began(touches);
}

void TouchDispatcher::touchesMoved(const std::vector<Touch*>& touches) {
    // Not gated on enabled_: touches that began while enabled see their whole life through.
    impl_->tracked(touches, &TargetedTouchDelegate::onTouchMoved, &StandardTouchDelegate::onTouchesMoved, false);
}

void TouchDispatcher::touchesEnded(const std::vector<Touch*>& touches) {
    impl_->tracked(touches, &TargetedTouchDelegate::onTouchEnded, &StandardTouchDelegate::onTouchesEnded, true);
}

void TouchDispatcher::touchesCancelled(const std::vector<Touch*>& touches) {
    impl_->tracked(touches, &TargetedTouchDelegate::onTouchCancelled, &StandardTouchDelegate::onTouchesCancelled,
                   true);
}

}  // namespace engine
