/*
 * Plays music on one bound source and effects on throwaway objects, and keeps the sound settings
 * in step with the audio backend and the prefs. Awake reads the stored settings and Init binds the
 * music source, which PlayBGM needs first. The functions in the sound namespace forward to the
 * manager's instance and do nothing, or return defaults, when there is none.
 */
#include "framework/AudioManager.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "framework/HintSettings.h"
#include "framework/Managers.h"

namespace {
std::shared_ptr<eng::AudioClip> LoadClip(eng::World& world, const std::string& name) {
    if (!world.resources) return nullptr;
    return world.resources->LoadSound(world.audio, "Sounds/" + name);
}
}  // namespace

void AudioManager::Awake() {
    SingleBase::Awake();
    // Without prefs the default settings stay, and Apply below still hands them to the backend.
    if (eng::Prefs* prefs = world().prefs) {
        std::string problems;
        settings_ = SoundSettings::FromJson(prefs->GetValue(SoundSettings::kPrefsKey), &problems);
        if (!problems.empty())
            eng::log::Warning("prefs: the sound settings in " + prefs->FilePath() + " " + problems +
                              "; using what could be read");
    }
    Apply();
}

void AudioManager::Apply() {
    if (eng::AudioBackend* backend = world().audio) backend->SetVolumes(settings_.MusicGain(), settings_.EffectsGain());
}

void AudioManager::SetSettings(const SoundSettings& s) {
    // Equal settings end here, so nothing is sent to the backend or written to the prefs again.
    if (s == settings_) return;
    settings_ = s;
    Apply();
    // Only the sound's own members: the other settings (the hints seen) stay as they are.
    if (eng::Prefs* prefs = world().prefs) settings_store::Merge(*prefs, settings_.ToJson());
}

void AudioManager::ToggleMute() {
    // Changes a copy, because SetSettings compares against settings_: flipping the member itself
    // would look like no change and be neither applied nor stored.
    SoundSettings s = settings_;
    s.muted = !s.muted;
    SetSettings(s);
}

// When no source is found bgmSource stays null; PlayBGM then logs an error and returns, and
// StopBGM does nothing.
void AudioManager::Init() {
    bgmSource = gameObject().GetComponent<eng::AudioSource>();
    if (!bgmSource) {
        eng::log::Error("AudioManager: no audio source on " + gameObject().Path() + "; music stays silent");
        return;
    }
    bgmSource->music = true;
}

void AudioManager::PlayBGM(const std::string& name, bool isLoop) {
    if (!bgmSource) {
        eng::log::Error("AudioManager: music \"" + name + "\" asked for before the music player was bound");
        return;
    }
    // A missing sound has been logged by the store; the old music stops, as it would be replaced.
    bgmSource->clip = LoadClip(world(), name);
    bgmSource->loop = isLoop;
    bgmSource->music = true;
    bgmSource->Play();
}

void AudioManager::StopBGM() {
    if (bgmSource) bgmSource->Stop();
}

void AudioManager::PlaEffect(const std::string& name) {
    auto clip = LoadClip(world(), name);
    // Leaving before the object is created also keeps clip->length below from reading a null clip.
    if (!clip) return;  // logged once by the store; the game goes on silent
    // Each effect gets a player of its own, so effects never cut each other off.
    eng::GameObject* obj = world().CreateObject("Effect_" + name);
    auto* source = obj->AddComponent<eng::AudioSource>();
    source->clip = clip;
    source->loop = false;
    source->Play();
    // The removal is delayed by the clip's length, so the object outlives this call until its
    // sound has played once.
    world().Destroy(obj, clip->length);
}

namespace sound {

void Effect(const std::string& name) {
    if (auto* audio = AudioManager::Instance()) audio->PlaEffect(name);
}

void Music(const std::string& name, bool loop) {
    if (auto* audio = AudioManager::Instance()) audio->PlayBGM(name, loop);
}

SoundSettings Settings() {
    auto* audio = AudioManager::Instance();
    return audio ? audio->Settings() : SoundSettings{};
}

void SetSettings(const SoundSettings& s) {
    if (auto* audio = AudioManager::Instance()) audio->SetSettings(s);
}

bool ToggleMute() {
    auto* audio = AudioManager::Instance();
    if (!audio) return false;
    audio->ToggleMute();
    // Read back after the toggle, so this is the new state: false before the call gives true.
    return audio->Settings().muted;
}

void StopMusic() {
    if (auto* audio = AudioManager::Instance()) audio->StopBGM();
}

}  // namespace sound
