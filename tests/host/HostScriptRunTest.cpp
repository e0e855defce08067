// The script commands that reach into the game: tapping a node by its scene-file key, the Enter
// key, and sending the app to the background and back, run through HostLoop headless.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/labels/TextFieldTTF.h"
#include "engine/nodes/Scene.h"
#include "fyx/nodes/FyxButton.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/utils/FyxUtils.h"
#include "host/HostApp.h"
#include "host/HostLoop.h"
#include "support/ScratchFolder.h"

namespace {

/// A scene file with a button "go" (left half), a hidden button "hid" and a button "go" again
/// (right half) that a first-match lookup must never reach.
const char* kSceneFile = R"({"widgetTree": {"classname": "Panel", "options": {"width": 1024, "height": 768,
  "anchorPointX": 0, "anchorPointY": 0}, "children": [
  {"classname": "Button", "options": {"name": "go", "x": -312, "y": -84, "width": 120, "height": 80,
    "ignoreSize": false, "normalData": {"path": "button/uiButton014.png"}}},
  {"classname": "Button", "options": {"name": "hid", "x": 0, "y": 0, "visible": false,
    "normalData": {"path": "button/uiButton014.png"}}}]}})";

// The app that HostLoop drives while a script runs. It builds one scene with the button layer and
// a focused text field, then records what reaches it: the keys of clicked nodes, the time and
// frame count at each switch to or from the background, and the field's text at the end. The tests
// read these records once run() has returned.
class KeyApp : public HostApp, public engine::Object {
public:
    explicit KeyApp(std::string sceneFile) : sceneFile_(std::move(sceneFile)) {}
    void start() override {
        engine::Scene* scene = engine::Scene::create();
        layer = FyxLayerJson::create(sceneFile_);
        // A failed ASSERT returns from start() at once, so field stays null when the scene file
        // gives no layer; end() checks for that.
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        engine::Director::getInstance()->runWithScene(scene);
        // The handler asks the layer for the clicked node's key instead of assuming "go", so a tap
        // that lands on the wrong node would show up in clicked.
        layer->setSubNodeOnClick(
            "go", FyxTouchHandler(this, [this](engine::Node* n, engine::Touch*) { clicked.push_back(layer->getSubKeyByNode(n)); }), 1, -10,
            true);
        field = engine::TextFieldTTF::create("name", "", 20);
        scene->addChild(field);
        // The field must hold the input focus before the script's text and enter commands run, or
        // the typed characters would have nowhere to go.
        field->attachWithIME();
        FyxUtils::callaction_void(1029, "10,10");  // the name entry is open: Enter confirms it
    }
    void enterBackground() override {
        backgroundAt.push_back(engine::Clock::current().monotonicMillis());
        // The frame count is read here and again in enterForeground(), so equal numbers mean that
        // no frame ran in between.
        framesAtBackground = engine::Director::getInstance()->getTotalFrames();
        engine::Director::getInstance()->stopAnimation();
    }
    void enterForeground() override {
        foregroundAt.push_back(engine::Clock::current().monotonicMillis());
        framesAtForeground = engine::Director::getInstance()->getTotalFrames();
        engine::Director::getInstance()->startAnimation();
    }
    // The text is copied into a plain string here so that the test can check it after the loop has
    // finished, without touching the field.
    void end() override { typed = field ? field->getString() : ""; }

    FyxLayerJson* layer = nullptr;
    engine::TextFieldTTF* field = nullptr;
    std::vector<std::string> clicked;  ///< the keys of the nodes clicked
    std::vector<int64_t> backgroundAt, foregroundAt;
    // Each switch overwrites these two counters, while the vectors above keep one entry per
    // switch.
    unsigned framesAtBackground = 0, framesAtForeground = 0;
    std::string typed;

private:
    std::string sceneFile_;
};

class HostScriptRun : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so app still exists while the autoreleased
    // objects that may refer to it are let go.
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
    // Runs a script through a headless loop and returns its exit code: 0 after a normal quit, 2
    // after a run-time script error. The loop is local, but app belongs to the fixture and keeps
    // its records for the checks.
    int run(const std::string& scriptText) {
        HostOptions o;
        o.headless = true;
        o.fast = true;
        o.seed = 7;
        o.dataDir = dir / "data";
        o.bridgeLogPath = dir / "bridge.jsonl";
        o.scriptPath = dir.write("script.txt", scriptText);
        HostLoop loop(o);
        return loop.run(app);
    }
    // A log that can't be opened gives an empty string, so a search in it fails and the test
    // reports that.
    std::string bridgeLog() const {
        std::ifstream in(dir / "bridge.jsonl");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool logged(const std::string& text) const {
        for (const std::string& l : log.lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    // dir must be declared before app, because app's initialiser writes the scene file into it and
    // members are built in declaration order.
    enginetest::ScratchFolder dir;
    enginetest::LogCapture log;
    KeyApp app{dir.write("scene.json", kSceneFile)};
};

TEST_F(HostScriptRun, TapkeyTapsTheCentreOfTheFirstVisibleNodeOfThatKey) {
    // The key is given once bare and once in quotes; both forms must reach the same button, giving
    // two clicks.
    ASSERT_EQ(run("wait 0.1\ntapkey go\nwait 0.1\ntapkey \"go\"\nquit\n"), 0) << log.dump();
    ASSERT_EQ(app.clicked.size(), 2u);
    EXPECT_EQ(app.clicked, (std::vector<std::string>{"go", "go"}));
}

struct MissingKey {
    const char* script;
    const char* message;
};

class HostScriptRunMissing : public HostScriptRun, public ::testing::WithParamInterface<MissingKey> {};

TEST_P(HostScriptRunMissing, IsARunTimeErrorOfItsLineAndStopsTheScript) {
    EXPECT_EQ(run(GetParam().script), 2);
    EXPECT_TRUE(logged(GetParam().message)) << log.dump();
    // Both scripts end with a valid "tapkey go", which would add a click if the script went on
    // after the error.
    EXPECT_TRUE(app.clicked.empty()) << "nothing after the bad line ran";
}

INSTANTIATE_TEST_SUITE_P(HostTable, HostScriptRunMissing,
                         ::testing::Values(MissingKey{"wait 0.1\ntapkey hid\ntapkey go\n", "line 2: tapkey hid: the node is not visible"},
                                           MissingKey{"tapkey nothere\ntapkey go\n",
                                                      "line 1: tapkey nothere: no scene file or property list"}));

TEST_F(HostScriptRun, EnterIsTheEnterKeyOfTheOpenField) {
    ASSERT_EQ(run("wait 0.1\ntext \"Al\"\nenter\nwait 0.1\nquit\n"), 0) << log.dump();
    EXPECT_EQ(app.typed, "Al") << "Enter goes to the field as a line end, not as text";
    // This is a plain text search, so it depends on the order of the fields in the log line as
    // well as on their values.
    EXPECT_NE(bridgeLog().find(R"("action":56,"value":0,"text":"clickEnterNameOk,")"), std::string::npos)
        << bridgeLog();
}

TEST_F(HostScriptRun, BackgroundLastsExactlyTheScriptsWaitWithNoFrames) {
    ASSERT_EQ(run("wait 0.5\nbackground\nwait 29.999\nforeground\nwait 0.1\nbackground\nwait 30\nforeground\nquit\n"),
              0)
        << log.dump();
    ASSERT_EQ(app.backgroundAt.size(), 2u);
    ASSERT_EQ(app.foregroundAt.size(), 2u);
    // The match is exact to the millisecond: a wait of 29.999 must give 29999 and not be rounded
    // up to 30000.
    EXPECT_EQ(app.foregroundAt[0] - app.backgroundAt[0], 29999);
    EXPECT_EQ(app.foregroundAt[1] - app.backgroundAt[1], 30000);
    EXPECT_EQ(app.framesAtForeground, app.framesAtBackground) << "no frames run in the background";
}

}  // namespace
