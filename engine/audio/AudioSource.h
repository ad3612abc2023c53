#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

struct AudioClip;
class AudioBackend;

/// Plays clips through the world's audio backend (silent when the world has none; the backend must
/// outlive the world's objects). Template fields: "clip" (resource path), "loop", "music" (true: this
/// source is the music player), "playOnAwake" (plays at the first frame).
class AudioSource : public Component {
public:
    std::string_view TypeName() const override { return "AudioSource"; }
    void Load(const nlohmann::json& fields) override;
    void Start() override;
    /// Restarts a looping effect that ran out (effect voices play once).
    void Update(float dt) override;
    bool Busy() const override;
    /// Stops what this source plays (the music only when it is still this source's).
    void OnDestroy() override;

    /// The clip Play plays (shared with the backend's cache; may be null: Play then stops).
    std::shared_ptr<AudioClip> clip;
    /// Repeat the clip without end.
    bool loop = false;
    /// The music player plays on the backend's music channel (one at a time for the whole game).
    bool music = false;
    /// Start playing at the first frame.
    bool playOnAwake = false;

    /// Plays `clip` from its start (replacing what this source played).
    void Play();
    /// Stops what Play and PlayOneShot started on this source.
    void Stop();
    /// Plays a clip once, overlapping whatever this source plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& c);
    /// True while what Play started still sounds (one-shots do not count).
    bool IsPlaying() const;

private:
    AudioBackend* Backend() const;
    int voice_ = -1;             // the effect voice started by Play, -1 when none
    std::vector<int> oneShots_;  // voices started by PlayOneShot that may still sound
    std::string musicPath_;      // the music this source started, empty when none
};

}  // namespace eng
