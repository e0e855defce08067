#pragma once
/// @file MixerAudioBackend.h
/// The back-end that makes sound: SDL2_mixer, with MP3 and OGG decoders loaded at start (Debian's
/// SDL2_mixer loads them at run time from libmpg123 and libvorbisfile; without them only WAV
/// plays, which is logged once).
///
/// Device: opened in the constructor (SDL audio subsystem, 44.1 kHz stereo). When the subsystem or
/// the device cannot open (no sound card, a bad SDL_AUDIODRIVER), or another MixerAudioBackend
/// already holds the device, one log line gives the reason and the back-end is silent: every
/// call is a no-op, playEffect answers false, queries answer "nothing plays", and the volumes are
/// still kept and answered. `SDL_AUDIODRIVER=dummy` gives a working device with no sound card
/// (it consumes sound in real time, so sounds end as they would on speakers).
///
/// Effects: each file is decoded once into memory and kept, keyed by its full path, until
/// unloadEffect or destruction. Every play gets its own mixer channel (voice); 16 exist at first
/// and more are added as needed, up to kMaxChannels playing at once, beyond which a play is
/// refused with a log line. The effects volume is set on every channel, also the ones added
/// later, so it applies to playing and future effects alike.
///
/// Ids and channels: SDL_mixer reuses a channel as soon as its sound ends, so a channel number is
/// not an identity. The mixer reports each end (natural, halted or replaced) from its audio
/// thread; the callback only bumps an atomic per-channel counter. On the game thread a channel
/// is busy while it has been started more often than it has ended, and an id is sounding only
/// while its channel is busy *and* was last started for that id. A new sound is started only on
/// a channel that is not busy, so the counts stay in step and an old id never reaches a newer
/// sound on the same channel.
///
/// Bad files: a missing file, or one that does not decode (a corrupt MP3, a WAV with no samples),
/// is logged with its path once and then refused quietly, so a sound repeated many times a
/// second does not flood the log. An undecodable effect is not decoded again until it is
/// unloaded.
///
/// Threads: game thread only, except the internal end-of-sound callback described above.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    /// Channels made when the device opens.
    static constexpr int kInitialChannels = 16;
    /// The most effects that sound at once.
    static constexpr int kMaxChannels = 256;

    /// Opens the audio device (see the file comment for what happens when it cannot).
    MixerAudioBackend();
    /// Stops every sound, frees every decoded file and closes the device.
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    /// True when the device is open; false means every call is silent.
    bool isOpen() const { return open_; }
    /// Why the device is not open ("" when it is).
    const std::string& failure() const { return failure_; }
    /// Channels allocated now (0 when silent).
    int channelCount() const { return static_cast<int>(channels_.size()); }
    /// Effects decoded and kept.
    size_t cachedEffectCount() const { return chunks_.size(); }

    // --- AudioBackend --------------------------------------------------------------------------

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    bool playEffect(SoundId id, const std::string& path, bool loop) override;
    void stopEffect(SoundId id) override;
    void pauseEffect(SoundId id) override;
    void resumeEffect(SoundId id) override;
    bool isEffectPlaying(SoundId id) const override { return channelOf(id) >= 0; }
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

private:
    /// What the game thread knows of one channel.
    struct Channel {
        SoundId id = 0;           ///< the sound last started here (0: none)
        std::uint32_t starts = 0; ///< how often a sound was started here
    };
    /// One loaded music file.
    struct Track {
        std::string fullPath;
        _Mix_Music* music = nullptr;
    };

    bool openDevice();
    void closeDevice();

    /// The full path of an existing file, or "" (logged once per path) when it is missing.
    std::string resolve(const std::string& path);
    /// Logs message about path the first time it is reported.
    void reportOnce(const std::string& path, const std::string& message);
    /// The decoded effect for path, decoding it now if needed; null when it cannot be.
    Mix_Chunk* chunkFor(const std::string& path);

    /// True while the channel's last-started sound has not ended.
    bool busy(int channel) const;
    /// The channel sounding id, or -1.
    int channelOf(SoundId id) const;
    /// A channel with nothing on it, adding channels when all are busy; -1 when at the limit.
    int freeChannel();
    /// Forgets the ids of sounds that ended, so ids_ stays as small as what sounds.
    void reconcile();

    /// Loads a music file (logged once when it cannot be).
    Track loadTrack(const std::string& path);
    static void freeTrack(Track& track);

    bool open_ = false;
    std::string failure_;
    std::vector<Channel> channels_;
    std::unordered_map<SoundId, int> ids_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_set<std::string> undecodable_;  ///< full paths that failed to decode
    std::unordered_set<std::string> reported_;     ///< paths already logged
    Track current_;
    Track preloaded_;
    bool musicLoop_ = false;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
};

}  // namespace engine
