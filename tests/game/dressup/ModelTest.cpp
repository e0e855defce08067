// The pet model on the fixture pet: the blank outfit, wearing and taking off hats, clothes and
// accessories, the one-sparkle rule, the persisted outfit shared by every model of a pet, the
// voice lines, dropping a hat on the head and the list's highlight frames.

#include <set>
#include <string>
#include <vector>

#include "DressupFixture.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/particles/ParticleSystem.h"

namespace dressuptest {
namespace {

using engine::Vec2;

// Tests append the slot's folder and the file name, as in "body/002.png", to get the full path
// that the model stores and shows.
const std::string kClothes = "game/choosePage/clothes/shangyi/";
const std::string kTools = "game/choosePage/clothes/peijian/";

/// Particle systems among the model's children.
int sparklesOn(const Model* model) {
    int n = 0;
    // The cast gives null for children that are not particle systems, and each comparison adds 0
    // or 1 to the count.
    for (engine::Node* child : model->getChildren()) n += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
    return n;
}

TEST_F(DressupTest, APetThatNeverWoreAnythingShowsBlankSlotsAndDefaults) {
    Model* model = addModel(2);
    ASSERT_TRUE(model && model->getSkeleton());
    EXPECT_EQ(GameManager::sharedGameManager()->getSelectPetId(), 2) << "a positive number becomes the selected pet";
    EXPECT_STREQ(model->getModelName(), "dog");
    for (const std::string& key : allSlotKeys()) {
        SCOPED_TRACE(key);
        // A slot that holds nothing still shows a picture, its own blank one, so "nothing worn" is
        // compared with that path and not with an empty string.
        EXPECT_EQ(shownFor(model, key), Model::getSlotBlankImage(key));
    }
    // The slot key maps to a folder, but the underscore inside the last part stays:
    // "clothes_shangyi_Bottoms_b" becomes clothes/shangyi/Bottoms_b and not .../Bottoms/b. The
    // hat's key has no third part and gives clothes/maozi.
    EXPECT_EQ(Model::getSlotBlankImage("clothes_shangyi_Bottoms_b"),
              "game/choosePage/clothes/shangyi/Bottoms_b/000tihuan.png");
    EXPECT_EQ(model->getHatSlotPath(), "game/choosePage/clothes/maozi/000tihuan.png");
    // 0 means the slot was never changed. A piece that was taken off leaves -1 instead, as the
    // tests below check.
    EXPECT_EQ(model->getHatItemSelect(), 0);
    for (int i = 0; i < Model::kClothesSlotCount; ++i) EXPECT_EQ(model->getClothesItemSelect(i), 0) << i;
    for (int i = 0; i < Model::kPartsSlotCount; ++i) EXPECT_EQ(model->getPartsItemSelect(i), 0) << i;
    EXPECT_EQ(model->getVoiceId(), 1);
    // The call steps first and then returns the new id, and it wraps from 3 back to 1, so the ids
    // run 2, 3, 1 from the initial 1.
    EXPECT_EQ(model->getNextVoiceId(), 2);
    EXPECT_EQ(model->getNextVoiceId(), 3);
    EXPECT_EQ(model->getNextVoiceId(), 1);
    EXPECT_EQ(model->getSkeleton()->getAnimationName(0), "animation") << "the idle animation plays at once";

    // -1 builds the selected pet.
    Model* selected = addModel(-1);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->getModelNo(), 2);
}

TEST_F(DressupTest, AHatComesOffWhenChosenAgainWithoutASparkle) {
    Model* model = addModel(1);
    ASSERT_TRUE(model);
    // Choosing the item that is already on is the way to take it off; there is no separate call.
    // The test follows the skeleton's picture, the stored path and the item number, which must
    // change together.
    model->wearHat(hatItem("003", 3));
    EXPECT_EQ(shownFor(model, Model::kHatSlotKey), "game/choosePage/clothes/maozi/003.png");
    EXPECT_EQ(model->getHatSlotPath(), "game/choosePage/clothes/maozi/003.png");
    EXPECT_EQ(model->getHatItemSelect(), 3);
    EXPECT_EQ(effectsPlayed("player_makeup"), 1);
    EXPECT_EQ(sparklesOn(model), 1);

    // One second outlasts the 0.8 s sparkle and also the 200 ms in which a second sparkle is held
    // back. The missing sparkle below is thus due to the hat coming off and not to the timing.
    stage.advance(1.0);
    EXPECT_EQ(sparklesOn(model), 0) << "the sparkle is gone after 0.8 s";
    model->wearHat(hatItem("003", 3));
    EXPECT_EQ(shownFor(model, Model::kHatSlotKey), Model::getSlotBlankImage(Model::kHatSlotKey));
    EXPECT_EQ(model->getHatSlotPath(), Model::getSlotBlankImage(Model::kHatSlotKey));
    EXPECT_EQ(model->getHatItemSelect(), -1);
    EXPECT_EQ(effectsPlayed("player_makeup"), 1) << "taking a hat off does not sparkle";
    EXPECT_EQ(sparklesOn(model), 0);
}

TEST_F(DressupTest, ChangesWithin200MsMakeOneSparkle) {
    Model* model = addModel(1);
    ASSERT_TRUE(model);
    model->wearHat(hatItem("001", 1));
    stage.advance(0.1);
    // The hat still changes 100 ms after the first one, but the sparkle and its sound are held
    // back.
    model->wearHat(hatItem("002", 2));
    EXPECT_EQ(effectsPlayed("player_makeup"), 1);
    EXPECT_EQ(sparklesOn(model), 1);

    stage.advance(0.15);  // 250 ms after the sparkle
    // 0.1 + 0.15 = 0.25 s have passed since the sparkle. The held-back change at 0.1 s did not
    // restart the wait; otherwise only 150 ms would count here and there would be no second
    // sparkle.
    model->wearHat(hatItem("004", 4));
    EXPECT_EQ(effectsPlayed("player_makeup"), 2);

    // An outfit puts on several pieces at once: one sparkle for all of them.
    stage.advance(0.5);
    // Outfit 016 fills four slots in one call, yet the count rises by one.
    model->wearClothes(clothesItem("016", 16));
    EXPECT_EQ(effectsPlayed("player_makeup"), 3);
}

TEST_F(DressupTest, OutfitBReplacesOutfitAAndChoosingItAgainTakesItOff) {
    Model* model = addModel(1);
    ASSERT_TRUE(model);
    model->wearClothes(clothesItem("002", 2));
    // Each pair is an index into Model::kClothesSlotKeys and the piece expected there. One item
    // number dresses several slots, and the file's suffix differs from slot to slot.
    const std::vector<std::pair<int, std::string>> outfitA = {
        {0, "arml1/002_02.png"}, {3, "armr1/002_03.png"}, {6, "body/002.png"}, {8, "Bottoms/002_04.png"}};
    for (const auto& [slot, piece] : outfitA) {
        // The skeleton's picture, the stored path and the item number are kept separately, so each
        // is checked for every piece.
        EXPECT_EQ(shownFor(model, Model::kClothesSlotKeys[size_t(slot)]), kClothes + piece);
        EXPECT_EQ(model->getClothesSlotPath(slot), kClothes + piece);
        EXPECT_EQ(model->getClothesItemSelect(slot), 2);
    }
    EXPECT_EQ(model->getClothesItemSelect(7), 0) << "a slot outfit A has no piece for is untouched";

    model->wearClothes(clothesItem("016", 16));
    // Shares slots 0, 6 and 8 with outfit A, adds slot 7 and has nothing for slot 3, so the change
    // covers replacing, adding and clearing.
    const std::vector<std::pair<int, std::string>> outfitB = {
        {0, "arml1/016_01.png"}, {6, "body/016_01.png"}, {7, "body_b/016_03.png"}, {8, "Bottoms/016_02.png"}};
    for (const auto& [slot, piece] : outfitB) {
        EXPECT_EQ(shownFor(model, Model::kClothesSlotKeys[size_t(slot)]), kClothes + piece);
        EXPECT_EQ(model->getClothesItemSelect(slot), 16);
    }
    // A's sleeve that B has no piece for comes off.
    EXPECT_EQ(shownFor(model, "clothes_shangyi_armr1"), Model::getSlotBlankImage("clothes_shangyi_armr1"));
    EXPECT_EQ(model->getClothesSlotPath(3), Model::getSlotBlankImage("clothes_shangyi_armr1"));
    // The cleared sleeve gets -1 like a piece taken off by hand, while slot 7 above still read 0
    // because nothing had touched it.
    EXPECT_EQ(model->getClothesItemSelect(3), -1);

    model->wearClothes(clothesItem("016", 16));
    // Goes over all the clothes slots and not just those of outfit B, so a leftover from outfit A
    // would show up too.
    for (int i = 0; i < Model::kClothesSlotCount; ++i) {
        const std::string key = Model::kClothesSlotKeys[size_t(i)];
        EXPECT_EQ(shownFor(model, key), Model::getSlotBlankImage(key)) << key;
    }
    for (const auto& [slot, piece] : outfitB) EXPECT_EQ(model->getClothesItemSelect(slot), -1) << piece;
}

TEST_F(DressupTest, AccessoriesStackExcept014And017WhichClearTheOthers) {
    Model* model = addModel(1);
    ASSERT_TRUE(model);
    // These are names of skeleton slots, read with shownIn. For the neck this matters: the body
    // accessory has a slot key of its own but is drawn in the neck slot.
    const std::string arml1 = "clothes_peijian_arml1", arml2 = "clothes_peijian_arml2",
                      arml3 = "clothes_peijian_arml3", armr3 = "clothes_peijian_armr3",
                      neck = "clothes_peijian_neck", face = "clothes_peijian_face";
    model->wearTool(toolItem("001", 1));  // arml3
    model->wearTool(toolItem("003", 3));  // armr3
    model->wearTool(toolItem("002", 2));  // face
    model->wearTool(toolItem("013", 13));  // face again: replaces 002, the others stay on
    EXPECT_EQ(shownIn(model, arml3), kTools + "arml3/001.png");
    EXPECT_EQ(shownIn(model, armr3), kTools + "armr3/003.png");
    EXPECT_EQ(shownIn(model, face), kTools + "face/013.png");
    // Index 7 is the face. The number follows the newest accessory, 13, and not the 2 it replaced.
    EXPECT_EQ(model->getPartsItemSelect(7), 13);

    // 014 (arml1 and the body accessory, shown at the neck) clears every other accessory.
    model->wearTool(toolItem("014", 14));
    EXPECT_EQ(shownIn(model, arml1), kTools + "arml1/014_01.png");
    // The folder is "body" although the skeleton slot is the neck. Index 6 below is the body
    // accessory's own slot.
    EXPECT_EQ(shownIn(model, neck), kTools + "body/014.png");
    EXPECT_EQ(model->getPartsSlotPath(6), kTools + "body/014.png");
    for (const std::string& cleared : {arml3, armr3, face}) {
        EXPECT_EQ(shownIn(model, cleared), Model::getSlotBlankImage(cleared)) << cleared;
    }
    // Indices 2 and 5 are the arml3 and armr3 slots that accessories 001 and 003 filled.
    EXPECT_EQ(model->getPartsItemSelect(2), -1);
    EXPECT_EQ(model->getPartsItemSelect(5), -1);

    // 017 clears 014's pieces too.
    model->wearTool(toolItem("017", 17));
    EXPECT_EQ(shownIn(model, arml2), kTools + "arml2/017_01.png");
    // 017 has a body piece too, so the neck changes from 014's picture to its own, while arml1,
    // for which it has no piece, goes blank.
    EXPECT_EQ(shownIn(model, neck), kTools + "body/017.png");
    EXPECT_EQ(shownIn(model, arml1), Model::getSlotBlankImage(arml1));

    // Any other accessory leaves the others on: 019 takes the neck only.
    model->wearTool(toolItem("019", 19));
    EXPECT_EQ(shownIn(model, neck), kTools + "body/019.png");
    EXPECT_EQ(shownIn(model, arml2), kTools + "arml2/017_01.png");

    // Choosing a worn accessory again takes its pieces off.
    model->wearTool(toolItem("019", 19));
    // The blank picture is the one for the body key, because the slot's picture comes from the
    // slot key and not from the skeleton slot. Taking 019 off does not bring back 017's neck
    // piece.
    EXPECT_EQ(shownIn(model, neck), Model::getSlotBlankImage("clothes_peijian_body"));
    EXPECT_EQ(model->getPartsItemSelect(6), -1);
    EXPECT_EQ(shownIn(model, arml2), kTools + "arml2/017_01.png");
}

TEST_F(DressupTest, TheBodyAccessoryShowsInTheNeckSlot) {
    EXPECT_EQ(Model::getSkeletonSlotName("clothes_peijian_body"), "clothes_peijian_neck");
    // The redirection holds for the accessory's body key; the clothes' body key, which also ends
    // in "body", maps to itself.
    EXPECT_EQ(Model::getSkeletonSlotName("clothes_shangyi_body"), "clothes_shangyi_body");
    EXPECT_EQ(Model::getSlotDirectory("clothes_peijian_body"), "game/choosePage/clothes/peijian/body");
    Model* model = addModel(3);
    ASSERT_TRUE(model);
    // Sets a path by hand, without a list item, and lets loadParts() put the pictures on the
    // skeleton. This checks the loading step apart from wearTool().
    model->setPartsSlotPath(kTools + "body/021.png", 6);
    model->loadParts();
    EXPECT_EQ(shownIn(model, "clothes_peijian_neck"), kTools + "body/021.png");
    // A settings key is the pet's model name, a colon and the slot key, so pets do not overwrite
    // each other's outfits. Pet 3 is "cat".
    EXPECT_EQ(engine::SettingsStore::shared().getString("cat:clothes_peijian_body"), kTools + "body/021.png")
        << "stored under the slot key, not the skeleton slot";
}

TEST_F(DressupTest, ModelsOfOnePetShowTheSameOutfit) {
    Model* park = addModel(5);
    ASSERT_TRUE(park);
    park->wearHat(hatItem("005", 5));
    park->wearClothes(clothesItem("007", 7));
    park->wearTool(toolItem("018", 18));

    // Built after the park model was dressed, so its outfit has to come from the stored paths. -1
    // finds pet 5 because adding the first model selected it.
    Model* room = addModel(-1);
    ASSERT_TRUE(room);
    for (const std::string& key : allSlotKeys()) EXPECT_EQ(shownFor(room, key), shownFor(park, key)) << key;
    // Outfit 007 has a piece for the second Bottoms slot, whose key has an extra underscore, so
    // the round trip covers that mapping too.
    EXPECT_EQ(shownFor(room, "clothes_shangyi_Bottoms_b"), kClothes + "Bottoms_b/007_03.png");
    EXPECT_EQ(room->getHatItemSelect(), 5);
    EXPECT_EQ(engine::SettingsStore::shared().getString("tortoise:clothes_maozi"),
              "game/choosePage/clothes/maozi/005.png");

    // Another pet keeps its own outfit.
    Model* other = addModel(4);
    ASSERT_TRUE(other);
    EXPECT_EQ(shownFor(other, Model::kHatSlotKey), Model::getSlotBlankImage(Model::kHatSlotKey));
}

TEST_F(DressupTest, TalkNeverRepeatsTheLineNumberAndStopsThePreviousLine) {
    for (int pet : {1, 3}) {
        SCOPED_TRACE(pet);
        Model* model = addModel(pet);
        ASSERT_TRUE(model);
        const std::string voice = Model::getVoicePrefix(pet), talk = Model::getTalkPrefix(pet);
        std::set<std::string> keys;
        // Read before the first call, so the first line is also checked against the model's
        // starting value.
        int previous = model->getLastTalkNo();
        // 200 rounds make it practically certain that each possible line is heard, which the count
        // of files after the loop relies on.
        for (int i = 0; i < 200; ++i) {
            const size_t before = stage.audio().calls(engine::RecordingAudioBackend::Kind::PlayEffect).size();
            // Must be read before talk(), which replaces it with the id of the new line.
            const engine::SoundId previousId = model->getLastTalkSoundId();
            model->talk();
            const int n = model->getLastTalkNo();
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 6);
            ASSERT_NE(n, previous);
            const auto plays = stage.audio().calls(engine::RecordingAudioBackend::Kind::PlayEffect);
            ASSERT_EQ(plays.size(), before + 1);
            const std::string file = plays.back().path;
            // The line: the six-line talk prefix takes n itself, the others n mod 3 + 1.
            const std::string sixLines = "sound/" + talk + std::to_string(n) + ".mp3";
            const std::string threeLines = std::to_string(n % 3 + 1) + ".mp3";
            const bool isTalk = talk == "DUB_clothes_" ? file == sixLines : file == "sound/" + talk + threeLines;
            ASSERT_TRUE(isTalk || file == "sound/" + voice + threeLines) << file << " for line " << n;
            keys.insert(file);
            // The first round is left out, as the model has no earlier line to stop then.
            if (i > 0) {
                const auto stops = stage.audio().calls(engine::RecordingAudioBackend::Kind::StopEffect);
                ASSERT_FALSE(stops.empty());
                EXPECT_EQ(stops.back().id, previousId) << "the previous line stops first";
            }
            previous = n;
        }
        // The six-line talk prefix gives 6 + 3 = 9 files together with the voice prefix, a
        // three-line one 3 + 3 = 6.
        EXPECT_EQ(keys.size(), talk == "DUB_clothes_" ? 9u : 6u) << "both prefixes are heard";
    }
}

TEST_F(DressupTest, TheIdleTimerTalksEveryNineSeconds) {
    Model* model = addModel(6);
    ASSERT_TRUE(model);
    // "DUB_" begins the file names of both kinds of line, so either one counts as a talk.
    const auto talks = [this] { return effectsPlayed("DUB_"); };
    // The checks fall at 8.9 s, 9.1 s and 18.1 s, just before and just after the timer fires at 9
    // s and then after it fires again at 18 s.
    stage.advance(8.9);
    EXPECT_EQ(talks(), 0);
    stage.advance(0.2);
    EXPECT_EQ(talks(), 1);
    stage.advance(9.0);
    EXPECT_EQ(talks(), 2);
    EXPECT_EQ(model->getSkeleton()->getAnimationName(0), "animation");
}

TEST_F(DressupTest, VoiceLinesNeverRepeatTheKeyEvenAcrossModels) {
    Model* first = addModel(2);
    Model* second = addModel(2);
    ASSERT_TRUE(first && second);
    std::string last;
    // The first model speaks in rounds 0, 3, 6 and so on, the second in the two between. This
    // mixes changes of speaker with one model speaking twice in a row, and the last key, being
    // static, has to hold across both.
    for (int i = 0; i < 100; ++i) {
        (i % 3 == 0 ? first : second)->speak();
        const std::string key = Model::getLastSpeakKey();
        // rfind with position 0 can match only at the start, so this tests the prefix.
        ASSERT_EQ(key.rfind("DUB_Jackie_", 0), 0u) << key;
        ASSERT_NE(key, last) << "at line " << i;
        last = key;
    }
    EXPECT_EQ(effectsPlayed("DUB_Jackie_"), 100);
}

TEST_F(DressupTest, AHatDroppedOnTheHeadIsWornElsewhereNot) {
    Model* model = addModel(1);
    ASSERT_TRUE(model);
    stage.frame();
    FyxSkeletonAnimation* skeleton = model->getSkeleton();
    const Vec2 bone = skeleton->convertToWorldSpace(skeleton->boneWorldPosition(Model::kHatBone));
    // The raise is added in the skeleton's own space before the conversion, so it scales with the
    // model just as the bone does.
    const Vec2 head = skeleton->convertToWorldSpace(skeleton->boneWorldPosition(Model::kHatBone) +
                                                    Vec2(0.f, Model::kHatDropRaise));
    struct Case {
        const char* what;
        Vec2 at;
        bool worn;
    };
    // The icons are 16 × 16: dropped on the face bone itself the hat misses the point above it.
    for (const Case& c : {Case{"far away", Vec2(60, 60), false}, Case{"on the face bone", bone, false},
                          Case{"on the head", head, true}}) {
        SCOPED_TRACE(c.what);
        FyxSprite* hat = hatItem("006", 6);
        hat->setPosition(c.at);
        EXPECT_EQ(model->dragToWearHat(hat), c.worn);
        EXPECT_EQ(model->getHatSlotPath(), c.worn ? "game/choosePage/clothes/maozi/006.png"
                                                  : Model::getSlotBlankImage(Model::kHatSlotKey));
    }
}

TEST_F(DressupTest, TheHighlightFrameToggles) {
    Model* model = addModel(1);
    ASSERT_TRUE(model);
    engine::Node* list = engine::Node::create();
    scene->addChild(list);
    std::vector<FyxSprite*> frames, items;
    for (int i = 0; i < 3; ++i) {
        frames.push_back(item("game/choosePage/", "frame002_01", 0, list));
        // The number is padded to three digits, so the items are "001", "002" and "003" with tags
        // 1 to 3.
        items.push_back(clothesItem(FyxUtils::stringAddInt("", i + 1, 3), i + 1));
        // clothesItem() adds the item to the scene, and a node has to leave its parent before it
        // can become the child of another.
        items.back()->removeFromParent(false);
        frames.back()->addChild(items.back());
    }
    const auto pressed = [&frames] {
        std::vector<bool> out;
        // The highlight is a change of the frame's own picture, so the frame's file name tells
        // whether it is pressed. The model finds the frame from the clicked item, its child.
        for (FyxSprite* f : frames) out.push_back(f->getSpriteFileName() == Model::kItemFramePress);
        return out;
    };
    model->checkItemClickEffect(items[0], false);
    EXPECT_EQ(pressed(), (std::vector<bool>{true, false, false}));
    model->checkItemClickEffect(items[1], false);
    EXPECT_EQ(pressed(), (std::vector<bool>{false, true, false})) << "one at a time";
    model->checkItemClickEffect(items[2], true);
    EXPECT_EQ(pressed(), (std::vector<bool>{false, true, true})) << "several allowed";
    model->checkItemClickEffect(items[1], true);
    // Only the clicked frame changes when several are allowed; the third one stays pressed.
    EXPECT_EQ(pressed(), (std::vector<bool>{false, false, true})) << "a second click takes it off";
}

}  // namespace
}  // namespace dressuptest
