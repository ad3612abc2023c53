/*
 * Merges queued button and axis events into per-step edges for the buttons and for four
 * directions, each fed by a d-pad button and one half of a stick axis. Latch first resets the last
 * step's edges, then replays the queue in order, and only then derives the directions, since they
 * need the final state of both sources. Claims are marks laid over this state: they hide it from
 * ordinary readers without changing what is held.
 */
#include "engine/input/Pad.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr const char* kButtonNames[] = {"a",    "b",      "x",      "y",       "start",        "back",
                                        "dpup", "dpdown", "dpleft", "dpright", "leftshoulder", "rightshoulder"};
static_assert(std::size(kButtonNames) == size_t(PadButton::Count));
constexpr const char* kAxisNames[] = {"leftx", "lefty"};
static_assert(std::size(kAxisNames) == size_t(PadAxis::Count));

// Indexed by PadDir, whose order (left, right, up, down) differs from that of the d-pad entries in
// PadButton.
constexpr PadButton kDpadOf[] = {PadButton::DpLeft, PadButton::DpRight, PadButton::DpUp, PadButton::DpDown};
static_assert(std::size(kDpadOf) == size_t(PadDir::Count));

}  // namespace

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < size_t(PadButton::Count); ++i)
        if (name == kButtonNames[i]) return PadButton(i);
    return std::nullopt;
}

const char* PadButtonName(PadButton b) { return b < PadButton::Count ? kButtonNames[size_t(b)] : "?"; }

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    for (size_t i = 0; i < size_t(PadAxis::Count); ++i)
        if (name == kAxisNames[i]) return PadAxis(i);
    return std::nullopt;
}

const char* PadAxisName(PadAxis a) { return a < PadAxis::Count ? kAxisNames[size_t(a)] : "?"; }

void Pad::QueueButton(PadButton b, bool down) {
    if (b < PadButton::Count) pending_.push_back({false, size_t(b), down, 0});
}

void Pad::QueueAxis(PadAxis a, float value) {
    if (a >= PadAxis::Count) return;
    // Infinities become 0 too, not full deflection; std::clamp alone would let a NaN through.
    if (!std::isfinite(value)) value = 0;
    pending_.push_back({true, size_t(a), false, std::clamp(value, -1.0f, 1.0f)});
}

void Pad::Latch() {
    // A claim lasts until its button is let go; a press after that is a new one.
    auto newStep = [](auto& set) {
        for (Edges& e : set) {
            e.pressed = e.released = false;
            // Here held is still the state at the end of the last step, so a claim also covers the
            // step in which the button is released and is dropped at the latch after it.
            if (!e.held) e.claimed = false;
        }
    };
    quiet_ = pending_.empty();
    newStep(buttons_);
    newStep(dirs_);
    // Remembers a push that began in this step even if the stick came back before the step's last
    // event.
    std::array<bool, size_t(PadDir::Count)> stickBegan{};
    for (const Event& ev : pending_) {
        if (!ev.axis) {
            Edges& b = buttons_[ev.index];
            if (ev.down) {
                if (!b.held) {
                    b.pressed = true;
                    b.claimed = false;  // let go and pressed again within the step: a new press
                }
                b.held = true;
            } else if (b.held || b.pressed) {
                b.released = true;
                b.held = false;
            }
            continue;
        }
        axes_[ev.index] = ev.value;
        // Each half of an axis is a direction, with some slack so that a stick resting near the
        // threshold does not flicker.
        const bool x = ev.index == size_t(PadAxis::LeftX);
        const PadDir negative = x ? PadDir::Left : PadDir::Up, positive = x ? PadDir::Right : PadDir::Down;
        // On LeftX, 0.6 turns Right on, 0.4 keeps it on and 0.2 turns it off. A jump from 0.6 to
        // -0.6 in one event turns Left on and Right off together.
        for (auto [d, v] : {std::pair{negative, -ev.value}, std::pair{positive, ev.value}}) {
            bool& on = stick_[size_t(d)];
            if (!on && v >= kStickOn) {
                on = true;
                stickBegan[size_t(d)] = true;
            } else if (on && v < kStickOff) {
                on = false;
            }
        }
    }
    pending_.clear();
    for (size_t d = 0; d < dirs_.size(); ++d) {
        const Edges& dpad = buttons_[size_t(kDpadOf[d])];
        Edges& dir = dirs_[d];
        const bool was = dir.held;
        const bool now = dpad.held || stick_[d];
        // A direction already held does not begin again when its second source joins in, nor when
        // it is let go and pressed again within the step. A tap inside one step gives pressed and
        // released with held false.
        dir.pressed = !was && (dpad.pressed || stickBegan[d]);
        dir.released = (was || dir.pressed) && !now;
        dir.held = now;
        if (dir.pressed) dir.claimed = false;
    }
    auto held = [](const Edges& e) { return e.held; };
    // Claimed buttons and directions count as held here, so hiding a press does not make the step
    // quiet.
    quiet_ = quiet_ && std::none_of(buttons_.begin(), buttons_.end(), held) &&
             std::none_of(dirs_.begin(), dirs_.end(), held);
}

void Pad::Claim(PadButton b) {
    if (b < PadButton::Count) buttons_[size_t(b)].claimed = true;
}

void Pad::Claim(PadDir d) {
    if (d >= PadDir::Count) return;
    dirs_[size_t(d)].claimed = true;
    // This goes one way: claiming a d-pad button through the other overload leaves its direction
    // visible.
    buttons_[size_t(kDpadOf[size_t(d)])].claimed = true;
}

}  // namespace eng
