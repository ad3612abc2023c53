/*
 * Opens screens and starts levels for callers that then need not know the screen classes. The
 * gallery and upgrade openers show the screen first and then tell the resulting object how it was
 * opened, returning false if there is no screen.
 */
#include "screens/ScreenLinks.h"

#include "battle/EnemyManager.h"
#include "board/GameManager.h"
#include "framework/AudioManager.h"
#include "screens/EnemyUI.h"
#include "screens/Hud.h"
#include "screens/LoginUI.h"
#include "screens/MainUI.h"
#include "screens/StrengthenUI.h"
#include "screens/UIManager.h"

namespace screen_links {

bool OpenStrengthen(bool resume) {
    UIManager* ui = UIManager::Instance();
    auto* screen = ui ? ui->ShowUI<StrengthenUI>("StrengthenUI") : nullptr;
    if (screen) screen->SetMsg(resume);
    return screen != nullptr;
}

bool OpenEnemyGallery(bool resume) {
    UIManager* ui = UIManager::Instance();
    auto* screen = ui ? ui->ShowUI<EnemyUI>("EnemyUI") : nullptr;
    if (screen) screen->SetMain(resume);
    return screen != nullptr;
}

bool OpenEnemyGalleryFromTitle() {
    UIManager* ui = UIManager::Instance();
    auto* screen = ui ? ui->ShowUI<EnemyUI>("EnemyUI") : nullptr;
    if (screen) screen->SetLogin();
    return screen != nullptr;
}

// Returns false only when OnStartGame fails; without a GameManager the result is true. The old
// boss is removed before the HUD is shown, and the HUD is up before the level starts.
bool StartLevel(bool removeOldBoss) {
    if (removeOldBoss && EnemyManager::Instance()) EnemyManager::Instance()->OnDeleteAll();
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI<MainUI>("MainUI");
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->OnStartGame()) return true;
    // The level's boss cannot be built (its definition or template is broken): back to the title,
    // which says so; the cause is in the log.
    if (UIManager* ui = UIManager::Instance()) {
        // Closing everything has to come before LoginUI is shown, or the title would be closed
        // along with the HUD.
        ui->CloseAllUI();
        sound::Music("login", true);
        ui->ShowUI<LoginUI>("LoginUI");
        hud::Tip("关卡无法开始", hud::TipKind::Refusal);
    }
    return false;
}

}  // namespace screen_links
