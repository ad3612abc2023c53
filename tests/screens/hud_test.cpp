// The in-game HUD: its labels and bars, the next piece, the prop buttons and the pause panel.
#include <filesystem>
#include <functional>
#include <set>

#include "battle/EnemyManager.h"
#include "board/MapManager.h"
#include "screens/BindUI.h"
#include "screens/EnemyDesUI.h"
#include "screens/EnemyUI.h"
#include "screens/LoginUI.h"
#include "screens/LossUI.h"
#include "screens/MainUI.h"
#include "screens/MsgUI.h"
#include "screens/OptionsUI.h"
#include "screens/PericycleUI.h"
#include "screens/SetUI.h"
#include "screens/SoundUI.h"
#include "screens/StrengthenUI.h"
#include "screens/WinUI.h"
#include "tests/screens/ScreensWorld.h"

namespace {

// Starts each test inside a running level with the HUD open. The tests then change the game's
// counters or press HUD buttons, and read the result from the widgets, the sounds, the tips and
// the play state.
class Hud : public ScreensWorld {
protected:
    MainUI* hud = nullptr;
    // The base set-up comes first because StartLevel needs its world. The HUD pointer is borrowed
    // from the UI manager, and a test that closes the HUD must not use it afterwards.
    void SetUp() override {
        ScreensWorld::SetUp();
        StartLevel();
        hud = ui().GetUI<MainUI>("MainUI");
        ASSERT_NE(hud, nullptr);
    }
    // The ad mark on prop button n, from 1 to 4. It is active while the player has none of that
    // prop.
    eng::GameObject* Badge(int n) const { return Obj("MainUI/right/prop" + std::to_string(n) + "/AdIcon"); }
};

TEST_F(Hud, TheFirstLevelOfANewGameReadsLevel1Cycle1AndNoScore) {
    EXPECT_EQ(TextAt("MainUI/up/label/levelTxt"), "level:1");
    EXPECT_EQ(TextAt("MainUI/up/label/pericycleTxt"), "1周目");
    EXPECT_EQ(TextAt("MainUI/up/score/Text"), "得分：0");
    EXPECT_EQ(TextAt("MainUI/up/scoreTxt"), "0");
    EXPECT_EQ(TextAt("MainUI/up/Gold/Text"), "0");
    EXPECT_FLOAT_EQ(hud->hpImg->fillAmount, 1);
    // The boss of level 1, at its cycle-1 hit points.
    const int hp = role().enemyDataArr.at(0).GetHp();
    EXPECT_EQ(hud->hpTxt->text, std::to_string(hp) + "/" + std::to_string(hp));
    // The refresh must leave the power bar empty and its marker at the starting point.
    hud->UpdateLevel();
    EXPECT_FLOAT_EQ(hud->powerImg->fillAmount, 0);
    EXPECT_EQ(hud->iconTf->anchoredPosition, (eng::Vec2{0, 0}));
}

// Separates the labels that follow their counter by themselves from those that wait for a call.
// Gold and the score line change with SetValue, scoreTxt needs UpdateScore, and the level and
// cycle labels need the HUD to be shown again.
TEST_F(Hud, ObservedCountersAndTheScoreRefresh) {
    role().Gold->SetValue(37);
    role().Score->SetValue(60);
    EXPECT_EQ(TextAt("MainUI/up/Gold/Text"), "37");
    EXPECT_EQ(TextAt("MainUI/up/score/Text"), "得分：60");
    EXPECT_EQ(TextAt("MainUI/up/scoreTxt"), "0");  // written only when line clearing asks
    hud->UpdateScore();
    EXPECT_EQ(TextAt("MainUI/up/scoreTxt"), "60");
    role().SetLevel(3);
    role().Pericycle->SetValue(2);
    EXPECT_EQ(TextAt("MainUI/up/label/levelTxt"), "level:1");  // not observed: refreshed by Show
    ui().ShowUI<MainUI>("MainUI");
    EXPECT_EQ(TextAt("MainUI/up/label/levelTxt"), "level:3");
    EXPECT_EQ(TextAt("MainUI/up/label/pericycleTxt"), "2周目");
}

// The marker's x is the charge times 530, so 0.5 gives 265 and 1 gives 530, while y stays as the
// layout placed it.
TEST_F(Hud, PowerMarkerRidesFiveHundredThirtyUnitsAndHitPointsFillTheBar) {
    const float y = hud->iconTf->anchoredPosition.y;
    hud->UpdatePower(0.5f);
    EXPECT_FLOAT_EQ(hud->iconTf->anchoredPosition.x, 265);
    EXPECT_FLOAT_EQ(hud->powerImg->fillAmount, 0.5f);
    hud->UpdatePower(1);
    EXPECT_FLOAT_EQ(hud->iconTf->anchoredPosition.x, 530);
    EXPECT_FLOAT_EQ(hud->iconTf->anchoredPosition.y, y);

    hud->UpdateHp(0, 1500);
    EXPECT_EQ(hud->hpTxt->text, "0/1500");
    EXPECT_FLOAT_EQ(hud->hpImg->fillAmount, 0);
    hud->UpdateHp(750, 1500);
    EXPECT_EQ(hud->hpTxt->text, "750/1500");
    EXPECT_FLOAT_EQ(hud->hpImg->fillAmount, 0.5f);
    hud->UpdateHp(0, 0);  // no division by zero
    EXPECT_FLOAT_EQ(hud->hpImg->fillAmount, 0);
}

TEST_F(Hud, NextPieceIconAndTurn) {
    eng::GameObject* icon = Obj("MainUI/blockShow/icon");
    auto* img = icon->GetComponent<eng::Image>();
    // The index in this table is the piece type, so the order has to match the type numbers.
    const char* paths[] = {"icon_block/Block_T",       "icon_block/Block_I", "icon_block/Block_O",
                           "icon_block/Block_Z",       "icon_block/Block_L", "icon_block/Block_Z_Mirror",
                           "icon_block/Block_L_Mirror"};
    for (int type = 0; type < 7; ++type) {
        // Each turn is a quarter to the negative side: type 6 gets turn 6 % 4 = 2 and so -180
        // degrees.
        hud->UpdateTetrisIcon(type, type % 4);
        EXPECT_EQ(img->sprite->path, paths[type]) << type;
        EXPECT_FLOAT_EQ(icon->LocalRotation(), -90.0f * float(type % 4)) << type;
        // A path alone could name a picture that does not exist; this shows that it was really
        // found.
        EXPECT_FALSE(img->sprite->missing) << type;
    }
    hud->UpdateTetrisIcon(4, 3);
    EXPECT_EQ(img->sprite->path, "icon_block/Block_L");
    // The angle is kept as set, -270, and not folded into the equal angle of 90.
    EXPECT_FLOAT_EQ(icon->LocalRotation(), -270);
    hud->UpdateTetrisIcon(7, 1);  // unknown type: the picture stays, the turn applies
    EXPECT_EQ(img->sprite->path, "icon_block/Block_L");
    EXPECT_FLOAT_EQ(icon->LocalRotation(), -90);
    hud->UpdateTetrisIcon(-1, 4);  // unknown turn: the rotation stays
    EXPECT_FLOAT_EQ(icon->LocalRotation(), -90);
}

// All four props start at zero here, so their ad marks show. Prop 3 is then raised to 2 and
// dropped back to 0 to see its mark go and return.
TEST_F(Hud, PropIconsAndBadgesFollowTheCounts) {
    for (int n = 1; n <= 4; ++n) {
        auto* img = Obj("MainUI/right/prop" + std::to_string(n) + "/icon")->GetComponent<eng::Image>();
        EXPECT_EQ(img->sprite->path, "Icon/powerIcon" + std::to_string(n));
        EXPECT_TRUE(Badge(n)->ActiveSelf()) << n;
    }
    role().Prop3->SetValue(2);
    EXPECT_FALSE(Badge(3)->ActiveSelf());
    EXPECT_EQ(TextAt("MainUI/right/prop3/Num"), "2");
    role().Prop3->SetValue(0);
    EXPECT_TRUE(Badge(3)->ActiveSelf());
}

// Pressing an empty prop starts a video and stops the level. Whatever the outcome, play must come
// back without the player doing anything.
TEST_F(Hud, TheLevelHoldsStillWhileAVideoPlaysOverIt) {
    for (AdMode mode : {AdMode::watch, AdMode::skip, AdMode::fail}) {
        SetAdMode(mode);
        ASSERT_TRUE(WaitForVideo());
        ASSERT_TRUE(game().IsPlaying());
        int row = game().currentTetris->rowIndex;
        // With a count of zero the press asks for a video and does not use up a prop.
        role().PropCount(2)->SetValue(0);
        Click("MainUI/right/prop2");
        EXPECT_FALSE(game().IsPlaying()) << int(mode);
        Steps(120);
        // A failed video reports its outcome within a step, so by now the level is running again
        // and the piece may have fallen.
        if (mode != AdMode::fail) {
            EXPECT_EQ(game().currentTetris->rowIndex, row) << "no fall under the video";
        }
        ASSERT_TRUE(StepUntil([&] { return game().IsPlaying(); }, 600)) << int(mode);
    }
}

// The prop is granted only when the video was watched to its end. The other outcomes leave the
// count at zero and tell the player why through a tip.
TEST_F(Hud, AnEmptyPropAsksForAVideoWhoseOutcomeDecidesTheGrant) {
    struct Case {
        AdMode mode;
        int prop;
        int count;
        std::vector<std::string> tips;
    };
    // No fill first, while no video has been cached yet.
    const Case cases[] = {
        {AdMode::nofill, 1, 0, {"请先加载广告或等广告加载完成"}},
        {AdMode::watch, 3, 1, {"获得道具：减速"}},
        {AdMode::watch, 2, 1, {"获得道具：冰冻"}},
        {AdMode::skip, 3, 0, {"看完广告才能获得奖励"}},
        {AdMode::fail, 4, 0, {"1001:广告展示失败"}},
    };
    for (const Case& c : cases) {
        SetAdMode(c.mode);
        if (c.mode == AdMode::nofill)
            Steps(300);  // the loader's loads have failed
        else
            ASSERT_TRUE(WaitForVideo()) << int(c.mode);
        Steps(80);  // earlier tips go
        PropertyElement<int>* count = role().PropCount(c.prop);
        count->SetValue(0);
        // The mark is taken just before the press, so sounds from earlier cases do not count.
        const size_t sounds = SoundMark();
        Click("MainUI/right/prop" + std::to_string(c.prop));
        EXPECT_EQ(count->Value(), 0) << "a video first";
        EXPECT_TRUE(SoundsSince(sounds).empty()) << "a prop press is silent";
        // The tip marks the outcome. The limit of 400 steps leaves room for a watched video, which
        // takes 300.
        ASSERT_TRUE(StepUntil([&] { return !Tips().empty(); }, 400)) << int(c.mode);
        EXPECT_EQ(Tips(), c.tips) << int(c.mode);
        EXPECT_EQ(count->Value(), c.count) << int(c.mode);
        EXPECT_EQ(Badge(c.prop)->ActiveSelf(), c.count == 0);
    }
}

// The button has nothing to open: it shows a tip, makes no sound and neither stops the level nor
// opens the pause panel.
TEST_F(Hud, RankButtonOnlyTips) {
    const size_t sounds = SoundMark();
    Click("MainUI/right/btnRank");
    EXPECT_EQ(Tips(), (std::vector<std::string>{"该功能暂未开放"}));
    EXPECT_TRUE(SoundsSince(sounds).empty());
    EXPECT_TRUE(game().IsPlaying());
    EXPECT_FALSE(Obj("MainUI/bg")->ActiveSelf());
}

// The banner comes and goes with the pause panel. The two sounds are one for each click.
TEST_F(Hud, PausePanelPausesShowsTheBannerAndResumes) {
    const size_t sounds = SoundMark();
    Click("MainUI/right/btnStop");
    EXPECT_FALSE(game().IsPlaying());
    EXPECT_TRUE(Obj("MainUI/bg")->ActiveSelf());
    EXPECT_TRUE(SDKManager::Instance()->bannerShown);
    Click("MainUI/bg/content/btnReturn");
    EXPECT_TRUE(game().IsPlaying());
    EXPECT_FALSE(Obj("MainUI/bg")->ActiveSelf());
    EXPECT_FALSE(SDKManager::Instance()->bannerShown);
    EXPECT_EQ(SoundsSince(sounds), (std::vector<std::string>{"btn", "btn"}));
}

// Quitting is only a request that the world records, so the test can read it and carry on.
TEST_F(Hud, SaveAndQuitAsksTheProgramToQuit) {
    Click("MainUI/right/btnStop");
    EXPECT_FALSE(w->QuitRequested());
    Click("MainUI/bg/content/btnQuit");
    EXPECT_TRUE(w->QuitRequested());
}

TEST_F(Hud, EscapePausesAndResumes) {
    // Key down and key up get a step each, so that the next call is seen as a new press and not as
    // a key still held.
    auto press = [&] {
        w->input().QueueKey(eng::Key::Escape, true);
        Steps(1);
        w->input().QueueKey(eng::Key::Escape, false);
        Steps(1);
    };
    press();
    EXPECT_TRUE(Obj("MainUI/bg")->ActiveSelf());
    EXPECT_FALSE(game().IsPlaying());
    press();
    EXPECT_FALSE(Obj("MainUI/bg")->ActiveSelf());
    EXPECT_TRUE(game().IsPlaying());
}

// The teardown has two stages. Right after the click the screens, the listeners and the boss are
// gone; the title follows some steps later, and by then the board has been removed as well.
TEST_F(Hud, ReturnToTheTitleEndsTheLevelAndOpensTheTitleAfterTheTeardown) {
    Click("MainUI/right/btnStop");
    EXPECT_TRUE(SDKManager::Instance()->bannerShown);
    Click("MainUI/bg/content/btnHome");
    EXPECT_FALSE(SDKManager::Instance()->bannerShown) << "the pause panel's banner stays behind";
    EXPECT_TRUE(ui().uiList.empty());
    // A listener left behind would still be called for the closed HUD the next time the gold
    // changes.
    EXPECT_TRUE(role().Gold->delegateMethod.Empty());
    EXPECT_EQ(EnemyManager::Instance()->GetFirstEnemy(), nullptr);
    EXPECT_FALSE(EventMgr::onLeft);
    ASSERT_TRUE(StepUntil([&] { return ui().GetUI<LoginUI>("LoginUI") != nullptr; }, 200));
    EXPECT_FALSE(MapManager::Instance()->HasBoard());
    EXPECT_EQ(session->audio().MusicName(), "login");
    EXPECT_EQ(ui().uiList.size(), 1u);
    // And from there a new game starts as usual.
    StartLevel();
    // Exactly one listener shows that the new HUD has subscribed and that nothing from the earlier
    // level is still attached.
    EXPECT_EQ(role().Gold->delegateMethod.Count(), 1u);
}

}  // namespace

// Escape over a paused level, with each screen open over the pause panel: a screen that lies over the
// HUD holds it (the level stays paused under it), because the screen says so of itself; every screen
// template the game has is in the table.
TEST_F(Hud, EscapeOverAScreenResumesOnlyWhenTheScreenDoesNotCoverTheHud) {
    // One screen to try: its template name, the answer expected from CoversHud, and a function
    // that opens it only when its turn comes.
    struct Row {
        const char* name;
        bool covers;
        std::function<UIBase*()> open;
    };
    // The type parameter cannot be deduced from the name, so the rows spell out the call operator
    // to pass it. The result is a function without arguments that fits the table.
    auto open = [this]<class T>(const char* name) {
        return [this, name]() -> UIBase* { return ui().ShowUI<T>(name); };
    };
    // The last two rows, MainUI and ControllerUI, hand back screens that are already open; the
    // others open theirs.
    const std::vector<Row> rows = {
        {"StrengthenUI", true, open.operator()<StrengthenUI>("StrengthenUI")},
        {"EnemyUI", true, open.operator()<EnemyUI>("EnemyUI")},
        {"EnemyDesUI", true, open.operator()<EnemyDesUI>("EnemyDesUI")},
        {"PericycleUI", true, open.operator()<PericycleUI>("PericycleUI")},
        {"WinUI", true, open.operator()<WinUI>("WinUI")},
        {"LossUI", true, open.operator()<LossUI>("LossUI")},
        {"MsgUI", true, open.operator()<MsgUI>("MsgUI")},
        {"SoundUI", true, open.operator()<SoundUI>("SoundUI")},
        {"OptionsUI", true, open.operator()<OptionsUI>("OptionsUI")},
        {"BindUI", true, open.operator()<BindUI>("BindUI")},
        {"LoginUI", false, open.operator()<LoginUI>("LoginUI")},
        {"SetUI", false, open.operator()<SetUI>("SetUI")},
        {"MainUI", false, [this] { return static_cast<UIBase*>(hud); }},
        {"ControllerUI", false, [this] { return ui().Find("ControllerUI"); }},
    };
    // Every screen template (a template that is not a screen of its own is named here).
    std::set<std::string> templates, named;
    // The file name without its extension is the template's name.
    for (const auto& f : std::filesystem::directory_iterator(std::string(VELKARO_ASSET_DIR) + "/UI"))
        if (f.path().extension() == ".json") templates.insert(f.path().stem().string());
    for (const char* part : {"Banner", "HpTxt", "TipUI", "HintUI", "LanguagePicker"}) templates.erase(part);
    for (const Row& r : rows) named.insert(r.name);
    // Comparing the two sets works both ways: a new template without a row fails, and so does a
    // row whose template is gone.
    EXPECT_EQ(named, templates) << "a screen without a row";

    auto escape = [&] {
        w->input().QueueKey(eng::Key::Escape, true);
        Steps(1);
        w->input().QueueKey(eng::Key::Escape, false);
        Steps(1);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A round with a screen that does not cover the HUD ends with the pause panel closed, so
        // Escape is pressed to open it again before the next screen.
        if (!Obj("MainUI/bg")->ActiveSelf()) escape();
        ASSERT_TRUE(Obj("MainUI/bg")->ActiveSelf());
        UIBase* screen = r.open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->CoversHud(), r.covers);
        // The state before Escape is kept for comparison. Under WinUI the panel must still be open
        // afterwards, so "unchanged" is true and equals covers; under SetUI the panel closes, so
        // both are false.
        const bool panel = Obj("MainUI/bg")->ActiveSelf(), playing = game().IsPlaying();
        escape();
        // Over the HUD nothing changes; over a screen that does not cover it Escape works as ever.
        EXPECT_EQ(Obj("MainUI/bg")->ActiveSelf() == panel, r.covers);
        if (r.covers) {
            EXPECT_EQ(game().IsPlaying(), playing) << "Escape resumed under a screen over the HUD";
        }
        // The name is copied first because the screen may not outlive CloseUI. MainUI and
        // ControllerUI are left open, since the checks of a following round read the HUD's pause
        // panel.
        const std::string name = screen->gameObject().Name();
        if (name != "MainUI" && name != "ControllerUI") ui().CloseUI(name);
        Steps(1);
    }
}
