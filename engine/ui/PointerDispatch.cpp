#include "engine/ui/PointerDispatch.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"

namespace eng {

namespace {

enum class Ev { Down, Up, Click, Drag };

bool Wants(const PointerHandler& h, Ev e) {
    switch (e) {
        case Ev::Down: return h.WantsDown();
        case Ev::Up: return h.WantsUp();
        case Ev::Click: return h.WantsClick();
        case Ev::Drag: return h.WantsDrag();
    }
    return false;
}

// Up goes to what was pressed even if it was hidden meanwhile, so a pressed button never stays down.
bool Takes(const PointerHandler& h, Ev e) {
    return h.enabled() && Wants(h, e) && (e == Ev::Up || h.IsActiveAndEnabled());
}

bool HasHandler(const GameObject& o, Ev e) {
    for (auto& c : o.Components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && Takes(*h, e)) return true;
    return false;
}

// The nearest object from `from` upwards with a handler taking `e`.
GameObject* HandlerUp(GameObject* from, Ev e) {
    for (GameObject* o = from; o; o = o->Parent())
        if (!o->IsDestroyed() && HasHandler(*o, e)) return o;
    return nullptr;
}

// Calls `fn` on every handler of `target` taking `e`, in component order, each under the guard;
// a handler may destroy the target (or the whole screen) meanwhile.
template <class Fn>
void Send(World& world, GameObject* target, Ev e, Fn fn) {
    if (!target) return;
    Ref<GameObject> alive(target);
    Ref<PointerHandler> handlers[8];
    std::vector<Ref<PointerHandler>> more;
    size_t n = 0;
    for (auto& c : target->Components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && Takes(*h, e)) {
            if (n < 8)
                handlers[n++] = h;
            else
                more.emplace_back(h);
        }
    auto call = [&](const Ref<PointerHandler>& ref) {
        if (!alive.Get()) return;
        PointerHandler* h = ref.Get();
        if (!h || !Takes(*h, e)) return;
        world.GuardCall(target, [&] { fn(*h); });
    };
    for (size_t i = 0; i < n; ++i) call(handlers[i]);
    for (auto& r : more) call(r);
}

bool IsRaycastTarget(const GameObject& o) {
    bool hasRect = false;
    for (auto& c : o.Components()) {
        Component* p = c.get();
        if (auto* img = dynamic_cast<Image*>(p)) {
            if (img->enabled() && img->raycastTarget) return true;
        } else if (auto* t = dynamic_cast<Text*>(p)) {
            if (t->enabled() && t->raycastTarget) return true;
        } else if (dynamic_cast<RectTransform*>(p)) {
            hasRect = true;
        }
    }
    if (!hasRect) return false;
    for (auto& c : o.Components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->enabled()) return true;
    return false;
}

bool Contains(const UiPlacement& p, Vec2 canvasPoint) {
    Affine2D inv;
    if (!p.toCanvas.Inverse(&inv)) return false;
    return p.rect.Contains(inv.Apply(canvasPoint));
}

// The last-drawn raycast target under the point: children from the last one back, then the node.
GameObject* HitNode(const GameObject& o, const UiPlacement& p, Vec2 pt) {
    const auto& kids = o.Children();
    for (size_t i = kids.size(); i-- > 0;) {
        const GameObject* ch = kids[i];
        if (!ch->ActiveSelf() || ch->IsDestroyed()) continue;
        if (GameObject* hit = HitNode(*ch, PlaceChild(p, *ch), pt)) return hit;
    }
    if (IsRaycastTarget(o) && Contains(p, pt)) return const_cast<GameObject*>(&o);
    return nullptr;
}

}  // namespace

std::vector<Canvas*> UiSystem::CanvasesInOrder(World& world) {
    std::vector<Canvas*> out;
    for (GameObject* r : world.Roots()) {
        if (r->IsDestroyed() || !r->ActiveSelf()) continue;
        if (auto* c = r->GetComponent<Canvas>(); c && c->enabled()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

GameObject* UiSystem::HitTest(World& world, Vec2 screen) const {
    auto canvases = CanvasesInOrder(world);
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* c = canvases[i];
        if (GameObject* hit = HitNode(c->gameObject(), PlaceRoot(*c), c->ScreenToCanvas(screen))) return hit;
    }
    return nullptr;
}

PointerEventData UiSystem::Event(Vec2 pos) const {
    PointerEventData e;
    e.position = pos;
    e.pressPosition = pressPos_;
    e.pointerPress = pressed_.Get();
    return e;
}

void UiSystem::Down(World& world, GameObject* hit, Vec2 pos) {
    if (pointerDown_) Release(world, nullptr, pos, false);  // the release of the last press was lost
    pointerDown_ = true;
    pressPos_ = pos;
    dragStarted_ = false;
    clickEligible_ = true;
    pressed_.Reset();
    dragging_.Reset();
    if (!hit) return;
    // As Unity does: the press goes to the nearest down handler, else to the nearest click handler;
    // the drag handler is chosen now too.
    GameObject* down = HandlerUp(hit, Ev::Down);
    GameObject* click = HandlerUp(hit, Ev::Click);
    pressed_ = down ? down : click;
    dragging_ = HandlerUp(hit, Ev::Drag);
    if (down) {
        PointerEventData e = Event(pos);
        Send(world, down, Ev::Down, [&e](PointerHandler& h) { h.OnPointerDown(e); });
    }
}

void UiSystem::BeginDrag(World& world, Vec2 pos) {
    dragStarted_ = true;
    GameObject* drag = dragging_.Get();
    // A drag taken by another object than the press ends the press: no click at the release.
    if (GameObject* press = pressed_.Get(); press && press != drag) {
        PointerEventData e = Event(pos);
        pressed_.Reset();
        clickEligible_ = false;
        Send(world, press, Ev::Up, [&e](PointerHandler& h) { h.OnPointerUp(e); });
    }
    if ((drag = dragging_.Get())) {
        PointerEventData e = Event(pos);
        Send(world, drag, Ev::Drag, [&e](PointerHandler& h) { h.OnBeginDrag(e); });
    }
}

void UiSystem::Move(World& world, Vec2 pos) {
    if (!pointerDown_ || !dragging_.Get()) return;
    if (!dragStarted_) {
        float dx = pos.x - pressPos_.x, dy = pos.y - pressPos_.y;
        if (dx * dx + dy * dy < kDragThreshold * kDragThreshold) return;
        BeginDrag(world, pos);
    }
    if (GameObject* drag = dragging_.Get()) {
        PointerEventData e = Event(pos);
        Send(world, drag, Ev::Drag, [&e](PointerHandler& h) { h.OnDrag(e); });
    }
}

void UiSystem::Release(World& world, GameObject* over, Vec2 pos, bool allowClick) {
    if (!pointerDown_) return;
    PointerEventData e = Event(pos);
    Ref<GameObject> press = pressed_, drag = dragging_, overRef(over);
    bool dragged = dragStarted_;
    bool eligible = clickEligible_;
    pointerDown_ = false;
    dragStarted_ = false;
    clickEligible_ = false;
    pressed_.Reset();
    dragging_.Reset();
    if (GameObject* p = press.Get()) Send(world, p, Ev::Up, [&e](PointerHandler& h) { h.OnPointerUp(e); });
    // Unity's rule: the click fires when the release is over the object that took the press.
    if (allowClick && eligible && press.Get())
        if (GameObject* o = overRef.Get())
            if (GameObject* target = HandlerUp(o, Ev::Click); target && press.Is(target))
                Send(world, target, Ev::Click, [&e](PointerHandler& h) { h.OnPointerClick(e); });
    if (dragged)
        if (GameObject* d = drag.Get()) Send(world, d, Ev::Drag, [&e](PointerHandler& h) { h.OnEndDrag(e); });
}

void UiSystem::Up(World& world, Vec2 pos) {
    if (!pointerDown_) return;
    Release(world, HitTest(world, pos), pos, true);
}

bool UiSystem::ClickWidget(World& world, GameObject* widget) {
    Vec2 centre;
    if (!widget || !widget->ActiveInHierarchy() || !WidgetScreenCenter(*widget, &centre)) return false;
    Down(world, widget, centre);
    Release(world, widget, centre, true);
    return true;
}

void UiSystem::RunWidgetAction(World& world, const WidgetAction& a) {
    GameObject* o = world.Find("Canvas/" + a.path);
    if (!o) o = world.Find("DynamicCanvas/" + a.path);
    if (!o) o = world.Find(a.path);
    if (!o) {
        log::Warning("widget action: no widget at \"" + a.path + "\"");
        return;
    }
    Vec2 centre;
    if (!o->ActiveInHierarchy() || !WidgetScreenCenter(*o, &centre)) {
        log::Warning("widget action: \"" + a.path + "\" is not a shown widget");
        return;
    }
    switch (a.kind) {
        case WidgetAction::Kind::Click: ClickWidget(world, o); break;
        case WidgetAction::Kind::Press: Down(world, o, centre); break;
        case WidgetAction::Kind::Release:
            if (pointerDown_) {
                // As a real pointer: released over the widget it pressed, it clicks.
                Release(world, o, centre, true);
            } else if (GameObject* up = HandlerUp(o, Ev::Up)) {
                PointerEventData e;
                e.position = e.pressPosition = centre;
                Send(world, up, Ev::Up, [&e](PointerHandler& h) { h.OnPointerUp(e); });
            }
            break;
        case WidgetAction::Kind::Drag: {
            GameObject* target = HandlerUp(o, Ev::Drag);
            if (!target) {
                log::Warning("widget action: \"" + a.path + "\" takes no drag");
                return;
            }
            Canvas* canvas = CanvasRootOf(*o);
            PointerEventData e;
            e.position = e.pressPosition = centre;
            Send(world, target, Ev::Drag, [&e](PointerHandler& h) { h.OnBeginDrag(e); });
            e.position = canvas->CanvasToScreen(a.to);
            Send(world, target, Ev::Drag, [&e](PointerHandler& h) { h.OnDrag(e); });
            Send(world, target, Ev::Drag, [&e](PointerHandler& h) { h.OnEndDrag(e); });
            break;
        }
    }
}

void UiSystem::OnPhase(StepPhase phase, World& world) {
    if (phase != StepPhase::Input) return;
    const auto& pointer = world.input().PointerEvents();
    for (size_t i = 0; i < pointer.size(); ++i) {
        PointerInput ev = pointer[i];
        switch (ev.kind) {
            case PointerInput::Kind::Down: Down(world, HitTest(world, ev.pos), ev.pos); break;
            case PointerInput::Kind::Move: Move(world, ev.pos); break;
            case PointerInput::Kind::Up: Up(world, ev.pos); break;
        }
    }
    const auto& actions = world.input().WidgetActions();
    for (size_t i = 0; i < actions.size(); ++i) {
        WidgetAction a = actions[i];
        RunWidgetAction(world, a);
    }
}

void UiSystem::OnObjectDestroyed(GameObject& obj) {
    if (pressed_.Is(&obj)) pressed_.Reset();
    if (dragging_.Is(&obj)) {
        dragging_.Reset();
        dragStarted_ = false;
    }
}

}  // namespace eng
