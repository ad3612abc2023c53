#pragma once
#include <string>

#include "framework/SingleBase.h"
#include "framework/SoundSettings.h"

namespace eng {
class AudioSource;
}

/// Plays the music on one looping player and each sound effect on a short-lived player of its own, at
/// the player's sound settings. Sounds are named as under "Sounds/".
class AudioManager : public SingleBase<AudioManager> {
public:
    AudioManager() { updates_ = false; }  // nothing to do in every step
    static constexpr std::string_view kName = "AudioManager";
    std::string_view TypeName() const override { return kName; }
    /// Registers the instance and sets the stored sound settings, before anything plays.
    void Awake() override;

    /// Binds the music player: the audio source on this object.
    void Init();
    /// Makes `name` the music, looping or not, from its beginning (also when it is already playing).
    void PlayBGM(const std::string& name, bool isLoop);
    /// Stops the music; the next PlayBGM starts it again.
    void StopBGM();
    /// Plays a one-shot effect on a new top-level object removed when the sound ends.
    void PlaEffect(const std::string& name);  // name kept as stored and called
    void PlayEffect_WX(const std::string&) {}
    void PlayBGM_WX(const std::string&) {}

    /// The sound settings in force.
    const SoundSettings& Settings() const { return settings_; }
    /// Makes `s` the settings: heard at once, and stored under SoundSettings::kPrefsKey (when they change).
    void SetSettings(const SoundSettings& s);
    /// Mutes, or ends the mute; the volumes stay as they were.
    void ToggleMute();

private:
    void Apply();
    eng::AudioSource* bgmSource = nullptr;
    SoundSettings settings_;
};

/// The game's sound call: through the audio manager, and without one (logged once) silent.
namespace sound {
/// Plays the effect "Sounds/" + name (AudioManager::PlaEffect).
void Effect(const std::string& name);
/// Makes "Sounds/" + name the music, looping or not (AudioManager::PlayBGM).
void Music(const std::string& name, bool loop);
/// The sound settings in force (the defaults without an audio manager).
SoundSettings Settings();
/// AudioManager::SetSettings.
void SetSettings(const SoundSettings& s);
/// AudioManager::ToggleMute; true when the sound is muted afterwards.
bool ToggleMute();
/// Stops the music (AudioManager::StopBGM): a level's end plays its own sound instead.
void StopMusic();
}  // namespace sound
