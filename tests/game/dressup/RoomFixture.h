#pragma once
/// @file RoomFixture.h
/// The dress-up room's fixture: a Stage of a chosen frame, a fresh settings store, a FakeHost as
/// the host port, the start-up effects, the screen scale factors, and GameManager's navigation
/// fields and scene builders put back to a fresh run. The park and the title are plain scenes
/// that count how often they were built.
///
/// Files: a scratch folder searched first holds the fixture pet under every pet's name, a small
/// picture for every wardrobe piece, hat and list icon, and stand-ins for the room's own pictures;
/// next come the suite's scene files (fixtures/game/json: choosePage, name, collect, buy,
/// popupcoins), small and plain, with every key the room looks up (tests tap nodes by their
/// place, never by fixed points):
/// - in "frame" (design points; the room moves it 15 points left): the panel "frame002" (480 ×
///   640, its corner at (20, 60)) holding "items", a 440 × 400 window of 28 frames of 128 points
///   (three columns 145 apart, rows 140 apart; the first three rows in the window), and "animal"
///   with the six pet icons; the four tabs 100 points square to the panel's right;
/// - the pet's place "chooseAnimal", the toy shelf "toy" with twelve covers, three bubble places;
/// - the name dialog's "ok" at (712, 284) on a 640 × 420 card; the lock dialogs' buttons.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DressupFixture.h"
#include "app/Common.h"
#include "app/Navigation.h"
#include "app/ScreenScale.h"
#include "dressup/DressupScenes.h"
#include "dressup/Player.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/WeakRef.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/textures/TextureCache.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/utils/FyxUtils.h"
#include "state/GameManager.h"
#include "support/ScratchFolder.h"
#include "support/Stage.h"
#include "support/game/FakeHost.h"
#include "yol/dialog/YolModalDialog.h"

namespace dressuptest {

/// The suite's scene files.
inline std::string roomFixtures() { return std::string(BRIMBLE_ASSETS_DIR) + "/../tests/game/dressup/fixtures/"; }

class RoomTest : public ::testing::Test {
protected:
    /// Small pictures in the scratch folder in place of the room's own.
    static constexpr const char* kStandIns[] = {"fixture/tab.png",
                                                "fixture/tab_choose.png",
                                                "game/choosePage/star_Frame.png",
                                                "game/choosePage/coin_Frame.png",
                                                "game/choosePage/mark.png",
                                                "game/choosePage/next.png",
                                                "game/choosePage/frame002_01_choose.png"};

    explicit RoomTest(engine::Size frame = engine::Size(1024, 768)) : stage(frame) {}

    void SetUp() override {
        ASSERT_TRUE(engine::SettingsStore::shared().open(stage.dataDir() + "settings.db"));
        FyxUtils::resetBridge();
        FyxUtils::resetSound();
        FyxUtils::resetClickGuard();
        FyxUtils::randomSeed(7);
        Model::resetSharedState();
        host.install();
        updateScreenScale();
        Common::loadEffect();
        Navigation::reset();

        for (int pet = 1; pet <= Model::kPetCount; ++pet) {
            const std::string name = Model::getModelName(pet);
            for (const std::string ext : {".json", ".atlas"})
                scratch.write("game/skeleton/pet/" + name + ext, enginetest::ScratchFolder::read(fixture("pet" + ext)));
        }
        scratch.write("game/skeleton/pet/pet.png", enginetest::ScratchFolder::read(fixture("pet.png")));
        const std::string png = solidPng(16, 16);
        GameManager* g = gm();
        for (const Catalogue* catalogue : {&g->getClothCatalogue(), &g->getToolCatalogue()})
            for (const std::string& folder : catalogue->folders())
                for (const std::string& file : catalogue->files(folder)) scratch.write(folder + "/" + file, png);
        for (int n = 1; n <= 26; ++n) {
            const std::string name = FyxUtils::stringAddInt("", n, 3) + ".png";
            scratch.write(std::string(Model::kHatFolder) + "/" + name, png);
            for (int c = Player::kCategoryHats; c <= Player::kCategoryParts; ++c)
                scratch.write(Player::getScrollFilePath(c) + name, png);
        }
        for (const char* picture : kStandIns) scratch.write(picture, png);
        engine::FileUtils::shared().addSearchPath(roomFixtures(), true);
        engine::FileUtils::shared().addSearchPath(scratch.path(), true);

        GameManager* m = gm();
        for (int id = 0; id < SCENE_ID_COUNT; ++id) m->registerSceneBuilder(id, {});
        m->setNextGameType(0);
        m->setSceneRoute(ROUTE_WELCOME_TO_GROUND);
        m->setLoadingLayerNo(1);
        m->setStarsAtGameStart(0);
        registerDressupScenes();
        registerCounting(SCENE_ID_GROUND);
        registerCounting(SCENE_ID_WELCOME);
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        // The stand-ins of the room's own pictures must not outlive the test in the cache, where
        // they would stand for the shipped pictures of the same name.
        for (const char* picture : kStandIns) engine::TextureCache::shared()->removeTextureForKey(picture);
        Navigation::reset();
        for (int id = 0; id < SCENE_ID_COUNT; ++id) gm()->registerSceneBuilder(id, {});
        host.uninstall();
        Model::resetSharedState();
        FyxUtils::resetBridge();
        FyxUtils::resetSound();
        engine::SettingsStore::shared().close();
    }

    static GameManager* gm() { return GameManager::sharedGameManager(); }
    static engine::SettingsStore& store() { return engine::SettingsStore::shared(); }

    void registerCounting(int id) {
        gm()->registerSceneBuilder(id, [this, id] {
            ++builds[id];
            return engine::Scene::create();
        });
    }

    /// A player who has a name (not the first run).
    static void named() {
        gm()->setUserName("Alpha");
        gm()->setUserUniqueId("20260101120000AbcdeFghijKlmno");
        gm()->setFirstPlayGame(false);
    }
    /// Stars: `total` spread over the games 1..8 (at most 3 each).
    static void stars(int total) {
        for (int g = 1; g <= GameManager::kStarGames && total > 0; ++g) {
            const int s = std::min(total, GameManager::kMaxStarsPerGame);
            gm()->setStar(g, s);
            total -= s;
        }
    }

    /// Builds the room as reached by route and runs it (entering finishes at once).
    Player* enterRoom(int route = ROUTE_WELCOME_TO_GROUND) {
        gm()->setSceneRoute(route);
        engine::Scene* scene = Player::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        stage.run(scene);
        roomScene = scene;
        room = dynamic_cast<Player*>(scene->getChildren().front());
        return room;
    }

    /// The room's scene is still running (false once it is gone).
    bool roomIsRunning() { return roomScene.get() && stage.director().getRunningScene() == roomScene.get(); }

    /// The world centre of a node's content.
    static engine::Vec2 centre(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    /// Taps the centre of a node of the room's scene file.
    void tapKey(const std::string& key) {
        engine::Node* node = room->getSceneLayer()->getSubNodeByKey(key);
        ASSERT_NE(node, nullptr) << key;
        stage.tap(centre(node));
    }
    /// Presses a tab and waits for the panel to rest.
    void openTab(int category) {
        tapKey(Player::tabKeyOf(category));
        stage.advance(0.8);
    }
    /// Taps list item n (1..26) of the list shown.
    void tapItem(int n) {
        FyxSprite* item = room->getListItem(n);
        ASSERT_NE(item, nullptr) << n;
        stage.advance(0.2);  // past the items' click guard
        stage.tap(centre(item));
    }
    /// Taps the centre of a node of an open dialog's layer by key.
    void tapDialogKey(FyxLayerJson* layer, const std::string& key) {
        ASSERT_NE(layer, nullptr);
        engine::Node* node = layer->getSubNodeByKey(key);
        ASSERT_NE(node, nullptr) << key;
        stage.advance(0.6);  // the dialog is up and past the dialogs' click guard
        stage.tap(centre(node));
    }

    /// Effects played so far whose file name contains text.
    int played(const std::string& text) {
        int n = 0;
        for (const auto& call : stage.audio().calls(engine::RecordingAudioBackend::Kind::PlayEffect))
            n += call.path.find(text) != std::string::npos;
        return n;
    }

    test::Stage stage;
    enginetest::ScratchFolder scratch;
    test::FakeHost host;
    Player* room = nullptr;
    engine::WeakRef<engine::Scene> roomScene;
    std::map<int, int> builds;
};

}  // namespace dressuptest
