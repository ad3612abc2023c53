/*
 * Turns the pointer events and scripted widget actions of the input phase into calls on
 * PointerHandler components. A down is hit-tested from the front canvas to the back, bubbled up to
 * the nearest handlers and recorded in presses_ under its pointer id; later moves and the up work
 * from that record. The up is hit-tested again, because a click depends on what lies under the
 * release point. Handlers can destroy objects or change presses_ while they run, so objects are
 * held through Ref and map iterators are looked up again after a call.
 */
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
    // The component's own enabled flag counts for Up as well: a hidden object still gets its up, a
    // disabled handler does not.
    return h.enabled() && Wants(h, e) && (e == Ev::Up || h.IsActiveAndEnabled());
}

bool HasHandler(const GameObject& o, Ev e) {
    for (auto& c : o.Components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && Takes(*h, e)) return true;
    return false;
}

// The nearest object from `from` upwards with a handler taking `e`.
GameObject* HandlerUp(GameObject* from, Ev e) {
    // A destroyed object is skipped but the walk goes on to its parent, so an ancestor can still
    // take the event.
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
    // Handlers are gathered before any is called, since a handler may add or remove components and
    // upset a walk over Components(). The first eight need no heap allocation; the vector takes
    // any beyond that.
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
        // Asked again just before the call, because an earlier handler of the same event may have
        // disabled this one or hidden its object.
        if (!h || !Takes(*h, e)) return;
        world.GuardCall(target, [&] { fn(*h); });
    };
    for (size_t i = 0; i < n; ++i) call(handlers[i]);
    for (auto& r : more) call(r);
}

// An enabled Image or Text with raycastTarget set is enough by itself. Otherwise the object needs
// both a RectTransform and an enabled handler, which lets an invisible drag area be hit. Without a
// RectTransform its rectangle would be its parent's, so a bare handler does not count.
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

// Takes the point back into local space, so a rotated or scaled rectangle is tested as an upright
// one. With a scale of 2 and a local rectangle from -50 to 50, a point 80 units right of the pivot
// maps to 40 and is inside; one at 120 maps to 60 and is outside. A zero scale has no inverse and
// is never hit.
bool Contains(const UiPlacement& p, Vec2 canvasPoint) {
    Affine2D inv;
    if (!p.toCanvas.Inverse(&inv)) return false;
    return p.rect.Contains(inv.Apply(canvasPoint));
}

// The last-drawn raycast target under the point: children from the last one back, then the node.
GameObject* HitNode(const GameObject& o, const UiPlacement& p, Vec2 pt) {
    const auto& kids = o.Children();
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0
    // without wrapping. Children are tried even when the point is outside this node, so a child
    // that sticks out of its parent can be hit.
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
    // Stable, so canvases of equal sortingOrder keep their root order and HitTest, walking
    // backwards, prefers the later root.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

GameObject* UiSystem::HitTest(World& world, Vec2 screen) const {
    auto canvases = CanvasesInOrder(world);
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* c = canvases[i];
        // The point is converted per canvas because each has its own scale factor. The first hit
        // ends the search and hides the canvases behind it.
        if (GameObject* hit = HitNode(c->gameObject(), PlaceRoot(*c), c->ScreenToCanvas(screen))) return hit;
    }
    return nullptr;
}

PointerEventData UiSystem::Event(PointerId id, const Press& press, Vec2 pos) {
    PointerEventData e;
    e.position = pos;
    e.pressPosition = press.pressPos;
    e.pointerPress = press.pressed.Get();
    e.pointerId = id;
    return e;
}

void UiSystem::Down(World& world, PointerId id, GameObject* hit, Vec2 pos) {
    // The old press is closed with its up and, if a drag had begun, its end of drag, but without a
    // click, before the new one is recorded.
    if (presses_.count(id)) Release(world, id, nullptr, pos, false);  // this pointer's release was lost
    Press press;
    press.pressPos = pos;
    press.clickEligible = true;
    // As Unity does: the press goes to the nearest down handler, else to the nearest click handler;
    // the drag handler is chosen now too.
    GameObject* down = hit ? HandlerUp(hit, Ev::Down) : nullptr;
    // With no hit the press is still recorded, with empty refs, so its up finds an entry to
    // remove.
    if (hit) {
        GameObject* click = HandlerUp(hit, Ev::Click);
        // When a child takes the down and its parent the click, pressed is the child. Release then
        // finds the parent as click target, the two differ, and no click fires.
        press.pressed = down ? down : click;
        press.dragging = HandlerUp(hit, Ev::Drag);
    }
    // Recorded before the handler runs: it may press or release another pointer.
    presses_[id] = press;
    if (down) {
        PointerEventData e = Event(id, press, pos);
        Send(world, down, Ev::Down, [&e](PointerHandler& h) { h.OnPointerDown(e); });
    }
}

void UiSystem::BeginDrag(World& world, PointerId id, Vec2 pos) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    it->second.dragStarted = true;
    GameObject* drag = it->second.dragging.Get();
    // A drag taken by another object than the press ends the press: no click at the release.
    if (GameObject* press = it->second.pressed.Get(); press && press != drag) {
        // Built before pressed is reset, so the up handler still sees its object in pointerPress.
        // The reset comes before the call, so a release made inside the handler cannot send the up
        // a second time.
        PointerEventData e = Event(id, it->second, pos);
        it->second.pressed.Reset();
        it->second.clickEligible = false;
        Send(world, press, Ev::Up, [&e](PointerHandler& h) { h.OnPointerUp(e); });
    }
    it = presses_.find(id);  // the handler may have changed the presses
    if (it == presses_.end()) return;
    // Read again because the up handler may have destroyed the drag object.
    if ((drag = it->second.dragging.Get())) {
        PointerEventData e = Event(id, it->second, pos);
        Send(world, drag, Ev::Drag, [&e](PointerHandler& h) { h.OnBeginDrag(e); });
    }
}

void UiSystem::Move(World& world, PointerId id, Vec2 pos) {
    auto it = presses_.find(id);
    if (it == presses_.end() || !it->second.dragging.Get()) return;
    if (!it->second.dragStarted) {
        float dx = pos.x - it->second.pressPos.x, dy = pos.y - it->second.pressPos.y;
        // Squares are compared to avoid a square root. A move of (6, 8) gives 36 + 64 = 100, which
        // is not below 10 * 10, so the drag begins at exactly the threshold. That same move then
        // sends OnBeginDrag followed by OnDrag.
        if (dx * dx + dy * dy < kDragThreshold * kDragThreshold) return;
        BeginDrag(world, id, pos);
        it = presses_.find(id);
        if (it == presses_.end()) return;
    }
    if (GameObject* drag = it->second.dragging.Get()) {
        PointerEventData e = Event(id, it->second, pos);
        Send(world, drag, Ev::Drag, [&e](PointerHandler& h) { h.OnDrag(e); });
    }
}

void UiSystem::Release(World& world, PointerId id, GameObject* over, Vec2 pos, bool allowClick) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    // The press is copied and its entry erased before any handler runs, so a nested down of the
    // same pointer starts afresh and a nested release finds nothing to end.
    const Press press = it->second;
    presses_.erase(it);
    PointerEventData e = Event(id, press, pos);
    Ref<GameObject> overRef(over);
    if (GameObject* p = press.pressed.Get()) Send(world, p, Ev::Up, [&e](PointerHandler& h) { h.OnPointerUp(e); });
    // Unity's rule: the click fires when the release is over the object that took the press.
    if (allowClick && press.clickEligible && press.pressed.Get())
        if (GameObject* o = overRef.Get())
            if (GameObject* target = HandlerUp(o, Ev::Click); target && press.pressed.Is(target))
                Send(world, target, Ev::Click, [&e](PointerHandler& h) { h.OnPointerClick(e); });
    // Sent last, after the up and a possible click. An object that took both press and drag keeps
    // its click, so it can get OnPointerClick and then OnEndDrag from one release.
    if (press.dragStarted)
        if (GameObject* d = press.dragging.Get()) Send(world, d, Ev::Drag, [&e](PointerHandler& h) { h.OnEndDrag(e); });
}

void UiSystem::Up(World& world, PointerId id, Vec2 pos) {
    if (!presses_.count(id)) return;
    Release(world, id, HitTest(world, pos), pos, true);
}

// No hit test is made, so a widget covered by another is still clicked. True means the press and
// release were sent, not that a handler took the click.
bool UiSystem::ClickWidget(World& world, GameObject* widget, PointerId id) {
    Vec2 centre;
    if (!widget || !widget->ActiveInHierarchy() || !WidgetScreenCenter(*widget, &centre)) return false;
    Down(world, id, widget, centre);
    Release(world, id, widget, centre, true);
    return true;
}

void UiSystem::RunWidgetAction(World& world, const WidgetAction& a) {
    // The path is tried under these two roots first and then as a full path; the first match wins.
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
        case WidgetAction::Kind::Click: ClickWidget(world, o, a.pointer); break;
        case WidgetAction::Kind::Press: Down(world, a.pointer, o, centre); break;
        case WidgetAction::Kind::Release:
            // With no press recorded for the pointer, just the up is sent and no click can follow.
            if (presses_.count(a.pointer)) {
                // As a real pointer: released over the widget it pressed, it clicks.
                Release(world, a.pointer, o, centre, true);
            } else if (GameObject* up = HandlerUp(o, Ev::Up)) {
                PointerEventData e;
                e.position = e.pressPosition = centre;
                e.pointerId = a.pointer;
                Send(world, up, Ev::Up, [&e](PointerHandler& h) { h.OnPointerUp(e); });
            }
            break;
        // A scripted drag leaves presses_ alone: no down, up or threshold, just begin at the
        // centre, then one drag and the end at the target point.
        case WidgetAction::Kind::Drag: {
            GameObject* target = HandlerUp(o, Ev::Drag);
            if (!target) {
                log::Warning("widget action: \"" + a.path + "\" takes no drag");
                return;
            }
            // Not null here, since WidgetScreenCenter succeeded for the same object.
            Canvas* canvas = CanvasRootOf(*o);
            PointerEventData e;
            e.position = e.pressPosition = centre;
            e.pointerId = a.pointer;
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
    // Indexing with the size read each round, and copying the event, keeps the loop valid if a
    // handler makes the list grow. Each hit test sees what earlier events of the step changed.
    for (size_t i = 0; i < pointer.size(); ++i) {
        PointerInput ev = pointer[i];
        switch (ev.kind) {
            case PointerInput::Kind::Down: Down(world, ev.id, HitTest(world, ev.pos), ev.pos); break;
            case PointerInput::Kind::Move: Move(world, ev.id, ev.pos); break;
            case PointerInput::Kind::Up: Up(world, ev.id, ev.pos); break;
        }
    }
    const auto& actions = world.input().WidgetActions();
    for (size_t i = 0; i < actions.size(); ++i) {
        WidgetAction a = actions[i];
        RunWidgetAction(world, a);
    }
}

void UiSystem::OnObjectDestroyed(GameObject& obj) {
    // The entry itself stays, so the pointer still counts as down until its up arrives.
    for (auto& [id, press] : presses_) {
        if (press.pressed.Is(&obj)) press.pressed.Reset();
        if (press.dragging.Is(&obj)) {
            press.dragging.Reset();
            press.dragStarted = false;
        }
    }
}

}  // namespace eng
