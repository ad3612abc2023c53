#pragma once
#include <string>

#include "ads/MsgData.h"

class SDKManager;

/// The rewarded video: its two flags and the kit calls that load and show it; owned by the manager.
class RewardGameVideoAd {
public:
    explicit RewardGameVideoAd(SDKManager& manager) : manager_(manager) {}

    /// A video is loaded and cached, ready to show.
    bool rewardVideoAdLoadSuccess = false;
    /// A load has been started and has not yet reported back.
    bool isLoadReward = false;
    /// The value sent with the load's custom data.
    std::string dictStr;
    /// The kind of request the next show's outcome belongs to.
    ADMsgType msgType = ADMsgType::None;
    /// Loads in a row that could not start (the loader waits longer after each); 0 once one starts.
    int loadStartFailures = 0;

    /// Starts a load of the configured rewarded video.
    void LoadRewardAdH();
    /// Starts a load of the video with this ad-unit code (the flag is unused). An error starting it is
    /// logged, not shown (the player hears of videos only on asking for one), and clears isLoadReward,
    /// so the loader tries again, later each time (SDKManager::LoaderPause).
    void LoadRewardAd(const std::string& code, bool flag);
    /// Shows the cached video, or tips that none is ready.
    void ShowRewardAd();

    SDKManager& manager() const { return manager_; }
    /// The level holds still while a video shows over it (as the app would be paused under a real
    /// kit's video): the video is one of the level's pause holders, let go when the video is gone.
    void HoldLevelForVideo();
    void ReleaseLevelAfterVideo();

private:
    SDKManager& manager_;
};
