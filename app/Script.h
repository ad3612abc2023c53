#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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

/// The last frame a script (or --frames) may name: 100 million steps, about 19 days of play.
constexpr long kMaxScriptFrame = 100'000'000;
/// How far from the canvas centre a drag may go, in canvas units (the canvas is 1125 x 2436).
constexpr float kMaxDragDistance = 100000.0f;
/// The largest script file read: 64 MiB.
constexpr size_t kMaxScriptBytes = size_t(64) << 20;

/// The first line of every recording (--record). A file that starts with it was written by the game
/// a whole line at a time, so a last line without its line end was cut off as it was written.
inline constexpr std::string_view kRecordingHeader = "# velkaro input recording";

/// Parses a script; events come back ordered by frame (file order within a frame). Nullopt with
/// "line N: reason" in `error` on the first bad line (a frame past kMaxScriptFrame, a drag target
/// beyond kMaxDragDistance or not a number are bad lines too, and so is a recording's torn last line).
std::optional<std::vector<ScriptEvent>> ParseScript(const std::string& text, std::string* error);
/// Reads and parses the script file at `path` (a regular file of at most kMaxScriptBytes); nullopt
/// with one line in `error` naming the file.
std::optional<std::vector<ScriptEvent>> ReadScriptFile(const std::string& path, std::string* error);
/// The script line of an event (what --record writes); numbers read back exactly.
std::string FormatScriptEvent(const ScriptEvent& e);
/// The pointer a widget event acts with: the mouse, or the finger it names.
eng::PointerId PointerOf(const ScriptEvent& e);
