/*
 * Formats a message on the calling thread, then filters and writes it under one mutex, which also
 * guards the sink and the level. Lines from several threads therefore never mix.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex gLogMutex;
LogSink gSink;
#ifdef NDEBUG
LogLevel gLevel = LogLevel::Info;
#else
LogLevel gLevel = LogLevel::Debug;
#endif

const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}
}  // namespace

void log(LogLevel level, const char* tag, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // vsnprintf uses up its argument list, so the measuring pass gets a copy and the writing pass
    // the original. For "x=%d" with 42, n is 4 and the second call gets room for 5, terminator
    // included.
    std::va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);

    std::lock_guard<std::mutex> lock(gLogMutex);
    if (level < gLevel) return;
    if (gSink) {
        // The sink runs with gLogMutex held, so it must not call log, setLogSink or setLogLevel
        // itself.
        gSink(level, tag ? tag : "", text);
    } else {
        std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag ? tag : "", text.c_str());
    }
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(gLogMutex);
    LogSink old = std::move(gSink);
    gSink = std::move(sink);
    return old;
}

void setLogLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(gLogMutex);
    gLevel = level;
}

}  // namespace engine
