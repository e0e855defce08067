/*
 * Plays music and effects through SDL_mixer, keeping the loaded data and a table of which sound id
 * runs on which channel. The constructor tries to take the device; if that fails, open_ stays
 * false and the play calls do nothing. The audio thread only counts ended plays in gEnds, while
 * the game thread counts starts in channels_, and comparing the two tells whether a channel is in
 * use. Ids of ended plays are therefore cleared later, by reconcile() before the next play.
 * Effects are cached by full path; music has one current and one preloaded track.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

constexpr const char* kTag = "engine";

// SDL_mixer is one global mixer with a callback that takes no user data, so the end counters
// live here. Only one MixerAudioBackend holds the device at a time (gDeviceHeld), and it resets
// the counters when it opens.
std::array<std::atomic<std::uint32_t>, MixerAudioBackend::kMaxChannels> gEnds{};
// Taken with an exchange in openDevice(), so of two back-ends only one gets the mixer. It is given
// back when opening fails and at the end of closeDevice().
std::atomic<bool> gDeviceHeld{false};

/// Runs on the audio thread (or inside a halt on the game thread) with the mixer locked: it may
/// not call SDL_mixer, so it only counts.
void SDLCALL onChannelFinished(int channel) {
    if (channel >= 0 && channel < MixerAudioBackend::kMaxChannels) {
        // The release order pairs with the acquire load in busy(), which reads this counter on the
        // game thread.
        gEnds[static_cast<size_t>(channel)].fetch_add(1, std::memory_order_release);
    }
}

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
int mixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

MixerAudioBackend::MixerAudioBackend() { open_ = openDevice(); }

MixerAudioBackend::~MixerAudioBackend() { closeDevice(); }

// Opens in the order flag, SDL audio, decoders, device. A failure undoes the steps already taken,
// stores the reason in failure_ and answers false.
bool MixerAudioBackend::openDevice() {
    if (gDeviceHeld.exchange(true)) {
        failure_ = "another mixer back-end holds the audio device";
        log(LogLevel::Warning, kTag, "Audio: %s; this one is silent", failure_.c_str());
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure_ = std::string("SDL audio could not start: ") + SDL_GetError();
        log(LogLevel::Warning, kTag, "Audio: %s; running silent", failure_.c_str());
        gDeviceHeld = false;
        return false;
    }
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int loaded = Mix_Init(wanted);
    // A missing decoder is only logged, as the other formats can still play.
    if ((loaded & wanted) != wanted) {
        log(LogLevel::Warning, kTag, "Audio: %s%sdecoder missing (%s); those files will not play",
            (loaded & MIX_INIT_MP3) ? "" : "MP3 ", (loaded & MIX_INIT_OGG) ? "" : "OGG ", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        failure_ = std::string("the audio device could not open: ") + Mix_GetError();
        log(LogLevel::Warning, kTag, "Audio: %s; running silent", failure_.c_str());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gDeviceHeld = false;
        return false;
    }
    // Counts left by an earlier back-end would not match the fresh starts counters and would make
    // idle channels look busy.
    for (auto& e : gEnds) e.store(0, std::memory_order_relaxed);
    Mix_ChannelFinished(&onChannelFinished);
    // Sized by what the mixer answers rather than by what was asked for, so that each entry has a
    // real channel.
    channels_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), Channel{});
    Mix_Volume(-1, mixVolume(effectsVolume_));
    Mix_VolumeMusic(mixVolume(musicVolume_));
    return true;
}

void MixerAudioBackend::closeDevice() {
    // Also protects the holder of the device: a back-end that was refused must not shut down the
    // mixer or clear gDeviceHeld for the one that has it.
    if (!open_) return;
    Mix_HaltMusic();
    freeTrack(current_);
    freeTrack(preloaded_);
    // Channels are halted before their chunks are freed below, and the device is closed only after
    // the data is gone.
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    ids_.clear();
    channels_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    // Cleared last, so another back-end can open only once this one has let go of SDL.
    gDeviceHeld = false;
}

// --- Files -------------------------------------------------------------------------------------

void MixerAudioBackend::reportOnce(const std::string& path, const std::string& message) {
    // insert() reports true only for a path not yet in the set, so a sound asked for again and
    // again is logged once, until unloadEffect() removes the path.
    if (reported_.insert(path).second) log(LogLevel::Warning, kTag, "Audio: %s", message.c_str());
}

std::string MixerAudioBackend::resolve(const std::string& path) {
    FileUtils& files = FileUtils::shared();
    if (!files.isFileExist(path)) {
        reportOnce(path, "sound file not found: " + path);
        return {};
    }
    return files.fullPathForFilename(path);
}

// Looks up by full path, so two names that resolve to one file share a chunk. Files that failed
// are remembered in undecodable_ and not decoded again on each play. The chunk stays owned by
// chunks_; callers must not free it.
Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& path) {
    std::string full = resolve(path);
    if (full.empty()) return nullptr;
    if (auto it = chunks_.find(full); it != chunks_.end()) return it->second;
    if (undecodable_.count(full)) return nullptr;

    Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
    if (chunk && chunk->alen == 0) {
        // A chunk with no samples never ends in the mixer, which would hold its channel forever.
        Mix_FreeChunk(chunk);
        chunk = nullptr;
        SDL_SetError("the file holds no samples");
    }
    if (!chunk) {
        reportOnce(path, "cannot decode " + full + ": " + Mix_GetError());
        undecodable_.insert(full);
        return nullptr;
    }
    chunks_.emplace(full, chunk);
    return chunk;
}

// --- Channels ----------------------------------------------------------------------------------

bool MixerAudioBackend::busy(int channel) const {
    auto c = static_cast<size_t>(channel);
    // With 3 starts and 2 ends the channel is in use; when the third end is counted the numbers
    // match and it is idle. A paused play has not ended, so it still counts as busy.
    return gEnds[c].load(std::memory_order_acquire) != channels_[c].starts;
}

int MixerAudioBackend::channelOf(SoundId id) const {
    auto it = ids_.find(id);
    if (it == ids_.end()) return -1;
    int ch = it->second;
    // The table can still hold an id whose play has ended, so the channel must both carry this id
    // and be busy.
    return channels_[static_cast<size_t>(ch)].id == id && busy(ch) ? ch : -1;
}

// Drops the ids of ended plays. The callback cannot do this, since ids_ and channels_ are
// unguarded and belong to the game thread; without it ended ids would pile up.
void MixerAudioBackend::reconcile() {
    for (size_t c = 0; c < channels_.size(); ++c) {
        Channel& ch = channels_[c];
        if (ch.id != 0 && !busy(static_cast<int>(c))) {
            ids_.erase(ch.id);
            ch.id = 0;
        }
    }
}

// Answers the lowest idle channel, or grows the pool by doubling up to kMaxChannels. It answers -1
// when the limit is reached or the mixer grants no more.
int MixerAudioBackend::freeChannel() {
    for (size_t c = 0; c < channels_.size(); ++c) {
        if (!busy(static_cast<int>(c))) return static_cast<int>(c);
    }
    int have = channelCount();
    if (have >= kMaxChannels) return -1;
    int want = std::min(kMaxChannels, have * 2);
    int got = Mix_AllocateChannels(want);
    if (got <= have) return -1;
    channels_.resize(static_cast<size_t>(got));
    // New channels start at full volume; the effects volume covers every channel.
    Mix_Volume(-1, mixVolume(effectsVolume_));
    // The old count is the index of the first new channel: growing from 16 to 32 answers 16.
    return have;
}

// --- Effects -----------------------------------------------------------------------------------

void MixerAudioBackend::preloadEffect(const std::string& path) {
    if (open_) chunkFor(path);
}

void MixerAudioBackend::unloadEffect(const std::string& path) {
    if (!open_) return;
    FileUtils& files = FileUtils::shared();
    // Asked directly instead of through resolve(), which would log a missing file.
    if (!files.isFileExist(path)) return;
    std::string full = files.fullPathForFilename(path);
    // Forgetting the failure and its log entry lets a file be tried and reported afresh. This
    // comes before the cache lookup because a failed file has no chunk there.
    undecodable_.erase(full);
    reported_.erase(path);
    auto it = chunks_.find(full);
    if (it == chunks_.end()) return;
    // Frees the samples after halting every channel that plays them; each halt is counted as an
    // end, so those ids stop answering as playing.
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

bool MixerAudioBackend::playEffect(SoundId id, const std::string& path, bool loop) {
    if (!open_) return false;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return false;
    reconcile();
    int ch = freeChannel();
    if (ch < 0) {
        log(LogLevel::Warning, kTag, "Audio: all %d voices are busy; %s not played", kMaxChannels, path.c_str());
        return false;
    }
    Channel& channel = channels_[static_cast<size_t>(ch)];
    // Counted before the start: nothing sounds on this channel, so no end can arrive in between.
    ++channel.starts;
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        // Takes the count back, because a play that did not start sends no end and the channel
        // would look busy forever.
        --channel.starts;
        log(LogLevel::Warning, kTag, "Audio: cannot play %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    // A play can end between reconcile() and freeChannel(), in which case its id is still on this
    // channel and has to go before the new one is entered.
    if (channel.id != 0) ids_.erase(channel.id);
    channel.id = id;
    ids_[id] = ch;
    return true;
}

void MixerAudioBackend::stopEffect(SoundId id) {
    if (!open_) return;
    int ch = channelOf(id);
    // The halt runs the finished callback, which counts the end, so the tables need no change
    // here.
    if (ch >= 0) Mix_HaltChannel(ch);
}

void MixerAudioBackend::pauseEffect(SoundId id) {
    if (!open_) return;
    int ch = channelOf(id);
    if (ch >= 0) Mix_Pause(ch);
}

void MixerAudioBackend::resumeEffect(SoundId id) {
    if (!open_) return;
    int ch = channelOf(id);
    if (ch >= 0) Mix_Resume(ch);
}

void MixerAudioBackend::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void MixerAudioBackend::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void MixerAudioBackend::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void MixerAudioBackend::setEffectsVolume(float volume) {
    // Stored even without a device, so the value last set is kept.
    effectsVolume_ = volume;
    if (open_) Mix_Volume(-1, mixVolume(volume));
}

// --- Music -------------------------------------------------------------------------------------

MixerAudioBackend::Track MixerAudioBackend::loadTrack(const std::string& path) {
    Track track;
    track.fullPath = resolve(path);
    if (track.fullPath.empty()) return track;
    track.music = Mix_LoadMUS(track.fullPath.c_str());
    if (!track.music) {
        reportOnce(path, "cannot decode music " + track.fullPath + ": " + Mix_GetError());
        // On failure both fields are empty, so callers need to test only music. A loaded track
        // belongs to the caller, who must store it or pass it to freeTrack().
        track.fullPath.clear();
    }
    return track;
}

void MixerAudioBackend::freeTrack(Track& track) {
    if (track.music) Mix_FreeMusic(track.music);
    // Blanking the track makes a second call on it harmless.
    track = Track{};
}

void MixerAudioBackend::preloadMusic(const std::string& path) {
    if (!open_) return;
    FileUtils& files = FileUtils::shared();
    if (files.isFileExist(path)) {
        std::string full = files.fullPathForFilename(path);
        // A track that is already current or waiting is not loaded twice.
        if (full == current_.fullPath || full == preloaded_.fullPath) return;
    }
    Track track = loadTrack(path);
    // The new track is loaded before the old one is freed, so a failed load keeps the earlier
    // preload.
    if (!track.music) return;
    freeTrack(preloaded_);
    preloaded_ = track;
}

void MixerAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!open_) return;
    Mix_HaltMusic();
    std::string full = resolve(path);
    if (full.empty()) return;  // asking for another track stops this one, even when it cannot play
    // The same path again reuses the loaded track and just starts it from the beginning.
    if (full != current_.fullPath) {
        Track next;
        if (full == preloaded_.fullPath) {
            next = preloaded_;
            // Ownership moves to next; if preloaded_ kept the pointer, the music would be freed
            // twice.
            preloaded_ = Track{};
        } else {
            next = loadTrack(path);
            // The previous track is halted by now but stays loaded as current_.
            if (!next.music) return;
        }
        freeTrack(current_);
        current_ = next;
    }
    // Kept so that rewindMusic() can restart the track with the same setting.
    musicLoop_ = loop;
    if (Mix_PlayMusic(current_.music, loop ? -1 : 0) != 0) {
        log(LogLevel::Warning, kTag, "Audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
    }
}

void MixerAudioBackend::stopMusic(bool releaseData) {
    if (!open_) return;
    Mix_HaltMusic();
    if (releaseData) {
        freeTrack(current_);
        freeTrack(preloaded_);
    }
}

void MixerAudioBackend::pauseMusic() {
    if (open_ && Mix_PlayingMusic()) Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

void MixerAudioBackend::rewindMusic() {
    if (!open_ || !current_.music) return;
    // Playing again rather than seeking: it also restarts a finished or stopped track, and it
    // does not depend on the decoder supporting seeks.
    if (Mix_PlayMusic(current_.music, musicLoop_ ? -1 : 0) != 0) {
        log(LogLevel::Warning, kTag, "Audio: cannot restart music %s: %s", current_.fullPath.c_str(), Mix_GetError());
    }
}

bool MixerAudioBackend::isMusicPlaying() const {
    // SDL_mixer reports paused music as playing, so the pause has to be tested separately.
    return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void MixerAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_) Mix_VolumeMusic(mixVolume(volume));
}

}  // namespace engine
