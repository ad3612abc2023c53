// The window left during a level (SDL's own window events, on SDL's dummy video driver): losing the
// focus or being minimised opens the pause panel, coming back leaves it open, and a recording of the
// session replays the same pauses without a window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <sstream>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/WindowFrame.h"
#include "engine/log/Log.h"
#include "tests/e2e/ScriptedRun.h"

namespace {

void Push(Uint8 event) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = event;
    SDL_PushEvent(&ev);
}

}  // namespace

TEST(WindowAway, FocusLostOrMinimisedOpensThePausePanelAndComingBackLeavesIt) {
    eng::log::SetStderr(false);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    e2e::TempDir dir;
    std::string error;
    auto window = GameWindow::Open(&error);
    ASSERT_TRUE(window) << error;
    std::string text;
    long end = 0;
    nlohmann::json played;
    {
        SessionConfig cfg;
        cfg.headless = false;
        cfg.seed = 5;
        cfg.dataDir = dir.path();
        GameSession session(cfg);
        Options opt;
        opt.start = true;
        std::ostringstream record;
        Runner run(session, opt, {}, &record);
        WindowFrame frame(*window, run, &record);
        auto steps = [&](long n) {
            for (long until = run.frame() + n; run.frame() < until;)
                if (frame.Frame() == 0) SDL_Delay(1);
        };
        auto paused = [&] { return session.Dump()["flow"]["pausedBy"]; };
        const nlohmann::json panel = nlohmann::json::array({"panel"});

        Push(SDL_WINDOWEVENT_FOCUS_GAINED);  // as at launch
        steps(30);
        EXPECT_EQ(paused(), nlohmann::json::array());
        Push(SDL_WINDOWEVENT_FOCUS_LOST);
        steps(2);
        EXPECT_TRUE(e2e::PausePanelShown(session.Dump()));
        EXPECT_EQ(paused(), panel);
        const nlohmann::json piece = session.Dump()["piece"];
        Push(SDL_WINDOWEVENT_FOCUS_GAINED);
        steps(90);
        EXPECT_TRUE(e2e::PausePanelShown(session.Dump())) << "back, the level waits for the player";
        EXPECT_EQ(session.Dump()["piece"], piece);

        // Resumed with Escape, then minimised and restored.
        SDL_Event esc{};
        esc.type = SDL_KEYDOWN;
        esc.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&esc);
        esc.type = SDL_KEYUP;
        SDL_PushEvent(&esc);
        steps(60);
        EXPECT_EQ(paused(), nlohmann::json::array());
        Push(SDL_WINDOWEVENT_MINIMIZED);
        steps(2);
        EXPECT_EQ(paused(), panel);
        Push(SDL_WINDOWEVENT_RESTORED);
        steps(30);
        EXPECT_EQ(paused(), panel);
        text = record.str();
        end = run.frame();
        played = session.Dump();
        session.world().SendApplicationQuit();
    }
    window.reset();
    for (const char* line : {" app focus\n", " app pause\n", " app resume\n", " key down ESCAPE\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    // Replayed without a window, the recording is the same game.
    auto replayed = e2e::DumpsAt(text, {end}, true, 5)[end];
    for (const char* key : {"board", "piece", "player", "flow"}) EXPECT_EQ(replayed[key], played[key]) << key;
    eng::log::SetStderr(true);
}
