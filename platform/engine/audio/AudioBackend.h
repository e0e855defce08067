#pragma once
/// @file AudioBackend.h
/// What actually makes (or records) the sound behind AudioEngine. The engine owns one back-end at
/// a time and forwards every call to it after checking the thread and clamping volumes, so a
/// back-end can trust its arguments:
/// - paths are the names the game gave ("sound/camera.wav"); the back-end resolves them through
///   engine::FileUtils::shared() itself, because what "the file is there" means is its business
///   (the mixer decodes it, the recording back-end only checks it exists);
/// - sound ids are chosen by the engine, unique per play, never 0 and never kInvalidSoundId;
/// - volumes are already within 0..1.
///
/// Threads: game thread only, like the engine.
///
/// Failures never throw: a sound that cannot be played answers false from playEffect (the engine
/// then answers kInvalidSoundId) and is logged by the back-end with its path.

#include <cstdint>
#include <string>

namespace engine {

/// Identifies one play of an effect.
using SoundId = std::uint32_t;

/// "Nothing played": what playEffect answers for a sound that could not be played. Stopping,
/// pausing or resuming it is harmless.
inline constexpr SoundId kInvalidSoundId = 0xFFFFFFFFu;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // --- Background music: one track at a time -----------------------------------------------

    /// Loads a track so that a later playMusic of the same path starts without decoding delay.
    virtual void preloadMusic(const std::string& path) = 0;
    /// Stops the current track and plays path from its start, forever when loop is true, once
    /// otherwise. A file that cannot be played leaves no music playing.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    /// Stops the music; with releaseData the loaded tracks (current and preloaded) are freed
    /// as well, so nothing is left to rewind.
    virtual void stopMusic(bool releaseData) = 0;
    /// Pauses the playing track where it is.
    virtual void pauseMusic() = 0;
    /// Continues a paused track from where it was paused.
    virtual void resumeMusic() = 0;
    /// Plays the current track again from its start (with its loop setting), also when it had
    /// been paused, stopped without releasing, or had finished. No track: nothing happens.
    virtual void rewindMusic() = 0;
    /// True while a track plays and is not paused.
    virtual bool isMusicPlaying() const = 0;
    /// Sets the music volume, 0 (silent) to 1 (full); it applies to the playing track at once
    /// and to every later track.
    virtual void setMusicVolume(float volume) = 0;
    /// The music volume last set (1 at first).
    virtual float musicVolume() const = 0;

    // --- Effects: any number at once ------------------------------------------------------------

    /// Loads and keeps an effect so that playing it starts at once.
    virtual void preloadEffect(const std::string& path) = 0;
    /// Forgets a kept effect; plays of it that are still sounding stop.
    virtual void unloadEffect(const std::string& path) = 0;
    /// Starts one play of path under id, looping forever when loop is true. Answers false (and
    /// logs) when the file is missing or cannot be decoded, or no voice is free.
    virtual bool playEffect(SoundId id, const std::string& path, bool loop) = 0;
    /// Stops that play. Ids that ended, were never played or are kInvalidSoundId are ignored.
    virtual void stopEffect(SoundId id) = 0;
    /// Pauses that play where it is (ignored for ids not sounding).
    virtual void pauseEffect(SoundId id) = 0;
    /// Continues that play when it is paused.
    virtual void resumeEffect(SoundId id) = 0;
    /// True from a successful playEffect until the play is stopped or reaches its end; a paused
    /// play counts as playing.
    virtual bool isEffectPlaying(SoundId id) const = 0;
    /// Stops every effect.
    virtual void stopAllEffects() = 0;
    /// Pauses every effect that plays.
    virtual void pauseAllEffects() = 0;
    /// Continues every paused effect (also those paused one by one).
    virtual void resumeAllEffects() = 0;
    /// Sets the volume of all effects, 0 to 1, including those already playing: a muted loop
    /// goes on silently and is heard again when the volume comes back.
    virtual void setEffectsVolume(float volume) = 0;
    /// The effects volume last set (1 at first).
    virtual float effectsVolume() const = 0;
};

}  // namespace engine
