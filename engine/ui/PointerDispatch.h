#pragma once
#include <climits>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace eng {

class Camera;
class Canvas;

/// Where and how a pointer event happened.
struct PointerEventData {
    Vec2 position;                             ///< logical screen pixels, origin top-left
    Vec2 pressPosition;                        ///< where the press began
    const Camera* pressEventCamera = nullptr;  ///< null for screen-overlay canvases (ours)
    GameObject* pointerPress = nullptr;
    PointerId pointerId = kMousePointer;  ///< the mouse or the finger of this event
};

/// A component that takes pointer events (dispatched to the topmost hit object, bubbling up to the
/// nearest ancestor that takes that kind of event).
class PointerHandler : public Component {
public:
    virtual bool WantsClick() const { return false; }
    virtual bool WantsDown() const { return false; }
    virtual bool WantsUp() const { return false; }
    virtual bool WantsDrag() const { return false; }
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

/// Pointer dispatch: mouse/touch events and scripted widget actions of each step go to widgets.
/// Every pointer (the mouse, each finger) has its own press, drag and release, so a second finger
/// neither ends the first one's press nor is ended by its release.
/// Installed by InstallEngineSystems; a System run at the input phase.
class UiSystem : public System {
public:
    void OnPhase(StepPhase phase, World& world) override;
    void OnObjectDestroyed(GameObject& obj) override;
    /// Only pointer events and widget actions give it work.
    int64_t NextBusyFrame(const World&, int64_t) const override { return INT64_MAX; }
    /// The topmost widget (raycast target) under a screen point, or nullptr.
    GameObject* HitTest(World& world, Vec2 screen) const;
    /// A press and release of pointer `id` at the centre of a shown widget, in one go, as a scripted
    /// click does (the focus of a menu presses its widget so, as the pad's pointer); false when it is
    /// not a shown widget.
    bool ClickWidget(World& world, GameObject* widget, PointerId id = kMousePointer);
    /// Every canvas root in draw order (lowest sorting order first), active and enabled only.
    static std::vector<Canvas*> CanvasesInOrder(World& world);
    /// Pointer movement (logical px) from the press after which a drag begins.
    static constexpr float kDragThreshold = 10;

    /// Pointers pressed now (a press that hit nothing counts too).
    size_t PointersDown() const { return presses_.size(); }

private:
    /// One pointer's press, from its down to its up.
    struct Press {
        Ref<GameObject> pressed;   // object that took the press
        Ref<GameObject> dragging;  // object that took the drag
        Vec2 pressPos{};
        bool dragStarted = false;
        bool clickEligible = false;  // lost when a drag goes to another object than the press
    };
    void Down(World& world, PointerId id, GameObject* hit, Vec2 pos);
    void Up(World& world, PointerId id, Vec2 pos);
    void Move(World& world, PointerId id, Vec2 pos);
    // Ends the pointer's press over `over` (the object under the release point); clicks when it is the
    // pressed one.
    void Release(World& world, PointerId id, GameObject* over, Vec2 pos, bool allowClick);
    void BeginDrag(World& world, PointerId id, Vec2 pos);
    void RunWidgetAction(World& world, const WidgetAction& action);
    static PointerEventData Event(PointerId id, const Press& press, Vec2 pos);
    std::map<PointerId, Press> presses_;  // the pointers that are down
};

}  // namespace eng
