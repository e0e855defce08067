/*
 * Carries the host's life-cycle calls to the director, the sound and the session timer. Start-up
 * sizes the view, registers the scene builders and runs the splash before it starts the session
 * and loads the effects. The background entry stores the time in backgroundTime_, and the
 * foreground entry subtracts it from the clock to choose between a new session and a mere log
 * line.
 */
#include "app/AppDelegate.h"

#include "app/AppScenes.h"
#include "app/Common.h"
#include "app/Navigation.h"
#include "app/ScreenScale.h"
#include "app/SessionTimer.h"
#include "app/Splash.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/nodes/Scene.h"
#include "engine/notify/NotificationCenter.h"
#include "fyx/nodes/FyxButton.h"
#include "fyx/utils/FyxUtils.h"

std::unique_ptr<HostApp> createHostApp() { return std::make_unique<AppDelegate>(); }

AppDelegate::AppDelegate() : sessionTimer_(engine::makeRef<SessionTimer>()) {}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // The host has attached its surface (window or headless) to the director's view.
    director->getView()->setDesignResolutionSize(kDesignWidth, kDesignHeight);
    updateScreenScale();
    director->setAnimationInterval(1.0 / 60.0);
    // A foreground without a background before it measures from here.
    backgroundTime_ = FyxUtils::millisecond();
    Navigation::reset();
    registerAllScenes();
    director->runWithScene(Splash::scene());
    sessionTimer_->sessionStart();
    Common::loadEffect();
    FyxButton::setClickEffectDefault(1);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    director->pause();
    // Pauses the music and the playing effects (the scene's ambient loop comes back with them).
    FyxUtils::pauseMusic();
    backgroundTime_ = FyxUtils::millisecond();
    // Posted after the director and the music are paused and the time is noted.
    engine::NotificationCenter::shared().postNotification("pausegame");
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    // Reverses the director's two background steps: it resumes first, then frames start.
    director->resume();
    director->startAnimation();
    FyxUtils::resumeMusic();
    const int64_t away = FyxUtils::millisecond() - backgroundTime_;
    // The limit is 29999 and the test is strict, so 29999 ms away only logs, while 30000 ms
    // requests the ad and resumes the session.
    if (away > kResumeAfterMs) {
        Common::showChartBoost(true, false);
        sessionTimer_->sessionResume();
    } else {
        engine::log(engine::LogLevel::Debug, "FyxUtils", "%s: %s %d", "applicationWillEnterForeground",
                    "session resume less than:", 30000);
    }
}

void AppDelegate::end() {
    // A repeated call returns here, so the audio engine is shut down once per delegate.
    if (ended_) return;
    ended_ = true;
    FyxUtils::stopBackgroundMusic();
    FyxUtils::stopAllEffect();
    engine::AudioEngine::shared().end();
}
