// The window's frame loop on SDL's dummy video: the title is drawn at once, and once it has settled
// the window draws nothing more, though the game keeps stepping.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/WindowFrame.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

TEST(StillTitle, SixHundredStepsOfTheSettledTitleDoNoWork) {
    TempDir dir;
    eng::log::SetStderr(false);
    SessionConfig cfg;
    cfg.seed = 3;
    cfg.dataDir = dir.path();
    cfg.teach = true;  // as a window: the teacher waits on the title too
    GameSession session(cfg);
    for (int i = 0; i < 150; ++i) session.Step();  // the title's own animation is over after 78 steps
    eng::World& w = session.world();
    const uint64_t busy = w.BusySteps(), still = w.StillSteps();
    for (int i = 0; i < 600; ++i) session.Step();
    // Only the ad loader's wait ends now and then (every few seconds); every other step only counts.
    EXPECT_LE(w.BusySteps() - busy, 5u);
    EXPECT_GE(w.StillSteps() - still, 595u);
    eng::log::SetStderr(true);
}

TEST(WindowFrame, DrawsTheTitleAtOnceAndNothingOnceItHasSettled) {
    TempDir dir;
    eng::log::SetStderr(false);
    std::string error;
    auto window = GameWindow::Open(&error);
    ASSERT_TRUE(window) << error;
    eng::Renderer& renderer = *window->renderer();
    renderer.CountDrawing(true);
    auto opt = ParseOptions({"--seed", "3", "--frames", "210"}, &error);
    ASSERT_TRUE(opt) << error;
    SessionConfig cfg;
    cfg.headless = false;
    cfg.seed = 3;
    cfg.dataDir = dir.path();
    cfg.teach = true;
    {
        GameSession session(cfg);
        Runner run(session, *opt, {}, nullptr);
        WindowFrame frame(*window, run, nullptr);
        frame.Frame();
        EXPECT_EQ(run.frame(), 1) << "the first step runs at once";
        EXPECT_EQ(renderer.Counters().frames, 1u) << "and its picture is the first";
        uint64_t drawnBy150 = 0, walksBy150 = 0, busyBy150 = 0;
        while (!run.Done()) {
            frame.Frame();
            if (run.frame() <= 150) {
                drawnBy150 = renderer.Counters().frames;
                walksBy150 = renderer.Counters().walks;
                busyBy150 = session.world().BusySteps();
            }
        }
        // The title's own animation is over after 1.3 s (78 steps).
        EXPECT_EQ(renderer.Counters().frames, drawnBy150) << "frames drawn in the last second";
        // A scene walk only after a step with work: in the last second at most the ad loader's wait.
        EXPECT_LE(renderer.Counters().walks - walksBy150, 1u) << "scene walks in the last second";
        EXPECT_LE(session.world().BusySteps() - busyBy150, 1u) << "steps with work in the last second";
        EXPECT_LT(renderer.Counters().frames, 100u);
        session.world().SendApplicationQuit();
    }
    window.reset();
    eng::log::SetStderr(true);
}
