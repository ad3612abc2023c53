#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/adkit/AdKit.h"

namespace eng {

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
