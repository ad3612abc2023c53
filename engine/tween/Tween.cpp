/*
 * Animates values over absolute world time, singly or chained into sequences. Play and NewSequence
 * stamp the start time and park the new item in added_; the next Tick moves it to live_, calls
 * Advance under the world's guard, and erases what is done or killed once its loop is over. A
 * sequence drives its own tweens, giving each a start time worked out from the step before. The
 * functions in tw build tweens whose two closures share one captured start value and look the
 * object up again on each call.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace eng {

// OutBack runs past its goal and comes back: at t = 0.5, u is -0.5 and the result is about 1.09,
// while t = 0 and t = 1 give 0 and 1 up to rounding.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InQuad: return t * t;
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

Tween::Tween(GameObject* target, float duration, std::function<void()> begin, std::function<void(float)> apply)
    : target_(target),
      targetRaw_(target),
      hasTarget_(target != nullptr),
      duration_(std::max(0.0f, duration)),
      begin_(std::move(begin)),
      apply_(std::move(apply)) {}

// Returns true for a dead target as well as for a finished run; killed_ tells the two apart, so
// Tick runs no completion callback for a dead one.
bool Tween::Advance(double now) {
    if (!TargetAlive()) {
        killed_ = true;
        return true;
    }
    double t0 = start_ + delay_;
    if (now + 1e-9 < t0) return false;
    // Start values are read only once the delay is over, so the tween sets out from wherever its
    // object is by then.
    if (!begun_) {
        begun_ = true;
        if (begin_) begin_();
    }
    double elapsed = now - t0;
    // A zero duration finishes here, before the division below. The last call passes exactly 1
    // rather than a rounded progress.
    bool finished = duration_ <= 0 || elapsed + 1e-9 >= duration_;
    float p = finished ? 1.0f : float(elapsed / duration_);
    if (apply_) apply_(finished ? 1.0f : Evaluate(ease_, p));
    return finished;
}

Sequence& Sequence::Append(std::unique_ptr<Tween> t) {
    steps_.push_back({std::move(t), nullptr, 0});
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    steps_.push_back({nullptr, std::move(fn), 0});
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    steps_.push_back({nullptr, nullptr, std::max(0.0f, seconds)});
    return *this;
}

double Sequence::Length() const {
    double len = 0;
    for (auto& s : steps_) len += s.tween ? s.tween->Length() : double(s.interval);
    return len;
}

// Runs as many steps as fit before now. With three 0.1 s intervals started at 0 and now = 0.25,
// the first two end at 0.1 and 0.2 and the third waits for 0.3. With no steps it finishes at once,
// so append them before the next Tick.
bool Sequence::Advance(double now) {
    if (index_ == 0 && !stepBegun_) stepStart_ = start_;
    while (index_ < steps_.size()) {
        StepItem& step = steps_[index_];
        double end;
        if (step.tween) {
            if (!stepBegun_) {
                step.tween->start_ = stepStart_;
                stepBegun_ = true;
            }
            end = stepStart_ + step.tween->Length();
            // A step whose target is gone keeps its time slot but animates nothing.
            if (step.tween->TargetAlive()) {
                // The tween sees no time past its own end; what is left over goes to the next step
                // through stepStart_.
                bool fin = step.tween->Advance(std::min(now, end));
                if (!fin && now + 1e-9 < end) return false;
                if (fin && step.tween->onComplete_) step.tween->onComplete_();
            } else if (now + 1e-9 < end) {
                return false;
            }
        } else if (step.callback) {
            end = stepStart_;
            if (now + 1e-9 < end) return false;
            // The callback may append to this sequence, which can reallocate steps_ and leave step
            // dangling, so a copy is called.
            auto fn = step.callback;
            try {
                fn();
            } catch (const std::exception& e) {
                log::Error(std::string("sequence callback: ") + e.what());
            } catch (...) {
                log::Error("sequence callback: unknown failure");
            }
            // The callback may have killed this sequence, and then the steps after it must not
            // run.
            if (killed_) return true;
        } else {
            end = stepStart_ + step.interval;
            if (now + 1e-9 < end) return false;
        }
        ++index_;
        stepStart_ = end;
        stepBegun_ = false;
    }
    return true;
}

Tween& Tweens::Play(std::unique_ptr<Tween> t) {
    t->start_ = world_.Time();
    Tween& ref = *t;
    // Held back until the next Tick, so playing from inside a callback does not resize live_
    // during its loop. Moving the pointer leaves the tween itself in place, which keeps ref valid.
    added_.push_back(std::move(t));
    return ref;
}

Sequence& Tweens::NewSequence() {
    auto s = std::make_unique<Sequence>();
    s->start_ = world_.Time();
    Sequence& ref = *s;
    added_.push_back(std::move(s));
    return ref;
}

void Tweens::KillTweensOf(const GameObject* obj) {
    // Tweens played since the last Tick are still in added_, so both lists are searched. Kill only
    // marks them; Tick does the erasing.
    for (auto* list : {&live_, &added_})
        for (auto& t : *list)
            if (auto* tw = dynamic_cast<Tween*>(t.get()); tw && tw->Target() == obj) tw->Kill();
}

void Tweens::Tick(double now) {
    for (auto& a : added_) live_.push_back(std::move(a));
    added_.clear();
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenBase* t = live_[i].get();
        if (t->done_ || t->killed_) continue;
        // The guarded call captures one reference, so wrapping it allocates nothing (every tween, every
        // frame).
        struct Call {
            TweenBase* t;
            double now;
            bool fin = false;
        } step{t, now};
        world_.Guard("tween", [&step] { step.fin = step.t->Advance(step.now); });
        const bool fin = step.fin;
        if (fin && !t->killed_) {
            t->done_ = true;
            if (t->onComplete_) world_.Guard("tween callback", [&] { t->onComplete_(); });
        } else if (fin) {
            t->done_ = true;
        }
    }
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](auto& t) { return t->done_ || t->killed_; }),
                live_.end());
}

namespace tw {
std::unique_ptr<Tween> Move(GameObject* obj, Vec3 to, float duration) {
    auto from = std::make_shared<Vec3>();
    Ref<GameObject> ref(obj);
    return std::make_unique<Tween>(
        obj, duration,
        [ref, from] {
            if (auto* o = ref.Get()) *from = o->Position();
        },
        [ref, from, to](float p) {
            if (auto* o = ref.Get()) o->SetPosition(Lerp(*from, to, p));
        });
}
std::unique_ptr<Tween> LocalMove(GameObject* obj, Vec3 to, float duration) {
    auto from = std::make_shared<Vec3>();
    Ref<GameObject> ref(obj);
    return std::make_unique<Tween>(
        obj, duration,
        [ref, from] {
            if (auto* o = ref.Get()) *from = o->LocalPosition();
        },
        [ref, from, to](float p) {
            if (auto* o = ref.Get()) o->SetLocalPosition(Lerp(*from, to, p));
        });
}
std::unique_ptr<Tween> LocalMoveY(GameObject* obj, float y, float duration) {
    auto from = std::make_shared<float>();
    Ref<GameObject> ref(obj);
    return std::make_unique<Tween>(
        obj, duration,
        [ref, from] {
            if (auto* o = ref.Get()) *from = o->LocalPosition().y;
        },
        [ref, from, y](float p) {
            if (auto* o = ref.Get()) {
                // Read afresh on each call, so changes others make to x and z during the tween are
                // kept.
                Vec3 lp = o->LocalPosition();
                lp.y = Lerp(*from, y, p);
                o->SetLocalPosition(lp);
            }
        });
}
std::unique_ptr<Tween> Scale(GameObject* obj, float s, float duration) {
    auto from = std::make_shared<Vec3>();
    Ref<GameObject> ref(obj);
    Vec3 to{s, s, s};
    return std::make_unique<Tween>(
        obj, duration,
        [ref, from] {
            if (auto* o = ref.Get()) *from = o->LocalScale();
        },
        [ref, from, to](float p) {
            if (auto* o = ref.Get()) o->SetLocalScale(Lerp(*from, to, p));
        });
}
}  // namespace tw

}  // namespace eng
