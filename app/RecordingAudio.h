/*
 * Stands in front of another audio backend and keeps notes of what it is asked to play. Calls go
 * on to inner_, while PlayMusic and StopMusic keep musicPath_ current and PlayEffect appends to a
 * bounded history stamped by the frame_ callback. Both kinds of note pass file paths through
 * NameOf, so readers get bare sound names.
 */
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

/// Passes everything to the real backend and remembers the last sound effects played, with the frame
/// each started in, for the state dump.
class RecordingAudio final : public eng::AudioBackend {
public:
    struct Effect {
        long frame;
        std::string name;  ///< the sound's name under "Sounds/"
    };
    static constexpr size_t kKeep = 200;

    RecordingAudio(std::unique_ptr<eng::AudioBackend> inner, std::function<long()> frame)
        : inner_(std::move(inner)), frame_(std::move(frame)) {}

    void PlayMusic(std::shared_ptr<eng::AudioClip> clip, bool loop) override {
        // The path is read before the clip is moved away by the next call; a null clip counts as
        // no music.
        musicPath_ = clip ? clip->path : "";
        inner_->PlayMusic(std::move(clip), loop);
    }
    void StopMusic() override {
        musicPath_.clear();
        inner_->StopMusic();
    }
    bool MusicPlaying() const override { return inner_->MusicPlaying(); }
    int PlayEffect(std::shared_ptr<eng::AudioClip> clip) override {
        if (clip) {
            // Noted before the forward, since the move there empties clip.
            effects_.push_back({frame_(), NameOf(clip->path)});
            // The oldest entry is at the front, so the 201st effect pushes out the first.
            if (effects_.size() > kKeep) effects_.pop_front();
        }
        return inner_->PlayEffect(std::move(clip));
    }
    void StopEffect(int voice) override { inner_->StopEffect(voice); }
    bool EffectPlaying(int voice) const override { return inner_->EffectPlaying(voice); }
    void Advance(double seconds) override { inner_->Advance(seconds); }

    const std::deque<Effect>& Effects() const { return effects_; }
    /// The music's name under "Sounds/", empty when none.
    std::string MusicName() const { return NameOf(MusicPath()); }
    /// "…/Sounds/bgm2.wav" -> "bgm2".
    static std::string NameOf(const std::string& path) {
        size_t slash = path.find_last_of('/');
        // The folder goes first, so a dot in a folder name cannot be taken for the extension:
        // "a.b/jump" gives "jump".
        std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        size_t dot = base.find_last_of('.');
        return dot == std::string::npos ? base : base.substr(0, dot);
    }

protected:
    std::shared_ptr<eng::AudioClip> Decode(const std::string& filePath) override { return inner_->Load(filePath); }
    void ApplyVolumes() override { inner_->SetVolumes(MusicVolume(), EffectsVolume()); }

private:
    std::unique_ptr<eng::AudioBackend> inner_;
    std::function<long()> frame_;
    std::deque<Effect> effects_;
};
