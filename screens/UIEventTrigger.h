#pragma once
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"
#include "framework/Multicast.h"

/// Forwards the pointer events of its object (click, press, release, drag begin, drag, drag end) to
/// six callbacks, so a screen can handle any child widget without a class of its own. A callback
/// with no handler takes no events: they go on to the nearest ancestor that takes them.
class UIEventTrigger : public eng::PointerHandler {
public:
    /// A handler receives the forwarder's own object and the event.
    using Callback = Multicast<eng::GameObject*, const eng::PointerEventData&>;

    std::string_view TypeName() const override { return "UIEventTrigger"; }

    Callback onClick;
    Callback onDown;
    Callback onUp;
    Callback onDragBegin;
    Callback onDrag;
    Callback onDragEnd;

    /// The forwarder on `obj`, attached on first use (with a RectTransform when the object has none,
    /// since only rectangles are hit); never a second one. nullptr for a null object.
    static UIEventTrigger* Get(eng::GameObject* obj);
    /// Replaces whatever handlers `cb` had with `fn` alone.
    static void Assign(Callback& cb, Callback::Key key, Callback::Fn fn);

    bool WantsClick() const override { return !onClick.Empty(); }
    bool WantsDown() const override { return !onDown.Empty(); }
    bool WantsUp() const override { return !onUp.Empty(); }
    bool WantsDrag() const override { return !onDragBegin.Empty() || !onDrag.Empty() || !onDragEnd.Empty(); }
    void OnPointerClick(const eng::PointerEventData& e) override { onClick.Invoke(&gameObject(), e); }
    void OnPointerDown(const eng::PointerEventData& e) override { onDown.Invoke(&gameObject(), e); }
    void OnPointerUp(const eng::PointerEventData& e) override { onUp.Invoke(&gameObject(), e); }
    void OnBeginDrag(const eng::PointerEventData& e) override { onDragBegin.Invoke(&gameObject(), e); }
    void OnDrag(const eng::PointerEventData& e) override { onDrag.Invoke(&gameObject(), e); }
    void OnEndDrag(const eng::PointerEventData& e) override { onDragEnd.Invoke(&gameObject(), e); }
};
