/*
 * Reads the text form of a bitmap-font description into glyph, kerning and page tables, and finds
 * the image that goes with it. loadFile fetches the text, has parse build the descriptor, then
 * settles the image path. parse works line by line: tokenize cuts a line into fields, Reader
 * converts the numbers and keeps the first error, and an error refuses the whole font. Checks that
 * need several records wait until the last line is read. The lookups at the end only query the
 * finished tables, apart from noteMissing, which records characters.
 */
#include "engine/labels/BMFontDescriptor.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

// Small enough that the later int sums, such as x + width, stay at or below 2000000 and cannot
// overflow.
constexpr long kMaxMagnitude = 1000000;
constexpr long kMaxCodePoint = 0x10FFFF;

// Both views point into the text being parsed, so fields are valid only while that text is;
// whatever the font keeps is copied.
struct Field {
    std::string_view key;
    std::string_view value;
};

/// One line split into its tag and key=value fields.
struct Record {
    std::string_view tag;
    std::vector<Field> fields;

    // When a key is repeated on a line, the first one counts. The pointer leads into fields and is
    // valid until that vector changes.
    const std::string_view* find(std::string_view key) const {
        for (const Field& f : fields)
            if (f.key == key) return &f.value;
        return nullptr;
    }
};

bool isSpace(char c) { return c == ' ' || c == '\t'; }

/// Splits line into rec; answers an error message, or "" when well formed.
std::string tokenize(std::string_view line, Record& rec) {
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && isSpace(line[i])) ++i;
    const size_t tagStart = i;
    while (i < n && !isSpace(line[i])) ++i;
    rec.tag = line.substr(tagStart, i - tagStart);
    // Each pass reads one field. For page id=0 file="a b.png" the passes give id → 0 and file → a
    // b.png, and the third finds the end of the line and answers "".
    while (true) {
        while (i < n && isSpace(line[i])) ++i;
        if (i >= n) return "";
        const size_t keyStart = i;
        while (i < n && !isSpace(line[i]) && line[i] != '=') ++i;
        if (i >= n || line[i] != '=')
            return "'" + std::string(line.substr(keyStart, i - keyStart)) + "' has no '='";
        const std::string_view key = line.substr(keyStart, i - keyStart);
        ++i;  // '='
        std::string_view value;
        // Quotes let a value hold spaces. There is no escape sequence: the next quote ends the
        // value.
        if (i < n && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return "the value of '" + std::string(key) + "' has no closing quote";
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            // An unquoted value runs to the next blank and may be empty, as in "x= y=3"; Reader
            // refuses that when the field is read as a number.
            const size_t valueStart = i;
            while (i < n && !isSpace(line[i])) ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        rec.fields.push_back(Field{key, value});
    }
}

/// Reads integer fields of one record, collecting the first error.
class Reader {
public:
    explicit Reader(const Record& rec) : rec_(rec) {}

    /// The value of key; fallback when absent and not required.
    int get(std::string_view key, bool required, int fallback = 0, long min = -kMaxMagnitude,
            long max = kMaxMagnitude) {
        // Neither the fallback nor an absent optional field is checked against min and max; only a
        // value that is present is.
        const std::string_view* v = rec_.find(key);
        if (!v) {
            if (required) fail("'" + std::string(key) + "' is missing");
            return fallback;
        }
        long out = 0;
        const char* end = v->data() + v->size();
        auto [ptr, ec] = std::from_chars(v->data(), end, out);
        // The whole value must be consumed: "12" passes, while "1.5" stops at the dot and "12px"
        // at the p, so both are refused.
        if (v->empty() || ec != std::errc() || ptr != end) {
            fail("'" + std::string(key) + "=" + std::string(*v) + "' is not a whole number");
            return fallback;
        }
        if (out < min || out > max) {
            fail("'" + std::string(key) + "=" + std::string(*v) + "' is out of range");
            return fallback;
        }
        return static_cast<int>(out);
    }

    const std::string& error() const { return error_; }

private:
    void fail(std::string message) {
        // Keeping only the first message lets parse read all the fields of a record and test
        // error() once afterwards.
        if (error_.empty()) error_ = std::move(message);
    }
    const Record& rec_;
    std::string error_;
};

Ref<BMFontDescriptor> refuse(const std::string& name, size_t lineNo, const std::string& why) {
    // Lines are numbered from 1, which leaves 0 to mean a fault of the font as a whole.
    if (lineNo)
        log(LogLevel::Warning, "engine", "BMFont '%s' line %zu: %s; the font is not used", name.c_str(), lineNo,
            why.c_str());
    else
        log(LogLevel::Warning, "engine", "BMFont '%s': %s; the font is not used", name.c_str(), why.c_str());
    return nullptr;
}

// The first character fills the upper 32 bits, so order matters: (65, 86) gives 65 × 2^32 + 86, a
// different key from (86, 65).
uint64_t pairKey(char32_t first, char32_t second) { return (uint64_t(first) << 32) | uint64_t(second); }

bool endsWithFnt(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of non-ASCII names can be.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".fnt";
}

}  // namespace

Ref<BMFontDescriptor> BMFontDescriptor::parse(std::string_view text, const std::string& nameForLog) {
    Ref<BMFontDescriptor> font = Ref<BMFontDescriptor>::adopt(new BMFontDescriptor());
    // Left in place, the mark would become part of the first tag, and that line would be skipped
    // as unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
    bool sawCommon = false;
    size_t lineNo = 0;
    // The last line sets pos to size + 1, which ends the loop. For "a\nb" (size 3) pos goes 0, 2,
    // 4. A final newline adds one empty line, which is skipped for having no known tag.
    for (size_t pos = 0; pos <= text.size();) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        // Files with CRLF line ends would otherwise carry the '\r' into the last value and make
        // its number invalid.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        Record rec;
        // Only the records read are checked; "info", "chars", "kernings" and unknown tags pass.
        {
            size_t i = 0;
            while (i < line.size() && isSpace(line[i])) ++i;
            size_t j = i;
            while (j < line.size() && !isSpace(line[j])) ++j;
            const std::string_view tag = line.substr(i, j - i);
            if (tag != "common" && tag != "page" && tag != "char" && tag != "kerning") continue;
        }
        if (std::string err = tokenize(line, rec); !err.empty()) return refuse(nameForLog, lineNo, err);
        Reader r(rec);
        if (rec.tag == "common") {
            font->lineHeight_ = r.get("lineHeight", true, 0, 1);
            // Defaults to the line height, so lineHeight has to be read first.
            font->base_ = r.get("base", false, font->lineHeight_);
            // A size left at 0 switches off the bounds check for that direction below.
            font->scaleW_ = r.get("scaleW", false, 0, 0);
            font->scaleH_ = r.get("scaleH", false, 0, 0);
            // The result is dropped, but a malformed or negative count still refuses the font;
            // chnl is treated the same way for glyphs.
            r.get("pages", false, 1, 0);
            sawCommon = true;
        } else if (rec.tag == "page") {
            const int id = r.get("id", true, 0, 0);
            const std::string_view* file = rec.find("file");
            // With an earlier error pending, this test and the next are passed over and the common
            // exit below reports it. When the next line does store the name, file is known to be
            // non-null.
            if (r.error().empty() && (!file || file->empty())) return refuse(nameForLog, lineNo, "the page has no file");
            if (r.error().empty()) font->pages_[id] = std::string(*file);
        } else if (rec.tag == "char") {
            const int id = r.get("id", true, 0, 0, kMaxCodePoint);
            Glyph g;
            g.x = r.get("x", true, 0, 0);
            g.y = r.get("y", true, 0, 0);
            g.width = r.get("width", true, 0, 0);
            g.height = r.get("height", true, 0, 0);
            g.xOffset = r.get("xoffset", false);
            g.yOffset = r.get("yoffset", false);
            g.xAdvance = r.get("xadvance", true);
            g.page = r.get("page", false, 0, 0);
            r.get("chnl", false);
            // A repeated id replaces the earlier glyph.
            if (r.error().empty()) font->glyphs_[static_cast<char32_t>(id)] = g;
        } else {  // kerning
            const int first = r.get("first", true, 0, 0, kMaxCodePoint);
            const int second = r.get("second", true, 0, 0, kMaxCodePoint);
            const int amount = r.get("amount", true);
            if (r.error().empty())
                font->kernings_[pairKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] = amount;
        }
        if (!r.error().empty()) return refuse(nameForLog, lineNo, r.error());
    }

    if (!sawCommon) return refuse(nameForLog, 0, "no 'common' line");
    if (!font->pages_.count(0)) return refuse(nameForLog, 0, "no page 0");
    // Checked only now because page and common lines may come after the chars that depend on them.
    for (const auto& [id, g] : font->glyphs_) {
        if (!font->pages_.count(g.page))
            return refuse(nameForLog, 0, "char " + std::to_string(id) + " is on undeclared page " + std::to_string(g.page));
        // Touching the edge is allowed: with scaleW 256, x 250 and width 6 end at 256 and pass,
        // while width 7 is refused.
        const bool outsideW = font->scaleW_ > 0 && g.x + g.width > font->scaleW_;
        const bool outsideH = font->scaleH_ > 0 && g.y + g.height > font->scaleH_;
        if (outsideW || outsideH)
            return refuse(nameForLog, 0, "char " + std::to_string(id) + " reaches outside the " +
                                             std::to_string(font->scaleW_) + " × " + std::to_string(font->scaleH_) +
                                             " page");
    }
    if (font->pages_.size() > 1)
        log(LogLevel::Info, "engine", "BMFont '%s' has %zu pages; only page 0 is drawn", nameForLog.c_str(),
            font->pages_.size());
    return font;
}

Ref<BMFontDescriptor> BMFontDescriptor::loadFile(const std::string& path) {
    FileUtils& files = FileUtils::shared();
    const std::optional<std::string> data = files.getFileData(path);  // logs a miss itself
    if (!data) {
        log(LogLevel::Warning, "engine", "BMFont '%s' cannot be read; labels in it draw nothing", path.c_str());
        return nullptr;
    }
    Ref<BMFontDescriptor> font = parse(*data, path);
    if (!font) return nullptr;

    // parse refuses a font without page 0, so this name is present and not empty.
    const std::string page = font->pageFile(0);
    const auto slash = path.find_last_of('/');
    // Page names are taken relative to the font's own folder: "fonts/title.fnt" gives "fonts/",
    // and a path without a slash gives "".
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string named = FileUtils::isAbsolutePath(page) ? page : folder + page;
    // The second candidate swaps the extension, "fonts/title.fnt" to "fonts/title.png"; a path
    // that does not end in .fnt just gets ".png" added.
    const std::string sameName = (endsWithFnt(path) ? path.substr(0, path.size() - 4) : path) + ".png";
    if (files.isFileExist(named)) {
        font->pageImagePath_ = named;
    } else if (files.isFileExist(sameName)) {
        log(LogLevel::Info, "engine", "BMFont '%s': page '%s' not found; using '%s'", path.c_str(), named.c_str(),
            sameName.c_str());
        font->pageImagePath_ = sameName;
    } else {
        // The font is still returned, with its image path unset, so its glyph measurements remain
        // usable.
        log(LogLevel::Warning, "engine", "BMFont '%s': neither page '%s' nor '%s' exists; labels in it draw nothing",
            path.c_str(), named.c_str(), sameName.c_str());
    }
    return font;
}

std::string BMFontDescriptor::pageFile(int id) const {
    auto it = pages_.find(id);
    return it == pages_.end() ? std::string() : it->second;
}

const BMFontDescriptor::Glyph* BMFontDescriptor::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    // The pointer leads into the descriptor's own table, so the caller must keep the descriptor
    // alive while using it.
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BMFontDescriptor::kerning(char32_t first, char32_t second) const {
    auto it = kernings_.find(pairKey(first, second));
    // A pair that is not listed needs no adjustment, hence 0.
    return it == kernings_.end() ? 0 : it->second;
}

// insert reports true only when c was not yet in the set, so the answer is true once per character
// and false after that.
bool BMFontDescriptor::noteMissing(char32_t c) const { return missing_.insert(c).second; }

}  // namespace engine
