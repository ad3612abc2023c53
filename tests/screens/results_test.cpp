// The victory and defeat screens: what they show, what they pay, and where they lead.
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "board/MapManager.h"
#include "screens/LossUI.h"
#include "screens/MainUI.h"
#include "screens/WinUI.h"
#include "tests/screens/ScreensWorld.h"

namespace {

// Starts each test in a running level, and brings it to a result screen by one of two roads: Win
// strikes the boss down, Lose runs the defeat sequence itself. The tests then press the screen's
// buttons and compare gold, props and level, with ExpectNextGameAt checking that play has resumed
// properly.
class Results : public ScreensWorld {
protected:
    void SetUp() override {
        ScreensWorld::SetUp();
        StartLevel();
        w->Step();  // the boss's first frame
    }
    // Looked up anew on each call, so after a level change it gives the new level's boss; a
    // pointer kept from before would not.
    Enemy* Boss() const { return EnemyManager::Instance()->GetFirstEnemy(); }

    /// Wins the level with `gold` earned: the boss falls, the board is cleared away, the screen opens.
    WinUI* Win(int gold) {
        // Gold and score have to be in place before the blow, since the screen shows them once it
        // opens.
        role().sumGold = gold;
        role().Score->SetValue(60);
        Boss()->GetHit(1 << 30);
        // Gives up after 300 steps with a null result, so callers must assert on it before using
        // the screen.
        if (!StepUntil([&] { return ui().Find("WinUI") != nullptr; }, 300)) return nullptr;
        return ui().GetUI<WinUI>("WinUI");
    }
    /// Loses the level with `gold` earned, the way the game flow does.
    LossUI* Lose(int gold) {
        role().sumGold = gold;
        EnemyManager::Instance()->Stop();
        game().OnReset();
        ui().CloseUI("ControllerUI");
        // The callback opens the screen and hands it the gold. It captures nothing and goes
        // through the singletons, so it does not depend on this call's locals.
        MapManager::Instance()->DeleteAll([] {
            if (auto* loss = UIManager::Instance()->ShowUI<LossUI>("LossUI"))
                loss->InitReward(RoleManaager::Instance()->sumGold);
        });
        if (!StepUntil([&] { return ui().Find("LossUI") != nullptr; }, 300)) return nullptr;
        return ui().GetUI<LossUI>("LossUI");
    }
    float PanelY(const std::string& screen) const {
        return Obj(screen + "/bg")->GetComponent<eng::RectTransform>()->anchoredPosition.y;
    }
    /// The next level has started behind the closed result screen.
    void ExpectNextGameAt(int level) {
        EXPECT_EQ(ui().Find("WinUI"), nullptr);
        EXPECT_EQ(ui().Find("LossUI"), nullptr);
        EXPECT_EQ(role().Level(), level);
        EXPECT_EQ(TextAt("MainUI/up/label/levelTxt"), "level:" + std::to_string(level));
        EXPECT_TRUE(game().IsPlaying());
        EXPECT_NE(ui().Find("ControllerUI"), nullptr);
        // Exactly one enemy: a level started twice would leave a second boss in the list.
        EXPECT_EQ(EnemyManager::Instance()->enemyList.size(), 1u);
        EXPECT_FALSE(SDKManager::Instance()->bannerShown);
    }
};

TEST_F(Results, VictoryCountsItsGoldUpToAFanfareInsteadOfTheLevelsMusic) {
    // Checked first so that the empty music name later proves a change and not a level that was
    // silent all along.
    ASSERT_EQ(session->audio().MusicName(), "bgm2");
    role().sumGold = 40;
    Boss()->GetHit(1 << 30);
    ASSERT_TRUE(StepUntil([&] { return ui().Find("WinUI") != nullptr; }, 300));
    // The frame it opened: the music gave way, the fanfare began, the count starts from nothing.
    EXPECT_EQ(session->audio().MusicName(), "");
    const auto& fx = session->audio().Effects();
    EXPECT_EQ(fx.back().name, "victory");
    // StepUntil stops on the frame in which the screen is first found, so the fanfare must carry
    // the current frame number.
    EXPECT_EQ(fx.back().frame, long(w->Frame()));
    const int first = std::stoi(TextAt("WinUI/bg/grid/gold/Num"));
    Steps(12);
    const int middle = std::stoi(TextAt("WinUI/bg/grid/gold/Num"));
    EXPECT_LT(first, middle);
    // A value strictly between the first reading and 40 shows that the number climbs; 32 steps
    // after opening it has arrived.
    EXPECT_LT(middle, 40);
    Steps(20);
    EXPECT_EQ(TextAt("WinUI/bg/grid/gold/Num"), "40");
}

TEST_F(Results, VictorySlidesInWithScoreGoldAndProp) {
    WinUI* win = Win(7);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(SDKManager::Instance()->bannerShown);
    // Read before any further step, while the panel is still at its starting place; 30 steps later
    // it rests at 0.
    EXPECT_LT(PanelY("WinUI"), -1000);  // below the screen, where the template puts it
    Steps(30);
    EXPECT_FLOAT_EQ(PanelY("WinUI"), 0);
    EXPECT_EQ(TextAt("WinUI/bg/score"), "得分：60");
    EXPECT_EQ(TextAt("WinUI/bg/grid/gold/Num"), "7");
    EXPECT_EQ(TextAt("WinUI/bg/grid/prop/Num"), "1");
    // The screen picks the prop itself, so only the range and the matching icon can be checked
    // until InitReward names one.
    const int p = win->PropIndex();
    ASSERT_TRUE(p >= 1 && p <= 4);
    EXPECT_EQ(Obj("WinUI/bg/grid/prop/icon")->GetComponent<eng::Image>()->sprite->path, RoleManaager::getPropIcon(p));
    win->InitReward(7, 2);
    EXPECT_EQ(Obj("WinUI/bg/grid/prop/icon")->GetComponent<eng::Image>()->sprite->path, "Icon/powerIcon2");
}

TEST_F(Results, NextLevelPaysOnceAndStartsTheNextBoss) {
    WinUI* win = Win(7);
    ASSERT_NE(win, nullptr);
    // Fixes the prop to number 2, so the payment can be looked for in Prop2.
    win->InitReward(7, 2);
    // Starting from 10 tells adding from overwriting: 10 + 7 = 17.
    role().Gold->SetValue(10);
    const size_t sounds = SoundMark();
    Click("WinUI/bg/btnNext");
    EXPECT_EQ(role().Gold->Value(), 17);
    EXPECT_EQ(role().Prop2->Value(), 1);
    EXPECT_EQ(SoundsSince(sounds).front(), "purchase_item");
    ExpectNextGameAt(2);
    // The array counts from 0, so level 2 has its boss at index 1.
    EXPECT_EQ(Boss()->data.Name, role().enemyDataArr.at(1).Name);
}

TEST_F(Results, AWatchedVideoTriplesTheRewardAndASkippedOneGrantsNothing) {
    WinUI* win = Win(7);
    ASSERT_NE(win, nullptr);
    win->InitReward(7, 2);
    SetAdMode(AdMode::skip);
    // The video has to be ready before the button is pressed, and is waited for again before the
    // second try.
    ASSERT_TRUE(WaitForVideo());
    Click("WinUI/bg/btnAd");
    ASSERT_TRUE(StepUntil([&] { return !Tips().empty(); }, 120));
    EXPECT_EQ(Tips(), (std::vector<std::string>{"看完广告才能获得奖励"}));
    EXPECT_EQ(role().Gold->Value(), 0);
    EXPECT_EQ(role().Prop2->Value(), 0);
    EXPECT_NE(ui().Find("WinUI"), nullptr);

    SetAdMode(AdMode::watch);
    ASSERT_TRUE(WaitForVideo());
    Click("WinUI/bg/btnAd");
    ASSERT_TRUE(StepUntil([&] { return ui().Find("WinUI") == nullptr; }, 400));
    // Three times 7 gold and three times 1 prop. Exact totals also show that the skipped try added
    // nothing.
    EXPECT_EQ(role().Gold->Value(), 21);
    EXPECT_EQ(role().Prop2->Value(), 3);
    ExpectNextGameAt(2);
}

TEST_F(Results, AVideoEndingAfterThePlayerWentOnChangesNothing) {
    WinUI* win = Win(7);
    ASSERT_NE(win, nullptr);
    win->InitReward(7, 2);
    ASSERT_TRUE(WaitForVideo());
    Click("WinUI/bg/btnAd");
    // The player leaves while the video is still running, so its success arrives when the reward
    // is already paid and level 2 has begun.
    Click("WinUI/bg/btnNext");
    ExpectNextGameAt(2);
    Steps(320);  // the video's success step has come and gone
    // The empty queue proves the video did finish; without that the checks below could pass merely
    // because nothing had happened yet.
    ASSERT_TRUE(SDKManager::Instance()->adQueue.empty());
    EXPECT_EQ(role().Gold->Value(), 7);
    EXPECT_EQ(role().Prop2->Value(), 1);
    EXPECT_EQ(role().Level(), 2);
    EXPECT_EQ(EnemyManager::Instance()->enemyList.size(), 1u);
}

TEST_F(Results, TheRewardAreasExplainThemselves) {
    WinUI* win = Win(3);
    ASSERT_NE(win, nullptr);
    Steps(30);
    // Indexed by prop number. 0 and 5 lie outside the props 1 to 4, and their empty text means
    // that no tip may appear.
    const char* tips[] = {
        "", "炸弹可炸掉最底下3排", "冰冻可阻止BOSS使用技能3次", "减速可降低下落速度", "锤子可敲掉场面上的所有障碍物",
        ""};
    for (int p = 0; p <= 5; ++p) {
        win->InitReward(3, p);
        Click("WinUI/bg/grid/prop");
        if (*tips[p])
            EXPECT_EQ(Tips(), (std::vector<std::string>{tips[p]})) << p;
        else
            EXPECT_TRUE(Tips().empty()) << p;
        // Lets the tip go away before the next round, which expects to find one tip or none.
        Steps(75);
    }
    Click("WinUI/bg/grid/gold");
    EXPECT_EQ(Tips(), (std::vector<std::string>{"金币可用于升级勇士"}));
}

TEST_F(Results, DefeatResetPaysTheGoldAndStartsLevelOneOfTheCycle) {
    role().SetLevel(3);
    role().Pericycle->SetValue(2);
    role().ShowPericycle = 2;  // the cycle's notice was seen
    role().SetDownTime(0.8f);
    LossUI* loss = Lose(6);
    ASSERT_NE(loss, nullptr);
    EXPECT_TRUE(SDKManager::Instance()->bannerShown);
    Steps(30);
    EXPECT_FLOAT_EQ(PanelY("LossUI"), 0);
    EXPECT_EQ(TextAt("LossUI/bg/grid/gold/Num"), "6");
    Click("LossUI/bg/grid/gold");
    EXPECT_EQ(Tips(), (std::vector<std::string>{"金币可用于升级勇士"}));
    Click("LossUI/bg/btnReset");
    EXPECT_EQ(role().Gold->Value(), 6);
    // Defeat pays gold only, so all four prop counts together stay 0.
    EXPECT_EQ(role().Prop1->Value() + role().Prop2->Value() + role().Prop3->Value() + role().Prop4->Value(), 0);
    EXPECT_EQ(role().Pericycle->Value(), 2);
    // A restart puts the fall time back from 0.8 to 1 and the level back to 1, while Pericycle
    // stays at 2.
    EXPECT_FLOAT_EQ(role().downTime(), 1.0f);
    ExpectNextGameAt(1);
}

TEST_F(Results, DefeatVideoReplaysTheSameLevelAndASkippedOneDoesNothing) {
    role().SetLevel(3);
    role().SetDownTime(0.8f);
    ASSERT_NE(Lose(6), nullptr);
    SetAdMode(AdMode::skip);
    ASSERT_TRUE(WaitForVideo());
    Click("LossUI/bg/btnAd");
    // Nothing is expected to happen, so there is no event to wait for, only a fixed stretch of
    // steps. Unlike on the victory screen, skipping here gives no tip.
    Steps(90);
    EXPECT_NE(ui().Find("LossUI"), nullptr);
    EXPECT_TRUE(Tips().empty());
    EXPECT_EQ(role().Gold->Value(), 0);

    SetAdMode(AdMode::watch);
    ASSERT_TRUE(WaitForVideo());
    Click("LossUI/bg/btnAd");
    ASSERT_TRUE(StepUntil([&] { return ui().Find("LossUI") == nullptr; }, 400));
    // The gold is paid once, not tripled; what the video earns is level 3 again with its 0.8 fall
    // time kept.
    EXPECT_EQ(role().Gold->Value(), 6);
    EXPECT_FLOAT_EQ(role().downTime(), 0.8f);
    ExpectNextGameAt(3);
}

}  // namespace
