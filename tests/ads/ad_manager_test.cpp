// The ad manager over a scripted kit: what it asks of the kit, and what each kit event turns into.
#include <filesystem>
#include <fstream>

#include "ads/SDKManager.h"
#include "engine/adkit/OfflineAdKit.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "tests/screens/ScreensWorld.h"
#include "tests/support/ScriptedAdKit.h"

namespace {

const std::vector<std::string> kNotReady{"请先加载广告或等广告加载完成"};

class AdManager : public ScreensWorld {
protected:
    void SetUp() override {
        makeAdKit = [](eng::World& w) { return std::make_unique<ScriptedAdKit>(w); };
        ScreensWorld::SetUp();
        kit = dynamic_cast<ScriptedAdKit*>(ads().kit());
        ASSERT_NE(kit, nullptr);
    }
    SDKManager& ads() { return *SDKManager::Instance(); }
    RewardGameVideoAd& video() { return *ads().rewardAd; }
    /// Steps to the loader's first load and reports the video cached, as the kit would.
    void CacheVideo() {
        ASSERT_TRUE(StepUntil([&] { return !kit->loads.empty(); }, 200));
        kit->Fire([l = kit->loadListeners.back()] { l->OnCached(); });
        w->Step();
        kit->ready = true;
        ASSERT_TRUE(video().rewardVideoAdLoadSuccess);
    }
    /// A request whose steps count into `success` and `fail` (no failure step when `fail` is null).
    void Request(int* success, int* fail) {
        ads().SendAdMsg(
            ADMsgType::Reward, [success] { ++*success; }, fail ? std::function<void()>([fail] { ++*fail; }) : nullptr);
    }
    ScriptedAdKit* kit = nullptr;
};

TEST_F(AdManager, CreationInitialisesTheKitAndTheLoaderAsksForAVideoEveryThreeSeconds) {
    ASSERT_EQ(kit->inits.size(), 1u);
    EXPECT_EQ(kit->inits[0].appId, "velkaro-offline-5001");
    EXPECT_EQ(kit->inits[0].appName, "Velkaro");
    EXPECT_TRUE(kit->inits[0].config.logging);
    EXPECT_TRUE(ads().userConfig.logging);

    // The manager's first frame was the set-up step: its loader waits 3 s from there.
    Steps(179);
    EXPECT_TRUE(kit->loads.empty());
    w->Step();
    ASSERT_EQ(kit->loads.size(), 1u);
    EXPECT_TRUE(video().isLoadReward);
    const eng::RewardVideoSlot& slot = kit->loads[0];
    EXPECT_EQ(slot.unitCode, "offline-reward-9001");
    EXPECT_EQ(slot.userId, "velkaro-player");
    EXPECT_EQ(slot.scenarioId, "reward_video");
    EXPECT_EQ(slot.customData, (std::map<std::string, std::string>{{"gdt", "velkaro"}, {"pangle", "velkaro"}}));

    // While it loads, and once it is cached, the loader starts no other load.
    Steps(200);
    EXPECT_EQ(kit->loads.size(), 1u);
    kit->Fire([l = kit->loadListeners.back()] { l->OnLoaded(); });
    w->Step();
    EXPECT_TRUE(video().isLoadReward) << "loaded is not yet cached";
    kit->Fire([l = kit->loadListeners.back()] { l->OnCached(); });
    w->Step();
    EXPECT_TRUE(video().rewardVideoAdLoadSuccess);
    EXPECT_FALSE(video().isLoadReward);
    Steps(400);
    EXPECT_EQ(kit->loads.size(), 1u);
}

TEST_F(AdManager, ARequestBeforeAnyVideoIsCachedOnlyTips) {
    kit->ready = true;  // even a kit that says yes is not asked while nothing has been cached
    int success = 0, fail = 0;
    Steps(60);
    Request(&success, &fail);
    w->Step();
    EXPECT_EQ(Tips(), kNotReady);
    EXPECT_TRUE(kit->showListeners.empty());
    Steps(100);
    EXPECT_EQ(success + fail, 0);
    EXPECT_TRUE(ads().adQueue.empty());
}

TEST_F(AdManager, AVideoTheKitDoesNotHaveReadyIsNotShown) {
    CacheVideo();
    kit->ready = false;
    int success = 0, fail = 0;
    Request(&success, &fail);
    EXPECT_EQ(kit->readyQueries, 1);
    EXPECT_TRUE(kit->showListeners.empty());
    w->Step();
    EXPECT_EQ(Tips(), kNotReady);
}

TEST_F(AdManager, KitEventsBecomeOutcomesAtThePump) {
    struct Case {
        const char* what;
        bool withFailStep;
        std::function<void(eng::RewardVideoInteractionListener&)> event;
        int wantSuccess, wantFail;
        std::vector<std::string> tips;
    };
    const Case cases[] = {
        {"verified",
         true,
         [](auto& l) {
             l.OnRewardVerified(true, {"奖励", 1});
         },
         1,
         0,
         {}},
        {"refused", true, [](auto& l) { l.OnRewardVerified(false, {}); }, 0, 0, {}},
        {"skipped", true, [](auto& l) { l.OnVideoSkipped(); }, 0, 1, {}},
        {"skipped, defeat screen", false, [](auto& l) { l.OnVideoSkipped(); }, 0, 0, {}},
        {"show failed", true, [](auto& l) { l.OnShowFailed(1001, "广告展示失败"); }, 0, 0, {"1001:广告展示失败"}},
        {"verified without details", true, [](auto& l) { l.OnRewardVerifiedNoDetails(true); }, 0, 0, {}},
        {"complete, then closed",
         true,
         [](auto& l) {
             l.OnVideoComplete();
             l.OnClosed();
         },
         0,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit->loads.clear();
        video().rewardVideoAdLoadSuccess = false;
        video().isLoadReward = false;
        CacheVideo();
        int success = 0, fail = 0;
        Request(&success, c.withFailStep ? &fail : nullptr);
        ASSERT_EQ(kit->showListeners.size(), 1u);
        EXPECT_FALSE(video().rewardVideoAdLoadSuccess) << "a shown video is used up";
        auto listener = kit->showListeners.back();
        kit->showListeners.clear();
        kit->Fire([listener, &c] { c.event(*listener); });
        // The event arrives at the next step; its outcome, when any, runs at that step's pump.
        EXPECT_TRUE(ads().adQueue.empty());
        w->Step();
        EXPECT_EQ(success, c.wantSuccess);
        EXPECT_EQ(fail, c.wantFail);
        EXPECT_EQ(Tips(), c.tips);
        EXPECT_TRUE(ads().adQueue.empty());
        Steps(80);
        EXPECT_EQ(success + fail, c.wantSuccess + c.wantFail);
    }
}

TEST_F(AdManager, ANewerRequestReplacesTheStepsOfAPendingOne) {
    CacheVideo();
    int first = 0, second = 0, firstFail = 0, secondFail = 0;
    Request(&first, &firstFail);
    auto shown = kit->showListeners.back();
    Request(&second, &secondFail);  // nothing cached any more: a tip, but the steps are replaced
    EXPECT_EQ(kit->showListeners.size(), 1u);
    kit->Fire([shown] { shown->OnRewardVerified(true, {}); });
    w->Step();
    EXPECT_EQ(Tips(), kNotReady);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(firstFail + secondFail, 0);
    // Entries stay after use: a late second verdict of the same video runs the same step again.
    EXPECT_EQ(ads().msgCache.size(), 1u);
}

TEST_F(AdManager, TwoEventsInOneFrameShowTheirTipsInTwoFrames) {
    CacheVideo();
    int success = 0;
    Request(&success, nullptr);
    auto l = kit->showListeners.back();
    kit->Fire([l] { l->OnShowFailed(1, "甲"); });
    kit->Fire([l] { l->OnShowFailed(2, "乙"); });
    w->Step();
    EXPECT_EQ(Tips(), (std::vector<std::string>{"1:甲"}));
    w->Step();
    EXPECT_EQ(Tips(), (std::vector<std::string>{"1:甲", "2:乙"}));
}

TEST_F(AdManager, AFailedLoadClearsBothFlagsAndTheNextTickLoadsAgain) {
    ASSERT_TRUE(StepUntil([&] { return !kit->loads.empty(); }, 200));
    video().rewardVideoAdLoadSuccess = true;  // whatever was set, a failure returns to idle
    kit->Fire([l = kit->loadListeners.back()] { l->OnLoadFailed(2001, "无填充"); });
    w->Step();
    EXPECT_FALSE(video().rewardVideoAdLoadSuccess);
    EXPECT_FALSE(video().isLoadReward);
    EXPECT_TRUE(Tips().empty()) << "a failed load is silent";
    ASSERT_TRUE(StepUntil([&] { return kit->loads.size() == 2; }, 180));
    EXPECT_TRUE(video().isLoadReward);
}

TEST_F(AdManager, ALoadThatCannotStartIsLoggedNotShownAndTriedAgainLaterEachTime) {
    kit->throwOnEveryLoad = "ad kit: rewarded video without an ad-unit code";
    eng::log::Capture log;
    // The manager's first frame was the set-up step: tries at 3 s, then 6, 12 and 24 s apart.
    std::vector<int64_t> tries;
    bool tipped = false;
    const int64_t from = w->Frame();
    while (tries.size() < 4 && w->Frame() - from < 60 * 60) {
        const int before = kit->loadTries;
        w->Step();
        if (kit->loadTries != before) tries.push_back(w->Frame() - from);
        tipped = tipped || !Tips().empty();
    }
    EXPECT_EQ(tries, (std::vector<int64_t>{180, 540, 1260, 2700}));
    EXPECT_FALSE(tipped) << "the kit's message is for the log, not the player";
    EXPECT_FALSE(video().isLoadReward) << "or the loader would never try again";
    EXPECT_TRUE(log.Contains("ad kit: rewarded video without an ad-unit code"));
    EXPECT_FLOAT_EQ(ads().LoaderPause(), 48);

    // Asked for a video meanwhile, the player hears only that none is ready.
    int success = 0, fail = 0;
    Request(&success, &fail);
    w->Step();
    EXPECT_EQ(Tips(), kNotReady);

    // Once a load starts again, the loader is back to every 3 s.
    kit->throwOnEveryLoad.clear();
    ASSERT_TRUE(StepUntil([&] { return kit->loads.size() == 1; }, 60 * 60));
    EXPECT_FLOAT_EQ(ads().LoaderPause(), 3);
    kit->Fire([l = kit->loadListeners.back()] { l->OnLoadFailed(2001, "无填充"); });
    ASSERT_TRUE(StepUntil([&] { return kit->loads.size() == 2; }, 181));
    video().loadStartFailures = 6;
    EXPECT_FLOAT_EQ(ads().LoaderPause(), 60) << "at most a minute";
}

TEST_F(AdManager, TheBannerIsAskedForWithItsSlotAndClosedThroughTheKit) {
    ads().bannerAd->LoadBannerAd();
    ASSERT_EQ(kit->banners.size(), 1u);
    EXPECT_EQ(kit->banners[0].unitCode, "offline-banner-9002");
    EXPECT_EQ(kit->banners[0].scenarioId, "banner_bottom");
    EXPECT_EQ(kit->banners[0].width, 600);
    EXPECT_EQ(kit->banners[0].height, 90);
    EXPECT_TRUE(ads().bannerShown);
    auto load = kit->bannerLoadListeners.back();
    auto interaction = kit->bannerInteractionListeners.back();
    kit->Fire([load, interaction] {
        load->OnLoaded();
        load->OnFillFailed(1, "x");
        interaction->OnShown();
        interaction->OnClicked();
        interaction->OnDismissed();
    });
    w->Step();
    EXPECT_TRUE(Tips().empty()) << "a banner's events ask nothing of the game";
    kit->Fire([load] { load->OnLoadFailed(3001, "横幅加载失败"); });
    w->Step();
    EXPECT_EQ(Tips(), (std::vector<std::string>{"3001:横幅加载失败"}));

    ads().CloseBannerAd();
    EXPECT_EQ(kit->bannerCloses, 1);
    EXPECT_FALSE(ads().bannerShown);
    ads().LoadExpressBannerAd();
    EXPECT_EQ(kit->banners.size(), 2u);
}

// The kit belongs to the world and outlives the manager: what the manager left queued in it goes too.
TEST_F(ScreensWorld, AManagerGoneWithALoadUnderWayHearsNothingFromTheWorldsKit) {
    SDKManager& ads = *SDKManager::Instance();
    ASSERT_TRUE(StepUntil([&] { return ads.rewardAd->isLoadReward; }, 300));
    ASSERT_GT(session->adKit()->PendingEvents(), 0u);
    w->Destroy(&ads.gameObject());
    w->Step();
    EXPECT_EQ(SDKManager::Instance(), nullptr);
    EXPECT_EQ(session->adKit()->PendingEvents(), 0u);
    Steps(120);  // the load's second would be up: its listener's video is gone
}

TEST(AdSettingsFile, AMissingOrBadFileLogsOneLineAndGivesTheDefaults) {
    const auto dir = std::filesystem::temp_directory_path() / "velkaro-ads-settings";
    std::filesystem::create_directories(dir / "Data");
    eng::log::SetStderr(false);
    struct Case {
        const char* content;  // nullptr: no file
        bool logged;
        std::string appId;
        double fill;
    };
    const Case cases[] = {
        {nullptr, true, "velkaro-offline", 1.0},
        {"{not json", true, "velkaro-offline", 1.0},
        {"[1, 2]", true, "velkaro-offline", 1.0},
        {R"({"app_id": 7})", true, "velkaro-offline", 1.0},
        {R"({"app_id": "a", "fill_rate": 1.5})", true, "velkaro-offline", 1.0},
        {R"({"app_id": "a", "fill_rate": 0.25})", false, "a", 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(no file)");
        std::filesystem::remove(dir / "Data" / "ads.json");
        if (c.content) std::ofstream(dir / "Data" / "ads.json") << c.content;
        eng::Resources res(dir.string());
        eng::log::Capture log;
        AdSettings s = AdSettings::Load(&res);
        EXPECT_EQ(s.app_id, c.appId);
        EXPECT_EQ(s.app_name, "Velkaro");
        EXPECT_DOUBLE_EQ(s.fill_rate, c.fill);
        size_t lines = 0;
        for (auto& [level, text] : log.Lines())
            if (level >= eng::log::Level::Warning) ++lines;
        EXPECT_EQ(lines, c.logged ? 1u : 0u);
    }
    eng::log::SetStderr(true);
    std::filesystem::remove_all(dir);
}

}  // namespace
