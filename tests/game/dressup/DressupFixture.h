#pragma once
/// @file DressupFixture.h
/// A booted engine for the pet model's suites: a fresh settings database, the voice and sparkle
/// effects registered, the model's process-wide state reset, and a scratch folder searched before
/// the game's assets.
///
/// The scratch folder holds, under the names the model loads:
/// - every pet's skeleton as a copy of the small fixture pet (fixtures/pet.*; see its README),
///   unless a test asks for the shipped pets (realPets);
/// - a 16 × 16 picture for every wardrobe piece both catalogues list, every hat and every list
///   icon, so that a worn piece really shows in its slot whatever pictures the game ships.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "fyx/utils/FyxUtils.h"
#include "skeleton/Atlas.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Slot.h"
#include "state/GameManager.h"
#include "dressup/Model.h"
#include "support/ScratchFolder.h"
#include "support/Stage.h"

namespace dressuptest {

/// A file of this suite's fixtures.
inline std::string fixture(const std::string& name) {
    return std::string(BRIMBLE_ASSETS_DIR) + "/../tests/game/dressup/fixtures/" + name;
}

/// A w × h PNG of one opaque colour, as file bytes.
std::string solidPng(int w, int h);

class DressupTest : public ::testing::Test {
protected:
    /// realPets: load the shipped pet skeletons instead of the fixture pet.
    explicit DressupTest(bool realPets = false);

    void SetUp() override;
    void TearDown() override;

    /// A model of pet petNo added to the running scene at (512, 384).
    Model* addModel(int petNo);
    /// A list item: a framework sprite showing folder + name + ".png" with tag, added to parent
    /// (the scene when null).
    FyxSprite* item(const std::string& folder, const std::string& name, int tag, engine::Node* parent = nullptr);
    FyxSprite* hatItem(const std::string& name, int tag) {
        return item("game/choosePage/classify002/icon/", name, tag);
    }
    FyxSprite* clothesItem(const std::string& name, int tag) {
        return item("game/choosePage/classify003/icon/", name, tag);
    }
    FyxSprite* toolItem(const std::string& name, int tag) {
        return item("game/choosePage/classify004/icon/", name, tag);
    }

    /// The picture a skeleton slot shows now ("" when it shows none made from a file).
    static std::string shownIn(const Model* model, const std::string& skeletonSlot);
    /// The picture shown for a slot key (through the skeleton slot that shows it).
    static std::string shownFor(const Model* model, const std::string& slotKey) {
        return shownIn(model, Model::getSkeletonSlotName(slotKey));
    }
    /// Every slot key of the outfit: the hat, the ten clothes slots, the eight accessory slots.
    static std::vector<std::string> allSlotKeys();
    /// Effects played so far whose file name contains text.
    int effectsPlayed(const std::string& text) const;

    test::Stage stage;
    enginetest::ScratchFolder scratch;
    engine::Scene* scene = nullptr;
    bool realPets_;
};

}  // namespace dressuptest
