#pragma once
/// @file Complaints.h
/// The warnings and errors the engine logs while a check reads shipped files: a reader that skips
/// something it does not understand says so at warning level, so a check that expects a file to
/// be read whole expects no complaint.

#include <mutex>
#include <string>

#include "engine/base/Log.h"

namespace assettest {

/// Collects every warning and error logged while alive (from any thread), then puts the previous
/// log sink back. Lines below warning level are dropped, not shown.
class Complaints {
public:
    Complaints();
    ~Complaints();
    Complaints(const Complaints&) = delete;
    Complaints& operator=(const Complaints&) = delete;

    /// Every complaint so far as "<tag>: <text>" lines, each ended by "\n"; "" when there was none.
    std::string lines() const;

private:
    mutable std::mutex mutex_;
    std::string lines_;
    engine::LogSink previous_;
};

}  // namespace assettest
