#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace eng {

class Input;
class Tweens;
class RoutineScheduler;
class Resources;
class AudioBackend;
class Prefs;
class AdKit;

/// The phases of one world step, in order; systems (physics, UI, audio...) hook into them.
enum class StepPhase { Input, Physics, AfterTweens };

/// A world-wide service that runs in one or more phases of every step (physics, pointer dispatch...).
class System {
public:
    virtual ~System() = default;
    /// A system with no phase of its own (one that only holds settings) is never busy after the first
    /// call here.
    virtual void OnPhase(StepPhase /*phase*/, World& /*world*/) { phases_ = false; }
    /// Called for every object just before it is freed (drop bodies, widgets...).
    virtual void OnObjectDestroyed(GameObject& /*obj*/) {}
    /// The first frame, `from` or later, in which this system has work without new input (the world
    /// then steps it in full); INT64_MAX when it waits for input alone. Asked after the step's input is
    /// latched. The default: busy in every step, unless it has no phase of its own.
    virtual int64_t NextBusyFrame(const World& /*world*/, int64_t from) const { return phases_ ? from : INT64_MAX; }

private:
    bool phases_ = true;
};

/// Owns every object, the clock, the random source and the services. Advances in fixed steps.
class World {
public:
    /// Seconds of one fixed step.
    static constexpr double kStep = 1.0 / 60.0;

    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Creates an empty object at the top level (or as the last child of `parent`).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    /// Marks `obj` and its descendants for removal at the end of this step, or after `delay` seconds.
    void Destroy(GameObject* obj, float delay = 0);
    /// Frees everything at once (world teardown, tests).
    void Clear();
    /// True while Clear runs (the objects' OnDestroy calls see a world being taken down).
    bool Clearing() const { return clearing_; }

    /// The object at the path "Root/child/..." from the top level, or nullptr. Inactive objects are found.
    GameObject* Find(std::string_view path) const;
    /// Every live top-level object, in creation order.
    const std::vector<GameObject*>& Roots() const { return roots_; }
    /// The first live object with this tag, or nullptr.
    GameObject* FindWithTag(std::string_view tag) const;
    /// Every live component of type T, in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto* c : components_)
            if (c)
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    /// Advances the world by one fixed step (input, first frames, updates, routines, physics, tweens, sweep).
    /// A still step, where nothing has anything to do (NextBusyFrame), only counts its frame and
    /// advances the sound's clock: it would change nothing else.
    void Step();
    /// The first frame, `from` or later, in which a step has work if no input comes: `from` when a
    /// component, a tween, a start, a removal or a system is busy now, else the next routine, delayed
    /// destroy or system timer due; INT64_MAX when only input can change anything.
    int64_t NextBusyFrame(int64_t from) const;
    /// Steps run in full and still steps so far (figures for tests and the window's loop).
    uint64_t BusySteps() const { return busySteps_; }
    uint64_t StillSteps() const { return stillSteps_; }

    /// Seconds since the world began, counted as steps x kStep (never summed).
    double Time() const { return double(frame_) * kStep; }
    /// Seconds of the current step (the fixed step).
    float DeltaTime() const { return float(kStep); }
    /// Steps completed so far; the step being run has this number once it started.
    int64_t Frame() const { return frame_; }

    Random& Rng() { return rng_; }
    /// A random source for presentation only (particles, jitter): seeded from the world's seed, so a
    /// headless run draws the same pictures every time, and never read by game rules, so effects can
    /// come and go without changing a single draw of Rng().
    Random& FxRng() { return fxRng_; }
    Input& input() { return *input_; }
    Tweens& tweens() { return *tweens_; }
    RoutineScheduler& routines() { return *routines_; }

    /// Services set by the program (or by tests), which owns them: each outlives the world's objects
    /// (the ad kit is made for this world, after its systems, and goes after Clear). Null: none.
    Resources* resources = nullptr;
    AudioBackend* audio = nullptr;
    Prefs* prefs = nullptr;
    AdKit* adKit = nullptr;
    /// Logical screen size in pixels (the canvas and the camera fit use it).
    int screenWidth = 1125;
    int screenHeight = 2436;
    /// True in a run without a window.
    bool headless = true;

    /// Takes ownership of a system and runs it in every step.
    template <class T>
    T* AddSystem(std::unique_ptr<T> s) {
        T* raw = s.get();
        systems_.push_back(std::move(s));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Application lifecycle, forwarded to every live component.
    void SendApplicationQuit();
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    /// A component asked the program to quit (the frame loop ends after this step).
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    /// Runs `fn` under the world's guard: an exception is logged with `who` and swallowed.
    bool Guard(std::string_view who, const std::function<void()>& fn);
    /// The same guard for the per-step calls: the object's path is only built when something fails.
    template <class F>
    bool GuardCall(const GameObject* who, F&& fn) {
        try {
            fn();
            return true;
        } catch (...) {
            ReportFailure(who, std::current_exception());
            return false;
        }
    }
    /// Every live component whose dynamic type is exactly T, in creation order (no casts per call).
    template <class T>
    std::vector<T*> ComponentsOfExactType() const {
        std::vector<T*> out;
        auto it = byType_.find(std::type_index(typeid(T)));
        if (it != byType_.end())
            for (Component* c : it->second) out.push_back(static_cast<T*>(c));
        return out;
    }

private:
    friend class GameObject;
    friend class Component;
    void Register(Component* c);
    static void ReportFailure(const GameObject* who, std::exception_ptr e);
    void Unregister(Component* c);
    void MarkDestroyed(GameObject* obj);
    void Sweep();
    void RunSystems(StepPhase phase);
    void FreeObject(GameObject* obj);
    void ForEachComponent(const std::function<void(Component&)>& fn);

    int64_t frame_ = 0;
    Random rng_;
    Random fxRng_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<System>> systems_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // every object, in creation order
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order; null where removed
    std::unordered_map<std::type_index, std::vector<Component*>> byType_;
    std::vector<Component*> pendingStart_;
    std::vector<Ref<GameObject>> toDestroy_;
    struct Delayed {
        double time;
        Ref<GameObject> obj;
    };
    std::vector<Delayed> delayed_;
    std::vector<Component*> removedComponents_;
    uint64_t nextOrder_ = 1;
    uint64_t busySteps_ = 0, stillSteps_ = 0;
    // Its `stirred`: something changed that the last visibility pass has not seen (an object made,
    // moved, shown, hidden or freed outside the step's systems, or in the sweep after them): the next
    // step runs.
    ChangeClock clock_;
    bool quitRequested_ = false;
    bool clearing_ = false;
};

/// The object path used in logs: "Canvas/MainUI/up" or "(none)".
std::string DescribeObject(const GameObject* obj);

}  // namespace eng
