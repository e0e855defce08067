// The sound service: effects by key, the saved mute switches in both muting modes, and what
// pausing and resuming (the background, the host's audio events) leave audible.

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/utils/FyxUtils.h"
#include "FyxUtilsFixture.h"

namespace fyxtest {
namespace {

using Call = engine::RecordingAudioBackend::Kind;

// Drives the static FyxUtils calls and checks them against two records: what the recording backend
// was told to do, and what the settings store holds. Both muting modes are covered; volume mode is
// in force until setVolume0ToMute(false) selects pause mode.
class FyxSoundTest : public FyxUtilsTestBase {
protected:
    engine::RecordingAudioBackend& audio() { return stage.audio(); }
    engine::SettingsStore& store() { return engine::SettingsStore::shared(); }
    /// A fresh run of the game: the in-memory switches are read again from the store.
    void restartGame() { FyxUtils::resetSound(); }
};

TEST_F(FyxSoundTest, EffectKeysAreFileNamesWithoutFolderAndExtension) {
    struct Case {
        const char* file;
        const char* key;
    };
    // The last two rows are the edge cases: the dot in folder "a.b" is not an extension, so the
    // key is "c", and "x.y.mp3" loses only what follows its last dot, giving "x.y".
    const Case cases[] = {
        {"sound/button.mp3", "button"}, {"sound/camera.wav", "camera"}, {"button.mp3", "button"},
        {"sound/noext", "noext"},       {"a.b/c", "c"},                 {"sound/x.y.mp3", "x.y"},
    };
    for (const Case& c : cases) EXPECT_EQ(FyxUtils::effectKeyForFile(c.file), c.key) << c.file;
}

TEST_F(FyxSoundTest, RegistryPlaysByKeyAndAddsOnceOnly) {
    FyxUtils::addEffect("sound/button.mp3");
    FyxUtils::addEffectOnce("sound/button.mp3");
    FyxUtils::addEffectOnce("sound/camera.wav");
    FyxUtils::addEffect("click", "sound/button2.mp3");
    // Indices follow the order of adding. Had the repeated button.mp3 been added again, "camera"
    // would be at 2 instead of 1.
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("button"), 0);
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("camera"), 1);
    // The given key replaces the one from the file name, which would have been "button2".
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("click"), 2);
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("nope"), -1);
    // Registering a file also preloads it, before it is first played.
    EXPECT_TRUE(audio().preloaded().count("sound/camera.wav"));

    const engine::SoundId id = FyxUtils::playEffect("camera");
    EXPECT_NE(id, engine::kInvalidSoundId);
    // Played as a loop so that it is still running when clearEffect() is tested below.
    EXPECT_NE(FyxUtils::playEffect("click", true), engine::kInvalidSoundId);
    EXPECT_EQ(FyxUtils::playEffect("nope"), engine::kInvalidSoundId);
    // Three effects give the valid indices 0 to 2, so 3 and -1 lie just outside either end. The
    // force variant ignores the mute switch but not the range.
    EXPECT_EQ(FyxUtils::playEffectByIndex(3), engine::kInvalidSoundId);
    EXPECT_EQ(FyxUtils::playEffectForceByIndex(-1), engine::kInvalidSoundId);
    // The three rejected plays never reached the backend, so just the two valid ones are listed,
    // by file and not by key.
    EXPECT_EQ(audio().played(), (std::vector<std::string>{"sound/camera.wav", "sound/button2.mp3"}));
    // A running effect can be looked up by its id; after stopEffect() the same id finds nothing.
    EXPECT_TRUE(audio().effect(id));
    FyxUtils::stopEffect(id);
    EXPECT_FALSE(audio().effect(id));

    FyxUtils::clearEffect();
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("button"), -1);
    EXPECT_TRUE(audio().preloaded().empty());
    EXPECT_TRUE(audio().playing().empty()) << "unloading stops the loop";
}

TEST_F(FyxSoundTest, FreshInstallHasMusicAndEffectsOn) {
    EXPECT_FALSE(FyxUtils::getIsBGMusicMute());
    EXPECT_FALSE(FyxUtils::getIsEffectMute());
    // Reading a switch falls back to its default without writing that default to the store.
    EXPECT_FALSE(store().has("isBGMusicMute"));
}

TEST_F(FyxSoundTest, SwitchesAreSavedAndReadBackByTheNextRun) {
    FyxUtils::setIsBGMusicMute(true);
    FyxUtils::setIsEffectMute(true);
    EXPECT_EQ(store().getInt("isBGMusicMute"), 1);
    EXPECT_EQ(store().getInt("isEffectMute"), 1);
    // Without this the getters could answer from memory, and the test would prove nothing about
    // the store.
    restartGame();
    EXPECT_TRUE(FyxUtils::getIsBGMusicMute());
    EXPECT_TRUE(FyxUtils::getIsEffectMute());
    FyxUtils::setIsEffectMute(false);
    EXPECT_EQ(store().getInt("isEffectMute"), 0);
    // Only 1 means muted.
    store().setInt("isBGMusicMute", 2);
    restartGame();
    EXPECT_FALSE(FyxUtils::getIsBGMusicMute());
}

TEST_F(FyxSoundTest, SettingASwitchToItsValueDoesNothing) {
    FyxUtils::setIsEffectMute(false);
    FyxUtils::setIsBGMusicMute(false);
    // With no change of value, neither the backend nor the store is touched, so a fresh install
    // keeps no entry for the switch.
    EXPECT_TRUE(audio().calls().empty());
    EXPECT_FALSE(store().has("isEffectMute"));
}

TEST_F(FyxSoundTest, MutedEffectsPlaySilentlyInVolumeModeAndNotAtAllInPauseMode) {
    FyxUtils::addEffect("sound/button.mp3");
    FyxUtils::setIsEffectMute(true);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.f);
    // In volume mode a muted effect really starts and has a valid id; it is silent only because
    // the effects volume is 0.
    EXPECT_NE(FyxUtils::playEffect("button"), engine::kInvalidSoundId);
    EXPECT_EQ(audio().played().size(), 1u);
    // Checked again after the play, since starting an effect must not put the volume back up.
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.f);
    FyxUtils::setIsEffectMute(false);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1.f);

    // The mode is changed while effects are on, so the next mute acts purely by pause mode.
    FyxUtils::setVolume0ToMute(false);
    FyxUtils::setIsEffectMute(true);
    // In pause mode the play is refused before it reaches the backend: the id is invalid and the
    // played list stays at 1.
    EXPECT_EQ(FyxUtils::playEffect("button"), engine::kInvalidSoundId);
    EXPECT_EQ(audio().played().size(), 1u);
    EXPECT_NE(FyxUtils::playEffectForce("button"), engine::kInvalidSoundId) << "force ignores the switch";
    EXPECT_EQ(audio().played().size(), 2u);
}

TEST_F(FyxSoundTest, MutingAPlayingLoopPausesOrSilencesItAndUnmutingBringsItBack) {
    FyxUtils::addEffect("sound/button.mp3");
    FyxUtils::setVolume0ToMute(false);
    // A loop does not end by itself, so it is still there when the switch is turned on and off.
    const engine::SoundId id = FyxUtils::playEffect("button", true);
    FyxUtils::setIsEffectMute(true);
    // Asserted because the result is dereferenced next. Muting must keep the effect under its id;
    // a stopped one could not be brought back.
    ASSERT_TRUE(audio().effect(id));
    EXPECT_TRUE(audio().effect(id)->paused);
    FyxUtils::setIsEffectMute(false);
    EXPECT_FALSE(audio().effect(id)->paused);
}

TEST_F(FyxSoundTest, MusicMutedInVolumeModePlaysAtZeroAndComesBackAtTheStoredVolume) {
    FyxUtils::setBackgroundMusicVolume(0.7f);
    // From here two volumes exist side by side: the stored one, which the getter answers, and the
    // backend's, which is 0 while muted.
    FyxUtils::setIsBGMusicMute(true);
    FyxUtils::playBackgroundMusic("sound/background1.mp3");
    EXPECT_TRUE(audio().music().playing);
    // The track runs while muted, so unmuting needs only a volume change and no new start.
    EXPECT_FALSE(audio().isMusicAudible());
    FyxUtils::setBackgroundMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.f) << "a volume change while muted stays silent";
    EXPECT_FLOAT_EQ(FyxUtils::getBackgroundMusicVolume(), 0.5f);
    FyxUtils::setIsBGMusicMute(false);
    EXPECT_TRUE(audio().isMusicAudible());
    // Unmuting applies the latest stored volume, 0.5, and not the 0.7 that was set when the mute
    // began.
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.5f);
}

TEST_F(FyxSoundTest, MusicMutedInPauseModeStartsOnlyWhenUnmuted) {
    FyxUtils::setVolume0ToMute(false);
    FyxUtils::setIsBGMusicMute(true);
    FyxUtils::playBackgroundMusic("sound/background2.mp3");
    // The request is remembered without a play reaching the backend; unmuting then starts that
    // very file, looped.
    EXPECT_TRUE(audio().calls(Call::PlayMusic).empty());
    FyxUtils::setIsBGMusicMute(false);
    ASSERT_EQ(audio().calls(Call::PlayMusic).size(), 1u);
    EXPECT_EQ(audio().music().path, "sound/background2.mp3");
    EXPECT_TRUE(audio().music().loop);
    EXPECT_TRUE(audio().isMusicAudible());
}

TEST_F(FyxSoundTest, UnmutingResumesUnlessTheMusicChangedMeanwhile) {
    FyxUtils::setVolume0ToMute(false);
    FyxUtils::playBackgroundMusic("sound/background1.mp3");
    FyxUtils::setIsBGMusicMute(true);
    EXPECT_TRUE(audio().music().paused);
    FyxUtils::setIsBGMusicMute(false);
    // The one PlayMusic is the original start, so the track went on from where it was paused.
    EXPECT_EQ(audio().calls(Call::ResumeMusic).size(), 1u);
    EXPECT_EQ(audio().calls(Call::PlayMusic).size(), 1u);

    FyxUtils::setIsBGMusicMute(true);
    // This drops the paused state that a resume would need, so the next unmute has to play the
    // track anew, which brings the PlayMusic count to 2.
    FyxUtils::pauseMusic();  // the game went to the background while muted
    FyxUtils::setIsBGMusicMute(false);
    EXPECT_EQ(audio().calls(Call::PlayMusic).size(), 2u) << "started again from the beginning";
    EXPECT_TRUE(audio().isMusicAudible());
}

TEST_F(FyxSoundTest, BackgroundPausesEffectsAndForegroundBringsThemBack) {
    FyxUtils::addEffect("sound/button.mp3");
    FyxUtils::playBackgroundMusic("sound/background1.mp3");
    const engine::SoundId loop = FyxUtils::playEffect("button", true);
    FyxUtils::pauseMusic();
    // Music and effects are treated differently here: the music is no longer playing and must be
    // started again, while the loop is merely paused and continues under the same id.
    EXPECT_FALSE(audio().music().playing);
    ASSERT_TRUE(audio().effect(loop)) << "the ambient loop is paused, not stopped";
    EXPECT_TRUE(audio().effect(loop)->paused);
    FyxUtils::resumeMusic();
    EXPECT_TRUE(audio().isMusicAudible());
    EXPECT_EQ(audio().calls(Call::PlayMusic).size(), 2u) << "the track restarts";
    EXPECT_FALSE(audio().effect(loop)->paused);
}

TEST_F(FyxSoundTest, ForegroundKeepsMutedSoundsMuted) {
    FyxUtils::setVolume0ToMute(false);
    FyxUtils::addEffect("sound/button.mp3");
    FyxUtils::playBackgroundMusic("sound/background1.mp3");
    // Effects are still on at this point, so the loop is audible until the switch below pauses it.
    const engine::SoundId loop = FyxUtils::playEffectForce("button", true);
    FyxUtils::setIsBGMusicMute(true);
    FyxUtils::setIsEffectMute(true);
    FyxUtils::pauseMusic();
    FyxUtils::resumeMusic();
    EXPECT_FALSE(audio().isMusicAudible());
    // The single play is the one from before the mute: resumeMusic() looks at the switch and
    // starts nothing.
    EXPECT_EQ(audio().calls(Call::PlayMusic).size(), 1u);
    // The loop was paused twice, by the switch and by pauseMusic(); coming back undoes just the
    // second, as the switch is still on.
    EXPECT_TRUE(audio().effect(loop)->paused);
}

TEST_F(FyxSoundTest, StoppedMusicIsNotRestartedByResume) {
    FyxUtils::playBackgroundMusic("sound/background1.mp3");
    FyxUtils::stopBackgroundMusic();
    EXPECT_FALSE(audio().music().playing);
    FyxUtils::resumeMusic();
    EXPECT_FALSE(audio().music().playing);
    // The second half repeats the check in pause mode, where unmuting can itself start a
    // remembered track. Stopping has to forget the track, or it would begin to play here.
    FyxUtils::setVolume0ToMute(false);
    FyxUtils::setIsBGMusicMute(true);
    FyxUtils::setIsBGMusicMute(false);
    EXPECT_FALSE(audio().music().playing) << "unmuting starts nothing when no music was playing";
}

TEST_F(FyxSoundTest, DirectPauseAndResumeIgnoreTheSwitches) {
    FyxUtils::setVolume0ToMute(false);
    FyxUtils::playBackgroundMusic("sound/background1.mp3");
    FyxUtils::setIsBGMusicMute(true);
    // Unlike resumeMusic(), which stays silent while muted, this acts on the music directly, so it
    // is heard with the switch still on.
    FyxUtils::resumeBackgroundMusic();
    EXPECT_TRUE(audio().isMusicAudible());
    FyxUtils::pauseBackgroundMusic();
    EXPECT_TRUE(audio().music().paused);
}

}  // namespace
}  // namespace fyxtest
