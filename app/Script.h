#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

/// One line of a scripted-input file: `<frame> key down|up <KEY>`, `<frame> pad down|up <BUTTON>`,
/// `<frame> pad axis leftx|lefty <VALUE>`, `<frame> click|press|release <path>`,
/// `<frame> drag <path> <x> <y>`, `<frame> app quit|pause|resume|focus`. Frames count from 0. A widget
/// event may end in `finger N` (N from 1): that finger acts instead of the mouse, with a press of its
/// own.
struct ScriptEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        PadDown,
        PadUp,
        PadAxis,
        Click,
        Press,
        Release,
        Drag,
        AppQuit,
        AppPause,
        AppResume,
        AppFocus
    };
    long frame = 0;
    Kind kind = Kind::KeyDown;
    eng::Key key = eng::Key::W;
    eng::PadButton button = eng::PadButton::A;
    eng::PadAxis axis = eng::PadAxis::LeftX;
    float value = 0;   ///< where the axis stands, -1..1
    std::string path;  ///< "<Screen>/<child path>" for widget events
    eng::Vec2 to;      ///< drag target, canvas units
    int finger = 0;    ///< widget events: 0 the mouse, 1, 2, ... a finger
    int line = 0;      ///< line number in the file, for messages
};

/// Parses a script; events come back ordered by frame (file order within a frame). Nullopt with
/// "line N: reason" in `error` on the first bad line.
std::optional<std::vector<ScriptEvent>> ParseScript(const std::string& text, std::string* error);
/// The script line of an event (what --record writes).
std::string FormatScriptEvent(const ScriptEvent& e);
/// The pointer a widget event acts with: the mouse, or the finger it names.
eng::PointerId PointerOf(const ScriptEvent& e);
