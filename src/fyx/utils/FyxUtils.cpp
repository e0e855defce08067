// The utility half of FyxUtils: scenes, time, random numbers, file names, strings, lists, parsing,
// conversions, geometry, files, device, screenshots and Bézier paths. Game thread only, except
// the pure string and number helpers, which touch no shared state.

#include "fyx/utils/FyxUtils.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "engine/actions/BezierTo.h"
#include "engine/actions/Place.h"
#include "engine/base/Array.h"
#include "engine/base/Clock.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/math/AffineTransform.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace {

// Tag passed to the engine log by this file's warnings and debug messages.
const char* const kTag = "FyxUtils";
// Key behind the canClick overload that takes no key. Its callers share this one time stamp, so a
// click accepted for one of them also blocks the others.
const char* const kDefaultClickKey = "_default_";
constexpr float kPi = 3.14159265358979f;

/// number zero-padded to digits (no padding for digits <= 0).
std::string padded(int number, int digits) {
    // The width is capped at 20, which with the closing NUL fits the 32-byte buffer, as does the
    // longest int. A minus sign counts towards the width: 7 with 3 digits gives "007", -7 gives
    // "-07". A number longer than the width is not cut.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", digits > 0 ? std::min(digits, 20) : 0, number);
    return buf;
}

/// The leading integer of text as atoi reads it, without atoi's undefined overflow.
int leadingInt(const std::string& text) {
    errno = 0;
    // strtol stops at the first character that is not part of the number, so "12ab" gives 12 and
    // text without a leading number gives 0. Where long is wider than int, the two checks below
    // clamp the value; where it is not, strtol has already clamped it.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int>(v);
}

// The last screenshot, kept either as an image in memory or as a file path. Both setters go
// through releaseLastScreenShot first, so the two are not filled together. The capturing flag is
// independent and survives a release.
struct ScreenShotState {
    engine::Ref<engine::Image> image;
    std::string file;
    bool capturing = false;
};

// The one screenshot record, created on first use and shared by the capture, save and release
// methods.
ScreenShotState& shot() {
    static ScreenShotState s;
    return s;
}

// Time of the last accepted click per key, in monotonic milliseconds. An entry stays until
// resetClickGuard empties the map.
std::map<std::string, int64_t>& clickTimes() {
    static std::map<std::string, int64_t> times;
    return times;
}

// Asks the director on each call instead of keeping the pointer, so the conversions below work
// with the view that is current at that moment.
engine::View* view() { return engine::Director::getInstance()->getView(); }

}  // namespace

// Texture cache key of a screenshot held as an image. A screenshot taken from a file is cached
// under its own path instead.
const char* const FyxUtils::kScreenShotTextureKey = "_K_FYX_SC";

// =============================================================================================
// Scenes
// =============================================================================================

void FyxUtils::showScene(engine::Scene* scene, float duration) {
    if (!scene) return;
    engine::Director* d = engine::Director::getInstance();
    // With nothing running there is no scene to replace, so the first scene is started directly
    // and duration is ignored. After that a duration of 0 means a plain replacement without a
    // fade.
    if (!d->getRunningScene()) d->runWithScene(scene);
    else if (duration != 0.f) d->replaceScene(scene, duration);
    else d->replaceScene(scene);
}

// Takes the transition apart and hands its incoming scene, duration and fade colour to the
// director; the transition object itself is not passed on. A null transition, or one without an
// incoming scene, does nothing.
void FyxUtils::showScene(engine::TransitionFade* transition) {
    if (!transition || !transition->getInScene()) return;
    engine::Color3B color = engine::Color3B::black();
    if (engine::LayerColor* overlay = transition->getOverlay()) {
        // The overlay's alpha is dropped, since the director takes an opaque colour. Without an
        // overlay the fade is black.
        const engine::Color4B c = overlay->getColor4B();
        color = engine::Color3B{c.r, c.g, c.b};
    }
    engine::Director::getInstance()->replaceScene(transition->getInScene(), transition->getDuration(), color);
}

// =============================================================================================
// Time and random
// =============================================================================================

int64_t FyxUtils::millisecond() { return engine::Clock::current().monotonicMillis(); }

// Seeds the shared generator from the wall clock, so two calls within the same millisecond start
// the same sequence. Use randomSeed when a sequence has to be repeatable.
void FyxUtils::randomize() {
    engine::Random::shared().seed(static_cast<uint64_t>(engine::Clock::current().wallMillis()));
}

void FyxUtils::randomSeed(uint64_t seed) { engine::Random::shared().seed(seed); }

// A bound of 0 or less gives 0 without drawing, so the shared generator's sequence does not
// advance.
int FyxUtils::randomInt(int n) { return n <= 0 ? 0 : engine::Random::shared().nextInt(n); }

// Returns count letters from A-Z and a-z, or an empty string for a count of 0 or less. Seeding
// through randomize or randomSeed has no effect on the result.
std::string FyxUtils::randomLetters(int count) {
    // The operating system's source, not the game's seeded generator: two players registering in
    // the same second must not get the same letters.
    static std::random_device device;
    // Two draws make one letter: the first picks the case, the second the position in the
    // alphabet. The 52 letters are therefore equally likely.
    std::uniform_int_distribution<int> lowerCase(0, 1);
    std::uniform_int_distribution<int> letter(0, 25);
    std::string out;
    for (int i = 0; i < count; ++i) {
        const char base = lowerCase(device) == 0 ? 'A' : 'a';
        out.push_back(static_cast<char>(base + letter(device)));
    }
    return out;
}

// Local time as one run of digits from year to second. The fields go from largest to smallest, so
// comparing two such strings as text compares their times.
std::string FyxUtils::getSystemYMDHMS() { return engine::Clock::current().formatLocal("%Y%m%d%H%M%S"); }

std::string FyxUtils::getSystemYMD() { return engine::Clock::current().formatLocal("%Y%m%d"); }

// Accepts a click when more than interval milliseconds have passed since the last accepted one for
// key. With 500, clicks at 1000, 1400 and 1501 are accepted, refused and accepted. The first click
// for a key is accepted.
bool FyxUtils::canClick(const std::string& key, int64_t interval) {
    const int64_t now = millisecond();
    auto& times = clickTimes();
    auto it = times.find(key);
    // A refused click leaves the stored time alone, so rapid tapping does not extend the wait. The
    // comparison is inclusive: a click exactly interval milliseconds later is still refused.
    if (it != times.end() && now - it->second <= interval) return false;
    times[key] = now;
    return true;
}

bool FyxUtils::canClick(int64_t interval) { return canClick(kDefaultClickKey, interval); }

// Forgets the times of all keys, the default one included, so the next click on any key is
// accepted.
void FyxUtils::resetClickGuard() { clickTimes().clear(); }

// =============================================================================================
// File names
// =============================================================================================

std::vector<std::string> FyxUtils::createFileList(const std::string& prefix, int count, int first, int digits) {
    std::vector<std::string> list;
    // The numbers run upwards from first: prefix "run", count 3, first 1 and 2 digits give
    // run01.png, run02.png and run03.png. A count of 0 or less gives an empty list.
    for (int i = 0; i < count; ++i) list.push_back(prefix + padded(first + i, digits) + ".png");
    return list;
}

// Empties the list and asks it to give back its memory. The files it names are not touched, and
// the second argument is ignored.
void FyxUtils::deleteFileList(std::vector<std::string>& list, int) {
    list.clear();
    list.shrink_to_fit();
}

// A null extension means ".png". Any other is appended as it is, so it has to bring its own dot;
// an empty string gives a name without an extension.
std::string FyxUtils::createFileName(const std::string& prefix, int number, int digits, const char* extension) {
    return prefix + padded(number, digits) + (extension ? extension : ".png");
}

std::string FyxUtils::createFileNameSuffix(const std::string& prefix, int a, int b, int digits) {
    return prefix + padded(a, digits) + "-" + padded(b, digits) + ".png";
}

std::string FyxUtils::stringAddInt(const std::string& text, int number, int digits) {
    return text + padded(number, digits);
}

void FyxUtils::stringAddInt(std::string* text, int number, int digits) {
    if (text) text->append(padded(number, digits));
}

// Cuts everything from the last occurrence of suffix up to the extension's dot, so text added
// after the suffix goes too: "hero_sel3.png" with "_sel" gives "hero.png". The name comes back
// unchanged when the suffix is empty or missing, or when the file has no extension.
std::string FyxUtils::removeFileSuffix(const std::string& file, const std::string& suffix) {
    if (suffix.empty()) return file;
    const size_t at = file.rfind(suffix);
    const size_t slash = file.rfind('/');
    const size_t dot = file.rfind('.');
    if (at == std::string::npos || dot == std::string::npos) return file;
    // Suffix and dot must both lie after the last slash; otherwise a match in a folder name would
    // cut into the path. A suffix found behind the dot is left alone as well.
    const bool inName = slash == std::string::npos || at > slash;
    const bool nameHasDot = slash == std::string::npos || dot > slash;
    if (!inName || !nameHasDot || at > dot) return file;
    std::string out = file;
    // The erased range ends just before the dot, so the extension is kept.
    out.erase(at, dot - at);
    return out;
}

// Removes an earlier suffix first, so repeated calls replace it instead of piling up:
// "hero_sel1.png" with "_sel" and "2" becomes "hero_sel2.png". A name without an extension comes
// back without the new suffix.
std::string FyxUtils::addFileSuffix(const std::string& file, const std::string& suffix, const std::string& extra) {
    std::string out = removeFileSuffix(file, suffix);
    const size_t dot = out.rfind('.');
    const size_t slash = out.rfind('/');
    // Only a "." of the file name itself marks the extension (not one of a folder).
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return out;
    out.insert(dot, suffix + extra);
    return out;
}

std::string FyxUtils::addFileSuffix(const std::string& file, const std::string& suffix, int extra) {
    return addFileSuffix(file, suffix, std::to_string(extra));
}

// =============================================================================================
// Strings
// =============================================================================================

bool FyxUtils::replace(std::string* text, const std::string& from, const std::string& to) {
    // An empty pattern is refused because find would match it at position 0 and the text would
    // grow by a prefix. Only the first occurrence is replaced, and the result tells whether there
    // was one.
    if (!text || from.empty()) return false;
    const size_t at = text->find(from);
    if (at == std::string::npos) return false;
    text->replace(at, from.size(), to);
    return true;
}

// Works on a copy, so the caller's text stays as it was; whether anything was replaced is not
// reported.
std::string FyxUtils::replace(const std::string& text, const std::string& from, const std::string& to) {
    std::string out = text;
    replace(&out, from, to);
    return out;
}

// Replaces in place and returns whether anything was found. Which of the two loops runs depends on
// whether the replacement contains the pattern, because searching again from the start would then
// never finish.
bool FyxUtils::replaceAll(std::string* text, const std::string& from, const std::string& to) {
    if (!text || from.empty()) return false;
    bool found = false;
    if (to.find(from) == std::string::npos) {
        // Until none is left: a replacement may join its neighbours into a new occurrence.
        // Such chains end, but can be long (and grow the text), so they are cut off.
        constexpr int kMaxRounds = 100000;
        size_t at;
        int rounds = 0;
        // The search restarts at the beginning after each replacement. Removing "ab" from "aabb"
        // first leaves "ab", which the next round removes too, so the result is empty.
        while ((at = text->find(from)) != std::string::npos) {
            if (++rounds > kMaxRounds) {
                engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "replaceAll", "too many rounds, stopped");
                break;
            }
            text->replace(at, from.size(), to);
            found = true;
        }
        return found;
    }
    // The replacement holds the pattern: one pass left to right, past each replacement.
    size_t at = 0;
    while ((at = text->find(from, at)) != std::string::npos) {
        text->replace(at, from.size(), to);
        // Skipping the inserted text keeps the pattern inside it from matching again: "a" to "aa"
        // turns "aba" into "aabaa" and stops.
        at += to.size();
        found = true;
    }
    return found;
}

std::string FyxUtils::replaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string out = text;
    replaceAll(&out, from, to);
    return out;
}

// Appends the parts to out and keeps what is already there. Each character of delimiters separates
// on its own, and a run of them counts as one separator. Empty text adds nothing; with no
// delimiters the whole text is one part.
void FyxUtils::split(const std::string& text, const std::string& delimiters, std::vector<std::string>& out) {
    if (text.empty()) return;
    if (delimiters.empty()) {
        out.push_back(text);
        return;
    }
    // Delimiters at the very start give one empty part, however many there are: ",,1,2" split at
    // "," gives "", "1", "2". Those in the middle or at the end give none, so callers have to
    // expect an empty first part.
    if (delimiters.find(text[0]) != std::string::npos) out.emplace_back();
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t begin = text.find_first_not_of(delimiters, pos);
        // Nothing but delimiters is left, so a trailing separator adds no part.
        if (begin == std::string::npos) break;
        size_t end = text.find_first_of(delimiters, begin);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(begin, end - begin));
        pos = end;
    }
}

bool FyxUtils::startWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool FyxUtils::endWith(const std::string& text, const std::string& suffix) {
    // The size check comes first because the subtraction is unsigned and would wrap for a suffix
    // longer than the text. An empty suffix matches any text.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool FyxUtils::equals(const std::string& a, const std::string& b) { return a == b; }

// The folder part with its closing slash, or an empty string when there is none. Together with
// getFileName it gives back the full path, since both cut at the same slash.
std::string FyxUtils::getFilePath(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string FyxUtils::getFileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the number at the start of the file name: "a/12.png" gives 12. A name that does not begin
// with a number gives 0, while a path without a folder, or without a dot in the file name, gives
// -1.
int FyxUtils::getFileNameNo(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (slash == std::string::npos || dot == std::string::npos || dot < slash) return -1;
    return leadingInt(path.substr(slash + 1, dot - slash - 1));
}

// =============================================================================================
// Lists
// =============================================================================================

engine::Array* FyxUtils::vectorToArray(const std::vector<engine::Object*>& list) {
    engine::Array* array = engine::Array::create();
    for (engine::Object* o : list) array->add(o);
    return array;
}

// The pointers are borrowed: the list holds no references, so they are usable only while the array
// or another owner keeps the objects. A null array gives an empty list.
std::vector<engine::Object*> FyxUtils::arrayToVector(engine::Array* array) {
    std::vector<engine::Object*> list;
    if (!array) return list;
    for (const auto& o : *array) list.push_back(o.get());
    return list;
}

std::vector<engine::Vec2> FyxUtils::cloneCcpArray(const std::vector<engine::Vec2>& points) { return points; }

// Unlike releaseCcpArray, this keeps the allocated capacity, which suits a list that will be
// filled again.
void FyxUtils::clearCcpArray(std::vector<engine::Vec2>& points) { points.clear(); }

void FyxUtils::releaseCcpArray(std::vector<engine::Vec2>& points) {
    points.clear();
    points.shrink_to_fit();
}

std::vector<engine::Color4B> FyxUtils::cloneColorArray(const std::vector<engine::Color4B>& colors) { return colors; }

void FyxUtils::deleteColorArray(std::vector<engine::Color4B>& colors) {
    colors.clear();
    colors.shrink_to_fit();
}

// =============================================================================================
// Parsing
// =============================================================================================

void FyxUtils::parsePositionCString(const std::string& text, float& x, float& y) {
    // Without a comma x and y are left as they were, so the caller's values act as defaults.
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return;
    // "{x,y}"; a bare "x,y" reads the same (the braces are dropped only where they are).
    const size_t xBegin = !text.empty() && text[0] == '{' ? 1 : 0;
    // For "{10,20}" the comma is at 3 and the end moves from 7 to 6, so x is read from "10" and y
    // from "20". A part that is not a number reads as 0.
    size_t yEnd = text.size();
    if (yEnd > comma + 1 && text[yEnd - 1] == '}') --yEnd;
    x = std::strtof(text.substr(xBegin, comma - xBegin).c_str(), nullptr);
    y = std::strtof(text.substr(comma + 1, yEnd - comma - 1).c_str(), nullptr);
}

void FyxUtils::parsePositionString(const engine::String* text, float& x, float& y) {
    if (text) parsePositionCString(text->value(), x, y);
}

// Text without a comma gives (0, 0), because the coordinates start at 0 and the parser leaves them
// alone.
engine::Vec2 FyxUtils::parsePosition(const std::string& text) {
    float x = 0.f, y = 0.f;
    parsePositionCString(text, x, y);
    return engine::Vec2(x, y);
}

// Reads "r|g|b" in decimal. With fewer than two bars the result is black.
engine::Color3B FyxUtils::parseColorString(const std::string& text) {
    const size_t first = text.find('|');
    const size_t second = first == std::string::npos ? std::string::npos : text.find('|', first + 1);
    if (second == std::string::npos) return engine::Color3B{0, 0, 0};
    auto channel = [](const std::string& part) {
        // Channels wrap around instead of clamping: 300 becomes 44. The remainder of a negative
        // number is negative in C++, so 256 is added and -1 becomes 255.
        const int v = leadingInt(part) % 256;
        return static_cast<uint8_t>(v < 0 ? v + 256 : v);
    };
    return engine::Color3B{channel(text.substr(0, first)), channel(text.substr(first + 1, second - first - 1)),
                           channel(text.substr(second + 1))};
}

engine::Color3B FyxUtils::parseColorString(const engine::String* text) {
    return text ? parseColorString(text->value()) : engine::Color3B{0, 0, 0};
}

// Appends the numbers of a comma-separated text to list without clearing it. The empty part that
// split makes for a leading comma is skipped; other text that is not a number is added as 0.
void FyxUtils::parseIntString(const std::string& text, std::vector<int>& list) {
    std::vector<std::string> parts;
    split(text, ",", parts);
    for (const std::string& p : parts)
        if (!p.empty()) list.push_back(leadingInt(p));
}

// =============================================================================================
// Design canvas and screen
// =============================================================================================

namespace {
/// How many times the viewport offset is added for an alignment.
float offsetTimes(int alignment) { return alignment == FyxAlignmentStart ? 0.f : alignment == FyxAlignmentEnd ? 2.f : 1.f; }
}  // namespace

// Scales a design coordinate and adds the viewport's offset 0, 1 or 2 times for start, default and
// end alignment. With scale 2, offset 30 and x = 10 that gives 20, 50 or 80. The cast drops the
// fraction towards zero.
int FyxUtils::design2RuntimeX(float x, int alignment) {
    engine::View* v = view();
    return static_cast<int>(x * v->getScaleX() + v->getViewPortRect().origin.x * offsetTimes(alignment));
}

int FyxUtils::design2RuntimeY(float y, int alignment) {
    engine::View* v = view();
    return static_cast<int>(y * v->getScaleY() + v->getViewPortRect().origin.y * offsetTimes(alignment));
}

// Lengths take the scale alone; the viewport offset matters only for positions.
int FyxUtils::design2RuntimeW(float w) { return static_cast<int>(w * view()->getScaleX()); }

int FyxUtils::design2RuntimeH(float h) { return static_cast<int>(h * view()->getScaleY()); }

float FyxUtils::runtime2DesignW(float w) {
    const float s = view()->getScaleX();
    // A scale that is not positive would divide by zero or flip the sign, so the length is then
    // returned unconverted.
    return s > 0.f ? w / s : w;
}

float FyxUtils::runtime2DesignH(float h) {
    const float s = view()->getScaleY();
    return s > 0.f ? h / s : h;
}

// =============================================================================================
// Geometry
// =============================================================================================

float FyxUtils::radianToDegree(float r) { return r * 57.295776f; }

float FyxUtils::degreeToRadian(float d) { return d * 0.017453292f; }

// Angle of the line through both points, not of a direction: swapping a and b gives the same
// result, between -π/2 and π/2. Use twoPointRadianNormal when the direction matters.
float FyxUtils::twoPointRadian(engine::Vec2 a, engine::Vec2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    // This test comes before the one for dx, so two equal points give 0 and not π/2. The dx test
    // then keeps the division below from dividing by zero.
    if (dy == 0.f) return 0.f;
    if (dx == 0.f) return kPi / 2.f;
    return std::atan(dy / dx);
}

// Angle of the direction from b to a, from 0 up to but not including 2π. With a = (0, 0) and b =
// (0, 5), atan2 gives -π/2, which becomes 3π/2. Equal points have no direction and give π.
float FyxUtils::twoPointRadianNormal(engine::Vec2 a, engine::Vec2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    if (dx == 0.f && dy == 0.f) return kPi;
    float r = std::atan2(dy, dx);
    if (r < 0.f) r += 2.f * kPi;
    // A tiny negative angle plus 2π can round to 2π itself in float; this brings it back to 0.
    if (r >= 2.f * kPi) r -= 2.f * kPi;
    return r;
}

// The smaller angle between two directions, from 0 to 180 and without a sign. For 350 and 10 the
// difference is 340, which is more than half a turn, so the result is 20.
float FyxUtils::subDegree(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.f);
    if (d > 180.f) d = 360.f - d;
    return d;
}

// Scales around the centre: a width of 100 starting at 0 with factor 0.5 becomes a width of 50
// starting at 25.
engine::Rect FyxUtils::zoomRect(const engine::Rect& rect, float factor) {
    const engine::Vec2 c = rect.center();
    const float w = rect.size.width * factor;
    const float h = rect.size.height * factor;
    return engine::Rect(c.x - w / 2.f, c.y - h / 2.f, w, h);
}

void FyxUtils::ccpAdd(engine::Vec2& a, engine::Vec2 b) { a = a + b; }

// A node's bounding box is in its parent's space, so the parent's transform, not the node's own,
// takes it to the world. Without a parent the box is returned as it is, and a null node gives an
// empty rect.
engine::Rect FyxUtils::calculateAABBInWorld(engine::Node* node) {
    if (!node) return engine::Rect();
    const engine::Rect box = node->getBoundingBox();
    engine::Node* parent = node->getParent();
    return parent ? parent->nodeToWorldTransform().apply(box) : box;
}

engine::Rect FyxUtils::combineAABBInWorld(const engine::Rect& rect, engine::Node* node) {
    if (!node) return rect;
    return rect.unionWith(calculateAABBInWorld(node));
}

engine::Rect FyxUtils::combineAABBInWorld(std::initializer_list<engine::Node*> nodes) {
    engine::Rect out;
    bool first = true;
    for (engine::Node* n : nodes) {
        // A null entry ends the list: nodes after it are not counted.
        if (!n) break;
        // The first box is taken as it is. Joining it with the default rect could pull the origin
        // into the result.
        out = first ? calculateAABBInWorld(n) : combineAABBInWorld(out, n);
        first = false;
    }
    return out;
}

// Changes the anchor without moving the node on screen. If the new anchor alone would shift the
// content's corner by (10, 0), the position is moved by (-10, 0).
void FyxUtils::setNodeAnchorPoint(engine::Node* node, engine::Vec2 anchor) {
    if (!node) return;
    // Where the content's corner lands in the parent before and after; the position makes up
    // the difference, whatever the scale, rotation or anchor rule of the node.
    const engine::Vec2 before = node->nodeToParentTransform().apply(engine::Vec2());
    node->setAnchorPoint(anchor);
    const engine::Vec2 after = node->nodeToParentTransform().apply(engine::Vec2());
    node->setPosition(node->getPosition() + (before - after));
}

bool FyxUtils::isVisibleInParent(engine::Node* node) { return node && node->isVisibleInTree(); }

// =============================================================================================
// Files and folders
// =============================================================================================

bool FyxUtils::fileExists(const std::string& path) { return engine::FileUtils::shared().isFileExist(path); }

bool FyxUtils::deleteFile(const std::string& path) { return engine::FileUtils::shared().removeFile(path); }

bool FyxUtils::copyFile(const std::string& from, const std::string& to) {
    return engine::FileUtils::shared().copyFile(from, to);
}

// Path of sub below the writable folder, which is created if it is not there yet. The two are
// joined without adding a slash. An empty result means there is no writable folder; a failure to
// create sub is not reported.
std::string FyxUtils::getWritableFolderPath(const std::string& sub) {
    const std::string base = engine::FileUtils::shared().getWritablePath();
    if (base.empty()) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "getWritableFolderPath", "no writable folder");
        return "";
    }
    const std::string path = base + sub;
    if (!sub.empty() && !engine::FileUtils::shared().isDirectoryExist(path))
        engine::FileUtils::shared().createDirectories(path);
    return path;
}

// Caches share the writable folder, so equal sub names in both calls mean the same folder.
std::string FyxUtils::getCachesFolderPath(const std::string& sub) { return getWritableFolderPath(sub); }

// Appends the full paths of the files in folder that end in suffix. Private storage is listed by
// the engine, other folders through callaction_retstr. Order 1 sorts by path, 2 reverses the order
// in which they were found, and other values keep that order.
void FyxUtils::getFolderFiles(const std::string& folder, std::vector<std::string>& out, const std::string& suffix,
                              int order) {
    // Closing slashes are dropped because one is added again when the paths are built; a lone "/"
    // stays.
    std::string dir = folder;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const std::string writable = engine::FileUtils::shared().getWritablePath();
    // The slash added to dir lets the writable folder itself match when its path is given with a
    // closing slash.
    const bool privateStorage =
        startWith(dir, "/data/data/") || (!writable.empty() && startWith(dir + "/", writable));
    std::vector<std::string> found;
    if (privateStorage) {
        for (const std::string& name : engine::FileUtils::shared().listFiles(dir, suffix))
            found.push_back(dir + "/" + name);
    } else {
        std::vector<std::string> names;
        split(callaction_retstr(28, folder + "|" + suffix), "|", names);
        for (const std::string& name : names) {
            // split gives an empty first name when the answer starts with a bar. The suffix is
            // checked here again, so the result does not depend on the other side having filtered.
            if (name.empty() || !endWith(name, suffix)) continue;
            // An entry that starts with a slash is taken as a full path, any other as a name
            // inside dir.
            found.push_back(name[0] == '/' ? name : dir + "/" + name);
        }
    }
    // Just the newly found paths are ordered. What out held before stays in front, untouched.
    if (order == 1) std::sort(found.begin(), found.end());
    else if (order == 2) std::reverse(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
}

// =============================================================================================
// Device
// =============================================================================================

bool FyxUtils::isLowPerformanceDevice() {
    const std::string type = getDeviceType();
    return type == "iPhone" || startWith(type, "Android");
}

bool FyxUtils::isIosLowPerformanceDevice() {
    const std::string type = getDeviceType();
    return type == "iPad1" || type == "iPhone";
}

bool FyxUtils::isIosRetina() { return true; }

int FyxUtils::getIOSDisplayScaleTimes() { return 1; }

// =============================================================================================
// Screenshots
// =============================================================================================

namespace {

/// Keeps image as the last screenshot, its texture under the screenshot key.
bool keepScreenShot(engine::Image* image) {
    // A missing or empty image is refused before the release, so a failed capture leaves the
    // previous screenshot in place.
    if (!image || image->isEmpty()) return false;
    // Has to come before the two lines below: it clears the stored image and removes the texture
    // under the same key, and would otherwise throw away the new screenshot.
    FyxUtils::releaseLastScreenShot();
    shot().image = image;
    engine::TextureCache::shared()->addImage(image, FyxUtils::kScreenShotTextureKey);
    return true;
}

}  // namespace

bool FyxUtils::isCapturingScreen() { return shot().capturing; }

void FyxUtils::setCapturingScreen(bool capturing) { shot().capturing = capturing; }

// Draws node into an off-screen target and keeps the result as the last screenshot. rect is in
// world points. The picture has one pixel per point, or the view's horizontal scale in pixels per
// point with fullResolution. On failure the earlier screenshot stays.
bool FyxUtils::captureScreen(engine::Node* node, const engine::Rect& rect, bool fullResolution) {
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = director->getRenderer();
    if (!node || !renderer) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "captureScreen", "needs a node and a renderer");
        return false;
    }
    engine::Rect area = rect;
    // A width of 0 stands for the whole visible area; the height is not looked at. The overload
    // without a rect relies on this.
    if (area.size.width == 0.f) area = engine::Rect(director->getVisibleOrigin(), director->getVisibleSize());
    const float scale = fullResolution ? view()->getScaleX() : 1.f;
    // Rounds to the nearest pixel, so 100.4 points at scale 2 become 201 pixels. An area that
    // rounds to nothing is refused below.
    const int w = static_cast<int>(std::lround(area.size.width * scale));
    const int h = static_cast<int>(std::lround(area.size.height * scale));
    if (w <= 0 || h <= 0) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "captureScreen", "empty area");
        return false;
    }
    engine::Ref<engine::RenderTexture> target = engine::RenderTexture::create(w, h);
    if (!target) return false;
    // The area's corner lands on pixel (0, 0); the node draws where it stands in the world.
    target->setPointsToPixels(engine::AffineTransform::translation(-area.origin.x, -area.origin.y)
                                  .then(engine::AffineTransform::scaling(scale, scale)));
    // The clear colour is fully transparent, so places where the node draws nothing stay
    // transparent in the image.
    target->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // The node is visited directly and not through its ancestors, so the transform they would have
    // passed down is supplied here.
    const engine::AffineTransform parentToWorld =
        node->getParent() ? node->getParent()->nodeToWorldTransform() : engine::AffineTransform::identity();
    // The flag is on just while the node draws, so drawing code can ask isCapturingScreen. It is a
    // plain switch, not a counter: it ends up false even if the caller had set it before.
    setCapturingScreen(true);
    node->visit(renderer, parentToWorld);
    setCapturingScreen(false);
    target->end();
    engine::Ref<engine::Image> image = target->newImage();
    return keepScreenShot(image.get());
}

bool FyxUtils::captureScreen(engine::Node* node, bool fullResolution) {
    return captureScreen(node, engine::Rect(), fullResolution);
}

bool FyxUtils::captureScreenFromRender(engine::RenderTexture* renderTexture) {
    if (!renderTexture) return false;
    engine::Ref<engine::Image> image = renderTexture->newImage();
    return keepScreenShot(image.get());
}

// Makes an existing picture file the last screenshot without keeping an image. The old screenshot
// is released first, so it is gone even when the file cannot be loaded.
bool FyxUtils::captureScreenFromFile(const std::string& path) {
    releaseLastScreenShot();
    if (!engine::TextureCache::shared()->addImage(path)) return false;
    shot().file = path;
    return true;
}

// The result belongs to the texture cache. A file's texture is loaded again if the cache has
// dropped it; an image's texture is only looked up. Null means there is no screenshot or no
// texture for it.
engine::Texture2D* FyxUtils::getLastScreenShotTexture() {
    ScreenShotState& s = shot();
    engine::TextureCache* cache = engine::TextureCache::shared();
    if (!s.file.empty()) {
        engine::Texture2D* t = cache->textureForKey(s.file);
        return t ? t : cache->addImage(s.file);
    }
    return s.image ? cache->textureForKey(kScreenShotTextureKey) : nullptr;
}

// Null when the last screenshot came from a file. The pointer is not owned by the caller, so keep
// a reference to use the image beyond the next capture or release.
engine::Image* FyxUtils::getLastScreenShotImage() { return shot().image.get(); }

// Forgets the image or the file path. A file's texture stays in the cache, since it sits under its
// own path and others may be using it.
void FyxUtils::releaseLastScreenShot() {
    ScreenShotState& s = shot();
    // Read before the image is cleared, because it decides whether there is a texture to remove.
    const bool hadImage = static_cast<bool>(s.image);
    s.image = nullptr;
    s.file.clear();
    if (hadImage) engine::TextureCache::shared()->removeTextureForKey(kScreenShotTextureKey);
}

// Writes the last screenshot to an absolute path, creating its folder when needed. jpeg picks the
// format for an image in memory. The name's extension is not looked at, so the caller has to keep
// the two in step.
bool FyxUtils::saveLastScreenShot(const std::string& path, bool jpeg, bool unblend) {
    ScreenShotState& s = shot();
    engine::FileUtils& files = engine::FileUtils::shared();
    if (!engine::FileUtils::isAbsolutePath(path)) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "saveLastScreenShot", "needs an absolute path");
        return false;
    }
    const std::string folder = getFilePath(path);
    if (!folder.empty() && !files.isDirectoryExist(folder)) files.createDirectories(folder);
    if (s.image) {
        const std::vector<uint8_t> bytes = jpeg ? s.image->encodeJPEG(engine::Image::kDefaultJpegQuality, unblend)
                                                : s.image->encodePNG(unblend);
        if (bytes.empty()) return false;
        return files.writeStringToFile(std::string(bytes.begin(), bytes.end()), path);
    }
    if (!s.file.empty()) {
        // A PNG file has to be decoded and encoded again to become a JPEG, and this path passes
        // true for unblend whatever the caller gave. Other files are copied as they are.
        if (jpeg && endWith(s.file, ".png")) {
            engine::Ref<engine::Image> source = engine::Image::createWithFile(s.file);
            if (!source) return false;
            const std::vector<uint8_t> bytes = source->encodeJPEG(engine::Image::kDefaultJpegQuality, true);
            if (bytes.empty()) return false;
            return files.writeStringToFile(std::string(bytes.begin(), bytes.end()), path);
        }
        return files.copyFile(s.file, path);
    }
    engine::log(engine::LogLevel::Debug, kTag, "%s: %s", "saveLastScreenShot", "no screenshot");
    return false;
}

// Saves under a fixed name in the temporary folder, so later saves in the same format use the same
// path. Returns that path, or an empty string on failure.
std::string FyxUtils::saveLastScreenShot(bool jpeg, bool unblend) {
    const std::string folder = getTemporaryFolderPath();
    if (folder.empty()) return "";
    const std::string path = folder + "screenshot" + (jpeg ? ".jpg" : ".png");
    return saveLastScreenShot(path, jpeg, unblend) ? path : "";
}

// =============================================================================================
// Bézier paths
// =============================================================================================

namespace {

/// One "points" entry: "{ax,ay}|{bx,by}|{cx,cy}" (anchor, in-handle, out-handle).
bool readPoint(const std::string& text, FyxBezierPoint& out) {
    std::vector<std::string> parts;
    FyxUtils::split(text, "|", parts);
    // All three parts must be there and hold a comma, because parsePosition would turn a broken
    // one into (0, 0) without a sign. On failure out keeps its old values.
    if (parts.size() != 3 || parts[0].find(',') == std::string::npos ||
        parts[1].find(',') == std::string::npos || parts[2].find(',') == std::string::npos)
        return false;
    out.anchor = FyxUtils::parsePosition(parts[0]);
    out.inHandle = FyxUtils::parsePosition(parts[1]);
    out.outHandle = FyxUtils::parsePosition(parts[2]);
    return true;
}

// The points of a path with a flag for each at the same index. A point that could not be read
// keeps its slot, so the indices in "curves" still match.
struct PathPoints {
    std::vector<FyxBezierPoint> points;
    std::vector<bool> valid;
};

PathPoints readPathPoints(engine::Dictionary* dict, const std::string& file) {
    PathPoints out;
    engine::Array* points = dict ? dict->arrayForKey("points") : nullptr;
    if (!points) return out;
    for (size_t i = 0; i < points->count(); ++i) {
        FyxBezierPoint p;
        engine::String* s = points->objectAtAs<engine::String>(i);
        const bool ok = s && readPoint(s->value(), p);
        if (!ok)
            engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", file.c_str(), "unreadable path point",
                        static_cast<int>(i));
        // Added even when unreadable, with its default values; leaving it out would shift the
        // index of every later point.
        out.points.push_back(p);
        out.valid.push_back(ok);
    }
    return out;
}

}  // namespace

// Returns the points without their flags, so unreadable entries appear with default values. The
// log is the only sign of them.
std::vector<FyxBezierPoint> FyxUtils::readBezierPoints(const std::string& file) {
    engine::Ref<engine::Dictionary> dict = engine::PlistReader::dictionaryFromFile(file);
    return readPathPoints(dict.get(), file).points;
}

std::vector<FyxActionList> FyxUtils::readBezierActionPlist(const std::string& file, float duration, bool close) {
    // The start point is a filler here: it is not used while relative is false.
    return readBezierActionPlist(file, duration, engine::Vec2(), false, close);
}

// Builds one action list per entry of "curves", in the same order: a jump to the first point, then
// one Bézier move per further index. duration is the time of one move, so a curve of four points
// takes three times as long.
std::vector<FyxActionList> FyxUtils::readBezierActionPlist(const std::string& file, float duration,
                                                           engine::Vec2 start, bool relative, bool close) {
    std::vector<FyxActionList> result;
    engine::Ref<engine::Dictionary> dict = engine::PlistReader::dictionaryFromFile(file);
    PathPoints path = readPathPoints(dict.get(), file);
    engine::Array* curves = dict->arrayForKey("curves");
    if (path.points.empty() || !curves) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", file.c_str(), "no path points or curves");
        return result;
    }
    if (relative) {
        // Moves the whole path so that its first point lies on start. With start (100, 50) and a
        // first anchor of (40, 20), anchors and handles all move by (60, 30), which keeps the
        // shape.
        const engine::Vec2 shift = start - path.points[0].anchor;
        for (FyxBezierPoint& p : path.points) {
            p.anchor = p.anchor + shift;
            p.inHandle = p.inHandle + shift;
            p.outHandle = p.outHandle + shift;
        }
    }
    const int count = static_cast<int>(path.points.size());
    for (size_t c = 0; c < curves->count(); ++c) {
        engine::String* text = curves->objectAtAs<engine::String>(c);
        std::vector<int> raw;
        if (text) parseIntString(text->value(), raw);
        std::vector<int> indices;
        for (int i : raw) {
            // A bad index is logged and left out, and its neighbours are then joined directly:
            // "0,9,1" on a path of three points becomes one move from 0 to 1.
            if (i >= 0 && i < count && path.valid[static_cast<size_t>(i)]) indices.push_back(i);
            else engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", file.c_str(), "bad curve index", i);
        }
        FyxActionList actions;
        if (!indices.empty()) {
            // A Bézier move starts wherever the node is, so the node is first placed on the
            // curve's first anchor.
            actions.emplace_back(engine::Place::create(path.points[static_cast<size_t>(indices[0])].anchor));
            for (size_t i = 1; i < indices.size(); ++i) {
                const FyxBezierPoint& from = path.points[static_cast<size_t>(indices[i - 1])];
                const FyxBezierPoint& to = path.points[static_cast<size_t>(indices[i])];
                // With close, the final move runs from the path's last point to its first,
                // whatever the last two indices are. On a path of four points, "0,1,2,3,0" gives
                // three ordinary moves and then 3 back to 0.
                if (close && i + 1 == indices.size()) {
                    const FyxBezierPoint& first = path.points.front();
                    const FyxBezierPoint& last = path.points.back();
                    actions.emplace_back(
                        engine::BezierTo::create(duration, last.outHandle, first.inHandle, first.anchor));
                } else {
                    actions.emplace_back(engine::BezierTo::create(duration, from.outHandle, to.inHandle, to.anchor));
                }
            }
        }
        // Added even when empty, so the position in the result stays equal to the position in
        // "curves".
        result.push_back(std::move(actions));
    }
    return result;
}
