#include "screens/ScreenLinks.h"

#include "battle/EnemyManager.h"
#include "board/GameManager.h"
#include "screens/EnemyUI.h"
#include "screens/MainUI.h"
#include "screens/StrengthenUI.h"
#include "screens/UIManager.h"

namespace screen_links {

bool OpenStrengthen(bool resume) {
    auto* screen = UIManager::Instance ? UIManager::Instance->ShowUI<StrengthenUI>("StrengthenUI") : nullptr;
    if (screen) screen->SetMsg(resume);
    return screen != nullptr;
}

bool OpenEnemyGallery(bool resume) {
    auto* screen = UIManager::Instance ? UIManager::Instance->ShowUI<EnemyUI>("EnemyUI") : nullptr;
    if (screen) screen->SetMain(resume);
    return screen != nullptr;
}

bool OpenEnemyGalleryFromTitle() {
    auto* screen = UIManager::Instance ? UIManager::Instance->ShowUI<EnemyUI>("EnemyUI") : nullptr;
    if (screen) screen->SetLogin();
    return screen != nullptr;
}

void StartLevel(bool removeOldBoss) {
    if (removeOldBoss && EnemyManager::Instance) EnemyManager::Instance->OnDeleteAll();
    if (UIManager::Instance) UIManager::Instance->ShowUI<MainUI>("MainUI");
    if (GameManager::Instance) GameManager::Instance->OnStartGame();
}

}  // namespace screen_links
