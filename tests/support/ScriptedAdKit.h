#pragma once
// An ad kit for tests: records every call and delivers only the events a test fires by hand.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/adkit/AdKit.h"

class ScriptedAdKit : public eng::AdKit {
public:
    explicit ScriptedAdKit(eng::World& world) : AdKit(world) {}

    struct Init {
        std::string appId, appName;
        eng::AdUserConfig config;
    };
    std::vector<Init> inits;
    std::vector<eng::RewardVideoSlot> loads;
    std::vector<std::shared_ptr<eng::RewardVideoLoadListener>> loadListeners;
    std::vector<std::shared_ptr<eng::RewardVideoInteractionListener>> showListeners;
    std::vector<eng::BannerSlot> banners;
    std::vector<std::shared_ptr<eng::BannerLoadListener>> bannerLoadListeners;
    std::vector<std::shared_ptr<eng::BannerInteractionListener>> bannerInteractionListeners;
    int bannerCloses = 0;
    mutable int readyQueries = 0;
    /// What IsRewardVideoReady answers.
    bool ready = false;
    /// When set, the next LoadRewardVideo throws std::runtime_error with this message (once).
    std::string throwOnNextLoad;
    /// When set, every LoadRewardVideo throws std::runtime_error with this message.
    std::string throwOnEveryLoad;
    /// Calls of LoadRewardVideo, thrown or not.
    int loadTries = 0;

    void Initialise(const std::string& appId, const std::string& appName, const eng::AdUserConfig& config) override {
        inits.push_back({appId, appName, config});
    }
    void LoadRewardVideo(const eng::RewardVideoSlot& slot,
                         std::shared_ptr<eng::RewardVideoLoadListener> listener) override {
        ++loadTries;
        if (!throwOnEveryLoad.empty()) throw std::runtime_error(throwOnEveryLoad);
        if (!throwOnNextLoad.empty()) throw std::runtime_error(std::exchange(throwOnNextLoad, {}));
        loads.push_back(slot);
        loadListeners.push_back(std::move(listener));
    }
    bool IsRewardVideoReady() const override {
        ++readyQueries;
        return ready;
    }
    void ShowRewardVideo(std::shared_ptr<eng::RewardVideoInteractionListener> listener) override {
        showListeners.push_back(std::move(listener));
    }
    void LoadAndShowBanner(const eng::BannerSlot& slot, std::shared_ptr<eng::BannerLoadListener> load,
                           std::shared_ptr<eng::BannerInteractionListener> interaction) override {
        banners.push_back(slot);
        bannerLoadListeners.push_back(std::move(load));
        bannerInteractionListeners.push_back(std::move(interaction));
    }
    void CloseBanner() override { ++bannerCloses; }

    /// Queues `event` for the next step, as a real kit's event would arrive.
    void Fire(std::function<void()> event) { Post(std::move(event)); }
    /// The latest load's listener (nullptr before any load).
    eng::RewardVideoLoadListener* LastLoad() const {
        return loadListeners.empty() ? nullptr : loadListeners.back().get();
    }
    /// The latest show's listener (nullptr before any show).
    eng::RewardVideoInteractionListener* LastShow() const {
        return showListeners.empty() ? nullptr : showListeners.back().get();
    }
};
