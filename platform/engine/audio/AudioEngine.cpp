/*
 * Forwards music and effect calls to one owned back-end that is created on demand. Each of these
 * calls passes through ready(), which refuses other threads and otherwise asks backend() for the
 * object, so a null answer means the call is dropped. Volumes are clamped here before they are
 * passed on, and effect ids are handed out here. end() sets a flag that keeps backend() from
 * creating a new mixer until setBackend() clears it.
 */
#include "engine/audio/AudioEngine.h"

#include <atomic>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/base/GameThread.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "engine";

/// 0..1, with NaN as 0 (a NaN volume would otherwise pass through every comparison).
float clampVolume(float v) {
    // Written as a negated comparison because NaN fails v >= 0 and so lands here together with the
    // negative values.
    if (!(v >= 0.f)) return 0.f;
    return v > 1.f ? 1.f : v;
}

// Shared by all engine instances, so an id from one engine or an earlier back-end is not given out
// again by another.
std::atomic<SoundId> gLastId{0};

}  // namespace

AudioEngine& AudioEngine::shared() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Free the old back-end first: a mixer holds the one audio device, and a new mixer opening
    // while the old one still holds it would be silent.
    backend_.reset();
    backend_ = std::move(backend);
    // With a null argument, backend_ stays empty while this flag is false, which is the state in
    // which backend() makes a mixer.
    ended_ = false;
}

AudioBackend* AudioEngine::backend() {
    // Even a plain query can create the mixer here; after end() the flag prevents that and the
    // answer is null.
    if (!backend_ && !ended_) backend_ = std::make_unique<MixerAudioBackend>();
    return backend_.get();
}

void AudioEngine::end() {
    if (backend_) {
        // The volumes have to be read before the reset destroys their owner. When end() is called
        // again there is no back-end, and the values saved earlier stay.
        endedMusicVolume_ = backend_->musicVolume();
        endedEffectsVolume_ = backend_->effectsVolume();
    }
    backend_.reset();
    ended_ = true;
}

AudioBackend* AudioEngine::ready(const char* call) {
    // Checked before backend(), so a call from another thread neither creates nor reads the
    // back-end.
    if (!GameThread::isCurrent()) {
        log(LogLevel::Error, kTag, "Audio: %s called off the game thread; ignored", call);
        return nullptr;
    }
    return backend();
}

SoundId AudioEngine::nextId() {
    // fetch_add answers the old value, so 1 is added to get this call's own number. After
    // 0xFFFFFFFE the counter yields 0xFFFFFFFF and then 0; both are skipped and the next id is 1.
    SoundId id = gLastId.fetch_add(1) + 1;
    while (id == 0 || id == kInvalidSoundId) id = gLastId.fetch_add(1) + 1;
    return id;
}

// --- Music -------------------------------------------------------------------------------------

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (auto* b = ready("preloadBackgroundMusic")) b->preloadMusic(path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (auto* b = ready("playBackgroundMusic")) b->playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (auto* b = ready("stopBackgroundMusic")) b->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    if (auto* b = ready("pauseBackgroundMusic")) b->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (auto* b = ready("resumeBackgroundMusic")) b->resumeMusic();
}

void AudioEngine::rewindBackgroundMusic() {
    if (auto* b = ready("rewindBackgroundMusic")) b->rewindMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() {
    auto* b = ready("isBackgroundMusicPlaying");
    return b && b->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    if (auto* b = ready("setBackgroundMusicVolume")) b->setMusicVolume(clampVolume(volume));
}

float AudioEngine::getBackgroundMusicVolume() {
    auto* b = ready("getBackgroundMusicVolume");
    return b ? b->musicVolume() : endedMusicVolume_;
}

// --- Effects -----------------------------------------------------------------------------------

void AudioEngine::preloadEffect(const std::string& path) {
    if (auto* b = ready("preloadEffect")) b->preloadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    if (auto* b = ready("unloadEffect")) b->unloadEffect(path);
}

SoundId AudioEngine::playEffect(const std::string& path, bool loop) {
    auto* b = ready("playEffect");
    if (!b) return kInvalidSoundId;
    SoundId id = nextId();
    // An id is used up even when the play fails; it is not handed out later.
    return b->playEffect(id, path, loop) ? id : kInvalidSoundId;
}

void AudioEngine::stopEffect(SoundId id) {
    if (auto* b = ready("stopEffect")) b->stopEffect(id);
}

void AudioEngine::pauseEffect(SoundId id) {
    if (auto* b = ready("pauseEffect")) b->pauseEffect(id);
}

void AudioEngine::resumeEffect(SoundId id) {
    if (auto* b = ready("resumeEffect")) b->resumeEffect(id);
}

bool AudioEngine::isEffectPlaying(SoundId id) {
    auto* b = ready("isEffectPlaying");
    return b && b->isEffectPlaying(id);
}

void AudioEngine::stopAllEffects() {
    if (auto* b = ready("stopAllEffects")) b->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    if (auto* b = ready("pauseAllEffects")) b->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    if (auto* b = ready("resumeAllEffects")) b->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    if (auto* b = ready("setEffectsVolume")) b->setEffectsVolume(clampVolume(volume));
}

float AudioEngine::getEffectsVolume() {
    auto* b = ready("getEffectsVolume");
    return b ? b->effectsVolume() : endedEffectsVolume_;
}

}  // namespace engine
