#pragma once
#include "screens/UIBase.h"

/// The title screen: start or continue, gallery, the controls' layout, the sound, clear progress, quit.
class LoginUI : public UIBase {
public:
    LoginUI() { updates_ = false; }  // nothing to do in every step
    std::string_view TypeName() const override { return "LoginUI"; }
    void Awake() override;
    void onStartBtn();
    void onEnemyBtn();
    void onQuitBtn();
    void onSetBtn();
    /// Opens the sound panel over the title.
    void onSoundBtn();
    void onClearBtn();
};
