/*
 * Surrounds each test with the set-up and clean-up of shared state: SetUp prepares the store, the
 * class-wide state and the host, then swaps in a log sink that fills logLines for logged() to
 * search.
 */
#include "support/game/HostedGameTest.h"

#include "engine/settings/SettingsStore.h"
#include "fyx/utils/FyxUtils.h"

namespace test {

HostedGameTest::HostedGameTest(engine::Size framePixels) : stage(framePixels) {}

void HostedGameTest::SetUp() {
    ASSERT_TRUE(engine::SettingsStore::shared().open(stage.dataDir() + "settings.db"));
    FyxUtils::resetBridge();
    FyxUtils::resetSound();
    FyxUtils::resetClickGuard();
    FyxUtils::releaseLastScreenShot();
    resetSuiteState();
    host.install();
    // The lambda holds this fixture's pointer, so TearDown has to put the old sink back before the
    // fixture is destroyed.
    previousSink_ = engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& m) {
        logLines.push_back(tag + " " + m);
    });
}

void HostedGameTest::TearDown() {
    engine::setLogSink(previousSink_);
    host.uninstall();
    FyxUtils::resetBridge();
    FyxUtils::resetSound();
    FyxUtils::releaseLastScreenShot();
    engine::SettingsStore::shared().close();
}

bool HostedGameTest::logged(const std::string& text) const {
    for (const std::string& l : logLines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace test
