#pragma once
#include "board/BlockType.h"
#include "engine/core/Math.h"
#include "engine/input/Actions.h"
#include "engine/routine/Routine.h"
#include "screens/UIBase.h"

/// The piece's controls: the actions of this step (every key, pad button, script and the computer
/// player, through the action map) and the on-screen buttons become calls of the input hooks.
class ControllerUI : public UIBase {
public:
    std::string_view TypeName() const override { return "ControllerUI"; }
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    /// Turns the controls round, or back: the action map's left and right trade places, and the
    /// on-screen left and right buttons trade places over 0.35 s (they keep their actions); while
    /// turned, both buttons wear kTurnedTint.
    void ChangeRightAndLeft();
    static constexpr eng::Color kTurnedTint{1.0f, 0.55f, 0.2f, 1.0f};

    /// What an action asks now: a turn, a drop, or a move repeated every 0.1 s until End of the same
    /// action (a newer move takes over).
    void Begin(eng::Action a);
    void End(eng::Action a);
    /// Places the five buttons at the stored positions of the player progress.
    void UpdateCtlPos();
    /// Calls the hook of `dir` now, again after the player's delay and then at the player's repeat (0.1 s
    /// each unless set otherwise; the soft drop's own for Down), until the screen's routines are stopped.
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
    /// A pressed button: the icon shrinks and its action begins.
    void PressButton(eng::GameObject* obj, eng::Action a, const eng::PointerEventData& e);
    void MarkTurned(bool turned);
    /// Takes the press for `e`'s pointer unless a button is held already.
    bool TakePress(eng::GameObject* obj, const eng::PointerEventData& e);
    /// The pointer (mouse or finger) whose press set isDown: only its release clears it.
    eng::PointerId holder_ = eng::kMousePointer;
    eng::Action repeating_ = eng::Action::Count;  // the move being repeated, if any
    bool markedTurned_ = false;
};
