// The on-screen controls (buttons, hold-to-repeat, keyboard, the swap) and the layout editor.
#include <functional>
#include <map>

#include "framework/Defines.h"
#include "screens/ControllerUI.h"
#include "screens/SetUI.h"
#include "tests/screens/ScreensWorld.h"

namespace {

// Feeds key, pad, pointer and widget input into a headless world, checks the frames in which the
// EventMgr hooks fire, then checks where the layout editor puts and stores its buttons. Controls
// swaps the hooks for recorders, so a hook call leaves a frame number in `calls`, and tests
// compare those numbers with offsets from the frame of the press. Sixty steps make a second, so a
// repeat every tenth shows as a gap of 6 frames. Editor shares the same world but opens SetUI from
// the title and compares positions, tints and the stored record.
class Controls : public ScreensWorld {
protected:
    ControllerUI* ctl = nullptr;
    // A name gets an entry when its hook fires or when Calls() looks it up, so `calls.size()`
    // counts names, not calls.
    std::map<std::string, std::vector<int64_t>> calls;  // hook -> frames it was called in

    void SetUp() override {
        ScreensWorld::SetUp();
        // The recorder keeps the bare `name` pointer, which stays valid because string literals
        // are passed. It reads the frame when it is called, not when it is made.
        auto record = [this](const char* name) { return [this, name] { calls[name].push_back(w->Frame()); }; };
        EventMgr::onLeft = record("left");
        EventMgr::onRight = record("right");
        EventMgr::onDown = record("down");
        EventMgr::onRotate = record("rotate");
        EventMgr::onFastDown = record("fast");
        ctl = ui().ShowUI<ControllerUI>("ControllerUI");
        ASSERT_NE(ctl, nullptr);
    }
    // Looking up a name that has not fired inserts an empty list, so a test that expects `calls`
    // itself to be empty must not call this first.
    std::vector<int64_t> Calls(const char* name) { return calls[name]; }
    // The step is included, so on return the key has been handled and `w->Frame()` is the frame it
    // was handled in.
    void Key(eng::Key k, bool down) {
        w->input().QueueKey(k, down);
        w->Step();
    }
    // Turns offsets into absolute frames: From(100, {0, 6}) gives {100, 106}.
    static std::vector<int64_t> From(int64_t f, std::initializer_list<int> offsets) {
        std::vector<int64_t> out;
        for (int o : offsets) out.push_back(f + o);
        return out;
    }
};

TEST_F(Controls, TheControlsDrawBeneathEveryOtherScreen) {
    // The title was opened before the controls, so plain opening order would put them after it;
    // being the first child is what puts them underneath.
    EXPECT_EQ(ui().canvasTf->Children().front(), &ctl->gameObject());
}

TEST_F(Controls, HoldingAMoveButtonRepeatsEveryTenthOfASecondUntilReleased) {
    Press("ControllerUI/left");
    // Press() has already stepped, so this is the frame of the press, and the first move belongs
    // to it at offset 0.
    const int64_t f = w->Frame();
    EXPECT_EQ(Calls("left"), From(f, {0}));
    EXPECT_TRUE(ctl->isDown);
    // Twenty steps end at f + 20: the repeats at 6, 12 and 18 are in, the one at 24 is not.
    Steps(20);
    EXPECT_EQ(Calls("left"), From(f, {0, 6, 12, 18}));
    Release("ControllerUI/left");
    EXPECT_FALSE(ctl->isDown);
    // Thirty steps would hold five more repeats, so a count that stays at 4 shows that the release
    // ended them.
    Steps(30);
    EXPECT_EQ(Calls("left").size(), 4u);
    // The icon shrinks while held and comes back after.
    EXPECT_FLOAT_EQ(Obj("ControllerUI/left/icon")->LocalScale().x, 1);
}

TEST_F(Controls, AnotherButtonIsIgnoredWhileOneIsHeld) {
    Press("ControllerUI/left");
    Steps(7);
    eng::PointerEventData e;
    // The handlers are called directly, past the input queue, so the refusal has to come from the
    // controls while left is held.
    ctl->onRightBtn(Obj("ControllerUI/right"), e);
    ctl->onRotateBtn(Obj("ControllerUI/rotate"), e);
    Steps(3);
    EXPECT_TRUE(Calls("right").empty());
    EXPECT_TRUE(Calls("rotate").empty());
    Release("ControllerUI/left");
    Press("ControllerUI/right");
    EXPECT_EQ(Calls("right").size(), 1u);
}

TEST_F(Controls, ASecondFingerOnAnotherButtonChangesNothingEvenWhenItLifts) {
    // Gives each finger its own pointer id, which the fixture's Press() and Release() do not set;
    // without ids the lift of one finger could not be told from another's.
    auto finger = [this](eng::WidgetAction::Kind kind, const char* button, eng::PointerId id) {
        eng::WidgetAction a;
        a.kind = kind;
        a.path = std::string("ControllerUI/") + button;
        a.pointer = id;
        w->input().QueueWidgetAction(a);
        w->Step();
    };
    using K = eng::WidgetAction::Kind;
    finger(K::Press, "left", 1);
    const int64_t f = w->Frame();
    Steps(3);
    finger(K::Press, "right", 2);   // ignored: left is held
    finger(K::Press, "rotate", 3);  // ignored too
    finger(K::Release, "rotate", 3);
    finger(K::Release, "right", 2);  // lifting it leaves left held and repeating
    EXPECT_TRUE(ctl->isDown);
    EXPECT_FLOAT_EQ(Obj("ControllerUI/right/icon")->LocalScale().x, 1);
    // Three steps, four finger events of one step each and these seven end at f + 14, so left has
    // repeated at 6 and 12 and is not yet due at 18.
    Steps(7);
    EXPECT_EQ(Calls("left"), From(f, {0, 6, 12}));
    EXPECT_TRUE(Calls("right").empty());
    EXPECT_TRUE(Calls("rotate").empty());
    finger(K::Release, "left", 1);
    EXPECT_FALSE(ctl->isDown);
    // Long enough for the repeats at 18 and 24, had left still been held.
    Steps(12);
    EXPECT_EQ(Calls("left").size(), 3u);
    finger(K::Press, "right", 2);  // now it works
    EXPECT_EQ(Calls("right").size(), 1u);
    finger(K::Release, "right", 2);
}

TEST_F(Controls, RotateAndDownAndFastDownButtons) {
    Press("ControllerUI/rotate");
    Steps(30);
    EXPECT_EQ(Calls("rotate").size(), 1u) << "no repeat";
    Release("ControllerUI/rotate");
    Press("ControllerUI/rotate");
    Release("ControllerUI/rotate");
    EXPECT_EQ(Calls("rotate").size(), 2u);

    Press("ControllerUI/down");
    // Calls fall at 0, 6 and 12 frames after the press, and the release comes one frame later,
    // which makes three.
    Steps(12);
    Release("ControllerUI/down");
    EXPECT_EQ(Calls("down").size(), 3u);

    // Each click takes one step, so the five drops come in consecutive frames: the button has no
    // three-tenths wait like the one on the S key.
    for (int i = 0; i < 5; ++i) Click("ControllerUI/fastdown");
    EXPECT_EQ(Calls("fast").size(), 5u);
}

TEST_F(Controls, HoldingSFastDropsAtOnceThenEveryThreeTenths) {
    // Lets the first 18 frames of the controls pass, in which S is held back; otherwise the first
    // drop would not come in the frame of the press.
    Steps(30);
    Key(eng::Key::S, true);
    const int64_t f = w->Frame();
    // Ends at f + 59, past the drop at 54 and short of the next at 72.
    Steps(59);
    EXPECT_EQ(Calls("fast"), From(f, {0, 18, 36, 54}));
    Key(eng::Key::S, false);
    Steps(30);
    EXPECT_EQ(Calls("fast").size(), 4u);
}

TEST_F(Controls, SDoesNothingInTheFirstThreeTenthsOfTheControls) {
    // Taken before any step, so it is the frame in which SetUp showed the controls. The key goes
    // down one frame later, yet the drop waits until 18 frames after this one.
    const int64_t created = w->Frame();
    Key(eng::Key::Down, true);  // the arrow is the same key as S
    Steps(25);
    EXPECT_EQ(Calls("fast"), From(created, {18}));
}

TEST_F(Controls, KeysAndTheirArrowAliases) {
    Key(eng::Key::W, true);
    Key(eng::Key::W, false);
    Key(eng::Key::Up, true);
    Key(eng::Key::Up, false);
    Key(eng::Key::Space, true);
    Key(eng::Key::Space, false);
    EXPECT_EQ(Calls("rotate").size(), 3u);

    Key(eng::Key::Left, true);
    const int64_t f = w->Frame();
    Steps(7);
    // The release is handled at f + 8, between the repeat at 6 and the one due at 12.
    Key(eng::Key::Left, false);  // the release stops the repeat
    Steps(20);
    EXPECT_EQ(Calls("left"), From(f, {0, 6}));

    Key(eng::Key::D, true);
    // Five steps stop one short of the first repeat. The release is handled in the sixth frame,
    // where that repeat would fall due, and must come before it.
    Steps(5);
    Key(eng::Key::D, false);
    EXPECT_EQ(Calls("right").size(), 1u);
}

TEST_F(Controls, AKeyReleaseAlsoStopsTheRepeatOfAHeldButton) {
    Press("ControllerUI/down");
    Key(eng::Key::A, true);
    // A comes up two frames after the button went down, before its first repeat at 6, so down
    // keeps only the call of the press.
    Key(eng::Key::A, false);
    Steps(20);
    EXPECT_EQ(Calls("down").size(), 1u);
    EXPECT_TRUE(ctl->isDown);  // until the button itself is released
}

TEST_F(Controls, WithTheHooksUnsetNothingHappensAndNothingFails) {
    // Replaces the recorders that SetUp installed, so the controls meet empty hooks on the first
    // call and on the repeats.
    EventMgr::onLeft = EventMgr::onRight = EventMgr::onDown = EventMgr::onRotate = EventMgr::onFastDown = nullptr;
    for (const char* b : {"left", "right", "down", "rotate"}) {
        Press(std::string("ControllerUI/") + b);
        Steps(7);
        Release(std::string("ControllerUI/") + b);
    }
    Click("ControllerUI/fastdown");
    for (eng::Key k : {eng::Key::W, eng::Key::A, eng::Key::S, eng::Key::D, eng::Key::Space}) {
        Key(k, true);
        // Twenty steps pass both the 6-frame repeat and the 18-frame wait of S, so the repeated
        // calls are tried with empty hooks too.
        Steps(20);
        Key(k, false);
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(Controls, TheSwapTradesPlacesButNotActions) {
    const eng::Vec2 l = ctl->left->anchoredPosition, r = ctl->right->anchoredPosition;
    ctl->ChangeRightAndLeft();
    // The places are compared exactly below, so the move must have finished, not just come close.
    Steps(21);  // 0.35 s
    EXPECT_EQ(ctl->left->anchoredPosition, r);
    EXPECT_EQ(ctl->right->anchoredPosition, l);
    Press("ControllerUI/left");  // now standing on the right
    Release("ControllerUI/left");
    EXPECT_EQ(Calls("left").size(), 1u);
    EXPECT_TRUE(Calls("right").empty());
    ctl->ChangeRightAndLeft();
    Steps(21);
    EXPECT_EQ(ctl->left->anchoredPosition, l);
    EXPECT_EQ(ctl->right->anchoredPosition, r);
}

TEST_F(Controls, TheControlsTakeTheStoredLayout) {
    EXPECT_EQ(ctl->rotate->anchoredPosition, (eng::Vec2{Defines::rotatePos_x, Defines::rotatePos_y}));
    ui().CloseUI("ControllerUI");
    w->Step();
    // Changed while no controls are open, because the new screen takes its places from the record
    // as it is shown. Only left and fast drop are changed; right must still stand on its default.
    role().leftPos_x = -300;
    role().leftPos_y = -500;
    role().fastPos_x = 200;
    role().fastPos_y = -1100;
    ctl = ui().ShowUI<ControllerUI>("ControllerUI");
    EXPECT_EQ(ctl->left->anchoredPosition, (eng::Vec2{-300, -500}));
    EXPECT_EQ(ctl->fastDown->anchoredPosition, (eng::Vec2{200, -1100}));
    EXPECT_EQ(ctl->right->anchoredPosition, (eng::Vec2{Defines::rightPos_x, Defines::rightPos_y}));
}

// ------------------------------------------------------------------------------------------ editor

class Editor : public ScreensWorld {
protected:
    SetUI* set = nullptr;
    void SetUp() override {
        ScreensWorld::SetUp();
        Click("LoginUI/bg/setBtn");
        set = ui().GetUI<SetUI>("SetUI");
        ASSERT_NE(set, nullptr);
    }
    /// The screen pixel where a button anchored at `p` in the editor would stand.
    eng::Vec2 ScreenOf(eng::Vec2 p) const {
        auto* root = set->gameObject().GetComponent<eng::RectTransform>();
        eng::UiPlacement place;
        eng::PlaceInCanvas(set->gameObject(), &place);
        const eng::Rect r = root->LocalRect();
        const eng::Vec2 local{r.x + r.w / 2 + p.x, r.y + r.h / 2 + p.y};
        return eng::CanvasRootOf(set->gameObject())->CanvasToScreen(place.toCanvas.Apply(local));
    }
    void Pointer(eng::PointerInput::Kind kind, eng::Vec2 pos) {
        w->input().QueuePointer({kind, pos});
        w->Step();
    }
    eng::Color Tint(const char* button) const {
        return Obj(std::string("SetUI/") + button)->GetComponent<eng::Image>()->color;
    }
};

TEST_F(Editor, ADraggedButtonIsRedAboveTheMiddleAndLandsOnIt) {
    // The limit is the screen's middle, as the hint says, and the line is drawn there.
    const float limit = set->LimitY();
    EXPECT_NEAR(ScreenOf({0, limit}).y, 2436 / 2.0f, 1);
    eng::Vec2 line;
    ASSERT_TRUE(eng::WidgetScreenCenter(*Obj("SetUI/middle"), &line));
    EXPECT_NEAR(line.y, 2436 / 2.0f, 1);

    const eng::Vec2 start = set->left->anchoredPosition;
    eng::Vec2 centre;
    // The button is grabbed at its centre, so its anchored position should follow the pointer with
    // no offset, within 2 units.
    ASSERT_TRUE(eng::WidgetScreenCenter(set->left->gameObject(), &centre));
    Pointer(eng::PointerInput::Kind::Down, centre);
    Pointer(eng::PointerInput::Kind::Move, ScreenOf({-200, limit + 120}));
    EXPECT_NEAR(set->left->anchoredPosition.x, -200, 2);
    EXPECT_NEAR(set->left->anchoredPosition.y, limit + 120, 2);
    EXPECT_EQ(Tint("left"), (eng::Color{1, 0, 0, 1}));
    // Crosses back below the limit without lifting, to show that the tint follows the position
    // during the drag and is not settled only at the end.
    Pointer(eng::PointerInput::Kind::Move, ScreenOf({-200, -400}));
    EXPECT_EQ(Tint("left"), (eng::Color{1, 1, 1, 1}));
    Pointer(eng::PointerInput::Kind::Move, ScreenOf({-200, limit + 120}));
    // Kept because landing may change only y: a button let go at limit + 120 drops to the limit
    // and keeps its x.
    const float x = set->left->anchoredPosition.x;
    Pointer(eng::PointerInput::Kind::Up, ScreenOf({-200, limit + 120}));
    EXPECT_FLOAT_EQ(set->left->anchoredPosition.y, limit);
    EXPECT_FLOAT_EQ(set->left->anchoredPosition.x, x);
    EXPECT_EQ(Tint("left"), (eng::Color{1, 1, 1, 1}));
    EXPECT_NE(set->left->anchoredPosition, start);
}

TEST_F(Editor, ReturnStoresTheDraggedPlacesAndResetThenReturnStoresTheDefaults) {
    // The scripted drag ends below the middle, where the button stays.
    Act(eng::WidgetAction::Kind::Drag, "SetUI/rotate", {300, -700});
    w->Step();
    // The landing place is read back, not assumed, and then serves as the expected value for the
    // record and for the reopened editor.
    const eng::Vec2 moved = set->rotate->anchoredPosition;
    EXPECT_NE(moved, (eng::Vec2{Defines::rotatePos_x, Defines::rotatePos_y}));
    Click("SetUI/returnBtn");
    EXPECT_EQ(ui().Find("SetUI"), nullptr);
    EXPECT_FLOAT_EQ(role().rotatePos_x, moved.x);
    EXPECT_FLOAT_EQ(role().rotatePos_y, moved.y);
    EXPECT_NE(ui().Find("LoginUI"), nullptr);
    EXPECT_TRUE(Obj("LoginUI")->ActiveSelf());

    Steps(2);
    Click("LoginUI/bg/setBtn");
    // Returning closed the first editor, so the pointer has to be fetched again before use.
    set = ui().GetUI<SetUI>("SetUI");
    EXPECT_EQ(set->rotate->anchoredPosition, moved) << "the editor opens on the stored places";
    // Leaves the reset two things to undo: this drag, not yet stored, and the rotate place stored
    // by the first return.
    Act(eng::WidgetAction::Kind::Drag, "SetUI/down", {0, -500});
    w->Step();
    Click("SetUI/resetBtn");
    Click("SetUI/returnBtn");
    const float stored[] = {role().leftPos_x, role().leftPos_y, role().rightPos_x,  role().rightPos_y,
                            role().downPos_x, role().downPos_y, role().rotatePos_x, role().rotatePos_y,
                            role().fastPos_x, role().fastPos_y};
    const float defaults[] = {Defines::leftPos_x, Defines::leftPos_y, Defines::rightPos_x,  Defines::rightPos_y,
                              Defines::downPos_x, Defines::downPos_y, Defines::rotatePos_x, Defines::rotatePos_y,
                              Defines::fastPos_x, Defines::fastPos_y};
    // Both arrays hold x and y in turn for left, right, down, rotate and fast drop, so a failure
    // at index 6 means rotate's x.
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(stored[i], defaults[i]) << i;
}

// The boss's trick turns every hand round: the keys' and the pad's left and right trade moves (the
// on-screen buttons trade places, above), both move buttons wear the mark, and the next trick turns
// them back.
TEST_F(Controls, TheTrickTurnsTheKeysAndThePadRoundAndTheNextTurnsThemBack) {
    ui().CloseUI("LoginUI");  // in play the title is gone; its menu would hold the pad
    auto pad = [this](eng::PadButton b) {
        w->input().pad().QueueButton(b, true);
        w->Step();
        w->input().pad().QueueButton(b, false);
        w->Step();
    };
    auto tap = [this](eng::Key k) {
        Key(k, true);
        Key(k, false);
    };
    auto mark = [this] { return Obj("ControllerUI/left/icon")->GetComponent<eng::Image>()->color; };
    const eng::Color plain = mark();
    // Within this test the name hides the fixture's Press(), so the entries go through `tap` and
    // `pad`.
    struct Press {
        std::function<void()> press;
        const char* moves;  // the hook it calls the right way round
    };
    const std::vector<Press> presses = {
        {[&] { tap(eng::Key::A); }, "left"},
        {[&] { tap(eng::Key::Left); }, "left"},
        {[&] { tap(eng::Key::D); }, "right"},
        {[&] { pad(eng::PadButton::DpLeft); }, "left"},
        {[&] { pad(eng::PadButton::DpRight); }, "right"},
    };
    // The swap at the end of each pass sets up the next, so the order must be false, true, false:
    // two swaps bring the first state back.
    for (bool turned : {false, true, false}) {
        SCOPED_TRACE(turned ? "turned" : "the right way round");
        EXPECT_EQ(w->input().actions().Turned(), turned);
        EXPECT_EQ(mark() == ControllerUI::kTurnedTint, turned);
        if (!turned) {
            EXPECT_EQ(mark(), plain);
        }
        for (const Press& p : presses) {
            // Cleared before each press so that the counts below belong to that press alone.
            calls.clear();
            p.press();
            const std::string other = std::string(p.moves) == "left" ? "right" : "left";
            // When turned, A is listed under "left" but must give one call to "right" and none to
            // "left"; the right way round it is the reverse.
            EXPECT_EQ(Calls(turned ? other.c_str() : p.moves).size(), 1u) << p.moves;
            EXPECT_TRUE(Calls(turned ? p.moves : other.c_str()).empty()) << p.moves;
        }
        ctl->ChangeRightAndLeft();
        Steps(21);
    }
}

// A scripted or computer player's action goes the same way as the key bound to it; a key no action
// has does nothing, and a second press of a held action is no new press.
TEST_F(Controls, QueuedActionsWorkAsTheirKeys) {
    auto act = [this](eng::Action a, bool down) {
        w->input().actions().Queue(a, down);
        w->Step();
    };
    act(eng::Action::Rotate, true);
    // No release lies between the two presses, so rotate must be called once, not twice.
    act(eng::Action::Rotate, true);
    act(eng::Action::Rotate, false);
    EXPECT_EQ(Calls("rotate").size(), 1u);
    act(eng::Action::Left, true);
    const int64_t f = w->Frame();
    Steps(7);
    act(eng::Action::Left, false);
    Steps(20);
    EXPECT_EQ(Calls("left"), From(f, {0, 6}));
    act(eng::Action::SoftDrop, true);
    Steps(12);
    act(eng::Action::SoftDrop, false);
    EXPECT_EQ(Calls("down").size(), 3u);
    Key(eng::Key::Z, true);
    Key(eng::Key::Z, false);
    // Counts hook names: rotate, left and down are there from the steps above, so a fourth would
    // mean that Z had reached another hook.
    EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
