#pragma once
/// @file BridgeLog.h
/// The --bridge-log file: every request the game makes and every reply the host sends, one JSON
/// object per line, in the order they happened:
///
///     {"dir":"request","kind":"void","code":43,"tag":0,"text":"playGame,p001"}
///     {"dir":"request","kind":"text","code":33,"tag":0,"text":""}
///     {"dir":"reply","kind":"text","code":33,"text":"tablet"}
///     {"dir":"request","kind":"reply","code":3,"tag":7,"text":"Sure?"}
///     {"dir":"reply","kind":"reply","code":3,"action":7,"value":1,"text":""}
///     {"dir":"reply","kind":"event","code":1027,"action":56,"value":0,"text":"getScoreTopNotification,1"}
///
/// kind of a request: "void" (fire-and-forget), "reply" (answered later), "text" (answered at
/// once). kind of a reply: "text" (the immediate answer), "reply" (sent through the entry point
/// with the request's tag as action) or "event" (sent through the entry point with an event
/// code as action); code is the request it answers. Texts are JSON strings (UTF-8; invalid bytes
/// become U+FFFD). Each line is written and flushed whole, from any thread.

#include <cstdio>
#include <mutex>
#include <string>

class BridgeLog {
public:
    BridgeLog() = default;
    ~BridgeLog();
    BridgeLog(const BridgeLog&) = delete;
    BridgeLog& operator=(const BridgeLog&) = delete;

    /// Starts the log at path (replacing a file there). Answers success (failure is logged and
    /// the log stays closed: every write is then a no-op).
    bool open(const std::string& path);
    void close();
    bool isOpen() const;

    /// A request of kind "void", "reply" or "text".
    void request(const char* kind, int code, int tag, const std::string& text);
    /// The immediate answer to a text request.
    void textReply(int code, const std::string& text);
    /// A reply ("reply") or event ("event") sent through the entry point.
    void reply(const char* kind, int code, int action, int value, const std::string& text);

    /// text as the body of a JSON string (without the quotes).
    static std::string escape(const std::string& text);

private:
    void write(const std::string& line);

    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
};
