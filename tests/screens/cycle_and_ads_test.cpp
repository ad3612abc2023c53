// The notice of a new cycle, and the ad seam the screens ask for videos and banners.
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "engine/prefs/Prefs.h"
#include "screens/PericycleUI.h"
#include "tests/screens/ScreensWorld.h"

namespace {

using Cycle = ScreensWorld;

// The cycle is set to 3 before the start button is pressed, so the notice opens over the new level
// and holds it. The test compares the boss's charge and the piece's row before and after closing,
// then starts a second level in the same cycle, where play must begin at once.
TEST_F(Cycle, ANewCycleIsAnnouncedOncePausingPlayUntilClosed) {
    role().Pericycle->SetValue(3);
    Click("LoginUI/bg/startBtn");
    ASSERT_NE(ui().Find("PericycleUI"), nullptr);
    EXPECT_EQ(TextAt("PericycleUI/bg/content/title"), "3周目");
    EXPECT_EQ(TextAt("PericycleUI/bg/content/desc/dropSpeed"), "方块下落速度<color=#008000ff>+10%</color>");
    EXPECT_EQ(TextAt("PericycleUI/bg/content/desc/skillSpeed"), "怪物施法速度<color=#008000ff>+10%</color>");
    EXPECT_EQ(TextAt("PericycleUI/bg/content/desc/hp"), "怪物基础血量<color=#008000ff>+100%</color>");
    Steps(120);
    EXPECT_FALSE(game().IsPlaying());
    Enemy* boss = EnemyManager::Instance()->GetFirstEnemy();
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(boss->IsPlaying()) << "the boss waits while the notice is read";
    // The charge is read here and again 60 steps later: equal values show that the boss is held,
    // and the bound of 0.1 shows that it had hardly charged before.
    const float power = boss->curPower;
    Steps(60);
    EXPECT_FLOAT_EQ(boss->curPower, power);
    EXPECT_LT(power, 0.1f);
    const int row = game().currentTetris->rowIndex;

    Click("PericycleUI/mask");
    EXPECT_EQ(ui().Find("PericycleUI"), nullptr);
    EXPECT_EQ(role().ShowPericycle, 3);
    // Read back from the stored preferences and not from memory, because closing the notice must
    // also save the announced cycle. The default of -1 makes a missing key fail the comparison.
    auto saved = nlohmann::json::parse(session->prefs().GetString("saveData"));
    EXPECT_EQ(saved.value("ShowPericycle", -1), 3);
    EXPECT_TRUE(game().IsPlaying());
    Steps(70);
    EXPECT_TRUE(boss->IsPlaying());
    EXPECT_GT(boss->curPower, power);
    EXPECT_GT(game().currentTetris->rowIndex, row);

    // The next level start of the same cycle shows no notice.
    Click("MainUI/right/btnStop");
    Click("MainUI/bg/content/btnHome");
    // The title does not open at once after the click, and the next click needs its button.
    ASSERT_TRUE(StepUntil([&] { return ui().Find("LoginUI") != nullptr; }, 200));
    Click("LoginUI/bg/startBtn");
    EXPECT_EQ(ui().Find("PericycleUI"), nullptr);
    EXPECT_TRUE(game().IsPlaying());
}

using Ads = ScreensWorld;

TEST_F(Ads, OutcomesByModeReachThePumpAsStepsOrTips) {
    struct Case {
        AdMode mode;
        int wantSuccess, wantFail;
        int stepsToOutcome;  // the outcome runs at the pump of this step after the request
        // Null when the outcome raises no tip, which the loop checks as an empty list.
        const char* tip;
    };
    // No fill first: the offline kit's loads then never cache a video, and the loader keeps trying.
    const Case cases[] = {
        {AdMode::nofill, 0, 0, 1, "请先加载广告或等广告加载完成"},
        {AdMode::watch, 1, 0, 300, nullptr},
        {AdMode::skip, 0, 1, 60, nullptr},
        {AdMode::fail, 0, 0, 1, "1001:广告展示失败"},
    };
    SDKManager& ads = *SDKManager::Instance();
    for (const Case& c : cases) {
        SetAdMode(c.mode);
        if (c.mode == AdMode::nofill)
            Steps(300);  // several loads have failed by now
        else
            ASSERT_TRUE(WaitForVideo()) << int(c.mode);
        Steps(80);  // earlier tips go
        // The callbacks hold references to these two counters, so an outcome has to run before the
        // iteration ends.
        int success = 0, fail = 0;
        ads.SendAdMsg(
            ADMsgType::Reward, [&] { ++success; }, [&] { ++fail; });
        // Stops one step short. For watch, 299 steps must pass with neither callback run, and the
        // single step below must then bring the success. For nofill and fail this is 0 steps.
        Steps(c.stepsToOutcome - 1);
        EXPECT_EQ(success + fail, 0) << int(c.mode);
        w->Step();
        EXPECT_EQ(success, c.wantSuccess) << int(c.mode);
        EXPECT_EQ(fail, c.wantFail) << int(c.mode);
        if (c.tip)
            EXPECT_EQ(Tips(), (std::vector<std::string>{c.tip})) << int(c.mode);
        else
            EXPECT_TRUE(Tips().empty()) << int(c.mode);
        // A callback that ran twice, or both callbacks running, would raise the sum within these
        // steps.
        Steps(80);
        EXPECT_EQ(success + fail, c.wantSuccess + c.wantFail) << "exactly one outcome";
    }
    EXPECT_EQ(eng::OfflineAdKit::OutcomeFromName("skip"), AdMode::skip);
    EXPECT_EQ(eng::OfflineAdKit::OutcomeFromName("Watch"), std::nullopt);
}

// A second request during a video is refused with a tip, yet its steps take the place of the first
// one's, so the end of the running video pays out the second request.
TEST_F(Ads, ANewerRequestReplacesThePendingStepsAndASkipWithoutFailStepIsSilent) {
    int first = 0, second = 0;
    SDKManager& ads = *SDKManager::Instance();
    ASSERT_TRUE(WaitForVideo());
    ads.SendAdMsg(
        ADMsgType::Reward, [&] { ++first; }, nullptr);
    Steps(10);
    ads.SendAdMsg(
        ADMsgType::Reward, [&] { ++second; }, nullptr);  // the video is still on screen
    w->Step();
    EXPECT_EQ(Tips(), (std::vector<std::string>{"请先加载广告或等广告加载完成"}));
    // With the 10 + 1 steps above this makes 311 since the first request, past the 300 a watched
    // video takes.
    Steps(300);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    SetAdMode(AdMode::skip);
    ASSERT_TRUE(WaitForVideo());
    ads.SendAdMsg(
        ADMsgType::Reward, [&] { ++second; }, nullptr);
    // Past step 60, where a skip is reported. The count stays at 1 from the first half, and no
    // empty step may be left in the queue.
    Steps(90);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(ads.adQueue.empty());
}

// Two messages and two steps are queued within one frame. They drain side by side, so after the
// first step one of each is done, and after the second both.
TEST_F(Ads, ThePumpShowsOneMessageAndRunsOneStepPerFrame) {
    SDKManager& ads = *SDKManager::Instance();
    int runs = 0;
    ads.LogMsg("甲");
    ads.LogMsg("乙");
    ads.adQueue.push_back([&] { ++runs; });
    ads.adQueue.push_back([&] { ++runs; });
    w->Step();
    EXPECT_EQ(Tips(), (std::vector<std::string>{"甲"}));
    EXPECT_EQ(runs, 1);
    w->Step();
    EXPECT_EQ(Tips(), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(runs, 2);
    ads.Handle(ADMsgType::None, true);  // no request of that kind: nothing
    EXPECT_TRUE(ads.adQueue.empty());
}

TEST_F(Ads, BannerCallsSetAndClearTheFlag) {
    SDKManager& ads = *SDKManager::Instance();
    ads.bannerAd->LoadBannerAd();
    EXPECT_TRUE(ads.bannerShown);
    ads.CloseBannerAd();
    EXPECT_FALSE(ads.bannerShown);
    ads.LoadExpressBannerAd();
    EXPECT_TRUE(ads.bannerShown);
}

}  // namespace
