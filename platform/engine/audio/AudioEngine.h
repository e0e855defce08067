#pragma once
/// @file AudioEngine.h
/// The one audio interface the game calls: one background-music track and any number of sound
/// effects, forwarded to a swappable AudioBackend.
///
/// Back-end: the engine's instance uses a MixerAudioBackend (SDL2_mixer), made on the first call
/// that needs it. Tests install a RecordingAudioBackend with setBackend before the first call;
/// the engine never picks one by itself for tests.
///
/// Files: names are resolved through engine::FileUtils::shared() ("sound/camera.wav" looks in
/// the search folders; absolute paths are used as they are). MP3, WAV and OGG play. A missing or
/// undecodable file is logged with its path and plays nothing.
///
/// Sound ids: every successful playEffect answers a new id, never 0 and never kInvalidSoundId,
/// unique across all engines and back-end swaps of the process (the counter wraps only after
/// 4 294 967 294 plays). kInvalidSoundId means
/// "nothing played". Stopping, pausing or resuming an id that ended, that was never answered, or
/// kInvalidSoundId does nothing, and never affects a later sound.
///
/// Volumes are 0 (silent) to 1 (full); values outside are clamped, NaN counts as 0.
///
/// Threads: game thread only. A call from another thread is refused with a log line (and
/// answers as silence), because the back-ends keep unguarded state; post it across with
/// Director::runOnGameThread.
///
/// Shutting down: end() frees the back-end; every later call is a harmless no-op (queries answer
/// silence, the volumes keep their last values) until a back-end is installed again.

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    /// The engine's instance.
    static AudioEngine& shared();

    /// An engine with no back-end yet: the first call makes a MixerAudioBackend. Tests may
    /// construct their own engines.
    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // --- Back-end ------------------------------------------------------------------------------

    /// Replaces the back-end (the old one is destroyed, so its sounds stop). Null goes back to
    /// the default: a MixerAudioBackend made on the next call. Also revives an engine after end().
    void setBackend(std::unique_ptr<AudioBackend> backend);
    /// The back-end in use (made now if none is), or null after end(). Owned by the engine.
    AudioBackend* backend();
    /// Frees the back-end; later calls do nothing until setBackend.
    void end();
    /// True after end() and before the next setBackend.
    bool hasEnded() const { return ended_; }

    // --- Background music ----------------------------------------------------------------------

    /// Loads a track so that playing it later starts at once.
    void preloadBackgroundMusic(const std::string& path);
    /// Replaces the current track with path, played from its start; loop plays it forever.
    void playBackgroundMusic(const std::string& path, bool loop);
    /// Stops the music; releaseData also frees the loaded track.
    void stopBackgroundMusic(bool releaseData = false);
    /// Pauses the music where it is.
    void pauseBackgroundMusic();
    /// Continues paused music.
    void resumeBackgroundMusic();
    /// Plays the current track again from its start (also after a pause, a stop that kept the
    /// data, or its end). No current track: nothing happens.
    void rewindBackgroundMusic();
    /// True while a track plays and is not paused.
    bool isBackgroundMusicPlaying();
    /// Sets the music volume (0..1), for the playing track and later ones.
    void setBackgroundMusicVolume(float volume);
    /// The music volume (1 at first).
    float getBackgroundMusicVolume();

    // --- Effects -------------------------------------------------------------------------------

    /// Loads and keeps an effect so that playing it starts at once.
    void preloadEffect(const std::string& path);
    /// Forgets a kept effect; plays of it still sounding stop.
    void unloadEffect(const std::string& path);
    /// Plays path once, or forever when loop is true. Answers the play's new id, or
    /// kInvalidSoundId when nothing could be played (the reason is logged).
    SoundId playEffect(const std::string& path, bool loop = false);
    /// Stops one play (looping or not). Unknown, ended and invalid ids are ignored.
    void stopEffect(SoundId id);
    /// Pauses one play.
    void pauseEffect(SoundId id);
    /// Continues one paused play.
    void resumeEffect(SoundId id);
    /// True from playEffect until the play is stopped or ends; paused plays count.
    bool isEffectPlaying(SoundId id);
    /// Stops every effect.
    void stopAllEffects();
    /// Pauses every playing effect.
    void pauseAllEffects();
    /// Continues every paused effect.
    void resumeAllEffects();
    /// Sets the volume of all effects (0..1), including playing ones: a loop muted with 0 goes
    /// on silently and is heard again when the volume comes back.
    void setEffectsVolume(float volume);
    /// The effects volume (1 at first).
    float getEffectsVolume();

private:
    /// The back-end to forward to, or null when the engine ended or the caller is not on the
    /// game thread (logged, naming the call).
    AudioBackend* ready(const char* call);
    /// The next id from the process-wide counter, skipping 0 and kInvalidSoundId.
    static SoundId nextId();

    std::unique_ptr<AudioBackend> backend_;
    bool ended_ = false;
    // Answered by the volume getters after end(): the back-end's values when it was freed.
    float endedMusicVolume_ = 1.f;
    float endedEffectsVolume_ = 1.f;
};

}  // namespace engine
