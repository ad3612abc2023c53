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

private:
    int propIndex = 0;
};
