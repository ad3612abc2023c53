/*
 * Keeps the object tree, derives world transforms from local ones and runs component calls through
 * the world's guard. An object sits in its parent's child list or, without a parent, in the
 * world's root list, and edits must keep that list and parent_ in agreement. World values are
 * computed by walking the parents on each call, so changes only mark the shared clock instead of
 * updating descendants.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), clock_(&world.clock_), movedAt_(++world.clock_.count), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

// Only stirs the clock: activity changes what is visible but not the transform, so the change
// count stays.
void GameObject::SetActive(bool a) {
    active_ = a;
    Stir();
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    Moved();
    if (parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read while the old parent is still linked; afterwards the same call would give the position
    // under the new one.
    Vec3 worldPos = Position();
    auto& from = parent_ ? parent_->children_ : world_->roots_;
    from.erase(std::remove(from.begin(), from.end(), this), from.end());
    parent_ = parent;
    (parent ? parent->children_ : world_->roots_).push_back(this);
    // Only the position is kept; local rotation and scale now apply under the new parent.
    if (keepWorld) SetPosition(worldPos);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return int(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    Stir();
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The object is already out of the list, so the size is the last valid slot: among four
    // siblings, index 3 or anything higher puts it last.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this object.
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto* ch : cur->children_)
            if (!ch->destroyed_ && ch->name_ == part) {
                // The first live child of that name wins; if the rest of the path fails below it,
                // a later namesake is not tried.
                next = ch;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

namespace {
Vec3 RotateScale(Vec3 p, float deg, Vec3 s) {
    if (deg == 0) return {p.x * s.x, p.y * s.y, p.z * s.z};  // the common case: no turn
    float rad = deg * float(std::numbers::pi / 180.0);
    float c = std::cos(rad), sn = std::sin(rad);
    float x = p.x * s.x, y = p.y * s.y;
    return {x * c - y * sn, x * sn + y * c, p.z * s.z};
}
}  // namespace

// Applies scale, then rotation, then position, and passes the result up to the parent.
Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec3 p = RotateScale(local, localRot_, localScale_) + localPos_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, outermost ancestor first. With position 10, scale 2 and no
// rotation, local x 3 maps to 16, and (16 - 10) / 2 gives 3 again.
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = p - localPos_;
    float rad = -localRot_ * float(std::numbers::pi / 180.0);
    float c = std::cos(rad), sn = std::sin(rad);
    Vec3 r{p.x * c - p.y * sn, p.x * sn + p.y * c, p.z};
    // A zero scale has no inverse, so that axis yields 0 instead of infinity or NaN.
    auto div = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(r.z, localScale_.z)};
}

Vec3 GameObject::Position() const { return parent_ ? parent_->TransformPoint(localPos_) : localPos_; }

void GameObject::SetPosition(Vec3 world) {
    localPos_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Moved();
}

float GameObject::Rotation() const { return localRot_ + (parent_ ? parent_->Rotation() : 0.0f); }

Vec3 GameObject::LossyScale() const {
    Vec3 s = localScale_;
    if (parent_) {
        Vec3 p = parent_->LossyScale();
        s = {s.x * p.x, s.y * p.y, s.z * p.z};
    }
    return s;
}

Component* GameObject::Attach(std::unique_ptr<Component> c, bool awake) {
    Component* raw = c.get();
    // The owner must be set before Awake, since gameObject() dereferences it.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    world_->Register(raw);
    if (awake) {
        raw->awakened_ = true;
        world_->GuardCall(this, [raw] { raw->Awake(); });
    }
    return raw;
}

void GameObject::RemoveComponent(Component* c) {
    if (!c || &c->gameObject() != this) return;
    // Only queued here; the component stays in components_, so a loop over them is not disturbed.
    world_->removedComponents_.push_back(c);
}

bool GameObject::SendMessage(std::string_view name) {
    bool handled = false;
    // Indexed because a handler may attach a component and reallocate the vector; one added this
    // way gets the message too.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // OnMessage stands left of || so that it still runs after an earlier component has handled
        // the message.
        world_->GuardCall(this, [&] { handled = c->OnMessage(name) || handled; });
    }
    return handled;
}

}  // namespace eng
