#include "screens/LossUI.h"

#include <cmath>
#include <numbers>
#include <string>

#include "ads/SDKManager.h"
#include "battle/EnemyManager.h"
#include "board/GameManager.h"
#include "engine/core/World.h"
#include "engine/text/Text.h"
#include "progress/GameConfig.h"
#include "progress/RoleManaager.h"
#include "screens/Hud.h"
#include "screens/MainUI.h"
#include "screens/ScreenLinks.h"
#include "screens/Teacher.h"
#include "screens/UIManager.h"
#include "screens/UiTweens.h"

using eng::text::Tr;

void LossUI::Awake() {
    SetFocus({"bg/btnReset", "bg/btnAd", "bg/btnStrengthen"});
    // The level is over: a pause panel left open over it closes (its banner first, before ours).
    hud::ClosePausePanel();
    if (SDKManager::Instance()) SDKManager::Instance()->bannerAd->LoadBannerAd();
}

void LossUI::AddEvent() {
    using P = const eng::PointerEventData&;
    AddHandler("bg/btnAd", &UIEventTrigger::onClick, "onADBtn", [this](eng::GameObject*, P) { onADBtn(); });
    AddHandler("bg/btnStrengthen", &UIEventTrigger::onClick, "onStrengthenBtn",
               [this](eng::GameObject*, P) { onStrengthenBtn(); });
    AddHandler("bg/btnReset", &UIEventTrigger::onClick, "onResetBtn", [this](eng::GameObject*, P) { onResetBtn(); });
    AddHandler("bg/grid/gold", &UIEventTrigger::onClick, "OnGold", [this](eng::GameObject*, P) { OnGold(); });
}

void LossUI::RemoveEvent() { RemoveHandlers(); }

void LossUI::Update(float) {
    // The button the advice points at beats gently while the screen is up.
    if (!beat_) return;
    const float s = 1 + 0.06f * float(std::sin(world().Time() * 2 * std::numbers::pi / 0.8));
    beat_->SetLocalScale({s, s, 1});
}

void LossUI::InitReward(int _goldNum) {
    if (auto* bg = Find<eng::RectTransform>("bg")) ui_tween::AnchorY(bg, 0, 0.5f, eng::Ease::OutBack);
    // box: LossUI bg/score
    SetText("bg/score", eng::text::Say("得分：{0}", {std::to_string(RoleManaager::Instance()->Score->Value())}));
    SetText("bg/grid/gold/Num", std::to_string(_goldNum));
    ShowAdvice();
}

void LossUI::ShowAdvice() {
    // A new player's first defeat says why it came; whoever can buy an upgrade is pointed at it.
    std::string advice;
    if (Teacher* teacher = Teacher::Of(world()); teacher && teacher->TakeFirstDefeat())
        // box: LossUI bg/hint
        advice = Tr("怪物一关比一关强：血更多，出招更快");
    const bool upgrade = CanBuyUpgrade();
    if (upgrade) {
        if (!advice.empty()) advice += '\n';
        // box: LossUI bg/hint
        advice += Tr("金币够升级勇士了：点上面的勇士强化");
    }
    if (eng::GameObject* hint = Find("bg/hint")) hint->SetActive(!advice.empty());
    if (!advice.empty()) SetText("bg/hint", advice);
    beat_ = upgrade ? Find("bg/btnStrengthen") : nullptr;
}

void LossUI::Restart() {
    leaving_ = true;
    Close();
    if (SDKManager::Instance()) SDKManager::Instance()->CloseBannerAd();
    // propIndex stays 0: a defeat pays gold only; stored as it is paid.
    RoleManaager* role = RoleManaager::Instance();
    role->GetReward(propIndex, 1);
    role->Save();
}

void LossUI::onResetBtn() {
    if (leaving_) return;
    PlaySound("btn");
    Restart();
    RoleManaager* role = RoleManaager::Instance();
    role->ResetLevel();
    role->Save();
    screen_links::StartLevel(true);
}

void LossUI::onADBtn() {
    if (leaving_) return;
    PlaySound("btn");
    // A player who has restarted meanwhile must not get a second game.
    AfterRewardVideo(
        [this] {
            Restart();
            screen_links::StartLevel(true);
        },
        nullptr);
}

// Does not set leaving_ or close the screen, so both restart buttons still work afterwards.
void LossUI::onStrengthenBtn() {
    PlaySound("btn");
    screen_links::OpenStrengthen(false);
}

void LossUI::OnGold() { hud::Tip("金币可用于升级勇士"); }
