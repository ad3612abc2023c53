#include "app/GameLoop.h"

#include "engine/core/Checked.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/AudioManager.h"
#include "progress/RoleManaager.h"
#include "screens/Hud.h"
#include "screens/LoginUI.h"
#include "screens/UIManager.h"

void GameLoop::Start() {
    // Every manager has run its creation step by now. A world without some of them (tests, tools)
    // starts with what it has.
    if (auto* role = RoleManaager::Instance()) role->Init();
    if (auto* audio = AudioManager::Instance()) audio->Init();
    if (auto* role = RoleManaager::Instance(); role && role->HasSaveData()) role->Load();
    started_ = true;
    if (auto* ui = UIManager::Instance()) ui->ShowUI<LoginUI>("LoginUI");
}

void GameLoop::Update(float) {
    const eng::Input& in = world().input();
    if (in.GetKeyDown(eng::Key::M)) {
        if (sound::ToggleMute())
            hud::Tip("已静音");
        else
            hud::Tip("声音已打开");
    }
    if (!in.GetKeyDown(eng::Key::Q)) return;
    if (auto* role = RoleManaager::Instance()) {
        role->Gold->SetValue(eng::SaturatingAdd(role->Gold->Value(), kQGold));
        Save();
    }
}

bool GameLoop::Busy() const {
    const eng::Input& in = world().input();
    return in.GetKeyDown(eng::Key::M) || in.GetKeyDown(eng::Key::Q);
}

void GameLoop::Save() {
    // A window or web page may lose focus (or be hidden) while the game loads, before the first frame
    // has read the record: saving then would overwrite the player's progress with a blank one.
    if (!started_) return;
    if (auto* role = RoleManaager::Instance()) role->Save();
}

void GameLoop::OnApplicationQuit() { Save(); }

void GameLoop::OnApplicationPause(bool paused) {
    if (!paused) return;
    Save();
    PauseLevel();
}

void GameLoop::OnApplicationFocus(bool focused) {
    // Launch brings one focus gain, so from then on every loss of focus saves.
    if (mbOnLine) {
        Save();
        mbOnLine = false;
    } else {
        mbOnLine = true;
    }
    if (!focused) PauseLevel();
}

void GameLoop::PauseLevel() {
    // As desktop games do: a level left in the background waits under its pause panel for the player.
    // Coming back leaves it there; the player resumes.
    if (UIManager::Instance()) hud::PauseWhileAway();
}
