// The action map: the game's bindings, binding a key or a button (moving it from an action it would
// clash with), and the actions a step's keys, pad and queued actions ask.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"

using namespace eng;

namespace {

// Tests the action map in two parts: Bindings, which decides what keys and buttons ask for which
// action, and Actions, which turns their state into presses, holds and releases. Events are queued
// on the Input, its pad or its actions, and Latch makes them the state of one step, so each check
// follows a Latch. KeysOf leaves out empty slots: the lists it returns show the order of an
// action's keys, not the slots they sit in.
std::vector<Key> KeysOf(const Bindings& b, Action a) {
    std::vector<Key> out;
    for (auto& k : b.of[size_t(a)].keys)
        if (k) out.push_back(*k);
    return out;
}

TEST(Bindings, BindingMovesAKeyFromTheActionItClashesWithAndLeavesTheOthers) {
    struct Case {
        const char* what;
        Action action;
        size_t slot;
        Key key;
        std::vector<std::pair<Action, std::vector<Key>>> after;
    };
    // A clash is settled by handing over the key that the slot held. Rotate's slot 0 holds W, so
    // taking A from Left leaves W in A's place; its slot 2 holds Space, which Right gets for D.
    // Play and menu actions may share a key, as Return shows, but Pause shares with neither: Up
    // leaves both Rotate and MenuUp, and each gets Escape. Within one action nothing is swapped: A
    // moves over the left arrow, which is dropped.
    const std::vector<Case> cases = {
        {"a free key replaces the slot's",
         Action::Rotate,
         0,
         Key::K,
         {{Action::Rotate, {Key::K, Key::Up, Key::Space}}}},
        {"another play action's key swaps",
         Action::Rotate,
         0,
         Key::A,
         {{Action::Rotate, {Key::A, Key::Up, Key::Space}}, {Action::Left, {Key::W, Key::Left}}}},
        {"into an empty slot: the old action loses it",
         Action::Rotate,
         2,
         Key::D,
         {{Action::Rotate, {Key::W, Key::Up, Key::D}}, {Action::Right, {Key::Space, Key::Right}}}},
        {"a menu key stays on the menu action",
         Action::HardDrop,
         0,
         Key::Return,
         {{Action::HardDrop, {Key::Return, Key::Down}}, {Action::Confirm, {Key::Return, Key::KpEnter}}}},
        {"the pause clashes with everything",
         Action::Pause,
         0,
         Key::Up,
         {{Action::Pause, {Key::Up}},
          {Action::Rotate, {Key::W, Key::Escape, Key::Space}},
          {Action::MenuUp, {Key::Escape}}}},
        {"its own key in another slot moves", Action::Left, 1, Key::A, {{Action::Left, {Key::A}}}},
    };
    for (const Case& c : cases) {
        // Fresh defaults for each case, so no case builds on the one before.
        Bindings b = Bindings::Defaults();
        ASSERT_TRUE(b.BindKey(c.action, c.slot, c.key)) << c.what;
        for (auto& [a, keys] : c.after) EXPECT_EQ(KeysOf(b, a), keys) << c.what << ": " << ActionName(a);
        // Every other action keeps its keys.
        for (size_t i = 0; i < size_t(Action::Count); ++i) {
            bool named = false;
            for (auto& [a, keys] : c.after) named |= a == Action(i);
            if (!named) {
                EXPECT_EQ(b.of[i], Bindings::Defaults().of[i]) << c.what << ": " << ActionName(Action(i));
            }
        }
    }
    Bindings b = Bindings::Defaults();
    for (Key reserved : {Key::Q, Key::M, Key::F11}) EXPECT_FALSE(b.BindKey(Action::Rotate, 0, reserved));
    // kKeySlots is the first index past the end. A refused binding returns false and must change
    // nothing, which the comparison with the defaults checks.
    EXPECT_FALSE(b.BindKey(Action::Rotate, Bindings::kKeySlots, Key::K));
    EXPECT_EQ(b, Bindings::Defaults());
}

TEST(Bindings, APadButtonSwapsAsAKeyDoes) {
    Bindings b = Bindings::Defaults();
    ASSERT_TRUE(b.BindButton(Action::HardDrop, 0, PadButton::Y));
    EXPECT_EQ(b.ActionsOf(PadButton::Y), std::vector<Action>{Action::HardDrop});
    EXPECT_TRUE(b.ActionsOf(PadButton::B) == std::vector<Action>{Action::Back});
    ASSERT_TRUE(b.BindButton(Action::Rotate, 0, PadButton::Y));  // A goes to the hard drop
    // A asks two actions now: the hard drop got it in exchange for Y, and Confirm, a menu action,
    // keeps it beside a play action.
    EXPECT_EQ(b.ActionsOf(PadButton::A), (std::vector<Action>{Action::HardDrop, Action::Confirm}));
}

TEST(Actions, NamesReadBack) {
    // Going there and back also catches two values with one name, since only one of them could be
    // read back.
    for (size_t i = 0; i < size_t(Action::Count); ++i) EXPECT_EQ(ActionFromName(ActionName(Action(i))), Action(i));
    EXPECT_FALSE(ActionFromName("Left"));
    for (size_t i = 0; i < size_t(Key::Count); ++i) EXPECT_EQ(KeyFromName(KeyName(Key(i))), Key(i)) << i;
}

// The edges of an action over its sources: two keys, a pad button and a queued action ask one action;
// it goes down with the first and up with the last; a claim hides it until it is let go.
TEST(Actions, AnActionIsHeldWhileAnyOfItsSourcesIsAndAClaimLastsUntilItIsLetGo) {
    Input in;
    const Actions& a = in.actions();
    struct Step {
        std::function<void()> events;
        bool pressed, held, released;
    };
    // The steps build on each other: each starts with the sources the earlier ones left down. A is
    // let go in the third while the left arrow is still down, so no release shows.
    const std::vector<Step> steps = {
        {[&] { in.QueueKey(Key::A, true); }, true, true, false},
        {[&] { in.QueueKey(Key::Left, true); }, false, true, false},
        {[&] { in.QueueKey(Key::A, false); }, false, true, false},
        {[&] { in.pad().QueueButton(PadButton::DpLeft, true); }, false, true, false},
        {[&] { in.QueueKey(Key::Left, false); }, false, true, false},
        {[&] { in.pad().QueueButton(PadButton::DpLeft, false); }, false, false, true},
        {[&] { in.pad().QueueAxis(PadAxis::LeftX, -0.9f); }, true, true, false},  // the stick as the d-pad
        {[&] { in.pad().QueueAxis(PadAxis::LeftX, 0); }, false, false, true},
        {[&] { in.actions().Queue(Action::Left, true); }, true, true, false},
        {[&] { in.actions().Queue(Action::Left, false); }, false, false, true},
        {[&] {
             in.QueueKey(Key::A, true);
             in.QueueKey(Key::A, false);
         },
         true, false, true},  // a tap within one step
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].events();
        in.Latch();
        EXPECT_EQ(a.Pressed(Action::Left), steps[i].pressed) << i;
        // A press counts as held for its step even if the key is already up again, so code that
        // asks only Held doesn't miss a tap.
        EXPECT_EQ(a.Held(Action::Left), steps[i].held || steps[i].pressed) << i;
        EXPECT_EQ(a.Released(Action::Left), steps[i].released) << i;
        EXPECT_FALSE(a.Held(Action::Right)) << i;
    }
    in.QueueKey(Key::W, true);
    in.Latch();
    // The claim hides the press in the same step and the hold in later ones, though the key is
    // still down. The release is hidden too, and only then does the claim end.
    in.actions().Claim(Action::Rotate);
    EXPECT_FALSE(a.Pressed(Action::Rotate));
    in.Latch();
    EXPECT_FALSE(a.Held(Action::Rotate));
    EXPECT_TRUE(a.HeldEvenIfClaimed(Action::Rotate));
    in.QueueKey(Key::W, false);
    in.Latch();
    EXPECT_FALSE(a.Released(Action::Rotate));
    in.QueueKey(Key::W, true);
    in.Latch();
    EXPECT_TRUE(a.Pressed(Action::Rotate)) << "a new press after the claim's release";
}

TEST(Actions, TurnedRoundLeftAndRightTradeForEverySourceAndAHeldMoveEnds) {
    Input in;
    const Actions& a = in.actions();
    in.QueueKey(Key::A, true);
    in.Latch();
    ASSERT_TRUE(a.Pressed(Action::Left));
    // A stays down throughout, but from the next Latch it asks Right. Right is therefore held
    // without ever having been pressed.
    in.actions().SetTurned(true);
    in.Latch();
    EXPECT_TRUE(a.Released(Action::Left)) << "the held move ends at the turn";
    EXPECT_TRUE(a.Held(Action::Right));
    EXPECT_FALSE(a.Pressed(Action::Right)) << "and no new move begins without a press";
    in.QueueKey(Key::A, false);
    in.pad().QueueButton(PadButton::DpRight, true);
    in.actions().Queue(Action::Right, true);
    in.Latch();
    // The pad's right and the queued Right both arrive as Left, while letting go of A ends Right.
    EXPECT_TRUE(a.Pressed(Action::Left));
    EXPECT_FALSE(a.Held(Action::Right));
    EXPECT_EQ(a.AsTurned(Action::Left), Action::Right);
    EXPECT_EQ(a.AsTurned(Action::Rotate), Action::Rotate);
}

}  // namespace
