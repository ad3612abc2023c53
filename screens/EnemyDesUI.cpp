#include "screens/EnemyDesUI.h"

#include <string>

#include "engine/core/Numbers.h"
#include "engine/text/Text.h"

std::string FormatPowerSeconds(float power) { return eng::GeneralText(power); }

void EnemyDesUI::Awake() {
    SetFocus({"content/closeBtn"}, "content/closeBtn");
    // Wired at creation rather than at the first frame, so a tap in the step after opening counts.
    if (UIEventTrigger* t = Register("content/closeBtn"))
        UIEventTrigger::Assign(t->onClick, {this, "OnCloseBtn"},
                               [this](eng::GameObject* o, const eng::PointerEventData& e) { OnCloseBtn(o, e); });
}

void EnemyDesUI::Init(const EnemyData& data) {
    SetText("content/title/nameTxt", eng::text::Say(data.ChineseName));
    // box: EnemyDesUI content/hpTxt
    SetText("content/hpTxt", eng::text::Say("血量:{0}", {std::to_string(data.Hp)}));
    // box: EnemyDesUI content/powerTxt
    SetText("content/powerTxt", eng::text::Say("冷却:{0}s", {FormatPowerSeconds(data.Power)}));
    SetText("content/des/Text", eng::text::Say(data.Des));
    if (auto* icon = Find<eng::Image>("content/kuang/icon")) icon->SetSprite("Icon/" + data.Name);
}
