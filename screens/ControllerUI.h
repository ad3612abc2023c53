#pragma once
#include "board/BlockType.h"
#include "engine/routine/Routine.h"
#include "screens/UIBase.h"

/// The on-screen controls and the keyboard: presses become calls of the input hooks.
class ControllerUI : public UIBase {
public:
    std::string_view TypeName() const override { return "ControllerUI"; }
    void Awake() override;
    void Update(float dt) override;

    /// Swaps the places of the left and right buttons over 0.35 s (they keep their actions).
    void ChangeRightAndLeft();
    /// Places the five buttons at the stored positions of the player progress.
    void UpdateCtlPos();
    /// Calls the hook of `dir` now and every 0.1 s after, until the screen's routines are stopped.
    eng::Routine onDowmCo(Direction dir);  // name kept as stored and called

    // Pointer handlers of the buttons.
    void onLeftBtn(eng::GameObject* obj, const eng::PointerEventData& e);
    void onRightBtn(eng::GameObject* obj, const eng::PointerEventData& e);
    void onDownBtn(eng::GameObject* obj, const eng::PointerEventData& e);
    void onRotateBtn(eng::GameObject* obj, const eng::PointerEventData& e);
    void onUpBtn(eng::GameObject* obj, const eng::PointerEventData& e);
    void onfastDown(eng::GameObject* obj, const eng::PointerEventData& e);

    eng::RectTransform* left = nullptr;
    eng::RectTransform* right = nullptr;
    eng::RectTransform* down = nullptr;
    eng::RectTransform* rotate = nullptr;
    eng::RectTransform* fastDown = nullptr;
    float clickD = 0.3f;
    /// A movement or rotate button is held; presses on the others are ignored until its release.
    bool isDown = false;

private:
    /// A held movement button: the icon shrinks and the repeat starts.
    void PressMove(eng::GameObject* obj, Direction dir, const eng::PointerEventData& e);
    /// Takes the press for `e`'s pointer unless a button is held already.
    bool TakePress(eng::GameObject* obj, const eng::PointerEventData& e);
    /// The pointer (mouse or finger) whose press set isDown: only its release clears it.
    eng::PointerId holder_ = eng::kMousePointer;
    void StartRepeat(Direction dir);
    /// The pad's repeat in `dir`, replacing the one running.
    void StartPadRepeat(Direction dir);
    Direction padRepeat_ = Direction::None;  // what the pad's repeat moves, if the pad started it
};
