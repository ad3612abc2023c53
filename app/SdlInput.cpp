/*
 * Translates SDL events into the game's own input values without keeping any state.
 * TranslateSdlEvent picks the branch by event type, sends keys and pad buttons through the Map
 * functions and axis readings through StickValue, and returns one WindowInput. An event the game
 * has no use for gives nullopt, so the caller can drop it. Pointer positions from mouse and touch
 * leave here in the same logical pixels.
 */
#include "app/SdlInput.h"

#include <algorithm>
#include <cmath>

#include "app/Screen.h"

// Matches keycodes, which follow the keyboard layout, not physical scancodes: W is the key that
// types w.
std::optional<eng::Key> MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_w: return eng::Key::W;
        case SDLK_a: return eng::Key::A;
        case SDLK_s: return eng::Key::S;
        case SDLK_d: return eng::Key::D;
        case SDLK_q: return eng::Key::Q;
        case SDLK_SPACE: return eng::Key::Space;
        case SDLK_LEFT: return eng::Key::Left;
        case SDLK_RIGHT: return eng::Key::Right;
        case SDLK_UP: return eng::Key::Up;
        case SDLK_DOWN: return eng::Key::Down;
        case SDLK_ESCAPE: return eng::Key::Escape;
        case SDLK_F11: return eng::Key::F11;
        case SDLK_m: return eng::Key::M;
        default: return std::nullopt;
    }
}

std::optional<eng::PadButton> MapPadButton(int sdlButton) {
    using B = eng::PadButton;
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return B::A;
        case SDL_CONTROLLER_BUTTON_B: return B::B;
        case SDL_CONTROLLER_BUTTON_X: return B::X;
        case SDL_CONTROLLER_BUTTON_Y: return B::Y;
        case SDL_CONTROLLER_BUTTON_START: return B::Start;
        case SDL_CONTROLLER_BUTTON_BACK: return B::Back;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return B::DpUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return B::DpDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return B::DpLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return B::DpRight;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return B::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return B::RightShoulder;
        default: return std::nullopt;
    }
}

namespace {

float StickValue(Sint16 raw) {
    // A signed 16-bit reading goes down to -32768, which divided by 32767 falls just below -1,
    // hence the clamp.
    const float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
    // The dead zone is tested before rounding, so a raw 4000, about 0.12, gives 0 and not 0.1.
    if (std::fabs(v) < kPadDeadZone) return 0;
    // Rounds to the nearest step: a raw 10000 is about 0.305, or 6.1 steps, and becomes 0.3.
    return std::round(v / kPadAxisStep) * kPadAxisStep;
}

}  // namespace

std::optional<WindowInput> TranslateSdlEvent(const SDL_Event& ev) {
    using Kind = WindowInput::Kind;
    WindowInput in;
    switch (ev.type) {
        case SDL_QUIT: in.kind = Kind::Quit; return in;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes SDL send repeated key-down events; only the first press passes.
            if (ev.key.repeat) return std::nullopt;
            auto k = MapKey(ev.key.keysym.sym);
            if (!k) return std::nullopt;
            in.kind = Kind::Key;
            in.key = *k;
            in.on = ev.type == SDL_KEYDOWN;
            return in;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // The event is a union, so button holds meaningful data only when the type is not
            // motion; the type test has to come first.
            if (ev.type != SDL_MOUSEMOTION && ev.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            // Motion counts only while the left button is held, as a drag; state is a mask of the
            // buttons held.
            if (ev.type == SDL_MOUSEMOTION && !(ev.motion.state & SDL_BUTTON_LMASK)) return std::nullopt;
            // With a logical size set, SDL already reports mouse events in logical pixels.
            in.kind = Kind::Pointer;
            in.pointer.id = eng::kMousePointer;
            // Motion and button events keep their coordinates in different union members, so the
            // type picks which to read.
            in.pointer.pos = {float(ev.type == SDL_MOUSEMOTION ? ev.motion.x : ev.button.x),
                              float(ev.type == SDL_MOUSEMOTION ? ev.motion.y : ev.button.y)};
            in.pointer.kind = ev.type == SDL_MOUSEBUTTONDOWN ? eng::PointerInput::Kind::Down
                              : ev.type == SDL_MOUSEBUTTONUP ? eng::PointerInput::Kind::Up
                                                             : eng::PointerInput::Kind::Move;
            return in;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Touch arrives as 0..1 of the logical area. Each finger is a pointer of its own, by SDL's
            // finger id.
            in.kind = Kind::Pointer;
            in.pointer.id = eng::PointerId(ev.tfinger.fingerId);
            // A touch at (0.5, 0.25) becomes (562.5, 609) on the 1125 x 2436 logical screen.
            in.pointer.pos = {ev.tfinger.x * kLogicalW, ev.tfinger.y * kLogicalH};
            in.pointer.kind = ev.type == SDL_FINGERDOWN ? eng::PointerInput::Kind::Down
                              : ev.type == SDL_FINGERUP ? eng::PointerInput::Kind::Up
                                                        : eng::PointerInput::Kind::Move;
            return in;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            in.kind = ev.type == SDL_CONTROLLERDEVICEADDED ? Kind::PadAdded : Kind::PadRemoved;
            // An added controller gives a device index here and a removed one an instance id, so
            // the two numbers must not be compared.
            in.device = ev.cdevice.which;
            return in;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto b = MapPadButton(ev.cbutton.button);
            if (!b) return std::nullopt;
            in.kind = Kind::PadButton;
            in.button = *b;
            in.on = ev.type == SDL_CONTROLLERBUTTONDOWN;
            in.device = ev.cbutton.which;
            return in;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Other axes leave here, so the choice below can treat whatever is not LEFTX as LEFTY.
            if (ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
                return std::nullopt;
            in.kind = Kind::PadAxis;
            in.axis = ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? eng::PadAxis::LeftX : eng::PadAxis::LeftY;
            in.value = StickValue(ev.caxis.value);
            in.device = ev.caxis.which;
            return in;
        case SDL_WINDOWEVENT: {
            auto e = ev.window.event;
            if (e == SDL_WINDOWEVENT_FOCUS_GAINED || e == SDL_WINDOWEVENT_FOCUS_LOST) {
                in.kind = Kind::Focus;
                in.on = e == SDL_WINDOWEVENT_FOCUS_GAINED;
                return in;
            }
            if (e == SDL_WINDOWEVENT_MINIMIZED || e == SDL_WINDOWEVENT_RESTORED) {
                in.kind = Kind::Pause;
                // Restoring arrives with on false, which WindowFrame turns into a resume.
                in.on = e == SDL_WINDOWEVENT_MINIMIZED;
                return in;
            }
            if (e == SDL_WINDOWEVENT_EXPOSED) {
                in.kind = Kind::Expose;
                return in;
            }
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}
