#pragma once
/// @file Log.h
/// One logger for the engine and the game: a level, a module tag and a printf-style message.
/// Lines go to stderr unless a sink is installed (the host writes a log file, tests capture).

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// Receives every line: level, tag (such as "engine" or "FyxUtils") and the formatted text.
using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& message)>;

/// Writes one line. Thread-safe.
void log(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

/// Replaces the sink (null restores stderr). Answers the previous sink.
LogSink setLogSink(LogSink sink);

/// Lines below this level are dropped (default: Debug in debug builds, Info otherwise).
void setLogLevel(LogLevel level);

}  // namespace engine
