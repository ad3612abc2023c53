#pragma once
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ads/AdListeners.h"
#include "ads/AdSettings.h"
#include "ads/BannerGameAd.h"
#include "ads/MsgData.h"
#include "ads/RewardGameVideoAd.h"
#include "engine/adkit/AdKit.h"
#include "engine/routine/Routine.h"
#include "framework/SingleBase.h"

/// The ad manager: initialises the world's ad kit, keeps a rewarded video loaded in the background, runs a
/// screen's request to watch one and hands the outcome back through a per-frame pump.
class SDKManager : public SingleBase<SDKManager> {
public:
    static constexpr std::string_view kName = "SDKManager";
    std::string_view TypeName() const override { return kName; }
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    bool Busy() const override { return !msgQueue.empty() || !adQueue.empty(); }
    void OnDestroy() override;

    /// Asks for a rewarded video; exactly one of the steps runs later from the pump, or neither.
    void SendAdMsg(ADMsgType type, std::function<void()> sucess, std::function<void()> fail);
    /// Shows the loaded video without a new request record.
    void ShowAdVideo();
    /// Starts a load of the rewarded video.
    void LoadAd();
    void LoadExpressBannerAd();
    void CloseBannerAd();
    /// Queues a message to show as a tip.
    void LogMsg(const std::string& msg);
    /// Queues the outcome of a request of this kind.
    void Handle(ADMsgType type, bool isSucess);  // name kept as stored and called

    /// The kit's user configuration, made at initialisation.
    eng::AdUserConfig userConfig;
    std::string app_id;
    std::string app_name;
    std::string reward_video_code;
    std::string up_banner_code;
    std::string user_id;
    std::string reward_scenario_id;
    std::string banner_scenario_id;
    std::array<std::string, 2> custom_data_keys;
    double fill_rate = 1.0;

    std::unique_ptr<RewardGameVideoAd> rewardAd;
    std::unique_ptr<BannerGameAd> bannerAd;
    /// The banner has been asked for and not closed since.
    bool bannerShown = false;

    std::deque<std::string> msgQueue;
    std::deque<std::function<void()>> adQueue;
    std::map<ADMsgType, MsgData> msgCache;
    /// The loader's pause, seconds.
    float wait = 3;
    /// The longest pause of the loader, seconds.
    static constexpr float kMaxLoaderPause = 60;
    /// The loader's pause before its next look: `wait`, doubled for every load in a row that could not
    /// start, at most kMaxLoaderPause.
    float LoaderPause() const;

    /// The world's ad-mediation kit, or nullptr in a world without one (videos and banners are off).
    eng::AdKit* kit() const { return kit_; }

private:
    void InitSDK();
    /// Every LoaderPause() seconds, starts a load when no video is cached and none is loading.
    eng::Routine LoadAdCache();

    // The world's, not ours: reset as the manager goes, so no kit event can reach a freed wrapper.
    eng::AdKit* kit_ = nullptr;
};
