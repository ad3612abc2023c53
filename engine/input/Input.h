#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Actions.h"
#include "engine/input/Pad.h"

namespace eng {

/// The keys of the keyboard the game knows (the whole of a usual keyboard, so that any of them can be
/// bound to an action). The first thirteen keep their places: scripts and recordings name keys by
/// KeyName, never by number, but the order is also the order of KeyFromName's table.
// clang-format off
enum class Key {
    W, A, S, D, Q, Space, Left, Right, Up, Down, Escape, F11, M,
    B, C, E, F, G, H, I, J, K, L, N, O, P, R, T, U, V, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F12,
    Return, Backspace, Tab, LShift, RShift, LCtrl, RCtrl, LAlt, RAlt,
    Comma, Period, Slash, Semicolon, Apostrophe, LeftBracket, RightBracket, Minus, Equals, Backslash, Grave,
    Insert, Delete, Home, End, PageUp, PageDown,
    Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9, KpEnter, KpPlus, KpMinus, KpMultiply, KpDivide, KpPeriod,
    Count
};
// clang-format on

/// Parses a key name as scripts write it ("W", "SPACE", "LEFT", ...); nullopt when unknown.
std::optional<Key> KeyFromName(std::string_view name);
/// The script name of a key ("SPACE").
const char* KeyName(Key k);

/// Which pointer an event belongs to: the mouse, or one finger on a touch screen, which keeps its id
/// from its press to its release. Each pointer has a press of its own.
using PointerId = int64_t;
/// The mouse, and the pointer of a scripted action that names no finger: an id no finger has (the
/// window passes its fingers' own ids; scripts number their fingers 1, 2, ...).
constexpr PointerId kMousePointer = std::numeric_limits<PointerId>::min();
/// The pad's presses on the widget it has focused: a pointer of their own, so they never end a press
/// of the mouse or a finger.
constexpr PointerId kPadPointer = kMousePointer + 1;

/// A pointer (mouse or touch) event in logical screen pixels, origin top-left.
struct PointerInput {
    enum class Kind { Down, Up, Move } kind = Kind::Move;
    Vec2 pos;
    PointerId id = kMousePointer;
};

/// A scripted action on a widget named by path ("MainUI/right/btnStop"), resolved by the UI system.
struct WidgetAction {
    enum class Kind { Click, Press, Release, Drag } kind = Kind::Click;
    std::string path;
    Vec2 to;                            ///< drag target in canvas units (centre origin, y up)
    PointerId pointer = kMousePointer;  ///< the pointer that acts
};

/// Keyboard, game-controller and pointer state of the current step. The program queues raw events between steps;
/// the world latches them at the start of each step, so a step sees a stable picture.
class Input {
public:
    /// Queues a key going down or up (from the window or a script).
    void QueueKey(Key k, bool down);
    void QueuePointer(PointerInput e) { pendingPointer_.push_back(e); }
    void QueueWidgetAction(WidgetAction a) { pendingWidget_.push_back(std::move(a)); }
    /// Makes the queued events this step's events (step 1 of the frame).
    void Latch();
    /// True when this step brought no event of any device or queued action, and no key, pad button or
    /// action is held: nothing for a reader of the input to act on.
    bool Quiet() const { return quiet_; }

    /// The key went down in this step.
    bool GetKeyDown(Key k) const { return pressed_[size_t(k)]; }
    /// The key is held (it went down in this or an earlier step and has not been released).
    bool GetKey(Key k) const { return held_[size_t(k)] || pressed_[size_t(k)]; }
    /// The key was released in this step.
    bool GetKeyUp(Key k) const { return released_[size_t(k)]; }
    /// The key is down at the end of this step's events (a press and release within the step is not).
    bool KeyHeldAfter(Key k) const { return held_[size_t(k)]; }

    /// Pointer events of this step, in the order they happened.
    const std::vector<PointerInput>& PointerEvents() const { return pointer_; }
    /// Scripted widget actions of this step.
    const std::vector<WidgetAction>& WidgetActions() const { return widget_; }

    /// The game controllers (queue their events here too; latched with the keys).
    Pad& pad() { return pad_; }
    const Pad& pad() const { return pad_; }

    /// What the keys, the pad and the queued actions ask of the game (worked out at each latch, after
    /// the keys and the pad).
    Actions& actions() { return actions_; }
    const Actions& actions() const { return actions_; }

private:
    struct KeyEvent {
        Key key;
        bool down;
    };
    std::vector<KeyEvent> pendingKeys_;
    std::vector<PointerInput> pendingPointer_, pointer_;
    std::vector<WidgetAction> pendingWidget_, widget_;
    std::array<bool, size_t(Key::Count)> pressed_{}, released_{}, held_{};
    Pad pad_;
    Actions actions_;
    bool quiet_ = true;
};

}  // namespace eng
