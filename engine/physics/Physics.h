#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace eng {

class PhysicsSystem;

/// A 2D rigid body (Box2D 2.4) that moves its object. Template fields: "bodyType" ("dynamic",
/// "static", "kinematic"), "gravityScale", "fixedRotation" (default true), "mass".
/// Game code may move the object's transform: the body follows before the next physics step.
class Rigidbody2D : public Component {
public:
    Rigidbody2D() { updates_ = false; }
    enum class Type { Dynamic, Static, Kinematic };
    std::string_view TypeName() const override { return "Rigidbody2D"; }
    void Load(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;

    /// Body kind, gravity factor and rotation lock; changes made in code apply at the next physics step.
    Type bodyType = Type::Dynamic;
    float gravityScale = 1;
    bool fixedRotation = true;
    /// Total mass in kilograms; 0 keeps the mass the colliders give (density 1 per square unit).
    float mass = 0;
    /// Velocity in world units per second.
    Vec2 Velocity() const;
    /// Sets the velocity in world units per second (wakes the body).
    void SetVelocity(Vec2 v);

    /// The Box2D body, owned by the physics system; null once destroyed.
    b2Body* body = nullptr;

private:
    friend class PhysicsSystem;
    Vec3 synced_{};        // the position last written by the physics step
    float syncedRot_ = 0;  // the world rotation (degrees) last written or pushed
    bool registered_ = false;
};

/// Shared by the colliders: filtering and the on/off switch. A collider belongs to the Rigidbody2D on
/// its object, or to a static body of its own when the object has none.
/// Template fields: "offset" [x,y], "isTrigger", "category" (a name; colliders of the same category
/// named in "ignore" do not touch: "ignore": ["soldier"]).
/// Shapes are fitted at the first physics step after Awake and refitted when the object's scale changes;
/// after changing size, offset, isTrigger or category in code later on, call Rebuild.
class Collider2D : public Component {
public:
    Collider2D() { updates_ = false; }
    void Load(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;
    /// A disabled collider touches nothing (and reports nothing).
    void SetColliderEnabled(bool on);
    /// False after SetColliderEnabled(false).
    bool ColliderEnabled() const { return enabled_; }
    /// Refits the shapes from the current fields (size, offset, trigger, category) before the next step.
    void Rebuild() { dirty_ = true; }

    /// Shape centre from the object's origin, in world units before the object's scale.
    Vec2 offset{0, 0};
    /// Reports touches without pushing back.
    bool isTrigger = false;
    /// Filtering category name; empty is the default category, which touches everything.
    std::string category;
    /// Category names this collider never touches.
    std::vector<std::string> ignore;

protected:
    friend class PhysicsSystem;
    /// Adds this collider's fixtures to `body`.
    virtual void BuildFixtures(b2Body* body, float scaleX, float scaleY) = 0;
    /// Adds one shape of this collider to `body` (filter, trigger flag and owner set); for BuildFixtures.
    b2Fixture* AddShape(b2Body* body, const b2Shape& shape);
    std::vector<b2Fixture*> fixtures_;
    b2Body* ownBody_ = nullptr;  // static body when the object has no Rigidbody2D
    bool enabled_ = true;

private:
    bool registered_ = false;
    bool dirty_ = true;       // fixtures must be (re)built before the next step
    bool filterOff_ = false;  // the fixtures currently carry the touch-nothing filter
    Vec2 builtScale_{0, 0};   // the lossy scale the fixtures were built for
    Vec3 synced_{};           // own body: the position last pushed
    float syncedRot_ = 0;
};

/// A box. Template field "size" [w,h] in world units (before the object's scale).
class BoxCollider2D : public Collider2D {
public:
    std::string_view TypeName() const override { return "BoxCollider2D"; }
    void Load(const nlohmann::json& fields) override;
    /// Width and height in world units before the object's scale.
    Vec2 size{1, 1};

protected:
    void BuildFixtures(b2Body* body, float sx, float sy) override;
};

/// A vertical capsule (Box2D 2.4 has none): one convex octagon around the rounded ends, so a crowd of
/// soldiers costs one broad-phase proxy each; no taller than wide, a circle.
/// Template field "size" [w,h]: total width and height in world units.
class CapsuleCollider2D : public Collider2D {
public:
    std::string_view TypeName() const override { return "CapsuleCollider2D"; }
    void Load(const nlohmann::json& fields) override;
    /// Total width and height in world units before the object's scale (height below width: a circle).
    Vec2 size{0.5f, 1};

protected:
    void BuildFixtures(b2Body* body, float sx, float sy) override;
};

/// The physics world: gravity, the step, and collision-start callbacks delivered after the step
/// (OnCollisionEnter on the components of both objects). InstallEngineSystems installs it; the first
/// body of a world without it installs it too.
class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    /// The world's physics system, created and installed on first use.
    static PhysicsSystem& Of(World& world);
    void OnPhase(StepPhase phase, World& world) override;
    void OnObjectDestroyed(GameObject& obj) override;
    /// A physics world whose bodies all stand still (static or asleep) has nothing to step: a body
    /// added or moved by the game makes the world's step run anyway.
    int64_t NextBusyFrame(const World&, int64_t from) const override;
    /// Gravity in world units per second squared.
    Vec2 gravity{0, -9.81f};
    /// Bodies alive in the physics world (for tests and the dump).
    int BodyCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
