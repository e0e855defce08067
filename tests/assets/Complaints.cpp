/*
 * Swaps in a log sink that gathers warnings and errors under a mutex and restores the previous
 * sink on destruction, so nested collectors must end in reverse order.
 */
#include "assets/Complaints.h"

namespace assettest {

Complaints::Complaints() {
    previous_ = engine::setLogSink([this](engine::LogLevel level, const std::string& tag, const std::string& text) {
        if (level < engine::LogLevel::Warning) return;
        std::lock_guard<std::mutex> lock(mutex_);
        lines_ += tag + ": " + text + "\n";
    });
}

Complaints::~Complaints() { engine::setLogSink(previous_); }

std::string Complaints::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

}  // namespace assettest
