// The shipped sounds under assets/sound/: every file the game names is there, decodes through
// SDL2_mixer (on the dummy driver, as the game's MP3 path does: Mix_Init with MP3), lasts a
// plausible time for its kind and sits at a soft level; and every looped sound runs from its last
// sample into its first without a gap, a level jump or a click.
//
// The list of names lives here, not in the recipe files, so a sound missing from the recipes (or
// from assets/) fails here. tools/make-assets sounds remakes the files.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Kind { Effect, Voice, Ambience, Music };

struct Named {
    const char* file;
    Kind kind;
};

// Every sound the game plays, by the name it plays it under.
const Named kSounds[] = {
    // music
    {"background1.mp3", Kind::Music}, {"background2.mp3", Kind::Music},
    {"background3.mp3", Kind::Music}, {"background4.mp3", Kind::Music},
    {"background5.mp3", Kind::Music}, {"background7.mp3", Kind::Music},
    // registered at start-up
    {"button.mp3", Kind::Effect}, {"button2.mp3", Kind::Effect}, {"button3.mp3", Kind::Effect},
    {"close.mp3", Kind::Effect}, {"camera.wav", Kind::Effect},
    {"sfx_general_01.mp3", Kind::Effect}, {"sfx_general_02.mp3", Kind::Effect},
    {"sfx_general_03.mp3", Kind::Effect}, {"sfx_general_04.mp3", Kind::Effect},
    {"sfx_general_05.mp3", Kind::Effect}, {"sfx_general_06.mp3", Kind::Effect},
    {"sfx_general_07.mp3", Kind::Effect}, {"sfx_general_08.mp3", Kind::Effect},
    {"sfx_general_09.mp3", Kind::Effect}, {"sfx_general_10.mp3", Kind::Effect},
    {"sfx_general_11.mp3", Kind::Effect}, {"sfx_general_12.mp3", Kind::Effect},
    {"sfx_badge_01.mp3", Kind::Effect}, {"getstar.mp3", Kind::Effect}, {"stareach.mp3", Kind::Effect},
    {"abovewater_background.mp3", Kind::Ambience}, {"underwater_background.mp3", Kind::Ambience},
    {"welcome_background.mp3", Kind::Ambience}, {"ground_background.mp3", Kind::Ambience},
    {"timeup_star0.mp3", Kind::Effect}, {"timeup_star1.mp3", Kind::Effect},
    {"timeup_star2.mp3", Kind::Effect}, {"timeup_star3.mp3", Kind::Effect},
    {"timeup_laugh1.mp3", Kind::Effect}, {"timeup_laugh2.mp3", Kind::Effect},
    {"player_makeup.mp3", Kind::Effect}, {"popup_backtomakeup.mp3", Kind::Effect},
    {"popup_rank.mp3", Kind::Effect}, {"popup_timeup.mp3", Kind::Effect},
    {"popup_normal.mp3", Kind::Effect}, {"popup_congratulations.mp3", Kind::Effect},
    {"bonus_getgold.mp3", Kind::Effect}, {"bubble1.mp3", Kind::Effect},
    {"bubble2.mp3", Kind::Effect}, {"bubble3.mp3", Kind::Effect}, {"getonestar.mp3", Kind::Effect},
    {"hitbomb.mp3", Kind::Effect}, {"usetooleffect.mp3", Kind::Effect},
    // narration
    {"DUB_Narratage_1.mp3", Kind::Voice}, {"DUB_Narratage_2.mp3", Kind::Voice},
    {"DUB_Narratage_3.mp3", Kind::Voice}, {"DUB_Narratage_4.mp3", Kind::Voice},
    {"DUB_Narratage_5.mp3", Kind::Voice}, {"DUB_Narratage_6.mp3", Kind::Voice},
    {"DUB_Narratage_7.mp3", Kind::Voice}, {"DUB_Narratage_8.mp3", Kind::Voice},
    {"DUB_Narratage_9.mp3", Kind::Voice}, {"DUB_Narratage_10.mp3", Kind::Voice},
    {"DUB_Narratage_11.mp3", Kind::Voice}, {"DUB_Narratage_12.mp3", Kind::Voice},
    {"DUB_Narratage_13.mp3", Kind::Voice}, {"DUB_Narratage_14.mp3", Kind::Voice},
    {"DUB_Narratage_15.mp3", Kind::Voice}, {"DUB_Narratage_16.mp3", Kind::Voice},
    {"DUB_Narratage_17.mp3", Kind::Voice}, {"DUB_Narratage_18.mp3", Kind::Voice},
    // pets
    {"DUB_Teenie_1.mp3", Kind::Voice}, {"DUB_Teenie_2.mp3", Kind::Voice}, {"DUB_Teenie_3.mp3", Kind::Voice},
    {"DUB_Vickie_1.mp3", Kind::Voice}, {"DUB_Vickie_2.mp3", Kind::Voice}, {"DUB_Vickie_3.mp3", Kind::Voice},
    {"DUB_Andie_1.mp3", Kind::Voice}, {"DUB_Andie_2.mp3", Kind::Voice}, {"DUB_Andie_3.mp3", Kind::Voice},
    {"DUB_Jeffie_1.mp3", Kind::Voice}, {"DUB_Jeffie_2.mp3", Kind::Voice}, {"DUB_Jeffie_3.mp3", Kind::Voice},
    {"DUB_Jackie_1.mp3", Kind::Voice}, {"DUB_Jackie_2.mp3", Kind::Voice}, {"DUB_Jackie_3.mp3", Kind::Voice},
    {"DUB_Robbie_1.mp3", Kind::Voice}, {"DUB_Robbie_2.mp3", Kind::Voice}, {"DUB_Robbie_3.mp3", Kind::Voice},
    // dressing-room comments
    {"DUB_dress_1.mp3", Kind::Voice}, {"DUB_dress_2.mp3", Kind::Voice}, {"DUB_dress_3.mp3", Kind::Voice},
    {"DUB_dress_4.mp3", Kind::Voice}, {"DUB_dress_5.mp3", Kind::Voice}, {"DUB_dress_6.mp3", Kind::Voice},
    {"DUB_clothes_1.mp3", Kind::Voice}, {"DUB_clothes_2.mp3", Kind::Voice}, {"DUB_clothes_3.mp3", Kind::Voice},
    {"DUB_clothes_4.mp3", Kind::Voice}, {"DUB_clothes_5.mp3", Kind::Voice}, {"DUB_clothes_6.mp3", Kind::Voice},
    // mini-games
    {"sfx_game01_1.mp3", Kind::Effect}, {"sfx_game01_2.mp3", Kind::Effect},
    {"sfx_game01_3.mp3", Kind::Effect}, {"sfx_game01_4.mp3", Kind::Effect},
    {"sfx_game01_5.mp3", Kind::Effect}, {"sfx_game01_6.mp3", Kind::Effect},
    {"p005_hited.mp3", Kind::Effect},
    {"p002_hit.mp3", Kind::Effect}, {"p002_water.mp3", Kind::Effect}, {"p002_hoods.mp3", Kind::Effect},
    {"p002_fly.mp3", Kind::Effect}, {"p002_hit2.mp3", Kind::Effect}, {"p002_speedup.mp3", Kind::Effect},
    {"p002_speedup2.mp3", Kind::Effect}, {"p002_moveleftright.mp3", Kind::Effect},
    {"sfx_game03_1.mp3", Kind::Effect}, {"sfx_game03_2.mp3", Kind::Effect},
    {"sfx_game03_3.mp3", Kind::Effect}, {"sfx_game03_4.mp3", Kind::Effect},
    {"sfx_game03_5.mp3", Kind::Effect},
    {"p004_hitpland.mp3", Kind::Effect}, {"P004_intoball.mp3", Kind::Effect},
    {"p004_throwball.mp3", Kind::Effect}, {"p004_smash.mp3", Kind::Effect},
    {"p004_balleffect.mp3", Kind::Effect}, {"p004_intowater.mp3", Kind::Effect},
    {"p004_outwater.mp3", Kind::Effect},
    {"p005_throw.mp3", Kind::Effect}, {"p005_hitmonster.mp3", Kind::Effect},
    {"p005_waterout.mp3", Kind::Effect},
    {"sfx_game06_1.mp3", Kind::Effect}, {"sfx_game06_2.mp3", Kind::Effect},
    {"sfx_game06_3.mp3", Kind::Effect}, {"p006_tooleffect.mp3", Kind::Effect},
    {"sfx_game07_1.mp3", Kind::Effect}, {"sfx_game07_2.mp3", Kind::Effect},
    {"p007_tooleffect.mp3", Kind::Effect}, {"p007_hitfaint.mp3", Kind::Effect},
    {"p007_octopushide.mp3", Kind::Effect},
    {"p008_arrow.mp3", Kind::Effect}, {"p008_broken.mp3", Kind::Effect}, {"p008_pop.mp3", Kind::Effect},
    {"p008_wall1.mp3", Kind::Effect}, {"p008_wall2.mp3", Kind::Effect}, {"p008_wall3.mp3", Kind::Effect},
    {"p008_effect.mp3", Kind::Effect},
    {"sfx_game09_1.mp3", Kind::Effect}, {"sfx_game09_2.mp3", Kind::Effect},
    {"sfx_game09_3.mp3", Kind::Effect},
    {"sfx_game10_1.mp3", Kind::Effect}, {"sfx_game10_2.mp3", Kind::Effect},
};

struct Looped {
    const char* file;
    /// The loop length the game relies on (seconds), or 0 when any length will do.
    double seconds;
};

// The sounds played looping: music, ambience and the looping effects.
const Looped kLoops[] = {
    {"background1.mp3", 0}, {"background2.mp3", 0}, {"background3.mp3", 0},
    {"background4.mp3", 0}, {"background5.mp3", 0}, {"background7.mp3", 0},
    {"abovewater_background.mp3", 0}, {"underwater_background.mp3", 0},
    {"welcome_background.mp3", 0}, {"ground_background.mp3", 0},
    {"p002_water.mp3", 1.95},  // restarted by the slide every 1.95 s
    {"p002_speedup2.mp3", 0}, {"sfx_game09_1.mp3", 0}, {"sfx_game10_1.mp3", 0},
};

struct Limits {
    double minSeconds, maxSeconds;
    double minPeakDb, maxPeakDb;  // dBFS of the loudest decoded sample
};

Limits limitsFor(Kind kind) {
    switch (kind) {
        case Kind::Effect: return {0.05, 6.0, -20.0, -1.0};
        case Kind::Voice: return {0.3, 6.0, -20.0, -1.0};
        case Kind::Ambience: return {10.0, 20.0, -30.0, -9.0};
        case Kind::Music: return {20.0, 60.0, -20.0, -1.0};
    }
    return {};
}

Kind kindOf(const std::string& file) {
    for (const Named& n : kSounds) {
        if (file == n.file) return n.kind;
    }
    return Kind::Effect;
}

std::filesystem::path soundDir() { return std::filesystem::path(BRIMBLE_ASSETS_DIR) / "sound"; }

/// Decoded samples in the mixer's format (signed 16-bit, interleaved).
struct Decoded {
    std::vector<std::int16_t> samples;
    int channels = 0;
    int rate = 0;

    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return rate ? static_cast<double>(frames()) / rate : 0.0; }
    std::int16_t at(size_t frame, int channel) const { return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)]; }

    /// RMS over frames [from, from + count), all channels, as a fraction of full scale.
    double rms(size_t from, size_t count) const {
        double sum = 0.0;
        for (size_t f = from; f < from + count; ++f) {
            for (int c = 0; c < channels; ++c) sum += std::pow(at(f, c) / 32768.0, 2);
        }
        return std::sqrt(sum / static_cast<double>(count * static_cast<size_t>(channels)));
    }

    /// The largest change between neighbouring frames in [from, from + count), any channel.
    double largestStep(size_t from, size_t count) const {
        double step = 0.0;
        for (size_t f = from + 1; f < from + count; ++f) {
            for (int c = 0; c < channels; ++c) step = std::max(step, std::abs(at(f, c) - at(f - 1, c)) / 32768.0);
        }
        return step;
    }

    /// The mean sample (DC offset) as a fraction of full scale.
    double mean() const {
        double sum = 0.0;
        for (std::int16_t s : samples) sum += s / 32768.0;
        return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
    }

    double peakDb() const {
        int peak = 0;
        for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak ? 20.0 * std::log10(peak / 32768.0) : -200.0;
    }
};

/// One SDL_mixer device on the dummy driver for the whole suite, MP3 decoding on, as the game
/// opens it (44.1 kHz, 16-bit, stereo).
class SoundAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << "no MP3 decoder: " << Mix_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        opened_ = true;
    }
    static void TearDownTestSuite() {
        if (opened_) Mix_CloseAudio();
        opened_ = false;
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void SetUp() override {
        ASSERT_TRUE(opened_);
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate_, &format, &channels_), 1);
        ASSERT_EQ(format, AUDIO_S16SYS) << "the decoded samples are read as 16-bit";
    }

    /// The file decoded the way the game decodes an effect; empty (with a failure) when it is
    /// missing or does not decode.
    Decoded load(const std::string& file) {
        Decoded d;
        std::filesystem::path path = soundDir() / file;
        if (!std::filesystem::is_regular_file(path)) {
            ADD_FAILURE() << "missing: " << path;
            return d;
        }
        std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> chunk(Mix_LoadWAV(path.c_str()), Mix_FreeChunk);
        if (!chunk) {
            ADD_FAILURE() << "does not decode: " << path << ": " << Mix_GetError();
            return d;
        }
        const auto* first = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        d.samples.assign(first, first + chunk->alen / sizeof(std::int16_t));
        d.channels = channels_;
        d.rate = rate_;
        return d;
    }

    static inline bool opened_ = false;
    int rate_ = 0;
    int channels_ = 0;
};

TEST_F(SoundAssets, EveryNamedSoundIsThereAndDecodes) {
    for (const Named& n : kSounds) {
        SCOPED_TRACE(n.file);
        Decoded d = load(n.file);
        if (d.samples.empty()) continue;
        Limits lim = limitsFor(n.kind);
        EXPECT_GE(d.seconds(), lim.minSeconds);
        EXPECT_LE(d.seconds(), lim.maxSeconds);
        // Soft but audible: nothing near clipping, nothing lost in the noise.
        EXPECT_GE(d.peakDb(), lim.minPeakDb);
        EXPECT_LE(d.peakDb(), lim.maxPeakDb);
        // A tone swings round zero. A one-sided push (what sox makes of some broken sweeps) is
        // heard as a thump at best and strains small speakers.
        EXPECT_LE(std::abs(d.mean()), 0.3 * d.rms(0, d.frames())) << "DC offset " << d.mean();
    }
}

TEST_F(SoundAssets, LoopsAreSeamless) {
    for (const Looped& loop : kLoops) {
        SCOPED_TRACE(loop.file);
        Decoded d = load(loop.file);
        if (d.samples.empty()) continue;
        if (loop.seconds > 0) {
            EXPECT_NEAR(d.seconds(), loop.seconds, 0.005);
        }

        const size_t window = static_cast<size_t>(d.rate / 50);  // 20 ms
        ASSERT_GT(d.frames(), 4 * window);
        const size_t lastStart = d.frames() - window;
        double head = d.rms(0, window);
        double tail = d.rms(lastStart, window);
        // Both sides sound: a decoder that keeps the encoder's leading silence, or a loop that
        // fades out, leaves one side near silent.
        EXPECT_GT(head, 0.001) << "the loop starts silent";
        EXPECT_GT(tail, 0.001) << "the loop ends silent";
        // The level carries on across the seam. Music may restart on a downbeat, where fresh
        // notes strike, so it is allowed more than the steady textures.
        double ratio = std::max(head, tail) / std::max(std::min(head, tail), 1e-9);
        double allowed = kindOf(loop.file) == Kind::Music ? 4.0 : 2.5;
        EXPECT_LE(ratio, allowed) << "RMS first 20 ms " << head << ", last 20 ms " << tail;

        // No click: the jump from the last frame to the first is no bigger than the sound's own
        // frame-to-frame movement on either side of the seam.
        double seam = 0.0;
        for (int c = 0; c < d.channels; ++c) {
            seam = std::max(seam, std::abs(d.at(0, c) - d.at(d.frames() - 1, c)) / 32768.0);
        }
        double movement = std::max(d.largestStep(0, window), d.largestStep(lastStart, window));
        EXPECT_LE(seam, 1.5 * movement + 0.01) << "seam step " << seam << ", largest step nearby " << movement;
    }
}

}  // namespace
