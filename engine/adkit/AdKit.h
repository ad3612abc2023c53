#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace eng {

class GameObject;
class Text;
class RectTransform;

/// The kit's user configuration, given at initialisation.
struct AdUserConfig {
    bool logging = false;  ///< the kit writes its own diagnostic lines
};

/// What to load as a rewarded video.
struct RewardVideoSlot {
    std::string unitCode;                           ///< the ad-unit code of the rewarded video
    std::string userId;                             ///< the player as the ad platform knows them
    std::string scenarioId;                         ///< where in the game the video is offered
    std::map<std::string, std::string> customData;  ///< ad-network name -> value passed through
};

/// What to load and show as a banner.
struct BannerSlot {
    std::string unitCode;
    std::string scenarioId;
    int width = 600;  ///< image size, kit pixels
    int height = 90;
};

/// The details a verified reward comes with.
struct RewardDetails {
    std::string rewardName;
    int rewardAmount = 0;
};

/// Results of a rewarded-video load. Every event arrives on the main thread, at a later world step.
class RewardVideoLoadListener {
public:
    virtual ~RewardVideoLoadListener() = default;
    /// The load failed; `code` is the kit's error number.
    virtual void OnLoadFailed(int /*code*/, const std::string& /*message*/) {}
    /// The video's description arrived (not yet playable).
    virtual void OnLoaded() {}
    /// The video is cached and can be shown.
    virtual void OnCached() {}
};

/// Events of a rewarded video being shown.
class RewardVideoInteractionListener {
public:
    virtual ~RewardVideoInteractionListener() = default;
    virtual void OnShown() {}
    virtual void OnClosed() {}
    /// The reward's verdict: true when the player earned it.
    virtual void OnRewardVerified(bool /*verified*/, const RewardDetails& /*details*/) {}
    /// The verdict alone, for networks that send no details.
    virtual void OnRewardVerifiedNoDetails(bool /*verified*/) {}
    virtual void OnVideoSkipped() {}
    virtual void OnShowFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnRenderFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnBarClicked() {}
    virtual void OnVideoComplete() {}
    virtual void OnVideoError() {}
    virtual void OnFillFailed(int /*code*/, const std::string& /*message*/) {}
};

/// Results of a banner load.
class BannerLoadListener {
public:
    virtual ~BannerLoadListener() = default;
    virtual void OnLoadFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnLoaded() {}
    virtual void OnFillFailed(int /*code*/, const std::string& /*message*/) {}
};

/// Events of a shown banner.
class BannerInteractionListener {
public:
    virtual ~BannerInteractionListener() = default;
    virtual void OnClicked() {}
    virtual void OnDismissed() {}
    virtual void OnShown() {}
};

/// An ad-mediation kit. Calls return at once; their results reach the listeners as events queued
/// by the kit and delivered at the input phase of a later world step, never inside the call.
class AdKit {
public:
    /// Hooks the kit into `world`'s steps (installs the delivery system once per world).
    explicit AdKit(World& world);
    virtual ~AdKit();
    AdKit(const AdKit&) = delete;
    AdKit& operator=(const AdKit&) = delete;

    /// Starts the kit with the platform's application id and the application's name.
    virtual void Initialise(const std::string& appId, const std::string& appName, const AdUserConfig& config) = 0;
    /// Starts loading a rewarded video; may throw when the load cannot even start.
    virtual void LoadRewardVideo(const RewardVideoSlot& slot, std::shared_ptr<RewardVideoLoadListener> listener) = 0;
    /// True when a cached rewarded video can be shown now.
    virtual bool IsRewardVideoReady() const = 0;
    /// Shows the cached rewarded video (it is used up by the show).
    virtual void ShowRewardVideo(std::shared_ptr<RewardVideoInteractionListener> listener) = 0;
    /// Loads a banner and shows it once loaded; it stays until CloseBanner.
    virtual void LoadAndShowBanner(const BannerSlot& slot, std::shared_ptr<BannerLoadListener> load,
                                   std::shared_ptr<BannerInteractionListener> interaction) = 0;
    /// Removes the banner (a banner still loading is dropped).
    virtual void CloseBanner() = 0;

    /// Events queued and not yet delivered.
    size_t PendingEvents() const { return pending_.size(); }

protected:
    /// Queues an event for delivery at the first step after this one, `delay` seconds of world time
    /// from now at the earliest.
    void Post(std::function<void()> event, double delay = 0);
    /// Runs once per step at the input phase, before the due events are delivered.
    virtual void Advance() {}
    World& world() const { return world_; }
    /// A handle that reads null once the kit is gone (for widget callbacks that may outlive it).
    std::weak_ptr<AdKit*> Link() const { return link_; }

private:
    friend class AdKitSystem;
    void Deliver();
    struct Pending {
        double due;     // world seconds
        int64_t after;  // delivered only in steps after this frame
        uint64_t seq;   // posting order among events due together
        std::function<void()> event;
    };
    World& world_;
    std::vector<Pending> pending_;
    uint64_t nextSeq_ = 0;
    std::shared_ptr<AdKit*> link_;  // the delivery system's view of this kit; nulled on destruction
};

/// Delivers every kit's due events at the input phase of each step, on the main thread.
class AdKitSystem : public System {
public:
    void OnPhase(StepPhase phase, World& world) override;
    /// The world's system, installed on first use.
    static AdKitSystem& Of(World& world);

private:
    friend class AdKit;
    std::vector<std::shared_ptr<AdKit*>> kits_;
};

/// The kit the game ships with: no network. Loads fill after one second of world time (by the fill
/// rate); in a window a video is a full-screen overlay on its own top canvas with a countdown, a
/// skip button and, once the countdown ends, a close button; without one the outcome is a setting.
class OfflineAdKit : public AdKit {
public:
    /// How a shown video ends in a world without a window.
    enum class HeadlessOutcome {
        watch,   ///< watched: reward verified and closed 5 s after the show
        skip,    ///< skipped 1 s after the show, then closed
        fail,    ///< the show fails at once (code 1001)
        nofill,  ///< every load fails (code 2001 "无填充")
    };
    explicit OfflineAdKit(World& world);
    ~OfflineAdKit() override;

    /// Share of loads that fill, 0..1 (drawn from the world's random source only when below 1).
    double fillRate = 1.0;
    HeadlessOutcome headlessOutcome = HeadlessOutcome::watch;
    /// World seconds from a load to its cached event.
    static constexpr double kLoadSeconds = 1.0;
    /// Length of a video: the countdown, and a headless watch.
    static constexpr int kVideoSeconds = 5;
    /// World seconds before a headless skip.
    static constexpr double kHeadlessSkipSeconds = 1.0;
    /// The canvas's sorting order: above every game canvas.
    static constexpr int kSortingOrder = 100;
    /// Name of the kit's top-level canvas object ("AdKitCanvas/video/skip", ".../close", "AdKitCanvas/banner").
    static constexpr const char* kCanvasName = "AdKitCanvas";

    void Initialise(const std::string& appId, const std::string& appName, const AdUserConfig& config) override;
    void LoadRewardVideo(const RewardVideoSlot& slot, std::shared_ptr<RewardVideoLoadListener> listener) override;
    bool IsRewardVideoReady() const override { return cached_ > 0; }
    void ShowRewardVideo(std::shared_ptr<RewardVideoInteractionListener> listener) override;
    void LoadAndShowBanner(const BannerSlot& slot, std::shared_ptr<BannerLoadListener> load,
                           std::shared_ptr<BannerInteractionListener> interaction) override;
    void CloseBanner() override;

    /// A video is on screen (its overlay up, or a headless one running).
    bool VideoShowing() const { return bool(showing_); }
    /// The banner strip is on screen.
    bool BannerShowing() const { return bannerShown_; }
    bool Initialised() const { return initialised_; }

protected:
    void Advance() override;

private:
    GameObject* CanvasRoot();
    void BuildOverlay();
    void EndVideo(bool watched);
    void ShowBannerStrip(bool shown);

    bool initialised_ = false;
    bool logging_ = false;
    int cached_ = 0;  // videos cached and not yet shown
    std::shared_ptr<RewardVideoInteractionListener> showing_;
    double showStart_ = 0;
    bool countdownDone_ = false;
    bool bannerShown_ = false;
    uint64_t bannerGeneration_ = 0;  // a close outdates the loads before it
    std::shared_ptr<BannerInteractionListener> bannerInteraction_;
    Ref<GameObject> canvas_;
    Ref<GameObject> overlay_;
    Ref<GameObject> banner_;
    Ref<Text> countdown_;
    Ref<GameObject> close_;
    Ref<GameObject> skip_;
    std::vector<Ref<RectTransform>> bars_;
};

/// A kit for tests: records every call and delivers only the events a test fires by hand.
class ScriptedAdKit : public AdKit {
public:
    explicit ScriptedAdKit(World& world) : AdKit(world) {}

    struct Init {
        std::string appId, appName;
        AdUserConfig config;
    };
    std::vector<Init> inits;
    std::vector<RewardVideoSlot> loads;
    std::vector<std::shared_ptr<RewardVideoLoadListener>> loadListeners;
    std::vector<std::shared_ptr<RewardVideoInteractionListener>> showListeners;
    std::vector<BannerSlot> banners;
    std::vector<std::shared_ptr<BannerLoadListener>> bannerLoadListeners;
    std::vector<std::shared_ptr<BannerInteractionListener>> bannerInteractionListeners;
    int bannerCloses = 0;
    mutable int readyQueries = 0;
    /// What IsRewardVideoReady answers.
    bool ready = false;
    /// When set, the next LoadRewardVideo throws std::runtime_error with this message (once).
    std::string throwOnNextLoad;

    void Initialise(const std::string& appId, const std::string& appName, const AdUserConfig& config) override;
    void LoadRewardVideo(const RewardVideoSlot& slot, std::shared_ptr<RewardVideoLoadListener> listener) override;
    bool IsRewardVideoReady() const override;
    void ShowRewardVideo(std::shared_ptr<RewardVideoInteractionListener> listener) override;
    void LoadAndShowBanner(const BannerSlot& slot, std::shared_ptr<BannerLoadListener> load,
                           std::shared_ptr<BannerInteractionListener> interaction) override;
    void CloseBanner() override;

    /// Queues `event` for the next step, as a real kit's event would arrive.
    void Fire(std::function<void()> event) { Post(std::move(event)); }
    /// The latest load's listener (nullptr before any load).
    RewardVideoLoadListener* LastLoad() const { return loadListeners.empty() ? nullptr : loadListeners.back().get(); }
    /// The latest show's listener (nullptr before any show).
    RewardVideoInteractionListener* LastShow() const {
        return showListeners.empty() ? nullptr : showListeners.back().get();
    }
};

}  // namespace eng
