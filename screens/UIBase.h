#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"

class UIEventTrigger;

/// Base of every screen: a UI object made from "UI/" + name, driven by a class of the same name.
class UIBase : public eng::Component {
public:
    /// The forwarder of the child at `name` (attached on first use); nullptr when there is no such child.
    UIEventTrigger* Register(const std::string& name);
    UIEventTrigger* Register(eng::GameObject* obj);
    /// The child at path `name` under the screen's root, or nullptr.
    eng::GameObject* Find(const std::string& name) const;
    template <class T>
    T* Find(const std::string& name) const {
        eng::GameObject* o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    /// The screen's subscriptions are made here and undone in RemoveEvent.
    virtual void AddEvent() {}
    virtual void RemoveEvent() {}
    /// Subscribes, then makes the screen visible and able to take input.
    virtual void Show();
    /// Unsubscribes, then hides the screen; it stays registered.
    virtual void Hide();
    /// Unsubscribes, then closes (destroys) the screen through the manager.
    virtual void Close();
    /// A ready-made close button handler: sound "btn", then Close.
    virtual void OnCloseBtn(eng::GameObject* obj, const eng::PointerEventData& e);
    /// Plays a sound effect through the audio manager.
    void PlaySound(const std::string& name);
    /// True while the screen's subscriptions are in place (between AddEvent and RemoveEvent).
    bool subscribed = false;
};
