/*
 * Turns a component's template fields into calls on the world's audio backend and remembers what
 * it started, so that stopping touches only that. Music is tracked by its path, since the backend
 * has a single track; effects are tracked by voice id. Looping effects depend on Update, because a
 * voice plays once.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/res/Resources.h"

namespace eng {

AudioBackend* AudioSource::Backend() const { return world().audio; }

void AudioSource::Load(const nlohmann::json& fields) {
    loop = tmpl::Bool(fields, "loop", loop);
    music = tmpl::Bool(fields, "music", music);
    playOnAwake = tmpl::Bool(fields, "playOnAwake", playOnAwake);
    std::string path = tmpl::String(fields, "clip");
    if (!path.empty() && world().resources) clip = world().resources->LoadSound(Backend(), path);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::Update(float) {
    AudioBackend* a = Backend();
    // Without the length check, a zero-length clip would end at once and be started again on
    // update after update.
    if (!a || music || !loop || voice_ <= 0 || !clip || clip->length <= 0) return;
    if (!a->EffectPlaying(voice_)) voice_ = a->PlayEffect(clip);
}

// Matches the conditions under which Update restarts a voice, apart from the backend check.
bool AudioSource::Busy() const { return !music && loop && voice_ > 0 && clip && clip->length > 0; }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
    AudioBackend* a = Backend();
    if (!a) return;
    if (!clip) {
        Stop();
        return;
    }
    if (music) {
        a->PlayMusic(clip, loop);
        // Read back from the backend, so Stop and IsPlaying later compare like with like.
        musicPath_ = a->MusicPath();
        return;
    }
    if (voice_ > 0) a->StopEffect(voice_);
    voice_ = a->PlayEffect(clip);
}

void AudioSource::Stop() {
    AudioBackend* a = Backend();
    if (!a) return;
    // Another source may have started other music since: leave that playing.
    if (!musicPath_.empty() && a->MusicPath() == musicPath_) a->StopMusic();
    musicPath_.clear();
    if (voice_ > 0) a->StopEffect(voice_);
    voice_ = -1;
    for (int v : oneShots_) a->StopEffect(v);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c) {
    AudioBackend* a = Backend();
    if (!a || !c) return;
    // Finished voices go first, so the list doesn't grow with every shot: with 4 ended and 5
    // sounding, a new voice 6 leaves {5, 6}.
    std::erase_if(oneShots_, [a](int v) { return !a->EffectPlaying(v); });
    if (int v = a->PlayEffect(c); v > 0) oneShots_.push_back(v);
}

bool AudioSource::IsPlaying() const {
    AudioBackend* a = Backend();
    if (!a) return false;
    if (music) return !musicPath_.empty() && a->MusicPath() == musicPath_ && a->MusicPlaying();
    return voice_ > 0 && a->EffectPlaying(voice_);
}

}  // namespace eng
