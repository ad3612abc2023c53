#include "engine/input/Input.h"

#include <algorithm>

namespace eng {
namespace {
constexpr const char* kNames[] = {"W",     "A",  "S",    "D",      "Q",   "SPACE", "LEFT",
                                  "RIGHT", "UP", "DOWN", "ESCAPE", "F11", "M"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(Key::Count));
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < size_t(Key::Count); ++i)
        if (name == kNames[i]) return Key(i);
    return std::nullopt;
}

const char* KeyName(Key k) { return k < Key::Count ? kNames[size_t(k)] : "?"; }

void Input::QueueKey(Key k, bool down) {
    if (k < Key::Count) pendingKeys_.push_back({k, down});
}

void Input::Latch() {
    quiet_ = pendingKeys_.empty() && pendingPointer_.empty() && pendingWidget_.empty();
    pressed_.fill(false);
    released_.fill(false);
    for (auto [k, down] : pendingKeys_) {
        size_t i = size_t(k);
        if (down) {
            if (!held_[i]) pressed_[i] = true;  // auto-repeat of a held key is not a new press
            held_[i] = true;
        } else if (held_[i] || pressed_[i]) {
            released_[i] = true;
            held_[i] = false;
        }
    }
    pendingKeys_.clear();
    pointer_ = std::move(pendingPointer_);
    pendingPointer_.clear();
    widget_ = std::move(pendingWidget_);
    pendingWidget_.clear();
    pad_.Latch();
    quiet_ = quiet_ && pad_.Quiet() && std::none_of(held_.begin(), held_.end(), [](bool h) { return h; });
}

}  // namespace eng
