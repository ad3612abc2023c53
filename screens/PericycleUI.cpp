#include "screens/PericycleUI.h"

#include <string>

#include "progress/RoleManaager.h"

void PericycleUI::Awake() {
    SetFocus({"mask"}, "mask", false);  // the whole screen is the button: A or B closes the notice
    // The notice holds the level still (its boss too, whose first frame comes after this) until it
    // is closed.
    HoldLevel(PauseHolder::CycleNotice);
    if (auto* role = RoleManaager::Instance())
        SetText("bg/content/title", std::to_string(role->Pericycle->Value()) + "周目");
    SetText("bg/content/desc/dropSpeed", "方块下落速度<color=#008000ff>+10%</color>");
    SetText("bg/content/desc/skillSpeed", "怪物施法速度<color=#008000ff>+10%</color>");
    SetText("bg/content/desc/hp", "怪物基础血量<color=#008000ff>+100%</color>");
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
