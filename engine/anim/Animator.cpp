/*
 * Moves a clock through the clip of the current state, calling operations on the object as event
 * times pass and changing the sprite as frames fall due. Play and PlayFromStart hand a state that
 * has a clip to Begin, which resets the playback fields and shows a frame at once; Update then
 * moves time_, fires the events of the span and shows the frame. Event callbacks may re-enter the
 * class, so after each one serial_ tells whether the step still belongs to the state playing.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"

namespace eng {

namespace {
// Event times are authored in seconds and playback moves in 1/60 s steps: an event exactly on a step
// boundary must land in that step, whatever the rounding of the sum.
constexpr double kEps = 1e-5;
// More passes than this in one step means a clip far shorter than a step; the rest are skipped.
constexpr int kMaxPassesPerStep = 64;
}  // namespace

void Animator::Load(const nlohmann::json& fields) {
    clips_.clear();
    // Without clips in the fields AddClip never runs, and an old index would point into the
    // emptied list.
    current_ = kLookUp;
    if (auto it = fields.find("clips"); it != fields.end() && it->is_array()) {
        for (const auto& cj : *it) {
            if (!cj.is_object()) continue;
            AnimClip clip;
            clip.name = tmpl::String(cj, "name");
            if (auto fr = cj.find("frames"); fr != cj.end() && fr->is_array())
                for (const auto& f : *fr)
                    if (f.is_string()) clip.frames.push_back(f.get<std::string>());
            clip.length = tmpl::Float(cj, "length", clip.length);
            clip.loop = tmpl::Bool(cj, "loop", clip.loop);
            if (auto ev = cj.find("events"); ev != cj.end() && ev->is_array())
                for (const auto& e : *ev)
                    if (e.is_object()) clip.events.push_back({tmpl::Float(e, "time", 0), tmpl::String(e, "function")});
            AddClip(std::move(clip));
        }
    }
    if (auto it = fields.find("states"); it != fields.end() && it->is_object())
        for (auto& [state, clip] : it->items())
            if (clip.is_string()) MapState(state, clip.get<std::string>());
    defaultState_ = tmpl::String(fields, "default", defaultState_);
}

void Animator::AddClip(AnimClip clip) {
    // Stable, so events sharing a time fire in the order they were added.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimClip::Event& a, const AnimClip::Event& b) { return a.time < b.time; });
    clips_.push_back(std::move(clip));
    current_ = kLookUp;
}

void Animator::Awake() { target_ = gameObject().GetComponentInChildren<SpriteRenderer>(true); }

void Animator::Start() {
    if (!state_.empty()) return;  // someone chose a state before the first frame
    std::string first = defaultState_;
    if (first.empty() && !clips_.empty()) first = clips_.front().name;
    if (!first.empty()) Play(first);
}

const AnimClip* Animator::FindClip(const std::string& name) const {
    for (const auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

const AnimClip* Animator::ClipOf(const std::string& state) const {
    // A mapped state never falls back to its own name: if the mapped clip is missing, the result
    // is nullptr.
    auto it = states_.find(state);
    return FindClip(it != states_.end() ? it->second : state);
}

const AnimClip* Animator::CurrentClip() const {
    if (current_ == kLookUp) {
        const AnimClip* c = ClipOf(state_);
        // A miss is stored as -1, apart from kLookUp, so it is not searched for again on every
        // update.
        current_ = c ? long(c - clips_.data()) : -1;
    }
    return current_ >= 0 ? &clips_[size_t(current_)] : nullptr;
}

void Animator::Play(const std::string& state) {
    // The clip is checked too, since Load can drop the clips while state_ keeps its name.
    if (state == state_ && ClipOf(state)) return;
    if (!ClipOf(state)) {
        if (warned_.insert("state:" + state).second)
            log::Warning("animator on " + DescribeObject(&gameObject()) + ": no state \"" + state + "\"");
        return;
    }
    Begin(state, 0);
}

void Animator::PlayFromStart(const std::string& state, float normalizedTime) {
    const AnimClip* clip = ClipOf(state);
    if (!clip) {
        if (warned_.insert("state:" + state).second)
            log::Warning("animator on " + DescribeObject(&gameObject()) + ": no state \"" + state + "\"");
        return;
    }
    Begin(state, double(std::clamp(normalizedTime, 0.0f, 1.0f)) * std::max(0.0f, clip->length));
}

void Animator::Begin(const std::string& state, double time) {
    state_ = state;
    current_ = kLookUp;
    time_ = time;
    // Set even for a start part-way: begun at 1.0 s, an event at 1.0 fires and one at 0.5 does
    // not.
    passStart_ = true;
    ++serial_;
    // The new clip may start on the same index as the old one, which ShowFrame would otherwise
    // skip.
    shownFrame_ = -1;
    ShowFrame();
}

void Animator::Update(float dt) {
    const AnimClip* clip = CurrentClip();
    if (!clip) return;
    // Copied because a callback that adds clips may move them and leave the pointer dangling.
    const double len = clip->length;
    if (len <= 0) {  // a clip of no length is one instant: its events fire once as it starts
        if (passStart_) {
            passStart_ = false;
            if (!FireEvents(-1e30, 1e30, true)) return;
        }
        ShowFrame();
        return;
    }
    double from = time_;
    double to = time_ + dt;
    if (!clip->loop) {
        // Held at the end, later spans run from len to len and contain no event, so the last ones
        // fire once.
        if (to >= len - kEps) to = len;
        // Cleared before the callbacks run, so a state started by one keeps its own mark.
        bool start = std::exchange(passStart_, false);
        time_ = to;
        if (!FireEvents(from, to, start)) return;
        ShowFrame();
        return;
    }
    // With len 0.5, time_ 0.4 and dt 0.7, the passes cover 0.4 to 0.5, 0 to 0.5 and 0 to 0.1.
    for (int pass = 0;; ++pass) {
        bool start = std::exchange(passStart_, false);
        if (to < len - kEps) {
            time_ = to;
            if (!FireEvents(from, to, start)) return;
            break;
        }
        time_ = len;
        if (!FireEvents(from, len, start)) return;
        // Wrapped: the next pass begins, and its events (one at time 0 too) fire again.
        to = std::max(0.0, to - len);
        from = 0;
        time_ = 0;
        passStart_ = true;
        if (pass + 1 >= kMaxPassesPerStep) {
            // Keeps the phase the skipped passes would have reached; their events are dropped.
            time_ = std::fmod(to, len);
            passStart_ = false;
            break;
        }
    }
    ShowFrame();
}

bool Animator::FireEvents(double from, double to, bool passStart) {
    const AnimClip* clip = CurrentClip();
    if (!clip || clip->events.empty()) return true;
    // Copy first: a callback may add clips (moving this one) or switch the state.
    std::vector<std::string> due;
    for (const auto& e : clip->events) {
        double t = e.time;
        // An event at 0.2 fires in the span ending at 0.2 and not again in the one starting there.
        bool after = passStart ? t >= from - kEps : t > from + kEps;
        if (after && t <= to + kEps) due.push_back(e.function);
    }
    const uint64_t serial = serial_;
    for (const auto& fn : due) {
        bool handled = gameObject().SendMessage(fn);
        if (!handled && warned_.insert("event:" + fn).second)
            log::Warning("animator on " + DescribeObject(&gameObject()) + ": nothing handles event \"" + fn + "\"");
        if (serial_ != serial) return false;  // the callback started another state
    }
    return true;
}

void Animator::ShowFrame() {
    const AnimClip* clip = CurrentClip();
    if (!clip || clip->frames.empty()) {
        shownFrame_ = -1;
        return;
    }
    int n = int(clip->frames.size());
    int i = 0;
    // Four frames over 1 s at 0.25 s give index 1; at 1 s the result is 4, which the clamp turns
    // into 3.
    if (clip->length > 0) i = int(std::floor(time_ / double(clip->length) * n + 1e-6));
    i = std::clamp(i, 0, n - 1);
    if (i == shownFrame_) return;
    shownFrame_ = i;
    if (!target_) target_ = gameObject().GetComponentInChildren<SpriteRenderer>(true);
    if (auto* sr = target_.Get()) sr->SetSprite(clip->frames[size_t(i)]);
}

}  // namespace eng
