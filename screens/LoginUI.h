#pragma once
#include "screens/UIBase.h"

/// The title screen: start or continue, gallery, the controls' layout, the sound, clear progress, quit
/// (in a web page, where there is nothing to quit, the page's save panel in its place).
class LoginUI : public UIBase {
public:
    std::string_view TypeName() const override { return "LoginUI"; }
    void Awake() override;
    void onStartBtn();
    void onEnemyBtn();
    void onQuitBtn();
    void onSetBtn();
    /// Opens the sound panel over the title.
    void onSoundBtn();
    /// Opens the options screen 设置.
    void onOptionsBtn();
    void onClearBtn();
    /// Opens the page's save panel (export, import, fullscreen).
    void onSaveBtn();
    /// The start button's text for the progress stored now: start, or continue.
    void ShowProgress();
};
