#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/Actions.h"
#include "engine/input/Pad.h"

namespace eng {

/// The widgets of one screen that a game controller can focus and press, put on the screen's root by
/// whoever builds the screen. Of every shown scope, the one drawn topmost that has a usable widget (shown,
/// and interactable when it is a Button) holds the pad.
class FocusScope : public Component {
public:
    FocusScope() { updates_ = false; }
    std::string_view TypeName() const override { return "FocusScope"; }

    /// Adds a widget that takes a click. `frame`: draw the focus frame around it (false for a widget as
    /// large as the screen, such as a "tap anywhere" mask). The first usable widget has the focus first.
    void Add(GameObject* widget, bool frame = true);
    /// The widget that B presses (a close or return button); it need not be focusable itself.
    void SetBack(GameObject* widget) { back_ = widget; }
    /// Forgets every widget (a screen that rebuilds its list).
    void Clear();
    /// While listening, the scope keeps the pad and the keys it would take but moves and presses nothing
    /// (a screen waiting for the key to bind).
    void SetListening(bool on) { listening_ = on; }
    bool Listening() const { return listening_; }

    struct Item {
        Ref<GameObject> widget;
        bool frame = true;
    };
    const std::vector<Item>& Items() const { return items_; }
    GameObject* Back() const { return back_.Get(); }
    /// The widget that has this scope's focus now (the first usable one until the pad moves it), or nullptr.
    GameObject* Current() const;

private:
    friend class FocusSystem;
    static bool Usable(const GameObject* widget);
    const Item* Find(const GameObject* widget) const;
    std::vector<Item> items_;
    Ref<GameObject> back_, current_;
    bool listening_ = false;
};

/// Menus by game controller or keyboard, through the menus' actions: the moves (the d-pad, the left
/// stick, the arrow keys) move the focus of the topmost scope to the nearest widget that way (round to
/// the far side at the edge; held, again after 0.4 s and then every 0.12 s), confirm (A, return) clicks
/// the focused widget and back (B, backspace) the scope's back widget, as a pointer click would. While a
/// scope holds the pad it claims every pad press but Start, and every action but the pause, so nothing
/// under the menu acts on them. The focus shows, as a frame drawn over the focused widget, while the pad is the
/// player's hand: from a pad press (on a menu, the first press only shows where the focus is) until the
/// next pointer event. Installed by InstallEngineSystems after
/// the pointer dispatch; runs at the input phase.
class FocusSystem : public System {
public:
    static constexpr double kRepeatDelay = 0.4, kRepeatEvery = 0.12;
    /// The name of the frame object put under the focused widget.
    static constexpr const char* kFrameName = "focusFrame";

    void OnPhase(StepPhase phase, World& world) override;
    /// Busy while the focus shows (it follows its widget); otherwise only the pad gives it work.
    int64_t NextBusyFrame(const World& world, int64_t from) const override;

    /// The frame's picture for wide widgets and for about-square ones (sprite paths; the game sets them).
    std::string frameSprite, ringSprite;
    /// Canvas units the frame reaches beyond its widget on each side.
    float frameMargin = 18;

    /// The scope that holds the pad now, or nullptr.
    FocusScope* ActiveScope(World& world) const;
    /// The focused widget while the focus shows, else nullptr.
    GameObject* Focused(World& world) const;
    bool Visible() const { return visible_; }

private:
    void Navigate(World& world, FocusScope& scope);
    void Move(FocusScope& scope, PadDir d);
    void Press(World& world, GameObject* widget);
    void ShowFrame(World& world, FocusScope* scope);

    bool visible_ = false;
    Action held_ = Action::Count;  // the menu move being held for repeats
    double nextRepeat_ = 0;
    Ref<GameObject> frame_;
};

}  // namespace eng
