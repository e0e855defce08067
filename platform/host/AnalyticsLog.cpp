/*
 * Turns one event into a single line and appends it under the lock, opening and closing the file
 * on each call.
 */
#include "host/AnalyticsLog.h"

#include <cstdio>

#include "engine/base/Log.h"

bool AnalyticsLog::append(const std::string& stamp, const std::string& event) {
    std::string line = stamp + " " + event;
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    line += '\n';
    std::lock_guard<std::mutex> lock(mutex_);
    std::FILE* f = std::fopen(path_.c_str(), "a");
    bool ok = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // Buffered bytes may reach the disk only at fclose, so a failed close also counts as a failed
    // write.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok && !warned_) {
        engine::log(engine::LogLevel::Warning, "host", "cannot write the analytics log %s", path_.c_str());
        warned_ = true;
    }
    return ok;
}
