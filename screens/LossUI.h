#pragma once
#include "screens/UIBase.h"

/// The defeat screen: score and gold; retry from level 1 of the cycle, replay by video, or upgrade.
class LossUI : public UIBase {
public:
    std::string_view TypeName() const override { return "LossUI"; }
    void Awake() override;
    void AddEvent() override;
    void RemoveEvent() override;
    void InitReward(int _goldNum);
    void Update(float dt) override;

private:
    void onResetBtn();
    void onADBtn();
    void onStrengthenBtn();
    void OnGold();
    /// What the defeat teaches: why levels get harder (a new player's first), and the upgrade when the
    /// gold buys one.
    void ShowAdvice();
    /// Pays the gold and starts a game at the level now stored.
    void Restart();

    int propIndex = 0;
    /// Set once the screen has started the next game; a late video outcome then does nothing.
    bool leaving_ = false;
    eng::GameObject* beat_ = nullptr;  // the upgrade button the advice points at
};
