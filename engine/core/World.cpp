/*
 * Keeps a tree of objects and their components and moves it forward in fixed steps. Step latches
 * input and returns early when NextBusyFrame finds no work; otherwise it runs first Starts,
 * Updates, routines and tweens between the system phases. Destroying only sets a flag and queues a
 * handle: Sweep, at the end of a full step or inside Clear, frees the memory through FreeObject.
 * The stirred flag carries a change from outside those phases to the next step, which then runs in
 * full. Start, Update and OnDestroy run guarded, so one that throws is logged and the rest go on.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/audio/AudioBackend.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace eng {

std::string DescribeObject(const GameObject* obj) { return obj ? obj->Path() : std::string("(none)"); }

// The XOR gives the presentation source a seed that differs from rng_'s, so the two do not draw
// the same sequence.
World::World(uint64_t seed)
    : rng_(seed),
      fxRng_(seed ^ 0x9E3779B97F4A7C15ull),
      input_(std::make_unique<Input>()),
      tweens_(std::make_unique<Tweens>(*this)),
      routines_(std::make_unique<RoutineScheduler>(*this)) {}

World::~World() {
    // Needs the routines and systems still alive: FreeObject stops routines and calls
    // OnObjectDestroyed on each system.
    Clear();
    routines_.reset();
    tweens_.reset();
    systems_.clear();
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    clock_.stirred = true;
    objects_.push_back(std::move(obj));
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(raw);
    return raw;
}

void World::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroyed_) return;
    if (delay > 0) {
        // Held by handle, so an object freed before its time leaves an entry that Sweep drops
        // without effect.
        delayed_.push_back({Time() + delay, Ref<GameObject>(obj)});
        return;
    }
    MarkDestroyed(obj);
}

// Queues a parent ahead of its descendants. FreeObject takes the whole subtree with the parent, so
// the children's queued handles then read null and Sweep passes over them.
void World::MarkDestroyed(GameObject* obj) {
    if (obj->destroyed_) return;
    clock_.stirred = true;
    obj->destroyed_ = true;
    toDestroy_.emplace_back(obj);
    for (auto* ch : obj->children_) MarkDestroyed(ch);
}

void World::Clear() {
    clearing_ = true;
    // An OnDestroy may create new top-level objects, which the next pass takes; eight passes bound
    // the loop if they keep coming.
    for (int pass = 0; pass < 8 && !roots_.empty(); ++pass) {
        auto roots = roots_;
        for (auto* r : roots) MarkDestroyed(r);
        Sweep();
    }
    delayed_.clear();
    clearing_ = false;
}

GameObject* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto* r : roots_) {
        if (r->destroyed_ || r->Name() != head) continue;
        if (slash == std::string_view::npos) return r;
        // Root names may repeat: with two roots A where only the second holds B, "A/B" fails in
        // the first and is found in the second.
        if (auto* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag) return o.get();
    return nullptr;
}

// Needs a fully constructed component: inside a base constructor typeid(*c) would file it under
// the base type. The stored index lets Unregister empty the slot without a search.
void World::Register(Component* c) {
    c->order_ = nextOrder_++;
    c->index_ = components_.size();
    components_.push_back(c);
    pendingStart_.push_back(c);
    byType_[std::type_index(typeid(*c))].push_back(c);
}

// Empties the slot instead of erasing it, because Step and ForEachComponent walk components_ by
// index and a shift would make them skip an entry. Must run before the component is destroyed,
// since typeid(*c) reads the live object.
void World::Unregister(Component* c) {
    if (c->index_ < components_.size() && components_[c->index_] == c) components_[c->index_] = nullptr;
    if (auto t = byType_.find(std::type_index(typeid(*c))); t != byType_.end()) {
        auto& list = t->second;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
    }
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c), pendingStart_.end());
}

void World::ReportFailure(const GameObject* who, std::exception_ptr e) {
    try {
        std::rethrow_exception(std::move(e));
    } catch (const std::exception& ex) {
        log::Error(DescribeObject(who) + ": " + ex.what());
    } catch (...) {
        log::Error(DescribeObject(who) + ": unknown failure");
    }
}

bool World::Guard(std::string_view who, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        log::Error(std::string(who) + ": " + e.what());
    } catch (...) {
        log::Error(std::string(who) + ": unknown failure");
    }
    return false;
}

int64_t World::NextBusyFrame(int64_t from) const {
    if (clock_.stirred || !toDestroy_.empty() || !removedComponents_.empty() || !tweens_->Idle()) return from;
    // This loop and the next mirror the conditions under which Step calls Start and Update. Change
    // them together, or a step with work could pass as still.
    for (Component* c : pendingStart_)
        if (!c->owner_->destroyed_ && c->IsActiveAndEnabled()) return from;
    for (Component* c : components_)
        if (c && c->updates_ && c->started_ && !c->owner_->destroyed_ && c->IsActiveAndEnabled() && c->Busy())
            return from;
    int64_t next = routines_->NextDueFrame(from);
    for (const auto& s : systems_) next = std::min(next, s->NextBusyFrame(*this, from));
    for (const Delayed& d : delayed_) {
        // The sweep's own test, frame by frame from the first that might pass it.
        int64_t f = std::max(from, int64_t(std::floor((d.time - 5e-7) / kStep)) - 1);
        while (!(d.time <= double(f) * kStep + 5e-7)) ++f;
        next = std::min(next, f);
    }
    return std::max(next, from);
}

void World::Step() {
    ++frame_;
    input_->Latch();
    if (input_->Quiet() && NextBusyFrame(frame_) > frame_) {
        ++stillSteps_;
        if (audio) audio->Advance(kStep);
        return;
    }
    ++busySteps_;
    RunSystems(StepPhase::Input);

    // First frames of components created since the last step (inactive ones wait until active).
    auto pending = std::move(pendingStart_);
    // Whatever is queued from here on, by a Start that creates components or by an inactive one
    // put back, waits for the next step.
    pendingStart_.clear();
    for (size_t i = 0; i < pending.size(); ++i) {
        // Still registered: a component freed since it was queued left this list as it went.
        Component* c = pending[i];
        if (c->owner_->destroyed_) continue;
        if (!c->IsActiveAndEnabled()) {
            pendingStart_.push_back(c);
            continue;
        }
        // Set before the call, so a Start that throws is not tried again and Update still runs.
        c->started_ = true;
        GuardCall(c->owner_, [c] { c->Start(); });
    }

    float dt = DeltaTime();
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || !c->updates_ || !c->started_ || c->owner_->destroyed_ || !c->IsActiveAndEnabled()) continue;
        GuardCall(c->owner_, [c, dt] { c->Update(dt); });
    }

    routines_->Tick();
    RunSystems(StepPhase::Physics);
    tweens_->Tick(Time());
    RunSystems(StepPhase::AfterTweens);
    clock_.stirred = false;  // the visibility pass has seen everything; the sweep may change more
    Sweep();
    if (audio) audio->Advance(kStep);
}

void World::RunSystems(StepPhase phase) {
    // By index: a system may install another (physics arrives with the first body).
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPhase(phase, *this);
}

void World::Sweep() {
    double now = Time();
    for (size_t i = 0; i < delayed_.size();) {
        if (delayed_[i].time <= now + 5e-7) {  // the same slack as routine waits
            if (auto* o = delayed_[i].obj.Get()) MarkDestroyed(o);
            delayed_.erase(delayed_.begin() + long(i));
        } else {
            ++i;
        }
    }
    // Components removed on their own.
    auto removed = std::move(removedComponents_);
    removedComponents_.clear();
    for (Component* c : removed) {
        GameObject* o = c->owner_;
        auto& list = o->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it == list.end()) continue;
        routines_->Stop(c, {}, true);
        // OnDestroy still sees the component registered and owned. Unregister has to come before
        // the erase, which frees it.
        GuardCall(o, [c] { c->OnDestroy(); });
        Unregister(c);
        list.erase(it);
    }
    // Objects: OnDestroy callbacks may destroy more, so loop until nothing is left.
    while (!toDestroy_.empty()) {
        auto batch = std::move(toDestroy_);
        toDestroy_.clear();
        for (auto& ref : batch)
            if (auto* o = ref.Get()) FreeObject(o);
    }
    if (components_.size() > 256) {
        size_t nulls = size_t(std::count(components_.begin(), components_.end(), nullptr));
        // Compacts once more than half the slots are empty: of 300 slots, 151 empty ones trigger
        // it and 150 do not. The indices are rewritten because Unregister finds slots by them.
        if (nulls * 2 > components_.size()) {
            components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
            for (size_t i = 0; i < components_.size(); ++i) components_[i]->index_ = i;
        }
    }
}

// Each call removes the object from its parent's children_, which is what ends the loops over
// back(). Setting destroyed_ on a child covers one attached after its parent was marked.
// Components are unregistered only after every OnDestroy and every system has run, so those calls
// can still look them up.
void World::FreeObject(GameObject* obj) {
    clock_.stirred = true;
    // Children first, so a parent's OnDestroy sees a consistent (already emptied) subtree.
    while (!obj->children_.empty()) {
        GameObject* ch = obj->children_.back();
        ch->destroyed_ = true;
        FreeObject(ch);
    }
    for (auto& c : obj->components_) {
        routines_->Stop(c.get(), {}, true);
        Component* raw = c.get();
        GuardCall(obj, [raw] { raw->OnDestroy(); });
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnObjectDestroyed(*obj);
    for (auto& c : obj->components_) Unregister(c.get());
    // OnDestroy may have attached children to a dying object; free those too.
    while (!obj->children_.empty()) {
        GameObject* ch = obj->children_.back();
        ch->destroyed_ = true;
        FreeObject(ch);
    }
    auto& siblings = obj->parent_ ? obj->parent_->children_ : roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), obj), siblings.end());
    auto it = std::find_if(objects_.begin(), objects_.end(), [obj](auto& p) { return p.get() == obj; });
    if (it != objects_.end()) {
        // Taken out before the erase, so destructors run with objects_ already whole. Handles
        // expire first, so a Ref read during destruction gives null.
        std::unique_ptr<GameObject> dying = std::move(*it);
        objects_.erase(it);
        for (auto& c : dying->components_) c->ExpireHandles();
        dying->ExpireHandles();
        dying.reset();
    }
}

void World::ForEachComponent(const std::function<void(Component&)>& fn) {
    clock_.stirred = true;  // the callbacks run outside a step
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || c->owner_->destroyed_) continue;
        GuardCall(c->owner_, [&] { fn(*c); });
    }
}

void World::SendApplicationQuit() {
    ForEachComponent([](Component& c) { c.OnApplicationQuit(); });
}
void World::SendApplicationPause(bool paused) {
    ForEachComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused) {
    ForEachComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

}  // namespace eng
