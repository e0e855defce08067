/*
 * Turns script text into a list of typed commands and can write a command back as a source line.
 * Loading reads the whole file and hands it to the parser, which takes one line at a time: the
 * line is cut into tokens, the first token selects the command, and the rest are checked against
 * the form it needs. Nothing is played here. A bad line adds a message and parsing goes on, so one
 * pass reports every bad line.
 */
#include "host/Script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using Command = Script::Command;
using Type = Script::Command::Type;

/// One line cut into tokens. A token that starts with a double quote is a quoted string
/// (unescaped, `quoted` set); a token starting with "#" ends the line.
struct Token {
    std::string text;
    bool quoted = false;
};

// Appends the tokens of one line to out. On false, error is set and out may hold the tokens before
// the bad one, so it should not be used.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as a blank because load() reads in binary mode and lines ending
        // in CR LF keep the CR.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a token begins, so "a#b" stays one token and a "#" inside quotes is
        // ordinary text.
        if (c == '#') return true;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q != '\\') {
                    t.text += q;
                    continue;
                }
                // A backslash as the last character of the line leaves closed false, so it is
                // reported as missing the closing quote.
                if (i >= line.size()) break;
                const char e = line[i++];
                switch (e) {
                    case 'n':
                        t.text += '\n';
                        break;
                    case 't':
                        t.text += '\t';
                        break;
                    case '"':
                        t.text += '"';
                        break;
                    case '\\':
                        t.text += '\\';
                        break;
                    default:
                        error = std::string("unknown escape \\") + e + " (use \\n \\t \\\" \\\\)";
                        return false;
                }
            }
            if (!closed) {
                error = "the quoted text has no closing \"";
                return false;
            }
            // Refuses input such as "a"b, which would otherwise become two tokens with no blank
            // between them.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                error = "text after the closing \"";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
        }
        // Reached for "" too, so an empty quoted string still counts as an argument.
        out.push_back(std::move(t));
    }
    return true;
}

// Quoted digits are not a number. out is changed only on success.
bool readNumber(const Token& t, double& out) {
    if (t.quoted || t.text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(t.text.c_str(), &end);
    // The whole token must be used, so "12x" fails. strtod also reads "inf" and "nan" and turns
    // "1e999" into infinity; the finite test refuses all three.
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// %g drops trailing zeros and keeps six significant digits, so 100.0 prints as 100 and 0.50 as
// 0.5.
std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Writes the same four escapes that tokenize() reads, so quoted output parses back to the same
// text. A new escape has to be added in both places.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

/// Reads the numeric arguments of a command: exactly `count` numbers after the name.
bool numbers(const std::vector<Token>& tokens, size_t count, std::vector<double>& out) {
    // The extra one is the command name, so too many arguments fail just as too few do.
    if (tokens.size() != count + 1) return false;
    out.assign(count, 0.0);
    for (size_t i = 0; i < count; ++i)
        if (!readNumber(tokens[i + 1], out[i])) return false;
    return true;
}

/// Parses one line into cmd; false with error set when the line is bad. A line with nothing
/// on it answers true and leaves `empty` set.
bool parseLine(const std::string& line, Command& cmd, bool& empty, std::string& error) {
    std::vector<Token> tokens;
    if (!tokenize(line, tokens, error)) return false;
    // Blank lines and comment lines both end up here with no tokens.
    empty = tokens.empty();
    if (empty) return true;
    if (tokens[0].quoted) {
        error = "a line starts with a command name, not quoted text";
        return false;
    }
    // Each branch sets cmd.type before checking its arguments, so after a false result cmd is
    // partly filled and the caller must drop it.
    const std::string& name = tokens[0].text;
    std::vector<double> n;
    // Like the two checks below, it sets error and gives false, so a branch can return the result
    // directly.
    auto usage = [&](const char* form) {
        error = name + " needs " + form;
        return false;
    };
    auto nonNegative = [&](double v, const char* what) {
        if (v >= 0) return true;
        error = name + ": " + what + " must not be negative";
        return false;
    };
    auto positive = [&](double v, const char* what) {
        if (v > 0) return true;
        error = name + ": " + what + " must be above 0";
        return false;
    };
    if (name == "wait") {
        cmd.type = Type::Wait;
        if (!numbers(tokens, 1, n)) return usage("S (seconds)");
        if (!nonNegative(n[0], "S")) return false;
        cmd.seconds = n[0];
    } else if (name == "frames") {
        cmd.type = Type::Frames;
        // n[0] may be read only after numbers() has succeeded, which the order of the || ensures.
        // 2 and 2.0 pass, 2.5 does not, and 0 is allowed.
        if (!numbers(tokens, 1, n) || n[0] != std::floor(n[0])) return usage("N (a whole number of frames)");
        if (!nonNegative(n[0], "N")) return false;
        cmd.frames = static_cast<long>(n[0]);
    } else if (name == "tap") {
        cmd.type = Type::Tap;
        if (!numbers(tokens, 2, n)) return usage("X Y");
        cmd.a = engine::Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
    } else if (name == "drag") {
        cmd.type = Type::Drag;
        if (!numbers(tokens, 5, n)) return usage("X1 Y1 X2 Y2 S");
        if (!nonNegative(n[4], "S")) return false;
        cmd.a = engine::Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
        cmd.b = engine::Vec2(static_cast<float>(n[2]), static_cast<float>(n[3]));
        cmd.seconds = n[4];
    } else if (name == "pinch") {
        cmd.type = Type::Pinch;
        if (!numbers(tokens, 5, n)) return usage("X Y FROM TO S");
        // Both distances must be above 0, while a duration of 0 is accepted. The checks run left
        // to right and the first failure supplies the message.
        if (!positive(n[2], "FROM") || !positive(n[3], "TO") || !nonNegative(n[4], "S")) return false;
        cmd.a = engine::Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
        cmd.from = static_cast<float>(n[2]);
        cmd.to = static_cast<float>(n[3]);
        cmd.seconds = n[4];
    } else if (name == "twist") {
        cmd.type = Type::Twist;
        if (!numbers(tokens, 6, n)) return usage("X Y R A0 A1 S");
        // The two angles have no sign check, so a turn may start or end below 0 degrees.
        if (!positive(n[2], "R") || !nonNegative(n[5], "S")) return false;
        cmd.a = engine::Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
        cmd.radius = static_cast<float>(n[2]);
        cmd.fromDeg = static_cast<float>(n[3]);
        cmd.toDeg = static_cast<float>(n[4]);
        cmd.seconds = n[5];
    } else if (name == "key") {
        cmd.type = Type::Key;
        // The key name must be bare, unlike the arguments of screenshot and tapkey, which may be
        // quoted or not.
        if (tokens.size() != 2 || tokens[1].quoted) return usage("back or menu");
        if (tokens[1].text == "back")
            cmd.key = Command::Key::Back;
        else if (tokens[1].text == "menu")
            cmd.key = Command::Key::Menu;
        else
            return usage("back or menu");
    } else if (name == "text") {
        cmd.type = Type::Text;
        // Quotes are required here, so a bare word is refused, but an empty quoted text is
        // accepted.
        if (tokens.size() != 2 || !tokens[1].quoted) return usage("one quoted text, such as text \"Alpha\\n\"");
        cmd.text = tokens[1].text;
    } else if (name == "screenshot") {
        cmd.type = Type::Screenshot;
        if (tokens.size() != 2 || tokens[1].text.empty()) return usage("PATH");
        cmd.text = tokens[1].text;
    } else if (name == "tapkey") {
        cmd.type = Type::TapKey;
        if (tokens.size() != 2 || tokens[1].text.empty()) return usage("KEY (a scene-file key, such as playButton)");
        cmd.text = tokens[1].text;
    } else if (name == "enter" || name == "background" || name == "foreground") {
        // Three commands without arguments share this branch, so the type is chosen by a second
        // look at the name.
        cmd.type = name == "enter" ? Type::Enter : name == "background" ? Type::Background : Type::Foreground;
        if (tokens.size() != 1) return usage("nothing after it");
    } else if (name == "quit") {
        cmd.type = Type::Quit;
        if (tokens.size() != 1) return usage("nothing after it");
    } else {
        error = "unknown command '" + name + "' (wait, frames, tap, tapkey, drag, pinch, twist, key, text, enter, "
                "screenshot, background, foreground, quit)";
        return false;
    }
    return true;
}

}  // namespace

// Writes arguments in the order parseLine() reads them, so the two have to change together. The
// line is rebuilt from the fields, not copied: screenshot a.png comes back as screenshot "a.png".
std::string Script::Command::describe() const {
    switch (type) {
        case Type::Wait:
            return "wait " + number(seconds);
        case Type::Frames:
            return "frames " + std::to_string(frames);
        case Type::Tap:
            return "tap " + number(a.x) + " " + number(a.y);
        case Type::Drag:
            return "drag " + number(a.x) + " " + number(a.y) + " " + number(b.x) + " " + number(b.y) + " " +
                   number(seconds);
        case Type::Pinch:
            return "pinch " + number(a.x) + " " + number(a.y) + " " + number(from) + " " + number(to) + " " +
                   number(seconds);
        case Type::Twist:
            return "twist " + number(a.x) + " " + number(a.y) + " " + number(radius) + " " + number(fromDeg) + " " +
                   number(toDeg) + " " + number(seconds);
        case Type::Key:
            return key == Key::Back ? "key back" : "key menu";
        case Type::Text:
            return "text " + quote(text);
        case Type::Screenshot:
            return "screenshot " + quote(text);
        case Type::Quit:
            return "quit";
        case Type::TapKey:
            return "tapkey " + quote(text);
        case Type::Enter:
            return "enter";
        case Type::Background:
            return "background";
        case Type::Foreground:
            return "foreground";
    }
    // Reached only if type holds a value outside the enum, since each enumerator returns above.
    return "";
}

bool Script::parse(const std::string& source, Script& out, std::vector<std::string>& errors) {
    // Commands from an earlier parse are dropped, but errors is only appended to, so messages the
    // caller already holds remain.
    out.commands_.clear();
    std::istringstream in(source);
    std::string line;
    int number = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++number;
        Command cmd;
        bool empty = false;
        std::string error;
        if (!parseLine(line, cmd, empty, error)) {
            errors.push_back("line " + std::to_string(number) + ": " + error);
            ok = false;
            continue;
        }
        if (empty) continue;
        cmd.line = number;
        out.commands_.push_back(std::move(cmd));
    }
    return ok;
}

bool Script::load(const std::string& path, Script& out, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    // Returns before parse() runs, so out keeps what it held.
    if (!in) {
        errors.push_back("cannot read the script " + path);
        return false;
    }
    std::ostringstream text;
    // An empty file gives empty text, which parses as a valid script with no commands.
    text << in.rdbuf();
    return parse(text.str(), out, errors);
}
