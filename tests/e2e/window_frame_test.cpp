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
    {
        GameSession session(cfg);
        Runner run(session, *opt, {}, nullptr);
        WindowFrame frame(*window, run, nullptr);
        frame.Frame();
        EXPECT_EQ(run.frame(), 1) << "the first step runs at once";
        EXPECT_EQ(renderer.Counters().frames, 1u) << "and its picture is the first";
        uint64_t drawnBy150 = 0;
        while (!run.Done()) {
            frame.Frame();
            if (run.frame() <= 150) drawnBy150 = renderer.Counters().frames;
        }
        // The title's own animation is over after 1.3 s (78 steps).
        EXPECT_EQ(renderer.Counters().frames, drawnBy150) << "frames drawn in the last second";
        EXPECT_LT(renderer.Counters().frames, 100u);
        session.world().SendApplicationQuit();
    }
    window.reset();
    eng::log::SetStderr(true);
}
