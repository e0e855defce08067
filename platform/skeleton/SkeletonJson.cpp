/*
 * Turns the JSON text of a skeleton into a SkeletonData. readText parses the text and hands the
 * document to a Reader, which walks it section by section and adds what it finds through the
 * building calls of SkeletonData. Later sections refer to earlier ones by name, so the sections
 * are read in a fixed order and names become indices or pointers on the way. Only an unreadable
 * file, text that is not JSON or a top level that is not an object gives null; smaller faults are
 * logged and the item is skipped or given a default.
 */
#include "skeleton/SkeletonJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "skeleton/RegionAttachment.h"

namespace skeleton {
namespace {

using rapidjson::Value;

constexpr const char* kTag = "skeleton";

/// One read of one file: where log lines come from, and what the values are scaled by.
class Reader {
public:
    // Holds references to the source name and the data and a plain pointer to the atlas, so all
    // three must outlive the reader. readText uses it as a temporary within one statement.
    Reader(const std::string& source, float scale, Atlas* atlas, SkeletonData& data)
        : source_(source), scale_(scale), atlas_(atlas), data_(data) {}

    void read(const Value& root);

private:
    void warn(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    // Typed fields: absent gives the default silently, the wrong type gives it with a log line.
    const Value* member(const Value& obj, const char* key) const;
    float number(const Value& obj, const char* key, float def, const std::string& where) const;
    /// A number cut to a whole value and kept within ±1e9 (a wild value must not overflow an int).
    int integer(const Value& obj, const char* key, int def, const std::string& where) const;
    std::string string(const Value& obj, const char* key, const std::string& def, const std::string& where) const;
    engine::Color4F color(const Value& obj, const char* key, const std::string& where) const;
    Curve curve(const Value& key, const std::string& where) const;
    /// obj[key] when it is an array (null when absent; logged when of another type).
    const Value* array(const Value& obj, const char* key, const std::string& where) const;
    const Value* object(const Value& obj, const char* key, const std::string& where) const;
    /// The keys of a timeline (objects only) sorted by time; logged when they were not.
    std::vector<const Value*> keys(const Value& list, const std::string& where) const;

    void readSkeletonInfo(const Value& root);
    void readBones(const Value& list);
    void readSlots(const Value& list);
    void readSkins(const Value& skins);
    void readSkin(const std::string& name, const Value& slots);
    engine::Ref<Attachment> readAttachment(const std::string& where, const std::string& entryName, const Value& v);
    void readEvents(const Value& events);
    void readAnimation(const std::string& name, const Value& v);
    void readBoneTimelines(const Value& bones, std::vector<Timeline>& out, const std::string& where);
    void readSlotTimelines(const Value& slots, std::vector<Timeline>& out, const std::string& where);
    void readDrawOrder(const Value& list, std::vector<Timeline>& out, const std::string& where);
    void readEventKeys(const Value& list, std::vector<Event>& out, const std::string& where);

    const std::string& source_;
    float scale_;
    Atlas* atlas_;
    SkeletonData& data_;
    // Set with the first line about a missing atlas, so a file with many attachments logs it once
    // per read.
    bool warnedNoAtlas_ = false;
};

// Text beyond 511 characters is cut: vsnprintf never writes past the buffer and always ends it
// with a zero.
void Reader::warn(const char* format, ...) const {
    char buffer[512];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    engine::log(engine::LogLevel::Warning, kTag, "%s: %s", source_.c_str(), buffer);
}

// Answers null both for an absent key and for an obj that is not an object. The type check must
// come first, since FindMember may only be called on an object.
const Value* Reader::member(const Value& obj, const char* key) const {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

// Knows nothing of the load scale: callers multiply the result themselves, so a default for a
// length is given in the file's units, like the value it replaces.
float Reader::number(const Value& obj, const char* key, float def, const std::string& where) const {
    const Value* v = member(obj, key);
    if (!v) return def;
    if (v->IsNumber()) {
        const double d = v->GetDouble();
        if (std::isfinite(d)) return float(d);
    }
    warn("%s: '%s' is not a number; %g used", where.c_str(), key, double(def));
    return def;
}

// The cast drops the fraction toward zero: 7.9 gives 7 and -7.9 gives -7, while 5e12 is first
// clamped and gives 1000000000.
int Reader::integer(const Value& obj, const char* key, int def, const std::string& where) const {
    const float f = number(obj, key, float(def), where);
    return int(std::clamp(f, -1e9f, 1e9f));
}

std::string Reader::string(const Value& obj, const char* key, const std::string& def, const std::string& where) const {
    const Value* v = member(obj, key);
    // An explicit JSON null counts as absent and is not logged, so an attachment key may write
    // null as its name and get the empty default.
    if (!v || v->IsNull()) return def;
    if (v->IsString()) return std::string(v->GetString(), v->GetStringLength());
    warn("%s: '%s' is not a string; ignored", where.c_str(), key);
    return def;
}

engine::Color4F Reader::color(const Value& obj, const char* key, const std::string& where) const {
    const Value* v = member(obj, key);
    if (!v) return {};
    if (v->IsString()) {
        const std::string s(v->GetString(), v->GetStringLength());
        // Length and digits are checked first, so stoul cannot throw below. "ff8000" gives red 1,
        // green 128/255 (about 0.502), blue 0 and alpha 1; with two more digits, "ff800080", alpha
        // is about 0.502 too.
        if ((s.size() == 8 || s.size() == 6) && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
            auto channel = [&](size_t i) { return i + 2 <= s.size() ? float(std::stoul(s.substr(i, 2), nullptr, 16)) / 255.f : 1.f; };
            return {channel(0), channel(2), channel(4), s.size() == 8 ? channel(6) : 1.f};
        }
    }
    warn("%s: '%s' is not an \"rrggbbaa\" colour; white used", where.c_str(), key);
    return {};
}

// Accepts three spellings: a word ("linear" or "stepped"), an array of four numbers, or a single
// number with the rest in c2, c3 and c4 beside it. An absent curve is linear without a log line; a
// malformed one is linear with one.
Curve Reader::curve(const Value& key, const std::string& where) const {
    const Value* v = member(key, "curve");
    if (!v) return Curve::linear();
    if (v->IsString()) {
        const std::string s = v->GetString();
        if (s == "stepped") return Curve::stepped();
        if (s != "linear") warn("%s: unknown curve '%s'; linear used", where.c_str(), s.c_str());
        return Curve::linear();
    }
    if (v->IsArray()) {
        // A longer array passes as well, but only its first four numbers are used.
        if (v->Size() >= 4 && (*v)[0].IsNumber() && (*v)[1].IsNumber() && (*v)[2].IsNumber() && (*v)[3].IsNumber()) {
            return Curve::bezier((*v)[0].GetFloat(), (*v)[1].GetFloat(), (*v)[2].GetFloat(), (*v)[3].GetFloat());
        }
    } else if (v->IsNumber()) {
        // The key's own number is the first control value, and the others have defaults. A key
        // with "curve": 0.25 and "c3": 0.75 becomes bezier(0.25, 0, 0.75, 1).
        return Curve::bezier(v->GetFloat(), number(key, "c2", 0.f, where), number(key, "c3", 1.f, where),
                             number(key, "c4", 1.f, where));
    }
    warn("%s: malformed curve; linear used", where.c_str());
    return Curve::linear();
}

const Value* Reader::array(const Value& obj, const char* key, const std::string& where) const {
    const Value* v = member(obj, key);
    if (!v) return nullptr;
    if (v->IsArray()) return v;
    warn("%s: '%s' is not an array; ignored", where.c_str(), key);
    return nullptr;
}

const Value* Reader::object(const Value& obj, const char* key, const std::string& where) const {
    const Value* v = member(obj, key);
    if (!v) return nullptr;
    if (v->IsObject()) return v;
    warn("%s: '%s' is not an object; ignored", where.c_str(), key);
    return nullptr;
}

// The pointers answered lead into the parsed document, so they are good only while it lives. An
// empty result means there is nothing to build, and callers then add no timeline.
std::vector<const Value*> Reader::keys(const Value& list, const std::string& where) const {
    std::vector<const Value*> out;
    if (!list.IsArray()) {
        warn("%s: keys are not an array; timeline skipped", where.c_str());
        return out;
    }
    for (const auto& k : list.GetArray()) {
        if (k.IsObject()) out.push_back(&k);
        else warn("%s: a key is not an object; skipped", where.c_str());
    }
    auto timeOf = [this, &where](const Value* k) { return number(*k, "time", 0.f, where); };
    // Each time is read once before sorting. Read inside the comparison, a malformed time would be
    // logged again at every compare.
    std::vector<std::pair<float, const Value*>> timed;
    timed.reserve(out.size());
    for (const Value* k : out) timed.emplace_back(timeOf(k), k);
    auto byTime = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(timed.begin(), timed.end(), byTime)) {
        warn("%s: keys are not in time order; sorted", where.c_str());
        // The sort is stable, so keys with equal times stay in file order: times 0, 2, 1, 1 become
        // 0, 1, 1, 2 with the two 1s as they were written.
        std::stable_sort(timed.begin(), timed.end(), byTime);
        for (size_t i = 0; i < timed.size(); ++i) out[i] = timed[i].second;
    }
    return out;
}

// The order is required. Slots look up bones, skins look up slots, and animations look up bones,
// slots and events; a section read too early would find none of its names and be skipped entry by
// entry.
void Reader::read(const Value& root) {
    readSkeletonInfo(root);
    const std::string top = "top level";
    if (const Value* bones = array(root, "bones", top)) readBones(*bones);
    else warn("no bones; the skeleton is empty");
    if (const Value* slots = array(root, "slots", top)) readSlots(*slots);
    // Fetched with member and not with array or object, because both forms are valid here and
    // readSkins tells them apart.
    if (const Value* skins = member(root, "skins")) readSkins(*skins);
    if (const Value* events = object(root, "events", top)) readEvents(*events);
    if (const Value* anims = object(root, "animations", top)) {
        for (const auto& m : anims->GetObject()) readAnimation(m.name.GetString(), m.value);
    }
    for (const char* ignored : {"ik", "transform", "path"}) {
        const Value* v = member(root, ignored);
        // Only a list with entries is logged, since an empty one loses nothing by being ignored.
        if (v && v->IsArray() && !v->Empty()) warn("'%s' constraints are not supported; ignored", ignored);
    }
}

void Reader::readSkeletonInfo(const Value& root) {
    const Value* info = object(root, "skeleton", "top level");
    if (!info) return;
    data_.x = number(*info, "x", 0.f, "skeleton") * scale_;
    data_.y = number(*info, "y", 0.f, "skeleton") * scale_;
    data_.width = number(*info, "width", 0.f, "skeleton") * scale_;
    data_.height = number(*info, "height", 0.f, "skeleton") * scale_;
}

void Reader::readBones(const Value& list) {
    size_t i = 0;
    for (const auto& v : list.GetArray()) {
        // The counter also moves on for entries that are skipped, so the position in a log line
        // matches the file.
        const std::string at = "bones[" + std::to_string(i++) + "]";
        if (!v.IsObject()) {
            warn("%s is not an object; skipped", at.c_str());
            continue;
        }
        BoneData b;
        b.name = string(v, "name", "", at);
        if (b.name.empty()) {
            warn("%s has no name; skipped", at.c_str());
            continue;
        }
        const std::string where = "bone '" + b.name + "'";
        const std::string parent = string(v, "parent", "", where);
        if (!parent.empty()) {
            // Only bones added so far can be found, so a parent listed later counts as unknown.
            // Skipping a bone also drops its children, because their parent is then missing, and
            // later the slots and timelines that name any of them.
            b.parent = data_.findBoneIndex(parent);
            if (b.parent < 0) {
                warn("%s: unknown parent '%s' (parents come first); skipped", where.c_str(), parent.c_str());
                continue;
            }
        }
        // Lengths and positions take the load scale; angles, shears and scale factors do not, as
        // they do not depend on the unit of length. At load scale 0.5 a bone at x 40 with scaleX 2
        // is stored with x 20 and scaleX 2.
        b.length = number(v, "length", 0.f, where) * scale_;
        b.x = number(v, "x", 0.f, where) * scale_;
        b.y = number(v, "y", 0.f, where) * scale_;
        b.rotation = number(v, "rotation", 0.f, where);
        b.scaleX = number(v, "scaleX", 1.f, where);
        b.scaleY = number(v, "scaleY", 1.f, where);
        b.shearX = number(v, "shearX", 0.f, where);
        b.shearY = number(v, "shearY", 0.f, where);
        const std::string transform = string(v, "transform", "normal", where);
        if (transform != "normal") warn("%s: transform '%s' is read as 'normal'", where.c_str(), transform.c_str());
        // The first bone of a name wins, and later entries that name it refer to that one.
        if (data_.addBone(b) < 0) warn("%s: a bone of that name exists; skipped", where.c_str());
    }
}

void Reader::readSlots(const Value& list) {
    size_t i = 0;
    for (const auto& v : list.GetArray()) {
        const std::string at = "slots[" + std::to_string(i++) + "]";
        if (!v.IsObject()) {
            warn("%s is not an object; skipped", at.c_str());
            continue;
        }
        SlotData s;
        s.name = string(v, "name", "", at);
        if (s.name.empty()) {
            warn("%s has no name; skipped", at.c_str());
            continue;
        }
        const std::string where = "slot '" + s.name + "'";
        const std::string bone = string(v, "bone", "", where);
        // A slot without a bone name ends here too: the name reads as empty, and readBones adds no
        // nameless bone.
        s.bone = data_.findBoneIndex(bone);
        if (s.bone < 0) {
            warn("%s: unknown bone '%s'; skipped", where.c_str(), bone.c_str());
            continue;
        }
        s.color = color(v, "color", where);
        s.attachmentName = string(v, "attachment", "", where);
        const std::string blend = string(v, "blend", "normal", where);
        if (blend == "additive") s.blendMode = BlendMode::Additive;
        else if (blend == "multiply") s.blendMode = BlendMode::Multiply;
        else if (blend == "screen") s.blendMode = BlendMode::Screen;
        else if (blend != "normal") warn("%s: unknown blend '%s'; normal used", where.c_str(), blend.c_str());
        // addSlot hands out the next index, so the file's order, less the skipped entries, becomes
        // the setup draw order. Draw order offsets count in these indices.
        if (data_.addSlot(s) < 0) warn("%s: a slot of that name exists; skipped", where.c_str());
    }
}

// Two layouts are read: an object whose keys are skin names, or an array of objects with "name"
// and "attachments". Both end in readSkin with the same kind of slot map.
void Reader::readSkins(const Value& skins) {
    if (skins.IsObject()) {
        for (const auto& m : skins.GetObject()) readSkin(m.name.GetString(), m.value);
    } else if (skins.IsArray()) {
        size_t i = 0;
        for (const auto& s : skins.GetArray()) {
            const std::string at = "skins[" + std::to_string(i++) + "]";
            const std::string name = string(s, "name", "", at);
            if (name.empty()) {
                warn("%s has no name; skipped", at.c_str());
                continue;
            }
            // A skin without usable attachments is still made, so that findSkin knows its name and
            // switching to it works.
            if (const Value* a = object(s, "attachments", "skin '" + name + "'")) readSkin(name, *a);
            else data_.skin(name);
        }
    } else {
        warn("'skins' is neither an object nor an array; ignored");
    }
}

void Reader::readSkin(const std::string& name, const Value& slots) {
    const std::string where = "skin '" + name + "'";
    // Gets or makes the skin, so "default" fills the one the data was born with, and a name met
    // twice adds to the same skin.
    Skin& skin = data_.skin(name);
    if (!slots.IsObject()) {
        warn("%s is not an object; it stays empty", where.c_str());
        return;
    }
    for (const auto& slot : slots.GetObject()) {
        const std::string slotName = slot.name.GetString();
        // Skins file their attachments under the slot's index, not its name, which is why the
        // slots must already be in the data.
        const int si = data_.findSlotIndex(slotName);
        if (si < 0) {
            warn("%s: unknown slot '%s'; its attachments are skipped", where.c_str(), slotName.c_str());
            continue;
        }
        if (!slot.value.IsObject()) {
            warn("%s: slot '%s' is not an object; skipped", where.c_str(), slotName.c_str());
            continue;
        }
        for (const auto& entry : slot.value.GetObject()) {
            const std::string entryName = entry.name.GetString();
            const std::string at = where + ", slot '" + slotName + "', attachment '" + entryName + "'";
            if (auto a = readAttachment(at, entryName, entry.value)) skin.setAttachment(si, entryName, a.get());
        }
    }
}

// Answers null for an entry that cannot be shown, after logging why, and readSkin then adds
// nothing for it. The lookups for that name simply find no attachment in this skin.
engine::Ref<Attachment> Reader::readAttachment(const std::string& where, const std::string& entryName, const Value& v) {
    if (!v.IsObject()) {
        warn("%s is not an object; skipped", where.c_str());
        return nullptr;
    }
    const std::string type = string(v, "type", "region", where);
    // Tested before the atlas, so an unsupported type gets its own log line even when no atlas was
    // given.
    if (type != "region") {
        warn("%s: type '%s' is not supported; skipped", where.c_str(), type.c_str());
        return nullptr;
    }
    if (!atlas_) {
        if (!warnedNoAtlas_) warn("no atlas given; region attachments are skipped");
        warnedNoAtlas_ = true;
        return nullptr;
    }
    // The region name falls back in steps: "path", else "name", else the entry's key. An entry
    // "head" with only "name": "blue/head" looks for the region "blue/head"; with neither field it
    // looks for "head".
    const std::string name = string(v, "name", entryName, where);
    const std::string path = string(v, "path", name, where);
    const AtlasRegion* region = atlas_->findRegion(path);
    if (!region) {
        warn("%s: no region '%s' in atlas %s; skipped", where.c_str(), path.c_str(), atlas_->sourceName().c_str());
        return nullptr;
    }
    // Named by the entry's key, not by "name" or "path". Skeleton::setSkin looks a shown
    // attachment up again by its own name, and would take it for one made at run time if that
    // differed from the key in the skin.
    auto a = engine::makeRef<RegionAttachment>(entryName);
    a->setPath(path);
    a->setRegion(atlas_, region);
    a->x = number(v, "x", 0.f, where) * scale_;
    a->y = number(v, "y", 0.f, where) * scale_;
    a->rotation = number(v, "rotation", 0.f, where);
    a->scaleX = number(v, "scaleX", 1.f, where);
    a->scaleY = number(v, "scaleY", 1.f, where);
    // The default is the size before border stripping, in the file's units, and the scale applies
    // to either source: an original width of 120 at load scale 0.5 gives 60.
    a->width = number(v, "width", float(region->originalWidth), where) * scale_;
    a->height = number(v, "height", float(region->originalHeight), where) * scale_;
    a->color = color(v, "color", where);
    // Comes after the region and all placement fields are set, because the corner offsets are
    // worked out from them here and do not follow later changes.
    a->updateOffset();
    return a;
}

void Reader::readEvents(const Value& events) {
    for (const auto& m : events.GetObject()) {
        EventData e;
        e.name = m.name.GetString();
        const std::string where = "event '" + e.name + "'";
        if (!m.value.IsObject()) {
            // The event is still declared, with zero values and an empty string, so that animation
            // keys naming it are not lost.
            warn("%s is not an object; defaults used", where.c_str());
        } else {
            e.intValue = integer(m.value, "int", 0, where);
            e.floatValue = number(m.value, "float", 0.f, where);
            e.stringValue = string(m.value, "string", "", where);
        }
        if (!data_.addEvent(e)) warn("%s: declared twice; the first is kept", where.c_str());
    }
}

// Collects timelines and event keys in local lists and hands them over in one Animation at the
// end. Bad parts are dropped one by one, so an animation is added even if nothing in it could be
// used.
void Reader::readAnimation(const std::string& name, const Value& v) {
    const std::string where = "animation '" + name + "'";
    if (!v.IsObject()) {
        warn("%s is not an object; skipped", where.c_str());
        return;
    }
    std::vector<Timeline> timelines;
    std::vector<Event> events;
    if (const Value* bones = object(v, "bones", where)) readBoneTimelines(*bones, timelines, where);
    if (const Value* slots = object(v, "slots", where)) readSlotTimelines(*slots, timelines, where);
    const Value* order = array(v, "drawOrder", where);
    // The all-lowercase spelling is tried only when the first gives no array, so "drawOrder" wins
    // if a file has both.
    if (!order) order = array(v, "draworder", where);
    if (order) readDrawOrder(*order, timelines, where);
    if (const Value* ev = array(v, "events", where)) readEventKeys(*ev, events, where);
    for (const char* ignored : {"deform", "ffd", "ik", "transform", "path"}) {
        if (member(v, ignored)) warn("%s: '%s' timelines are not supported; ignored", where.c_str(), ignored);
    }
    if (!data_.addAnimation(Animation(name, std::move(timelines), std::move(events))))
        warn("%s: defined twice; the first is kept", where.c_str());
}

// Builds one Timeline for each pair of bone and kind. The bone's name is turned into its index
// here, so the finished timeline needs no lookup by name.
void Reader::readBoneTimelines(const Value& bones, std::vector<Timeline>& out, const std::string& where) {
    for (const auto& b : bones.GetObject()) {
        const std::string boneName = b.name.GetString();
        const std::string at = where + ", bone '" + boneName + "'";
        const int bi = data_.findBoneIndex(boneName);
        if (bi < 0) {
            warn("%s: unknown bone; its timelines are skipped", at.c_str());
            continue;
        }
        if (!b.value.IsObject()) {
            warn("%s is not an object; skipped", at.c_str());
            continue;
        }
        for (const auto& t : b.value.GetObject()) {
            const std::string kind = t.name.GetString();
            const std::string tw = at + ", " + kind;
            Timeline::Kind k;
            // These two set what a missing coordinate means and which values are lengths: scale
            // keys default to 1, the others to 0, and only translate keys take the load scale.
            float def = 0.f, scale = 1.f;
            if (kind == "rotate") k = Timeline::Kind::Rotate;
            else if (kind == "translate") { k = Timeline::Kind::Translate; scale = scale_; }
            else if (kind == "scale") { k = Timeline::Kind::Scale; def = 1.f; }
            else if (kind == "shear") k = Timeline::Kind::Shear;
            else {
                warn("%s: timeline type not supported; skipped", tw.c_str());
                continue;
            }
            auto list = keys(t.value, tw);
            if (list.empty()) continue;
            // Sized by the keys that survived, not by the length of the file's list, so the loop
            // below fills every frame.
            Timeline timeline(k, bi, list.size());
            for (size_t i = 0; i < list.size(); ++i) {
                const Value& key = *list[i];
                const float time = number(key, "time", 0.f, tw);
                if (k == Timeline::Kind::Rotate) {
                    // Either field name is accepted, and "angle" wins when both are present. With
                    // neither, the angle is 0.
                    const float angle = member(key, "angle") ? number(key, "angle", 0.f, tw) : number(key, "value", 0.f, tw);
                    timeline.setFrame(i, time, angle);
                } else {
                    // A scale key with only "x": 2 gives (2, 1). A translate key with only "x": 10
                    // gives (5, 0) at load scale 0.5.
                    timeline.setFrame(i, time, number(key, "x", def, tw) * scale, number(key, "y", def, tw) * scale);
                }
                timeline.setCurve(i, curve(key, tw));
            }
            out.push_back(std::move(timeline));
        }
    }
}

// Follows the same steps as readBoneTimelines, but the two kinds store different things: an
// attachment key holds a name, a colour key four channels and a curve.
void Reader::readSlotTimelines(const Value& slots, std::vector<Timeline>& out, const std::string& where) {
    for (const auto& s : slots.GetObject()) {
        const std::string slotName = s.name.GetString();
        const std::string at = where + ", slot '" + slotName + "'";
        const int si = data_.findSlotIndex(slotName);
        if (si < 0) {
            warn("%s: unknown slot; its timelines are skipped", at.c_str());
            continue;
        }
        if (!s.value.IsObject()) {
            warn("%s is not an object; skipped", at.c_str());
            continue;
        }
        for (const auto& t : s.value.GetObject()) {
            const std::string kind = t.name.GetString();
            const std::string tw = at + ", " + kind;
            if (kind != "attachment" && kind != "color") {
                warn("%s: timeline type not supported; skipped", tw.c_str());
                continue;
            }
            auto list = keys(t.value, tw);
            if (list.empty()) continue;
            if (kind == "attachment") {
                // No curve is read for these keys, since there is nothing between two names to
                // blend. A missing or null name is stored as an empty one.
                Timeline timeline(Timeline::Kind::Attachment, si, list.size());
                for (size_t i = 0; i < list.size(); ++i)
                    timeline.setAttachmentFrame(i, number(*list[i], "time", 0.f, tw), string(*list[i], "name", "", tw));
                out.push_back(std::move(timeline));
            } else {
                Timeline timeline(Timeline::Kind::Color, si, list.size());
                for (size_t i = 0; i < list.size(); ++i) {
                    const engine::Color4F c = color(*list[i], "color", tw);
                    timeline.setFrame(i, number(*list[i], "time", 0.f, tw), c.r, c.g, c.b, c.a);
                    timeline.setCurve(i, curve(*list[i], tw));
                }
                out.push_back(std::move(timeline));
            }
        }
    }
}

// Turns each key's list of moved slots into a full order, in which place p holds the index of the
// slot drawn p-th. A key that does not work out is dropped whole, so every non-empty order stored
// is a permutation of all slots.
void Reader::readDrawOrder(const Value& list, std::vector<Timeline>& out, const std::string& where) {
    const std::string tw = where + ", drawOrder";
    auto all = keys(list, tw);
    const int n = int(data_.slots().size());
    std::vector<std::pair<float, std::vector<int>>> frames;
    for (const Value* key : all) {
        const float time = number(*key, "time", 0.f, tw);
        const Value* offsets = array(*key, "offsets", tw);
        // No offsets means the setup order, stored as an empty list, which is also how
        // Skeleton::setDrawOrder understands one. An empty offsets array goes the long way below
        // and gives 0, 1, 2 and so on.
        if (!offsets) {
            frames.emplace_back(time, std::vector<int>());
            continue;
        }
        // Listed slots move by their offsets; the others keep their relative order in the places
        // left over.
        std::vector<int> order(size_t(n), -1);
        // Example with four slots and slot 1 moved by +2: slot 0 goes to unchanged, slot 1 to
        // place 3, then slots 2 and 3 to unchanged. Filling the free places from the back gives 0,
        // 2, 3, 1.
        std::vector<int> unchanged;
        int original = 0;
        bool ok = true;
        for (const auto& o : offsets->GetArray()) {
            const std::string slotName = string(o, "slot", "", tw);
            const int si = data_.findSlotIndex(slotName);
            const int offset = integer(o, "offset", 0, tw);
            // Offsets must be listed in rising slot order. The loop below only counts upward, so a
            // slot already passed, or one listed twice, would never be met and the count would run
            // on without end.
            if (si < 0 || si < original) {
                warn("%s: key at %g: %s slot '%s'; key skipped", tw.c_str(), double(time),
                     si < 0 ? "unknown" : "out-of-order", slotName.c_str());
                ok = false;
                break;
            }
            while (original != si) unchanged.push_back(original++);
            // The offset counts from the slot's setup place. integer keeps it within ±1e9, which
            // leaves room for adding an index without overflowing an int.
            const int target = original + offset;
            // A place holding -1 is still free. Two slots sent to the same place are refused here,
            // as one would overwrite the other.
            if (target < 0 || target >= n || order[size_t(target)] != -1) {
                warn("%s: key at %g: offset %d of slot '%s' leaves the order; key skipped", tw.c_str(), double(time),
                     offset, slotName.c_str());
                ok = false;
                break;
            }
            order[size_t(target)] = original++;
        }
        // The breaks above leave only the inner loop, so the flag carries the failure out to here
        // and no half-filled order is stored.
        if (!ok) continue;
        while (original < n) unchanged.push_back(original++);
        // Each slot is either placed or in unchanged, so there are exactly as many left as free
        // places and back() never meets an empty list. Going backwards matches taking from the
        // end, which keeps the slots' relative order.
        for (int i = n - 1; i >= 0; --i)
            if (order[size_t(i)] == -1) {
                order[size_t(i)] = unchanged.back();
                unchanged.pop_back();
            }
        frames.emplace_back(time, std::move(order));
    }
    if (frames.empty()) return;
    // The index is -1 because the timeline concerns all slots and not a single one. It is sized by
    // the accepted keys only.
    Timeline timeline(Timeline::Kind::DrawOrder, -1, frames.size());
    for (size_t i = 0; i < frames.size(); ++i) timeline.setDrawOrderFrame(i, frames[i].first, std::move(frames[i].second));
    out.push_back(std::move(timeline));
}

void Reader::readEventKeys(const Value& list, std::vector<Event>& out, const std::string& where) {
    const std::string tw = where + ", events";
    for (const Value* key : keys(list, tw)) {
        const std::string name = string(*key, "name", "", tw);
        // The pointer is kept in the event. It stays valid because declarations sit in a deque
        // that is only appended to, and because the data that owns them owns the animation as
        // well.
        const EventData* d = data_.findEvent(name);
        if (!d) {
            warn("%s: undeclared event '%s'; key skipped", tw.c_str(), name.c_str());
            continue;
        }
        Event e;
        e.data = d;
        e.time = number(*key, "time", 0.f, tw);
        // The declaration supplies the defaults, so an event declared with int 3 fires with 3
        // unless its key says otherwise. The values are copied into the key, and nothing has to be
        // merged later.
        e.intValue = integer(*key, "int", d->intValue, tw);
        e.floatValue = number(*key, "float", d->floatValue, tw);
        e.stringValue = string(*key, "string", d->stringValue, tw);
        out.push_back(std::move(e));
    }
}

}  // namespace

// The scale goes through setScale, so a bad value is replaced here just as in a later call.
SkeletonJson::SkeletonJson(Atlas* atlas, float scale) : atlas_(atlas) { setScale(scale); }

void SkeletonJson::setScale(float scale) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused as well; isfinite then rules out infinity.
    if (!(scale > 0.f) || !std::isfinite(scale)) {
        engine::log(engine::LogLevel::Warning, kTag, "load scale %g is not positive; 1 used", double(scale));
        scale = 1.f;
    }
    scale_ = scale;
}

// Fetches the bytes and leaves the rest to readText, with the path as the source name that appears
// in the log lines.
engine::Ref<SkeletonData> SkeletonJson::readFile(const std::string& path) const {
    auto text = engine::FileUtils::shared().getFileData(path);
    if (!text) {
        engine::log(engine::LogLevel::Error, kTag, "skeleton %s: cannot be read", path.c_str());
        return nullptr;
    }
    return readText(*text, path);
}

// Can be called again for other texts: the method is const and each call makes its own document,
// reader and data.
engine::Ref<SkeletonData> SkeletonJson::readText(const std::string& json, const std::string& sourceName) const {
    rapidjson::Document doc;
    // Iterative parsing: a deeply nested hostile file cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        engine::log(engine::LogLevel::Error, kTag, "skeleton %s: not JSON (offset %zu: %s)", sourceName.c_str(),
                    doc.GetErrorOffset(), rapidjson::GetParseError_En(doc.GetParseError()));
        return nullptr;
    }
    if (!doc.IsObject()) {
        engine::log(engine::LogLevel::Error, kTag, "skeleton %s: the top level is not an object", sourceName.c_str());
        return nullptr;
    }
    auto data = engine::makeRef<SkeletonData>();
    data->setSourceName(sourceName);
    // Kept with the data because it is needed after loading: Skeleton::setSlotRegion sizes new
    // attachments with it.
    data->setScale(scale_);
    // The document must stay alive through this call, since the reader works on pointers into it.
    // What is kept afterwards has been copied into the data, so the document can go when the
    // method returns.
    Reader(sourceName, scale_, atlas_.get(), *data).read(doc);
    return data;
}

}  // namespace skeleton
