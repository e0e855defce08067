/*
 * Arms two independent one-shot timers on the director's scheduler, one for a start and one for a
 * resume. Both end in startOfPlayRequests(); the start timer then also prepares the full-screen ad
 * and clears the first-run flag.
 */
#include "app/SessionTimer.h"

#include "app/BuildSettings.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "fyx/utils/FyxUtils.h"
#include "state/GameManager.h"

namespace {
engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
}  // namespace

void SessionTimer::sessionStart() {
    scheduler()->schedule(engine::Scheduler::Callback(this, &SessionTimer::onSessionStartTimer), 0.f, 0, kDelay, false);
}

void SessionTimer::sessionResume() {
    scheduler()->schedule(engine::Scheduler::Callback(this, &SessionTimer::onSessionResumeTimer), 0.f, 0, kDelay,
                          false);
}

// The scheduler is asked for a callback built from the same object and method as the one that was
// armed. The const_cast only serves to build that key; the callback is not run here.
bool SessionTimer::isStartPending() const {
    return scheduler()->isScheduled(
        engine::Scheduler::Callback(const_cast<SessionTimer*>(this), &SessionTimer::onSessionStartTimer));
}

bool SessionTimer::isResumePending() const {
    return scheduler()->isScheduled(
        engine::Scheduler::Callback(const_cast<SessionTimer*>(this), &SessionTimer::onSessionResumeTimer));
}

void SessionTimer::startOfPlayRequests() {
    FyxUtils::updateMoreGameData("", true, build::kCrossPromotionId);
    FyxUtils::checkRatingOnStartup("", build::kRateMessage, build::kStorePage, false);
}

void SessionTimer::onSessionStartTimer(float) {
    startOfPlayRequests();
    FyxUtils::prepareAdsFullScreen(build::kFullScreenAdUnit);
    GameManager* manager = GameManager::sharedGameManager();
    // Written only while the flag is still set, so later starts do not store the same value again.
    if (manager->getIsFirstRunAfterInstall()) manager->setIsFirstRunAfterInstall(false);
}

void SessionTimer::onSessionResumeTimer(float) { startOfPlayRequests(); }
