/*
 * Turns the events queued since the last latch into one step's picture of the keys, pointers and
 * widget actions, and maps keys to and from their script names. Key events are folded in queue
 * order into pressed, released and held flags, while the pointer and widget queues are handed over
 * whole. Latch then runs the pad and, last, the action map, which is passed this object and so
 * finds the new step's keys and pad already in place.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace eng {
namespace {
// clang-format off
constexpr const char* kNames[] = {
    "W", "A", "S", "D", "Q", "SPACE", "LEFT", "RIGHT", "UP", "DOWN", "ESCAPE", "F11", "M",
    "B", "C", "E", "F", "G", "H", "I", "J", "K", "L", "N", "O", "P", "R", "T", "U", "V", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F12",
    "RETURN", "BACKSPACE", "TAB", "LSHIFT", "RSHIFT", "LCTRL", "RCTRL", "LALT", "RALT",
    "COMMA", "PERIOD", "SLASH", "SEMICOLON", "APOSTROPHE", "LEFTBRACKET", "RIGHTBRACKET", "MINUS", "EQUALS",
    "BACKSLASH", "GRAVE", "INSERT", "DELETE", "HOME", "END", "PAGEUP", "PAGEDOWN",
    "KP0", "KP1", "KP2", "KP3", "KP4", "KP5", "KP6", "KP7", "KP8", "KP9", "KPENTER", "KPPLUS", "KPMINUS",
    "KPMULTIPLY", "KPDIVIDE", "KPPERIOD"};
// clang-format on
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(Key::Count));
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    // The match is exact and case-sensitive: "SPACE" gives Key::Space, "space" gives nullopt.
    for (size_t i = 0; i < size_t(Key::Count); ++i)
        if (name == kNames[i]) return Key(i);
    return std::nullopt;
}

const char* KeyName(Key k) { return k < Key::Count ? kNames[size_t(k)] : "?"; }

void Input::QueueKey(Key k, bool down) {
    if (k < Key::Count) pendingKeys_.push_back({k, down});
}

void Input::Latch() {
    // Must be read before the queues are emptied below; the held state is added at the end.
    quiet_ = pendingKeys_.empty() && pendingPointer_.empty() && pendingWidget_.empty();
    pressed_.fill(false);
    released_.fill(false);
    for (auto [k, down] : pendingKeys_) {
        size_t i = size_t(k);
        if (down) {
            if (!held_[i]) pressed_[i] = true;  // auto-repeat of a held key is not a new press
            held_[i] = true;
        } else if (held_[i] || pressed_[i]) {
            // A down and an up in one step leave pressed and released both set and held clear. An
            // up for a key that was not down changes nothing.
            released_[i] = true;
            held_[i] = false;
        }
    }
    pendingKeys_.clear();
    pointer_ = std::move(pendingPointer_);
    // A moved-from vector has no promised contents, so it is cleared explicitly.
    pendingPointer_.clear();
    widget_ = std::move(pendingWidget_);
    pendingWidget_.clear();
    pad_.Latch();
    actions_.Latch(*this);
    quiet_ = quiet_ && pad_.Quiet() && actions_.Quiet() &&
             std::none_of(held_.begin(), held_.end(), [](bool h) { return h; });
}

}  // namespace eng
