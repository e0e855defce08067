// The sound service of FyxUtils: effects by key, the background track, and the two mute switches
// saved in the settings store ("isBGMusicMute", "isEffectMute", 1 = muted, flushed at every
// change).
//
// Muting has two modes. With "volume 0 means mute" (the default) a muted track or effect still
// plays, at volume 0, so unmuting is only a volume change and loops keep their place. Otherwise
// muting pauses, and unmuting resumes or restarts. Whatever resumes audio (coming back from the
// background, the host giving audio back) resumes only what is not muted.
//
// Game thread only, like the audio engine underneath.

#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/utils/FyxUtils.h"

namespace {

const char* const kMusicMuteKey = "isBGMusicMute";
const char* const kEffectMuteKey = "isEffectMute";

struct SoundState {
    std::vector<std::string> effectKeys;
    std::vector<std::string> effectFiles;
    int musicMuted = -1;    // -1: not read from the store yet
    int effectsMuted = -1;  // -1: not read from the store yet
    bool volume0ToMute = true;
    float musicVolume = 1.f;
    std::string currentMusic;
    bool musicPlaying = false;
    bool musicChanged = true;
};

SoundState& sound() {
    static SoundState s;
    return s;
}

engine::AudioEngine& audio() { return engine::AudioEngine::shared(); }

}  // namespace

// =============================================================================================
// Switches
// =============================================================================================

bool FyxUtils::getIsBGMusicMute() {
    SoundState& s = sound();
    if (s.musicMuted < 0) s.musicMuted = engine::SettingsStore::shared().getInt(kMusicMuteKey, 0) == 1 ? 1 : 0;
    return s.musicMuted == 1;
}

bool FyxUtils::getIsEffectMute() {
    SoundState& s = sound();
    if (s.effectsMuted < 0) s.effectsMuted = engine::SettingsStore::shared().getInt(kEffectMuteKey, 0) == 1 ? 1 : 0;
    return s.effectsMuted == 1;
}

void FyxUtils::setIsEffectMute(bool mute) {
    if (getIsEffectMute() == mute) return;
    SoundState& s = sound();
    s.effectsMuted = mute ? 1 : 0;
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setInt(kEffectMuteKey, s.effectsMuted);
    store.flush();
    if (mute) {
        if (s.volume0ToMute) audio().setEffectsVolume(0.f);
        else audio().pauseAllEffects();
    } else {
        if (s.volume0ToMute) audio().setEffectsVolume(1.f);
        else audio().resumeAllEffects();
    }
}

void FyxUtils::setIsBGMusicMute(bool mute) {
    if (getIsBGMusicMute() == mute) return;
    SoundState& s = sound();
    s.musicMuted = mute ? 1 : 0;
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setInt(kMusicMuteKey, s.musicMuted);
    store.flush();
    if (!s.musicPlaying) return;
    if (mute) {
        if (s.volume0ToMute) audio().setBackgroundMusicVolume(0.f);
        else audio().pauseBackgroundMusic();
        s.musicChanged = false;
        return;
    }
    if (s.volume0ToMute) {
        audio().setBackgroundMusicVolume(s.musicVolume);
    } else if (s.musicChanged) {
        audio().playBackgroundMusic(s.currentMusic, true);
        s.musicChanged = false;
    } else {
        audio().resumeBackgroundMusic();
    }
}

void FyxUtils::setVolume0ToMute(bool volume0) { sound().volume0ToMute = volume0; }

bool FyxUtils::getVolume0ToMute() { return sound().volume0ToMute; }

// =============================================================================================
// Music
// =============================================================================================

void FyxUtils::playBackgroundMusic(const std::string& file) {
    SoundState& s = sound();
    s.currentMusic = file;
    s.musicChanged = true;
    s.musicPlaying = true;
    if (getIsBGMusicMute()) {
        if (!s.volume0ToMute) return;
        audio().setBackgroundMusicVolume(0.f);
    }
    audio().playBackgroundMusic(file, true);
}

void FyxUtils::stopBackgroundMusic() {
    SoundState& s = sound();
    if (s.musicPlaying || audio().isBackgroundMusicPlaying()) audio().stopBackgroundMusic();
    s.musicPlaying = false;
}

void FyxUtils::setBackgroundMusicVolume(float volume) {
    SoundState& s = sound();
    s.musicVolume = volume;
    if (getIsBGMusicMute() && s.volume0ToMute) return;
    audio().setBackgroundMusicVolume(volume);
}

float FyxUtils::getBackgroundMusicVolume() { return sound().musicVolume; }

void FyxUtils::pauseMusic() {
    SoundState& s = sound();
    s.musicChanged = true;
    if (!getIsBGMusicMute() && audio().isBackgroundMusicPlaying()) audio().stopBackgroundMusic();
    // Effects are paused, not stopped, so the scene's ambient loops come back with resumeMusic.
    audio().pauseAllEffects();
}

void FyxUtils::resumeMusic() {
    SoundState& s = sound();
    if (!getIsBGMusicMute() && s.musicPlaying) {
        audio().playBackgroundMusic(s.currentMusic, true);
        s.musicChanged = false;
    }
    // Muted effects stay paused unless muting is by volume (then they go on silently).
    if (!getIsEffectMute() || s.volume0ToMute) audio().resumeAllEffects();
}

void FyxUtils::pauseBackgroundMusic() { audio().pauseBackgroundMusic(); }

void FyxUtils::resumeBackgroundMusic() { audio().resumeBackgroundMusic(); }

void FyxUtils::pauseAllAudio() {
    audio().pauseBackgroundMusic();
    audio().pauseAllEffects();
}

void FyxUtils::resumeAllAudio() {
    const bool volume0 = sound().volume0ToMute;
    // In volume-0 mode muted sounds play silently, so resuming them keeps them in step; in pause
    // mode a muted sound stays paused.
    if (!getIsBGMusicMute() || volume0) audio().resumeBackgroundMusic();
    if (!getIsEffectMute() || volume0) audio().resumeAllEffects();
}

void FyxUtils::restoreAudio() {
    SoundState& s = sound();
    if (s.volume0ToMute) {
        if (!getIsBGMusicMute()) audio().setBackgroundMusicVolume(s.musicVolume);
        if (!getIsEffectMute()) audio().setEffectsVolume(1.f);
        return;
    }
    resumeAllAudio();
}

// =============================================================================================
// Effects
// =============================================================================================

std::string FyxUtils::effectKeyForFile(const std::string& file) {
    const size_t slash = file.rfind('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

void FyxUtils::addEffect(const std::string& key, const std::string& file) {
    SoundState& s = sound();
    s.effectKeys.push_back(key);
    s.effectFiles.push_back(file);
    audio().preloadEffect(file);
}

void FyxUtils::addEffect(const std::string& file) { addEffect(effectKeyForFile(file), file); }

void FyxUtils::addEffectOnce(const std::string& file) {
    const std::string key = effectKeyForFile(file);
    if (getEffectIndexByKey(key) < 0) addEffect(key, file);
}

int FyxUtils::getEffectIndexByKey(const std::string& key) {
    const auto& keys = sound().effectKeys;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return static_cast<int>(i);
    return -1;
}

engine::SoundId FyxUtils::playEffect(const std::string& key, bool loop) {
    return playEffectByIndex(getEffectIndexByKey(key), loop);
}

engine::SoundId FyxUtils::playEffectForce(const std::string& key, bool loop) {
    return playEffectForceByIndex(getEffectIndexByKey(key), loop);
}

engine::SoundId FyxUtils::playEffectByIndex(int index, bool loop) {
    if (getIsEffectMute()) {
        if (!sound().volume0ToMute) return engine::kInvalidSoundId;
        audio().setEffectsVolume(0.f);
    }
    return playEffectForceByIndex(index, loop);
}

engine::SoundId FyxUtils::playEffectForceByIndex(int index, bool loop) {
    const auto& files = sound().effectFiles;
    if (index < 0 || static_cast<size_t>(index) >= files.size()) return engine::kInvalidSoundId;
    return audio().playEffect(files[static_cast<size_t>(index)], loop);
}

void FyxUtils::stopEffect(engine::SoundId id) { audio().stopEffect(id); }

void FyxUtils::stopAllEffect() { audio().stopAllEffects(); }

void FyxUtils::releaseEffect(const std::string& file) { audio().unloadEffect(file); }

void FyxUtils::clearEffect() {
    SoundState& s = sound();
    for (const std::string& file : s.effectFiles) audio().unloadEffect(file);
    s.effectKeys.clear();
    s.effectFiles.clear();
}

void FyxUtils::resetSound() { sound() = SoundState(); }
