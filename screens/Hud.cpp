/*
 * Passes calls from the game on to the screens and keeps nothing itself between calls. Updates go
 * to the HUD only if it is already open and are otherwise dropped, not queued, while the openers
 * have UIManager show the screen. Tips and banners go straight to UIManager and so do not need the
 * HUD.
 */
#include "screens/Hud.h"

#include "engine/text/Text.h"
#include "screens/ControllerUI.h"
#include "screens/LossUI.h"
#include "screens/MainUI.h"
#include "screens/PericycleUI.h"
#include "screens/UIManager.h"
#include "screens/WinUI.h"

namespace hud {

namespace {

// Looked up on each call and not kept, so no pointer outlives a HUD that has been closed. Null
// without a manager or an open HUD.
MainUI* Main() {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->GetUI<MainUI>("MainUI") : nullptr;
}

}  // namespace

void UpdateHp(int curHp, int maxHp) {
    if (MainUI* m = Main()) m->UpdateHp(curHp, maxHp);
}

void UpdatePower(float val) {
    if (MainUI* m = Main()) m->UpdatePower(val);
}

void UpdateTetrisIcon(int type, int rotate) {
    if (MainUI* m = Main()) m->UpdateTetrisIcon(type, rotate);
}

void UpdateScore() {
    if (MainUI* m = Main()) m->UpdateScore();
}

void ClosePausePanel() {
    if (MainUI* m = Main()) m->ClosePausePanel();
}

void PauseWhileAway() {
    if (MainUI* m = Main()) m->PauseWhileAway();
}

// Makes a phrase of the text and hands it to the overload below, so both kinds of tip take the
// same way.
void Tip(std::string_view source, TipKind kind) { Tip(eng::text::Say(source), kind); }

void Tip(eng::text::Phrase phrase, TipKind kind) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowTip(std::move(phrase), kind);
}

void Intent(const std::string& name, eng::Vec3 where) {
    if (MainUI* m = Main()) m->ShowIntent(name, where);
}

void BossStatus(int iceBlows, bool slowed, eng::Vec3 where) {
    if (MainUI* m = Main()) m->ShowBossStatus(iceBlows, slowed, where);
}

void DamageNumber(int damage, eng::Vec3 where) {
    if (MainUI* m = Main()) m->ShowDamage(damage, where);
}

void DrainPower() {
    if (MainUI* m = Main()) m->DrainPower();
}

void PunchScore() {
    if (MainUI* m = Main()) m->PunchScore();
}

void Banner(std::string_view source, eng::Color color, eng::Vec3 where) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowBanner(eng::text::Say(source), color, where);
}

void OpenControls() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI<ControllerUI>("ControllerUI");
}

void CloseControls() {
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI("ControllerUI");
}

void SwapMoveButtons() {
    UIManager* ui = UIManager::Instance();
    // Asks for the screen with GetUI, not ShowUI, so a swap never opens the controls. One that
    // comes while they are closed is lost.
    if (auto* controls = ui ? ui->GetUI<ControllerUI>("ControllerUI") : nullptr) controls->ChangeRightAndLeft();
}

void OpenCycleNotice() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI<PericycleUI>("PericycleUI");
}

void OpenVictory(int gold, const std::function<int()>& prop) {
    UIManager* ui = UIManager::Instance();
    // The prop is drawn only once there is a screen to show it, so a failed opening draws nothing.
    // The function must not be empty, as calling an empty std::function throws.
    if (WinUI* win = ui ? ui->ShowUI<WinUI>("WinUI") : nullptr) win->InitReward(gold, prop());
}

void OpenDefeat(int gold) {
    UIManager* ui = UIManager::Instance();
    if (LossUI* loss = ui ? ui->ShowUI<LossUI>("LossUI") : nullptr) loss->InitReward(gold);
}

}  // namespace hud
