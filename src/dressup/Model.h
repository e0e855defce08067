#pragma once
/// @file Model.h
/// The player's pet on screen: the skeleton of one of six animals, dressed in the hat, clothes
/// and accessories chosen in the dress-up room, with its idle animation and its voice lines.
///
///     Model* pet = Model::create(-1);          // the pet kept under "petId"
///     addChild(pet, 10);
///     pet->setPosition(engine::Vec2(512, 300));
///     pet->wearHat(hatItem);                   // a list item: its picture names the item
///
/// Layout comes from "game/json/model.json": the skeleton takes the scale of its placeholder
/// picture "chooseAnimal" and stands at the centre of the model layer, in the placeholder's
/// parent at z-order 110. The layer is anchored at its centre (the anchor is used for its
/// position).
///
/// Wearing. Nineteen slots: the hat, ten clothes slots and eight accessory slots. A slot key
/// ("clothes_shangyi_body") is also the name of the skeleton slot that shows it, except that the
/// accessory slot "clothes_peijian_body" is shown in the skeleton slot "clothes_peijian_neck".
/// The slot's picture folder is the key with its first two "_" turned into "/" under
/// "game/choosePage/" ("game/choosePage/clothes/shangyi/body"); the folder's "000tihuan.png" is
/// the blank picture of an empty slot. Clothes are whole outfits: wearing one replaces every
/// slot it has a piece for and empties the slots of other clothes; choosing the worn outfit
/// again takes it off. Accessories stack, except "014" and "017", which clear the other
/// accessories from the slots they pass.
///
/// Persistence. Each pet keeps its outfit in the settings store, flushed after every write:
/// "<model name>:<slot key>" the picture shown in the slot (default its blank picture),
/// "<model name>:<slot key>_SELECTED" the tag of the list item worn there (default 0, -1 after
/// taking it off) and "<model name>:voiceId" (1, 2, 3 in turn). The outfit is read when the
/// skeleton is built and every change is written at once, so all models of one pet show the
/// same outfit.
///
/// Voice. Every 9 s the model restarts its idle animation when it has ended and says a talk
/// line (never the same line number twice in a row). speak() says one of the pet's three voice
/// lines, never the key any model said last.
///
/// Ownership: the factory answers an autoreleased node; the scene that adds it owns it. The
/// skeleton is a child of the layer's tree. Game thread only.

#include <array>
#include <cstdint>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "fyx/scenefile/FyxLayerJson.h"

namespace engine {
class Node;
}

class FyxSkeletonAnimation;

class Model : public FyxLayerJson {
public:
    /// Pets 1..6.
    static constexpr int kPetCount = 6;
    static constexpr int kClothesSlotCount = 10;
    static constexpr int kPartsSlotCount = 8;
    /// The scene file of the model.
    static constexpr const char* kSceneFile = "game/json/model.json";
    /// The placeholder picture the skeleton replaces, and the skeleton's z-order in its parent.
    static constexpr const char* kPlaceholderKey = "chooseAnimal";
    static constexpr int kSkeletonZOrder = 110;
    /// Seconds between two idle ticks (idle animation and a talk line).
    static constexpr float kPlayInterval = 9.0f;
    /// Pixel format of the pictures put into skeleton slots.
    static constexpr const char* kSlotTextureFormat = "RGBA8888";
    /// The hat slot, its folder and its blank picture.
    static constexpr const char* kHatSlotKey = "clothes_maozi";
    static constexpr const char* kHatFolder = "game/choosePage/clothes/maozi";
    /// The blank picture's name inside every slot folder (all nineteen are shipped).
    static constexpr const char* kBlankName = "000tihuan.png";  // check-assets: ignore
    /// The accessory slot shown in another skeleton slot, and that skeleton slot.
    static constexpr const char* kNeckPartsSlotKey = "clothes_peijian_body";
    static constexpr const char* kNeckSkeletonSlot = "clothes_peijian_neck";
    /// The skeleton bone the hat is dropped on, and how far above it (points) the drop point is.
    static constexpr const char* kHatBone = "clothes_face";
    static constexpr float kHatDropRaise = 50.f;
    /// Two sparkles closer than this (milliseconds) make one.
    static constexpr int64_t kSparkleGapMs = 200;
    /// The sparkle's particles, effect, offset from the skeleton, scale, z-order and life (s).
    static constexpr const char* kSparkleParticles = "particles/fireworks.plist";
    static constexpr const char* kSparkleEffect = "player_makeup";
    static constexpr float kSparkleScale = 0.5f;
    static constexpr int kSparkleZOrder = 1000;
    static constexpr float kSparkleLife = 0.8f;
    /// The highlight frame of a dress-up list item, normal and pressed.
    static constexpr const char* kItemFrame = "game/choosePage/frame002_01.png";
    static constexpr const char* kItemFramePress = "game/choosePage/frame002_01_press.png";

    /// The ten clothes slot keys (index 0..9) and the eight accessory slot keys (index 0..7).
    static const std::array<const char*, kClothesSlotCount> kClothesSlotKeys;
    static const std::array<const char*, kPartsSlotCount> kPartsSlotKeys;

    /// The model of pet petNo (1..6). 0 or less builds the pet kept under "petId"; a positive
    /// number becomes the selected pet (setModelNo). Autoreleased; null when "game/json/model.json"
    /// cannot be built.
    static Model* create(int petNo);

    Model();
    ~Model() override;

    /// Builds the layer from the scene file, then anchors it at its centre (anchor used for
    /// position), resets the talk state, builds the skeleton (loadModel) and schedules play every
    /// 9 s. Answers the scene file's result.
    bool initFromJsonFile(const std::string& fileName) override;

    // --- Pet ------------------------------------------------------------------------------------

    /// The pet number, 1..6.
    int getModelNo() const { return modelNo_; }
    /// Sets the pet number (clamped to 1..6, logged) and stores it under "petId".
    void setModelNo(int petNo);
    /// "monkey", "dog", "cat", "rabbit", "tortoise", "raccoon" for this pet.
    const char* getModelName() const;
    /// The same for pet petNo 1..6; "monkey" (logged) for any other number.
    static const char* getModelName(int petNo);
    /// The voice prefix ("DUB_Jeffie_") and talk prefix ("DUB_clothes_") of pet petNo.
    static const char* getVoicePrefix(int petNo);
    static const char* getTalkPrefix(int petNo);
    /// "game/skeleton/pet/<name>.json" and ".atlas" of pet petNo.
    static std::string getSkeletonFile(int petNo);
    static std::string getAtlasFile(int petNo);

    // --- Slots ------------------------------------------------------------------------------------

    /// The picture folder of a slot key ("clothes_shangyi_body" → "game/choosePage/clothes/shangyi/body").
    static std::string getSlotDirectory(const std::string& slotKey);
    /// The slot's blank picture: its folder + "/000tihuan.png".
    static std::string getSlotBlankImage(const std::string& slotKey);
    /// The skeleton slot that shows a slot key (the key itself, "clothes_peijian_neck" for
    /// "clothes_peijian_body").
    static std::string getSkeletonSlotName(const std::string& slotKey);
    /// The settings key "<model name>:<slot key>" of this pet.
    std::string getSlotSettingsKey(const std::string& slotKey) const;

    /// Persisted pictures of the hat, clothes slot index (0..9) and accessory slot index (0..7).
    /// An index out of range answers "" and writes nothing (logged).
    std::string getHatSlotPath() const;
    void setHatSlotPath(const std::string& path);
    std::string getClothesSlotPath(int index) const;
    void setClothesSlotPath(const std::string& path, int index);
    std::string getPartsSlotPath(int index) const;
    void setPartsSlotPath(const std::string& path, int index);

    /// Persisted selection tags (0 never chosen, -1 taken off).
    int getHatItemSelect() const;
    void setHatItemSelect(int tag);
    int getClothesItemSelect(int index) const;
    void setClothesItemSelect(int index, int tag);
    int getPartsItemSelect(int index) const;
    void setPartsItemSelect(int index, int tag);

    /// The persisted voice number (1..3, default 1).
    int getVoiceId() const;
    void setVoiceId(int voiceId);
    /// Advances the voice number (3 wraps to 1), stores it and answers it.
    int getNextVoiceId();

    /// Shows imageFile in the skeleton slot of slotKey (RGBA8888). Nothing without a skeleton or
    /// for a slot the skeleton lacks.
    void setSlotTexture(const char* slotKey, const char* imageFile);
    /// Put the persisted picture of every hat / clothes / accessory slot into the skeleton.
    void loadHat();
    void loadClothes();
    void loadParts();
    /// Builds the pet's skeleton, places it over the placeholder, dresses it and starts the idle
    /// animation.
    void loadModel();

    // --- Wearing (item: a dress-up list item, a framework sprite whose picture file name, e.g.
    // "002.png", names the item and whose tag is stored as the selection) ------------------------

    /// Puts the hat of the item on, or takes it off when it is the hat worn (no sparkle then).
    void wearHat(engine::Node* item);
    /// Wears the hat only when the point 50 points above the bone "clothes_face" lies inside the
    /// item's world box (the item was dropped on the pet's head). Answers whether it was worn.
    bool dragToWearHat(engine::Node* item);
    /// Puts on the outfit of the item (or takes it off when worn).
    void wearClothes(engine::Node* item);
    /// Puts on the accessory of the item (or takes its pieces off when worn).
    void wearTool(engine::Node* item);

    /// The change sparkle: fireworks and "player_makeup", at most one within 200 ms across every
    /// model.
    void onPlayChangeClothesParticle();

    // --- Voice and idle -----------------------------------------------------------------------------

    /// Says one of the pet's three voice lines, never the key any model said last. Answers the
    /// line's sound id (so that the room can stop it when the next pet speaks).
    engine::SoundId speak();
    /// Stops the previous talk line and says a new one, never the previous line number.
    void talk();
    /// Restarts the idle animation "animation" (once, track 0) when it has ended; with dt > 0 (the
    /// 9 s timer) also talks.
    void play(float dt);
    /// The number (1..6) of the last talk line (0 before the first) and its sound id.
    int getLastTalkNo() const { return lastTalkNo_; }
    engine::SoundId getLastTalkSoundId() const { return lastTalkSoundId_; }
    /// The last voice line any model said ("" before the first).
    static const std::string& getLastSpeakKey();

    // --- Dress-up list --------------------------------------------------------------------------

    /// Toggles the highlight frame behind item (its parent): unless multiple, every child of the
    /// frame's parent first gets the normal frame picture.
    void checkItemClickEffect(engine::Node* item, bool multiple);

    /// The pet's skeleton (a child of the layer's tree), or null before loadModel.
    FyxSkeletonAnimation* getSkeleton() const { return skeleton_; }

    /// Forgets the process-wide state shared by all models (the last voice line and the time of
    /// the last sparkle), as at the start of a run. For tests.
    static void resetSharedState();

private:
    /// The item name of a list item ("002" for a picture "…/002.png"); "" when it has none.
    static std::string itemNameOf(engine::Node* item);
    static std::string itemImageFileOf(engine::Node* item);
    static int itemTagOf(engine::Node* item);
    std::string readString(const std::string& key, const std::string& def) const;
    void writeString(const std::string& key, const std::string& value);
    int readInt(const std::string& key, int def) const;
    void writeInt(const std::string& key, int value);
    /// The walk over one kind's slots for wearClothes / wearTool.
    void wearPieces(engine::Node* item, bool clothes);
    void emptyPiece(const std::string& slotKey, bool clothes, int index);

    int modelNo_ = 1;
    FyxSkeletonAnimation* skeleton_ = nullptr;  // owned by the scene graph
    engine::SoundId lastTalkSoundId_ = 0;
    int lastTalkNo_ = 0;
};
