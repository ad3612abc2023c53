#include "ads/SDKManager.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "screens/UIManager.h"

namespace {
constexpr const char* kNotReady = "请先加载广告或等广告加载完成";
constexpr const char* kShowFailed = "1001:广告展示失败";
}  // namespace

void BannerGameAd::LoadBannerAd() {
    if (SDKManager::Instance) SDKManager::Instance->bannerShown = true;
}

std::optional<AdMode> SDKManager::ModeFromName(std::string_view name) {
    if (name == "watch") return AdMode::watch;
    if (name == "skip") return AdMode::skip;
    if (name == "fail") return AdMode::fail;
    if (name == "nofill") return AdMode::nofill;
    return std::nullopt;
}

void SDKManager::Awake() { Instance = this; }

void SDKManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SDKManager::Update(float) {
    // At most one tip and one outcome per frame, always on the main thread.
    if (!msgQueue.empty()) {
        std::string msg = std::move(msgQueue.front());
        msgQueue.pop_front();
        if (UIManager::Instance) UIManager::Instance->ShowTip(msg);
    }
    if (!adQueue.empty()) {
        auto step = std::move(adQueue.front());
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
    // A video already on screen is no video ready: the newer steps wait for its outcome.
    if (videoPlaying_ || mode == AdMode::nofill) {
        LogMsg(kNotReady);
        return;
    }
    switch (mode) {
        case AdMode::watch:
            videoPlaying_ = true;
            StartRoutine("PlayVideo", PlayVideo(type, 1.0, true));
            break;
        case AdMode::skip:
            videoPlaying_ = true;
            StartRoutine("PlayVideo", PlayVideo(type, 0.5, false));
            break;
        case AdMode::fail: LogMsg(kShowFailed); break;
        case AdMode::nofill: break;
    }
}

eng::Routine SDKManager::PlayVideo(ADMsgType type, double seconds, bool watched) {
    co_await eng::Wait(seconds);
    videoPlaying_ = false;
    Handle(type, watched);
}

void SDKManager::LoadExpressBannerAd() { bannerAd->LoadBannerAd(); }

void SDKManager::CloseBannerAd() { bannerShown = false; }

void SDKManager::LogMsg(const std::string& msg) { msgQueue.push_back(msg); }

void SDKManager::Handle(ADMsgType type, bool isSucess) {
    auto it = msgCache.find(type);
    if (it == msgCache.end()) return;
    if (isSucess) {
        if (it->second.sucess) adQueue.push_back(it->second.sucess);
    } else if (it->second.fail) {
        adQueue.push_back(it->second.fail);
    }
}
