#include "screens/WinUI.h"

#include <cmath>
#include <memory>
#include <string>

#include "ads/SDKManager.h"
#include "battle/EnemyManager.h"
#include "board/GameManager.h"
#include "engine/core/World.h"
#include "engine/text/Text.h"
#include "engine/tween/Tween.h"
#include "framework/AudioManager.h"
#include "progress/RoleManaager.h"
#include "screens/Hud.h"
#include "screens/MainUI.h"
#include "screens/ScreenLinks.h"
#include "screens/UIManager.h"
#include "screens/UiTweens.h"

void WinUI::Awake() {
    SetFocus({"bg/btnNext", "bg/btnAd", "bg/btnStrengthen"});
    // The level is over: a pause panel left open over it closes (its banner first, before ours).
    hud::ClosePausePanel();
    if (SDKManager::Instance()) SDKManager::Instance()->LoadExpressBannerAd();
}

void WinUI::AddEvent() {
    using P = const eng::PointerEventData&;
    AddHandler("bg/btnStrengthen", &UIEventTrigger::onClick, "OnBtnStrengthen",
               [this](eng::GameObject*, P) { OnBtnStrengthen(); });
    AddHandler("bg/btnAd", &UIEventTrigger::onClick, "OnBtnAd", [this](eng::GameObject*, P) { OnBtnAd(); });
    AddHandler("bg/btnNext", &UIEventTrigger::onClick, "OnBtnNext", [this](eng::GameObject*, P) { OnBtnNext(); });
    AddHandler("bg/grid/gold", &UIEventTrigger::onClick, "OnGold", [this](eng::GameObject*, P) { OnGold(); });
    AddHandler("bg/grid/prop", &UIEventTrigger::onClick, "OnProp", [this](eng::GameObject*, P) { OnProp(); });
}

void WinUI::RemoveEvent() { RemoveHandlers(); }

void WinUI::InitReward(int _goldNum, int _propIndex) {
    if (auto* bg = Find<eng::RectTransform>("bg")) ui_tween::AnchorY(bg, 0, 0.5f, eng::Ease::OutBack);
    // box: WinUI bg/score
    SetText("bg/score", eng::text::Say("得分：{0}", {std::to_string(RoleManaager::Instance()->Score->Value())}));
    CountUp("bg/grid/gold/Num", _goldNum);
    // The level's music gives way to a fanfare of our own.
    sound::StopMusic();
    sound::Effect("victory");
    propIndex = _propIndex;
    if (auto* icon = Find<eng::Image>("bg/grid/prop/icon")) icon->SetSprite(RoleManaager::getPropIcon(propIndex));
    SetText("bg/grid/prop/Num", "1");
}

void WinUI::CountUp(const std::string& path, int to) {
    auto* label = Find<eng::Text>(path);
    if (!label) return;
    // The number shown a fraction p of the way through the count; it starts at 0.
    auto shown = [to](float p) { return std::to_string(int(std::lround(float(to) * p))); };
    label->text = shown(0);
    // While the panel slides in: done within its half second, so the panel shows the full sum at rest.
    eng::Ref<eng::Text> ref(label);
    auto t = std::make_unique<eng::Tween>(&label->gameObject(), 0.45f, nullptr, [ref, shown](float p) {
        if (auto* l = ref.Get()) l->text = shown(p);
    });
    t->SetDelay(0.05f);
    world().tweens().Play(std::move(t));
}

void WinUI::OnBtnStrengthen() {
    PlaySound("btn");
    screen_links::OpenStrengthen(false);
}

void WinUI::GoOn() {
    leaving_ = true;
    // The result is stored as it is taken: a closed tab or a crash in the next level keeps it.
    RoleManaager* role = RoleManaager::Instance();
    role->UnLockNextLevel();
    role->Save();
    screen_links::StartLevel(true);
    Close();
    if (SDKManager::Instance()) SDKManager::Instance()->CloseBannerAd();
}

void WinUI::OnBtnNext() {
    if (leaving_) return;
    PlaySound("purchase_item");
    RoleManaager::Instance()->GetReward(propIndex, 1);
    GoOn();
}

void WinUI::OnBtnAd() {
    if (leaving_) return;
    PlaySound("purchase_item");
    // A player who has gone on meanwhile must not get a second start of the next level (or a second
    // unlock).
    AfterRewardVideo(
        [this] {
            RoleManaager::Instance()->GetReward(propIndex, 3);
            GoOn();
        },
        [] { hud::Tip("看完广告才能获得奖励", hud::TipKind::Refusal); });
}

void WinUI::OnGold() { hud::Tip("金币可用于升级勇士"); }

void WinUI::OnProp() {
    if (std::string help = RoleManaager::getPropHelp(propIndex); !help.empty()) hud::Tip(help);
}
