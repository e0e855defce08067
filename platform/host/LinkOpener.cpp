/*
 * Checks a link, builds the command for it and hands that to a replaceable launcher, by default
 * one that spawns a process. Mail requests are first turned into a mailto link and then take the
 * same path through open, so they meet the same checks. Started processes are remembered in a list
 * shared by the whole program and guarded by a mutex; each later spawn clears out those that have
 * ended, which keeps zombies from piling up.
 */
#include "host/LinkOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "engine/base/Log.h"

// POSIX leaves this declaration to the program. spawn passes it on so the child gets this
// process's environment.
extern char** environ;

namespace {

const char* const kTag = "host";

bool startsWithNoCase(const std::string& s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return s.size() >= n && strncasecmp(s.c_str(), prefix, n) == 0;
}

/// RFC 3986 characters: unreserved, reserved and "%".
bool urlCharacter(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also matches the terminating zero of its string, so a zero byte has to be excluded
    // separately.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

/// Percent-encodes everything but unreserved characters and those in keep.
std::string percentEncode(const std::string& s, const char* keep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved || (c != '\0' && std::strchr(keep, c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::mutex& childrenMutex() {
    static std::mutex m;
    return m;
}
std::vector<pid_t>& children() {
    static std::vector<pid_t> c;
    return c;
}

/// Collects the children that have ended (all of them, waiting, when wait is set).
void reap(bool wait) {
    std::lock_guard<std::mutex> lock(childrenMutex());
    auto& list = children();
    for (size_t i = 0; i < list.size();) {
        int status = 0;
        const pid_t r = ::waitpid(list[i], &status, wait ? 0 : WNOHANG);
        // ECHILD means there is no such child left to collect, so the entry goes as well. Without
        // wait, a result of 0 means the child is still running and it stays listed.
        if (r == list[i] || (r < 0 && errno == ECHILD)) {
            // The last entry fills the gap and i stays put, so the moved entry is looked at next.
            // Order in the list does not matter.
            list[i] = list.back();
            list.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace

LinkOpener::LinkOpener(Launcher launcher) : launcher_(std::move(launcher)) {
    // An empty std::function would throw when called, so open can rely on launcher_ being set.
    if (!launcher_) launcher_ = &LinkOpener::spawn;
}

bool LinkOpener::isAllowed(const std::string& url, std::string* why) {
    auto no = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (url.empty()) return no("the link is empty");
    if (url.size() > kMaxLength) return no("the link is too long");
    // Runs before the scheme checks, so spaces, control characters and raw non-ASCII bytes are
    // refused for mailto links too.
    for (unsigned char c : url)
        if (!urlCharacter(c)) return no("the link holds a character a URL may not hold");
    if (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) {
        const size_t hostStart = url.find("//") + 2;
        const size_t hostEnd = url.find_first_of("/?#", hostStart);
        const std::string authority =
            url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
        if (authority.empty() || authority[0] == '@' || authority[0] == ':') return no("the link names no host");
        return true;
    }
    if (startsWithNoCase(url, "mailto:")) {
        if (url.size() == 7) return no("the mailto link is empty");
        return true;
    }
    return no("only http, https and mailto links open");
}

std::vector<std::string> LinkOpener::commandFor(const std::string& url) { return {"xdg-open", url}; }

std::string LinkOpener::mailto(const std::string& recipient, const std::string& subject, const std::string& body) {
    // '&', '=', '?' and '#' are not in the kept set, so a recipient cannot start a query field of
    // its own. Subject and body keep none: "a&b" becomes "a%26b".
    std::string url = "mailto:" + percentEncode(recipient, "@+!$'*");
    std::string query;
    if (!subject.empty()) query += "subject=" + percentEncode(subject, "");
    // The "&" is added only after a subject, so a body alone gives "?body=...".
    if (!body.empty()) query += std::string(query.empty() ? "" : "&") + "body=" + percentEncode(body, "");
    if (!query.empty()) url += "?" + query;
    return url;
}

bool LinkOpener::open(const std::string& url) const {
    std::string why;
    // The length limit applies to the finished link. Each escaped byte takes three characters, so
    // a long mail body can be refused here though its plain text is shorter than the limit.
    if (!isAllowed(url, &why)) {
        engine::log(engine::LogLevel::Warning, kTag, "link not opened (%s)", why.c_str());
        return false;
    }
    if (!launcher_(commandFor(url))) {
        engine::log(engine::LogLevel::Warning, kTag, "link not opened: xdg-open could not be started");
        return false;
    }
    engine::log(engine::LogLevel::Info, kTag, "opened %s", url.c_str());
    return true;
}

bool LinkOpener::sendMail(const std::string& request) const {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t bar = request.find('|', start);
        parts.push_back(request.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    while (parts.size() < 4) parts.emplace_back();
    // "a|b|c|d|e" splits into five parts: the body is rejoined as "c|d" and "e" is the attachment.
    // With fewer than four fields the padding makes the attachment empty, so "a|b|c" has the body
    // "c". An empty request yields a bare "mailto:", which open refuses.
    std::string body = parts[2];
    for (size_t i = 3; i + 1 < parts.size(); ++i) body += "|" + parts[i];
    if (!parts.back().empty())
        engine::log(engine::LogLevel::Info, kTag, "e-mail: the attachment %s cannot go with a mailto link",
                    parts.back().c_str());
    return open(mailto(parts[0], parts[1], body));
}

void LinkOpener::waitForChildren() { reap(true); }

bool LinkOpener::spawn(const std::vector<std::string>& argv) {
    // Must come before the lock below: reap takes the same non-recursive mutex and has released it
    // on return.
    reap(false);
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the call. The const_cast only suits the C
    // signature, and the null entry marks the end of the list.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number instead of setting errno, hence strerror(rc).
    if (rc != 0) {
        engine::log(engine::LogLevel::Warning, kTag, "cannot start %s: %s", args[0], std::strerror(rc));
        return false;
    }
    std::lock_guard<std::mutex> lock(childrenMutex());
    children().push_back(pid);
    return true;
}
