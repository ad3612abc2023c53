// Still steps: a world with nothing due only counts its frames, and wakes for each thing it has
// scheduled in the very step it falls due.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

using namespace eng;

namespace {

// A component that updates only when told it has work, and counts its updates.
struct Waiter : Component {
    int updates = 0;
    bool busy = false;
    void Update(float) override { ++updates; }
    bool Busy() const override { return busy; }
};

// A routine's owner: resumes after `seconds` and notes the frame.
struct Sleeper : Component {
    Sleeper() { updates_ = false; }
    std::vector<int64_t> woke;
    Routine Nap(double seconds) {
        co_await Wait(seconds);
        woke.push_back(world().Frame());
    }
};

struct StillWorld {
    World w;
    GameObject* obj;
    Waiter* waiter;
    StillWorld() : obj(w.CreateObject("Thing")), waiter(obj->AddComponent<Waiter>()) {
        obj->AddComponent<SpriteRenderer>();
        InstallVisibilitySystem(w);
        w.Step();  // starts, and sees the new object
        w.Step();
    }
    // Steps until frame `last`, returning the frames that ran in full.
    std::vector<int64_t> BusyFramesUntil(int64_t last) {
        std::vector<int64_t> out;
        while (w.Frame() < last) {
            uint64_t before = w.BusySteps();
            w.Step();
            if (w.BusySteps() != before) out.push_back(w.Frame());
        }
        return out;
    }
};

}  // namespace

TEST(StillSteps, NothingDueOnlyCountsFramesAndEachScheduledThingWakesItsOwnStep) {
    StillWorld s;
    EXPECT_EQ(s.w.NextBusyFrame(s.w.Frame() + 1), INT64_MAX) << "only input can change anything";
    const int updates = s.waiter->updates;
    const int64_t start = s.w.Frame();
    EXPECT_TRUE(s.BusyFramesUntil(start + 600).empty());
    EXPECT_EQ(s.waiter->updates, updates) << "no Update in a still step";
    EXPECT_EQ(s.w.Frame(), start + 600) << "the frames are counted all the same";

    struct Case {
        const char* what;
        std::function<void(StillWorld&)> schedule;
        int64_t due;           // steps from now of the one step that runs in full (0: none)
        int64_t trailing = 0;  // the step after it too (it changed the tree)
    };
    Sleeper* sleeper = s.obj->AddComponent<Sleeper>();
    s.w.Step();
    const Case cases[] = {
        {"a key pressed and let go",
         [](StillWorld& x) {
             x.w.input().QueueKey(Key::Space, true);
             x.w.input().QueueKey(Key::Space, false);
         },
         1},
        {"a routine's wait of 0.5 s", [&](StillWorld&) { sleeper->StartRoutine("nap", sleeper->Nap(0.5)); }, 30},
        {"a component with work", [](StillWorld& x) { x.waiter->busy = true; }, 1},
        {"a tween of 0.1 s",
         [](StillWorld& x) {
             x.w.tweens().Play(tw::Move(x.obj, {5, 0, 0}, 0.1f));
         },
         1},
        {"a destroy in 0.25 s", [](StillWorld& x) { x.w.Destroy(x.w.CreateObject("Gone"), 0.25f); }, 1, 15},
    };
    for (const Case& c : cases) {
        const int64_t from = s.w.Frame();
        c.schedule(s);
        std::vector<int64_t> busy = s.BusyFramesUntil(from + 90);
        s.waiter->busy = false;
        ASSERT_FALSE(busy.empty()) << c.what;
        EXPECT_EQ(busy.front(), from + c.due) << c.what;
        if (c.trailing) {
            EXPECT_NE(std::find(busy.begin(), busy.end(), from + c.trailing), busy.end()) << c.what;
        }
        EXPECT_TRUE(s.BusyFramesUntil(s.w.Frame() + 60).empty()) << c.what << ": still again afterwards";
    }
    ASSERT_EQ(sleeper->woke.size(), 1u);
}

TEST(StillSteps, AnAnimationFrameChangeRunsInTheStepItIsDue) {
    World w;
    GameObject* obj = w.CreateObject("Flag");
    obj->AddComponent<SpriteRenderer>();
    Animator* anim = obj->AddComponent<Animator>();
    nlohmann::json frames = {"flag_0", "flag_1", "flag_2"};
    anim->Load(
        {{"clips", {{{"name", "wave"}, {"frames", frames}, {"length", 0.5}, {"loop", true}}}}, {"default", "wave"}});
    w.Step();
    int changes = 0;
    for (int i = 0; i < 120; ++i) {
        const int shown = anim->FrameIndex();
        const uint64_t before = w.BusySteps();
        w.Step();
        if (anim->FrameIndex() != shown) {
            ++changes;
            EXPECT_NE(w.BusySteps(), before) << "frame " << w.Frame() << ": the change ran, so the window draws it";
        }
    }
    EXPECT_GE(changes, 10);
}
