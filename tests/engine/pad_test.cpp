// The game controller as the game reads it: buttons, the stick as directions, and claims.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Pad.h"

using namespace eng;

TEST(Pad, ButtonsLatchPressHoldAndReleaseAndTheirNamesAreSdls) {
    Pad p;
    p.QueueButton(PadButton::A, true);
    p.Latch();
    EXPECT_TRUE(p.GetButtonDown(PadButton::A));
    EXPECT_TRUE(p.GetButton(PadButton::A));
    p.Latch();
    EXPECT_FALSE(p.GetButtonDown(PadButton::A));
    EXPECT_TRUE(p.GetButton(PadButton::A));
    p.QueueButton(PadButton::A, false);
    p.Latch();
    EXPECT_TRUE(p.GetButtonUp(PadButton::A));
    EXPECT_FALSE(p.GetButton(PadButton::A));
    // Down and up within one step is still a press.
    p.QueueButton(PadButton::B, true);
    p.QueueButton(PadButton::B, false);
    p.Latch();
    EXPECT_TRUE(p.GetButtonDown(PadButton::B));
    EXPECT_TRUE(p.GetButtonUp(PadButton::B));

    for (size_t i = 0; i < size_t(PadButton::Count); ++i)
        EXPECT_EQ(PadButtonFromName(PadButtonName(PadButton(i))), PadButton(i));
    EXPECT_EQ(PadButtonFromName("leftshoulder"), PadButton::LeftShoulder);
    EXPECT_FALSE(PadButtonFromName("A"));
    EXPECT_EQ(PadAxisFromName("lefty"), PadAxis::LeftY);
    EXPECT_FALSE(PadAxisFromName("rightx"));
}

TEST(Pad, TheDpadAndTheStickAreOneSetOfDirections) {
    Pad p;
    struct Step {
        float x;
        bool down, held, up;
    } steps[] = {
        {-0.4f, false, false, false},                              // short of the threshold
        {-0.6f, true, true, false},                                // out: the direction begins
        {-0.35f, false, true, false},                              // back a little: still held (no flicker)
        {-0.2f, false, false, true},                               // inside the slack: it ends
        {-1.0f, true, true, false},   {1.0f, false, false, true},  // across in one step: left ends...
    };
    for (const Step& s : steps) {
        p.QueueAxis(PadAxis::LeftX, s.x);
        p.Latch();
        EXPECT_EQ(p.GetDirDown(PadDir::Left), s.down) << s.x;
        EXPECT_EQ(p.GetDir(PadDir::Left), s.held) << s.x;
        EXPECT_EQ(p.GetDirUp(PadDir::Left), s.up) << s.x;
    }
    EXPECT_TRUE(p.GetDirDown(PadDir::Right));  // ...and right begins
    EXPECT_FLOAT_EQ(p.GetAxis(PadAxis::LeftX), 1.0f);

    // The d-pad holds a direction the stick already holds: no second beginning, and it lasts until both let go.
    p.QueueButton(PadButton::DpRight, true);
    p.Latch();
    EXPECT_FALSE(p.GetDirDown(PadDir::Right));
    p.QueueAxis(PadAxis::LeftX, 0);
    p.Latch();
    EXPECT_TRUE(p.GetDir(PadDir::Right));
    p.QueueButton(PadButton::DpRight, false);
    p.Latch();
    EXPECT_TRUE(p.GetDirUp(PadDir::Right));

    // y runs downwards, as SDL reports it; out-of-range and broken values are tamed.
    p.QueueAxis(PadAxis::LeftY, 7.0f);
    p.Latch();
    EXPECT_TRUE(p.GetDirDown(PadDir::Down));
    EXPECT_FLOAT_EQ(p.GetAxis(PadAxis::LeftY), 1.0f);
    p.QueueAxis(PadAxis::LeftY, std::nanf(""));
    p.Latch();
    EXPECT_FLOAT_EQ(p.GetAxis(PadAxis::LeftY), 0.0f);
    EXPECT_TRUE(p.GetDirUp(PadDir::Down));
}

TEST(Pad, AClaimHidesAPressUntilItIsLetGo) {
    Pad p;
    p.QueueButton(PadButton::A, true);
    p.Latch();
    EXPECT_TRUE(p.GetButtonDown(PadButton::A));
    p.Claim(PadButton::A);
    EXPECT_FALSE(p.GetButtonDown(PadButton::A));  // readers after the claim in the same step
    EXPECT_TRUE(p.HeldEvenIfClaimed(PadButton::A));
    p.Latch();
    EXPECT_FALSE(p.GetButton(PadButton::A));  // and while it stays held
    p.QueueButton(PadButton::A, false);
    p.Latch();
    EXPECT_FALSE(p.GetButtonUp(PadButton::A));
    p.QueueButton(PadButton::A, true);
    p.Latch();
    EXPECT_TRUE(p.GetButtonDown(PadButton::A));  // a new press is seen again

    // Let go and pressed again within one step: a new press too.
    p.Claim(PadButton::A);
    p.QueueButton(PadButton::A, false);
    p.QueueButton(PadButton::A, true);
    p.Latch();
    EXPECT_TRUE(p.GetButtonDown(PadButton::A));

    // Claiming a direction claims its d-pad button with it.
    p.QueueButton(PadButton::DpDown, true);
    p.Latch();
    p.Claim(PadDir::Down);
    EXPECT_FALSE(p.GetDir(PadDir::Down));
    EXPECT_FALSE(p.GetButton(PadButton::DpDown));
    p.Latch();
    EXPECT_FALSE(p.GetButton(PadButton::DpDown));
    EXPECT_TRUE(p.HeldEvenIfClaimed(PadDir::Down));
}
