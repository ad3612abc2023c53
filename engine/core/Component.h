#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"

namespace eng {

class GameObject;
class World;
class Routine;
struct Collision;

/// A piece of behaviour on a GameObject. The world calls the virtual steps; every call is guarded,
/// so a throwing step is logged with the object's name and the frame goes on.
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    World& world() const;
    /// The type name used by templates and logs.
    virtual std::string_view TypeName() const { return "Component"; }

    /// Creation step: runs when the component is attached (for templates: once the whole tree exists).
    virtual void Awake() {}
    /// First-frame step: runs at the start of the first world step after creation, while active.
    virtual void Start() {}
    /// Per-frame step, seconds since the last step (always the fixed step). A component that has no
    /// Update of its own leaves the per-frame pass the first time it is called here.
    virtual void Update(float /*dt*/) { updates_ = false; }
    /// Whether this step's Update may have something to do, asked (after the step's input is latched)
    /// of a started, active component that updates: a step in which nothing in the world has anything
    /// to do only counts its frame (World::Step). An Update that acts only on something it can tell
    /// is not there (a key press, a queue) says so here; one that moves or counts in every step keeps
    /// the default.
    virtual bool Busy() const { return true; }
    /// A physics contact with `other` began (delivered after the physics step).
    virtual void OnCollisionEnter(const Collision& /*other*/) {}
    /// The object's picture left every camera's view.
    virtual void OnBecameInvisible() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    /// Runs once just before the component is freed (routines are already stopped).
    virtual void OnDestroy() {}
    /// A named operation called by an animation event or a message; true when handled.
    virtual bool OnMessage(std::string_view /*name*/) { return false; }
    /// Reads field values from a template's JSON (before Awake).
    virtual void Load(const nlohmann::json& /*fields*/) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e) { enabled_ = e; }
    /// Active in the hierarchy and enabled.
    bool IsActiveAndEnabled() const;
    /// True when the world calls Update in every step (see updates_).
    bool Updates() const { return updates_; }

    /// Starts a timed routine under `name` and runs it at once up to its first wait.
    void StartRoutine(std::string name, Routine routine);
    /// Stops every routine of this component started under `name`.
    void StopRoutine(std::string_view name);
    /// Stops every routine of this component.
    void StopAllRoutines();
    /// True while a routine of this component runs under `name`.
    bool IsRoutineRunning(std::string_view name) const;

protected:
    /// A component whose Update does nothing clears this in its constructor, so the world skips it
    /// in the per-frame pass from the first step (pictures, widgets, colliders: most components of a
    /// level); one with no Update at all clears it at its first call.
    bool updates_ = true;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool awakened_ = false;
    uint64_t order_ = 0;
    size_t index_ = 0;  // place in the world's creation-order list
};

}  // namespace eng
