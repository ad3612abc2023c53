#include "screens/ScreenLinks.h"

#include "battle/EnemyManager.h"
#include "board/GameManager.h"
#include "screens/EnemyUI.h"
#include "screens/MainUI.h"
#include "screens/StrengthenUI.h"
#include "screens/UIManager.h"

namespace screen_links {

bool OpenStrengthen(bool resume) {
    UIManager* ui = UIManager::Get();
    auto* screen = ui ? ui->ShowUI<StrengthenUI>("StrengthenUI") : nullptr;
    if (screen) screen->SetMsg(resume);
    return screen != nullptr;
}

bool OpenEnemyGallery(bool resume) {
    UIManager* ui = UIManager::Get();
    auto* screen = ui ? ui->ShowUI<EnemyUI>("EnemyUI") : nullptr;
    if (screen) screen->SetMain(resume);
    return screen != nullptr;
}

bool OpenEnemyGalleryFromTitle() {
    UIManager* ui = UIManager::Get();
    auto* screen = ui ? ui->ShowUI<EnemyUI>("EnemyUI") : nullptr;
    if (screen) screen->SetLogin();
    return screen != nullptr;
}

void StartLevel(bool removeOldBoss) {
    if (removeOldBoss && EnemyManager::Instance) EnemyManager::Instance->OnDeleteAll();
    if (UIManager* ui = UIManager::Get()) ui->ShowUI<MainUI>("MainUI");
    if (GameManager* gm = GameManager::Get()) gm->OnStartGame();
}

}  // namespace screen_links
