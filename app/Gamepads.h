#pragma once
#include <array>
#include <map>
#include <vector>

#include "app/SdlInput.h"

/// The game controllers plugged in, opened through SDL's game-controller API as they arrive (any pad
/// SDL's database knows, at start-up or later) and closed as they go. The game sees them as one pad: a
/// button held on two pads is one hold, the stick last moved decides, and a pad pulled out lets go of
/// what it held. Needs SDL's game-controller subsystem; closes its pads when it goes.
class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// What one translated controller event (PadAdded, PadRemoved, PadButton, PadAxis) means to the
    /// game: the pad events to apply, often none (a hold already held, a stick that did not move).
    std::vector<WindowInput> Handle(const WindowInput& in);
    /// Pads open now.
    size_t Count() const { return pads_.size(); }

private:
    struct PadState {
        SDL_GameController* controller = nullptr;
        std::array<bool, size_t(eng::PadButton::Count)> held{};
        std::array<float, size_t(eng::PadAxis::Count)> axes{};
    };
    bool AnyHolds(eng::PadButton b) const;
    void Button(int device, eng::PadButton b, bool down, std::vector<WindowInput>& out);
    void Axis(int device, eng::PadAxis a, float value, std::vector<WindowInput>& out);

    std::map<int, PadState> pads_;                           // by SDL's instance id
    std::array<float, size_t(eng::PadAxis::Count)> sent_{};  // the axes as the game last heard them
};
