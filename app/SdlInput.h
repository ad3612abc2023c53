#pragma once
#include <optional>

#include <SDL.h>

#include "engine/input/Input.h"

/// What one window event means to the game.
struct WindowInput {
    enum class Kind {
        Quit,     ///< the window was closed
        Key,      ///< `key` went down (`on`) or up
        Pointer,  ///< `pointer`, in logical pixels
        Focus,    ///< the window gained (`on`) or lost focus
        Pause,    ///< the window was minimised (`on`) or restored
        Expose,   ///< the window's picture was lost (uncovered) and must be shown again
    } kind = Kind::Quit;
    eng::Key key = eng::Key::W;
    bool on = false;
    eng::PointerInput pointer;
};

/// The game's key for an SDL key, or nullopt for a key the game does not read.
std::optional<eng::Key> MapKey(SDL_Keycode k);

/// Translates one SDL event (keys, left mouse button and drags with it, touch, window focus,
/// minimising and exposure); nullopt for an event the game ignores (key repeats, other buttons, bare mouse moves).
/// Mouse events arrive in logical pixels already (the renderer sets a logical size); touches arrive
/// as 0..1 of the logical screen.
std::optional<WindowInput> TranslateSdlEvent(const SDL_Event& ev);
