#include "screens/ScreenLinks.h"

#include "screens/EnemyUI.h"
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

}  // namespace screen_links
