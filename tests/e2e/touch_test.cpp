// Touches from the window, finger by finger: the SDL events a touch screen sends, translated as the
// window translates them and played into the program's session.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Driver.h"
#include "app/GameSession.h"
#include "app/PointerRecorder.h"
#include "app/Screen.h"
#include "app/Script.h"
#include "app/SdlInput.h"
#include "board/GameManager.h"
#include "board/TetrisBase.h"
#include "engine/log/Log.h"
#include "engine/ui/Ui.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

struct Touches {
    TempDir dir;
    std::unique_ptr<GameSession> s;
    long frame = 0;
    Touches() {
        eng::log::SetStderr(false);
        SessionConfig c;
        c.seed = 4;
        c.dataDir = dir.path();
        s = std::make_unique<GameSession>(c);
        s->Step();
        s->StartFromTitle();
        Step(2);
    }
    ~Touches() {
        s.reset();
        eng::log::SetStderr(true);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i, ++frame) s->Step();
    }
    /// The window's event for finger `id` going down or up on the on-screen button.
    SDL_Event Finger(Uint32 type, const std::string& button, SDL_FingerID id) {
        eng::Vec2 at;
        EXPECT_TRUE(eng::WidgetScreenCenter(*s->world().Find("Canvas/ControllerUI/" + button), &at));
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = at.x / float(kLogicalW);
        ev.tfinger.y = at.y / float(kLogicalH);
        return ev;
    }
    /// Sends it as the window does, then steps.
    void Send(const SDL_Event& ev) {
        auto in = TranslateSdlEvent(ev);
        ASSERT_TRUE(in && in->kind == WindowInput::Kind::Pointer);
        s->world().input().QueuePointer(in->pointer);
        Step();
    }
    int Col() const { return GameManager::Instance()->currentTetris->colIndex; }
};

}  // namespace

// While one finger holds ◀, a second finger on ▶ does nothing, neither going down nor lifting: the
// piece goes on moving left, one column every 0.1 s.
TEST(Touch, ASecondFingerNeitherEndsNorIsEndedByTheFirst) {
    Touches t;
    const int start = t.Col();
    t.Send(t.Finger(SDL_FINGERDOWN, "left", 3));  // moves at once, then every 6 steps
    t.Step(2);
    t.Send(t.Finger(SDL_FINGERDOWN, "right", 8));
    t.Step(1);
    t.Send(t.Finger(SDL_FINGERUP, "right", 8));
    t.Step(3);  // 8 steps after the press
    EXPECT_EQ(t.Col(), start - 2) << "the left repeat goes on";
    t.Send(t.Finger(SDL_FINGERUP, "left", 3));
    t.Step(12);
    EXPECT_EQ(t.Col(), start - 2) << "and stops with its own finger";

    t.Send(t.Finger(SDL_FINGERDOWN, "right", 8));  // alone now, it works
    t.Send(t.Finger(SDL_FINGERUP, "right", 8));
    EXPECT_EQ(t.Col(), start - 1);
}

// The same two fingers recorded from the window replay headless as two fingers.
TEST(Touch, TwoFingersRecordedReplayAsTwo) {
    std::ostringstream out;
    {
        Touches t;
        PointerRecorder rec(out);
        auto record = [&](const SDL_Event& ev, long frame) {
            auto in = TranslateSdlEvent(ev);
            ASSERT_TRUE(in);
            rec.Record(t.s->world(), in->pointer, frame);
        };
        record(t.Finger(SDL_FINGERDOWN, "left", 1000), 10);
        record(t.Finger(SDL_FINGERDOWN, "right", 77), 12);
        record(t.Finger(SDL_FINGERUP, "right", 77), 13);
        record(t.Finger(SDL_FINGERUP, "left", 1000), 17);
    }
    EXPECT_EQ(out.str(),
              "12 press ControllerUI/right finger 2\n13 release ControllerUI/right finger 2\n"
              "10 press ControllerUI/left finger 1\n17 release ControllerUI/left finger 1\n");

    TempDir dir;
    auto colAt = [&](const std::string& script, int frames) {
        WriteFile(dir / "touch.txt", "5 click LoginUI/bg/startBtn\n" + script);
        GameRun r = RunGame(dir, {"--seed", "4", "--input", dir / "touch.txt", "--frames", std::to_string(frames)});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.dump["piece"]["col"].get<int>();
    };
    const int start = colAt("", 10);
    EXPECT_EQ(colAt(out.str(), 40), start - 2) << "left at frames 10 and 16, right never";
}
