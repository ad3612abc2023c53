#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace eng {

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

    /// Drops every queued event, with the listeners it holds, and takes down what the kit shows: the
    /// kit's user calls it as it goes, so that nothing reaches its listeners afterwards. The kit stays
    /// usable (what it has cached stays cached).
    virtual void Reset() { pending_.clear(); }

    /// Events queued and not yet delivered.
    size_t PendingEvents() const { return pending_.size(); }

protected:
    /// Queues an event for delivery at the first step after this one, `delay` seconds of world time
    /// from now at the earliest.
    void Post(std::function<void()> event, double delay = 0);
    /// Runs once per step at the input phase, before the due events are delivered.
    virtual void Advance() {}
    /// True while Advance has something to do in every step (a video being shown).
    virtual bool Advancing() const { return false; }
    /// The first frame, `from` or later, that delivers an event; INT64_MAX for none.
    int64_t NextDueFrame(int64_t from) const;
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
    /// The first frame an event falls due in, or now while a kit shows something that moves.
    int64_t NextBusyFrame(const World& world, int64_t from) const override;
    /// The world's system, installed on first use.
    static AdKitSystem& Of(World& world);

private:
    friend class AdKit;
    std::vector<std::shared_ptr<AdKit*>> kits_;
};

}  // namespace eng
