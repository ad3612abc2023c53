#pragma once
#include "screens/UIBase.h"

/// The control layout editor: the five buttons are dragged to new places, kept in the lower half of
/// the screen, and stored in the player progress on return.
class SetUI : public UIBase {
public:
    std::string_view TypeName() const override { return "SetUI"; }
    void Awake() override;

    /// A dragged button follows the pointer; red while above the middle, white below.
    void onDragBtn(eng::GameObject* obj, const eng::PointerEventData& e);
    /// A dropped button above the middle comes down onto it; it turns white.
    void onDragEndBtn(eng::GameObject* obj, const eng::PointerEventData& e);
    /// Stores the five places and closes the editor.
    void onReturnBtn();
    /// Puts the five buttons back at the default places (stored only on return).
    void onResetBtn();

    eng::RectTransform* left = nullptr;
    eng::RectTransform* right = nullptr;
    eng::RectTransform* down = nullptr;
    eng::RectTransform* rotate = nullptr;
    eng::RectTransform* fastDown = nullptr;

    /// The middle of the screen as a button's anchored y: the highest a button may stand, where the
    /// limit line is drawn.
    float LimitY() const { return limitY_; }

private:
    /// The anchored y, in the buttons' units, of the screen's middle.
    float ScreenMiddleY() const;
    float limitY_ = 0;
};
