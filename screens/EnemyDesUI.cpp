#include "screens/EnemyDesUI.h"

#include <string>

#include "engine/core/Numbers.h"

std::string FormatPowerSeconds(float power) { return eng::GeneralText(power); }

void EnemyDesUI::Awake() {
    SetFocus({"content/closeBtn"}, "content/closeBtn");
    // Wired at creation rather than at the first frame, so a tap in the step after opening counts.
    if (UIEventTrigger* t = Register("content/closeBtn"))
        UIEventTrigger::Assign(t->onClick, {this, "OnCloseBtn"},
                               [this](eng::GameObject* o, const eng::PointerEventData& e) { OnCloseBtn(o, e); });
}

void EnemyDesUI::Init(const EnemyData& data) {
    SetText("content/title/nameTxt", data.ChineseName);
    SetText("content/hpTxt", "血量:" + std::to_string(data.Hp));
    SetText("content/powerTxt", "冷却:" + FormatPowerSeconds(data.Power) + "s");
    SetText("content/des/Text", data.Des);
    if (auto* icon = Find<eng::Image>("content/kuang/icon")) icon->SetSprite("Icon/" + data.Name);
}
