/*
 * Turns the ad kit's load and show events into state the game can act on. Load events move the two
 * flags that the manager's loader checks before starting another load. Events of a shown video put
 * work in the manager's queues, which its per-frame update empties one entry at a time.
 */
#include "ads/AdListeners.h"

#include <string>

#include "ads/BannerGameAd.h"
#include "ads/RewardGameVideoAd.h"
#include "ads/SDKManager.h"
#include "engine/text/Text.h"

// A failed load is silent: the loader's next tick tries again.
void RewardVideoAdListener::OnLoadFailed(int, const std::string&) {
    ad->rewardVideoAdLoadSuccess = false;
    ad->isLoadReward = false;
}

// isLoadReward stays true here, so the loader starts no second load before OnCached.
void RewardVideoAdListener::OnLoaded() {}

void RewardVideoAdListener::OnCached() {
    ad->rewardVideoAdLoadSuccess = true;
    ad->isLoadReward = false;
}

void RewardAdInteractionListener::OnShown() { ad->rewardVideoAdLoadSuccess = false; }

void RewardAdInteractionListener::OnClosed() {
    ad->rewardVideoAdLoadSuccess = false;
    // Game work waits for the pump, like every other outcome.
    RewardGameVideoAd* video = ad;
    ad->manager().adQueue.push_back([video] { video->ReleaseLevelAfterVideo(); });
}

void RewardAdInteractionListener::OnRewardVerified(bool verified, const eng::RewardDetails&) {
    if (verified) ad->manager().Handle(ad->msgType, true);
}

void RewardAdInteractionListener::OnVideoSkipped() { ad->manager().Handle(ad->msgType, false); }

void RewardAdInteractionListener::OnShowFailed(int code, const std::string& message) {
    ad->manager().LogMsg(std::to_string(code) + ":" + eng::text::Tr(message));
    // Queued, not called: if the kit fails inside ShowRewardVideo, the hold is taken only after
    // this returns.
    RewardGameVideoAd* video = ad;
    ad->manager().adQueue.push_back([video] { video->ReleaseLevelAfterVideo(); });
}

void BannerAdCallback::OnLoadFailed(int code, const std::string& message) {
    ad->manager().LogMsg(std::to_string(code) + ":" + eng::text::Tr(message));
}
