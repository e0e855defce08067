#include "skeleton/AnimationState.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SkeletonTestSupport.h"
#include "engine/base/WeakRef.h"
#include "skeleton/Skeleton.h"

using engine::Ref;
using skeleton::AnimationState;
using skeleton::Skeleton;
using skeleton::TrackEntry;
using skeleton::TrackEvent;
using skeleton::TrackEventType;
using skeletontest::Arm;
using skeletontest::LogCapture;
using Lines = std::vector<std::string>;

namespace {

std::string describe(const TrackEvent& e) {
    char buffer[160];
    switch (e.type) {
        case TrackEventType::Start:
            std::snprintf(buffer, sizeof buffer, "start %d %s", e.trackIndex, e.animationName().c_str());
            break;
        case TrackEventType::End:
            std::snprintf(buffer, sizeof buffer, "end %d %s", e.trackIndex, e.animationName().c_str());
            break;
        case TrackEventType::Complete:
            std::snprintf(buffer, sizeof buffer, "complete %d %s %d", e.trackIndex, e.animationName().c_str(), e.loopCount);
            break;
        case TrackEventType::Event:
            std::snprintf(buffer, sizeof buffer, "event %d %s %s %d %g %s", e.trackIndex, e.animationName().c_str(),
                          e.event->name().c_str(), e.event->intValue, double(e.event->floatValue),
                          e.event->stringValue.c_str());
            break;
    }
    return buffer;
}

class AnimationStateArm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(arm.data);
        sk = engine::makeRef<Skeleton>(arm.data.get());
        state = engine::makeRef<AnimationState>(arm.data.get());
        state->setListener([this](const TrackEvent& e) { heard.push_back(describe(e)); });
    }
    /// The events heard since the last call.
    Lines take() { return std::exchange(heard, {}); }
    float lowerRotation() {
        state->apply(*sk);
        return sk->findBone("lower")->rotation;
    }

    Arm arm;
    Ref<Skeleton> sk;
    Ref<AnimationState> state;
    Lines heard;
};

const std::string kStep1 = "event 0 wave step 7 0.5 tap";
const std::string kStep2 = "event 0 wave step 8 0.5 tock";

TEST_F(AnimationStateArm, EventsAndCompletionsInTimeOrderAcrossLoops) {
    state->setAnimation(0, "wave", true);
    EXPECT_EQ(Lines({"start 0 wave"}), take());
    state->update(0.8f);
    EXPECT_EQ(Lines({kStep1, kStep2}), take());
    // One long step over two loop ends.
    state->update(1.5f);
    EXPECT_EQ(Lines({"complete 0 wave 1", kStep1, kStep2, "complete 0 wave 2", kStep1}), take());
    state->update(0.3f);  // 2.6: nothing keyed between 2.3 and 2.6
    EXPECT_EQ(Lines(), take());
    EXPECT_EQ("wave", state->currentAnimationName(0));
    EXPECT_EQ(2, state->getCurrent(0)->completedLoops());
    EXPECT_NEAR(0.6f, state->getCurrent(0)->animationTime(), 1e-5);
}

TEST_F(AnimationStateArm, ReplacingEndsWithoutCompletion) {
    state->setAnimation(0, "wave", false);
    state->update(0.5f);
    take();
    // Restarting the same animation (as a glide does every frame) never completes it...
    for (int i = 0; i < 3; ++i) {
        state->setAnimation(0, "wave", false);
        state->update(0.1f);
    }
    EXPECT_EQ(Lines({"end 0 wave", "start 0 wave", "end 0 wave", "start 0 wave", "end 0 wave", "start 0 wave"}), take());
    // ...until the last one is left to run out: exactly one completion, and no end.
    state->update(0.95f);
    EXPECT_EQ(Lines({kStep1, kStep2, "complete 0 wave 1"}), take());
    state->update(5.f);
    EXPECT_EQ(Lines(), take());

    // A completed non-looping entry stays current, holding its end; the name is "" now.
    TrackEntry* e = state->getCurrent(0);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->isComplete());
    EXPECT_EQ("", state->currentAnimationName(0));
    EXPECT_NEAR(90.f, lowerRotation(), 1e-4);
    state->clearTrack(0);
    EXPECT_EQ(Lines({"end 0 wave"}), take());
    EXPECT_EQ(nullptr, state->getCurrent(0));
    EXPECT_NEAR(90.f, lowerRotation(), 1e-4);  // clearing leaves the pose
}

TEST_F(AnimationStateArm, QueuedEntriesStartAtTheirDelay) {
    struct Case {
        const char* name;
        bool loopFirst;
        double seekFirst;  // where the first entry is when "move" is queued
        float delay;
        float step;        // one update after queueing
        Lines heard;
        double moveTime;   // move's track time after the step (-1: not started)
    };
    const std::vector<Case> cases = {
        {"after a non-looping end", false, 0.0, 0.f, 1.1f, {kStep1, kStep2, "complete 0 wave 1", "end 0 wave", "start 0 move"}, 0.1},
        {"before the end", false, 0.0, 0.5f, 0.6f, {kStep1, "end 0 wave", "start 0 move"}, 0.1},
        {"not yet", false, 0.0, 0.5f, 0.4f, {kStep1}, -1},
        {"end of the loop in progress", true, 1.3, 0.f, 0.8f, {kStep2, "complete 0 wave 1", "end 0 wave", "start 0 move"}, 0.1},
        {"already past its end", false, 2.0, 0.f, 0.1f, {"end 0 wave", "start 0 move"}, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state->setAnimation(0, "wave", c.loopFirst);
        if (c.seekFirst > 0) state->getCurrent(0)->setTrackTime(c.seekFirst);
        Ref<TrackEntry> move = state->addAnimation(0, "move", false, c.delay);
        ASSERT_TRUE(move);
        take();
        state->update(c.step);
        EXPECT_EQ(c.heard, take());
        if (c.moveTime < 0) {
            EXPECT_EQ("wave", state->currentAnimationName(0));
        } else {
            EXPECT_EQ(move.get(), state->getCurrent(0));
            EXPECT_NEAR(c.moveTime, move->trackTime(), 1e-5);
        }
        state->clearTracks();
        take();
    }
}

TEST_F(AnimationStateArm, QueueOnAnEmptyTrackAndChains) {
    Ref<TrackEntry> first = state->addAnimation(2, "wave", false, 0.3f);
    EXPECT_EQ(nullptr, state->getCurrent(2));
    state->update(0.2f);
    EXPECT_EQ(Lines(), take());
    state->update(0.2f);
    EXPECT_EQ(Lines({"start 2 wave"}), take());
    EXPECT_EQ(first.get(), state->getCurrent(2));
    EXPECT_NEAR(0.1, first->trackTime(), 1e-5);

    // Two queued after it, started within one update, in order.
    state->addAnimation(2, "move", false, 0.f);   // at wave's end (1.0)
    state->addAnimation(2, "raise", false, 0.5f);  // 0.5 into move
    state->update(1.5f);                           // wave 0.1 → 1.6: move starts at 1.0, raise at 1.5
    Lines got = take();
    EXPECT_EQ(Lines({"event 2 wave step 7 0.5 tap", "event 2 wave step 8 0.5 tock", "complete 2 wave 1", "end 2 wave",
                     "start 2 move", "end 2 move", "start 2 raise"}),
              got);
    EXPECT_NEAR(0.1, state->getCurrent(2)->trackTime(), 1e-5);

    // Empty track, no delay: starts at once.
    state->addAnimation(3, "move", true, 0.f);
    EXPECT_EQ(Lines({"start 3 move"}), take());
}

TEST_F(AnimationStateArm, MixCrossFadesLinearly) {
    state->setAnimation(0, "wave", true);
    state->update(0.5f);
    EXPECT_NEAR(45.f, lowerRotation(), 1e-4);

    state->setMix("wave", "raise", 0.5f);
    EXPECT_FLOAT_EQ(0.5f, state->getMix("wave", "raise"));
    EXPECT_FLOAT_EQ(0.f, state->getMix("raise", "wave"));
    Ref<TrackEntry> raise = state->setAnimation(0, "raise", true);
    ASSERT_TRUE(raise->mixingFrom());
    EXPECT_EQ("wave", raise->mixingFrom()->animationName());
    // Midpoint: wave (still playing) is at 0.75 → 67.5°; raise holds −90°; alpha 0.5 moves
    // the short way, −157.5° · 0.5.
    state->update(0.25f);
    EXPECT_NEAR(67.5f - 157.5f * 0.5f, lowerRotation(), 1e-3);
    state->update(0.25f);
    EXPECT_EQ(nullptr, raise->mixingFrom());
    EXPECT_NEAR(-90.f, lowerRotation(), 1e-4);

    // The default mix covers pairs without their own.
    state->setDefaultMix(1.f);
    Ref<TrackEntry> wave = state->setAnimation(0, "wave", false);
    EXPECT_FLOAT_EQ(1.f, wave->mixDuration());
    state->update(0.5f);  // wave 45°, raise −90°, alpha 0.5: −90 + 135 · 0.5
    EXPECT_NEAR(-90.f + 135.f * 0.5f, lowerRotation(), 1e-3);

    LogCapture log;
    state->setMix("wave", "ghost", 1.f);
    EXPECT_TRUE(log.has({"no animation 'ghost'"}));
}

TEST_F(AnimationStateArm, TimeScalesOfStateAndEntry) {
    state->setTimeScale(2.f);
    Ref<TrackEntry> e = state->setAnimation(0, "wave", false);
    state->update(0.25f);
    EXPECT_NEAR(45.f, lowerRotation(), 1e-4);
    e->setTimeScale(0.5f);
    state->update(0.25f);  // 0.25 × 2 × 0.5
    EXPECT_NEAR(0.75, e->trackTime(), 1e-6);
    e->setTimeScale(0.f);
    state->update(10.f);
    EXPECT_NEAR(0.75, e->trackTime(), 1e-6);
}

TEST_F(AnimationStateArm, SeekingFiresNothingForTheSpanJumped) {
    Ref<TrackEntry> e = state->setAnimation(0, "wave", false);
    state->update(0.8f);
    take();
    e->setTrackTime(0.1);  // back: must not look like a loop wrap
    state->update(0.1f);
    EXPECT_EQ(Lines(), take());
    state->update(0.2f);  // 0.4: the 0.25 key is passed again
    EXPECT_EQ(Lines({kStep1}), take());
    e->setTrackTime(0.9);  // forward over 0.75
    state->update(0.f);
    EXPECT_EQ(Lines(), take());
    state->update(0.2f);
    EXPECT_EQ(Lines({"complete 0 wave 1"}), take());
}

TEST_F(AnimationStateArm, TracksUpToTwentyAndBadRequests) {
    EXPECT_TRUE(state->setAnimation(20, "move", true));
    EXPECT_EQ(21u, state->trackCount());
    EXPECT_EQ("move", state->currentAnimationName(20));
    EXPECT_EQ("", state->currentAnimationName(7));
    EXPECT_EQ(nullptr, state->getCurrent(99));

    state->setAnimation(0, "wave", true);
    take();
    LogCapture log;
    EXPECT_FALSE(state->setAnimation(0, "ghost", false));
    EXPECT_FALSE(state->addAnimation(0, "ghost", false, 0.f));
    EXPECT_FALSE(state->setAnimation(-1, "wave", false));
    EXPECT_FALSE(state->setAnimation(AnimationState::kMaxTracks + 1, "wave", false));
    EXPECT_EQ("wave", state->currentAnimationName(0));  // untouched
    EXPECT_EQ(Lines(), take());
    EXPECT_TRUE(log.has({"skeleton", "arm.json", "no animation 'ghost'"})) << log.dump();
    EXPECT_TRUE(log.has({"track -1"})) << log.dump();
    state->update(-1.f);
    EXPECT_EQ(0.0, state->getCurrent(0)->trackTime());
}

TEST_F(AnimationStateArm, ListenersMayChangeTheStateDuringDispatch) {
    // On completion, play something else: the end and start come after the completion.
    state->setListener([this](const TrackEvent& e) {
        heard.push_back(describe(e));
        if (e.type == TrackEventType::Complete && e.animationName() == "wave") state->setAnimation(0, "move", false);
    });
    state->setAnimation(0, "wave", false);
    state->update(1.2f);
    EXPECT_EQ(Lines({"start 0 wave", kStep1, kStep2, "complete 0 wave 1", "end 0 wave", "start 0 move"}), take());
    EXPECT_EQ("move", state->currentAnimationName(0));

    // Clearing every track from an event: events already raised are still delivered, then the ends.
    state->setListener([this](const TrackEvent& e) {
        heard.push_back(describe(e));
        if (e.type == TrackEventType::Event) state->clearTracks();
    });
    state->setAnimation(0, "wave", false);
    state->setAnimation(1, "move", true);
    take();
    state->update(1.f);
    EXPECT_EQ(Lines({kStep1, kStep2, "complete 0 wave 1", "complete 1 move 1", "end 0 wave", "end 1 move"}), take());
    EXPECT_EQ(nullptr, state->getCurrent(0));
    EXPECT_EQ(nullptr, state->getCurrent(1));
}

TEST_F(AnimationStateArm, AListenerMayReleaseTheLastOwner) {
    engine::WeakRef<AnimationState> weak(state.get());
    Ref<TrackEntry> entry;
    int calls = 0;
    AnimationState* raw = state.get();
    raw->setListener([&](const TrackEvent& e) {
        ++calls;
        if (e.type == TrackEventType::Event) {
            entry = e.entry;
            state = nullptr;  // the owner goes away mid-dispatch
        }
    });
    raw->setAnimation(0, "wave", false);
    raw->update(1.f);
    // The dispatch finished (start, two events, complete) before the state went.
    EXPECT_EQ(4, calls);
    EXPECT_FALSE(weak.get());
    ASSERT_TRUE(entry);  // an entry outlives its state
    EXPECT_EQ("wave", entry->animationName());
}

TEST_F(AnimationStateArm, EntryListenerAndDeadTargets) {
    Lines own;
    Ref<TrackEntry> e = state->setAnimation(0, "wave", false);
    e->setListener([&](const TrackEvent& ev) { own.push_back("own " + describe(ev)); });
    state->update(0.3f);
    EXPECT_EQ(Lines({"own " + kStep1}), own);
    EXPECT_EQ(Lines({"start 0 wave", kStep1}), take());

    // A listener bound to an object that died is not called.
    struct Target : engine::Object {
        int calls = 0;
        void on(const TrackEvent&) { ++calls; }
    };
    auto target = engine::makeRef<Target>();
    state->setListener(skeleton::TrackListener(target.get(), &Target::on));
    state->update(0.5f);
    EXPECT_EQ(1, target->calls);
    target = nullptr;
    state->update(0.5f);  // complete: nobody to hear it
}

TEST_F(AnimationStateArm, HugeStepsAndTinyLoopsEnd) {
    // A step of a million loops raises the last thousand and then goes on.
    int completes = 0, events = 0;
    state->setListener([&](const TrackEvent& e) {
        completes += e.type == TrackEventType::Complete;
        events += e.type == TrackEventType::Event;
    });
    state->setAnimation(0, "wave", true);
    state->update(1e6f);
    EXPECT_EQ(1000, completes);
    EXPECT_EQ(2000, events);

    // A looping animation whose only key is at 1e-30 s completes once, like an empty one.
    auto data = engine::makeRef<skeleton::SkeletonData>();
    data->addEvent({"blip", 0, 0.f, ""});
    std::vector<skeleton::Event> keys(1);
    keys[0].data = &data->events().front();
    keys[0].time = 1e-30f;
    data->addAnimation(skeleton::Animation("tiny", {}, std::move(keys)));
    auto tiny = engine::makeRef<AnimationState>(data.get());
    completes = events = 0;
    tiny->setListener([&](const TrackEvent& e) {
        completes += e.type == TrackEventType::Complete;
        events += e.type == TrackEventType::Event;
    });
    tiny->setAnimation(0, "tiny", true);
    tiny->update(1.f);
    tiny->update(1.f);
    EXPECT_EQ(1, completes);
    EXPECT_EQ(1, events);
}

}  // namespace
