#pragma once
/// @file AnalyticsLog.h
/// Where the game's analytics events (host action 43) go on the desktop: appended to a local
/// file in the data folder ("analytics.log"), one event a line, "<local time> <event,values>".
/// Nothing leaves the machine. Control characters in an event become spaces, so one event is
/// always one line.
///
/// Threads: any thread; lines are appended whole.

#include <mutex>
#include <string>

class AnalyticsLog {
public:
    /// Events are appended to the file at path (made when the first event comes).
    explicit AnalyticsLog(std::string path) : path_(std::move(path)) {}

    /// Appends "<stamp> <event>". Answers whether the line was written (failures are logged once).
    bool append(const std::string& stamp, const std::string& event);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::mutex mutex_;
    bool warned_ = false;
};
