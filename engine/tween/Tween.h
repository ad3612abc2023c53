#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class GameObject;

/// Easing curves. OutQuad is the default of every tween; InQuad speeds up as it goes (a fall).
enum class Ease { Linear, OutQuad, OutBack, InQuad };
/// Maps linear progress 0..1 through an ease.
float Evaluate(Ease ease, float t);

/// Something the tween manager advances: a single tween or a sequence.
class TweenBase {
public:
    virtual ~TweenBase() = default;
    /// Stops it where it is; no completion callback runs.
    void Kill() { killed_ = true; }
    bool Killed() const { return killed_; }
    bool Done() const { return done_; }
    /// Runs after the last step completes.
    TweenBase& OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }

protected:
    friend class Tweens;
    friend class Sequence;
    /// Advances to absolute world time `now`; true when finished. `start` is set before the first call.
    virtual bool Advance(double now) = 0;
    /// Seconds from start to end.
    virtual double Length() const = 0;
    double start_ = 0;
    bool killed_ = false;
    bool done_ = false;
    std::function<void()> onComplete_;
};

/// One value animated from its value at the tween's start to a target over `duration` seconds.
/// A tween with a target object dies with it.
class Tween : public TweenBase {
public:
    /// `begin` captures start values when the tween first runs; `apply` receives eased progress 0..1.
    Tween(GameObject* target, float duration, std::function<void()> begin, std::function<void(float)> apply);
    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    /// Seconds to wait before the tween starts moving.
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    bool TargetAlive() const { return !hasTarget_ || target_.Get() != nullptr; }
    /// The object the tween was made for (may be dead), or nullptr.
    const GameObject* Target() const { return targetRaw_; }

protected:
    friend class Sequence;
    bool Advance(double now) override;
    double Length() const override { return double(delay_) + double(duration_); }

private:
    Ref<GameObject> target_;
    const GameObject* targetRaw_;
    bool hasTarget_;
    float duration_;
    float delay_ = 0;
    Ease ease_ = Ease::OutQuad;
    bool begun_ = false;
    std::function<void()> begin_;
    std::function<void(float)> apply_;
};

/// Steps run one after another: tweens, callbacks and intervals. Each step starts exactly when the
/// previous one ends, in world time, so many short steps keep their pace whatever the frame rate.
class Sequence : public TweenBase {
public:
    Sequence& Append(std::unique_ptr<Tween> t);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& AppendInterval(float seconds);
    Sequence& OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }

protected:
    bool Advance(double now) override;
    double Length() const override;

private:
    struct StepItem {
        std::unique_ptr<Tween> tween;
        std::function<void()> callback;
        float interval = 0;
    };
    std::vector<StepItem> steps_;
    size_t index_ = 0;
    double stepStart_ = 0;
    bool stepBegun_ = false;
};

/// Owns and advances every playing tween (step 6 of the frame).
class Tweens {
public:
    explicit Tweens(class World& world) : world_(world) {}
    /// Starts a tween now; the reference stays valid until it completes or its target dies.
    Tween& Play(std::unique_ptr<Tween> t);
    /// A new empty sequence that starts now.
    Sequence& NewSequence();
    /// Kills every tween whose target is `obj` (sequences are left alone).
    void KillTweensOf(const GameObject* obj);
    void Tick(double now);
    size_t Count() const { return live_.size(); }
    /// True when no tween is running or about to (nothing for Tick to move).
    bool Idle() const { return live_.empty() && added_.empty(); }

private:
    World& world_;
    std::vector<std::unique_ptr<TweenBase>> live_;
    std::vector<std::unique_ptr<TweenBase>> added_;
};

/// Ready-made tweens of an object's transform (default ease OutQuad).
namespace tw {
/// World position to `to` over `duration` seconds.
std::unique_ptr<Tween> Move(GameObject* obj, Vec3 to, float duration);
/// Local position to `to`.
std::unique_ptr<Tween> LocalMove(GameObject* obj, Vec3 to, float duration);
/// Local y to `y`, x and z unchanged.
std::unique_ptr<Tween> LocalMoveY(GameObject* obj, float y, float duration);
/// Uniform local scale to `s`.
std::unique_ptr<Tween> Scale(GameObject* obj, float s, float duration);
}  // namespace tw

}  // namespace eng
