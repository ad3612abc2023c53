#include "ads/RewardGameVideoAd.h"

#include "board/GameManager.h"

#include <exception>
#include <memory>

#include "ads/AdListeners.h"
#include "ads/SDKManager.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"

namespace {
// Shown as a tip, which looks it up in the catalogue.
// box: TipUI Text
constexpr const char* kNotReady = eng::text::N_("请先加载广告或等广告加载完成");
}  // namespace

void RewardGameVideoAd::LoadRewardAdH() { LoadRewardAd(manager_.reward_video_code, false); }

void RewardGameVideoAd::LoadRewardAd(const std::string& code, bool) {
    eng::AdKit* kit = manager_.kit();
    eng::RewardVideoSlot slot;
    slot.unitCode = code;
    slot.userId = manager_.user_id;
    slot.scenarioId = manager_.reward_scenario_id;
    for (const std::string& key : manager_.custom_data_keys) slot.customData[key] = dictStr;
    // A load that cannot start sends no event, and the kit's events are what clear the loading
    // flag: clear it here, or the loader would never try again. The kit's words are for the log:
    // shown as a tip they would cover every screen at each try.
    auto failed = [this](const std::string& why) {
        isLoadReward = false;
        ++loadStartFailures;
        eng::log::Warning("rewarded video load did not start: " + why + "; next try in " +
                          std::to_string(int(manager_.LoaderPause())) + " s");
    };
    if (!kit) {
        failed("no ad kit");
        return;
    }
    try {
        kit->LoadRewardVideo(slot, std::make_shared<RewardVideoAdListener>(this));
        loadStartFailures = 0;
    } catch (const std::exception& e) {
        failed(e.what());
    } catch (...) {
        failed("unknown error");
    }
}

void RewardGameVideoAd::ShowRewardAd() {
    eng::AdKit* kit = manager_.kit();
    if (!rewardVideoAdLoadSuccess || !kit || !kit->IsRewardVideoReady()) {
        manager_.LogMsg(kNotReady);
        return;
    }
    kit->ShowRewardVideo(std::make_shared<RewardAdInteractionListener>(this));
    rewardVideoAdLoadSuccess = false;
    HoldLevelForVideo();
}

void RewardGameVideoAd::HoldLevelForVideo() {
    // The video holds a level under way, paused or not, so that one paused meanwhile stays paused
    // when the video goes. Between levels (the result screens' videos) there is nothing to hold.
    auto* gm = GameManager::Instance();
    if (gm && gm->Phase() == LevelPhase::running) gm->Pause(PauseHolder::Video);
}

void RewardGameVideoAd::ReleaseLevelAfterVideo() {
    if (auto* gm = GameManager::Instance()) gm->Resume(PauseHolder::Video);
}
