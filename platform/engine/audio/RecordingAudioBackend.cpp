/*
 * Turns each back-end request into a recorded call plus a change to a small model of what is
 * sounding. The call is recorded before anything else, so a refused request leaves a trace too,
 * and then the music state or the playing list is updated. Music plays, effect plays and effect
 * preloads pass the file check, which decides whether the state takes them. Queries read the model
 * and record nothing.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {
constexpr const char* kTag = "engine";
}

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::calls(Kind kind) const {
    std::vector<Call> out;
    for (const auto& c : calls_) {
        if (c.kind == kind) out.push_back(c);
    }
    return out;
}

const RecordingAudioBackend::Effect* RecordingAudioBackend::effect(SoundId id) const {
    for (const auto& e : playing_) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

RecordingAudioBackend::Effect* RecordingAudioBackend::find(SoundId id) {
    // Reuses the const lookup; casting const away is sound because the element belongs to this
    // object's own non-const list.
    return const_cast<Effect*>(static_cast<const RecordingAudioBackend*>(this)->effect(id));
}

bool RecordingAudioBackend::isPlaying(const std::string& path) const {
    return std::any_of(playing_.begin(), playing_.end(), [&](const Effect& e) { return e.path == path; });
}

void RecordingAudioBackend::clear() {
    calls_.clear();
    played_.clear();
}

bool RecordingAudioBackend::exists(const std::string& path) {
    if (FileUtils::shared().isFileExist(path)) return true;
    // insert reports true only the first time a path is added, so a sound retried many times gives
    // one warning.
    if (reportedMissing_.insert(path).second) {
        log(LogLevel::Warning, kTag, "Audio: sound file not found: %s", path.c_str());
    }
    return false;
}

// Callers fill in the fields of their kind through the returned reference, which holds only until
// the next record, since growing the vector may move its elements.
RecordingAudioBackend::Call& RecordingAudioBackend::record(Kind kind, const std::string& path) {
    calls_.push_back(Call{kind, path});
    return calls_.back();
}

// --- Music -------------------------------------------------------------------------------------

void RecordingAudioBackend::preloadMusic(const std::string& path) {
    record(Kind::PreloadMusic, path);
    exists(path);
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    record(Kind::PlayMusic, path).loop = loop;
    // As with the mixer, asking for a track that cannot play still stops the one before.
    music_ = exists(path) ? Music{path, loop, true, false} : Music{};
}

void RecordingAudioBackend::stopMusic(bool releaseData) {
    record(Kind::StopMusic).release = releaseData;
    if (releaseData) {
        music_ = Music{};  // the track is forgotten: nothing is left to rewind
    } else {
        // The path stays, so a later rewindMusic can start the same track again.
        music_.playing = false;
        music_.paused = false;
    }
}

void RecordingAudioBackend::pauseMusic() {
    record(Kind::PauseMusic);
    // Only a started track can be paused, so paused is never set without playing.
    if (music_.playing) music_.paused = true;
}

void RecordingAudioBackend::resumeMusic() {
    record(Kind::ResumeMusic);
    music_.paused = false;
}

void RecordingAudioBackend::rewindMusic() {
    record(Kind::RewindMusic);
    // The path is empty before the first play, after a releasing stop and after a play of a
    // missing file. Otherwise a stopped track starts again just as a paused one does.
    if (music_.path.empty()) return;
    music_.playing = true;
    music_.paused = false;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    record(Kind::MusicVolume).volume = volume;
    musicVolume_ = volume;
}

// --- Effects -----------------------------------------------------------------------------------

void RecordingAudioBackend::preloadEffect(const std::string& path) {
    record(Kind::Preload, path);
    if (exists(path)) preloaded_.insert(path);
}

void RecordingAudioBackend::unloadEffect(const std::string& path) {
    record(Kind::Unload, path);
    preloaded_.erase(path);
    // Plays of this file end here, looping and paused ones too; other files play on.
    std::erase_if(playing_, [&](const Effect& e) { return e.path == path; });
}

bool RecordingAudioBackend::playEffect(SoundId id, const std::string& path, bool loop) {
    // The reference stays valid to the end of the method because nothing below adds to calls_.
    Call& call = record(Kind::PlayEffect, path);
    call.loop = loop;
    if (!exists(path)) return false;  // the call keeps kInvalidSoundId: what the game was answered
    call.id = id;
    played_.push_back(path);
    playing_.push_back(Effect{id, path, loop, false});
    return true;
}

void RecordingAudioBackend::stopEffect(SoundId id) {
    record(Kind::StopEffect).id = id;
    std::erase_if(playing_, [&](const Effect& e) { return e.id == id; });
}

void RecordingAudioBackend::pauseEffect(SoundId id) {
    record(Kind::PauseEffect).id = id;
    if (Effect* e = find(id)) e->paused = true;
}

void RecordingAudioBackend::resumeEffect(SoundId id) {
    record(Kind::ResumeEffect).id = id;
    if (Effect* e = find(id)) e->paused = false;
}

void RecordingAudioBackend::stopAllEffects() {
    record(Kind::StopAll);
    playing_.clear();
}

void RecordingAudioBackend::pauseAllEffects() {
    record(Kind::PauseAll);
    // Marks only what is in the list now; an effect started afterwards begins unpaused.
    for (auto& e : playing_) e.paused = true;
}

void RecordingAudioBackend::resumeAllEffects() {
    record(Kind::ResumeAll);
    for (auto& e : playing_) e.paused = false;
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    record(Kind::EffectsVolume).volume = volume;
    effectsVolume_ = volume;
}

}  // namespace engine
