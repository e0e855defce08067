// The audio interface the game calls, through the recording back-end: what the player would hear
// after each sequence of calls, ids, bad input, shutting down and the game-thread rule.
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <thread>

#include "support/ScratchFolder.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/GameThread.h"
#include "engine/io/FileUtils.h"

using engine::AudioEngine;
using engine::kInvalidSoundId;
using engine::RecordingAudioBackend;
using engine::SoundId;
using enginetest::LogCapture;
using enginetest::ScratchFolder;
using Kind = RecordingAudioBackend::Kind;

namespace {

/// An engine of its own with a recording back-end, and a scratch folder as the only search
/// folder holding the sounds the tests name (relative names, as the game gives them).
class AudioEngineTest : public ::testing::Test {
protected:
    // The search path list belongs to the shared FileUtils, not to the fixture, so it is saved
    // before being replaced; in the other order TearDown would put the scratch folder back instead
    // of the real list.
    void SetUp() override {
        savedSearchPaths_ = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({scratch.path()});
        // The tests' sounds only have to exist under the scratch folder, as the recording back-end
        // never decodes them. A name left out of this list counts as a missing file, which some
        // tests rely on.
        for (const char* name : {"sound/background3.mp3", "sound/background4.mp3", "sound/camera.wav",
                                 "sound/underwater_background.mp3", "sound/p002_water.mp3"}) {
            scratch.write(name, "not decoded by the recording back-end");
        }
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // The engine owns the back-end from here on, so rec is only valid until a test ends the
        // engine or installs another back-end.
        auto backend = std::make_unique<RecordingAudioBackend>();
        rec = backend.get();
        audio.setBackend(std::move(backend));
    }
    // Runs even when an assertion ended the test early, so the scratch folder never stays behind
    // as the search folder of later tests.
    void TearDown() override { engine::FileUtils::shared().setSearchPaths(savedSearchPaths_); }

    ScratchFolder scratch;
    AudioEngine audio;
    RecordingAudioBackend* rec = nullptr;

private:
    std::vector<std::string> savedSearchPaths_;
};

// One engine goes through a chain of states, and each block starts from what the block before it
// left. Reordering blocks changes what the later expectations mean: the rewind after a plain stop,
// for instance, needs the track chosen at the top.
TEST_F(AudioEngineTest, MusicFollowsPlayPauseResumeStopRewindAndTrackChanges) {
    audio.playBackgroundMusic("sound/background3.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(rec->music().path, "sound/background3.mp3");
    EXPECT_TRUE(rec->music().loop);

    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "paused music is not playing";
    EXPECT_TRUE(rec->music().paused);
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    // Stopping keeps the track, so rewinding plays it again from the start.
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.rewindBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(rec->music().path, "sound/background3.mp3");

    // A new track replaces the old one; the one-shot setting is its own.
    audio.playBackgroundMusic("sound/background4.mp3", false);
    EXPECT_EQ(rec->music().path, "sound/background4.mp3");
    EXPECT_FALSE(rec->music().loop);

    // Releasing the data forgets the track: nothing is left to rewind.
    audio.stopBackgroundMusic(true);
    audio.rewindBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // An empty path is how the recorder shows that no track is held, in contrast to the plain stop
    // above, after which the path was still known.
    EXPECT_EQ(rec->music().path, "");

    // Pausing or resuming with nothing playing starts nothing.
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

// Every case goes through both setters, so music and effects must clamp alike: 3 is kept as 1,
// -0.5 as 0, and 0.25 passes unchanged.
TEST_F(AudioEngineTest, VolumesAreClampedToZeroToOneAndKept) {
    struct Case {
        float given;
        float kept;
    };
    // Infinity clamps to the upper end like any value that is too large. NaN compares false with
    // everything, so a plain min/max clamp could let it through or pick either end depending on
    // argument order; the table fixes the answer as 0, silence.
    const Case cases[] = {{0.25f, 0.25f}, {0.f, 0.f}, {1.f, 1.f}, {-0.5f, 0.f}, {3.f, 1.f},
                          {std::numeric_limits<float>::infinity(), 1.f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    // The starting volumes have to be read before the loop, which overwrites both.
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.f);
    for (const auto& c : cases) {
        audio.setBackgroundMusicVolume(c.given);
        audio.setEffectsVolume(c.given);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), c.kept) << c.given;
        EXPECT_EQ(audio.getEffectsVolume(), c.kept) << c.given;
        // The effects volume was set last, so the newest recorded call is that one. For a given 3
        // it must carry 1, not 3.
        EXPECT_EQ(rec->calls().back().volume, c.kept) << "the back-end receives the clamped value";
    }
}

TEST_F(AudioEngineTest, EffectIdsAreUniqueNeverReservedAndSurviveBackendSwaps) {
    // Collects each id handed out in this test; a repeated id would not enlarge the set, so the
    // size check of 500 proves that they all differ.
    std::set<SoundId> ids;
    for (int i = 0; i < 500; ++i) {
        SoundId id = audio.playEffect("sound/p002_water.mp3");
        EXPECT_NE(id, 0u);
        EXPECT_NE(id, kInvalidSoundId);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 500u);

    // Another back-end, and another engine, never answer an id already given out: a stale id
    // kept across a swap cannot reach a new sound.
    audio.setBackend(std::make_unique<RecordingAudioBackend>());
    AudioEngine other;
    other.setBackend(std::make_unique<RecordingAudioBackend>());
    // insert answers false in second when the id is already in the set. Numbering that restarted
    // with each back-end or each engine would repeat one of the first 500 and fail here.
    EXPECT_TRUE(ids.insert(audio.playEffect("sound/camera.wav")).second);
    EXPECT_TRUE(ids.insert(other.playEffect("sound/camera.wav")).second);
}

// Three plays overlap, and only the middle one is stopped, so a stop that hit a neighbour or
// everything would show in the other two.
TEST_F(AudioEngineTest, StopByIdStopsOnlyThatPlayAndStaleOrInvalidIdsAreHarmless) {
    SoundId ambience = audio.playEffect("sound/underwater_background.mp3", true);
    SoundId voice = audio.playEffect("sound/camera.wav");
    SoundId water = audio.playEffect("sound/p002_water.mp3", true);

    audio.stopEffect(voice);
    EXPECT_FALSE(audio.isEffectPlaying(voice));
    EXPECT_TRUE(audio.isEffectPlaying(ambience));
    EXPECT_TRUE(audio.isEffectPlaying(water));

    // Covers a play already stopped, both reserved values and an id far from those given out. Each
    // one is tried with stop, pause and resume, and none may touch the two loops still running.
    for (SoundId id : {voice, kInvalidSoundId, SoundId{0}, SoundId{ambience + 1000}}) {
        audio.stopEffect(id);
        audio.pauseEffect(id);
        audio.resumeEffect(id);
    }
    // This is an ASSERT because the next lines index the list; with fewer than two entries they
    // would read past its end. The order is the order of starting, with the stopped voice gone
    // from between the two.
    ASSERT_EQ(rec->playing().size(), 2u);
    EXPECT_EQ(rec->playing()[0].id, ambience);
    EXPECT_EQ(rec->playing()[1].id, water);
    EXPECT_FALSE(rec->playing()[0].paused);
    EXPECT_FALSE(rec->playing()[1].paused);
    // The unknown id comes last in the loop, so it must be the last stop recorded: the engine
    // passes ids on without filtering and leaves it to the back-end to ignore them.
    EXPECT_EQ(rec->calls(Kind::StopEffect).back().id, ambience + 1000) << "every call reaches the back-end";

    audio.pauseEffect(water);
    EXPECT_TRUE(rec->effect(water)->paused);
    EXPECT_TRUE(audio.isEffectPlaying(water)) << "a paused play still counts as playing";
    audio.resumeEffect(water);
    EXPECT_FALSE(rec->effect(water)->paused);

    // Unlike playing(), played() is a history: the camera sound stays in it although it was
    // stopped.
    EXPECT_EQ(rec->played(), (std::vector<std::string>{"sound/underwater_background.mp3", "sound/camera.wav",
                                                       "sound/p002_water.mp3"}));
}

TEST_F(AudioEngineTest, PauseAllAndResumeAllCoverEveryPlayAndStopAllEndsThem) {
    SoundId loop = audio.playEffect("sound/underwater_background.mp3", true);
    SoundId once = audio.playEffect("sound/camera.wav");
    // Paused on its own before the pause of everything, so the later resume also shows that a
    // single pause is not remembered separately: resuming all wakes this play too.
    audio.pauseEffect(once);
    audio.pauseAllEffects();
    EXPECT_TRUE(rec->effect(loop)->paused);
    EXPECT_TRUE(rec->effect(once)->paused);

    // A sound started while everything is paused is heard.
    SoundId later = audio.playEffect("sound/p002_water.mp3");
    EXPECT_FALSE(rec->effect(later)->paused);

    audio.resumeAllEffects();
    for (const auto& e : rec->playing()) EXPECT_FALSE(e.paused) << e.path;

    audio.stopAllEffects();
    EXPECT_TRUE(rec->playing().empty());
    EXPECT_FALSE(audio.isEffectPlaying(loop));
}

// Volume 0 must act as neither a stop nor a pause. If it ended the loop, nothing would be left to
// hear once the volume is back at 1, as the game does not start it again.
TEST_F(AudioEngineTest, MutedLoopKeepsPlayingAndIsHeardAgainWhenTheVolumeReturns) {
    SoundId loop = audio.playEffect("sound/underwater_background.mp3", true);
    audio.setEffectsVolume(0.f);
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    EXPECT_EQ(rec->effectsVolume(), 0.f);
    audio.setEffectsVolume(1.f);
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    EXPECT_FALSE(rec->effect(loop)->paused);
    EXPECT_EQ(rec->effectsVolume(), 1.f);
}

TEST_F(AudioEngineTest, MissingFileAnswersInvalidIsRecordedAndLoggedOnce) {
    LogCapture logs;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(audio.playEffect("sound/p008_arrow.mp3"), kInvalidSoundId);
    // Three failed plays give one line, so a sound requested again and again cannot flood the log.
    EXPECT_EQ(logs.count(), 1u) << logs.dump();
    EXPECT_TRUE(logs.has({"sound/p008_arrow.mp3"})) << logs.dump();

    // The recorder keeps failed attempts too, with the invalid id as their answer, while played()
    // and playing() list only sounds that started.
    auto attempts = rec->calls(Kind::PlayEffect);
    ASSERT_EQ(attempts.size(), 3u);
    EXPECT_EQ(attempts[0].path, "sound/p008_arrow.mp3");
    EXPECT_EQ(attempts[0].id, kInvalidSoundId);
    EXPECT_TRUE(rec->played().empty());
    EXPECT_TRUE(rec->playing().empty());

    // A missing track stops the one before it: the game asked for a change of music.
    audio.playBackgroundMusic("sound/background3.mp3", true);
    audio.playBackgroundMusic("sound/background9.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(logs.has({"sound/background9.mp3"})) << logs.dump();

    // Names that climb out of the search folders are refused like missing ones.
    EXPECT_EQ(audio.playEffect("../escape.mp3"), kInvalidSoundId);
}

TEST_F(AudioEngineTest, UnloadStopsThePlaysOfThatFileOnly) {
    audio.preloadEffect("sound/p002_water.mp3");
    audio.preloadEffect("sound/camera.wav");
    // This file is not in the scratch folder, so the preload fails and the name must be absent
    // from the set below.
    audio.preloadEffect("sound/none.wav");
    EXPECT_EQ(rec->preloaded(), (std::set<std::string>{"sound/camera.wav", "sound/p002_water.mp3"}));

    SoundId water = audio.playEffect("sound/p002_water.mp3", true);
    SoundId camera = audio.playEffect("sound/camera.wav", true);
    // Unloading does two things, both checked: it ends the running play of that file and takes the
    // file off the preloaded set, leaving camera.wav untouched in both respects.
    audio.unloadEffect("sound/p002_water.mp3");
    EXPECT_FALSE(audio.isEffectPlaying(water));
    EXPECT_TRUE(audio.isEffectPlaying(camera));
    EXPECT_EQ(rec->preloaded(), (std::set<std::string>{"sound/camera.wav"}));
}

TEST_F(AudioEngineTest, AfterEndEveryCallIsAHarmlessNoOpUntilABackendIsInstalled) {
    // Both values differ from the default of 1, so reading 0.5 and 0 after the end shows that they
    // were kept and not reset.
    audio.setBackgroundMusicVolume(0.5f);
    audio.setEffectsVolume(0.f);
    audio.playBackgroundMusic("sound/background3.mp3", true);
    SoundId before = audio.playEffect("sound/camera.wav", true);
    audio.end();  // frees the recording back-end: rec is gone
    // Cleared so that an accidental use later in this test fails on a null pointer instead of
    // reading freed memory.
    rec = nullptr;

    EXPECT_TRUE(audio.hasEnded());
    EXPECT_EQ(audio.backend(), nullptr) << "an ended engine does not make a default back-end";
    EXPECT_EQ(audio.playEffect("sound/camera.wav"), kInvalidSoundId);
    EXPECT_FALSE(audio.isEffectPlaying(before));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.stopEffect(before);
    audio.stopAllEffects();
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.playBackgroundMusic("sound/background3.mp3", true);
    audio.rewindBackgroundMusic();
    // Ignored like the other calls after the end: the effects volume read below is still the 0 set
    // before it, not 1.
    audio.setEffectsVolume(1.f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.f);
    // Ending twice is allowed and changes nothing.
    audio.end();

    auto backend = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* fresh = backend.get();
    // Installing a back-end is what brings an ended engine back: hasEnded turns false and effects
    // get real ids again.
    audio.setBackend(std::move(backend));
    EXPECT_FALSE(audio.hasEnded());
    EXPECT_NE(audio.playEffect("sound/camera.wav"), kInvalidSoundId);
    EXPECT_EQ(fresh->played().size(), 1u);
}

TEST_F(AudioEngineTest, CallsFromAnotherThreadAreRefusedAndLogged) {
    // Makes the test's own thread the game thread, so the worker started below is certain to be a
    // different one.
    engine::GameThread::adoptCurrent();
    LogCapture logs;
    // Starts as 0 and not as kInvalidSoundId, so the expected value has to come from the worker's
    // call.
    SoundId answered = 0;
    // The join comes before any check, so the worker's write to answered and its log lines are
    // complete when they are read.
    std::thread([&] {
        answered = audio.playEffect("sound/camera.wav");
        audio.playBackgroundMusic("sound/background3.mp3", true);
    }).join();
    EXPECT_EQ(answered, kInvalidSoundId);
    EXPECT_TRUE(rec->calls().empty()) << "the back-end is never reached off the game thread";
    EXPECT_TRUE(logs.has({"playEffect", "game thread"})) << logs.dump();
    EXPECT_TRUE(logs.has({"playBackgroundMusic", "game thread"})) << logs.dump();
}

TEST_F(AudioEngineTest, SharedEngineForwardsToTheInstalledBackend) {
    auto backend = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* shared = backend.get();
    AudioEngine::shared().setBackend(std::move(backend));
    SoundId id = AudioEngine::shared().playEffect("sound/camera.wav");
    AudioEngine::shared().stopEffect(id);
    // Exactly two calls also shows that installing a back-end is not itself recorded. The ASSERT
    // guards the indexing that follows.
    ASSERT_EQ(shared->calls().size(), 2u);
    EXPECT_EQ(shared->calls()[0].kind, Kind::PlayEffect);
    EXPECT_EQ(shared->calls()[0].id, id);
    EXPECT_EQ(shared->calls()[1].kind, Kind::StopEffect);
    EXPECT_EQ(shared->played(), std::vector<std::string>{"sound/camera.wav"});
    AudioEngine::shared().setBackend(nullptr);  // back to the default for whoever comes next
}

}  // namespace
