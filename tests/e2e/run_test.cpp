// The run the program makes, made in-process: the same steps, input and dump without the program.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "engine/log/Log.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

// Both runs get the same seed and options but separate data directories, so neither can start from
// a save the other wrote.
TEST(Run, InProcessTheComputerPlayerFromFrameOnePlaysTheProgramsGame) {
    TempDir programDir, ownDir;
    GameRun program = RunGame(programDir, {"--seed", "7", "--start", "--autoplay", "--frames", "1500"});
    ASSERT_EQ(program.status, 0) << program.err;

    eng::log::SetStderr(false);
    std::string error;
    auto opt = ParseOptions({"--headless", "--seed", "7", "--start", "--autoplay", "--frames", "1500"}, &error);
    ASSERT_TRUE(opt) << error;
    SessionConfig cfg;
    // The session takes its seed from here, so it must match the one in the options.
    cfg.seed = 7;
    cfg.dataDir = ownDir.path();
    nlohmann::json dump;
    {
        GameSession session(cfg);
        Runner run(session, *opt, {}, nullptr);
        run.RunToEnd();
        EXPECT_EQ(run.frame(), 1500);
        // Sent before the dump, so whatever quitting changes is in it.
        session.world().SendApplicationQuit();
        dump = session.Dump();
    }
    eng::log::SetStderr(true);
    // Without landed blocks the equality below could hold for two games that never got going.
    EXPECT_GT(Count(dump["board"], '#'), 0);
    EXPECT_EQ(dump, program.dump);
}
