/*
 * Shows the chosen pet as a skeleton and dresses it by swapping slot pictures, with the settings
 * store as the record of what is worn. The wear methods take the picture name of a list item,
 * change the skeleton and save a path and a tag under the pet's name and the slot key. loadModel
 * puts those saved paths back on a fresh skeleton, so the pet number has to be set before the
 * scene file is loaded. A scheduled play keeps the idle animation going and makes the pet talk.
 * The last spoken line and the sparkle clock are shared by all models.
 */
#include "dressup/Model.h"

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Handler.h"
#include "engine/base/Log.h"
#include "engine/math/Rect.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "fyx/utils/FyxUtils.h"
#include "state/GameManager.h"

namespace {

const char* const kTag = "FyxUtils";

struct PetInfo {
    const char* name;
    const char* voicePrefix;
    const char* talkPrefix;
};

/// Pets 1..6: model name, the prefix of its three voice lines, the prefix of its talk lines.
const PetInfo kPets[Model::kPetCount] = {
    {"monkey", "DUB_Jeffie_", "DUB_clothes_"}, {"dog", "DUB_Jackie_", "DUB_clothes_"},
    {"cat", "DUB_Vickie_", "DUB_dress_"},      {"rabbit", "DUB_Teenie_", "DUB_dress_"},
    {"tortoise", "DUB_Robbie_", "DUB_clothes_"}, {"raccoon", "DUB_Andie_", "DUB_dress_"},
};

/// The talk prefix whose lines are numbered 1..6; the others have three lines.
const char* const kSixLineTalkPrefix = "DUB_clothes_";
/// A talk line uses the voice prefix when a draw of 1..15 is at least this.
constexpr int kVoiceDrawFrom = 7;
// Draws 1 to 6 give a talk line and 7 to 15 a voice line, so the voice prefix is used 9 times out
// of 15.
constexpr int kTalkDraws = 15;
constexpr int kTalkLines = 6;
constexpr int kVoiceLines = 3;
/// The sparkle's place relative to the skeleton.
const engine::Vec2 kSparkleOffset(-15.f, -260.f);
/// The accessories that clear the other accessories from the slots they pass.
const char* const kClearingTools[] = {"014", "017"};
// Added to a slot's settings key to store the chosen item's tag beside the picture path, as in
// "monkey:clothes_shangyi_body_SELECTED".
const char* const kSelectedSuffix = "_SELECTED";
const char* const kVoiceIdKey = "voiceId";
const char* const kIdleAnimation = "animation";

/// The last voice line any model said; one for the whole run.
std::string& lastSpeakKey() {
    static std::string key;
    return key;
}

/// When the last sparkle played (monotonic milliseconds), and whether one has.
struct SparkleClock {
    // A separate flag, because a lastMs of 0 alone would look like a recent sparkle when the
    // monotonic clock itself is still small, and the first one would be swallowed.
    bool sparkled = false;
    int64_t lastMs = 0;
};
SparkleClock& sparkleClock() {
    static SparkleClock clock;
    return clock;
}

const PetInfo& petInfo(int petNo) {
    // Falls back to the monkey for any bad number, unlike setModelNo, which clamps: 9 gives the
    // monkey here but becomes 6, the raccoon, there.
    if (petNo < 1 || petNo > Model::kPetCount) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "Model", "no such pet, monkey used", petNo);
        return kPets[0];
    }
    return kPets[petNo - 1];
}

/// The picture a sprite shows ("" for any other node).
std::string pictureOf(engine::Node* node) {
    // The name kept by FyxSprite wins; the engine sprite's own file name is the fallback. A null
    // node fails both casts and gives "".
    if (auto* fyx = dynamic_cast<FyxSprite*>(node)) {
        if (!fyx->getSpriteFileName().empty()) return fyx->getSpriteFileName();
    }
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) return sprite->getFileName();
    return std::string();
}

/// Shows file on a sprite (nothing for any other node).
void showPicture(engine::Node* node, const std::string& file) {
    if (auto* fyx = dynamic_cast<FyxSprite*>(node))
        fyx->loadSpriteTexture(file, false);
    else if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
        sprite->initWithFile(file);
}

}  // namespace

// Callers address slots by index, while saved settings use the key text. Reordering therefore
// keeps saved outfits but changes what an index means; renaming a key loses the outfits saved
// under it and changes its picture folder. The list must fill the whole array, since missing
// entries would be null and wearPieces makes a string from each one.
const std::array<const char*, Model::kClothesSlotCount> Model::kClothesSlotKeys = {
    "clothes_shangyi_arml1", "clothes_shangyi_arml2", "clothes_shangyi_arml3", "clothes_shangyi_armr1",
    "clothes_shangyi_armr2", "clothes_shangyi_armr3", "clothes_shangyi_body",  "clothes_shangyi_body_b",
    "clothes_shangyi_Bottoms", "clothes_shangyi_Bottoms_b",
};

const std::array<const char*, Model::kPartsSlotCount> Model::kPartsSlotKeys = {
    "clothes_peijian_arml1", "clothes_peijian_arml2", "clothes_peijian_arml3", "clothes_peijian_armr1",
    "clothes_peijian_armr2", "clothes_peijian_armr3", "clothes_peijian_body",  "clothes_peijian_face",
};

// --- Making ----------------------------------------------------------------------------------------

Model* Model::create(int petNo) {
    auto* model = new Model();
    // Zero or less means the pet already selected, clamped and not written back. A positive number
    // goes through setModelNo and becomes the selection. Either way the number is fixed before the
    // scene file loads, because loadModel picks the skeleton files by it.
    if (petNo <= 0)
        model->modelNo_ = std::clamp(GameManager::sharedGameManager()->getSelectPetId(), 1, kPetCount);
    else
        model->setModelNo(petNo);
    if (!model->init() || !model->initFromJsonFile(kSceneFile)) {
        delete model;
        return nullptr;
    }
    model->autorelease();
    return model;
}

Model::Model() = default;

Model::~Model() = default;

bool Model::initFromJsonFile(const std::string& fileName) {
    // The base clears the layer's tree, and the skeleton with it.
    skeleton_ = nullptr;
    if (!FyxLayerJson::initFromJsonFile(fileName)) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
    lastTalkSoundId_ = 0;
    lastTalkNo_ = 0;
    loadModel();
    schedule(engine::Handler<void(float)>(this, &Model::play), kPlayInterval);
    return true;
}

// --- Pet -----------------------------------------------------------------------------------------

void Model::setModelNo(int petNo) {
    if (petNo < 1 || petNo > kPetCount)
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "Model::setModelNo", "no such pet", petNo);
    // Clamped before it is stored, so GameManager never receives a number outside 1..6 from here.
    // The skeleton on screen does not change until loadModel runs again.
    modelNo_ = std::clamp(petNo, 1, kPetCount);
    GameManager::sharedGameManager()->setSelectPetId(modelNo_);
}

const char* Model::getModelName() const { return getModelName(modelNo_); }
const char* Model::getModelName(int petNo) { return petInfo(petNo).name; }
const char* Model::getVoicePrefix(int petNo) { return petInfo(petNo).voicePrefix; }
const char* Model::getTalkPrefix(int petNo) { return petInfo(petNo).talkPrefix; }

// asset-range: game/skeleton/pet/%s.json monkey,dog,cat,rabbit,tortoise,raccoon
std::string Model::getSkeletonFile(int petNo) {
    return std::string("game/skeleton/pet/") + getModelName(petNo) + ".json";
}
// asset-range: game/skeleton/pet/%s.atlas monkey,dog,cat,rabbit,tortoise,raccoon
std::string Model::getAtlasFile(int petNo) {
    return std::string("game/skeleton/pet/") + getModelName(petNo) + ".atlas";
}

// --- Slots ---------------------------------------------------------------------------------------

std::string Model::getSlotDirectory(const std::string& slotKey) {
    // Turns the two separators of the key into folders: "clothes_shangyi_arml1" gives
    // "game/choosePage/clothes/shangyi/arml1".
    std::string dir = slotKey;
    for (int i = 0; i < 2; ++i) FyxUtils::replace(&dir, "_", "/");
    return "game/choosePage/" + dir;
}

// The picture path of an undressed slot. It is both the default for a slot with no saved path and
// what taking a piece off saves, so an empty slot is never stored as "".
std::string Model::getSlotBlankImage(const std::string& slotKey) {
    return getSlotDirectory(slotKey) + "/" + kBlankName;
}

// Only the neck accessory has a different name in the skeleton; its folder and its settings still
// use the slot key.
std::string Model::getSkeletonSlotName(const std::string& slotKey) {
    return slotKey == kNeckPartsSlotKey ? std::string(kNeckSkeletonSlot) : slotKey;
}

// The pet's name in front gives each pet its own outfit: "monkey:clothes_shangyi_body" and
// "dog:clothes_shangyi_body" are separate entries.
std::string Model::getSlotSettingsKey(const std::string& slotKey) const {
    return std::string(getModelName()) + ":" + slotKey;
}

std::string Model::readString(const std::string& key, const std::string& def) const {
    return engine::SettingsStore::shared().getString(key, def);
}

void Model::writeString(const std::string& key, const std::string& value) {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setString(key, value);
    // Flushed on every change, so an outfit does not depend on a later save.
    store.flush();
}

int Model::readInt(const std::string& key, int def) const { return engine::SettingsStore::shared().getInt(key, def); }

void Model::writeInt(const std::string& key, int value) {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setInt(key, value);
    store.flush();
}

namespace {

/// The slot key of index in keys, or null (logged) out of range.
template <size_t N>
const char* slotAt(const std::array<const char*, N>& keys, int index, const char* function) {
    // The index is tested for being negative before the cast to size_t, which would turn -1 into a
    // huge number. On null the getters answer "" or 0 and the setters write nothing.
    if (index < 0 || size_t(index) >= N) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", function, "no such slot", index);
        return nullptr;
    }
    return keys[size_t(index)];
}

}  // namespace

std::string Model::getHatSlotPath() const {
    return readString(getSlotSettingsKey(kHatSlotKey), getSlotBlankImage(kHatSlotKey));
}
void Model::setHatSlotPath(const std::string& path) { writeString(getSlotSettingsKey(kHatSlotKey), path); }

std::string Model::getClothesSlotPath(int index) const {
    const char* key = slotAt(kClothesSlotKeys, index, "Model::getClothesSlotPath");
    return key ? readString(getSlotSettingsKey(key), getSlotBlankImage(key)) : std::string();
}
void Model::setClothesSlotPath(const std::string& path, int index) {
    if (const char* key = slotAt(kClothesSlotKeys, index, "Model::setClothesSlotPath"))
        writeString(getSlotSettingsKey(key), path);
}

std::string Model::getPartsSlotPath(int index) const {
    const char* key = slotAt(kPartsSlotKeys, index, "Model::getPartsSlotPath");
    return key ? readString(getSlotSettingsKey(key), getSlotBlankImage(key)) : std::string();
}
void Model::setPartsSlotPath(const std::string& path, int index) {
    if (const char* key = slotAt(kPartsSlotKeys, index, "Model::setPartsSlotPath"))
        writeString(getSlotSettingsKey(key), path);
}

// Three kinds of value: 0 when nothing was ever chosen, -1 after the hat was taken off, otherwise
// the tag of the item worn. Clothes and accessories follow the same scheme.
int Model::getHatItemSelect() const { return readInt(getSlotSettingsKey(kHatSlotKey) + kSelectedSuffix, 0); }
void Model::setHatItemSelect(int tag) { writeInt(getSlotSettingsKey(kHatSlotKey) + kSelectedSuffix, tag); }

int Model::getClothesItemSelect(int index) const {
    const char* key = slotAt(kClothesSlotKeys, index, "Model::getClothesItemSelect");
    return key ? readInt(getSlotSettingsKey(key) + kSelectedSuffix, 0) : 0;
}
void Model::setClothesItemSelect(int index, int tag) {
    if (const char* key = slotAt(kClothesSlotKeys, index, "Model::setClothesItemSelect"))
        writeInt(getSlotSettingsKey(key) + kSelectedSuffix, tag);
}

int Model::getPartsItemSelect(int index) const {
    const char* key = slotAt(kPartsSlotKeys, index, "Model::getPartsItemSelect");
    return key ? readInt(getSlotSettingsKey(key) + kSelectedSuffix, 0) : 0;
}
void Model::setPartsItemSelect(int index, int tag) {
    if (const char* key = slotAt(kPartsSlotKeys, index, "Model::setPartsItemSelect"))
        writeInt(getSlotSettingsKey(key) + kSelectedSuffix, tag);
}

int Model::getVoiceId() const { return readInt(getSlotSettingsKey(kVoiceIdKey), 1); }
void Model::setVoiceId(int voiceId) { writeInt(getSlotSettingsKey(kVoiceIdKey), voiceId); }

int Model::getNextVoiceId() {
    int next = getVoiceId() + 1;
    // Goes 1, 2, 3, 1. With nothing saved getVoiceId answers 1, so the first call gives 2. A saved
    // value out of range also starts again at 1.
    if (next > kVoiceLines || next < 1) next = 1;
    setVoiceId(next);
    return next;
}

void Model::setSlotTexture(const char* slotKey, const char* imageFile) {
    // Without a skeleton only the picture change is skipped; callers still save the path, and the
    // next loadModel shows it.
    if (!skeleton_ || !slotKey || !imageFile) return;
    skeleton_->setSlotTexture(getSkeletonSlotName(slotKey), imageFile, kSlotTextureFormat);
}

void Model::loadHat() { setSlotTexture(kHatSlotKey, getHatSlotPath().c_str()); }

void Model::loadClothes() {
    for (int i = 0; i < kClothesSlotCount; ++i)
        setSlotTexture(kClothesSlotKeys[size_t(i)], getClothesSlotPath(i).c_str());
}

void Model::loadParts() {
    for (int i = 0; i < kPartsSlotCount; ++i) setSlotTexture(kPartsSlotKeys[size_t(i)], getPartsSlotPath(i).c_str());
}

void Model::loadModel() {
    // Removed before the new one is made, so calling this again after a change of pet leaves a
    // single skeleton in the tree.
    if (skeleton_) {
        skeleton_->removeFromParent(true);
        skeleton_ = nullptr;
    }
    FyxSkeletonAnimation* skeleton =
        FyxSkeletonAnimation::createWithFile(getSkeletonFile(modelNo_), getAtlasFile(modelNo_), 1.f);
    const engine::Size size = getContentSize();
    skeleton->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
    skeleton->setVisible(true);

    engine::Node* placeholder = getSubNodeByKey(kPlaceholderKey);
    engine::Node* parent = placeholder ? placeholder->getParent() : nullptr;
    if (placeholder && parent) {
        // The scene file sizes the pet through its stand-in picture.
        skeleton->setScaleX(placeholder->getScaleX());
        skeleton->setScaleY(placeholder->getScaleY());
        placeholder->setVisible(false);
    } else {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "Model::loadModel",
                    (getJsonFileName() + " has no \"chooseAnimal\"; the pet stands in the layer").c_str());
        parent = this;
    }
    parent->addChild(skeleton, kSkeletonZOrder);
    skeleton_ = skeleton;

    // Only after skeleton_ is set, since setSlotTexture does nothing without it. Slots with no
    // saved path get their blank picture.
    loadHat();
    loadClothes();
    loadParts();
    play(0.f);
}

// --- Wearing ---------------------------------------------------------------------------------------

std::string Model::itemImageFileOf(engine::Node* item) { return FyxUtils::getFileName(pictureOf(item)); }

// "014.png" gives "014", the start that wearPieces looks for in the slot files.
std::string Model::itemNameOf(engine::Node* item) { return FyxUtils::replace(itemImageFileOf(item), ".png", ""); }

// A null item gives 0, the same value as a slot where nothing was ever chosen.
int Model::itemTagOf(engine::Node* item) { return item ? item->getTag() : 0; }

void Model::wearHat(engine::Node* item) {
    const std::string image = itemImageFileOf(item);
    if (image.empty()) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "Model::wearHat", "the item shows no picture");
        return;
    }
    const std::string hat = std::string(kHatFolder) + "/" + image;
    const std::string blank = getSlotBlankImage(kHatSlotKey);
    // The saved path decides whether this hat is worn, so path and picture must always change
    // together, as they do in both branches.
    if (hat == getHatSlotPath()) {
        // The hat worn: take it off.
        setSlotTexture(kHatSlotKey, blank.c_str());
        setHatSlotPath(blank);
        setHatItemSelect(-1);
        return;
    }
    setSlotTexture(kHatSlotKey, hat.c_str());
    setHatSlotPath(hat);
    setHatItemSelect(itemTagOf(item));
    // Only putting a hat on sparkles; taking it off returned above.
    onPlayChangeClothesParticle();
}

bool Model::dragToWearHat(engine::Node* item) {
    if (!item || !skeleton_) return false;
    // A little above the face bone: where a hat dropped on the head covers.
    const engine::Vec2 head = skeleton_->boneWorldPosition(kHatBone) + engine::Vec2(0.f, kHatDropRaise);
    // The point is built in the skeleton's own space and converted to world space, because the
    // item's box below is in world space too.
    const engine::Vec2 world = skeleton_->convertToWorldSpace(head);
    if (!FyxUtils::calculateAABBInWorld(item).containsPoint(world)) return false;
    wearHat(item);
    // True means the drop hit the head, not that a hat went on: dropping the hat already worn
    // takes it off and still answers true.
    return true;
}

// Changes the picture, the saved path and the tag together. The blank path is what keeps the piece
// off after the next loadModel; -1 marks the slot as having no item.
void Model::emptyPiece(const std::string& slotKey, bool clothes, int index) {
    const std::string blank = getSlotBlankImage(slotKey);
    setSlotTexture(slotKey.c_str(), blank.c_str());
    if (clothes) {
        setClothesSlotPath(blank, index);
        setClothesItemSelect(index, -1);
    } else {
        setPartsSlotPath(blank, index);
        setPartsItemSelect(index, -1);
    }
}

// Walks every clothes or accessory slot and looks in its folder for files whose names begin with
// the item's name, because one item can dress several slots, each with its own picture. The saved
// path of each slot tells whether the piece goes on, comes off or stays.
void Model::wearPieces(engine::Node* item, bool clothes) {
    const char* function = clothes ? "Model::wearClothes" : "Model::wearTool";
    const std::string name = itemNameOf(item);
    if (name.empty()) {
        // Every piece would "begin with" an empty name: wear nothing rather than everything.
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", function, "the item shows no picture");
        return;
    }
    const int tag = itemTagOf(item);
    // Exact comparison, unlike the prefix match on files below: only the items named "014" and
    // "017" clear, and never while clothes are being worn.
    const bool clearsOthers =
        !clothes && std::any_of(std::begin(kClearingTools), std::end(kClearingTools),
                                [&name](const char* t) { return name == t; });
    GameManager* gm = GameManager::sharedGameManager();
    const int count = clothes ? kClothesSlotCount : kPartsSlotCount;
    for (int i = 0; i < count; ++i) {
        const std::string slotKey = clothes ? kClothesSlotKeys[size_t(i)] : kPartsSlotKeys[size_t(i)];
        const std::string dir = getSlotDirectory(slotKey);
        const std::vector<std::string> files =
            clothes ? gm->getClothFilesFromVector(dir) : gm->getToolFilesFromVector(dir);
        for (const std::string& file : files) {
            const std::string candidate = dir + "/" + file;
            // Read again for every file, since emptyPiece may have changed the slot earlier in
            // this same loop.
            const std::string worn = clothes ? getClothesSlotPath(i) : getPartsSlotPath(i);
            // A prefix match, so "014" finds "014.png" as well as "014_b.png". It would also find
            // "0145.png", so no item name in a folder may be the beginning of another.
            if (FyxUtils::startWith(file, name)) {
                if (worn == candidate) {
                    // Chosen again: the piece comes off. Clothes are done with the slot; an
                    // accessory's walk goes on.
                    emptyPiece(slotKey, clothes, i);
                    if (clothes) break;
                    // The slot is blank now, so a later file in this folder with the same prefix
                    // would go on in its place.
                    continue;
                }
                setSlotTexture(slotKey.c_str(), candidate.c_str());
                if (clothes) {
                    setClothesSlotPath(candidate, i);
                    setClothesItemSelect(i, tag);
                } else {
                    setPartsSlotPath(candidate, i);
                    setPartsItemSelect(i, tag);
                }
                onPlayChangeClothesParticle();
                // The zero restarts a finished idle animation without making the pet talk.
                play(0.f);
                // One picture per slot. Files after this one need no look, because the new piece
                // has already replaced whatever the slot showed.
                break;
            }
            // A piece of another item in this slot: clothes are whole outfits, so it comes off;
            // accessories stack, except the two that clear the others.
            if (worn == candidate && (clothes || clearsOthers)) emptyPiece(slotKey, clothes, i);
        }
    }
}

void Model::wearClothes(engine::Node* item) { wearPieces(item, true); }

void Model::wearTool(engine::Node* item) { wearPieces(item, false); }

// asset-sounds: player_makeup
void Model::onPlayChangeClothesParticle() {
    SparkleClock& clock = sparkleClock();
    const int64_t now = FyxUtils::millisecond();
    // One sparkle for a burst of changes: an outfit changes several slots in one go.
    if (clock.sparkled && now >= clock.lastMs && now - clock.lastMs <= kSparkleGapMs) return;
    // Updated only when a sparkle really plays, so the gap counts from the last one shown and a
    // long run of changes still sparkles now and then. A clock that reads lower than before does
    // not block it either.
    clock.sparkled = true;
    clock.lastMs = now;
    // Played before the particles are made, so the sound is heard even when the particle file
    // cannot be used.
    FyxUtils::playEffect(kSparkleEffect);
    engine::ParticleSystem* sparkle = engine::ParticleSystem::create(kSparkleParticles);
    if (!sparkle) return;
    sparkle->setPosition((skeleton_ ? skeleton_->getPosition() : engine::Vec2()) + kSparkleOffset);
    sparkle->setScale(kSparkleScale);
    addChild(sparkle, kSparkleZOrder);
    // The emitter removes itself after its life; nothing else keeps track of it.
    sparkle->runAction(
        engine::Sequence::create({engine::DelayTime::create(kSparkleLife), engine::RemoveSelf::create()}));
}

// --- Voice and idle ------------------------------------------------------------------------------

// asset-sounds: DUB_Jeffie_1 DUB_Jeffie_2 DUB_Jeffie_3 DUB_Jackie_1 DUB_Jackie_2 DUB_Jackie_3
// asset-sounds: DUB_Vickie_1 DUB_Vickie_2 DUB_Vickie_3 DUB_Teenie_1 DUB_Teenie_2 DUB_Teenie_3
// asset-sounds: DUB_Robbie_1 DUB_Robbie_2 DUB_Robbie_3 DUB_Andie_1 DUB_Andie_2 DUB_Andie_3
engine::SoundId Model::speak() {
    const std::string prefix = getVoicePrefix(modelNo_);
    std::string& last = lastSpeakKey();
    std::string key;
    // Draws again until the line differs from the last one. With three lines per pet this always
    // ends, and after another pet has spoken the first draw is accepted because the prefixes
    // differ.
    do {
        key = prefix + std::to_string(FyxUtils::randomInt(kVoiceLines) + 1);
    } while (key == last);
    last = key;
    return FyxUtils::playEffect(key);
}

// asset-sounds: DUB_clothes_1 DUB_clothes_2 DUB_clothes_3 DUB_clothes_4 DUB_clothes_5 DUB_clothes_6
// asset-sounds: DUB_dress_1 DUB_dress_2 DUB_dress_3 DUB_dress_4 DUB_dress_5 DUB_dress_6
void Model::talk() {
    // The previous line stops first (only one that this model started).
    if (lastTalkNo_ != 0) FyxUtils::stopEffect(lastTalkSoundId_);
    // randomInt starts at 0, so adding 1 gives 1 to 15.
    const int r = FyxUtils::randomInt(kTalkDraws) + 1;
    const std::string prefix = r >= kVoiceDrawFrom ? getVoicePrefix(modelNo_) : getTalkPrefix(modelNo_);
    int n = 0;
    // lastTalkNo_ starts at 0, which no draw can equal, so the first talk accepts any number.
    // Later the same number is never drawn twice running.
    do {
        n = FyxUtils::randomInt(kTalkLines) + 1;
    } while (n == lastTalkNo_);
    lastTalkNo_ = n;
    const int line = prefix == kSixLineTalkPrefix ? n : n % kVoiceLines + 1;
    lastTalkSoundId_ = FyxUtils::playEffect(prefix + std::to_string(line));
}

void Model::play(float dt) {
    // Does nothing while an animation is still running, so calls from the wear methods do not cut
    // it short.
    if (skeleton_ && skeleton_->isSkeletonAniCompleted(0)) skeleton_->playAnimation(kIdleAnimation, false, 0);
    // Only scheduled calls carry a positive time. loadModel and wearPieces pass 0, so loading or
    // dressing the pet does not set off a talk line.
    if (dt > 0.f) talk();
}

const std::string& Model::getLastSpeakKey() { return lastSpeakKey(); }

// Both values outlive every model, so they have to be cleared by hand for a fresh start: any line
// may then be spoken and the next change sparkles at once.
void Model::resetSharedState() {
    lastSpeakKey().clear();
    sparkleClock() = SparkleClock();
}

// --- Dress-up list ---------------------------------------------------------------------------------

void Model::checkItemClickEffect(engine::Node* item, bool multiple) {
    // The item's parent is the frame whose picture shows the highlight, and the frame's siblings
    // are the other entries of the list.
    engine::Node* frame = item ? item->getParent() : nullptr;
    if (!frame) return;
    if (!multiple && frame->getParent()) {
        // One highlighted item at a time: every frame of the list goes back to normal first.
        for (engine::Node* child : frame->getParent()->getChildren()) showPicture(child, kItemFrame);
    }
    // With multiple choice this is a toggle: a second tap on a highlighted item sets it back to
    // normal. With single choice the reset above includes the tapped frame, so it is seen as
    // normal here and ends up highlighted.
    showPicture(frame, pictureOf(frame) == kItemFrame ? kItemFramePress : kItemFrame);
}
