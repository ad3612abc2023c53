#pragma once
#include <functional>

#include "screens/UIBase.h"

/// The soldier upgrade screen: the current and the next soldier level side by side, the price, and
/// the button that buys the next level with gold. Tapping the dimmed background closes it.
class StrengthenUI : public UIBase {
public:
    std::string_view TypeName() const override { return "StrengthenUI"; }
    bool CoversHud() const override { return true; }
    /// Asks the ad manager to load the banner shown under the screen.
    void Awake() override;
    void AddEvent() override;
    void RemoveEvent() override;

    /// Chooses what closing does (resume play when `_continue`, else nothing), then fills the screen.
    void SetMsg(bool _continue);
    /// Fills both panels and the price from the upgrade table, or the highest-level layout.
    void InitMsg();
    /// Buys the next soldier level when the gold covers the current level's "Consumption".
    void onStrengthenBtn(eng::GameObject* obj, const eng::PointerEventData& e);
    /// Closes the screen, then runs `cb`, then closes the banner.
    void OnCloseBtn(eng::GameObject* obj, const eng::PointerEventData& e) override;

    /// Run after the screen has closed; empty when closing should leave play as it is.
    std::function<void()> cb;
};
