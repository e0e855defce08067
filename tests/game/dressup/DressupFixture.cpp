/*
 * Prepares a scratch folder of game content for dress-up tests and gives them helpers to act on it
 * and read the result. SetUp() resets the shared state, writes the pet and picture files, makes
 * their folder a search path, registers the sounds and runs an empty scene. addModel() and item()
 * can put nodes into that scene, so they need SetUp() first; shownIn() and effectsPlayed() then
 * read back which picture a slot shows and what was played. TearDown() resets the shared state
 * again and closes the settings.
 */
#include "DressupFixture.h"

#include <filesystem>
#include <set>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/textures/Image.h"

namespace dressuptest {

// The picture is encoded on the first call and its bytes are kept for the rest of the run, so the
// size given in that call is the one that counts.
std::string solidPng(int w, int h) {
    static std::string bytes;
    if (bytes.empty()) {
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 0xFF);
        engine::Ref<engine::Image> image = engine::makeRef<engine::Image>();
        image->initWithRawData(pixels.data(), w, h, true);
        enginetest::ScratchFolder tmp;
        image->saveToFile(tmp / "solid.png");
        bytes = enginetest::ScratchFolder::read(tmp / "solid.png");
    }
    return bytes;
}

DressupTest::DressupTest(bool realPets) : realPets_(realPets) {}

void DressupTest::SetUp() {
    ASSERT_TRUE(engine::SettingsStore::shared().open(stage.dataDir() + "settings.db"));
    FyxUtils::resetSound();
    FyxUtils::randomSeed(7);
    Model::resetSharedState();

    // Pets: the fixture pet under every pet's name.
    if (!realPets_) {
        for (int pet = 1; pet <= Model::kPetCount; ++pet) {
            const std::string name = Model::getModelName(pet);
            for (const std::string ext : {".json", ".atlas"})
                scratch.write("game/skeleton/pet/" + name + ext, enginetest::ScratchFolder::read(fixture("pet" + ext)));
        }
        // One page picture serves every copy, since the atlas text is copied unchanged.
        scratch.write("game/skeleton/pet/pet.png", enginetest::ScratchFolder::read(fixture("pet.png")));
    }
    // Wardrobe pictures: every catalogued piece, every hat, every list icon.
    const std::string png = solidPng(16, 16);
    GameManager* gm = GameManager::sharedGameManager();
    for (const Catalogue* catalogue : {&gm->getClothCatalogue(), &gm->getToolCatalogue()})
        for (const std::string& folder : catalogue->folders())
            for (const std::string& file : catalogue->files(folder)) scratch.write(folder + "/" + file, png);
    // Each number goes to the hat folder and to three icon lists: 26 x 4 = 104 files.
    for (int n = 1; n <= 26; ++n) {
        const std::string name = FyxUtils::stringAddInt("", n, 3) + ".png";
        scratch.write(std::string(Model::kHatFolder) + "/" + name, png);
        for (const char* list : {"classify002", "classify003", "classify004"})
            scratch.write(std::string("game/choosePage/") + list + "/icon/" + name, png);
    }
    engine::FileUtils::shared().addSearchPath(scratch.path(), true);

    // The sparkle's effect, the six-line talk prefixes and every pet's three voice lines.
    FyxUtils::addEffect("sound/player_makeup.mp3");
    for (const char* talk : {"DUB_clothes_", "DUB_dress_"})
        for (int n = 1; n <= 6; ++n) FyxUtils::addEffect("sound/" + std::string(talk) + std::to_string(n) + ".mp3");
    for (int pet = 1; pet <= Model::kPetCount; ++pet)
        for (int n = 1; n <= 3; ++n)
            FyxUtils::addEffect("sound/" + std::string(Model::getVoicePrefix(pet)) + std::to_string(n) + ".mp3");

    scene = engine::Scene::create();
    stage.run(scene);
}

void DressupTest::TearDown() {
    Model::resetSharedState();
    FyxUtils::resetSound();
    engine::SettingsStore::shared().close();
}

Model* DressupTest::addModel(int petNo) {
    Model* model = Model::create(petNo);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void; null is handed on
    // to the caller.
    EXPECT_NE(model, nullptr);
    if (!model) return nullptr;
    model->setPosition(engine::Vec2(512, 384));
    scene->addChild(model, 10);
    return model;
}

// folder and name are joined as they are, so a folder has to end in its slash. Without a parent
// the sprite goes into the scene.
FyxSprite* DressupTest::item(const std::string& folder, const std::string& name, int tag, engine::Node* parent) {
    FyxSprite* sprite = FyxSprite::create(folder + name + ".png");
    sprite->setTag(tag);
    (parent ? parent : scene)->addChild(sprite);
    return sprite;
}

// Identifies a piece by the file of its texture page. An empty string comes back when a link is
// missing: no model, skeleton, slot, region or page.
std::string DressupTest::shownIn(const Model* model, const std::string& skeletonSlot) {
    FyxSkeletonAnimation* skeleton = model ? model->getSkeleton() : nullptr;
    skeleton::Slot* slot = skeleton ? skeleton->findSlot(skeletonSlot) : nullptr;
    auto* region = slot ? dynamic_cast<skeleton::RegionAttachment*>(slot->attachment()) : nullptr;
    if (!region || !region->region() || !region->region()->page) return "";
    return region->region()->page->path;
}

std::vector<std::string> DressupTest::allSlotKeys() {
    std::vector<std::string> keys = {Model::kHatSlotKey};
    keys.insert(keys.end(), Model::kClothesSlotKeys.begin(), Model::kClothesSlotKeys.end());
    keys.insert(keys.end(), Model::kPartsSlotKeys.begin(), Model::kPartsSlotKeys.end());
    return keys;
}

// Matches any part of the path, so a prefix such as DUB_dress_ counts its six lines together.
int DressupTest::effectsPlayed(const std::string& text) const {
    int n = 0;
    // The cast is needed because this method is const and audio() is not; the recorded calls are
    // just read.
    auto& audio = const_cast<test::Stage&>(stage).audio();
    for (const auto& call : audio.calls(engine::RecordingAudioBackend::Kind::PlayEffect))
        n += call.path.find(text) != std::string::npos;
    return n;
}

}  // namespace dressuptest
