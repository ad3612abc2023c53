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

SDL_Event Window(Uint8 event) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = event;
    return ev;
}

}  // namespace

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
    EXPECT_FALSE(TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_z)));
}

TEST(SdlInput, LeftButtonAndDragsWithItArePointerEventsInLogicalPixels) {
    using P = eng::PointerInput::Kind;
    struct Case {
        SDL_Event ev;
        bool taken;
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
        EXPECT_FLOAT_EQ(in->pointer.pos.x, 100);
        EXPECT_FLOAT_EQ(in->pointer.pos.y, 200);
    }
}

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
    ASSERT_TRUE(TranslateSdlEvent(quit));
    EXPECT_EQ(TranslateSdlEvent(quit)->kind, K::Quit);
}
