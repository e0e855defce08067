#include "engine/touch/TextInputDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/touch/TextInputDelegate.h"

namespace engine {

namespace {

bool contains(const std::vector<TextInputDelegate*>& list, const TextInputDelegate* d) {
    return d && std::find(list.begin(), list.end(), d) != list.end();
}

/// Keeps the depth right even if a call-back throws.
struct DepthGuard {
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    int& depth_;
};

}  // namespace

void TextInputDispatcher::addDelegate(TextInputDelegate* d) {
    if (!d) {
        log(LogLevel::Warning, "engine", "TextInputDispatcher::addDelegate: null delegate ignored");
        return;
    }
    if (contains(delegates_, d)) return;
    delegates_.push_back(d);
}

void TextInputDispatcher::removeDelegate(TextInputDelegate* d) {
    if (!d) return;
    if (attached_ == d) {
        attached_ = nullptr;
        d->didDetachWithIME();
        if (!attached_ && keyboard_) keyboard_(false);
    }
    auto it = std::find(delegates_.begin(), delegates_.end(), d);
    if (it == delegates_.end()) return;
    if (depth_ > 0)
        *it = nullptr;  // a keyboard event is walking the list; compacted when it ends
    else
        delegates_.erase(it);
}

bool TextInputDispatcher::attach(TextInputDelegate* d) {
    if (!d) return false;
    if (!contains(delegates_, d)) {
        // Only a field in the scene may take the keyboard; an unregistered one could die
        // without detaching and leave the dispatcher pointing at it.
        log(LogLevel::Warning, "engine", "TextInputDispatcher::attach: the field is not registered");
        return false;
    }
    if (attached_ == d) return true;
    if (!d->canAttachWithIME()) return false;
    if (TextInputDelegate* previous = attached_) {
        if (!previous->canDetachWithIME()) return false;
        attached_ = nullptr;
        previous->didDetachWithIME();
    }
    // The call-backs above may have removed d, or attached a field of their own.
    if (attached_ || !contains(delegates_, d)) return attached_ == d;
    attached_ = d;
    d->didAttachWithIME();
    // Open the keyboard unless didAttachWithIME detached again straight away.
    if (attached_ == d && keyboard_) keyboard_(true);
    return attached_ == d;
}

bool TextInputDispatcher::detach(TextInputDelegate* d) {
    if (!d || attached_ != d) return false;
    if (!d->canDetachWithIME()) return false;
    if (attached_ != d) return false;  // canDetachWithIME detached it itself
    attached_ = nullptr;
    d->didDetachWithIME();
    if (!attached_ && keyboard_) keyboard_(false);
    return true;
}

void TextInputDispatcher::dispatchInsertText(const std::string& text) {
    // Nothing typed is nothing to deliver (some hosts send empty composition updates).
    if (attached_ && !text.empty()) attached_->insertText(text.data(), text.size());
}

void TextInputDispatcher::dispatchDeleteBackward() {
    if (attached_) attached_->deleteBackward();
}

void TextInputDispatcher::dispatchKeyboardWillShow(const Rect& r) {
    broadcast([&r](TextInputDelegate* d) { d->keyboardWillShow(r); });
}

void TextInputDispatcher::dispatchKeyboardDidShow(const Rect& r) {
    broadcast([&r](TextInputDelegate* d) { d->keyboardDidShow(r); });
}

void TextInputDispatcher::dispatchKeyboardWillHide(const Rect& r) {
    broadcast([&r](TextInputDelegate* d) { d->keyboardWillHide(r); });
}

void TextInputDispatcher::dispatchKeyboardDidHide(const Rect& r) {
    broadcast([&r](TextInputDelegate* d) { d->keyboardDidHide(r); });
}

template <class F>
void TextInputDispatcher::broadcast(F&& call) {
    {
        DepthGuard guard(depth_);
        // Delegates added during the event land past n and hear from the next one; removed ones
        // leave a null so the indexes below stay put.
        const size_t n = delegates_.size();
        for (size_t i = 0; i < n; ++i) {
            if (TextInputDelegate* d = delegates_[i]) call(d);
        }
    }
    if (depth_ == 0) std::erase(delegates_, nullptr);
}

}  // namespace engine
