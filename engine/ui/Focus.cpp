#include "engine/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerDispatch.h"
#include "engine/ui/Widgets.h"

namespace eng {

// ---------------------------------------------------------------------------------------------------------
// FocusScope

void FocusScope::Add(GameObject* widget, bool frame) {
    // A widget added twice keeps its first place and its first frame setting.
    if (widget && !Find(widget)) items_.push_back({widget, frame});
}

void FocusScope::Clear() {
    items_.clear();
    current_.Reset();
}

bool FocusScope::Usable(const GameObject* widget) {
    if (!widget || widget->IsDestroyed() || !widget->ActiveInHierarchy()) return false;
    const Button* b = widget->GetComponent<Button>();
    return !b || (b->interactable && b->enabled());
}

const FocusScope::Item* FocusScope::Find(const GameObject* widget) const {
    for (const Item& it : items_)
        if (it.widget.Is(widget)) return &it;
    return nullptr;
}

// Falls back to the first usable item, in the order of Add, when the remembered widget is gone,
// hidden or no longer listed. The choice is not stored here; Navigate does that.
GameObject* FocusScope::Current() const {
    if (GameObject* c = current_.Get(); Usable(c) && Find(c)) return c;
    for (const Item& it : items_)
        if (GameObject* w = it.widget.Get(); Usable(w)) return w;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// FocusSystem

namespace {

constexpr PadButton kAllButtons[] = {PadButton::A,
                                     PadButton::B,
                                     PadButton::X,
                                     PadButton::Y,
                                     PadButton::Back,
                                     PadButton::DpUp,
                                     PadButton::DpDown,
                                     PadButton::DpLeft,
                                     PadButton::DpRight,
                                     PadButton::LeftShoulder,
                                     PadButton::RightShoulder};
constexpr PadDir kDirs[] = {PadDir::Left, PadDir::Right, PadDir::Up, PadDir::Down};
constexpr PadButton kDpadOf[] = {PadButton::DpLeft, PadButton::DpRight, PadButton::DpUp, PadButton::DpDown};

// The order scopes are drawn in: their canvas's place among the canvases, then the child index of every
// object from the canvas root down.
std::vector<int> DrawKey(const GameObject& obj, const std::vector<Canvas*>& canvases) {
    // Collected from the object upwards, then reversed, so that keys compare from the canvas down.
    // {1, 2, 0} beats both {0, 9}, which is on a lower canvas, and {1, 2}, its own parent. A root
    // that is not in the list gives -1.
    std::vector<int> path;
    const GameObject* o = &obj;
    for (; o->Parent(); o = o->Parent()) path.push_back(o->SiblingIndex());
    auto at = std::find_if(canvases.begin(), canvases.end(), [o](Canvas* c) { return &c->gameObject() == o; });
    path.push_back(at == canvases.end() ? -1 : int(at - canvases.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

bool Centre(const GameObject& widget, Vec2* out) {
    UiPlacement p;
    if (!PlaceInCanvas(widget, &p)) return false;
    *out = p.toCanvas.Apply(p.rect.Center());
    return true;
}

Vec2 Towards(PadDir d) {
    switch (d) {
        case PadDir::Left: return {-1, 0};
        case PadDir::Right: return {1, 0};
        case PadDir::Up: return {0, 1};  // canvas y points up
        default: return {0, -1};
    }
}

}  // namespace

FocusScope* FocusSystem::ActiveScope(World& world) const {
    FocusScope* best = nullptr;
    std::vector<int> bestKey;
    std::vector<Canvas*> canvases;
    for (FocusScope* s : world.ComponentsOfExactType<FocusScope>()) {
        if (!s->IsActiveAndEnabled() || !s->Current()) continue;
        if (canvases.empty()) canvases = UiSystem::CanvasesInOrder(world);
        std::vector<int> key = DrawKey(s->gameObject(), canvases);
        if (key.front() < 0) continue;  // under no shown canvas
        if (!best || key > bestKey) {
            best = s;
            bestKey = std::move(key);
        }
    }
    return best;
}

GameObject* FocusSystem::Focused(World& world) const {
    if (!visible_) return nullptr;
    FocusScope* scope = ActiveScope(world);
    return scope ? scope->Current() : nullptr;
}

void FocusSystem::Move(FocusScope& scope, PadDir d) {
    GameObject* from = scope.Current();
    Vec2 c;
    if (!from || !Centre(*from, &c)) return;
    const Vec2 v = Towards(d);
    // The nearest widget that way, a sideways step counting double; at the edge, round to the far side.
    GameObject* ahead = nullptr;
    GameObject* around = nullptr;
    float bestAhead = std::numeric_limits<float>::max(), bestAround = bestAhead;
    for (const auto& item : scope.Items()) {
        GameObject* w = item.widget.Get();
        Vec2 p;
        if (w == from || !FocusScope::Usable(w) || !Centre(*w, &p)) continue;
        // The offset is split into a part along v and a part across it. Pressing Right from (0,
        // 0), a widget at (100, 0) scores 100 and one at (60, 30) scores 60 + 2 * 30 = 120, so the
        // first wins. Widgets within one unit along v count as neither ahead nor behind.
        const float dx = p.x - c.x, dy = p.y - c.y;
        const float along = dx * v.x + dy * v.y;
        const float aside = std::fabs(dx * v.y - dy * v.x);
        const float score = along + 2 * aside;
        if (along > 1 && score < bestAhead) {
            bestAhead = score;
            ahead = w;
        } else if (along < -1 && score < bestAround) {
            // Behind, along is negative, so the lowest score favours the farthest widget: straight
            // behind, -300 beats -100.
            bestAround = score;
            around = w;
        }
    }
    if (GameObject* to = ahead ? ahead : around) scope.current_ = to;
}

void FocusSystem::Press(World& world, GameObject* widget) {
    // The scope's back widget arrives here unchecked and may be null or hidden.
    if (!FocusScope::Usable(widget)) return;
    if (auto* ui = world.GetSystem<UiSystem>()) ui->ClickWidget(world, widget, kPadPointer);
}

namespace {

constexpr Action kMenuMoves[] = {Action::MenuLeft, Action::MenuRight, Action::MenuUp, Action::MenuDown};

PadDir DirOf(Action a) {
    switch (a) {
        case Action::MenuLeft: return PadDir::Left;
        case Action::MenuRight: return PadDir::Right;
        case Action::MenuUp: return PadDir::Up;
        default: return PadDir::Down;
    }
}

}  // namespace

void FocusSystem::Navigate(World& world, FocusScope& scope) {
    Pad& pad = world.input().pad();
    Actions& act = world.input().actions();
    scope.current_ = scope.Current();  // a widget gone or hidden hands the focus to the first usable one
    const double now = world.Time();
    std::optional<Action> step;
    bool revealed = false;
    for (Action a : kMenuMoves)
        if (act.Pressed(a)) {
            held_ = a;
            nextRepeat_ = now + kRepeatDelay;
            step = a;
        }
    if (!step && held_ != Action::Count) {
        if (!act.HeldEvenIfClaimed(held_)) {
            held_ = Action::Count;
        } else if (now + 1e-9 >= nextRepeat_) {
            nextRepeat_ += kRepeatEvery;
            step = held_;
        }
    }
    const bool confirm = act.Pressed(Action::Confirm), back = act.Pressed(Action::Back);
    if ((step || confirm || back) && !visible_) {
        visible_ = true;
        revealed = true;
    }
    // The menu has the pad: nothing beneath it sees its presses, nor the actions they work, until they
    // are let go; of the keys it takes only the menu's own actions it used (a key works the game as ever).
    const Bindings& bound = act.bindings();
    auto claimWorks = [&act](const std::vector<Action>& works) {
        for (Action a : works)
            if (a != Action::Pause) act.Claim(a);
    };
    for (PadDir d : kDirs)
        if (pad.HeldEvenIfClaimed(d)) {
            pad.Claim(d);
            claimWorks(bound.ActionsOf(kDpadOf[size_t(d)]));
        }
    for (PadButton btn : kAllButtons)
        if (pad.HeldEvenIfClaimed(btn)) {
            pad.Claim(btn);
            claimWorks(bound.ActionsOf(btn));
        }
    if (step) act.Claim(*step);
    if (confirm) act.Claim(Action::Confirm);
    if (back) act.Claim(Action::Back);

    if (scope.Listening()) return;
    if (step && !revealed) Move(scope, DirOf(*step));  // the first press only shows where the focus is
    if (confirm)
        Press(world, scope.Current());
    else if (back)
        Press(world, scope.Back());
}

void FocusSystem::ShowFrame(World& world, FocusScope* scope) {
    GameObject* target = nullptr;
    if (visible_ && scope)
        if (GameObject* w = scope->Current(); w && scope->Find(w)->frame) target = w;
    GameObject* frame = frame_.Get();
    if (frame && !frame->IsDestroyed() && target && frame->Parent() == target) return;
    if (frame && !frame->IsDestroyed()) world.Destroy(frame);
    frame_.Reset();
    if (!target) return;
    const Rect r = target->GetComponent<RectTransform>() ? target->GetComponent<RectTransform>()->LocalRect() : Rect{};
    // About square means that neither side reaches 1.35 times the other: 120 x 100 gets the ring,
    // 200 x 100 the frame.
    const bool round = r.h > 0 && r.w / r.h < 1.35f && r.h / std::max(r.w, 1.0f) < 1.35f;
    const std::string& sprite = round ? ringSprite : frameSprite;
    if (sprite.empty()) return;
    GameObject* f = world.CreateObject(kFrameName, target);
    auto* rt = f->AddComponent<RectTransform>();
    // The anchors stretch the frame with its widget and sizeDelta adds the margin twice: at 18, a
    // 200 x 80 widget gets a 236 x 116 frame.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {2 * frameMargin, 2 * frameMargin};
    auto* img = f->AddComponent<Image>();
    // The frame lies over the widget and must not take the pointer presses meant for it.
    img->raycastTarget = false;
    img->SetSprite(sprite);
    frame_ = f;
}

int64_t FocusSystem::NextBusyFrame(const World&, int64_t from) const {
    return visible_ || frame_.Get() ? from : INT64_MAX;
}

void FocusSystem::OnPhase(StepPhase phase, World& world) {
    if (phase != StepPhase::Input) return;
    const Input& in = world.input();
    // A pointer takes over from the pad: the focus hides until the pad is used again.
    bool pointer = !in.WidgetActions().empty();
    for (const PointerInput& p : in.PointerEvents()) pointer |= p.kind == PointerInput::Kind::Down;
    if (pointer) visible_ = false;

    const Pad& pad = in.pad();
    bool padInUse = pad.HeldEvenIfClaimed(PadButton::Start), padPressed = pad.GetButtonDown(PadButton::Start);
    for (PadDir d : kDirs) {
        padInUse |= pad.HeldEvenIfClaimed(d);
        padPressed |= pad.GetDirDown(d);
    }
    for (PadButton b : kAllButtons) {
        padInUse |= pad.HeldEvenIfClaimed(b);
        padPressed |= pad.GetButtonDown(b);
    }
    // The menus' own actions (the arrows, return, backspace) count as the pad's hand in a menu.
    const Actions& act = in.actions();
    for (Action a :
         {Action::MenuLeft, Action::MenuRight, Action::MenuUp, Action::MenuDown, Action::Confirm, Action::Back})
        padInUse |= act.HeldEvenIfClaimed(a);
    if (!visible_ && !padInUse && !frame_.Get()) return;  // nothing to do: no pad in use

    if (FocusScope* scope = ActiveScope(world)) {
        Navigate(world, *scope);
    } else {
        held_ = Action::Count;  // play has the pad: a direction held into the next menu starts afresh
        // Played by pad, the next menu (the pause panel its Start opens) shows its focus at once.
        if (padPressed) visible_ = true;
    }
    ShowFrame(world, ActiveScope(world));  // a press may have opened or closed a screen
}

}  // namespace eng
