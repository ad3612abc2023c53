#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace eng {

struct AudioClip;

/// Plays clips through the world's audio backend. Template fields: "clip" (resource path),
/// "loop", "music" (true: this source is the music player), "playOnAwake".
class AudioSource : public Component {
public:
    std::string_view TypeName() const override { return "AudioSource"; }
    void Load(const nlohmann::json& fields) override;
    void Start() override;
    void OnDestroy() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    /// The music player plays on the backend's music channel (one at a time for the whole game).
    bool music = false;
    bool playOnAwake = false;

    /// Plays `clip` from its start (replacing what this source played).
    void Play();
    void Stop();
    /// Plays a clip once, overlapping whatever this source plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& c);
    bool IsPlaying() const;

private:
    int voice_ = -1;
};

}  // namespace eng
