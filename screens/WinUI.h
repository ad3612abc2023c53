#pragma once
#include <string>

#include "screens/UIBase.h"

/// The victory screen: score, gold and the prop won; next level, triple by video, or upgrade.
class WinUI : public UIBase {
public:
    std::string_view TypeName() const override { return "WinUI"; }
    bool CoversHud() const override { return true; }
    void Awake() override;
    void AddEvent() override;
    void RemoveEvent() override;
    void InitReward(int _goldNum, int _propIndex);
    int PropIndex() const { return propIndex; }

private:
    void OnBtnStrengthen();
    void OnBtnNext();
    void OnBtnAd();
    void OnGold();
    void OnProp();
    /// Everything after the reward: next level, new game, this screen and the banner closed.
    void GoOn();
    /// The label at `path` counts up from 0 to `to` while the panel slides in.
    void CountUp(const std::string& path, int to);

    int propIndex = 0;
    /// Set once the screen has led on to the next level; a late video outcome then does nothing.
};
