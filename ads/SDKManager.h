#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"

/// The kind of an ad request; every request in the game is a Reward.
enum class ADMsgType : int { None = 0, Reward = 1 };

/// One request: the steps to run when the video is watched (sucess) or not (fail, optional).
struct MsgData {
    MsgData() = default;
    MsgData(ADMsgType t, std::function<void()> s, std::function<void()> f)
        : type(t), sucess(std::move(s)), fail(std::move(f)) {}
    ADMsgType type = ADMsgType::None;
    std::function<void()> sucess;  // name kept as stored and called
    std::function<void()> fail;
};

class BannerGameAd {
public:
    /// Loads and shows the banner.
    void LoadBannerAd();
};

/// The ad manager: keeps a rewarded video loaded, runs a screen's request to watch one and hands the
/// outcome back through a per-frame pump.
class SDKManager : public eng::Component {
public:
    std::string_view TypeName() const override { return "SDKManager"; }
    inline static SDKManager* Instance = nullptr;
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    /// Asks for a rewarded video; exactly one of the steps runs later from the pump, or neither.
    void SendAdMsg(ADMsgType type, std::function<void()> sucess, std::function<void()> fail);
    void LoadExpressBannerAd();
    void CloseBannerAd();
    /// Queues a message to show as a tip.
    void LogMsg(const std::string& msg);
    /// Queues the outcome of a request of this kind.
    void Handle(ADMsgType type, bool isSucess);

    BannerGameAd* bannerAd = &banner_;
    bool bannerShown = false;

    std::deque<std::string> msgQueue;
    std::deque<std::function<void()>> adQueue;
    std::map<ADMsgType, MsgData> msgCache;

private:
    BannerGameAd banner_;
};
