#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class SpriteRenderer;

/// One animation clip: sprite frames shown in turn over `length` seconds, and events that call a
/// named operation on the object (GameObject::SendMessage) when playback passes their time.
struct AnimClip {
    std::string name;
    std::vector<std::string> frames;  ///< sprite resource paths, evenly spaced over the length
    float length = 1;                 ///< seconds
    bool loop = true;
    struct Event {
        float time;
        std::string function;
    };
    std::vector<Event> events;
};

/// Plays named states, each showing one clip on the SpriteRenderer of its object (or the first one
/// found in its children). Template fields: "clips": [{"name","frames":[...],"length","loop",
/// "events":[{"time","function"}]}], "states": {"idle":"idle_clip",...} (state -> clip name; a state
/// without an entry plays the clip of its own name), "default": state name.
class Animator : public Component {
public:
    std::string_view TypeName() const override { return "Animator"; }
    void Load(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    /// Switches to a state; switching to the state already playing keeps its time.
    void Play(const std::string& state);
    /// Plays a state from its start (`normalizedTime` 0..1), restarting it when it is already playing.
    void PlayFromStart(const std::string& state, float normalizedTime = 0);
    /// The state playing now; empty before the first Play.
    const std::string& CurrentState() const { return state_; }
    /// Seconds into the current clip.
    float StateTime() const { return float(time_); }
    /// Index into the current clip's frames of the frame shown now; -1 when no clip plays.
    int FrameIndex() const { return shownFrame_; }
    /// True when the state names a clip (through "states" or by its own name).
    bool HasState(const std::string& state) const { return ClipOf(state) != nullptr; }
    /// Every clip of the controller.
    const std::vector<AnimClip>& Clips() const { return clips_; }
    /// The clip of that name, or nullptr.
    const AnimClip* FindClip(const std::string& name) const;
    /// Adds a clip to the controller (its events are kept in time order).
    void AddClip(AnimClip clip);
    /// Makes `state` play the clip named `clip`.
    void MapState(const std::string& state, const std::string& clip) {
        states_[state] = clip;
        current_ = kLookUp;
    }

private:
    const AnimClip* ClipOf(const std::string& state) const;
    /// ClipOf(state_), looked up again only after the state, a clip or a mapping changed (three times in
    /// every update otherwise, each a map lookup and a search by name).
    const AnimClip* CurrentClip() const;
    void ShowFrame();
    void Begin(const std::string& state, double time);
    /// Fires the events of the current clip in the playback span (from, to] ([from, to] at a pass's start);
    /// false when a callback switched the state, which ends this step's playback of the old clip.
    bool FireEvents(double from, double to, bool passStart);
    std::vector<AnimClip> clips_;
    std::map<std::string, std::string> states_;
    std::string defaultState_;
    std::string state_;
    double time_ = 0;             // seconds into the clip; double so long clips do not drift off their events
    bool passStart_ = false;      // the next span starts a pass: an event at its very start fires
    uint64_t serial_ = 0;         // counts state starts, so an event callback that switches state is noticed
    Ref<SpriteRenderer> target_;  // may live on a child that goes away before us
    int shownFrame_ = -1;
    std::set<std::string> warned_;  // operations and states already reported as missing
    static constexpr long kLookUp = -2;
    mutable long current_ = kLookUp;  // index into clips_ of the state's clip, -1 for none
};

}  // namespace eng
