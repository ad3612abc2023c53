/*
 * Builds an Animator from JSON clips, steps a real World at 60 steps a second, and checks which
 * frame is shown, how far the state has played and in which step each animation event arrives. A
 * Rig owns the world and puts the sprite on a child object, while a Receiver beside the Animator
 * logs the events with their step number. The expected numbers are therefore step counts: seconds
 * times 60, counted from the first step, which already moves playback on. Some tests also change
 * state from outside between steps or from inside an event, to pin down what a switch cancels,
 * keeps or restarts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"

using namespace eng;

namespace {

// Receives the animation events as messages and remembers the step each one arrived in.
struct Receiver : Component {
    std::vector<std::pair<std::string, int64_t>> got;
    // Optional reactions by event name, run while the Animator is still delivering; a name without
    // one is only recorded.
    std::map<std::string, std::function<void()>> actions;
    bool OnMessage(std::string_view name) override {
        // Recorded before the action runs, so an event that switches the state is itself still
        // logged.
        got.push_back({std::string(name), world().Frame()});
        if (auto it = actions.find(std::string(name)); it != actions.end()) it->second();
        return true;
    }
    std::vector<int64_t> FramesOf(const std::string& name) const {
        std::vector<int64_t> out;
        for (auto& [n, f] : got)
            if (n == name) out.push_back(f);
        return out;
    }
};

// The world owns the objects and components; the raw pointers are only shortcuts into it and stay
// valid because no test destroys them. Actions may capture the Rig by reference, so it has to stay
// where it was built.
struct Rig {
    World w;
    GameObject* obj = nullptr;
    SpriteRenderer* sprite = nullptr;
    Animator* anim = nullptr;
    Receiver* rx = nullptr;

    // The sprite sits on a child, as on the boss templates.
    explicit Rig(const nlohmann::json& fields) {
        obj = w.CreateObject("Boss");
        sprite = w.CreateObject("Body", obj)->AddComponent<SpriteRenderer>();
        // On the same object as the Animator, where its event messages arrive.
        rx = obj->AddComponent<Receiver>();
        anim = obj->AddComponent<Animator>();
        anim->Load(fields);
    }
    // An empty string means no frame has been put on the sprite yet.
    std::string Shown() const { return sprite->sprite ? sprite->sprite->path : ""; }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) w.Step();
    }
};

// Frames are named after the clip and numbered from 0, so Clip("run", 4, ...) shows "run_0" to
// "run_3" and a sprite path tells both clip and frame. The length is that of the whole clip in
// seconds, shared equally by its frames.
nlohmann::json Clip(const std::string& name, int frames, float length, bool loop,
                    nlohmann::json events = nlohmann::json::array()) {
    nlohmann::json f = nlohmann::json::array();
    for (int i = 0; i < frames; ++i) f.push_back(name + "_" + std::to_string(i));
    return {{"name", name}, {"frames", f}, {"length", length}, {"loop", loop}, {"events", events}};
}

}  // namespace

TEST(Animator, ShowsEachFrameForItsShareOfTheClip) {
    // 4 frames over 0.4 s: 6 steps each, wrapping after 24.
    Rig r({{"clips", {Clip("run", 4, 0.4f, true)}}, {"default", "run"}});
    std::vector<std::string> seen;
    for (int k = 1; k <= 30; ++k) {
        r.w.Step();
        seen.push_back(r.Shown());
    }
    // Step 5 still shows run_0, step 6 reaches 0.1 s and shows run_1, and step 24 gives 24 / 6 =
    // 4, which wraps to run_0.
    for (int k = 1; k <= 30; ++k)
        EXPECT_EQ(seen[size_t(k - 1)], "run_" + std::to_string((k / 6) % 4)) << "after step " << k;
    EXPECT_EQ(r.anim->CurrentState(), "run");
}

TEST(Animator, LoopingClipsWrapAndOthersHoldTheirLastFrame) {
    struct Case {
        bool loop;
        int frameAfter;  // after 0.45 s of a 0.4 s clip of 4 frames
        float timeAfter;
    } cases[] = {{true, 0, 0.05f}, {false, 3, 0.4f}};
    for (const auto& c : cases) {
        Rig r(nlohmann::json{{"clips", {Clip("die", 4, 0.4f, c.loop)}}});  // no default: the first clip plays
        // 27 steps are 0.45 s. The looping clip has wrapped to 0.05 s, inside frame 0; the other
        // is held at 0.4 s, where 0.4 / 0.1 would give frame 4, one past the last, so the index
        // has to be capped at 3.
        r.Steps(27);
        EXPECT_EQ(r.anim->FrameIndex(), c.frameAfter) << "loop " << c.loop;
        EXPECT_EQ(r.Shown(), "die_" + std::to_string(c.frameAfter));
        EXPECT_NEAR(r.anim->StateTime(), c.timeAfter, 1e-4f);
    }
}

TEST(Animator, EventsFireOncePerPassAtTheirStep) {
    // 0.5 s = 30 steps a pass. The state starts in step 1; an event at time t fires in the step whose
    // playback span reaches t, and one at 0 fires as a pass starts (the wrap ends the previous step's span).
    auto events = nlohmann::json::array({{{"time", 0.25}, {"function", "Mid"}},
                                         {{"time", 0}, {"function", "Start"}},
                                         {{"time", 0.5}, {"function", "End"}}});
    // Expected steps for each event over 90 steps, three passes when looping. Mid at 0.25 s falls
    // in step 15 and then 30 steps later each time; without looping, a finished clip must not
    // repeat its End event.
    struct Case {
        bool loop;
        std::vector<int64_t> mid, start, end;
    } cases[] = {
        {true, {15, 45, 75}, {1, 30, 60, 90}, {30, 60, 90}},
        {false, {15}, {1}, {30}},
    };
    for (const auto& c : cases) {
        Rig r({{"clips", {Clip("attack", 2, 0.5f, c.loop, events)}}, {"default", "attack"}});
        r.Steps(90);
        EXPECT_EQ(r.rx->FramesOf("Mid"), c.mid) << "loop " << c.loop;
        EXPECT_EQ(r.rx->FramesOf("Start"), c.start) << "loop " << c.loop;
        EXPECT_EQ(r.rx->FramesOf("End"), c.end) << "loop " << c.loop;
    }
}

TEST(Animator, EventsOfOneStepFireInTimeOrder) {
    // B is listed before A although A is earlier, so delivery in list order would fail.
    auto events = nlohmann::json::array({{{"time", 0.1}, {"function", "B"}},
                                         {{"time", 0.095}, {"function", "A"}},
                                         {{"time", 0.3}, {"function", "Never"}}});  // past the 0.2 s length
    Rig r(nlohmann::json{{"clips", {Clip("slam", 1, 0.2f, true, events)}}});
    r.Steps(1);
    // The second argument is a fraction of the clip, not seconds: 0.45 of 0.2 s is 0.09 s. The
    // next step covers 0.09 to about 0.107 s, which takes in 0.095 and 0.1.
    r.anim->PlayFromStart("slam", 0.45f);  // from 0.09 s: A and B fall into the next step
    r.Steps(1);
    ASSERT_EQ(r.rx->got.size(), 2u);
    EXPECT_EQ(r.rx->got[0].first, "A");
    EXPECT_EQ(r.rx->got[1].first, "B");
    r.Steps(60);
    EXPECT_TRUE(r.rx->FramesOf("Never").empty());
    EXPECT_EQ(r.rx->FramesOf("A"), (std::vector<int64_t>{2, 14, 26, 38, 50, 62}));  // once per 12-step pass
}

TEST(Animator, StateSwitchedInsideAnEventStopsTheOldClipsEvents) {
    // PlayAttack and SameInstant share one time, so the first switches the state while the second
    // is still due in the same step.
    auto attackEvents = nlohmann::json::array({{{"time", 0.2}, {"function", "PlayAttack"}},
                                               {{"time", 0.2}, {"function", "SameInstant"}},
                                               {{"time", 0.3}, {"function", "Later"}}});
    auto idleEvents = nlohmann::json::array({{{"time", 0}, {"function", "IdleBegins"}}});
    Rig r({{"clips", {Clip("attack", 3, 0.5f, false, attackEvents), Clip("idle", 2, 1.0f, true, idleEvents)}},
           {"states", {{"hurt", "idle"}}},
           {"default", "attack"}});
    // Re-enters the Animator from its own event delivery, which must then drop what is left of the
    // attack clip.
    r.rx->actions["PlayAttack"] = [&r] { r.anim->Play("idle"); };
    r.Steps(12);  // 12 steps = 0.2 s
    EXPECT_EQ(r.rx->FramesOf("PlayAttack"), std::vector<int64_t>{12});
    EXPECT_EQ(r.anim->CurrentState(), "idle");
    // The rest of step 12 is not spent on the new state, so its event at time 0 waits for step 13.
    EXPECT_EQ(r.anim->StateTime(), 0) << "the new state starts at its beginning";
    EXPECT_EQ(r.Shown(), "idle_0");
    r.Steps(30);
    EXPECT_TRUE(r.rx->FramesOf("SameInstant").empty());
    EXPECT_TRUE(r.rx->FramesOf("Later").empty());
    EXPECT_EQ(r.rx->FramesOf("IdleBegins"), std::vector<int64_t>{13});
    // A state mapped onto another state's clip plays that clip.
    r.anim->Play("hurt");
    // CurrentState gives the state's name, not the name of the clip it maps to.
    EXPECT_EQ(r.anim->CurrentState(), "hurt");
    EXPECT_EQ(r.Shown(), "idle_0");
}

TEST(Animator, PlayKeepsTheRunningStateAndPlayFromStartRestartsIt) {
    auto events = nlohmann::json::array({{{"time", 0}, {"function", "Begin"}}});
    Rig r({{"clips", {Clip("hurt", 2, 1.0f, false, events)}}, {"default", "hurt"}});
    // 40 steps are 0.67 s, past the 0.5 s at which the second of the two frames begins.
    r.Steps(40);
    ASSERT_EQ(r.Shown(), "hurt_1");
    float before = r.anim->StateTime();
    r.anim->Play("hurt");
    EXPECT_EQ(r.anim->StateTime(), before);
    EXPECT_EQ(r.Shown(), "hurt_1");
    r.anim->PlayFromStart("hurt");
    // Time and sprite change within the call itself; no step is needed to see the restart.
    EXPECT_EQ(r.anim->StateTime(), 0);
    EXPECT_EQ(r.Shown(), "hurt_0");
    r.Steps(1);
    EXPECT_EQ(r.rx->FramesOf("Begin"), (std::vector<int64_t>{1, 41})) << "a restart is a new pass";
    r.anim->PlayFromStart("hurt", 0.75f);
    EXPECT_FLOAT_EQ(r.anim->StateTime(), 0.75f);
    EXPECT_EQ(r.Shown(), "hurt_1");
}

TEST(Animator, UnknownStateKeepsPlayingAndSaysSo) {
    // The capture goes on collecting lines while stderr is off, so the expected complaint is
    // checked without being printed.
    log::Capture cap;
    log::SetStderr(false);
    Rig r(nlohmann::json{{"clips", {Clip("idle", 2, 1.0f, true)}}});
    r.Steps(3);
    r.anim->Play("attack");
    log::SetStderr(true);
    EXPECT_EQ(r.anim->CurrentState(), "idle");
    EXPECT_FALSE(r.anim->HasState("attack"));
    EXPECT_TRUE(cap.Contains("\"attack\""));
}

TEST(Animator, PlayBeforeTheFirstFrameWins) {
    Rig r({{"clips", {Clip("idle", 1, 1.0f, true), Clip("die", 1, 1.0f, false)}}, {"default", "idle"}});
    // Called before any step, so the default state must not replace it when playback begins.
    r.anim->Play("die");
    r.Steps(1);
    EXPECT_EQ(r.anim->CurrentState(), "die");
    EXPECT_EQ(r.Shown(), "die_0");
}
