// The offline kit: headless outcomes by setting, and the overlay a window shows, driven by widget clicks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/adkit/OfflineAdKit.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Ui.h"

namespace {

using Outcome = eng::OfflineAdKit::HeadlessOutcome;

// Every event any listener got, in order, as "name" or "name:code:message".
struct Journal {
    std::vector<std::string> events;
    bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

// Holds a reference to the fixture's journal, while the kit is given the listener by shared
// pointer. Load, show and banner events therefore land in one list, and tests can check their
// order across listeners.
struct LoadRec : eng::RewardVideoLoadListener {
    explicit LoadRec(Journal& journal) : j(journal) {}
    void OnLoadFailed(int code, const std::string& m) override {
        j.events.push_back("loadFailed:" + std::to_string(code) + ":" + m);
    }
    void OnLoaded() override { j.events.push_back("loaded"); }
    void OnCached() override { j.events.push_back("cached"); }
    Journal& j;
};

struct ShowRec : eng::RewardVideoInteractionListener {
    explicit ShowRec(Journal& journal) : j(journal) {}
    void OnShown() override { j.events.push_back("shown"); }
    void OnClosed() override { j.events.push_back("closed"); }
    // The reward's details are dropped, so tests see only the verdict: true is written as
    // "verified", false as "refused".
    void OnRewardVerified(bool v, const eng::RewardDetails&) override {
        j.events.push_back(v ? "verified" : "refused");
    }
    void OnVideoSkipped() override { j.events.push_back("skipped"); }
    void OnShowFailed(int code, const std::string& m) override {
        j.events.push_back("showFailed:" + std::to_string(code) + ":" + m);
    }
    void OnVideoComplete() override { j.events.push_back("complete"); }
    Journal& j;
};

// One object takes both banner roles, so tests pass the same pointer twice and get load and
// interaction events in one sequence. Only the three events below are journalled.
struct BannerRec : eng::BannerLoadListener, eng::BannerInteractionListener {
    explicit BannerRec(Journal& journal) : j(journal) {}
    void OnLoaded() override { j.events.push_back("bannerLoaded"); }
    void OnShown() override { j.events.push_back("bannerShown"); }
    void OnClicked() override { j.events.push_back("bannerClicked"); }
    Journal& j;
};

class OfflineKit : public ::testing::Test {
protected:
    void SetUp() override {
        eng::RegisterEngineComponents();
        eng::InstallEngineSystems(w);
    }
    // The headless flag is set before the kit is built on the world. Calling this again swaps in a
    // fresh kit with default settings, but leaves the journal as it was, so tests that loop clear
    // it themselves.
    void Make(bool headless) {
        w.headless = headless;
        kit = std::make_unique<eng::OfflineAdKit>(w);
        kit->Initialise("app", "Velkaro", {true});
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) w.Step();
    }
    eng::RewardVideoSlot Slot() const { return {"unit", "user", "scene", {{"a", "x"}, {"b", "x"}}}; }
    void Load() { kit->LoadRewardVideo(Slot(), std::make_shared<LoadRec>(j)); }
    void Show() { kit->ShowRewardVideo(std::make_shared<ShowRec>(j)); }
    /// Loads and waits until cached.
    void Cache() {
        Load();
        Steps(60);
        // A failed ASSERT returns only from this helper, not from the test, and the journal then
        // keeps the load events.
        ASSERT_TRUE(kit->IsRewardVideoReady());
        j.events.clear();
    }
    // The queued action is handled inside the one step taken here. Kit events caused by the click
    // arrive a step later, so callers step once more before checking the journal.
    void Click(const std::string& path) {
        eng::WidgetAction a;
        a.path = path;
        w.input().QueueWidgetAction(a);
        w.Step();
    }
    eng::GameObject* Obj(const std::string& path) const { return w.Find(std::string("AdKitCanvas/") + path); }

    // Declared before the kit so that it is destroyed after it: the kit is built on this world.
    eng::World w;
    std::unique_ptr<eng::OfflineAdKit> kit;
    Journal j;
};

TEST_F(OfflineKit, ALoadCachesAfterOneSecondAndNothingArrivesInsideTheCall) {
    Make(true);
    Load();
    EXPECT_TRUE(j.events.empty());
    // One second is 60 steps: nothing after 59, then "loaded" and "cached" together on the 60th.
    Steps(59);
    EXPECT_TRUE(j.events.empty());
    EXPECT_FALSE(kit->IsRewardVideoReady());
    w.Step();
    EXPECT_EQ(j.events, (std::vector<std::string>{"loaded", "cached"}));
    EXPECT_TRUE(kit->IsRewardVideoReady());
}

TEST_F(OfflineKit, HeadlessOutcomesFollowTheSetting) {
    struct Case {
        Outcome outcome;
        int steps;  // from the show to the last event
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {Outcome::watch, 300, {"shown", "complete", "verified", "closed"}},
        {Outcome::skip, 60, {"shown", "skipped", "closed"}},
        {Outcome::fail, 1, {"showFailed:1001:广告展示失败"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.outcome));
        // A new kit per case, so neither the outcome nor a cached video carries over from the one
        // before.
        Make(true);
        kit->headlessOutcome = c.outcome;
        Cache();
        Show();
        EXPECT_FALSE(kit->IsRewardVideoReady()) << "a show uses the video up";
        // Stops one step short, where the list must still be incomplete. For the failing case this
        // is zero steps, which proves that the failure is not delivered inside the show call
        // itself.
        Steps(c.steps - 1);
        EXPECT_NE(j.events, c.events);
        w.Step();
        EXPECT_EQ(j.events, c.events);
        EXPECT_FALSE(kit->VideoShowing());
        // Longer than the 300 steps of a fully watched video, so a late or repeated event would be
        // caught.
        Steps(400);
        EXPECT_EQ(j.events, c.events) << "nothing more";
        EXPECT_EQ(w.Find("AdKitCanvas"), nullptr) << "no window, no overlay";
        j.events.clear();
    }
}

TEST_F(OfflineKit, NoFillAndAFillRateOfZeroFailEveryLoad) {
    // The first pass sets the outcome to no fill, the second only the rate to 0. Since the kit is
    // rebuilt in between, each setting is shown to fail the load on its own.
    for (bool byRate : {false, true}) {
        Make(true);
        if (byRate)
            kit->fillRate = 0;
        else
            kit->headlessOutcome = Outcome::nofill;
        Load();
        Steps(60);
        EXPECT_EQ(j.events, (std::vector<std::string>{"loadFailed:2001:无填充"}));
        EXPECT_FALSE(kit->IsRewardVideoReady());
        j.events.clear();
        Show();
        w.Step();
        ASSERT_EQ(j.events.size(), 1u);
        // A search from the end limited to position 0 is a prefix test; the code and message are
        // left open.
        EXPECT_EQ(j.events[0].rfind("showFailed:", 0), 0u) << "nothing cached to show";
        j.events.clear();
    }
}

TEST_F(OfflineKit, ALoadThatCannotStartThrows) {
    w.headless = true;
    eng::OfflineAdKit raw(w);
    EXPECT_THROW(raw.LoadRewardVideo(Slot(), std::make_shared<LoadRec>(j)), std::logic_error);
    raw.Initialise("app", "Velkaro", {});
    eng::RewardVideoSlot noCode = Slot();
    noCode.unitCode.clear();
    EXPECT_THROW(raw.LoadRewardVideo(noCode, std::make_shared<LoadRec>(j)), std::invalid_argument);
    // Neither refused load may leave an event behind, or a listener would hear of a load that
    // never started.
    EXPECT_EQ(raw.PendingEvents(), 0u);
}

TEST_F(OfflineKit, TheOverlaySkipsOrClosesByItsButtons) {
    Make(false);
    // A game canvas with a button under the overlay.
    eng::GameObject* game = w.CreateObject("Canvas");
    game->AddComponent<eng::Canvas>();
    eng::GameObject* under = w.CreateObject("under", game);
    // Covers the whole 1125 x 2436 canvas, so any pointer the overlay let through would hit this
    // button.
    under->AddComponent<eng::RectTransform>()->sizeDelta = {1125, 2436};
    under->AddComponent<eng::Image>();
    int underClicks = 0;
    under->AddComponent<eng::Button>()->AddListener([&] { ++underClicks; });

    Cache();
    Show();
    eng::GameObject* video = Obj("video");
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->ActiveInHierarchy());
    EXPECT_EQ(w.Find("AdKitCanvas")->GetComponent<eng::Canvas>()->sortingOrder, 100);
    auto countdown = [&] { return Obj("video/countdown/Text")->GetComponent<eng::Text>()->text; };
    EXPECT_EQ(countdown(), "广告 5 秒");
    EXPECT_TRUE(Obj("video/skip")->ActiveSelf());
    EXPECT_FALSE(Obj("video/close")->ActiveSelf());
    EXPECT_EQ(Obj("video/skip/Text")->GetComponent<eng::Text>()->text, "跳过");
    // A pointer anywhere lands on the overlay, never on the game under it.
    auto* ui = w.GetSystem<eng::UiSystem>();
    for (eng::Vec2 p : {eng::Vec2{562, 1218}, eng::Vec2{20, 20}, eng::Vec2{1100, 2400}}) {
        eng::GameObject* hit = ui->HitTest(w, p);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Path().rfind("AdKitCanvas/", 0), 0u) << hit->Path();
    }
    // Down and up at the canvas centre within one step make a full click, which the button
    // underneath must not receive.
    w.input().QueuePointer({eng::PointerInput::Kind::Down, {562, 1218}});
    w.input().QueuePointer({eng::PointerInput::Kind::Up, {562, 1218}});
    w.Step();
    EXPECT_EQ(underClicks, 0);

    // With the pointer step above this makes 60 steps since the show, so the countdown goes from 5
    // to 4.
    Steps(59);
    EXPECT_EQ(countdown(), "广告 4 秒");
    EXPECT_EQ(j.events, (std::vector<std::string>{"shown"}));
    Click("AdKitCanvas/video/skip");
    EXPECT_FALSE(video->ActiveSelf());
    EXPECT_EQ(j.events, (std::vector<std::string>{"shown"})) << "the click's events come at the next step";
    w.Step();
    EXPECT_EQ(j.events, (std::vector<std::string>{"shown", "skipped", "closed"}));
    EXPECT_FALSE(kit->VideoShowing());

    // Watched to the end: the countdown gives way to the close button.
    j.events.clear();
    Cache();
    Show();
    // The pointer from the first show is still good: the overlay is hidden and shown again, not
    // rebuilt.
    ASSERT_TRUE(video->ActiveSelf());
    EXPECT_EQ(countdown(), "广告 5 秒");
    // Five seconds are 300 steps; at 299 the close button must still be hidden.
    Steps(299);
    EXPECT_FALSE(Obj("video/close")->ActiveSelf());
    w.Step();
    EXPECT_EQ(countdown(), "广告 0 秒");
    EXPECT_TRUE(Obj("video/close")->ActiveSelf());
    EXPECT_FALSE(Obj("video/skip")->ActiveSelf());
    w.Step();
    EXPECT_EQ(j.events, (std::vector<std::string>{"shown", "complete"}));
    // The reward is verified only once the player closes the finished video, not when the
    // countdown ends.
    Click("AdKitCanvas/video/close");
    w.Step();
    EXPECT_EQ(j.events, (std::vector<std::string>{"shown", "complete", "verified", "closed"}));
    EXPECT_FALSE(video->ActiveInHierarchy());
    EXPECT_EQ(ui->HitTest(w, {562, 1218}), under);
    EXPECT_EQ(underClicks, 0);
}

TEST_F(OfflineKit, TheBannerIsAStripAtTheBottomWhileShown) {
    Make(false);
    auto rec = std::make_shared<BannerRec>(j);
    kit->LoadAndShowBanner({"banner", "scene", 600, 90}, rec, rec);
    EXPECT_FALSE(kit->BannerShowing());
    w.Step();
    EXPECT_TRUE(kit->BannerShowing());
    EXPECT_EQ(j.events, (std::vector<std::string>{"bannerLoaded", "bannerShown"}));
    eng::GameObject* strip = Obj("banner");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->ActiveInHierarchy());
    eng::UiPlacement at;
    ASSERT_TRUE(eng::PlaceInCanvas(*strip, &at));
    // Canvas coordinates start at the centre with y upwards, so the bottom edge of a 2436 high
    // canvas lies at -1218.
    const eng::Vec2 bottomLeft = at.toCanvas.Apply({at.rect.x, at.rect.y});
    EXPECT_FLOAT_EQ(at.rect.w, 600);
    EXPECT_FLOAT_EQ(at.rect.h, 90);
    EXPECT_FLOAT_EQ(bottomLeft.y, -2436.0f / 2);
    EXPECT_EQ(Obj("banner/Text")->GetComponent<eng::Text>()->text, "广告");
    Click("AdKitCanvas/banner");
    w.Step();
    EXPECT_TRUE(j.Has("bannerClicked"));

    kit->CloseBanner();
    EXPECT_FALSE(strip->ActiveSelf());
    // A banner closed before it loaded never shows.
    j.events.clear();
    kit->LoadAndShowBanner({"banner", "scene", 600, 90}, rec, rec);
    // Closing before the first step must cancel the queued load, so neither banner event arrives.
    kit->CloseBanner();
    Steps(5);
    EXPECT_TRUE(j.events.empty());
    EXPECT_FALSE(strip->ActiveSelf());
}

TEST_F(OfflineKit, AKitGoneWithEventsQueuedDeliversNothingAndTakesItsCanvas) {
    Make(false);
    auto rec = std::make_shared<BannerRec>(j);
    kit->LoadAndShowBanner({"banner", "scene", 600, 90}, rec, rec);
    w.Step();
    // Leaves a load under way when the kit goes; the 90 steps below run past the 60 it would have
    // needed.
    Load();
    kit.reset();
    Steps(90);
    EXPECT_EQ(j.events, (std::vector<std::string>{"bannerLoaded", "bannerShown"}));
    EXPECT_EQ(w.Find("AdKitCanvas"), nullptr);
}

TEST_F(OfflineKit, AResetDropsQueuedEventsAndTheVideoOnScreenAndTheKitGoesOn) {
    Make(false);
    Cache();
    auto rec = std::make_shared<BannerRec>(j);
    kit->LoadAndShowBanner({"banner", "scene", 600, 90}, rec, rec);
    Show();
    Load();
    // The video is on screen as soon as it is asked for, though its "shown" event is still queued
    // along with the banner's and the new load's.
    ASSERT_TRUE(kit->VideoShowing());
    kit->Reset();
    Steps(400);
    // The message is evaluated only on failure, when the list has a first entry to print.
    EXPECT_TRUE(j.events.empty()) << j.events.front();
    EXPECT_FALSE(kit->VideoShowing());
    EXPECT_FALSE(kit->BannerShowing());
    EXPECT_EQ(w.Find("AdKitCanvas"), nullptr);
    // Works without another Initialise: the reset keeps the kit's set-up, and the next show builds
    // the canvas anew.
    Cache();
    Show();
    Steps(2);
    EXPECT_EQ(j.events, (std::vector<std::string>{"shown"}));
    EXPECT_NE(w.Find("AdKitCanvas/video"), nullptr);
}

}  // namespace
