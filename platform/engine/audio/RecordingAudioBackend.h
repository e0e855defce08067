#pragma once
/// @file RecordingAudioBackend.h
/// A back-end for tests: it makes no sound, keeps every call in order, and keeps the state a
/// listener would hear (which track plays, which effects sound, the volumes), so a test asserts
/// what the player hears rather than which functions were called.
///
/// It mirrors the mixer where that matters to the game: a file that does not exist (checked
/// through FileUtils::shared(), so relative names go through the search folders) is not played:
/// playEffect answers false (the engine answers kInvalidSoundId), the attempt is still recorded
/// as a call with that id, one log line names the file (once per path), and nothing joins the
/// playing set. A file that exists always "plays": contents are not decoded.
///
/// Lengths are unknown here, so a play that is not looping stays in the playing set until it is
/// stopped (by id, by stopAllEffects, or by unloading its file); tests that care about one-shot
/// sounds look at played() or calls(), and tests of ambience loops at playing().
///
/// Threads: game thread only, like the engine.

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    /// What a call was.
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        RewindMusic,
        MusicVolume,
        Preload,
        Unload,
        PlayEffect,
        StopEffect,
        PauseEffect,
        ResumeEffect,
        StopAll,
        PauseAll,
        ResumeAll,
        EffectsVolume,
    };

    /// One call, with the fields its kind uses; the others keep their defaults.
    struct Call {
        Kind kind;
        std::string path;               ///< music and effect paths, as the game gave them
        bool loop = false;              ///< PlayMusic, PlayEffect
        bool release = false;           ///< StopMusic: releaseData
        SoundId id = kInvalidSoundId;   ///< PlayEffect (the answered id, or invalid), Stop/Pause/ResumeEffect
        float volume = 0.f;             ///< MusicVolume, EffectsVolume (already clamped by the engine)
    };

    /// One effect play that is sounding (or paused).
    struct Effect {
        SoundId id;
        std::string path;
        bool loop;
        bool paused;
    };

    /// The background track as heard.
    struct Music {
        std::string path;       ///< the current track ("" when none is loaded)
        bool loop = false;
        bool playing = false;   ///< started and not stopped (paused or not)
        bool paused = false;
    };

    RecordingAudioBackend() = default;

    // --- What was called and heard -------------------------------------------------------------

    /// Every call since construction or clear(), in order.
    const std::vector<Call>& calls() const { return calls_; }
    /// The calls of one kind, in order.
    std::vector<Call> calls(Kind kind) const;
    /// The paths of the effects that actually started (missing files left out), in order.
    const std::vector<std::string>& played() const { return played_; }
    /// The effects sounding now (paused ones included), oldest first.
    const std::vector<Effect>& playing() const { return playing_; }
    /// The sounding play with that id, or null.
    const Effect* effect(SoundId id) const;
    /// True when some play of path is sounding (paused ones count).
    bool isPlaying(const std::string& path) const;
    /// The music state.
    const Music& music() const { return music_; }
    /// True when music plays, is not paused, and its volume is above 0: the track is audible.
    bool isMusicAudible() const { return isMusicPlaying() && musicVolume_ > 0.f; }
    /// The effect paths preloaded and not unloaded, sorted.
    const std::set<std::string>& preloaded() const { return preloaded_; }
    /// Forgets the calls and the played list; what is sounding and the volumes are kept, because
    /// they are the state the next calls act on.
    void clear();

    // --- AudioBackend --------------------------------------------------------------------------

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override { return music_.playing && !music_.paused; }
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    bool playEffect(SoundId id, const std::string& path, bool loop) override;
    void stopEffect(SoundId id) override;
    void pauseEffect(SoundId id) override;
    void resumeEffect(SoundId id) override;
    bool isEffectPlaying(SoundId id) const override { return effect(id) != nullptr; }
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

private:
    /// True when the file exists; otherwise logs it (once per path) and answers false.
    bool exists(const std::string& path);
    Call& record(Kind kind, const std::string& path = {});
    Effect* find(SoundId id);

    std::vector<Call> calls_;
    std::vector<std::string> played_;
    std::vector<Effect> playing_;
    Music music_;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    std::set<std::string> preloaded_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
