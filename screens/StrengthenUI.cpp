#include "screens/StrengthenUI.h"

#include <climits>
#include <optional>
#include <string>
#include <utility>

#include "ads/SDKManager.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "progress/GameConfig.h"
#include "progress/RoleManaager.h"
#include "screens/Hud.h"
#include "screens/UIManager.h"

namespace {

std::string Cell(const GameConfigData::RowPtr& row, const std::string& column) {
    if (!row) return {};
    auto it = row->find(column);
    return it == row->end() ? std::string() : it->second;
}

GameConfigData::RowPtr RowOf(int soldierLv) {
    return GameConfig::Instance() ? GameConfig::Instance()->getUpgradeData(std::to_string(soldierLv)) : nullptr;
}

}  // namespace

void StrengthenUI::Awake() {
    // B closes, as a tap beside the panel does.
    SetFocus({"bg/btnStrengthen"}, "mask");
    if (SDKManager::Instance() && SDKManager::Instance()->bannerAd) SDKManager::Instance()->bannerAd->LoadBannerAd();
    // Filled at once so a screen opened without SetMsg never shows the template's placeholders.
    InitMsg();
}

void StrengthenUI::AddEvent() {
    AddHandler("mask", &UIEventTrigger::onClick, "OnCloseBtn",
               [this](eng::GameObject* o, const eng::PointerEventData& e) { OnCloseBtn(o, e); });
    AddHandler("bg/btnStrengthen", &UIEventTrigger::onClick, "onStrengthenBtn",
               [this](eng::GameObject* o, const eng::PointerEventData& e) { onStrengthenBtn(o, e); });
}

void StrengthenUI::RemoveEvent() { RemoveHandlers(); }

void StrengthenUI::SetMsg(bool _continue) {
    // Opened from play, the screen holds the level still while it is open and lets go on closing.
    if (_continue) {
        HoldLevel(PauseHolder::Upgrade);
        cb = [this] { ReleaseLevel(); };
    } else {
        cb = nullptr;
    }
    InitMsg();
}

void StrengthenUI::InitMsg() {
    if (!RoleManaager::Instance() || !GameConfig::Instance()) return;
    const int lv = RoleManaager::Instance()->SoldierLv;
    const bool highest = lv >= GameConfig::Instance()->getSoldierMaxLv();
    auto fill = [this](const std::string& panel, const GameConfigData::RowPtr& row) {
        if (!row) return;
        // box: StrengthenUI bg/grid/old/Text
        // box: StrengthenUI bg/grid/next/Text
        SetText(panel + "/Text", eng::text::Say("攻击力：{0}", {Cell(row, "Attack")}));
        if (auto* icon = Find<eng::Image>(panel + "/icon")) icon->SetSprite("Icon/" + Cell(row, "Resources"));
    };
    // The current panel is filled at the highest level too: after the last upgrade it would otherwise
    // keep showing the level just left.
    auto cur = RowOf(lv);
    fill("bg/grid/old", cur);
    if (!highest) {
        fill("bg/grid/next", RowOf(lv + 1));
        SetText("bg/cost/num", Cell(cur, "Consumption"));
    }
    for (const char* path : {"bg/grid/arrow", "bg/grid/next", "bg/cost", "bg/btnStrengthen"})
        if (eng::GameObject* o = Find(path)) o->SetActive(!highest);
    if (eng::GameObject* full = Find("bg/FullLv")) full->SetActive(highest);
}

void StrengthenUI::onStrengthenBtn(eng::GameObject*, const eng::PointerEventData&) {
    PlaySound("btn");
    RoleManaager* role = RoleManaager::Instance();
    if (!role || !GameConfig::Instance()) return;
    if (role->SoldierLv >= GameConfig::Instance()->getSoldierMaxLv()) return;
    const std::optional<int> cost = GameConfig::Instance()->UpgradeCost(role->SoldierLv);
    if (!cost) {
        eng::log::Error("StrengthenUI: no usable \"Consumption\" for soldier level " + std::to_string(role->SoldierLv));
        return;
    }
    if (role->Gold->Value() >= *cost) {
        role->Gold->SetValue(role->Gold->Value() - *cost);
        role->SoldierLv += 1;
        role->Save();
        InitMsg();
        hud::Tip("强化成功", hud::TipKind::Success);
    } else {
        hud::Tip("金币不足", hud::TipKind::Refusal);
    }
}

void StrengthenUI::OnCloseBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    // Taken before closing so that a second tap in the same step cannot resume play twice.
    auto done = std::exchange(cb, nullptr);
    UIBase::OnCloseBtn(obj, e);
    if (done) done();
    if (SDKManager::Instance()) SDKManager::Instance()->CloseBannerAd();
}
