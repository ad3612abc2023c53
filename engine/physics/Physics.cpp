#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <unordered_map>
#include <utility>

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"

#ifndef __EMSCRIPTEN__
// Box2D reads the clock several times in every step and every island to fill its profile
// (b2World::GetProfile), which the game never reads: with a few hundred soldiers, each their own
// island, those reads were an eighth of a step. Box2D has no switch for them, but the shared library
// calls its timer through the dynamic linker, so these definitions, which read no clock, stand in for
// it. (The page links Box2D statically, with its own.)
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif

namespace eng {

namespace {

constexpr float kDegToRad = float(std::numbers::pi / 180.0);
constexpr float kRadToDeg = float(180.0 / std::numbers::pi);
// Shapes thinner than this make Box2D's polygon code assert; nobody means a collider that small.
constexpr float kMinExtent = 0.005f;
constexpr uint16_t kDefaultCategory = 0x0001;

b2BodyType ToBox2D(Rigidbody2D::Type t) {
    switch (t) {
        case Rigidbody2D::Type::Static: return b2_staticBody;
        case Rigidbody2D::Type::Kinematic: return b2_kinematicBody;
        case Rigidbody2D::Type::Dynamic: break;
    }
    return b2_dynamicBody;
}

std::vector<std::string> Strings(const nlohmann::json& j, const char* key) {
    std::vector<std::string> out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    if (it->is_string()) out.push_back(it->get<std::string>());
    if (it->is_array())
        for (const auto& e : *it)
            if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

// Flipping an object (negative scale) mirrors an offset shape but not a centred one: only rebuild when the
// fixtures would really change, so a turning soldier does not lose and regain its ground contact.
bool SameGeometry(Vec2 a, Vec2 b, Vec2 offset) {
    if (std::fabs(a.x) != std::fabs(b.x) || std::fabs(a.y) != std::fabs(b.y)) return false;
    if (offset.x != 0 && std::signbit(a.x) != std::signbit(b.x)) return false;
    if (offset.y != 0 && std::signbit(a.y) != std::signbit(b.y)) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The system's state. Box2D runs only inside Step; the contact listener never calls game code and never
// touches bodies: it counts touching fixture pairs per collider pair and queues the pairs that began.

struct PhysicsSystem::Impl : b2ContactListener {
    Impl() : b2(b2Vec2(0, -9.81f)) {
        b2.SetContactListener(this);
        // Nothing in the game moves fast enough to tunnel through the ground or a boss in one step.
        b2.SetContinuousPhysics(false);
    }
    ~Impl() override {
        // Normally empty by now (the world frees its objects before its systems); never leave dangling bodies.
        for (auto* rb : bodies) {
            rb->body = nullptr;
            rb->registered_ = false;
        }
        for (auto* c : colliders) {
            c->fixtures_.clear();
            c->ownBody_ = nullptr;
            c->registered_ = false;
        }
    }

    struct PairHash {
        size_t operator()(const std::pair<const Collider2D*, const Collider2D*>& p) const {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };
    using Pair = std::pair<const Collider2D*, const Collider2D*>;
    struct Began {
        Ref<Collider2D> a, b;
    };

    b2World b2;
    std::vector<Rigidbody2D*> bodies;                  // registration order
    std::vector<Collider2D*> colliders;                // registration order
    std::unordered_map<Pair, int, PairHash> touching;  // fixture contacts touching now, per collider pair
    std::vector<Began> began;                          // pairs that started touching during this step
    std::map<std::string, uint16_t, std::less<>> categories;
    int nextBit = 1;          // bit 0 is the default category
    bool refiltered = false;  // a collider switched on or off since the last step

    // Box2D keeps a fixture's user data as an integer; ours is the collider's address.
    static Collider2D* ColliderOf(b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);  // NOLINT(performance-no-int-to-ptr)
    }
    static Pair KeyOf(b2Contact* c) {
        const Collider2D* a = ColliderOf(c->GetFixtureA());
        const Collider2D* b = ColliderOf(c->GetFixtureB());
        return a < b ? Pair{a, b} : Pair{b, a};
    }

    void BeginContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b || a == b) return;
        // A capsule is three fixtures: the pair starts touching once, however many of them meet.
        if (++touching[KeyOf(contact)] == 1) began.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b)});
    }
    void EndContact(b2Contact* contact) override {
        auto it = touching.find(KeyOf(contact));
        if (it != touching.end() && --it->second <= 0) touching.erase(it);
    }

    uint16_t Bit(const std::string& name) {
        if (name.empty()) return kDefaultCategory;
        if (auto it = categories.find(name); it != categories.end()) return it->second;
        if (nextBit >= 16) {
            log::Error("physics: more than 15 collider categories; \"" + name + "\" shares the default one");
            categories.emplace(name, kDefaultCategory);
            return kDefaultCategory;
        }
        uint16_t bit = uint16_t(1u << nextBit++);
        categories.emplace(name, bit);
        return bit;
    }

    static bool Live(const Collider2D& c) { return c.ColliderEnabled() && c.enabled(); }

    // Something the game changed that only the next step takes in: the gravity, a body's type, gravity
    // scale or turning, a collider to build again, switched on or off, or refiltered since the last
    // step. A world at rest with any of these pending still has a step to run.
    bool Pending(const Vec2& pull) const {
        if (refiltered || b2.GetGravity().x != pull.x || b2.GetGravity().y != pull.y) return true;
        for (const Rigidbody2D* rb : bodies) {
            const b2Body* b = rb->body;
            if (b && (b->GetType() != ToBox2D(rb->bodyType) || b->GetGravityScale() != rb->gravityScale ||
                      b->IsFixedRotation() != rb->fixedRotation))
                return true;
        }
        for (const Collider2D* c : colliders)
            if (c->dirty_ || c->filterOff_ == Live(*c)) return true;
        return false;
    }

    b2Filter FilterFor(const Collider2D& c) {
        b2Filter f;
        f.categoryBits = Bit(c.category);
        uint16_t mask = 0xFFFF;
        for (const auto& name : c.ignore) mask = uint16_t(mask & ~Bit(name));
        f.maskBits = Live(c) ? mask : 0;
        return f;
    }

    b2Body* CreateBody(GameObject& obj, b2BodyType type, const Rigidbody2D* rb) {
        b2BodyDef def;
        def.type = type;
        Vec3 p = obj.Position();
        def.position.Set(p.x, p.y);
        def.angle = obj.Rotation() * kDegToRad;
        def.enabled = obj.ActiveInHierarchy();
        if (rb) {
            def.fixedRotation = rb->fixedRotation;
            def.gravityScale = rb->gravityScale;
        }
        def.userData.pointer = reinterpret_cast<uintptr_t>(&obj);
        return b2.CreateBody(&def);
    }

    void AddBody(Rigidbody2D& rb) {
        if (rb.registered_) return;
        rb.registered_ = true;
        bodies.push_back(&rb);
        GameObject& obj = rb.gameObject();
        rb.body = CreateBody(obj, ToBox2D(rb.bodyType), &rb);
        rb.synced_ = obj.Position();
        rb.syncedRot_ = obj.Rotation();
        // Colliders that stood on a static body of their own now belong to this body.
        for (auto* c : obj.GetComponents<Collider2D>()) {
            if (!c->ownBody_) continue;
            c->fixtures_.clear();
            b2.DestroyBody(c->ownBody_);
            c->ownBody_ = nullptr;
            c->dirty_ = true;
        }
    }

    void RemoveBody(Rigidbody2D& rb) {
        if (!rb.registered_) return;
        rb.registered_ = false;
        bodies.erase(std::remove(bodies.begin(), bodies.end(), &rb), bodies.end());
        if (rb.body) {
            for (auto* c : colliders)
                if (!c->fixtures_.empty() && c->fixtures_.front()->GetBody() == rb.body) {
                    c->fixtures_.clear();  // freed with the body; the collider refits on a body of its own
                    c->dirty_ = true;
                }
            b2.DestroyBody(rb.body);
            rb.body = nullptr;
        }
    }

    void AddCollider(Collider2D& c) {
        if (c.registered_) return;
        c.registered_ = true;
        c.dirty_ = true;
        colliders.push_back(&c);
        // Template order may put the collider before its body: create the body now either way. The
        // shapes wait for the next step, so fields set in code right after AddComponent still count.
        GameObject& obj = c.gameObject();
        if (auto* rb = obj.GetComponent<Rigidbody2D>()) {
            AddBody(*rb);
        } else {
            c.ownBody_ = CreateBody(obj, b2_staticBody, nullptr);
            c.synced_ = obj.Position();
            c.syncedRot_ = obj.Rotation();
        }
    }

    void DestroyFixtures(Collider2D& c) {
        for (auto* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
        c.fixtures_.clear();
        if (c.ownBody_) {
            b2.DestroyBody(c.ownBody_);
            c.ownBody_ = nullptr;
        }
    }

    void RemoveCollider(Collider2D& c) {
        if (!c.registered_) return;
        c.registered_ = false;
        colliders.erase(std::remove(colliders.begin(), colliders.end(), &c), colliders.end());
        DestroyFixtures(c);
        for (auto it = touching.begin(); it != touching.end();)
            it = (it->first.first == &c || it->first.second == &c) ? touching.erase(it) : std::next(it);
    }

    Rigidbody2D* BodyOwner(const Collider2D& c) {
        auto* rb = c.gameObject().GetComponent<Rigidbody2D>();
        return rb && rb->registered_ && rb->body ? rb : nullptr;
    }

    void ApplyMass(Rigidbody2D& rb) {
        if (rb.mass <= 0 || !rb.body || rb.body->GetType() != b2_dynamicBody) return;
        b2MassData md;
        rb.body->GetMassData(&md);
        float factor = md.mass > 0 ? rb.mass / md.mass : 1;
        md.mass = rb.mass;
        md.I *= factor;
        rb.body->SetMassData(&md);
    }

    void BuildFixtures(Collider2D& c) {
        Rigidbody2D* rb = BodyOwner(c);
        if (!c.fixtures_.empty() || c.ownBody_) {
            for (auto* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
            c.fixtures_.clear();
            if (rb && c.ownBody_) {
                b2.DestroyBody(c.ownBody_);
                c.ownBody_ = nullptr;
            }
        }
        b2Body* body = rb ? rb->body : c.ownBody_;
        GameObject& obj = c.gameObject();
        if (!body) {
            body = c.ownBody_ = CreateBody(obj, b2_staticBody, nullptr);
            c.synced_ = obj.Position();
            c.syncedRot_ = obj.Rotation();
        }
        Vec3 s = obj.LossyScale();
        c.builtScale_ = {s.x, s.y};
        c.filterOff_ = !Live(c);
        c.BuildFixtures(body, s.x, s.y);
        c.dirty_ = false;
        if (rb) ApplyMass(*rb);
    }

    // Pushes a transform the game changed into the body, keeping its velocity.
    static void PushTransform(b2Body& body, const GameObject& obj, Vec3& synced, float& syncedRot) {
        Vec3 p = obj.Position();
        float rot = obj.Rotation();
        if (p.x == synced.x && p.y == synced.y && rot == syncedRot) return;
        body.SetTransform(b2Vec2(p.x, p.y), rot * kDegToRad);
        body.SetAwake(true);  // a sleeping body would not notice what it was moved into
        synced = p;
        syncedRot = rot;
    }

    static void SyncEnabled(b2Body& body, const GameObject& obj) {
        bool on = obj.ActiveInHierarchy();
        if (body.IsEnabled() != on) body.SetEnabled(on);
    }

    void BeforeStep(const Vec2& pull) {
        if (b2.GetGravity().x != pull.x || b2.GetGravity().y != pull.y) b2.SetGravity(b2Vec2(pull.x, pull.y));
        for (auto* rb : bodies) {
            if (!rb->body) continue;
            b2Body& body = *rb->body;
            GameObject& obj = rb->gameObject();
            if (body.GetType() != ToBox2D(rb->bodyType)) {
                body.SetType(ToBox2D(rb->bodyType));
                ApplyMass(*rb);
            }
            if (body.GetGravityScale() != rb->gravityScale) body.SetGravityScale(rb->gravityScale);
            if (body.IsFixedRotation() != rb->fixedRotation) body.SetFixedRotation(rb->fixedRotation);
            SyncEnabled(body, obj);
            PushTransform(body, obj, rb->synced_, rb->syncedRot_);
        }
        for (auto* c : colliders) {
            GameObject& obj = c->gameObject();
            Vec3 s = obj.LossyScale();
            if (!c->dirty_ && !SameGeometry({s.x, s.y}, c->builtScale_, c->offset)) c->dirty_ = true;
            if (c->dirty_) BuildFixtures(*c);
            if (c->filterOff_ == Live(*c)) {
                c->filterOff_ = !Live(*c);
                b2Filter f = FilterFor(*c);
                for (auto* fx : c->fixtures_) fx->SetFilterData(f);
            }
            if (c->ownBody_) {
                SyncEnabled(*c->ownBody_, obj);
                PushTransform(*c->ownBody_, obj, c->synced_, c->syncedRot_);
            }
        }
    }

    void AfterStep() {
        for (auto* rb : bodies) {
            if (!rb->body || rb->body->GetType() == b2_staticBody || !rb->body->IsEnabled()) continue;
            GameObject& obj = rb->gameObject();
            b2Vec2 p = rb->body->GetPosition();
            obj.SetPosition({p.x, p.y, obj.Position().z});
            if (!rb->fixedRotation) {
                float parentRot = obj.Parent() ? obj.Parent()->Rotation() : 0.0f;
                obj.SetLocalRotation(rb->body->GetAngle() * kRadToDeg - parentRot);
            }
            rb->synced_ = obj.Position();
            rb->syncedRot_ = obj.Rotation();
        }
    }

    static bool Deliverable(const GameObject* o) { return o && !o->IsDestroyed() && o->ActiveInHierarchy(); }

    // Tells every component of `self` that it touched `other`. A callee may destroy objects, remove
    // components or switch colliders off: everything is looked up again through handles before each call.
    static void Tell(World& world, const Ref<GameObject>& self, const Ref<GameObject>& other) {
        GameObject* o = self.Get();
        if (!o) return;
        for (size_t i = 0; i < o->Components().size(); ++i) {
            GameObject* me = self.Get();
            GameObject* them = other.Get();
            if (!me || !them || me->IsDestroyed()) return;
            Component* comp = me->Components()[i].get();
            if (!comp->enabled()) continue;
            Collision hit{them};
            world.GuardCall(me, [comp, &hit] { comp->OnCollisionEnter(hit); });
        }
    }

    void Deliver(World& world) {
        auto queue = std::move(began);
        began.clear();
        for (auto& pair : queue) {
            Collider2D* a = pair.a.Get();
            Collider2D* b = pair.b.Get();
            // An earlier callback of this step may have switched a collider off or destroyed its object.
            if (!a || !b || !Live(*a) || !Live(*b)) continue;
            if (!Deliverable(&a->gameObject()) || !Deliverable(&b->gameObject())) continue;
            Ref<GameObject> oa(&a->gameObject()), ob(&b->gameObject());
            Tell(world, oa, ob);
            Tell(world, ob, oa);
        }
    }
};

// ---------------------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (auto* s = world.GetSystem<PhysicsSystem>()) return *s;
    return *world.AddSystem(std::make_unique<PhysicsSystem>());
}

int PhysicsSystem::BodyCount() const { return impl_->b2.GetBodyCount(); }

int64_t PhysicsSystem::NextBusyFrame(const World&, int64_t from) const {
    if (impl_->Pending(gravity)) return from;
    for (const b2Body* b = impl_->b2.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsAwake()) return from;
    return INT64_MAX;
}

void PhysicsSystem::OnPhase(StepPhase phase, World& world) {
    if (phase != StepPhase::Physics) return;
    Impl& im = *impl_;
    im.BeforeStep(gravity);
    im.refiltered = false;
    im.began.clear();
    // Bodies here fall, land and run; none stack, so a light solver is enough.
    im.b2.Step(float(World::kStep), 4, 2);
    im.AfterStep();
    im.Deliver(world);
}

void PhysicsSystem::OnObjectDestroyed(GameObject& obj) {
    // The components' own OnDestroy normally did this already; this catches any left registered.
    for (auto* c : obj.GetComponents<Collider2D>()) impl_->RemoveCollider(*c);
    for (auto* rb : obj.GetComponents<Rigidbody2D>()) impl_->RemoveBody(*rb);
}

// ---------------------------------------------------------------------------------------------------

void Rigidbody2D::Load(const nlohmann::json& fields) {
    std::string t = tmpl::String(fields, "bodyType", "dynamic");
    if (t == "static")
        bodyType = Type::Static;
    else if (t == "kinematic")
        bodyType = Type::Kinematic;
    else
        bodyType = Type::Dynamic;
    gravityScale = tmpl::Float(fields, "gravityScale", gravityScale);
    fixedRotation = tmpl::Bool(fields, "fixedRotation", fixedRotation);
    mass = tmpl::Float(fields, "mass", mass);
}

void Rigidbody2D::Awake() { PhysicsSystem::Of(world()).impl().AddBody(*this); }

void Rigidbody2D::OnDestroy() {
    if (auto* sys = world().GetSystem<PhysicsSystem>()) sys->impl().RemoveBody(*this);
}

Vec2 Rigidbody2D::Velocity() const {
    if (!body) return {0, 0};
    b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body) body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

void Collider2D::Load(const nlohmann::json& fields) {
    offset = tmpl::Vec(fields, "offset", offset);
    isTrigger = tmpl::Bool(fields, "isTrigger", isTrigger);
    category = tmpl::String(fields, "category", category);
    if (fields.contains("ignore")) ignore = Strings(fields, "ignore");
}

void Collider2D::Awake() { PhysicsSystem::Of(world()).impl().AddCollider(*this); }

void Collider2D::OnDestroy() {
    if (auto* sys = world().GetSystem<PhysicsSystem>()) sys->impl().RemoveCollider(*this);
}

void Collider2D::SetColliderEnabled(bool on) {
    enabled_ = on;
    if (!registered_ || fixtures_.empty()) return;
    // Filtering instead of destroying fixtures: safe at any time outside the step, and Box2D drops the
    // pair's contacts at the next step without reporting anything new.
    auto& im = PhysicsSystem::Of(world()).impl();
    filterOff_ = !PhysicsSystem::Impl::Live(*this);
    b2Filter f = im.FilterFor(*this);
    for (auto* fx : fixtures_) fx->SetFilterData(f);
    im.refiltered = true;  // the pairs' contacts go at the next step
}

b2Fixture* Collider2D::AddShape(b2Body* body, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1;
    def.friction = 0.4f;
    def.isSensor = isTrigger;
    def.filter = PhysicsSystem::Of(world()).impl().FilterFor(*this);
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b2Fixture* f = body->CreateFixture(&def);
    fixtures_.push_back(f);
    return f;
}

void BoxCollider2D::Load(const nlohmann::json& fields) {
    Collider2D::Load(fields);
    size = tmpl::Vec(fields, "size", size);
}

void BoxCollider2D::BuildFixtures(b2Body* body, float sx, float sy) {
    float hw = std::max(std::fabs(size.x * sx) * 0.5f, kMinExtent);
    float hh = std::max(std::fabs(size.y * sy) * 0.5f, kMinExtent);
    b2PolygonShape box;
    box.SetAsBox(hw, hh, b2Vec2(offset.x * sx, offset.y * sy), 0);
    AddShape(body, box);
}

void CapsuleCollider2D::Load(const nlohmann::json& fields) {
    Collider2D::Load(fields);
    size = tmpl::Vec(fields, "size", size);
}

void CapsuleCollider2D::BuildFixtures(b2Body* body, float sx, float sy) {
    float w = std::max(std::fabs(size.x * sx), 2 * kMinExtent);
    float h = std::fabs(size.y * sy);
    b2Vec2 centre(offset.x * sx, offset.y * sy);
    float r = w * 0.5f;
    float straight = h - w;  // the part between the two rounded ends
    if (straight <= 2 * kMinExtent) {
        b2CircleShape circle;  // no taller than wide: a single circle
        circle.m_radius = r;
        circle.m_p = centre;
        AddShape(body, circle);
        return;
    }
    // One convex octagon: the straight sides and each rounded end cut at 45 degrees, its flat ends at
    // the capsule's full height. One shape instead of a box and two circles keeps a crowd of soldiers
    // cheap in the broad phase (a third of the proxies, a ninth of the pairs).
    float a = straight * 0.5f;
    float d = r * 0.41421356f;  // half the flat end of an octagon that touches the circle
    b2Vec2 v[8] = {{-r, -a}, {-d, -a - r}, {d, -a - r}, {r, -a}, {r, a}, {d, a + r}, {-d, a + r}, {-r, a}};
    for (auto& p : v) p += centre;
    b2PolygonShape poly;
    poly.Set(v, 8);
    AddShape(body, poly);
}

}  // namespace eng
