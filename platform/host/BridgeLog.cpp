/*
 * Builds each JSON line by hand and writes it to a file shared between threads. The three
 * recording methods assemble the whole line first, with the free text passed through escape, and
 * hand it to write, which alone takes the lock for the output. Opening, closing and writing share
 * that mutex, so a line cannot be split by another line or by a close.
 */
#include "host/BridgeLog.h"

#include "engine/base/Log.h"

namespace {

/// Length of the well-formed UTF-8 sequence at s[i] (shortest form, no surrogates, at most
/// U+10FFFF), or 0 when the bytes there are not one.
size_t utf8Length(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    size_t n = 0;
    unsigned cp = 0;
    if (c < 0x80) return 1;
    // 0xc0 and 0xc1 could only start overlong forms of ASCII, and lead bytes above 0xf4 only
    // values past U+10FFFF, so neither gets a length.
    if (c >= 0xc2 && c <= 0xdf)
        n = 2, cp = c & 0x1f;
    else if (c >= 0xe0 && c <= 0xef)
        n = 3, cp = c & 0x0f;
    else if (c >= 0xf0 && c <= 0xf4)
        n = 4, cp = c & 0x07;
    else
        return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3f);
    }
    // The lead byte alone cannot rule these out: e0 80 80 decodes to 0, an overlong form, and ed
    // a0 80 to 0xd800, a surrogate.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return n;
}

}  // namespace

BridgeLog::~BridgeLog() { close(); }

bool BridgeLog::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) engine::log(engine::LogLevel::Error, "host", "cannot write the bridge log %s", path.c_str());
    return file_ != nullptr;
}

void BridgeLog::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool BridgeLog::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return file_ != nullptr;
}

std::string BridgeLog::escape(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = utf8Length(text, i);
        if (n == 0) {
            // Just one byte is skipped, so decoding picks up again at the next one: ff 41 gives
            // the replacement escape and then A.
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(text, i, n);
            i += n;
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    // The escape takes six characters and the terminator one, which fits in eight.
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

void BridgeLog::request(const char* kind, int code, int tag, const std::string& text) {
    // kind goes in unescaped, so callers must pass a plain word without quotes or backslashes.
    write(std::string("{\"dir\":\"request\",\"kind\":\"") + kind + "\",\"code\":" + std::to_string(code) +
          ",\"tag\":" + std::to_string(tag) + ",\"text\":\"" + escape(text) + "\"}");
}

void BridgeLog::textReply(int code, const std::string& text) {
    write("{\"dir\":\"reply\",\"kind\":\"text\",\"code\":" + std::to_string(code) + ",\"text\":\"" + escape(text) +
          "\"}");
}

void BridgeLog::reply(const char* kind, int code, int action, int value, const std::string& text) {
    write(std::string("{\"dir\":\"reply\",\"kind\":\"") + kind + "\",\"code\":" + std::to_string(code) +
          ",\"action\":" + std::to_string(action) + ",\"value\":" + std::to_string(value) + ",\"text\":\"" +
          escape(text) + "\"}");
}

void BridgeLog::write(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    // Flushed per line so that the log is complete up to the last event even if the process dies.
    std::fflush(file_);
}
