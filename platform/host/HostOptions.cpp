/*
 * Turns the command line into a HostOptions value in one left-to-right pass that ends at the first
 * argument it cannot accept. Number and size values go through strict readers that take the whole
 * string or nothing, so trailing characters and out-of-range values become an error line. Paths
 * are only checked for being non-empty. The search for a default assets folder is separate from
 * parsing and is the one part that touches the file system.
 */
#include "host/HostOptions.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// Base 10, with lo and hi both allowed. The sign and spaces strtol would skip are turned away up
// front for ' ' and '+'; a '-' gets through and is left to the range check. out keeps its old
// value on failure.
bool readLong(const std::string& text, long lo, long hi, long& out) {
    if (text.empty() || text[0] == ' ' || text[0] == '+') return false;
    // strtol sets errno on overflow but never clears it, so an older error would otherwise reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // *end is the first unread character: for "12a" it is 'a', and for "abc" nothing was read, so
    // it is still the first letter.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool readUnsigned64(const std::string& text, uint64_t& out) {
    // The first character must be a digit because strtoull accepts a minus sign and wraps: "-1"
    // would come out as the largest 64-bit value.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool readSeconds(const std::string& text, double& out) {
    if (text.empty() || text[0] == ' ') return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan" and answers infinity on overflow; isfinite turns all of
    // these away. Fractions such as "0.5" pass.
    if (*end != '\0' || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

/// "WxH" with both sides from 1 to 16384 pixels.
bool readWindow(const std::string& text, int& w, int& h) {
    // Splits at the first 'x': "1024x768" gives "1024" and "768", while "800x600x2" leaves
    // "600x2", which readLong refuses. Both sides are read before w or h is written, so a bad
    // height leaves the width alone too.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long lw = 0, lh = 0;
    if (!readLong(text.substr(0, x), 1, 16384, lw) || !readLong(text.substr(x + 1), 1, 16384, lh)) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

std::string executableDir() {
    std::error_code ec;
    // The link names the running binary itself, so the answer does not depend on the working
    // directory or on how argv[0] was typed. An error gives "" instead of an exception.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

std::optional<HostOptions> HostOptions::parse(int argc, char** argv, std::string& error) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parse(args, error);
}

std::optional<HostOptions> HostOptions::parse(const std::vector<std::string>& args, std::string& error) {
    HostOptions o;
    // Starts after the program name. A repeated flag overwrites its earlier value, and --help does
    // not end the pass, so a bad argument after it is still an error.
    for (size_t i = 1; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Both "--flag value" and "--flag=value".
        if (flag.rfind("--", 0) == 0) {
            const size_t eq = flag.find('=');
            // Only the first '=' splits, so "--script=a=b" gives the value "a=b". Single-dash
            // arguments are not split.
            if (eq != std::string::npos) {
                inlineValue = flag.substr(eq + 1);
                flag = flag.substr(0, eq);
            }
        }
        // Takes the inline value if there is one, even an empty one, and otherwise the next
        // argument. The ++i moves the outer loop's own index, so that argument is not read again
        // as a flag.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Answers std::nullopt so that a branch can set the error and leave parse in one return
        // statement.
        auto bad = [&](const std::string& v, const char* what) {
            error = flag + ": '" + v + "' is not " + what;
            return std::nullopt;
        };
        auto noValue = [&]() {
            if (!inlineValue) return true;
            error = flag + " takes no value";
            return false;
        };
        std::string v;
        if (flag == "--headless") {
            if (!noValue()) return std::nullopt;
            o.headless = true;
        } else if (flag == "--fast") {
            if (!noValue()) return std::nullopt;
            o.fast = true;
        } else if (flag == "--help" || flag == "-h") {
            if (!noValue()) return std::nullopt;
            o.help = true;
        } else if (flag == "--script") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) return bad(v, "a file");
            o.scriptPath = v;
        } else if (flag == "--bridge-log") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) return bad(v, "a file");
            o.bridgeLogPath = v;
        } else if (flag == "--screenshot") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) return bad(v, "a file");
            o.screenshotPath = v;
        } else if (flag == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) return bad(v, "a folder");
            o.dataDir = v;
        } else if (flag == "--assets") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) return bad(v, "a folder");
            o.assetsDir = v;
        } else if (flag == "--seed") {
            if (!value(v)) return std::nullopt;
            uint64_t seed = 0;
            if (!readUnsigned64(v, seed)) return bad(v, "a whole number from 0");
            o.seed = seed;
        } else if (flag == "--frames") {
            if (!value(v)) return std::nullopt;
            long n = 0;
            // Zero is accepted and differs from leaving the flag out, because the field is an
            // optional.
            if (!readLong(v, 0, LONG_MAX, n)) return bad(v, "a whole number from 0");
            o.frames = n;
        } else if (flag == "--seconds") {
            if (!value(v)) return std::nullopt;
            double s = 0;
            if (!readSeconds(v, s)) return bad(v, "a number of seconds from 0");
            o.seconds = s;
        } else if (flag == "--window") {
            if (!value(v)) return std::nullopt;
            // Writes straight into o; on failure o is dropped with the return, so no half-read
            // size gets out.
            if (!readWindow(v, o.windowWidth, o.windowHeight)) return bad(v, "WIDTHxHEIGHT (1 to 16384 each)");
        } else {
            // Quotes args[i] rather than flag, which has lost any "=value" part by now. Arguments
            // without dashes end here too, as there are no positional ones.
            error = "unknown argument " + args[i];
            return std::nullopt;
        }
    }
    return o;
}

std::string HostOptions::usage() {
    return "usage: brimble [options]\n"
           "  --headless          no window: draw offscreen (EGL surfaceless), no SDL video\n"
           "  --fast              virtual time: each frame advances the clock by one frame interval,\n"
           "                      frames run as fast as they draw\n"
           "  --script FILE       play a script of timed input (platform/host/README.md)\n"
           "  --bridge-log FILE   write every bridge request and reply as a JSON line\n"
           "  --screenshot FILE   write the last frame as PNG (or .jpg) when the host stops\n"
           "  --data-dir DIR      settings, ranking, analytics and album folder\n"
           "                      (default $XDG_DATA_HOME/brimble or ~/.local/share/brimble)\n"
           "  --seed N            fixed random seed (default: from the operating system)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds (virtual seconds with --fast)\n"
           "  --window WxH        window or headless screen size in pixels (default 1024x768)\n"
           "  --assets DIR        the game's assets folder (default: found beside the program)\n"
           "  --help              this text\n"
           "Keys: mouse = finger, right button or Ctrl+drag = pinch/twist, wheel = pinch step,\n"
           "Esc/Backspace = back, F1/Menu = menu, F11 or Alt+Enter = fullscreen.\n";
}

std::string HostOptions::defaultAssetsDir() {
    std::vector<std::string> candidates;
    const std::string exeDir = executableDir();
    // Without a known executable folder both paths would start at the file system root, so they
    // are left out.
    if (!exeDir.empty()) {
        candidates.push_back(exeDir + "/assets");
        candidates.push_back(exeDir + "/../share/brimble/assets");
    }
#ifdef BRIMBLE_SOURCE_ASSETS_DIR
    candidates.push_back(BRIMBLE_SOURCE_ASSETS_DIR);
#endif
    for (const std::string& c : candidates) {
        std::error_code ec;
        // The error_code forms keep an unreadable or missing candidate from throwing.
        // weakly_canonical resolves the "..", so "/opt/bin/../share/brimble/assets" comes back as
        // "/opt/share/brimble/assets" when no links are involved.
        if (std::filesystem::is_directory(c, ec)) return std::filesystem::weakly_canonical(c, ec).string();
    }
    return "";
}
