#pragma once
#include "screens/UIBase.h"

/// The victory screen: score, gold and the prop won; next level, triple by video, or upgrade.
class WinUI : public UIBase {
public:
    std::string_view TypeName() const override { return "WinUI"; }
    void Awake() override;
    void AddEvent() override;
    void RemoveEvent() override;
    void InitReward(int _goldNum, int _propIndex);
    int PropIndex() const { return propIndex; }

private:
    int propIndex = 0;
};
