/*
 * Loads rewarded videos in the background and carries each request from a screen to its outcome.
 * Awake reads the settings and initialises the kit, and Start runs the loader routine. A request
 * stores its steps in msgCache by kind and shows the video; the listeners then call Handle, which
 * moves the matching step to adQueue for Update to run.
 */
#include "ads/SDKManager.h"

#include <algorithm>
#include <utility>

#include "engine/adkit/OfflineAdKit.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "screens/Hud.h"
#include "screens/UIManager.h"

void SDKManager::Awake() {
    SingleBase::Awake();
    // Made before the settings are read and before the return for a world without a kit: dictStr
    // is written below, and requests use the wrappers either way.
    rewardAd = std::make_unique<RewardGameVideoAd>(*this);
    bannerAd = std::make_unique<BannerGameAd>(*this);

    const AdSettings s = AdSettings::Load(world().resources);
    app_id = s.app_id;
    app_name = s.app_name;
    reward_video_code = s.reward_video_code;
    up_banner_code = s.up_banner_code;
    user_id = s.user_id;
    reward_scenario_id = s.reward_scenario_id;
    banner_scenario_id = s.banner_scenario_id;
    custom_data_keys = s.custom_data_keys;
    fill_rate = s.fill_rate;
    rewardAd->dictStr = s.custom_data_value;

    kit_ = world().adKit;
    if (!kit_) {
        eng::log::Info("ad kit: none in this world, so no rewarded videos or banners");
        return;
    }
    if (auto* offline = dynamic_cast<eng::OfflineAdKit*>(kit_)) offline->fillRate = fill_rate;
    InitSDK();
}

void SDKManager::InitSDK() {
    userConfig = eng::AdUserConfig{};
    userConfig.logging = true;
    kit_->Initialise(app_id, app_name, userConfig);
}

void SDKManager::Start() {
    if (kit_) StartRoutine("LoadAdCache", LoadAdCache());
}

void SDKManager::OnDestroy() {
    SingleBase::OnDestroy();
    if (kit_) kit_->Reset();
    kit_ = nullptr;
}

float SDKManager::LoaderPause() const {
    float pause = wait;
    // With wait at 3, no failures give 3 s, two give 12 s, and five reach 96, which is cut to 60.
    for (int i = 0; rewardAd && i < rewardAd->loadStartFailures && pause < kMaxLoaderPause; ++i) pause *= 2;
    return std::min(pause, kMaxLoaderPause);
}

eng::Routine SDKManager::LoadAdCache() {
    for (;;) {
        co_await eng::Wait(LoaderPause());
        if (!rewardAd->rewardVideoAdLoadSuccess && !rewardAd->isLoadReward) {
            // Set before the call, because a load that cannot start clears the flag within it; set
            // afterwards, it would stay true and block further tries.
            rewardAd->isLoadReward = true;
            LoadAd();
        }
    }
}

void SDKManager::LoadAd() { rewardAd->LoadRewardAdH(); }

void SDKManager::Update(float) {
    // At most one tip and one outcome per frame, always on the main thread.
    if (!msgQueue.empty()) {
        std::string msg = std::move(msgQueue.front());
        msgQueue.pop_front();
        hud::Tip(msg, hud::TipKind::Refusal);  // the kit reports only what did not work
    }
    if (!adQueue.empty()) {
        auto step = std::move(adQueue.front());
        // Taken off the queue before it runs, so the step may queue more work.
        adQueue.pop_front();
        if (step) step();
    }
}

void SDKManager::SendAdMsg(ADMsgType type, std::function<void()> sucess, std::function<void()> fail) {
    auto it = msgCache.find(type);
    if (it != msgCache.end()) {
        it->second.sucess = std::move(sucess);
        it->second.fail = std::move(fail);
    } else {
        msgCache.emplace(type, MsgData(type, std::move(sucess), std::move(fail)));
    }
    // Set before the show, since the listeners pass msgType to Handle.
    rewardAd->msgType = type;
    rewardAd->ShowRewardAd();
}

void SDKManager::ShowAdVideo() { rewardAd->ShowRewardAd(); }

void SDKManager::LoadExpressBannerAd() { bannerAd->LoadBannerAd(); }

void SDKManager::CloseBannerAd() {
    bannerShown = false;
    if (kit_) kit_->CloseBanner();
}

void SDKManager::LogMsg(const std::string& msg) { msgQueue.push_back(msg); }

void SDKManager::Handle(ADMsgType type, bool isSucess) {
    auto it = msgCache.find(type);
    if (it == msgCache.end()) return;
    if (isSucess) {
        // Copied, not moved: the record stays, and a later ShowAdVideo uses the same steps again.
        if (it->second.sucess) adQueue.push_back(it->second.sucess);
    } else if (it->second.fail) {
        adQueue.push_back(it->second.fail);
    }
}
