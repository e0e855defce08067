#include "engine/touch/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/touch/KeypadDelegate.h"

namespace engine {

namespace {

/// Keeps the depth right even if a key call-back throws.
struct DepthGuard {
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    int& depth_;
};

}  // namespace

void KeypadDispatcher::addDelegate(KeypadDelegate* d) {
    if (!d) {
        log(LogLevel::Warning, "engine", "KeypadDispatcher::addDelegate: null delegate ignored");
        return;
    }
    if (isRegistered(d)) return;
    // During a key call-back the new delegate waits, so it does not hear the key being delivered.
    if (depth_ > 0)
        pendingAdds_.push_back(d);
    else
        entries_.push_back({d, false});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* d) {
    if (!d) return;
    std::erase(pendingAdds_, d);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->removed || it->delegate != d) continue;
        if (depth_ > 0) {
            // A dispatch is walking entries_: only mark it; the delegate may be destroyed right
            // after this call, so the pointer is cleared and never used again.
            it->removed = true;
            it->delegate = nullptr;
        } else {
            entries_.erase(it);
        }
        return;
    }
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* d) const {
    if (!d) return false;
    for (const Entry& e : entries_)
        if (!e.removed && e.delegate == d) return true;
    return std::find(pendingAdds_.begin(), pendingAdds_.end(), d) != pendingAdds_.end();
}

void KeypadDispatcher::dispatchBack() {
    dispatch([](KeypadDelegate* d) { d->keyBackClicked(); });
}

void KeypadDispatcher::dispatchMenu() {
    dispatch([](KeypadDelegate* d) { d->keyMenuClicked(); });
}

template <class F>
void KeypadDispatcher::dispatch(F&& call) {
    {
        DepthGuard guard(depth_);
        // entries_ does not grow while depth_ > 0 (adds wait in pendingAdds_) and removals only
        // mark, so indexes stay valid; a nested dispatch follows the same rules.
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!entries_[i].removed) call(entries_[i].delegate);
        }
    }
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    for (KeypadDelegate* d : pendingAdds_) entries_.push_back({d, false});
    pendingAdds_.clear();
}

}  // namespace engine
