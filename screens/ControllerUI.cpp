#include "screens/ControllerUI.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "framework/EventMgr.h"
#include "framework/SettingsManager.h"
#include "progress/RoleManaager.h"
#include "screens/UiTweens.h"

namespace {

constexpr float kFastDownCooldown = 0.3f;

void ScaleIcon(eng::GameObject* button, float s) {
    if (!button) return;
    if (eng::GameObject* icon = button->Find("icon")) button->world().tweens().Play(eng::tw::Scale(icon, s, 0.1f));
}

}  // namespace

void ControllerUI::Awake() {
    // Beneath every other screen.
    gameObject().SetAsFirstSibling();
    left = Find<eng::RectTransform>("left");
    right = Find<eng::RectTransform>("right");
    down = Find<eng::RectTransform>("down");
    rotate = Find<eng::RectTransform>("rotate");
    fastDown = Find<eng::RectTransform>("fastdown");

    using P = const eng::PointerEventData&;
    auto assign = [this](const char* path, UIEventTrigger::Callback UIEventTrigger::*which, std::string_view name,
                         UIEventTrigger::Callback::Fn fn) {
        if (UIEventTrigger* t = Register(path)) UIEventTrigger::Assign(t->*which, {this, name}, std::move(fn));
    };
    assign("left", &UIEventTrigger::onDown, "onLeftBtn", [this](eng::GameObject* o, P e) { onLeftBtn(o, e); });
    assign("right", &UIEventTrigger::onDown, "onRightBtn", [this](eng::GameObject* o, P e) { onRightBtn(o, e); });
    assign("rotate", &UIEventTrigger::onDown, "onRotateBtn", [this](eng::GameObject* o, P e) { onRotateBtn(o, e); });
    assign("down", &UIEventTrigger::onDown, "onDownBtn", [this](eng::GameObject* o, P e) { onDownBtn(o, e); });
    assign("fastdown", &UIEventTrigger::onClick, "onfastDown", [this](eng::GameObject* o, P e) { onfastDown(o, e); });
    for (const char* path : {"down", "left", "right", "rotate"})
        assign(path, &UIEventTrigger::onUp, "onUpBtn", [this](eng::GameObject* o, P e) { onUpBtn(o, e); });

    UpdateCtlPos();
    world().input().actions().SetTurned(false);  // a level's controls start the right way round
}

void ControllerUI::UpdateCtlPos() {
    auto* role = RoleManaager::Instance();
    if (!role) return;
    if (left) left->anchoredPosition = {role->leftPos_x, role->leftPos_y};
    if (right) right->anchoredPosition = {role->rightPos_x, role->rightPos_y};
    if (down) down->anchoredPosition = {role->downPos_x, role->downPos_y};
    if (rotate) rotate->anchoredPosition = {role->rotatePos_x, role->rotatePos_y};
    if (fastDown) fastDown->anchoredPosition = {role->fastPos_x, role->fastPos_y};
}

eng::Routine ControllerUI::onDowmCo(Direction dir) {
    // The player's timing: the second step after the delay, then one every repeat.
    const MoveRepeat timing = dir == Direction::Down ? options::Current().softDrop : options::Current().move;
    for (int wait = timing.delay;; wait = timing.repeat) {
        switch (dir) {
            case Direction::Right: EventMgr::Call(EventMgr::onRight); break;
            case Direction::Left: EventMgr::Call(EventMgr::onLeft); break;
            case Direction::Down: EventMgr::Call(EventMgr::onDown); break;
            default: break;
        }
        // In whole steps (as the game counts time), so that 100 ms is exactly the 0.1 s it always was.
        co_await eng::Wait(std::round(wait * 60 / 1000.0) / 60.0);
    }
}

namespace {

Direction MoveOf(eng::Action a) {
    switch (a) {
        case eng::Action::Left: return Direction::Left;
        case eng::Action::Right: return Direction::Right;
        case eng::Action::SoftDrop: return Direction::Down;
        default: return Direction::None;
    }
}

}  // namespace

void ControllerUI::Begin(eng::Action a) {
    switch (a) {
        case eng::Action::Rotate: EventMgr::Call(EventMgr::onRotate); break;
        case eng::Action::HardDrop: EventMgr::Call(EventMgr::onFastDown); break;
        case eng::Action::Left:
        case eng::Action::Right:
        case eng::Action::SoftDrop:
            // One held move at a time: the newest wins.
            StopAllRoutines();
            StartRoutine("onDowmCo", onDowmCo(MoveOf(a)));
            repeating_ = a;
            break;
        default: break;
    }
}

void ControllerUI::End(eng::Action a) {
    if (a != repeating_) return;  // not what moves now (a move the newer one took over)
    StopAllRoutines();
    repeating_ = eng::Action::Count;
}

bool ControllerUI::TakePress(eng::GameObject* obj, const eng::PointerEventData& e) {
    if (isDown) return false;
    isDown = true;
    holder_ = e.pointerId;
    ScaleIcon(obj, 0.8f);
    return true;
}

void ControllerUI::PressButton(eng::GameObject* obj, eng::Action a, const eng::PointerEventData& e) {
    if (TakePress(obj, e)) Begin(a);
}

void ControllerUI::onLeftBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    PressButton(obj, eng::Action::Left, e);
}
void ControllerUI::onRightBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    PressButton(obj, eng::Action::Right, e);
}
void ControllerUI::onDownBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    PressButton(obj, eng::Action::SoftDrop, e);
}
void ControllerUI::onRotateBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    PressButton(obj, eng::Action::Rotate, e);
}

void ControllerUI::onUpBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    // A finger whose press was ignored (another button was held) lifts without a trace: the held
    // button goes on until its own finger lets go.
    if (isDown && e.pointerId != holder_) return;
    ScaleIcon(obj, 1.0f);
    StopAllRoutines();
    repeating_ = eng::Action::Count;
    isDown = false;
}

void ControllerUI::onfastDown(eng::GameObject*, const eng::PointerEventData&) { Begin(eng::Action::HardDrop); }

void ControllerUI::Update(float dt) {
    const eng::Actions& act = world().input().actions();
    using eng::Action;
    if (clickD > 0) clickD -= dt;
    if (act.Pressed(Action::Rotate)) Begin(Action::Rotate);
    for (Action a : {Action::Left, Action::Right, Action::SoftDrop})
        if (act.Pressed(a)) Begin(a);
    // A held drop drops the next piece too, once the last drop's 0.3 s have passed.
    if (act.Held(Action::HardDrop) && clickD <= 0 && EventMgr::onFastDown) {
        clickD = kFastDownCooldown;
        EventMgr::onFastDown();
    }
    // The repeat ends when what started it is let go (not at a turn, nor when the stick passes from
    // one side to the other within a step).
    for (Action a : {Action::Left, Action::Right, Action::SoftDrop})
        if (act.Released(a)) End(a);
    MarkTurned(act.Turned());
}

void ControllerUI::OnDestroy() {
    // The turned controls last as long as the level's controls.
    world().input().actions().SetTurned(false);
    UIBase::OnDestroy();
}

void ControllerUI::MarkTurned(bool turned) {
    if (turned == markedTurned_) return;
    markedTurned_ = turned;
    // The swapped buttons wear the trick's colour while it lasts.
    const eng::Color mark = turned ? kTurnedTint : eng::Color{1, 1, 1, 1};
    for (eng::RectTransform* b : {left, right})
        if (auto* icon = b ? b->gameObject().Find("icon") : nullptr)
            if (auto* img = icon->GetComponent<eng::Image>()) img->color = mark;
}

void ControllerUI::ChangeRightAndLeft() {
    // Every hand is turned round: the keys' and the pad's left and right through the action map, and
    // the on-screen buttons by trading places.
    eng::Actions& act = world().input().actions();
    act.SetTurned(!act.Turned());
    MarkTurned(act.Turned());
    if (!left || !right) return;
    const eng::Vec2 l = left->anchoredPosition, r = right->anchoredPosition;
    // A swap called during a swap starts from where the buttons are now; the old glide must not
    // keep pulling them back.
    world().tweens().KillTweensOf(&left->gameObject());
    world().tweens().KillTweensOf(&right->gameObject());
    ui_tween::Anchor(left, r, 0.35f);
    ui_tween::Anchor(right, l, 0.35f);
}
