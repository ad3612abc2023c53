#pragma once
#include <functional>

#include "screens/UIBase.h"

/// The enemy gallery: one badge per boss definition, in level order, each opening its detail popup.
/// Opened from the title screen (its button starts the game) or from the HUD (it returns to the game).
class EnemyUI : public UIBase {
public:
    std::string_view TypeName() const override { return "EnemyUI"; }
    bool CoversHud() const override { return true; }
    /// Builds the gallery and wires "btnReturn" to OnCloseBtn.
    void Awake() override;

    /// From the title screen: the button reads "开始游戏"; closing opens the HUD and starts the level.
    void SetLogin();
    /// From the game: the button reads "返回游戏"; closing resumes play when `_continue`.
    void SetMain(bool _continue);
    /// Closes the screen, then runs `cb`.
    void OnCloseBtn(eng::GameObject* obj, const eng::PointerEventData& e) override;

    /// Run after the screen has closed; may be empty.
    std::function<void()> cb;

    /// Badges per row of the gallery.
    static constexpr int kColumns = 3;
    /// Distance between badge centres, canvas units (a badge with its name below).
    static constexpr float kCellWidth = 320;
    static constexpr float kCellHeight = 340;

private:
    void BuildGallery();
};
