#pragma once
/// @file FakeHost.h
/// A host application for tests: it records every request the game makes (code, tag, text, in
/// order), answers immediate text requests from a table the test fills, and sends replies and
/// events back through the game's real entry point, either from the test's thread or from a
/// real second thread, as a phone's host does.
///
/// `install()` makes it the game's host port until it is destroyed (or `uninstall()`).

#include <map>
#include <string>
#include <vector>

#include "fyx/bridge/HostPort.h"

namespace test {

class FakeHost : public HostPort {
public:
    /// How a request was made.
    enum class Kind { Void, Reply, Text };
    struct Request {
        Kind kind;
        int code;
        int tag;  ///< requests with a reply only (0 otherwise)
        std::string text;
    };

    FakeHost() = default;
    ~FakeHost() override;
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    /// Becomes the game's host port.
    void install();
    /// Stops being the host port (if it is).
    void uninstall();

    // --- Requests ------------------------------------------------------------------------------
    /// Every request since construction or clear(), in order.
    const std::vector<Request>& requests() const { return requests_; }
    /// The requests of one code, in order.
    std::vector<Request> requests(int code) const;
    /// The texts of the requests of one code, in order.
    std::vector<std::string> texts(int code) const;
    /// The last request of code, or null.
    const Request* last(int code) const;
    /// Forgets the recorded requests (the answer table stays).
    void clear() { requests_.clear(); }

    // --- Answers -------------------------------------------------------------------------------
    /// Text requests of code are answered with answer (others answer "").
    void setAnswer(int code, const std::string& answer) { answers_[code] = answer; }
    void clearAnswers() { answers_.clear(); }

    // --- Replies and events --------------------------------------------------------------------
    /// Calls the game's entry point now, on this thread (null text allowed).
    void reply(int value, const char* text, int action);
    void reply(int value, const std::string& text, int action) { reply(value, text.c_str(), action); }
    /// Replies to request r (action = its tag).
    void replyTo(const Request& r, int value, const std::string& text) { reply(value, text, r.tag); }
    /// Calls the game's entry point from a new std::thread and waits for that thread to end.
    void replyFromThread(int value, const std::string& text, int action);

    // --- HostPort ------------------------------------------------------------------------------
    void request(int code, const std::string& text) override;
    void requestWithReply(int code, int tag, const std::string& text) override;
    std::string requestText(int code, const std::string& text) override;

private:
    std::vector<Request> requests_;
    std::map<int, std::string> answers_;
    bool installed_ = false;
};

}  // namespace test
