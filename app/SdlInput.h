#pragma once
#include <optional>

#include <SDL.h>

#include "engine/input/Input.h"

/// What one window event means to the game.
struct WindowInput {
    enum class Kind {
        Quit,        ///< the window was closed
        Key,         ///< `key` went down (`on`) or up
        Pointer,     ///< `pointer`, in logical pixels
        Focus,       ///< the window gained (`on`) or lost focus
        Pause,       ///< the window was minimised (`on`) or restored
        Expose,      ///< the window's picture was lost (uncovered) and must be shown again
        PadButton,   ///< a game controller's `button` went down (`on`) or up
        PadAxis,     ///< a game controller's `axis` now stands at `value`
        PadAdded,    ///< a game controller was plugged in: SDL's device index `device`
        PadRemoved,  ///< the game controller of SDL's instance id `device` went away
    } kind = Kind::Quit;
    eng::Key key = eng::Key::W;
    bool on = false;
    eng::PointerInput pointer;
    eng::PadButton button = eng::PadButton::A;
    eng::PadAxis axis = eng::PadAxis::LeftX;
    float value = 0;  ///< -1..1, 0 within the dead zone, in steps of kPadAxisStep
    int device = 0;   ///< for PadButton and PadAxis too: the instance id of the controller
};

/// A stick's travel nearer the centre than this reads as 0 (worn sticks never quite centre).
constexpr float kPadDeadZone = 0.15f;
/// Stick positions are reported in steps of this, so a resting hand does not flood the input.
constexpr float kPadAxisStep = 0.05f;

/// The game's key for an SDL key, or nullopt for a key the game does not read.
std::optional<eng::Key> MapKey(SDL_Keycode k);
/// The game's pad button for an SDL game-controller button, or nullopt for one it does not read.
std::optional<eng::PadButton> MapPadButton(int sdlButton);

/// Translates one SDL event (keys, left mouse button and drags with it, touch, game controllers plugged,
/// unplugged, their buttons and left stick, window focus, minimising and exposure); nullopt for an event
/// the game ignores (key repeats, other buttons and axes, bare mouse moves).
/// The mouse is the pointer eng::kMousePointer; each finger is the pointer of its SDL finger id.
/// Mouse events arrive in logical pixels already (the renderer sets a logical size); touches arrive
/// as 0..1 of the logical screen.
std::optional<WindowInput> TranslateSdlEvent(const SDL_Event& ev);
