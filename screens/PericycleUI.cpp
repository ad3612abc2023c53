#include "screens/PericycleUI.h"

#include <string>

#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "board/GameManager.h"
#include "progress/RoleManaager.h"

void PericycleUI::Awake() {
    SetFocus({"mask"}, "mask", false);  // the whole screen is the button: A or B closes the notice
    if (GameManager* gm = GameManager::Get()) gm->PlayController(false);
    if (auto* role = RoleManaager::Instance)
        SetText("bg/content/title", std::to_string(role->Pericycle->Value()) + "周目");
    SetText("bg/content/desc/dropSpeed", "方块下落速度<color=#008000ff>+10%</color>");
    SetText("bg/content/desc/skillSpeed", "怪物施法速度<color=#008000ff>+10%</color>");
    SetText("bg/content/desc/hp", "怪物基础血量<color=#008000ff>+100%</color>");
}

void PericycleUI::Start() {
    // The notice opens in the step that creates the boss, which starts its own charging at its first
    // frame, after the pause above: hold it too, so the boss does not strike while the notice is read.
    // Closing resumes play, and the boss with it.
    auto* game = GameManager::Get();
    if (game && game->IsPlaying()) return;
    if (Enemy* boss = EnemyManager::Instance ? EnemyManager::Instance->GetFirstEnemy() : nullptr)
        boss->enemyController(false);
}

void PericycleUI::AddEvent() {
    AddHandler("mask", &UIEventTrigger::onClick, "OnCloseBtn",
               [this](eng::GameObject* o, const eng::PointerEventData& e) { OnCloseBtn(o, e); });
}

void PericycleUI::RemoveEvent() { RemoveHandlers(); }

void PericycleUI::OnCloseBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    UIBase::OnCloseBtn(obj, e);
    if (auto* role = RoleManaager::Instance) {
        role->ShowPericycle = role->Pericycle->Value();
        role->Save();
    }
    if (GameManager* gm = GameManager::Get()) gm->PlayController(true);
}
