/*
 * Turns keys, pad and on-screen buttons into calls of the EventMgr hooks. A turn is called once
 * for each press, while a move or slow drop starts the onDowmCo routine, which repeats its hook
 * until StopAllRoutines ends it. Keys, pad and buttons share that routine, so a stop from one of
 * them ends whatever repeat is running. isDown and holder_ tie the on-screen buttons to one
 * pointer at a time, and padRepeat_ remembers which move the pad started. The fast drop stands
 * apart, with the cooldown clickD for keys and pad and a plain click for its button.
 */
#include "screens/ControllerUI.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "framework/EventMgr.h"
#include "progress/RoleManaager.h"
#include "screens/UiTweens.h"

namespace {

// Seconds between fast drops while a key or pad button stays down, so at most about three a
// second.
constexpr float kFastDownCooldown = 0.3f;

// Scales only the child named icon, over 0.1 s, and leaves the button object at its own size. A
// null button or one without that child is passed over.
void ScaleIcon(eng::GameObject* button, float s) {
    if (!button) return;
    if (eng::GameObject* icon = button->Find("icon")) button->world().tweens().Play(eng::tw::Scale(icon, s, 0.1f));
}

}  // namespace

void ControllerUI::Awake() {
    // Beneath every other screen.
    gameObject().SetAsFirstSibling();
    // These can be null when the layout lacks the object, so they are tested at each use.
    left = Find<eng::RectTransform>("left");
    right = Find<eng::RectTransform>("right");
    down = Find<eng::RectTransform>("down");
    rotate = Find<eng::RectTransform>("rotate");
    fastDown = Find<eng::RectTransform>("fastdown");

    using P = const eng::PointerEventData&;
    // The member pointer chooses which event of the trigger is set, so one helper serves presses,
    // releases and clicks. A path that yields no trigger is skipped.
    auto assign = [this](const char* path, UIEventTrigger::Callback UIEventTrigger::*which, std::string_view name,
                         UIEventTrigger::Callback::Fn fn) {
        if (UIEventTrigger* t = Register(path)) UIEventTrigger::Assign(t->*which, {this, name}, std::move(fn));
    };
    assign("left", &UIEventTrigger::onDown, "onLeftBtn", [this](eng::GameObject* o, P e) { onLeftBtn(o, e); });
    assign("right", &UIEventTrigger::onDown, "onRightBtn", [this](eng::GameObject* o, P e) { onRightBtn(o, e); });
    assign("rotate", &UIEventTrigger::onDown, "onRotateBtn", [this](eng::GameObject* o, P e) { onRotateBtn(o, e); });
    assign("down", &UIEventTrigger::onDown, "onDownBtn", [this](eng::GameObject* o, P e) { onDownBtn(o, e); });
    // A click takes no hold, so the fast drop works while another button is held and needs no
    // release handler.
    assign("fastdown", &UIEventTrigger::onClick, "onfastDown", [this](eng::GameObject* o, P e) { onfastDown(o, e); });
    // Each of these four can set isDown, so each must report its release; without that, isDown
    // would stay set and later presses be ignored.
    for (const char* path : {"down", "left", "right", "rotate"})
        assign(path, &UIEventTrigger::onUp, "onUpBtn", [this](eng::GameObject* o, P e) { onUpBtn(o, e); });

    UpdateCtlPos();
}

// Without the progress object the buttons stay where they are. With it, left and right go to their
// stored places, which undoes a finished swap by ChangeRightAndLeft.
void ControllerUI::UpdateCtlPos() {
    auto* role = RoleManaager::Instance();
    if (!role) return;
    if (left) left->anchoredPosition = {role->leftPos_x, role->leftPos_y};
    if (right) right->anchoredPosition = {role->rightPos_x, role->rightPos_y};
    if (down) down->anchoredPosition = {role->downPos_x, role->downPos_y};
    if (rotate) rotate->anchoredPosition = {role->rotatePos_x, role->rotatePos_y};
    if (fastDown) fastDown->anchoredPosition = {role->fastPos_x, role->fastPos_y};
}

// Calls before it waits, so a tap shorter than 0.1 s still moves once; a hold of 0.25 s moves
// about three times, at 0, 0.1 and 0.2 s. The loop has no end of its own and must be stopped from
// outside.
eng::Routine ControllerUI::onDowmCo(Direction dir) {
    for (;;) {
        switch (dir) {
            case Direction::Right: EventMgr::Call(EventMgr::onRight); break;
            case Direction::Left: EventMgr::Call(EventMgr::onLeft); break;
            case Direction::Down: EventMgr::Call(EventMgr::onDown); break;
            default: break;
        }
        co_await eng::Wait(0.1);
    }
}

void ControllerUI::StartRepeat(Direction dir) { StartRoutine("onDowmCo", onDowmCo(dir)); }

bool ControllerUI::TakePress(eng::GameObject* obj, const eng::PointerEventData& e) {
    if (isDown) return false;
    // Set together with holder_, as onUpBtn reads both to tell whose release this is. An ignored
    // press never gets here, so its icon keeps its size.
    isDown = true;
    holder_ = e.pointerId;
    ScaleIcon(obj, 0.8f);
    return true;
}

void ControllerUI::PressMove(eng::GameObject* obj, Direction dir, const eng::PointerEventData& e) {
    if (TakePress(obj, e)) StartRepeat(dir);
}

void ControllerUI::onLeftBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    PressMove(obj, Direction::Left, e);
}
void ControllerUI::onRightBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    PressMove(obj, Direction::Right, e);
}
void ControllerUI::onDownBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    PressMove(obj, Direction::Down, e);
}

void ControllerUI::onRotateBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    // A turn takes the hold too, so the move buttons are ignored until it is released, though the
    // hook is called just once.
    if (TakePress(obj, e)) EventMgr::Call(EventMgr::onRotate);
}

void ControllerUI::onUpBtn(eng::GameObject* obj, const eng::PointerEventData& e) {
    // A finger whose press was ignored (another button was held) lifts without a trace: the held
    // button goes on until its own finger lets go.
    if (isDown && e.pointerId != holder_) return;
    ScaleIcon(obj, 1.0f);
    StopAllRoutines();
    isDown = false;
}

void ControllerUI::onfastDown(eng::GameObject*, const eng::PointerEventData&) { EventMgr::Call(EventMgr::onFastDown); }

void ControllerUI::Update(float dt) {
    const eng::Input& in = world().input();
    const eng::Pad& pad = in.pad();
    using eng::Key;
    using eng::PadButton;
    using eng::PadDir;
    auto pressed = [&in](Key a, Key b) { return in.GetKeyDown(a) || in.GetKeyDown(b); };
    auto released = [&in](Key a, Key b) { return in.GetKeyUp(a) || in.GetKeyUp(b); };

    // It starts at 0.3, so a drop key already held when the screen opens does nothing for the
    // first 0.3 s.
    if (clickD > 0) clickD -= dt;
    if (pressed(Key::W, Key::Up)) EventMgr::Call(EventMgr::onRotate);
    if (pressed(Key::A, Key::Left)) StartRepeat(Direction::Left);
    if (pressed(Key::D, Key::Right)) StartRepeat(Direction::Right);
    // The pad as the keys: A turns, the d-pad or the stick moves with the keys' repeat, X holds the
    // down button's slow drop, and B or the d-pad's down drop as S does.
    if (pad.GetButtonDown(PadButton::A)) EventMgr::Call(EventMgr::onRotate);
    if (pad.GetDirDown(PadDir::Left)) StartPadRepeat(Direction::Left);
    if (pad.GetDirDown(PadDir::Right)) StartPadRepeat(Direction::Right);
    if (pad.GetButtonDown(PadButton::X)) StartPadRepeat(Direction::Down);
    const bool padDrop = pad.GetButton(PadButton::B) || pad.GetButton(PadButton::DpDown);
    // Reads held keys, not fresh presses, so holding one drops again after each cooldown. The hook
    // is tested here so that the cooldown is spent only when something is there to be called.
    if ((in.GetKey(Key::S) || in.GetKey(Key::Down) || padDrop) && clickD <= 0 && EventMgr::onFastDown) {
        clickD = kFastDownCooldown;
        EventMgr::onFastDown();
    }
    if (in.GetKeyDown(Key::Space)) EventMgr::Call(EventMgr::onRotate);
    if (released(Key::W, Key::Up)) StopAllRoutines();
    if (released(Key::A, Key::Left)) StopAllRoutines();
    if (released(Key::D, Key::Right)) StopAllRoutines();
    if (in.GetKeyUp(Key::Space)) StopAllRoutines();
    // The pad's repeat ends when what started it is let go (not at a turn, nor when the stick passes
    // from one side to the other within a step).
    const bool padLetGo = (padRepeat_ == Direction::Left && pad.GetDirUp(PadDir::Left)) ||
                          (padRepeat_ == Direction::Right && pad.GetDirUp(PadDir::Right)) ||
                          (padRepeat_ == Direction::Down && pad.GetButtonUp(PadButton::X));
    if (padLetGo) {
        StopAllRoutines();
        // Cleared so that a later release on the pad does not stop a repeat the pad did not start.
        padRepeat_ = Direction::None;
    }
}

// With left held and right then pressed, the left repeat stops and padRepeat_ becomes Right.
// Letting go of left then matches nothing, and the move to the right goes on.
void ControllerUI::StartPadRepeat(Direction dir) {
    StopAllRoutines();  // one pad direction at a time: the newest wins
    StartRepeat(dir);
    padRepeat_ = dir;
}

void ControllerUI::ChangeRightAndLeft() {
    if (!left || !right) return;
    // Both places are read before either glide starts, since each button's goal is where the other
    // is now: x of 100 and 300 become 300 and 100. The stored positions are not touched.
    const eng::Vec2 l = left->anchoredPosition, r = right->anchoredPosition;
    // A swap called during a swap starts from where the buttons are now; the old glide must not
    // keep pulling them back.
    world().tweens().KillTweensOf(&left->gameObject());
    world().tweens().KillTweensOf(&right->gameObject());
    ui_tween::Anchor(left, r, 0.35f);
    ui_tween::Anchor(right, l, 0.35f);
}
