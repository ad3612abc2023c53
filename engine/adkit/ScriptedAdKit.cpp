/*
 * Each load, show or banner request appends its arguments and its listener to the vectors, and no
 * listener is called from here.
 */
#include "engine/adkit/ScriptedAdKit.h"

#include <stdexcept>
#include <utility>

namespace eng {

void ScriptedAdKit::Initialise(const std::string& appId, const std::string& appName, const AdUserConfig& config) {
    inits.push_back({appId, appName, config});
}

void ScriptedAdKit::LoadRewardVideo(const RewardVideoSlot& slot, std::shared_ptr<RewardVideoLoadListener> listener) {
    // The exchange empties the message before the throw, so the load after it goes through. A load
    // that throws is not recorded, which keeps loads and loadListeners the same length, index for
    // index.
    if (!throwOnNextLoad.empty()) throw std::runtime_error(std::exchange(throwOnNextLoad, {}));
    loads.push_back(slot);
    loadListeners.push_back(std::move(listener));
}

bool ScriptedAdKit::IsRewardVideoReady() const {
    // Counted even through a const call, as the counter is mutable.
    ++readyQueries;
    return ready;
}

void ScriptedAdKit::ShowRewardVideo(std::shared_ptr<RewardVideoInteractionListener> listener) {
    showListeners.push_back(std::move(listener));
}

void ScriptedAdKit::LoadAndShowBanner(const BannerSlot& slot, std::shared_ptr<BannerLoadListener> load,
                                      std::shared_ptr<BannerInteractionListener> interaction) {
    banners.push_back(slot);
    bannerLoadListeners.push_back(std::move(load));
    bannerInteractionListeners.push_back(std::move(interaction));
}

void ScriptedAdKit::CloseBanner() { ++bannerCloses; }

}  // namespace eng
