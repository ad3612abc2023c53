#pragma once
#include <string>

#include "engine/adkit/AdKit.h"

class RewardGameVideoAd;
class BannerGameAd;

/// Results of a rewarded-video load: they move the wrapper's flags.
class RewardVideoAdListener : public eng::RewardVideoLoadListener {
public:
    explicit RewardVideoAdListener(RewardGameVideoAd* owner) : ad(owner) {}
    void OnLoadFailed(int code, const std::string& message) override;
    void OnLoaded() override;
    void OnCached() override;
    RewardGameVideoAd* ad;
};

/// Events of a shown rewarded video: the outcome goes to the manager's queues.
class RewardAdInteractionListener : public eng::RewardVideoInteractionListener {
public:
    explicit RewardAdInteractionListener(RewardGameVideoAd* owner) : ad(owner) {}
    void OnShown() override;
    void OnClosed() override;
    void OnRewardVerified(bool verified, const eng::RewardDetails& details) override;
    void OnVideoSkipped() override;
    void OnShowFailed(int code, const std::string& message) override;
    RewardGameVideoAd* ad;
};

/// Results of a banner load: only a failure is told to the player.
class BannerAdCallback : public eng::BannerLoadListener {
public:
    explicit BannerAdCallback(BannerGameAd* owner) : ad(owner) {}
    void OnLoadFailed(int code, const std::string& message) override;
    BannerGameAd* ad;
};

/// Events of a shown banner: the game does nothing with them.
class BannerAdInteractionCallback : public eng::BannerInteractionListener {
public:
    explicit BannerAdInteractionCallback(BannerGameAd* owner) : ad(owner) {}
    BannerGameAd* ad;
};
