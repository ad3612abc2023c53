#pragma once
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
/// Installed by InstallEngineSystems; a System run at the input phase.
class UiSystem : public System {
public:
    void OnPhase(StepPhase phase, World& world) override;
    void OnObjectDestroyed(GameObject& obj) override;
    /// The topmost widget (raycast target) under a screen point, or nullptr.
    GameObject* HitTest(World& world, Vec2 screen) const;
    /// A press and release of the pointer at the centre of a shown widget, in one go, as a scripted click
    /// does (the focus of a menu presses its widget so); false when it is not a shown widget.
    bool ClickWidget(World& world, GameObject* widget);
    /// Every canvas root in draw order (lowest sorting order first), active and enabled only.
    static std::vector<Canvas*> CanvasesInOrder(World& world);
    /// Pointer movement (logical px) from the press after which a drag begins.
    static constexpr float kDragThreshold = 10;

private:
    void Down(World& world, GameObject* hit, Vec2 pos);
    void Up(World& world, Vec2 pos);
    void Move(World& world, Vec2 pos);
    // Ends the press over `over` (the object under the release point); clicks when it is the pressed one.
    void Release(World& world, GameObject* over, Vec2 pos, bool allowClick);
    void BeginDrag(World& world, Vec2 pos);
    void RunWidgetAction(World& world, const WidgetAction& action);
    PointerEventData Event(Vec2 pos) const;
    Ref<GameObject> pressed_;   // object that took the press
    Ref<GameObject> dragging_;  // object that took the drag
    Vec2 pressPos_{};
    bool dragStarted_ = false;
    bool pointerDown_ = false;    // a press is in progress (even one that hit nothing)
    bool clickEligible_ = false;  // lost when a drag goes to another object than the press
};

}  // namespace eng
