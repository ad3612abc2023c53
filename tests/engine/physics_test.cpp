/*
 * Drops capsule-shaped soldiers onto static boxes in a small World and checks where they come to
 * rest and which collision starts they report. The helpers build each object with a Hits
 * component, so both sides of a pair record what they heard and can be compared after a run of
 * steps. Expected heights come from geometry: the top of the support plus half the capsule's
 * height. Between runs the tests change the scene from outside, by moving transforms, switching
 * colliders off or destroying objects, and check that the bodies follow. The last test leaves the
 * World out and steps Box2D directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RegisterModules.h"
#include "engine/res/Resources.h"

using namespace eng;

namespace {

// A default soldier, 0.8 tall, therefore rests with its centre at -4.35 + 0.4 = -3.95.
constexpr float kGroundTop = -4.35f;  // the ground strip: centre -4.6, half height 0.25

// Remembers every collision start it hears, with the step it arrived in and where its object stood then.
struct Hits : Component {
    // The name is copied as a string, so the record can still be read after the other object has
    // been destroyed.
    struct Hit {
        std::string other;
        int64_t frame;
        float y;
    };
    std::vector<Hit> hits;
    // Runs after the hit is recorded, so a callback that disables or destroys its own object still
    // leaves that hit counted.
    std::function<void(Hits&, const Collision&)> onHit;
    void OnCollisionEnter(const Collision& c) override {
        hits.push_back({c.other->Name(), world().Frame(), gameObject().Position().y});
        if (onHit) onHit(*this, c);
    }
    // Matches by name, so two objects sharing a name would be counted together; tests that tell
    // objects apart give them different names.
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& h : hits) n += h.other == name;
        return n;
    }
};

// Without a Rigidbody2D the collider is static: it holds others up but does not fall itself. The
// Hits component lets a test check the box's side of a touch as well.
GameObject* StaticBox(World& w, const std::string& name, Vec3 pos, Vec2 size, const std::string& tag = "") {
    auto* o = w.CreateObject(name);
    o->SetTag(tag);
    o->SetLocalPosition(pos);
    o->AddComponent<BoxCollider2D>()->size = size;
    o->AddComponent<Hits>();
    return o;
}

// Covers x from -5 to 5, so a soldier dropped beyond that range would miss it.
GameObject* Ground(World& w) { return StaticBox(w, "Ground", {0, -4.6f, 0}, {10, 0.5f}, "ground"); }

// By default soldiers ignore their own category and pass through each other. A test that wants
// them to collide has to clear the ignore list.
struct SoldierOpts {
    Vec2 size{0.4f, 0.8f};
    std::string category = "soldier";
    std::vector<std::string> ignore{"soldier"};
};

// The position is the capsule's centre and is local to the parent, so a scaled parent affects both
// where the soldier stands and how large it is.
GameObject* Soldier(World& w, const std::string& name, Vec3 pos, const SoldierOpts& o = {},
                    GameObject* parent = nullptr) {
    auto* obj = w.CreateObject(name, parent);
    obj->SetLocalPosition(pos);
    obj->AddComponent<Rigidbody2D>();
    auto* cap = obj->AddComponent<CapsuleCollider2D>();
    cap->size = o.size;
    cap->category = o.category;
    cap->ignore = o.ignore;
    obj->AddComponent<Hits>();
    return obj;
}

Hits& HitsOf(GameObject* o) { return *o->GetComponent<Hits>(); }

// One step is 1/60 s, so 180 steps are three seconds. A default soldier dropped from y = 0 needs
// about 0.9 s, some 54 steps, to reach the ground.
void Steps(World& w, int steps) {
    for (int i = 0; i < steps; ++i) w.Step();
}

}  // namespace

TEST(Physics, CapsuleFallsUnderGravityAndReportsOneStartAfterTheStep) {
    World w;
    auto* ground = Ground(w);
    auto* s = Soldier(w, "Soldier", {0, 0, 0});
    Steps(w, 30);  // half a second of free fall
    // The exact fall is 1.226. Box2D updates velocity before position, so 30 single steps of 1/60
    // s give 9.81 * 465 / 3600 = 1.267; the tolerance of 0.05 covers that difference.
    EXPECT_NEAR(s->Position().y, -0.5f * 9.81f * 0.25f, 0.05f);
    EXPECT_TRUE(HitsOf(s).hits.empty());

    Steps(w, 150);
    ASSERT_EQ(HitsOf(s).hits.size(), 1u) << "one start while resting, not one per step";
    EXPECT_EQ(HitsOf(s).hits[0].other, "Ground");
    // Delivered after the step wrote the body back: the soldier already stands at the ground.
    EXPECT_LT(HitsOf(s).hits[0].y, kGroundTop + 0.45f);
    ASSERT_EQ(HitsOf(ground).hits.size(), 1u);
    EXPECT_EQ(HitsOf(ground).hits[0].other, "Soldier");
    // Both sides of one touch must hear of it in the same step.
    EXPECT_EQ(HitsOf(ground).hits[0].frame, HitsOf(s).hits[0].frame);
    EXPECT_NEAR(s->Position().y, kGroundTop + 0.4f, 0.03f);
}

TEST(Physics, CapsuleIsAsTallAsItsSizeAndFollowsTheObjectScale) {
    struct Case {
        Vec2 size;
        float parentScale;
        float rotation;
        float halfHeight;
    } cases[] = {
        {{0.4f, 1.2f}, 1, 0, 0.6f},     // box 0.8 tall plus two circles of radius 0.2
        {{0.6f, 0.3f}, 1, 0, 0.3f},     // no taller than wide: one circle
        {{0.4f, 1.2f}, 0.5f, 0, 0.3f},  // sized by the lossy scale
        {{0.4f, 1.2f}, 1, 90, 0.2f},    // lying down: all three shapes touch, still one start
    };
    for (const auto& c : cases) {
        World w;
        Ground(w);
        auto* parent = w.CreateObject("Board");
        parent->SetLocalScale({c.parentScale, c.parentScale, 1});
        SoldierOpts o;
        o.size = c.size;
        auto* s = Soldier(w, "Soldier", {0, 0, 0}, o, parent);
        // Set before the first step, so the capsule falls already turned. At 90 degrees its half
        // height is its radius, 0.2.
        s->SetLocalRotation(c.rotation);
        Steps(w, 240);
        EXPECT_NEAR(s->Position().y, kGroundTop + c.halfHeight, 0.03f) << c.size.x << "x" << c.size.y;
        EXPECT_EQ(HitsOf(s).hits.size(), 1u) << c.size.x << "x" << c.size.y << " at " << c.rotation;
    }
}

TEST(Physics, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    World w;
    auto* s = Soldier(w, "Soldier", {0, 0, 0});
    // Without gravity any change in y would have to come from the teleport itself.
    s->GetComponent<Rigidbody2D>()->gravityScale = 0;
    s->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
    Steps(w, 1);
    EXPECT_NEAR(s->Position().x, 3.0f / 60, 1e-4f);
    // The next step must take this position over into the body and then move on from it: -2 + 3/60
    // = -1.95. If the body's old position won, x would be about 0.1.
    s->SetPosition({-2, 1, 0});
    Steps(w, 1);
    EXPECT_NEAR(s->Position().x, -2 + 3.0f / 60, 1e-4f);
    EXPECT_NEAR(s->Position().y, 1, 1e-4f);
    EXPECT_NEAR(s->GetComponent<Rigidbody2D>()->Velocity().x, 3, 1e-4f);

    // A static collider follows its object too: the soldier lands on the box moved under it.
    World w2;
    // Starts off to the side, where the soldier would miss it. The two steps before the move make
    // sure a body already in the simulation is what gets moved.
    auto* box = StaticBox(w2, "Box", {5, -3, 0}, {1, 0.2f});
    auto* t = Soldier(w2, "Soldier", {0, 0, 0});
    Steps(w2, 2);
    box->SetPosition({0, -1, 0});
    Steps(w2, 120);
    EXPECT_EQ(HitsOf(t).Count("Box"), 1);
    // The box's top is at -1 + 0.1 = -0.9, and the capsule's centre stands 0.4 above it.
    EXPECT_NEAR(t->Position().y, -0.9f + 0.4f, 0.03f);
}

TEST(Physics, SoldierRunningByItsTransformReachesTheBossAfterRestingAsleep) {
    World w;
    Ground(w);
    // Its bottom is at -3.25 - 1.1 = -4.35, level with the ground's top, so the soldier runs into
    // its left side at x = 1.8.
    auto* boss = StaticBox(w, "Boss", {2.9f, -3.25f, 0}, {2.2f, 2.2f}, "enemy");
    auto* s = Soldier(w, "Soldier", {-2, -3.8f, 0});
    Steps(w, 180);  // long enough at rest for Box2D to put the body to sleep
    ASSERT_EQ(HitsOf(s).Count("Ground"), 1);
    // The run from x = -2 to 1.6 is 3.6 units at 2 units a second, about 108 steps. The limit of
    // 180 ends the loop if the touch is missed.
    for (int i = 0; i < 180 && HitsOf(s).Count("Boss") == 0; ++i) {
        Vec3 p = s->Position();
        // Box2D does not update contacts between a sleeping body and a static one, so writing the
        // transform has to wake the body or the boss would be passed unheard.
        s->SetPosition({p.x + 2 * w.DeltaTime(), p.y, p.z});  // the way soldiers run
        w.Step();
    }
    EXPECT_EQ(HitsOf(s).Count("Boss"), 1);
    EXPECT_EQ(HitsOf(boss).Count("Soldier"), 1);
    // The boss's left side less the capsule's radius gives 1.6. One step moves 2/60 = 0.033, so
    // stopping up to a step late stays within the tolerance.
    EXPECT_NEAR(s->Position().x, 2.9f - 1.1f - 0.2f, 0.06f);
    EXPECT_EQ(HitsOf(s).Count("Ground"), 1) << "running along the ground is one touch";
}

TEST(Physics, DisabledColliderTouchesNothingMore) {
    World w;
    Ground(w);
    StaticBox(w, "Floor", {0, -7, 0}, {10, 0.5f});
    auto* s = Soldier(w, "Soldier", {0, 0, 0});
    Steps(w, 180);
    ASSERT_EQ(HitsOf(s).Count("Ground"), 1);
    // The body stays and keeps falling; it just has nothing left to touch with. The Floor below,
    // with its top at -6.75, shows that no later start arrives either.
    s->GetComponent<CapsuleCollider2D>()->SetColliderEnabled(false);
    Steps(w, 120);
    EXPECT_LT(s->Position().y, -8) << "falls through the ground and the floor";
    EXPECT_EQ(HitsOf(s).hits.size(), 1u);
}

TEST(Physics, ColliderSwitchedOffInACallbackGetsNoOtherStartOfThatStep) {
    // The soldier lands on two boxes at once; the first start switches its collider off (as a soldier
    // does on reaching the boss), so the second pair of that very step is not delivered.
    World w;
    StaticBox(w, "Left", {-0.5f, -2, 0}, {1, 0.2f}, "enemy");
    StaticBox(w, "Right", {0.5f, -2, 0}, {1, 0.2f}, "enemy");
    auto* s = Soldier(w, "Soldier", {0, 0, 0});
    HitsOf(s).onHit = [](Hits& h, const Collision&) {
        h.gameObject().GetComponent<CapsuleCollider2D>()->SetColliderEnabled(false);
    };
    Steps(w, 180);
    EXPECT_EQ(HitsOf(s).hits.size(), 1u);
    // A withheld pair is withheld from both sides: one box hears the soldier and the other hears
    // nothing. Which one comes first is left open.
    EXPECT_EQ(HitsOf(w.Find("Left")).hits.size() + HitsOf(w.Find("Right")).hits.size(), 1u);
    EXPECT_LT(s->Position().y, -5);
}

TEST(Physics, SameCategoryIgnoredWhileTheGroundStillHolds) {
    struct Case {
        std::vector<std::string> ignore;
        float upperRest;
    } cases[] = {
        {{"soldier"}, kGroundTop + 0.4f},  // pass through each other, both stand on the ground
        {{}, kGroundTop + 1.2f},           // the upper one stands on the lower
    };
    for (const auto& c : cases) {
        World w;
        Ground(w);
        SoldierOpts o;
        // The category stays "soldier" in both cases, so the ignore list alone decides whether the
        // two collide.
        o.ignore = c.ignore;
        auto* low = Soldier(w, "Low", {0, 0, 0}, o);
        // Starts 0.9 above Low, leaving a gap of 0.1 between capsules 0.8 tall. When they collide
        // it comes to rest at 0.4 + 0.8 = 1.2 above the ground.
        auto* high = Soldier(w, "High", {0.05f, 0.9f, 0}, o);
        Steps(w, 240);
        EXPECT_NEAR(low->Position().y, kGroundTop + 0.4f, 0.05f);
        EXPECT_NEAR(high->Position().y, c.upperRest, 0.05f);
        bool ignoring = !c.ignore.empty();
        EXPECT_EQ(HitsOf(low).Count("High"), ignoring ? 0 : 1);
        EXPECT_EQ(HitsOf(high).Count("Ground"), ignoring ? 1 : 0);
    }
}

TEST(Physics, DestroyingObjectsInsideTheirCollisionCallbackIsSafe) {
    World w;
    auto* ground = Ground(w);
    auto* s = Soldier(w, "Soldier", {0, 0, 0});
    HitsOf(s).onHit = [](Hits& h, const Collision&) { h.world().Destroy(&h.gameObject()); };
    auto* other = Soldier(w, "Other", {2, 0, 0});
    HitsOf(other).onHit = [](Hits& h, const Collision& c) { h.world().Destroy(c.other); };  // destroys the ground
    // The raw pointers s and ground dangle once the objects are destroyed, so the checks
    // afterwards go through these references.
    Ref<GameObject> soldier(s), groundRef(ground);
    auto& sys = PhysicsSystem::Of(w);
    EXPECT_EQ(sys.BodyCount(), 3);

    Steps(w, 180);
    EXPECT_FALSE(soldier.Get());
    EXPECT_FALSE(groundRef.Get());
    // Only the other soldier's body is left: the ground and the first soldier took theirs with
    // them.
    EXPECT_EQ(sys.BodyCount(), 1);
    EXPECT_LT(other->Position().y, -6) << "the ground went away under the other soldier";
}

TEST(Physics, LaterListenersOfADestroyedObjectAreNotCalled) {
    World w;
    Ground(w);
    auto* s = Soldier(w, "Soldier", {0, 0, 0});
    HitsOf(s).onHit = [](Hits& h, const Collision&) { h.world().Destroy(&h.gameObject()); };
    std::vector<std::string> heard;
    struct Later : Component {
        std::vector<std::string>* heard;
        void OnCollisionEnter(const Collision& c) override { heard->push_back(c.other->Name()); }
    };
    // Added after Hits, so its turn comes when Hits has already destroyed the object. The list
    // lives outside the component and can be read once that is gone.
    s->AddComponent<Later>()->heard = &heard;
    Steps(w, 180);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(PhysicsSystem::Of(w).BodyCount(), 1);
}

TEST(Physics, InactiveObjectsBodiesWaitUntilActiveAgain) {
    World w;
    Ground(w);
    auto* group = w.CreateObject("Group");
    auto* s = Soldier(w, "Soldier", {0, 0, 0}, {}, group);
    group->SetActive(false);
    Steps(w, 60);
    // An exact comparison: an inactive parent must stop the fall entirely, not just slow it.
    EXPECT_EQ(s->Position().y, 0);
    group->SetActive(true);
    Steps(w, 180);
    EXPECT_NEAR(s->Position().y, kGroundTop + 0.4f, 0.03f);
    EXPECT_EQ(HitsOf(s).hits.size(), 1u);
}

TEST(Physics, FortyBodiesFallingAtOnceAllLandOnce) {
    World w;
    Ground(w);
    std::vector<GameObject*> soldiers;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 10; ++col) {
            std::string name = "S";  // appended: GCC 12 at -O3 warns falsely (-Wrestrict) on "S" + string
            name += std::to_string(row * 10 + col);
            // Columns are 0.3 apart and rows 0.5, less than a capsule's width and height, so
            // neighbours overlap from the start. Their ignore lists keep them from pushing each
            // other away.
            soldiers.push_back(Soldier(w, name, {-4 + col * 0.3f, row * 0.5f, 0}));
        }
    EXPECT_EQ(PhysicsSystem::Of(w).BodyCount(), 41);
    Steps(w, 240);
    for (auto* s : soldiers) {
        EXPECT_EQ(HitsOf(s).hits.size(), 1u) << s->Name();
        EXPECT_NEAR(s->Position().y, kGroundTop + 0.4f, 0.05f) << s->Name();
    }
    EXPECT_EQ(HitsOf(w.Find("Ground")).hits.size(), 40u);
}

TEST(Physics, RemovedRigidbodyLeavesItsColliderStatic) {
    World w;
    auto* s = Soldier(w, "Soldier", {0, 0, 0});
    Steps(w, 10);
    s->RemoveComponent(s->GetComponent<Rigidbody2D>());  // gone at the end of the next step
    Steps(w, 1);
    float y = s->Position().y;
    Steps(w, 30);
    // Exact, because a static body must not move at all; y was read after the step in which the
    // removal took effect.
    EXPECT_EQ(s->Position().y, y);
    EXPECT_EQ(PhysicsSystem::Of(w).BodyCount(), 1);
    // Something falling onto it still touches it.
    auto* t = Soldier(w, "Other", {0, 3, 0}, {.category = "", .ignore = {}});
    // The falling object has an empty ignore list, since the default one would let it drop through
    // the soldier's category.
    Steps(w, 120);
    EXPECT_EQ(HitsOf(t).Count("Soldier"), 1);
}

TEST(Physics, TemplatesBuildBodiesWhateverTheComponentOrder) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(testing::TempDir()) / "velkaro_physics_templates";
    fs::create_directories(root / "Model");
    std::ofstream(root / "Model/knight.json") << R"({"name": "Knight", "components": [
        {"type": "CapsuleCollider2D", "size": [0.4, 0.8], "category": "soldier", "ignore": ["soldier"]},
        {"type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 1}]})";
    std::ofstream(root / "Model/ground.json") << R"({"name": "Ground", "tag": "ground", "position": [0, -4.6, 0],
        "components": [{"type": "BoxCollider2D", "size": [10, 0.5]}]})";
    // Registers the component types by name, which has to happen before a template that names them
    // is instantiated.
    RegisterPhysicsAnimAudioComponents();
    // Declared before the World, so it is destroyed after it and the World's pointer stays valid
    // throughout.
    Resources res(root.string());
    World w;
    w.resources = &res;
    res.Instantiate(w, "Model/ground", nullptr);
    auto* a = res.Instantiate(w, "Model/knight", nullptr);
    auto* b = res.Instantiate(w, "Model/knight", nullptr);
    b->SetLocalPosition({0, 0.5f, 0});
    a->AddComponent<Hits>();
    // One body for each object, although the knight's template lists its collider before its
    // Rigidbody2D.
    EXPECT_EQ(PhysicsSystem::Of(w).BodyCount(), 3);
    Steps(w, 240);
    EXPECT_NEAR(a->Position().y, kGroundTop + 0.4f, 0.03f);
    EXPECT_NEAR(b->Position().y, kGroundTop + 0.4f, 0.03f) << "knights ignore each other";
    EXPECT_EQ(HitsOf(a).hits.size(), 1u);
    fs::remove_all(root);
}

TEST(Physics, Box2DReadsNoClockInAStep) {
    // Its profile is made of its timers' readings: all zero when the game's stand-ins are the ones called.
    b2World b2(b2Vec2(0, -9.81f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < 50; ++i) {
        // Boxes one unit wide stand two units apart, so they give the solver work without touching
        // each other.
        def.position.Set(float(i) * 2, 0);
        b2.CreateBody(&def)->CreateFixture(&box, 1);
    }
    for (int i = 0; i < 10; ++i) b2.Step(1 / 60.0f, 4, 2);
    // Holds the times of the latest step. They are differences between clock readings, so exact
    // zeros mean the clock did not advance.
    const b2Profile& p = b2.GetProfile();
    EXPECT_EQ(p.step, 0.0f);
    EXPECT_EQ(p.solve, 0.0f);
    EXPECT_EQ(p.collide, 0.0f);
}
