// What the window's SDL events mean to the game.
#include <gtest/gtest.h>

#include "app/SdlInput.h"

namespace {

SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.keysym.sym = sym;
    ev.key.repeat = repeat;
    return ev;
}

// SDL_Event is a union, so just the member that belongs to type is filled; writing both would
// overwrite shared bytes. Motion uses held, the mask of buttons down during the move, and ignores
// button; presses and releases do the reverse.
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 held = 0) {
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEMOTION) {
        ev.motion.x = x, ev.motion.y = y, ev.motion.state = held;
    } else {
        ev.button.button = button, ev.button.x = x, ev.button.y = y;
    }
    return ev;
}

// Window events share one type, and what happened to the window is in the inner event field.
SDL_Event Window(Uint8 event) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = event;
    return ev;
}

}  // namespace

// TranslateSdlEvent gives an empty optional for an event the game has no use for, so EXPECT_FALSE
// on the result means the event is dropped, while on tells a press from a release.
TEST(SdlInput, KeysTheGameReadsAndNoRepeats) {
    using K = WindowInput::Kind;
    auto down = TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_LEFT));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, K::Key);
    EXPECT_EQ(down->key, eng::Key::Left);
    EXPECT_TRUE(down->on);
    auto up = TranslateSdlEvent(Key(SDL_KEYUP, SDLK_SPACE));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->key, eng::Key::Space);
    EXPECT_FALSE(up->on);
    EXPECT_FALSE(TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_LEFT, true)));  // the OS's repeat: the game repeats itself
    EXPECT_EQ(TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_z))->key, eng::Key::Z);  // every key can be bound
    EXPECT_FALSE(TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_VOLUMEUP)));
    EXPECT_EQ(TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_m))->key, eng::Key::M);
}

// A move counts only while the left button is in its held mask: the same position with no button
// down is hovering and gives nothing.
TEST(SdlInput, LeftButtonAndDragsWithItArePointerEventsInLogicalPixels) {
    using P = eng::PointerInput::Kind;
    struct Case {
        SDL_Event ev;
        bool taken;
        // Filler in the rows that aren't taken, as the loop goes on to the next case before
        // comparing it.
        P kind;
    } cases[] = {
        {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200), true, P::Down},
        {Mouse(SDL_MOUSEMOTION, 0, 100, 200, SDL_BUTTON_LMASK), true, P::Move},
        {Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 200), true, P::Up},
        {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 200), false, P::Down},
        {Mouse(SDL_MOUSEMOTION, 0, 100, 200), false, P::Move},  // hovering
    };
    for (auto& c : cases) {
        auto in = TranslateSdlEvent(c.ev);
        ASSERT_EQ(bool(in), c.taken) << int(c.ev.type);
        if (!in) continue;
        EXPECT_EQ(in->kind, WindowInput::Kind::Pointer);
        EXPECT_EQ(in->pointer.kind, c.kind);
        // Mouse positions come through as they are, 100 and 200, unlike touches, which are scaled.
        EXPECT_FLOAT_EQ(in->pointer.pos.x, 100);
        EXPECT_FLOAT_EQ(in->pointer.pos.y, 200);
    }
}

// SDL reports a touch as fractions of the window from 0 to 1, so each is multiplied by the logical
// size of 1125 by 2436: (0.5, 0.25) lands on (562.5, 609).
TEST(SdlInput, TouchesAreScaledToTheLogicalScreen) {
    SDL_Event ev{};
    ev.type = SDL_FINGERDOWN;
    ev.tfinger.x = 0.5f;
    ev.tfinger.y = 0.25f;
    auto in = TranslateSdlEvent(ev);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->pointer.kind, eng::PointerInput::Kind::Down);
    EXPECT_FLOAT_EQ(in->pointer.pos.x, 1125 * 0.5f);
    EXPECT_FLOAT_EQ(in->pointer.pos.y, 2436 * 0.25f);
}

TEST(SdlInput, EachFingerIsAPointerOfItsOwnAndTheMouseIsAnother) {
    // One event serves all the cases; type and fingerId are set anew each time round.
    SDL_Event ev{};
    struct Case {
        Uint32 type;
        SDL_FingerID finger;
        eng::PointerInput::Kind kind;
    } cases[] = {
        {SDL_FINGERDOWN, 0, eng::PointerInput::Kind::Down},
        {SDL_FINGERDOWN, 12, eng::PointerInput::Kind::Down},
        {SDL_FINGERMOTION, 12, eng::PointerInput::Kind::Move},
        {SDL_FINGERUP, 0, eng::PointerInput::Kind::Up},
    };
    for (auto& c : cases) {
        ev.type = c.type;
        ev.tfinger.fingerId = c.finger;
        auto in = TranslateSdlEvent(ev);
        ASSERT_TRUE(in);
        EXPECT_EQ(in->pointer.kind, c.kind);
        // The id is carried over unchanged, and 0 is a finger like any other, so it must not be
        // taken to mean that there is none.
        EXPECT_EQ(in->pointer.id, eng::PointerId(c.finger));
    }
    auto mouse = TranslateSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2));
    ASSERT_TRUE(mouse);
    EXPECT_EQ(mouse->pointer.id, eng::kMousePointer);
    // With 0 open to a finger, the mouse needs an id apart from it, or a touch and a mouse press
    // would count as one pointer.
    EXPECT_NE(eng::kMousePointer, eng::PointerId(0));
}

// The meaning of on depends on the kind: for Focus, true means the window has gained it, but for
// Pause, true means it was minimised and false that it was restored.
TEST(SdlInput, WindowFocusMinimisingAndClosing) {
    using K = WindowInput::Kind;
    struct Case {
        SDL_Event ev;
        K kind;
        bool on;
    } cases[] = {
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), K::Focus, true},
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), K::Focus, false},
        {Window(SDL_WINDOWEVENT_MINIMIZED), K::Pause, true},
        {Window(SDL_WINDOWEVENT_RESTORED), K::Pause, false},
    };
    for (auto& c : cases) {
        auto in = TranslateSdlEvent(c.ev);
        ASSERT_TRUE(in);
        EXPECT_EQ(in->kind, c.kind);
        EXPECT_EQ(in->on, c.on);
    }
    EXPECT_FALSE(TranslateSdlEvent(Window(SDL_WINDOWEVENT_MOVED)));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Checked before the next line reads through the optional, which would be undefined if it were
    // empty.
    ASSERT_TRUE(TranslateSdlEvent(quit));
    EXPECT_EQ(TranslateSdlEvent(quit)->kind, K::Quit);
}

TEST(SdlInput, GameControllerButtonsTheGameReadsByTheirSdlNames) {
    struct Case {
        Uint8 sdl;
        const char* name;  // as scripts write it; empty: not read
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "a"},
        {SDL_CONTROLLER_BUTTON_B, "b"},
        {SDL_CONTROLLER_BUTTON_X, "x"},
        {SDL_CONTROLLER_BUTTON_Y, "y"},
        {SDL_CONTROLLER_BUTTON_START, "start"},
        {SDL_CONTROLLER_BUTTON_BACK, "back"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "dpup"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "dpdown"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "dpleft"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "dpright"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "leftshoulder"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "rightshoulder"},
        {SDL_CONTROLLER_BUTTON_GUIDE, ""},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, ""},
    };
    // Each button is tried as a press and as a release, so one with an empty name must be dropped
    // both ways.
    for (const Case& c : cases)
        for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
            SDL_Event ev{};
            ev.type = type;
            ev.cbutton.button = c.sdl;
            // Any number but 0 would do: a translation that lost the device would then fail the
            // check on it below.
            ev.cbutton.which = 7;
            auto in = TranslateSdlEvent(ev);
            ASSERT_EQ(bool(in), c.name[0] != '\0') << c.name;
            if (!in) continue;
            EXPECT_EQ(in->kind, WindowInput::Kind::PadButton);
            EXPECT_STREQ(eng::PadButtonName(in->button), c.name);
            EXPECT_EQ(in->on, type == SDL_CONTROLLERBUTTONDOWN);
            EXPECT_EQ(in->device, 7);
        }
}

// Raw values are divided down to -1..1 and then rounded to steps: 21000 / 32767 is about 0.641 but
// must read 0.65. 3000 and -4000, about 0.09 and -0.12, fall in the dead zone and read 0. The
// range is uneven, -32768 to 32767, yet both ends must reach a full 1.
TEST(SdlInput, TheLeftStickInStepsWithADeadZoneAndPadsComingAndGoing) {
    // Here which picks the axis, not the controller, as it does in SDL's own field of that name.
    auto axis = [](Uint8 which, Sint16 value) {
        SDL_Event ev{};
        ev.type = SDL_CONTROLLERAXISMOTION;
        ev.caxis.axis = which;
        ev.caxis.value = value;
        return TranslateSdlEvent(ev);
    };
    struct Case {
        Sint16 raw;
        float value;
    } cases[] = {{0, 0}, {3000, 0}, {-4000, 0}, {16384, 0.5f}, {-32768, -1}, {32767, 1}, {21000, 0.65f}};
    for (const Case& c : cases) {
        auto in = axis(SDL_CONTROLLER_AXIS_LEFTX, c.raw);
        // A value in the dead zone still gives an event, with 0 in it, so a stick let go is
        // reported as centred and its last position doesn't linger.
        ASSERT_TRUE(in);
        EXPECT_EQ(in->kind, WindowInput::Kind::PadAxis);
        EXPECT_EQ(in->axis, eng::PadAxis::LeftX);
        // The tolerance is small enough to tell the rounded 0.65 from the plain 0.641.
        EXPECT_NEAR(in->value, c.value, 1e-4) << c.raw;
    }
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTY, 20000)->axis, eng::PadAxis::LeftY);
    // 20000 is well outside the dead zone, so it is the axis that gets these dropped and not the
    // size of the value.
    EXPECT_FALSE(axis(SDL_CONTROLLER_AXIS_RIGHTX, 20000));
    EXPECT_FALSE(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 20000));

    SDL_Event plug{};
    plug.type = SDL_CONTROLLERDEVICEADDED;
    // In SDL this is a device index when a pad is added but an instance id when one is removed, so
    // the two numbers can't be matched directly.
    plug.cdevice.which = 2;
    EXPECT_EQ(TranslateSdlEvent(plug)->kind, WindowInput::Kind::PadAdded);
    EXPECT_EQ(TranslateSdlEvent(plug)->device, 2);
    plug.type = SDL_CONTROLLERDEVICEREMOVED;
    EXPECT_EQ(TranslateSdlEvent(plug)->kind, WindowInput::Kind::PadRemoved);
}
