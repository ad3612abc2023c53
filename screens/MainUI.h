#pragma once
#include "screens/UIBase.h"

/// The in-game HUD: boss hit points and power, score, gold, level and cycle, next piece, props, pause panel.
class MainUI : public UIBase {
public:
    std::string_view TypeName() const override { return "MainUI"; }
    void Awake() override;
    void AddEvent() override;
    void RemoveEvent() override;
    void Show() override;

    void UpdateHp(int curHp, int maxHp);
    void UpdatePower(float val);
    void UpdateTetrisIcon(int type, int rotate);
    /// Writes the score as a plain number into "up/scoreTxt".
    void UpdateScore();
    void UpdateScore(int value);
    void UpdateGold(int value);
    void UpdateProp1(int value);
    void UpdateProp2(int value);
    void UpdateProp3(int value);
    void UpdateProp4(int value);
    void UpdateLevel();

    eng::Image* hpImg = nullptr;
    eng::Image* powerImg = nullptr;
    eng::RectTransform* iconTf = nullptr;
    eng::Text* hpTxt = nullptr;
};
