/*
 * Translates SDL events into the game's own input records without keeping any state between calls.
 * TranslateSdlEvent picks the record's kind from the event type and sends keys, pad buttons and
 * stick positions through the small mapping functions. Mouse and touch both end up as pointer
 * events in logical pixels, so what follows need not tell them apart by scale. An event with no
 * meaning for the game gives nullopt, which the caller has to expect for ordinary traffic, not
 * only for errors.
 */
#include "app/SdlInput.h"

#include <algorithm>
#include <cmath>

#include "app/Screen.h"

// Goes by SDL keycodes, which follow the player's keyboard layout, and not by scancodes, which
// name a place on the keyboard. The number row and the keypad stay apart: "1" gives Num1 on the
// row and Kp1 on the keypad. A key without an entry gives nullopt and its events are dropped, so a
// new key needs its line here.
std::optional<eng::Key> MapKey(SDL_Keycode k) {
    using K = eng::Key;
    switch (k) {
        case SDLK_a: return K::A;
        case SDLK_b: return K::B;
        case SDLK_c: return K::C;
        case SDLK_d: return K::D;
        case SDLK_e: return K::E;
        case SDLK_f: return K::F;
        case SDLK_g: return K::G;
        case SDLK_h: return K::H;
        case SDLK_i: return K::I;
        case SDLK_j: return K::J;
        case SDLK_k: return K::K;
        case SDLK_l: return K::L;
        case SDLK_m: return K::M;
        case SDLK_n: return K::N;
        case SDLK_o: return K::O;
        case SDLK_p: return K::P;
        case SDLK_q: return K::Q;
        case SDLK_r: return K::R;
        case SDLK_s: return K::S;
        case SDLK_t: return K::T;
        case SDLK_u: return K::U;
        case SDLK_v: return K::V;
        case SDLK_w: return K::W;
        case SDLK_x: return K::X;
        case SDLK_y: return K::Y;
        case SDLK_z: return K::Z;
        case SDLK_0: return K::Num0;
        case SDLK_1: return K::Num1;
        case SDLK_2: return K::Num2;
        case SDLK_3: return K::Num3;
        case SDLK_4: return K::Num4;
        case SDLK_5: return K::Num5;
        case SDLK_6: return K::Num6;
        case SDLK_7: return K::Num7;
        case SDLK_8: return K::Num8;
        case SDLK_9: return K::Num9;
        case SDLK_F1: return K::F1;
        case SDLK_F2: return K::F2;
        case SDLK_F3: return K::F3;
        case SDLK_F4: return K::F4;
        case SDLK_F5: return K::F5;
        case SDLK_F6: return K::F6;
        case SDLK_F7: return K::F7;
        case SDLK_F8: return K::F8;
        case SDLK_F9: return K::F9;
        case SDLK_F10: return K::F10;
        case SDLK_F11: return K::F11;
        case SDLK_F12: return K::F12;
        case SDLK_SPACE: return K::Space;
        case SDLK_LEFT: return K::Left;
        case SDLK_RIGHT: return K::Right;
        case SDLK_UP: return K::Up;
        case SDLK_DOWN: return K::Down;
        case SDLK_ESCAPE: return K::Escape;
        case SDLK_RETURN: return K::Return;
        case SDLK_BACKSPACE: return K::Backspace;
        case SDLK_TAB: return K::Tab;
        case SDLK_LSHIFT: return K::LShift;
        case SDLK_RSHIFT: return K::RShift;
        case SDLK_LCTRL: return K::LCtrl;
        case SDLK_RCTRL: return K::RCtrl;
        case SDLK_LALT: return K::LAlt;
        case SDLK_RALT: return K::RAlt;
        case SDLK_COMMA: return K::Comma;
        case SDLK_PERIOD: return K::Period;
        case SDLK_SLASH: return K::Slash;
        case SDLK_SEMICOLON: return K::Semicolon;
        case SDLK_QUOTE: return K::Apostrophe;
        case SDLK_LEFTBRACKET: return K::LeftBracket;
        case SDLK_RIGHTBRACKET: return K::RightBracket;
        case SDLK_MINUS: return K::Minus;
        case SDLK_EQUALS: return K::Equals;
        case SDLK_BACKSLASH: return K::Backslash;
        case SDLK_BACKQUOTE: return K::Grave;
        case SDLK_INSERT: return K::Insert;
        case SDLK_DELETE: return K::Delete;
        case SDLK_HOME: return K::Home;
        case SDLK_END: return K::End;
        case SDLK_PAGEUP: return K::PageUp;
        case SDLK_PAGEDOWN: return K::PageDown;
        case SDLK_KP_0: return K::Kp0;
        case SDLK_KP_1: return K::Kp1;
        case SDLK_KP_2: return K::Kp2;
        case SDLK_KP_3: return K::Kp3;
        case SDLK_KP_4: return K::Kp4;
        case SDLK_KP_5: return K::Kp5;
        case SDLK_KP_6: return K::Kp6;
        case SDLK_KP_7: return K::Kp7;
        case SDLK_KP_8: return K::Kp8;
        case SDLK_KP_9: return K::Kp9;
        case SDLK_KP_ENTER: return K::KpEnter;
        case SDLK_KP_PLUS: return K::KpPlus;
        case SDLK_KP_MINUS: return K::KpMinus;
        case SDLK_KP_MULTIPLY: return K::KpMultiply;
        case SDLK_KP_DIVIDE: return K::KpDivide;
        case SDLK_KP_PERIOD: return K::KpPeriod;
        default: return std::nullopt;
    }
}

// Buttons outside this list, such as the stick clicks and the guide button, give nullopt. The
// letters follow SDL's naming of the buttons.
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
    // A Sint16 reaches one further down than up: -32768 / 32767 is slightly below -1, and the
    // clamp brings it back into the -1..1 that a script accepts for an axis.
    const float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
    // A stick at rest rarely reports exactly 0, so small readings count as the centre.
    if (std::fabs(v) < kPadDeadZone) return 0;
    // Snaps to the nearest multiple of the step, so slight trembling mostly yields the same value.
    // Halves round away from zero, which keeps both directions alike: 2.5 steps become 3 and -2.5
    // become -3.
    return std::round(v / kPadAxisStep) * kPadAxisStep;
}

}  // namespace

std::optional<WindowInput> TranslateSdlEvent(const SDL_Event& ev) {
    using Kind = WindowInput::Kind;
    // Each case fills only the fields that its kind uses, so a reader looks at `kind` before any
    // other field.
    WindowInput in;
    switch (ev.type) {
        case SDL_QUIT: in.kind = Kind::Quit; return in;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // While a key is held SDL keeps sending key-down events marked as repeats; only the
            // first press passes.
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
            // Only the left button acts as a pointer. The type is tested first because SDL_Event
            // is a union: `button` holds meaning only for the button events, `motion` only for
            // movement.
            if (ev.type != SDL_MOUSEMOTION && ev.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            // `state` is the mask of buttons held during the movement. Hovering is dropped, so a
            // mouse Move comes only while the left button is down.
            if (ev.type == SDL_MOUSEMOTION && !(ev.motion.state & SDL_BUTTON_LMASK)) return std::nullopt;
            // With a logical size set, SDL already reports mouse events in logical pixels.
            in.kind = Kind::Pointer;
            in.pointer.id = eng::kMousePointer;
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
            // The middle of the width and a quarter of the height, 0.5 and 0.25, become 562.5 and
            // 609 on the 1125 x 2436 screen.
            in.pointer.pos = {ev.tfinger.x * kLogicalW, ev.tfinger.y * kLogicalH};
            in.pointer.kind = ev.type == SDL_FINGERDOWN ? eng::PointerInput::Kind::Down
                              : ev.type == SDL_FINGERUP ? eng::PointerInput::Kind::Up
                                                        : eng::PointerInput::Kind::Move;
            return in;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            in.kind = ev.type == SDL_CONTROLLERDEVICEADDED ? Kind::PadAdded : Kind::PadRemoved;
            // SDL gives `which` two meanings: a device index when a pad is added, an instance id
            // when it is removed and in button and axis events. The numbers are not
            // interchangeable, so code that uses `device` has to go by the kind.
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
            // Only the left stick steers; the right stick and the triggers, which SDL also reports
            // as axes, are dropped.
            if (ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
                return std::nullopt;
            in.kind = Kind::PadAxis;
            in.axis = ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? eng::PadAxis::LeftX : eng::PadAxis::LeftY;
            // A stick that returns to the dead zone still gives an event, with value 0, which is
            // how the receiver learns that it was let go. The sign stays as SDL has it: LeftY is
            // positive downwards.
            in.value = StickValue(ev.caxis.value);
            in.device = ev.caxis.which;
            return in;
        case SDL_WINDOWEVENT: {
            auto e = ev.window.event;
            if (e == SDL_WINDOWEVENT_FOCUS_GAINED || e == SDL_WINDOWEVENT_FOCUS_LOST) {
                in.kind = Kind::Focus;
                // For Focus, `on` means that the window has gained it.
                in.on = e == SDL_WINDOWEVENT_FOCUS_GAINED;
                return in;
            }
            if (e == SDL_WINDOWEVENT_MINIMIZED || e == SDL_WINDOWEVENT_RESTORED) {
                in.kind = Kind::Pause;
                // For Pause, `on` means that the window was minimized. SDL also reports a restore
                // when a maximized window returns to its normal size, so `on` false can come
                // without a pause before it.
                in.on = e == SDL_WINDOWEVENT_MINIMIZED;
                return in;
            }
            // SDL sends this when the window has been uncovered and its content should be drawn
            // again.
            if (e == SDL_WINDOWEVENT_EXPOSED) {
                in.kind = Kind::Expose;
                return in;
            }
            // Other window events, such as moves and size changes, give no input.
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}
