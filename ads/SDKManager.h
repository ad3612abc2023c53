#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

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

/// How a rewarded video ends when no person is there to watch it (the program's --ads flag).
enum class AdMode { watch, skip, fail, nofill };

/// The ad manager: keeps a rewarded video loaded, runs a screen's request to watch one and hands the
/// outcome back through a per-frame pump.
class SDKManager : public eng::Component {
public:
    std::string_view TypeName() const override { return "SDKManager"; }
    inline static SDKManager* Instance = nullptr;
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    /// How videos end: watched to the reward after 1 s, skipped after 0.5 s, failing to show, or not
    /// loaded. Set once by the program before the world is built; default watch.
    inline static AdMode mode = AdMode::watch;
    /// "watch", "skip", "fail" or "nofill"; nullopt for anything else.
    static std::optional<AdMode> ModeFromName(std::string_view name);

    /// Asks for a rewarded video; exactly one of the steps runs later from the pump, or neither.
    void SendAdMsg(ADMsgType type, std::function<void()> sucess, std::function<void()> fail);
    void LoadExpressBannerAd();
    void CloseBannerAd();
    /// Queues a message to show as a tip.
    void LogMsg(const std::string& msg);
    /// Queues the outcome of a request of this kind.
    void Handle(ADMsgType type, bool isSucess);  // name kept as stored and called

    BannerGameAd* bannerAd = &banner_;
    bool bannerShown = false;

    std::deque<std::string> msgQueue;
    std::deque<std::function<void()>> adQueue;
    std::map<ADMsgType, MsgData> msgCache;

    /// True while a video is on screen (its outcome not yet reported).
    bool VideoPlaying() const { return videoPlaying_; }

private:
    /// A video that ends after `seconds` of world time, watched or skipped.
    eng::Routine PlayVideo(ADMsgType type, double seconds, bool watched);

    BannerGameAd banner_;
    bool videoPlaying_ = false;
};
