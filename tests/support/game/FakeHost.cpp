/*
 * Plays the host on the game's port. Requests of all three kinds are appended to one list, which
 * the queries filter by code, while replies go the other way through FyxUtils_cppcallback. The
 * list has no lock, so requests must not arrive from two threads at once.
 */
#include "support/game/FakeHost.h"

#include <thread>

#include "fyx/bridge/HostEntryPoints.h"
#include "fyx/utils/FyxUtils.h"

namespace test {

FakeHost::~FakeHost() { uninstall(); }

void FakeHost::install() {
    FyxUtils::setHostPort(this);
    installed_ = true;
}

void FakeHost::uninstall() {
    // Clears the port only while it still points here, so another host installed since then stays
    // in place.
    if (installed_ && FyxUtils::getHostPort() == this) FyxUtils::setHostPort(nullptr);
    installed_ = false;
}

std::vector<FakeHost::Request> FakeHost::requests(int code) const {
    std::vector<Request> out;
    for (const Request& r : requests_)
        if (r.code == code) out.push_back(r);
    return out;
}

std::vector<std::string> FakeHost::texts(int code) const {
    std::vector<std::string> out;
    for (const Request& r : requests_)
        if (r.code == code) out.push_back(r.text);
    return out;
}

// The pointer is into the recorded list, so a further request or clear() can invalidate it; copy
// what must last.
const FakeHost::Request* FakeHost::last(int code) const {
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
        if (it->code == code) return &*it;
    return nullptr;
}

void FakeHost::reply(int value, const char* text, int action) { FyxUtils_cppcallback(value, text, action); }

void FakeHost::replyFromThread(int value, const std::string& text, int action) {
    std::thread host([value, text, action] { FyxUtils_cppcallback(value, text.c_str(), action); });
    // Joining means the callback has returned, and its text outlived the call, before the test
    // goes on.
    host.join();
}

void FakeHost::request(int code, const std::string& text) { requests_.push_back({Kind::Void, code, 0, text}); }

void FakeHost::requestWithReply(int code, int tag, const std::string& text) {
    requests_.push_back({Kind::Reply, code, tag, text});
}

std::string FakeHost::requestText(int code, const std::string& text) {
    requests_.push_back({Kind::Text, code, 0, text});
    auto it = answers_.find(code);
    return it == answers_.end() ? "" : it->second;
}

}  // namespace test
