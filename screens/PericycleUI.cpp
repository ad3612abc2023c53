#include "screens/PericycleUI.h"

#include <string>

#include "engine/text/Text.h"
#include "progress/RoleManaager.h"

void PericycleUI::Awake() {
    SetFocus({"mask"}, "mask", false);  // the whole screen is the button: A or B closes the notice
    // The notice holds the level still (its boss too, whose first frame comes after this) until it
    // is closed.
    HoldLevel(PauseHolder::CycleNotice);
    if (auto* role = RoleManaager::Instance())
        // box: PericycleUI bg/content/title
        SetText("bg/content/title", eng::text::Say("{0}周目", {std::to_string(role->Pericycle->Value())}));
    // box: PericycleUI bg/content/desc/dropSpeed
    SetText("bg/content/desc/dropSpeed", eng::text::Say("方块下落速度<color=#008000ff>+10%</color>"));
    // box: PericycleUI bg/content/desc/skillSpeed
    SetText("bg/content/desc/skillSpeed", eng::text::Say("怪物施法速度<color=#008000ff>+10%</color>"));
    // box: PericycleUI bg/content/desc/hp
    SetText("bg/content/desc/hp", eng::text::Say("怪物基础血量<color=#008000ff>+100%</color>"));
}

void PericycleUI::AddEvent() {
    AddHandler("mask", &UIEventTrigger::onClick, "OnCloseBtn",
               [this](eng::GameObject* o, const eng::PointerEventData& e) { OnCloseBtn(o, e); });
}

void PericycleUI::RemoveEvent() { RemoveHandlers(); }

void PericycleUI::OnCloseBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    UIBase::OnCloseBtn(obj, e);
    RoleManaager* role = RoleManaager::Instance();
    role->ShowPericycle = role->Pericycle->Value();
    role->Save();
    ReleaseLevel();
}
