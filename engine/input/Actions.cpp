/*
 * Turns keys, pad buttons and queued actions into one pressed, held and released state per action.
 * Bindings says which sources work which action, and rebinding moves a key between actions that
 * conflict. Queue only collects; Latch, run once a step after the input is latched, merges the
 * collected actions with the bound sources and compares the result with the last step's state to
 * find the edges. Actions queued after a latch wait for the next one.
 */
#include "engine/input/Actions.h"

#include <algorithm>
#include <iterator>

#include "engine/input/Input.h"

namespace eng {
namespace {

constexpr const char* kNames[] = {"left",   "right",    "softdrop", "harddrop",  "rotate",  "pause",
                                  "menuup", "menudown", "menuleft", "menuright", "confirm", "back"};
// Checks the number of names only; their order must follow Action by hand, since both lookups
// index by the enum's value.
static_assert(std::size(kNames) == size_t(Action::Count));

// Relies on the menu actions standing together at the end of the enum, from MenuUp up to Count.
bool IsMenu(Action a) { return a >= Action::MenuUp && a < Action::Count; }

// The pad's direction a d-pad button stands for (the stick's too), if it is one.
std::optional<PadDir> DirOf(PadButton b) {
    switch (b) {
        case PadButton::DpLeft: return PadDir::Left;
        case PadButton::DpRight: return PadDir::Right;
        case PadButton::DpUp: return PadDir::Up;
        case PadButton::DpDown: return PadDir::Down;
        default: return std::nullopt;
    }
}

Bindings MakeDefaults() {
    Bindings b;
    // Slots beyond the lists given stay empty. The copies check no bounds, so a list may hold at
    // most kKeySlots keys or kButtonSlots buttons.
    auto set = [&b](Action a, std::vector<Key> keys, std::vector<PadButton> buttons) {
        Bindings::Of& of = b.of[size_t(a)];
        std::copy(keys.begin(), keys.end(), of.keys.begin());
        std::copy(buttons.begin(), buttons.end(), of.buttons.begin());
    };
    using K = Key;
    using B = PadButton;
    set(Action::Left, {K::A, K::Left}, {B::DpLeft});
    set(Action::Right, {K::D, K::Right}, {B::DpRight});
    set(Action::SoftDrop, {K::X}, {B::X});
    set(Action::HardDrop, {K::S, K::Down}, {B::B, B::DpDown});
    set(Action::Rotate, {K::W, K::Up, K::Space}, {B::A});
    set(Action::Pause, {K::Escape}, {B::Start});
    set(Action::MenuUp, {K::Up}, {B::DpUp});
    set(Action::MenuDown, {K::Down}, {B::DpDown});
    set(Action::MenuLeft, {K::Left}, {B::DpLeft});
    set(Action::MenuRight, {K::Right}, {B::DpRight});
    set(Action::Confirm, {K::Return, K::KpEnter}, {B::A});
    set(Action::Back, {K::Backspace}, {B::B});
    return b;
}

// Binds `value` to `a` in `slot` of `slots(a)`, moving it from an action it conflicts with (which takes
// what `a` had in the slot).
template <class T, class Slots>
void Bind(Bindings& b, Action a, size_t slot, T value, Slots slots) {
    auto& mine = slots(b.of[size_t(a)]);
    // Copied before the loop, because the action that loses `value` is given this one. With the
    // defaults, binding D to Left's slot 0 gives A to Right's slot 0, where D was.
    const std::optional<T> old = mine[slot];
    for (size_t i = 0; i < size_t(Action::Count); ++i) {
        const Action other = Action(i);
        auto& theirs = slots(b.of[i]);
        for (size_t s = 0; s < theirs.size(); ++s) {
            if (theirs[s] != value || (other == a && s == slot)) continue;
            if (other == a)
                theirs[s].reset();  // the same key twice on one action: once is enough
            else if (ActionsConflict(a, other))
                theirs[s] = old;
        }
    }
    mine[slot] = value;
}

}  // namespace

const char* ActionName(Action a) { return a < Action::Count ? kNames[size_t(a)] : "?"; }

std::optional<Action> ActionFromName(std::string_view name) {
    for (size_t i = 0; i < size_t(Action::Count); ++i)
        if (name == kNames[i]) return Action(i);
    return std::nullopt;
}

bool ActionsConflict(Action a, Action b) {
    if (a == b) return false;
    // Tested before the groups are compared: IsMenu is false for Pause, so otherwise it could
    // share a key with a menu action.
    if (a == Action::Pause || b == Action::Pause) return true;
    return IsMenu(a) == IsMenu(b);
}

const Bindings& Bindings::Defaults() {
    static const Bindings defaults = MakeDefaults();
    return defaults;
}

bool Bindings::Reserved(Key k) { return k == Key::Q || k == Key::M || k == Key::F11; }

bool Bindings::BindKey(Action a, size_t slot, Key k) {
    if (a >= Action::Count || slot >= kKeySlots || k >= Key::Count || Reserved(k)) return false;
    Bind(
        *this, a, slot, k, [](Of & o) -> auto& { return o.keys; });
    return true;
}

bool Bindings::BindButton(Action a, size_t slot, PadButton btn) {
    if (a >= Action::Count || slot >= kButtonSlots || btn >= PadButton::Count) return false;
    Bind(
        *this, a, slot, btn, [](Of & o) -> auto& { return o.buttons; });
    return true;
}

void Bindings::ClearKey(Action a, size_t slot) {
    if (a < Action::Count && slot < kKeySlots) of[size_t(a)].keys[slot].reset();
}

void Bindings::ClearButton(Action a, size_t slot) {
    if (a < Action::Count && slot < kButtonSlots) of[size_t(a)].buttons[slot].reset();
}

// One key may work a play action and a menu action together: by default Up gives Rotate and
// MenuUp.
std::vector<Action> Bindings::ActionsOf(Key k) const {
    std::vector<Action> out;
    for (size_t i = 0; i < size_t(Action::Count); ++i)
        if (std::find(of[i].keys.begin(), of[i].keys.end(), k) != of[i].keys.end()) out.push_back(Action(i));
    return out;
}

std::vector<Action> Bindings::ActionsOf(PadButton b) const {
    std::vector<Action> out;
    for (size_t i = 0; i < size_t(Action::Count); ++i)
        if (std::find(of[i].buttons.begin(), of[i].buttons.end(), b) != of[i].buttons.end()) out.push_back(Action(i));
    return out;
}

// The swap is its own inverse, so Latch can also use it backwards, from the game's move to the
// action whose sources drive it.
Action Actions::AsTurned(Action a) const {
    if (!turned_) return a;
    if (a == Action::Left) return Action::Right;
    if (a == Action::Right) return Action::Left;
    return a;
}

void Actions::Queue(Action a, bool down) {
    if (a < Action::Count) pending_.push_back({a, down});
}

void Actions::Latch(const Input& in) {
    // The queued actions as keys are latched: a second press of a held action is no new press.
    struct Edge {
        bool pressed = false, released = false;
    };
    std::array<Edge, size_t(Action::Count)> queued{};
    // Any queued entry makes the step not quiet, even one that changes nothing, such as a second
    // press of a held action.
    quiet_ = pending_.empty();
    for (auto [a, down] : pending_) {
        Edge& e = queued[size_t(a)];
        bool& held = queuedHeld_[size_t(a)];
        if (down) {
            if (!held) e.pressed = true;
            held = true;
        } else if (held || e.pressed) {
            e.released = true;
            held = false;
        }
    }
    pending_.clear();

    const Pad& pad = in.pad();
    for (size_t i = 0; i < size_t(Action::Count); ++i) {
        const Action game = Action(i);
        // While turned, the game's Left reads the sources of Right, so a held D shows up as Left.
        // Queued holds are kept under the action asked for, so they change sides with the keys at
        // the next latch.
        const Action asked = AsTurned(game);  // whose sources move the game's `game`
        const Bindings::Of& of = bindings_.of[size_t(asked)];
        bool pressed = queued[size_t(asked)].pressed, held = queuedHeld_[size_t(asked)];
        for (const std::optional<Key>& k : of.keys) {
            if (!k) continue;
            pressed |= in.GetKeyDown(*k);
            held |= in.KeyHeldAfter(*k);
        }
        for (const std::optional<PadButton>& b : of.buttons) {
            if (!b) continue;
            // A d-pad button is read as its direction, which brings in the stick as well.
            const Pad::Edge e = DirOf(*b) ? pad.RawEdges(*DirOf(*b)) : pad.RawEdges(*b);
            pressed |= e.pressed;
            held |= e.held;
        }
        Edges& s = state_[i];
        // Last step's value must be read before `held` is overwritten below, as both edges come
        // from the change. Sources count together: pressing D while the right arrow is held is no
        // new press, and the release comes only when both are up.
        const bool was = s.held;
        // A claim lasts through the latch that reports the release, so later readers do not see
        // that release either; it falls away at the following latch.
        if (!was) s.claimed = false;
        s.pressed = !was && pressed;
        // Counting this step's press as well lets a tap that began and ended within one step
        // report both pressed and released.
        s.released = (was || s.pressed) && !held;
        s.held = held;
        if (s.pressed) s.claimed = false;
        quiet_ = quiet_ && !s.pressed && !s.held && !s.released;
    }
}

}  // namespace eng
