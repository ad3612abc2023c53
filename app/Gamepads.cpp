/*
 * Merges the events of several controllers into the stream of a single pad. Each pad's own buttons
 * and axes are kept in its entry, and an event goes out only when the merged state changes. Handle
 * is the one entry point: it opens and closes pads itself and passes button and axis events to
 * helpers that ignore unknown devices.
 */
#include "app/Gamepads.h"

#include <SDL.h>

#include "engine/log/Log.h"

Gamepads::~Gamepads() {
    for (auto& [id, pad] : pads_)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
}

bool Gamepads::AnyHolds(eng::PadButton b) const {
    for (const auto& [id, pad] : pads_)
        if (pad.held[size_t(b)]) return true;
    return false;
}

void Gamepads::Button(int device, eng::PadButton b, bool down, std::vector<WindowInput>& out) {
    auto it = pads_.find(device);
    if (it == pads_.end()) return;
    // The merged state is compared before and after the change. With A held on two pads, letting
    // go on the first sends nothing, because the second still holds it; letting go there sends the
    // release.
    const bool before = AnyHolds(b);
    it->second.held[size_t(b)] = down;
    if (AnyHolds(b) == before) return;
    WindowInput e;
    e.kind = WindowInput::Kind::PadButton;
    e.button = b;
    e.on = down;
    e.device = device;
    out.push_back(e);
}

void Gamepads::Axis(int device, eng::PadAxis a, float value, std::vector<WindowInput>& out) {
    auto it = pads_.find(device);
    if (it == pads_.end()) return;
    it->second.axes[size_t(a)] = value;
    // The pad's own value is stored above even when nothing is sent, because removal needs it.
    if (sent_[size_t(a)] == value) return;
    sent_[size_t(a)] = value;
    WindowInput e;
    e.kind = WindowInput::Kind::PadAxis;
    e.axis = a;
    e.value = value;
    e.device = device;
    out.push_back(e);
}

std::vector<WindowInput> Gamepads::Handle(const WindowInput& in) {
    std::vector<WindowInput> out;
    using Kind = WindowInput::Kind;
    switch (in.kind) {
        case Kind::PadAdded: {
            if (!SDL_IsGameController(in.device)) break;
            // On arrival the device number is SDL's index, which can shift as pads come and go.
            // Later events carry the instance id, so that is the map's key.
            SDL_GameController* c = SDL_GameControllerOpen(in.device);
            if (!c) {
                eng::log::Warning(std::string("gamepad: cannot open a controller: ") + SDL_GetError());
                break;
            }
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads_.count(id)) {  // announced twice: it is open already
                // SDL counts opens of the same controller, so this gives back the extra one and
                // leaves the first in use.
                SDL_GameControllerClose(c);
                break;
            }
            pads_[id].controller = c;
            const char* name = SDL_GameControllerName(c);
            eng::log::Info(std::string("gamepad: ") + (name ? name : "a controller") + " connected");
            break;
        }
        case Kind::PadRemoved: {
            // The releases must come before the erase, since Button and Axis look the pad up in
            // the map.
            auto it = pads_.find(in.device);
            if (it == pads_.end()) break;
            // Let go of what it held, so nothing stays pressed once it is gone.
            for (size_t b = 0; b < size_t(eng::PadButton::Count); ++b)
                if (it->second.held[b]) Button(in.device, eng::PadButton(b), false, out);
            // An axis is centred only if this pad set the value last sent. If pad 1 sent 0.5 and
            // pad 2 then sent -0.8, removing pad 1 leaves -0.8 standing, while removing pad 2
            // sends 0.
            for (size_t a = 0; a < size_t(eng::PadAxis::Count); ++a)
                if (it->second.axes[a] != 0 && sent_[a] == it->second.axes[a]) Axis(in.device, eng::PadAxis(a), 0, out);
            // Copied out first, because the erase destroys the entry that holds it.
            SDL_GameController* c = it->second.controller;
            pads_.erase(it);
            if (c) SDL_GameControllerClose(c);
            eng::log::Info("gamepad: a controller went away");
            break;
        }
        case Kind::PadButton: Button(in.device, in.button, in.on, out); break;
        case Kind::PadAxis: Axis(in.device, in.axis, in.value, out); break;
        default: break;
    }
    return out;
}
