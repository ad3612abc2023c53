// The options screen and the bindings screen as a player works them: by pointer, by the keyboard's
// arrows and return, by the pad; every change in force at once.
#include "engine/ui/Focus.h"
#include "framework/SettingsManager.h"
#include "screens/BindUI.h"
#include "screens/ControllerUI.h"
#include "screens/OptionsUI.h"
#include "tests/screens/ScreensWorld.h"

namespace {

// Works both screens through real input, queued keys, pad buttons and clicks on widget paths, then
// reads back the shown text and the settings or bindings behind it. Key and Pad take a press and
// its release through one step each, so a call moves the world on by two frames.
class Options : public ScreensWorld {
protected:
    void Key(eng::Key k) {
        w->input().QueueKey(k, true);
        w->Step();
        w->input().QueueKey(k, false);
        w->Step();
    }
    void Pad(eng::PadButton b) {
        w->input().pad().QueueButton(b, true);
        w->Step();
        w->input().pad().QueueButton(b, false);
        w->Step();
    }
    // The parent's name is part of the answer because the rows share the child name "value":
    // "bind/value" and "moveDelay/value" differ only there. Empty when there is no focus system or
    // nothing has the focus.
    std::string Focused() {
        auto* f = w->GetSystem<eng::FocusSystem>();
        eng::GameObject* g = f ? f->Focused(*w) : nullptr;
        return g ? g->Parent()->Name() + "/" + g->Name() : "";
    }
};

TEST_F(Options, OpenedFromTheTitleAndThePausePanelEachValueStepsRoundItsChoices) {
    Click("LoginUI/bg/optionsBtn");
    ASSERT_NE(ui().GetUI<OptionsUI>("OptionsUI"), nullptr);
    const std::string rows = "OptionsUI/bg/content/";
    struct Row {
        const char* name;
        // The default stands at both ends, so n entries take n - 1 clicks: moveDelay's 12 texts
        // are 11 clicks, wrapping from 500 to 50 on the way.
        std::vector<std::string> shown;  // from the default on, once round
    };
    const std::vector<Row> table = {
        {"moveDelay",
         {"100 毫秒", "133 毫秒", "167 毫秒", "200 毫秒", "250 毫秒", "300 毫秒", "400 毫秒", "500 毫秒", "50 毫秒",
          "67 毫秒", "83 毫秒", "100 毫秒"}},
        {"softDropRepeat",
         {"100 毫秒", "133 毫秒", "167 毫秒", "200 毫秒", "300 毫秒", "17 毫秒", "33 毫秒", "50 毫秒", "67 毫秒",
          "83 毫秒", "100 毫秒"}},
        {"shake", {"完整", "减弱", "关闭", "完整"}},
        {"flash", {"完整", "减弱", "关闭", "完整"}},
        {"particles", {"完整", "减弱", "关闭", "完整"}},
    };
    for (const Row& r : table) {
        for (size_t i = 0; i < r.shown.size(); ++i) {
            EXPECT_EQ(TextAt(rows + r.name + "/value/Text"), r.shown[i]) << r.name << " " << i;
            // No click after the last entry, or the row would be left one past its default and the
            // comparison below the loop would fail.
            if (i + 1 < r.shown.size()) Click(rows + r.name + "/value");
        }
    }
    // The whole settings are compared, so a click that also altered another row's value shows
    // here.
    EXPECT_EQ(options::Current(), PlayerSettings{}) << "each once round: the defaults again";
    // One step on from the default. This value is left in place on purpose: the second visit, from
    // the pause panel, reads it again.
    Click(rows + "shake/value");
    EXPECT_EQ(options::Current().shake, MotionLevel::Reduced) << "in force at once";
    Click(rows + "lang/language/en");
    EXPECT_EQ(TextAt(rows + "title"), "Settings") << "the language row switches at once";
    Click(rows + "lang/language/zh");
    EXPECT_EQ(TextAt(rows + "title"), "设置");
    Click(rows + "btnReturn");
    EXPECT_EQ(ui().GetUI<OptionsUI>("OptionsUI"), nullptr);

    StartLevel();
    Click("MainUI/right/btnStop");
    // The button is named btnSound but leads to the options; the sound panel is one click further,
    // behind the options' own sound row.
    EXPECT_EQ(TextAt("MainUI/bg/content/btnSound/Text"), "设置");
    Click("MainUI/bg/content/btnSound");
    ASSERT_NE(ui().GetUI<OptionsUI>("OptionsUI"), nullptr);
    EXPECT_EQ(TextAt(rows + "shake/value/Text"), "减弱");
    Click(rows + "sound/value");
    EXPECT_NE(ui().Find("SoundUI"), nullptr) << "the sound panel from the options";
}

TEST_F(Options, TheKeyboardAndThePadWorkTheScreens) {
    Click("LoginUI/bg/optionsBtn");
    Key(eng::Key::Down);  // the first press shows the focus
    EXPECT_EQ(Focused(), "bind/value");
    // Two presses from bind/value reach moveDelay/value, so one other stop lies between them.
    Key(eng::Key::Down);
    Key(eng::Key::Down);
    EXPECT_EQ(Focused(), "moveDelay/value");
    // Return acts as a click on the focused value: 100 becomes 133, the same first step as in the
    // table above.
    Key(eng::Key::Return);
    EXPECT_EQ(options::Current().move.delay, 133);
    // The pad goes on from where the keyboard left the focus; the row below moveDelay writes
    // move.repeat.
    Pad(eng::PadButton::DpDown);
    Pad(eng::PadButton::A);
    EXPECT_EQ(options::Current().move.repeat, 133);
    Pad(eng::PadButton::B);  // back
    EXPECT_EQ(ui().GetUI<OptionsUI>("OptionsUI"), nullptr);
}

TEST_F(Options, ABindingIsMadeByPressingTheKeyAndThePadButtonAndResetPutsTheDefaultsBack) {
    ui().ShowUI<BindUI>("BindUI");
    const std::string cells = "BindUI/bg/content/";
    Click(cells + "rotate/key1");
    EXPECT_EQ(TextAt(cells + "rotate/key1/Text"), "请按键");
    Key(eng::Key::Down);  // waiting: the arrow binds, it moves no focus
    EXPECT_EQ(TextAt(cells + "rotate/key1/Text"), "方向下");
    // The keys change places instead of being shared: rotate gets Down, and harddrop gets Up,
    // which is rotate's default in this cell.
    EXPECT_EQ(TextAt(cells + "harddrop/key1/Text"), "方向上") << "the hard drop took rotate's old key";
    Click(cells + "rotate/key0");
    // A refused key does not end the wait, so the prompt stays until the pad's B cancels it and W
    // returns.
    Key(eng::Key::Q);  // kept for quitting
    EXPECT_EQ(TextAt(cells + "rotate/key0/Text"), "请按键");
    Pad(eng::PadButton::B);  // cancels
    EXPECT_EQ(TextAt(cells + "rotate/key0/Text"), "W");
    EXPECT_FALSE(Obj(cells + "harddrop/pad0")->ActiveInHierarchy()) << "the pad's cells are on their own page";
    // The pad cells are inactive until this page is opened, so the click on harddrop/pad0 has to
    // come after it.
    Click(cells + "head/pad");
    Click(cells + "harddrop/pad0");
    Pad(eng::PadButton::Y);
    EXPECT_EQ(TextAt(cells + "harddrop/pad0/Text"), "Y");
    const eng::Bindings& bound = w->input().actions().bindings();
    EXPECT_EQ(bound.ActionsOf(eng::PadButton::Y), std::vector<eng::Action>{eng::Action::HardDrop});
    // Down keeps its menu action beside the new game action, so rebinding a move does not take the
    // arrow away from the menus. The order in the list counts in this comparison.
    EXPECT_EQ(bound.ActionsOf(eng::Key::Down), (std::vector<eng::Action>{eng::Action::Rotate, eng::Action::MenuDown}));
    Click(cells + "btnReset");
    EXPECT_EQ(w->input().actions().bindings(), eng::Bindings::Defaults());
    Click(cells + "head/keys");
    EXPECT_EQ(TextAt(cells + "rotate/key1/Text"), "方向上");
}

TEST_F(Options, TheHeldMovesTakeThePlayersTiming) {
    ui().CloseUI("LoginUI");
    std::vector<int64_t> left, down;
    // The recorders take the place of the game's handlers and note the frame of each call, so the
    // timing is tested without a falling piece.
    EventMgr::onLeft = [&] { left.push_back(w->Frame()); };
    EventMgr::onDown = [&] { down.push_back(w->Frame()); };
    ui().ShowUI<ControllerUI>("ControllerUI");
    PlayerSettings s = options::Current();
    // Both pairs are delay, then repeat, in milliseconds. At 60 frames a second 200 and 50 are 12
    // and 3 frames, 50 and 17 are 3 and 1.
    s.move = {200, 50};
    s.softDrop = {50, 17};
    options::Set(s);
    w->input().QueueKey(eng::Key::A, true);
    w->Step();
    const int64_t f = w->Frame();
    Steps(20);
    w->input().QueueKey(eng::Key::A, false);
    w->Step();
    // The first move comes with the press at f, the next after the delay, then one every 3 frames.
    // The 20 steps end at f + 20, and the release is queued for f + 21, just when another repeat
    // would be due.
    EXPECT_EQ(left, (std::vector<int64_t>{f, f + 12, f + 15, f + 18}));
    Press("ControllerUI/down");  // the on-screen soft drop too
    const int64_t g = w->Frame();
    Steps(6);
    Release("ControllerUI/down");
    // The delay puts the second call at g + 3, and from there one comes each frame up to the sixth
    // step.
    EXPECT_EQ(down, (std::vector<int64_t>{g, g + 3, g + 4, g + 5, g + 6}));
}

}  // namespace
