// The SDL2_mixer back-end on SDL's dummy audio driver (no sound card): real MP3 and WAV decoding,
// channel bookkeeping against what SDL_mixer reports, bad files, and a device that cannot open.
// Assertions are on play/stop state, which the dummy driver does not change behind the test's
// back; the one test that needs a sound to end by itself polls for at most two seconds.
#include "engine/audio/MixerAudioBackend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "support/ScratchFolder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "support/SoundFiles.h"

using engine::AudioEngine;
using engine::kInvalidSoundId;
using engine::MixerAudioBackend;
using engine::SoundId;
using enginetest::LogCapture;
using enginetest::ScratchFolder;

namespace {

/// The committed 0.3 s MP3 tone (see fixtures/README.md).
std::string toneMp3() { return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / "tone440.mp3").string(); }

/// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

/// The dummy driver, the shared engine kept off the device (SDL_mixer has one device; a mixer
/// made by the shared engine elsewhere would make ours silent), and sound files in a scratch
/// folder: a 2 s tone (outlasts any test step), a 30 ms blip (ends quickly on its own).
class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioEngine::shared().setBackend(std::make_unique<engine::RecordingAudioBackend>());
        tone = scratch.write("tone.wav", test::toneWav(2.0));
        blip = scratch.write("blip.wav", test::toneWav(0.03, 880.0, 44100, 2));
    }
    void TearDown() override { AudioEngine::shared().setBackend(nullptr); }

    /// The back-end on the dummy driver (a failure to open is reported with its reason).
    std::unique_ptr<MixerAudioBackend> open() {
        auto mixer = std::make_unique<MixerAudioBackend>();
        EXPECT_TRUE(mixer->isOpen()) << mixer->failure();
        return mixer;
    }

    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    ScratchFolder scratch;
    std::string tone;
    std::string blip;
};

TEST_F(AudioMixerTest, RealMp3AndGeneratedWavPlayAsEffectsUntilStopped) {
    AudioEngine audio;
    audio.setBackend(open());
    auto* mixer = static_cast<MixerAudioBackend*>(audio.backend());
    ASSERT_TRUE(mixer->isOpen());

    SoundId mp3 = audio.playEffect(toneMp3(), true);  // looping: the 0.3 s tone cannot end mid-test
    SoundId wav = audio.playEffect(tone);
    ASSERT_NE(mp3, kInvalidSoundId);
    ASSERT_NE(wav, kInvalidSoundId);
    EXPECT_TRUE(audio.isEffectPlaying(mp3));
    EXPECT_TRUE(audio.isEffectPlaying(wav));
    EXPECT_EQ(Mix_Playing(-1), 2);

    audio.stopEffect(mp3);
    EXPECT_FALSE(audio.isEffectPlaying(mp3));
    EXPECT_TRUE(audio.isEffectPlaying(wav));
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.stopEffect(wav);
    EXPECT_EQ(Mix_Playing(-1), 0);

    // One decoded copy per file, whatever name reaches it.
    std::vector<std::string> saved = engine::FileUtils::shared().getSearchPaths();
    engine::FileUtils::shared().setSearchPaths({scratch.path()});
    SoundId relative = audio.playEffect("tone.wav");
    engine::FileUtils::shared().setSearchPaths(saved);
    EXPECT_TRUE(audio.isEffectPlaying(relative));
    EXPECT_EQ(mixer->cachedEffectCount(), 2u);

    audio.unloadEffect(tone);
    EXPECT_FALSE(audio.isEffectPlaying(relative)) << "unloading stops the plays of that file";
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(mixer->cachedEffectCount(), 1u);
}

TEST_F(AudioMixerTest, StaleIdNeverReachesANewerSoundOnTheSameChannel) {
    auto mixer = open();
    ASSERT_TRUE(mixer->isOpen());

    // Stopped by the game: channel 0 is free again and the next sound takes it.
    ASSERT_TRUE(mixer->playEffect(1, tone, true));
    mixer->stopEffect(1);
    ASSERT_TRUE(mixer->playEffect(2, tone, true));
    mixer->stopEffect(1);
    mixer->pauseEffect(1);
    EXPECT_TRUE(mixer->isEffectPlaying(2));
    EXPECT_FALSE(mixer->isEffectPlaying(1));
    EXPECT_EQ(Mix_Paused(-1), 0);
    mixer->stopEffect(2);

    // Ended by itself (reported from the audio thread): the same must hold.
    ASSERT_TRUE(mixer->playEffect(3, blip, false));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (mixer->isEffectPlaying(3) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(mixer->isEffectPlaying(3)) << "the end of a one-shot sound was never noticed";
    ASSERT_TRUE(mixer->playEffect(4, tone, true));
    mixer->stopEffect(3);
    EXPECT_TRUE(mixer->isEffectPlaying(4));
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(AudioMixerTest, ChannelsGrowOnDemandAndTheEffectsVolumeCoversEveryChannel) {
    auto mixer = open();
    ASSERT_TRUE(mixer->isOpen());
    mixer->setEffectsVolume(0.5f);

    const int loops = 3 * MixerAudioBackend::kInitialChannels;
    for (SoundId id = 1; id <= loops; ++id) ASSERT_TRUE(mixer->playEffect(id, tone, true)) << id;
    EXPECT_GE(mixer->channelCount(), loops);
    EXPECT_EQ(Mix_Playing(-1), loops);
    // Mix_Volume(-1, -1) answers the mean over all channels: added channels must not be at full.
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME / 2);

    // Muted loops keep playing and are heard again when the volume returns.
    mixer->setEffectsVolume(0.f);
    EXPECT_EQ(Mix_Volume(-1, -1), 0);
    EXPECT_EQ(Mix_Playing(-1), loops);
    mixer->setEffectsVolume(1.f);
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME);

    mixer->pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), loops);
    mixer->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);

    // At the limit a play is refused with a log line, and nothing already playing is cut.
    for (SoundId id = loops + 1; id <= MixerAudioBackend::kMaxChannels; ++id) {
        ASSERT_TRUE(mixer->playEffect(id, tone, true)) << id;
    }
    LogCapture logs;
    EXPECT_FALSE(mixer->playEffect(MixerAudioBackend::kMaxChannels + 1, tone, true));
    EXPECT_TRUE(logs.has({"voices are busy", tone})) << logs.dump();
    EXPECT_EQ(Mix_Playing(-1), MixerAudioBackend::kMaxChannels);

    mixer->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(mixer->isEffectPlaying(1));
    EXPECT_TRUE(mixer->playEffect(1000, tone, false)) << "stopped channels are reused";
}

TEST_F(AudioMixerTest, MusicPlaysTheMp3AndFollowsPauseResumeVolumeStopAndRewind) {
    auto mixer = open();
    ASSERT_TRUE(mixer->isOpen());

    mixer->setMusicVolume(0.25f);
    mixer->playMusic(toneMp3(), true);
    EXPECT_TRUE(mixer->isMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4) << "a volume set before the track applies to it";

    mixer->pauseMusic();
    EXPECT_FALSE(mixer->isMusicPlaying());
    EXPECT_EQ(Mix_PausedMusic(), 1);
    mixer->resumeMusic();
    EXPECT_TRUE(mixer->isMusicPlaying());

    mixer->stopMusic(false);
    EXPECT_FALSE(mixer->isMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    mixer->rewindMusic();
    EXPECT_TRUE(mixer->isMusicPlaying()) << "a stop that keeps the data can be rewound";

    mixer->pauseMusic();
    mixer->rewindMusic();
    EXPECT_TRUE(mixer->isMusicPlaying()) << "rewinding a paused track plays it";

    // A preloaded track is what the next play uses; another file replaces the current one.
    mixer->preloadMusic(tone);
    mixer->playMusic(tone, false);
    EXPECT_TRUE(mixer->isMusicPlaying());

    mixer->stopMusic(true);
    mixer->rewindMusic();
    EXPECT_FALSE(mixer->isMusicPlaying()) << "released data leaves nothing to rewind";
}

TEST_F(AudioMixerTest, BadOrMissingFilesAreLoggedOncePlayNothingAndStopTheMusic) {
    std::mt19937 random(20240601);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    std::string wavHeader = test::toneWav(0.5).substr(0, 44);

    struct Case {
        const char* name;
        std::string content;
        bool write;  // false: the file does not exist
        bool asMusic;  // also tried as a track (SDL's WAV track reader accepts empty data: it
                       // "plays" and ends at once, so the WAV cases are effects only)
    };
    const Case cases[] = {
        {"noise.mp3", noise, true, true},
        {"page.mp3", "<html><body>404 Not Found</body></html>", true, true},
        {"empty.mp3", "", true, true},
        {"missing.mp3", "", false, true},
        {"silent.wav", test::wavBytes({}, 22050, 1), true, false},
        {"cut.wav", wavHeader, true, false},  // a header announcing samples that are not there
    };

    auto mixer = open();
    ASSERT_TRUE(mixer->isOpen());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = scratch / c.name;
        if (c.write) scratch.write(c.name, c.content);

        LogCapture logs;
        EXPECT_FALSE(mixer->playEffect(1, path, false));
        EXPECT_FALSE(mixer->playEffect(2, path, true));
        mixer->preloadEffect(path);
        EXPECT_TRUE(logs.has({path})) << logs.dump();
        EXPECT_EQ(logs.count(), 1u) << "a bad file is reported once\n" << logs.dump();
        EXPECT_EQ(Mix_Playing(-1), 0);
        if (!c.asMusic) continue;

        mixer->playMusic(toneMp3(), true);
        ASSERT_TRUE(mixer->isMusicPlaying());
        mixer->playMusic(path, true);
        EXPECT_FALSE(mixer->isMusicPlaying()) << "the previous track stops";
    }
    EXPECT_EQ(mixer->cachedEffectCount(), 0u);
}

TEST_F(AudioMixerTest, ADeviceThatCannotOpenRunsSilentWithOneLogLine) {
    ScopedEnv badDriver("SDL_AUDIODRIVER", "nonexistent");
    LogCapture logs;
    MixerAudioBackend mixer;
    EXPECT_FALSE(mixer.isOpen());
    EXPECT_FALSE(mixer.failure().empty());
    ASSERT_EQ(logs.count(), 1u) << logs.dump();
    EXPECT_TRUE(logs.has({"Audio:", mixer.failure()})) << logs.dump();

    EXPECT_FALSE(mixer.playEffect(1, tone, true));
    EXPECT_FALSE(mixer.isEffectPlaying(1));
    mixer.stopEffect(1);
    mixer.preloadEffect(tone);
    mixer.unloadEffect(tone);
    mixer.pauseAllEffects();
    mixer.resumeAllEffects();
    mixer.stopAllEffects();
    mixer.playMusic(toneMp3(), true);
    mixer.rewindMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
    mixer.setEffectsVolume(0.3f);
    mixer.setMusicVolume(0.6f);
    EXPECT_EQ(mixer.effectsVolume(), 0.3f);
    EXPECT_EQ(mixer.musicVolume(), 0.6f);
    EXPECT_EQ(logs.count(), 1u) << "silence is quiet\n" << logs.dump();
}

TEST_F(AudioMixerTest, OnlyOneBackendHoldsTheDeviceAndItIsFreedWithIt) {
    auto first = open();
    ASSERT_TRUE(first->isOpen());
    {
        LogCapture logs;
        MixerAudioBackend second;
        EXPECT_FALSE(second.isOpen());
        EXPECT_TRUE(logs.has({"another mixer"})) << logs.dump();
    }
    EXPECT_TRUE(first->playEffect(1, tone, true)) << "the silent second one left the device alone";
    EXPECT_EQ(Mix_Playing(-1), 1);
    first.reset();

    auto again = open();
    EXPECT_TRUE(again->isOpen());
    EXPECT_TRUE(again->playEffect(1, tone, true));
    EXPECT_TRUE(again->isEffectPlaying(1));
}

}  // namespace
