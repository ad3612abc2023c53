// The motion settings over a boss fight with soldiers hitting, watched frame by frame as each picture is
// drawn from (every sprite's white flash, the camera's shake, the boss's knock back and its hit points):
// at full no more than three flashes begin in any 60 frames; with shake and flashes off the camera never
// moves and nothing flashes, and the hits still show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <iostream>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/SettingsManager.h"
#include "tests/e2e/Harness.h"
#include "tests/e2e/ScriptedRun.h"

using namespace e2e;

namespace {

struct Watched {
    int mostFlashesIn60 = 0;  // flashes begun within any 60 frames
    int flashes = 0;
    float mostShake = 0;  // world units the picture was moved by
    int hits = 0;         // frames in which the boss lost hit points
    int knockedBack = 0;  // of those, frames in which its picture was pushed back
};

Watched Watch(MotionLevel motion, long frames) {
    ScriptedRun r(RunSetup{}.Seed(3).Autoplay().Frames(frames));
    GameSession& s = r.session();
    Runner& run = r.runner();
    run.Step();  // the managers are made
    PlayerSettings set = options::Current();
    set.shake = set.flash = set.particles = motion;
    options::Set(set);

    Watched w;
    std::deque<long> begun;
    float lastFlash = 0;
    int lastHp = -1;
    while (!run.Done()) {
        run.Step();
        eng::World& world = s.world();
        float flash = 0;
        for (auto* sr : world.ComponentsOfExactType<eng::SpriteRenderer>())
            if (sr->gameObject().ActiveInHierarchy()) flash = std::max(flash, sr->flash);
        if (flash > 0.5f && lastFlash <= 0.5f) {
            ++w.flashes;
            begun.push_back(run.frame());
        }
        lastFlash = flash;
        while (!begun.empty() && begun.front() <= run.frame() - 60) begun.pop_front();
        w.mostFlashesIn60 = std::max(w.mostFlashesIn60, int(begun.size()));
        if (eng::Camera* cam = eng::Camera::Main(world))
            w.mostShake = std::max(w.mostShake, std::hypot(cam->shake.x, cam->shake.y));
        EnemyManager* enemies = EnemyManager::Instance();
        Enemy* boss = enemies ? enemies->GetFirstEnemy() : nullptr;
        if (!boss) {
            lastHp = -1;
            continue;
        }
        if (lastHp >= 0 && boss->CurHp < lastHp) {
            ++w.hits;
            auto* sr = boss->gameObject().GetComponent<eng::SpriteRenderer>();
            if (sr && sr->offset.x > 0) ++w.knockedBack;
        }
        lastHp = boss->CurHp;
    }
    return w;
}

TEST(Motion, AtFullNoMoreThanThreeFlashesInAnySecondAndOffNeitherShakesNorFlashesButShowsEveryHit) {
    constexpr long kFrames = 3600;  // a minute of the computer player's play: clears, soldiers and blows
    const Watched full = Watch(MotionLevel::Full, kFrames);
    EXPECT_GT(full.hits, 10) << "soldiers hit the boss";
    EXPECT_GT(full.flashes, 3);
    EXPECT_LE(full.mostFlashesIn60, 3);
    EXPECT_GT(full.mostShake, 0);

    const Watched off = Watch(MotionLevel::Off, kFrames);
    EXPECT_EQ(off.flashes, 0);
    EXPECT_EQ(off.mostShake, 0);
    EXPECT_EQ(off.hits, full.hits) << "the same fight";
    EXPECT_EQ(off.knockedBack, off.hits) << "every hit still shows as the boss's knock back";

    const Watched reduced = Watch(MotionLevel::Reduced, kFrames);
    for (auto [name, m] : {std::pair{"full", full}, {"reduced", reduced}, {"off", off}})
        std::cout << name << ": " << m.flashes << " flashes, at most " << m.mostFlashesIn60
                  << " in 60 frames; shake up to " << m.mostShake << "; " << m.hits << " hits, " << m.knockedBack
                  << " knocked back\n";
    EXPECT_LE(reduced.mostFlashesIn60, 1);
    EXPECT_GT(reduced.mostShake, 0);
    EXPECT_LE(reduced.mostShake, full.mostShake / 2 + 1e-4f);
}

}  // namespace
