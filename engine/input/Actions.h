#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/Pad.h"

namespace eng {

enum class Key;
class Input;

/// What the player asks of the game, whatever hand asks it: the piece's moves, the pause, and the menus'
/// moves, confirm and back. Keys, pad buttons (and the stick, as the d-pad), the on-screen buttons, the
/// computer player and the input scripts all come to the game as actions.
enum class Action {
    Left,
    Right,
    SoftDrop,
    HardDrop,
    Rotate,
    Pause,
    MenuUp,
    MenuDown,
    MenuLeft,
    MenuRight,
    Confirm,
    Back,
    Count
};

/// The script name of an action ("left", "softdrop", ...).
const char* ActionName(Action a);
std::optional<Action> ActionFromName(std::string_view name);

/// Which actions may share a key: a play action and a menu action may (a menu over the level holds
/// what it takes); two play actions, or two menu actions, may not. The pause is in both.
bool ActionsConflict(Action a, Action b);

/// The keys and pad buttons of every action. A d-pad button stands for the stick's same direction too.
struct Bindings {
    static constexpr size_t kKeySlots = 3, kButtonSlots = 2;
    struct Of {
        std::array<std::optional<Key>, kKeySlots> keys{};
        std::array<std::optional<PadButton>, kButtonSlots> buttons{};
        bool operator==(const Of&) const = default;
    };
    std::array<Of, size_t(Action::Count)> of{};

    /// The game's own bindings: W, up or space turns; A or left, D or right move; S or down drops the
    /// piece at once and X lets it down a row at a time; Escape pauses; the arrows, return and backspace
    /// work the menus; on the pad A turns, the d-pad (or the stick) moves, B and down drop, X lets down,
    /// Start pauses, and A and B confirm and go back in the menus.
    static const Bindings& Defaults();

    /// The keys the game keeps for itself (quit, mute, full screen): never bound.
    static bool Reserved(Key k);

    /// Binds `k` to `a` in `slot`. Where `k` already works an action that conflicts with `a`, it moves:
    /// that action takes the key `a` had in `slot` (nothing, when there was none). False (nothing done) for
    /// a reserved key or a slot out of range.
    bool BindKey(Action a, size_t slot, Key k);
    bool BindButton(Action a, size_t slot, PadButton b);
    /// Empties a slot.
    void ClearKey(Action a, size_t slot);
    void ClearButton(Action a, size_t slot);

    /// The actions `k` (or `b`) works, in Action order.
    std::vector<Action> ActionsOf(Key k) const;
    std::vector<Action> ActionsOf(PadButton b) const;

    bool operator==(const Bindings&) const = default;
};

/// The actions of the current step: what the bound keys and pad buttons, and the actions queued by
/// scripts and the computer player, ask. Latched with the keys and the pad, so a step sees a stable
/// picture. A reader may claim an action as the pad's buttons are claimed (a menu over the level): later
/// readers see it up until every source of it is let go.
///
/// While the controls are turned round (a boss's trick), the left and right moves trade places for every
/// source: a left key, button or queued action moves right.
class Actions {
public:
    /// Queues an action going down or up (the scripts' `action` lines and the computer player).
    void Queue(Action a, bool down);
    /// Works out this step's actions from the input just latched (Input::Latch calls it last).
    void Latch(const Input& in);
    /// True when this step's latch brought no queued action and no action is pressed, held or let go.
    bool Quiet() const { return quiet_; }

    bool Pressed(Action a) const { return Visible(a).pressed; }
    bool Held(Action a) const {
        Edges e = Visible(a);
        return e.held || e.pressed;
    }
    bool Released(Action a) const { return Visible(a).released; }
    bool HeldEvenIfClaimed(Action a) const {
        const Edges& e = state_[size_t(a)];
        return e.held || e.pressed;
    }
    /// Hides the action from every later reader until it is let go.
    void Claim(Action a) {
        if (a < Action::Count) state_[size_t(a)].claimed = true;
    }

    const Bindings& bindings() const { return bindings_; }
    void SetBindings(const Bindings& b) { bindings_ = b; }

    /// The left and right moves trade places (from the next latch) until turned back.
    void SetTurned(bool turned) { turned_ = turned; }
    bool Turned() const { return turned_; }
    /// The move the game makes for `a` as asked now: Left and Right trade places while turned.
    Action AsTurned(Action a) const;

private:
    struct Edges {
        bool pressed = false, held = false, released = false, claimed = false;
    };
    Edges Visible(Action a) const {
        const Edges& e = state_[size_t(a)];
        return e.claimed ? Edges{} : e;
    }
    struct Queued {
        Action action;
        bool down;
    };
    Bindings bindings_ = Bindings::Defaults();
    bool turned_ = false;
    bool quiet_ = true;
    std::vector<Queued> pending_;
    std::array<bool, size_t(Action::Count)> queuedHeld_{};
    std::array<Edges, size_t(Action::Count)> state_{};
};

}  // namespace eng
