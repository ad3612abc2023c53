/*
 * Drives a World one Step at a time and checks on which step things happen: component callbacks,
 * destruction, routines, tweens and key states. Small components write what reaches them into a
 * vector, and comparing the whole vector checks order and absence as well as presence. No real
 * time passes: sixty steps make one simulated second, so the step counts in the loops stand for
 * exact durations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

using namespace eng;

namespace {

// Records which engine calls reached it, in order, into a shared journal.
struct Probe : Component {
    // Borrowed, and written through without a null check, so it must be set before Awake runs and
    // outlive every callback, including OnDestroy during the world's teardown.
    std::vector<std::string>* journal = nullptr;
    std::string id;
    void Awake() override { journal->push_back(id + ":awake"); }
    void Start() override { journal->push_back(id + ":start"); }
    void Update(float) override { journal->push_back(id + ":update"); }
    void OnDestroy() override { journal->push_back(id + ":destroy"); }
};

// Sets the journal and id before calling Awake by hand, because Awake already writes to them. The
// raw pointer is taken before ownership moves to the object, and is good only while the object
// keeps the component.
Probe* AddProbe(GameObject* o, std::vector<std::string>& j, std::string id) {
    auto p = std::make_unique<Probe>();
    p->journal = &j;
    p->id = std::move(id);
    auto* raw = p.get();
    o->AttachDeferred(std::move(p));
    raw->Awake();
    return raw;
}

struct Thrower : Component {
    int updates = 0;
    void Update(float) override {
        // Counted before the throw, so the total shows how often the update was entered although
        // it never returns normally.
        ++updates;
        throw std::runtime_error("boom");
    }
};

}  // namespace

TEST(World, CallsCreationFirstFrameAndUpdatesInCreationOrder) {
    std::vector<std::string> j;  // outlives the world, which reports its teardown into it
    World w;
    AddProbe(w.CreateObject("a"), j, "a");
    AddProbe(w.CreateObject("b"), j, "b");
    EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "b:awake"}));
    w.Step();
    w.Step();
    // Both starts and the first round of updates belong to the first step, with every start ahead
    // of any update; the second step adds updates only.
    EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "b:awake", "a:start", "b:start", "a:update", "b:update",
                                           "a:update", "b:update"}));
}

TEST(World, InactiveObjectsNeitherStartNorUpdateUntilActivated) {
    std::vector<std::string> j;  // outlives the world, which reports its teardown into it
    World w;
    auto* parent = w.CreateObject("p");
    auto* child = w.CreateObject("c", parent);
    AddProbe(child, j, "c");
    // Only the parent is switched off. The child's own flag is untouched, yet it gets neither
    // Start nor Update.
    parent->SetActive(false);
    w.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"c:awake"}));
    parent->SetActive(true);
    w.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"c:awake", "c:start", "c:update"}));
}

TEST(World, FindsByPathAndTransformsThroughParents) {
    World w;
    auto* board = w.CreateObject("Board");
    board->SetLocalPosition({-3, 4, 0});
    board->SetLocalScale({0.5f, 0.5f, 1});
    auto* cell = w.CreateObject("cell", w.CreateObject("row", board));
    cell->SetLocalPosition({2, -2, 0});
    EXPECT_EQ(w.Find("Board/row/cell"), cell);
    EXPECT_EQ(board->Find("row/cell"), cell);
    EXPECT_EQ(w.Find("Board/nope"), nullptr);
    Vec3 p = cell->Position();
    // The row adds no offset, so x is -3 + 0.5 * 2 = -2 and y is 4 + 0.5 * -2 = 3.
    EXPECT_FLOAT_EQ(p.x, -2);
    EXPECT_FLOAT_EQ(p.y, 3);
    cell->SetPosition({0, 0, 0});
    // Setting a world position works the same sum backwards: (0 - -3) / 0.5 = 6 and (0 - 4) / 0.5
    // = -8.
    EXPECT_FLOAT_EQ(cell->LocalPosition().x, 6);
    EXPECT_FLOAT_EQ(cell->LocalPosition().y, -8);
}

TEST(World, StaleHandlesAndDestructionOrder) {
    std::vector<std::string> j;  // outlives the world, which reports its teardown into it
    World w;
    auto* parent = w.CreateObject("parent");
    auto* child = w.CreateObject("child", parent);
    AddProbe(parent, j, "parent");
    AddProbe(child, j, "child");
    // Handles can still be asked after the sweep; the raw pointers must not be used once the step
    // has run.
    Ref<GameObject> pr(parent), cr(child);
    w.Destroy(parent);
    EXPECT_TRUE(pr.Get());  // marked, swept at the end of the step
    EXPECT_TRUE(parent->IsDestroyed());
    EXPECT_TRUE(child->IsDestroyed());
    w.Step();
    EXPECT_FALSE(pr.Get());
    EXPECT_FALSE(cr.Get());
    // Children go before their parent; nothing that was marked ran its first frame.
    EXPECT_EQ(j, (std::vector<std::string>{"parent:awake", "child:awake", "child:destroy", "parent:destroy"}));
    EXPECT_TRUE(w.Roots().empty());
}

TEST(World, DelayedDestroyWaitsItsTime) {
    World w;
    Ref<GameObject> r(w.CreateObject("fx"));
    w.Destroy(r.Get(), 0.5f);
    // 29 steps are about 0.483 s, just short of the delay.
    for (int i = 0; i < 29; ++i) w.Step();
    EXPECT_TRUE(r.Get());
    w.Step();  // 30 steps = 0.5 s
    EXPECT_FALSE(r.Get());
}

TEST(World, GuardLogsTheObjectAndTheFrameGoesOn) {
    std::vector<std::string> j;
    World w;
    // Keeps the expected errors off the console; the capture still receives them.
    log::SetStderr(false);
    log::Capture cap;
    auto* bad = w.CreateObject("Bad")->AddComponent<Thrower>();
    AddProbe(w.CreateObject("after"), j, "after");
    w.Step();
    w.Step();
    log::SetStderr(true);
    // Two updates from two steps: throwing once does not stop the component from being called
    // again.
    EXPECT_EQ(bad->updates, 2);
    EXPECT_TRUE(cap.Contains("Bad: boom"));
    EXPECT_EQ(std::count(j.begin(), j.end(), "after:update"), 2);
}

namespace {
struct Runner : Component {
    std::vector<std::string> log;
    Routine Inner() {
        log.push_back("inner-start@" + std::to_string(world().Frame()));
        co_await Wait(0.5);
        log.push_back("inner-end@" + std::to_string(world().Frame()));
    }
    Routine Outer() {
        log.push_back("outer@" + std::to_string(world().Frame()));
        // Inner runs at once up to its own wait, and this routine resumes in the same frame in
        // which Inner ends.
        co_await Inner();
        log.push_back("outer-after@" + std::to_string(world().Frame()));
        co_await Wait(1.0);
        log.push_back("outer-end@" + std::to_string(world().Frame()));
    }
    // Has no end of its own, so it runs until it is stopped or its object goes. The first count
    // comes before the first wait, while StartRoutine is still running.
    Routine Ticker(int* n) {
        for (;;) {
            ++*n;
            co_await NextFrame();
        }
    }
    Routine SelfStop(int* after) {
        StopAllRoutines();
        ++*after;  // runs on until its next wait, like any stopped routine that stopped itself
        co_await Wait(0.1);
        ++*after;
    }
};
}  // namespace

TEST(Routines, NestedWaitsRunOnWorldTime) {
    World w;
    auto* r = w.CreateObject("r")->AddComponent<Runner>();
    r->StartRoutine("Outer", r->Outer());
    // No step has run yet: starting a routine carries it straight to its first wait, through the
    // nested call.
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer@0", "inner-start@0"}));
    for (int i = 0; i < 100; ++i) w.Step();
    // Inner's 0.5 s is 30 steps, and the 1.0 s wait begins only then, so the end falls on frame 30
    // + 60 = 90.
    EXPECT_EQ(r->log,
              (std::vector<std::string>{"outer@0", "inner-start@0", "inner-end@30", "outer-after@30", "outer-end@90"}));
    EXPECT_EQ(w.routines().Count(), 0u);
}

TEST(Routines, StopByNameLeavesOthersRunning) {
    World w;
    auto* r = w.CreateObject("r")->AddComponent<Runner>();
    int a = 0, b = 0;
    r->StartRoutine("A", r->Ticker(&a));
    r->StartRoutine("B", r->Ticker(&b));
    w.Step();
    r->StopRoutine("A");
    EXPECT_FALSE(r->IsRoutineRunning("A"));
    EXPECT_TRUE(r->IsRoutineRunning("B"));
    w.Step();
    w.Step();
    // A counted once at its start and once in the single step before it was stopped; B counted at
    // its start and in all three steps.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
}

TEST(Routines, ObjectDestroyedMidWaitEndsItsRoutines) {
    World w;
    auto* obj = w.CreateObject("r");
    auto* r = obj->AddComponent<Runner>();
    r->StartRoutine("Outer", r->Outer());
    w.Step();
    w.Destroy(obj);
    for (int i = 0; i < 100; ++i) w.Step();
    // The destroy came while Outer was waiting on Inner, so the count shows that both levels were
    // dropped.
    EXPECT_EQ(w.routines().Count(), 0u);
}

TEST(Routines, ARoutineThatStopsItselfEndsAtItsNextWait) {
    World w;
    auto* r = w.CreateObject("r")->AddComponent<Runner>();
    int after = 0;
    r->StartRoutine("S", r->SelfStop(&after));
    // 20 steps are a third of a second, well past the 0.1 s wait, so a second count would have
    // shown by now.
    for (int i = 0; i < 20; ++i) w.Step();
    EXPECT_EQ(after, 1);
}

TEST(Tweens, SequenceRunsStepsInOrderOnAbsoluteTime) {
    std::vector<std::string> j;
    World w;
    auto* o = w.CreateObject("o");
    auto& seq = w.tweens().NewSequence();
    for (int i = 0; i < 150; ++i) {
        seq.Append(tw::Scale(o, 0, 0.01f));
        seq.AppendCallback([&j, i] { j.push_back(std::to_string(i)); });
    }
    seq.OnComplete([&j] { j.push_back("done"); });
    int steps = 0;
    // The empty check must come first, as back() on an empty vector is undefined. The limit of 200
    // turns a sequence that never completes into a failure instead of a hang.
    while (j.empty() || j.back() != "done") {
        w.Step();
        ASSERT_LT(++steps, 200);
    }
    EXPECT_EQ(j.size(), 151u);
    EXPECT_EQ(j[0], "0");
    EXPECT_EQ(j[149], "149");
    // A step is longer than one 0.01 s tween, so time left over must carry into the next one; at
    // one tween a step this would take 150.
    EXPECT_EQ(steps, 90);  // 1.5 s of 0.01 s steps at 60 steps a second
}

TEST(Tweens, EasesAndEndValues) {
    World w;
    auto* o = w.CreateObject("o");
    bool done = false;
    w.tweens().Play(tw::LocalMoveY(o, 200, 1.0f)).OnComplete([&] { done = true; });
    for (int i = 0; i < 30; ++i) w.Step();
    EXPECT_NEAR(o->LocalPosition().y, 200 * Evaluate(Ease::OutQuad, 0.5f), 0.01);  // 30 steps = 0.5 s
    // 61 steps in all, one more than the full second, which leaves room for rounding in the summed
    // time.
    for (int i = 0; i < 31; ++i) w.Step();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(o->LocalPosition().y, 200);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBack, 1.0f), 1.0f);
}

TEST(Tweens, DieWithTheirTarget) {
    World w;
    auto* o = w.CreateObject("o");
    bool done = false;
    w.tweens().Play(tw::Scale(o, 3, 1.0f)).OnComplete([&] { done = true; });
    w.Step();
    w.Destroy(o);
    for (int i = 0; i < 90; ++i) w.Step();
    // Losing the target removes the tween without reporting it as complete, even after its full
    // duration has gone by.
    EXPECT_FALSE(done);
    EXPECT_EQ(w.tweens().Count(), 0u);
}

TEST(Input, LatchesPressHoldAndRelease) {
    World w;
    // Queued events take effect in the next Step, so each change is followed by one before the
    // state is read.
    w.input().QueueKey(Key::Q, true);
    w.Step();
    EXPECT_TRUE(w.input().GetKeyDown(Key::Q));
    w.input().QueueKey(Key::Q, true);  // key repeat from the window
    w.Step();
    EXPECT_FALSE(w.input().GetKeyDown(Key::Q));
    EXPECT_TRUE(w.input().GetKey(Key::Q));
    w.input().QueueKey(Key::Q, false);
    w.Step();
    EXPECT_TRUE(w.input().GetKeyUp(Key::Q));
    EXPECT_FALSE(w.input().GetKey(Key::Q));
    EXPECT_EQ(KeyFromName("SPACE"), Key::Space);
    // Key names are matched by exact case.
    EXPECT_FALSE(KeyFromName("space"));
}
