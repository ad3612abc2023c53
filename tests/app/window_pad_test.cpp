// A game controller plugged into a running window, through SDL's own game-controller layer (a virtual
// pad on SDL's dummy video driver): it is opened as it arrives, drives the title's focus, its presses
// are recorded as script lines, and pulled out it lets go of what it held.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/WindowFrame.h"
#include "engine/log/Log.h"
#include "tests/e2e/ScriptedRun.h"

namespace {

struct VirtualPad {
    int index = -1;
    SDL_Joystick* joystick = nullptr;
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "velkaro test pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) joystick = SDL_JoystickOpen(index);
    }
    ~VirtualPad() { Unplug(); }
    void Set(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
    void Unplug() {
        if (joystick) SDL_JoystickClose(joystick);
        joystick = nullptr;
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        index = -1;
    }
};

}  // namespace

TEST(WindowPad, APadPluggedInDrivesTheTitleIsRecordedAndLetsGoWhenPulledOut) {
    eng::log::SetStderr(false);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // SDL holds a pad's events back while no window of the program has the focus, and a window on the
    // dummy driver never gets it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    e2e::TempDir dir;
    std::string error;
    auto window = GameWindow::Open(&error);
    ASSERT_TRUE(window) << error;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "SDL has no game controllers here";
    std::string text;
    long end = 0;
    nlohmann::json played;
    {
        SessionConfig cfg;
        cfg.dataDir = dir.path();
        GameSession session(cfg);
        Options opt;
        std::ostringstream record;
        Runner run(session, opt, {}, &record);
        WindowFrame frame(*window, run, &record);
        auto steps = [&](long n) {
            for (long until = run.frame() + n; run.frame() < until;)
                if (frame.Frame() == 0) SDL_Delay(1);
        };
        auto tap = [&](VirtualPad& pad, SDL_GameControllerButton b) {
            pad.Set(b, true);
            steps(2);
            pad.Set(b, false);
            steps(2);
        };
        auto focus = [&] { return session.Dump()["focus"]; };

        steps(3);  // the title is open; no pad yet
        VirtualPad pad;
        ASSERT_GE(pad.index, 0) << SDL_GetError();
        steps(2);
        tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus
        EXPECT_EQ(focus(), "LoginUI/bg/startBtn");
        tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        EXPECT_EQ(focus(), "LoginUI/bg/enemyBtn");
        tap(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
        tap(pad, SDL_CONTROLLER_BUTTON_A);
        auto dump = session.Dump();
        EXPECT_TRUE(e2e::Screen(dump, "MainUI").is_object()) << dump["screens"].dump();
        EXPECT_EQ(dump["player"]["level"], 1);

        pad.Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
        steps(2);
        pad.Unplug();
        steps(2);
        text = record.str();
        end = run.frame();
        played = session.Dump();
    }
    for (const char* line :
         {" pad down dpdown\n", " pad up dpdown\n", " pad down a\n", " pad down dpleft\n", " pad up dpleft\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    // Replayed without a window, the recording is the same game.
    auto replayed = e2e::DumpsAt(text, {end}, false, SessionConfig{}.seed)[end];
    for (const char* key : {"board", "piece", "player"}) EXPECT_EQ(replayed[key], played[key]) << key;
    eng::log::SetStderr(true);
}
