/*
 * Turns argv into a filled Options, or into a message about the first argument it cannot take.
 * parse() reads strict pairs of key and value and hands most values to a small parser that answers
 * false on bad text; one check after the chain then words the error. Options not given keep their
 * defaults, and a repeated one takes its last value. Rules that need more than one option are
 * settled after the loop. When parse() fails, the object may be half changed.
 */
#include "Options.h"

#include <cstdlib>
#include <sstream>

namespace bmfont {

namespace {

bool parseNumber(const std::string& text, double& out) {
    // strtod consumes nothing from an empty text, so the end test below would take it for a
    // number.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Accepts a whole value from min to max inclusive, however it is written: "1e2" reads as 100, and
// "4.5" is refused.
bool parseInt(const std::string& text, int& out, int min, int max) {
    double v = 0;
    if (!parseNumber(text, v) || v != static_cast<int>(v) || v < min || v > max) return false;
    out = static_cast<int>(v);
    return true;
}

// getline yields no part after a final separator, so "a," gives one part, while "a,,b" gives three
// with an empty one in the middle.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
    return parts;
}

/// UTF-8 to code points; false on a malformed sequence.
bool decodeUtf8(const std::string& text, std::u32string& out) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A lead byte needs its followers inside the text: C3 as the last byte has i + 1 equal to
        // the size and is refused.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) return false;
        // The mask drops the length bits. In hex, C3 A9 has extra 1, so C3 & 1F = 3, and 3 << 6 |
        // 29 makes E9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc >> 6) != 0x2) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

bool parseFill(const std::string& text, std::vector<GradientStop>& out) {
    out.clear();
    std::vector<bool> placed;
    for (const std::string& part : split(text, ',')) {
        GradientStop stop;
        const size_t at = part.find('@');
        if (!parseColor(part.substr(0, at), stop.color)) return false;
        if (at != std::string::npos && (!parseNumber(part.substr(at + 1), stop.at) || stop.at < 0 || stop.at > 1))
            return false;
        out.push_back(stop);
        placed.push_back(at != std::string::npos);
    }
    if (out.empty()) return false;
    // Unplaced stops: the first at 0, the last at 1, the others evenly between placed neighbours.
    if (!placed.front()) out.front().at = 0, placed.front() = true;
    if (!placed.back()) out.back().at = out.size() == 1 ? 0 : 1, placed.back() = true;
    for (size_t i = 0; i < out.size();) {
        size_t j = i + 1;
        while (j < out.size() && !placed[j]) ++j;
        // With places 0, ?, ?, 0.6, i is 0 and j is 3, so the gaps become 0.2 and 0.4.
        for (size_t k = i + 1; k < j && j < out.size(); ++k)
            out[k].at = out[i].at + (out[j].at - out[i].at) * double(k - i) / double(j - i);
        i = j;
    }
    // fillAt() walks the stops in order, so places may not fall; equal places pass and make a hard
    // colour step.
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i].at < out[i - 1].at) return false;
    return true;
}

}  // namespace

bool parseColor(const std::string& text, Rgba& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    // Runs three times for "#RRGGBB", which leaves alpha at 255, and four times for "#RRGGBBAA".
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        const std::string hex = text.substr(1 + 2 * i, 2);
        char* end = nullptr;
        v[i] = static_cast<unsigned>(std::strtoul(hex.c_str(), &end, 16));
        if (end != hex.c_str() + 2) return false;
    }
    out = {v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
    return true;
}

bool Options::parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (i + 1 >= argc) {
            error = key + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        bool ok = true;
        if (key == "--font") {
            fontFile = value;
        } else if (key == "--size") {
            ok = parseInt(value, size, 4, 1000);
        } else if (key == "--chars") {
            std::u32string all;
            ok = decodeUtf8(value, all);
            // Only the first of equal characters is kept; a repeat would be drawn, packed and
            // listed twice.
            chars.clear();
            for (char32_t c : all)
                if (chars.find(c) == std::u32string::npos) chars.push_back(c);
        } else if (key == "--monospace") {
            monospace.clear();
            ok = decodeUtf8(value, monospace);
        } else if (key == "--out") {
            outPath = value;
        } else if (key == "--face") {
            face = value;
        } else if (key == "--fill") {
            ok = parseFill(value, fill);
        } else if (key == "--outline") {
            ok = parseInt(value, outline, 0, 64);
        } else if (key == "--outline-color") {
            ok = parseColor(value, outlineColor);
        } else if (key == "--shadow") {
            const std::vector<std::string> p = split(value, ',');
            // These limits also bound the margin in GlyphPainter::paint(), at most 3 * 32 + 64 + 1
            // = 161 pixels a side.
            ok = p.size() == 4 && parseNumber(p[0], shadowDx) && parseNumber(p[1], shadowDy) &&
                 parseNumber(p[2], shadowBlur) && parseNumber(p[3], shadowOpacity) && shadowBlur >= 0 &&
                 shadowBlur <= 32 && shadowDx * shadowDx + shadowDy * shadowDy <= 64 * 64 && shadowOpacity >= 0 &&
                 shadowOpacity <= 1;
            shadow = ok;
        } else if (key == "--shadow-color") {
            ok = parseColor(value, shadowColor);
        } else if (key == "--spacing") {
            ok = parseInt(value, spacing, -1, 256);
        } else if (key == "--padding") {
            ok = parseInt(value, padding, 0, 64);
        } else {
            error = "unknown option " + key;
            return false;
        }
        if (!ok) {
            error = "bad value for " + key + ": " + value;
            return false;
        }
    }
    if (fontFile.empty() || outPath.empty() || chars.empty()) {
        error = "--font, --out and --chars are required";
        return false;
    }
    // Settled after the loop because --outline may follow --spacing.
    if (spacing < 0) spacing = outline;
    return true;
}

}  // namespace bmfont
