#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class World;

/// The world's count of changes to the objects' transforms, and whether the tree or a transform changed
/// since the last visibility pass (World::NextBusyFrame).
struct ChangeClock {
    uint64_t count = 0;
    bool stirred = true;
};

/// One object of the world: name, tag, active flag, parent and ordered children, a transform
/// (local position, rotation in degrees about z, scale) and its components, which it owns.
class GameObject : public Tracked {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    /// Own active flag.
    bool ActiveSelf() const { return active_; }
    /// Active and every ancestor active: only such objects update, draw and take input.
    bool ActiveInHierarchy() const;
    void SetActive(bool a);
    /// Marked for destruction at the end of this step.
    bool IsDestroyed() const { return destroyed_; }

    // Hierarchy.
    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    /// Moves the object under `parent` (nullptr: top level) as its last child; keeps the local transform,
    /// or the world position when `keepWorld`.
    void SetParent(GameObject* parent, bool keepWorld = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    /// The descendant at the relative path "a/b/c" (names separated by '/'), or nullptr.
    GameObject* Find(std::string_view path) const;
    /// "Root/child/grandchild" from the top level.
    std::string Path() const;

    // Transform.
    Vec3 LocalPosition() const { return localPos_; }
    void SetLocalPosition(Vec3 p) {
        localPos_ = p;
        Moved();
    }
    /// Rotation about the screen axis in degrees, counter-clockwise.
    float LocalRotation() const { return localRot_; }
    void SetLocalRotation(float degrees) {
        localRot_ = degrees;
        Moved();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Moved();
    }
    /// World position derived through every parent's transform.
    Vec3 Position() const;
    /// Places the object at a world position (the local position is solved through the parent).
    void SetPosition(Vec3 world);
    /// World rotation in degrees (sum of the chain).
    float Rotation() const;
    /// World scale (product of the chain).
    Vec3 LossyScale() const;
    /// Maps a point from this object's local space to world space.
    Vec3 TransformPoint(Vec3 local) const;
    /// Maps a world point into this object's local space.
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// The world's change count when the world transform last changed: this object's or an ancestor's
    /// own transform set, or the object moved to another parent. Equal counts: the same transform.
    uint64_t TransformChangedAt() const {
        uint64_t at = movedAt_;
        for (const GameObject* p = parent_; p; p = p->parent_) at = std::max(at, p->movedAt_);
        return at;
    }

    // Components.
    /// Attaches a new component; its creation step runs at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), true);
        return raw;
    }
    /// Attaches without running the creation step (templates run them once the tree is built).
    Component* AttachDeferred(std::unique_ptr<Component> c) { return Attach(std::move(c), false); }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// First `T` on this object or any descendant, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every component of this object, owned by it, in the order they were added (a removed one stays
    /// listed until the end of the step).
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    /// Removes one component (freed at the end of the step).
    void RemoveComponent(Component* c);
    /// Calls `OnMessage(name)` on every component; true when one handled it.
    bool SendMessage(std::string_view name);

    /// The template node this object was built from, for cloning (may be null).
    std::shared_ptr<const void> templateSource;
    const void* templateNode = nullptr;

private:
    friend class World;
    Component* Attach(std::unique_ptr<Component> c, bool awake);
    void Moved() {
        movedAt_ = ++clock_->count;
        clock_->stirred = true;
    }
    void Stir() { clock_->stirred = true; }

    World* world_;
    ChangeClock* clock_;    // the world's
    uint64_t movedAt_ = 0;  // the clock's count when this object's own transform (or parent) last changed
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPos_{};
    float localRot_ = 0;
    Vec3 localScale_{1, 1, 1};
    std::vector<std::unique_ptr<Component>> components_;
};

/// Contact data handed to OnCollisionEnter.
struct Collision {
    GameObject* other = nullptr;
};

}  // namespace eng
