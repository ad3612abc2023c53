/*
 * Wires the title screen's buttons to their handlers, chooses between the quit and save buttons by
 * platform, and sets up the focus order, with the language buttons added at the end. The handlers
 * either open a panel through UIManager or leave the title through screen_links. The start
 * button's label depends on whether progress is stored.
 */
#include "screens/LoginUI.h"

#include "board/GameManager.h"
#include "engine/core/World.h"
#include "engine/page/Page.h"
#include "engine/text/Text.h"
#include "progress/RoleManaager.h"
#include "screens/Hud.h"
#include "screens/LanguagePicker.h"
#include "screens/MainUI.h"
#include "screens/MsgUI.h"
#include "screens/OptionsUI.h"
#include "screens/ScreenLinks.h"
#include "screens/SetUI.h"
#include "screens/SoundUI.h"
#include "screens/UIManager.h"

void LoginUI::Awake() {
    OnButton("bg/startBtn", [this] { onStartBtn(); });
    OnButton("bg/quitBtn", [this] { onQuitBtn(); });
    OnButton("bg/enemyBtn", [this] { onEnemyBtn(); });
    OnButton("bg/clearBtn", [this] { onClearBtn(); });
    OnButton("bg/setBtn", [this] { onSetBtn(); });
    OnButton("bg/soundBtn", [this] { onSoundBtn(); });
    OnButton("bg/optionsBtn", [this] { onOptionsBtn(); });
    OnButton("bg/saveBtn", [this] { onSaveBtn(); });
    // A page has no program to quit: its save panel takes the quit button's place.
    const char* last = eng::page::kInPage ? "bg/saveBtn" : "bg/quitBtn";
    // Both buttons are set explicitly, so exactly one of those found is active. The string_view
    // makes this a comparison of text, not of pointers.
    for (const char* path : {"bg/quitBtn", "bg/saveBtn"})
        if (eng::GameObject* button = gameObject().Find(path)) button->SetActive(path == std::string_view(last));
    // Only the button chosen above is listed, which keeps the hidden one out of the focus order.
    SetFocus({"bg/startBtn", "bg/enemyBtn", "bg/setBtn", "bg/soundBtn", "bg/clearBtn", last, "bg/optionsBtn"});
    // The language, in the top corner where a player who reads no Chinese looks first.
    if (auto* picker = LanguagePicker::Attach(world(), Find("bg"), {262, 1140}))
        for (eng::GameObject* b : picker->Buttons()) AddFocus(b);
    ShowProgress();
}

void LoginUI::ShowProgress() {
    auto* role = RoleManaager::Instance();
    // With no role manager the label falls back to the one for a new game.
    if (role && role->HasSaveData())
        // box: LoginUI bg/startBtn/Text
        SetText("bg/startBtn/Text", eng::text::Say("继续游戏"));
    else
        // box: LoginUI bg/startBtn/Text
        SetText("bg/startBtn/Text", eng::text::Say("开始游戏"));
}

void LoginUI::onSaveBtn() {
    PlaySound("btn");
    eng::page::OpenSavePanel(eng::text::Language());
}

void LoginUI::onStartBtn() {
    PlaySound("btn");
    // The title closes before the level starts, the reverse of the gallery below, which can fail
    // to open and leave the title standing.
    Close();
    screen_links::StartLevel(false);
}

void LoginUI::onEnemyBtn() {
    PlaySound("btn");
    // The title goes only once the gallery is there to take its place.
    if (screen_links::OpenEnemyGalleryFromTitle()) Close();
}

void LoginUI::onQuitBtn() { world().RequestQuit(); }

void LoginUI::onSetBtn() {
    PlaySound("btn");
    UIManager::Instance()->ShowUI<SetUI>("SetUI");
}

void LoginUI::onOptionsBtn() {
    PlaySound("btn");
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI<OptionsUI>("OptionsUI");
}

void LoginUI::onSoundBtn() {
    PlaySound("btn");
    UIManager::Instance()->ShowUI<SoundUI>("SoundUI");
}

void LoginUI::onClearBtn() {
    PlaySound("btn");
    UIManager* ui = UIManager::Instance();
    // Nothing is cleared here: the reset waits in the callback given to the dialog, and without a
    // dialog the progress stays as it is.
    MsgUI* dialog = ui ? ui->ShowUI<MsgUI>("MsgUI") : nullptr;
    if (!dialog) return;
    dialog->Init(
        // box: MsgUI bg/content/des
        eng::text::Say("是否清档？"),
        [] {
            RoleManaager* role = RoleManaager::Instance();
            role->Init();
            // Saving after Init overwrites the stored progress with the reset state.
            role->Save();
            hud::Tip("清档成功", hud::TipKind::Success);
        },
        nullptr);
}
