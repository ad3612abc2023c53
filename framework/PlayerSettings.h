#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/Actions.h"

/// How much of a kind of effect plays: all of it, less of it (half the shake's reach, one flash for a
/// run of them, a few particles), or none (a still camera, a tint that stays instead of a flash, no
/// particles), every state change still shown.
enum class MotionLevel { Full, Reduced, Off, Count };

const char* MotionLevelName(MotionLevel m);  ///< "full", "reduced", "off"

/// The colours the board's cells, rocks and warnings are drawn in: the game's own, one kept apart for
/// red-green colour blindness (protanopia, deuteranopia), one for blue-yellow (tritanopia), and one of
/// high contrast. Every palette keeps each piece kind's mark (board/Palette.h).
enum class Palette { Default, RedGreen, BlueYellow, HighContrast, Count };

const char* PaletteName(Palette p);  ///< "default", "redgreen", "blueyellow", "contrast"

/// A held move's timing: the first step at once, the second `delay` milliseconds later, then one
/// every `repeat` milliseconds until it is let go; each taken to the nearest whole step of 1/60 s
/// (17 ms is one step, the fastest). Delay 50..500 ms, repeat 17..300 ms.
struct MoveRepeat {
    static constexpr int kMinDelay = 50, kMaxDelay = 500, kMinRepeat = 17, kMaxRepeat = 300;
    static constexpr int kDefault = 100;  ///< the game's own: a step every 0.1 s from the press
    int delay = kDefault;
    int repeat = kDefault;
    bool operator==(const MoveRepeat&) const = default;
};

/// Everything else the player sets beside the sound (framework/SoundSettings.h): the bindings of the
/// actions, the held moves' timing, the motion, the palette and the text size. Kept in the preference
/// store's settings object beside the sound's members, never in the record. A member that is missing or
/// wrong takes its default (`problems` says what was wrong, for one log line).
struct PlayerSettings {
    eng::Bindings bindings = eng::Bindings::Defaults();
    MoveRepeat move;      ///< left and right
    MoveRepeat softDrop;  ///< the soft drop (the hard drop keeps its 0.3 s)
    MotionLevel shake = MotionLevel::Full, flash = MotionLevel::Full, particles = MotionLevel::Full;
    Palette palette = Palette::Default;
    /// The text sizes, in percent of the layouts' own, the HUD's and the tips' small texts are drawn at.
    static constexpr int kTextSizes[] = {100, 125, 150};
    int textSize = kTextSizes[0];

    /// From the whole settings object (the sound's members are not read here).
    static PlayerSettings FromJson(const nlohmann::json& settings, std::string* problems = nullptr);
    /// The members this owns: {"controls", "handling", "motion", "palette", "textSize"}.
    nlohmann::json ToJson() const;
    /// The controls as stored: {"left": {"keys": ["A", "LEFT"], "buttons": ["dpleft"]}, ...}.
    static nlohmann::json BindingsToJson(const eng::Bindings& b);

    bool operator==(const PlayerSettings&) const = default;
};
