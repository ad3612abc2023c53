// The title screen and the confirm dialog.
#include "engine/prefs/Prefs.h"
#include "screens/LoginUI.h"
#include "screens/MsgUI.h"
#include "tests/screens/ScreensWorld.h"

namespace {

using Title = ScreensWorld;

// Checks the title screen's buttons and the confirm dialog by clicking them and reading labels,
// progress and the stored save. The fixture is ScreensWorld itself with no level started, so each
// test begins on the open title.
TEST_F(Title, TheStartLabelSaysContinueOnlyWithSavedProgress) {
    EXPECT_EQ(TextAt("LoginUI/bg/startBtn/Text"), "开始游戏");  // the template's own
    role().Save();
    // The title is closed and opened again so that its label is chosen anew, now with a save
    // present.
    ui().CloseUI("LoginUI");
    w->Step();
    ui().ShowUI<LoginUI>("LoginUI");
    EXPECT_EQ(TextAt("LoginUI/bg/startBtn/Text"), "继续游戏");
}

TEST_F(Title, StartClosesTheTitleAndPlaysTheStoredLevel) {
    role().SetLevel(2);
    Click("LoginUI/bg/startBtn");
    EXPECT_EQ(ui().Find("LoginUI"), nullptr);
    EXPECT_NE(ui().Find("MainUI"), nullptr);
    EXPECT_NE(ui().Find("ControllerUI"), nullptr);
    EXPECT_TRUE(game().IsPlaying());
    EXPECT_EQ(TextAt("MainUI/up/label/levelTxt"), "level:2");
}

TEST_F(Title, ClearingAfterOkResetsAndStoresTheProgress) {
    role().Gold->SetValue(500);
    role().SetLevel(4);
    role().Pericycle->SetValue(2);
    role().Save();
    // Remembered before clearing, because the title stays open and its label is expected not to
    // change.
    const std::string label = TextAt("LoginUI/bg/startBtn/Text");
    Click("LoginUI/bg/clearBtn");
    ASSERT_NE(ui().Find("MsgUI"), nullptr);
    EXPECT_EQ(TextAt("MsgUI/bg/content/des"), "是否清档？");
    Click("MsgUI/bg/content/okBtn");
    EXPECT_EQ(ui().Find("MsgUI"), nullptr);
    EXPECT_EQ(role().Gold->Value(), 0);
    EXPECT_EQ(role().Level(), 1);
    EXPECT_EQ(role().Pericycle->Value(), 1);
    auto saved = nlohmann::json::parse(session->prefs().GetString("saveData"));
    // The fallback of -1 tells a missing Gold entry apart from a stored 0.
    EXPECT_EQ(saved.value("Gold", -1), 0);
    EXPECT_EQ(Tips(), (std::vector<std::string>{"清档成功"}));
    EXPECT_EQ(TextAt("LoginUI/bg/startBtn/Text"), label);
    Click("LoginUI/bg/startBtn");
    EXPECT_EQ(TextAt("MainUI/up/label/levelTxt"), "level:1");
    EXPECT_EQ(TextAt("MainUI/up/label/pericycleTxt"), "1周目");
}

TEST_F(Title, TheOtherButtonOfTheDialogChangesNothing) {
    role().Gold->SetValue(500);
    Click("LoginUI/bg/clearBtn");
    Click("MsgUI/bg/content/noBtn");
    EXPECT_EQ(ui().Find("MsgUI"), nullptr);
    EXPECT_EQ(role().Gold->Value(), 500);
    EXPECT_TRUE(Tips().empty());
    EXPECT_NE(ui().Find("LoginUI"), nullptr);
}

TEST_F(Title, TheDialogRunsItsStepsOnceEvenWhenShownTwice) {
    int ok = 0, no = 0;
    ui().ShowUI<MsgUI>("MsgUI");
    // Shown a second time while already open; one press of OK must still run the step once and
    // close the dialog.
    MsgUI* dialog = ui().ShowUI<MsgUI>("MsgUI");
    dialog->Init(
        "？", [&] { ++ok; }, [&] { ++no; });
    Click("MsgUI/bg/content/okBtn");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(no, 0);
    ui().ShowUI<MsgUI>("MsgUI")->Init(
        "？", [&] { ++ok; }, nullptr);
    Click("MsgUI/bg/content/noBtn");  // no step given: it just closes
    // Still 1: the no button must not run the OK step, neither this one nor the one from the
    // earlier Init.
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(ui().Find("MsgUI"), nullptr);
}

TEST_F(Title, QuitAsksTheProgramToQuitWithoutASound) {
    const size_t sounds = SoundMark();
    Click("LoginUI/bg/quitBtn");
    // Quitting is only a request the world records, so the test can carry on and check the sounds.
    EXPECT_TRUE(w->QuitRequested());
    EXPECT_TRUE(SoundsSince(sounds).empty());
}

}  // namespace
