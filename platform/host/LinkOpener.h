#pragma once
/// @file LinkOpener.h
/// Opens the links the game asks for (host actions 1 and 2) in the desktop's browser or mail
/// program, through `xdg-open` with the link as its one argument.
///
/// Only http, https and mailto links open. A link is refused (logged) unless it starts with
/// "http://" or "https://" followed by a host, or with "mailto:" followed by something, and
/// holds only the characters a URL may hold (RFC 3986: letters, digits and
/// -._~:/?#[]@!$&'()*+,;=%), at most kMaxLength of them. So nothing that reaches xdg-open can
/// be read as an option ("-..."), a file, a script, a space-separated second argument or a
/// shell word. The program is started with posix_spawnp and its arguments as separate argv
/// elements; no shell ever sees the link.
///
/// E-mail (host action 2) becomes a mailto link: the recipient, then subject and body as query
/// fields, percent-encoded. A mailto link cannot carry an attachment, so one is dropped (logged).
///
/// Threads: any thread; started programs are reaped without waiting for them.

#include <functional>
#include <string>
#include <vector>

class LinkOpener {
public:
    /// Starts a program: argv[0] is looked up on PATH. Answers whether it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    /// The longest link that opens.
    static constexpr size_t kMaxLength = 8192;

    /// Opens links with launcher (default: spawn()).
    explicit LinkOpener(Launcher launcher = {});

    /// True when url may open (the rules above); otherwise false with why set.
    static bool isAllowed(const std::string& url, std::string* why = nullptr);
    /// The command that opens an allowed url: {"xdg-open", url}.
    static std::vector<std::string> commandFor(const std::string& url);
    /// A mailto link for recipient, subject and body, each percent-encoded.
    static std::string mailto(const std::string& recipient, const std::string& subject, const std::string& body);

    /// Opens url if it is allowed. Answers whether a program was started.
    bool open(const std::string& url) const;
    /// Host action 2: "recipient|subject|body|attachment" (a body may itself hold "|"; the first
    /// field is the recipient, the second the subject, the last the attachment).
    bool sendMail(const std::string& request) const;

    /// posix_spawnp of argv with no shell; stdin from /dev/null. Reaps earlier children that
    /// have ended. Answers whether the program started (a missing program is logged).
    static bool spawn(const std::vector<std::string>& argv);
    /// Blocks until every program spawn() started has ended (for tests).
    static void waitForChildren();

private:
    Launcher launcher_;
};
