#pragma once
#include <nlohmann/json.hpp>

/// The player's sound: the music and the effects each at a volume of 0 to 100, and a mute over both.
/// Kept in the preference store under kPrefsKey, beside the save record and apart from it.
struct SoundSettings {
    /// The one default of each volume: the music sits under the effects, so that a move, a clear or a
    /// blow is heard over the level's loop. Music and effects are both mastered to a -1 dBFS peak, but a
    /// loop is loud all the time while an effect is a moment: at 50, a quarter of full loudness (12 dB
    /// under the effects), a level's loop sits under them rather than as loud as the loudest of them.
    static constexpr int kDefaultMusic = 50, kDefaultEffects = 100;
    static constexpr const char* kPrefsKey = "settings";

    int music = kDefaultMusic;      ///< 0..100
    int effects = kDefaultEffects;  ///< 0..100
    bool muted = false;

    /// The settings stored as {"music": 50, "effects": 100, "muted": false}. A member that is missing or
    /// not of its type keeps its default, and a volume outside 0..100 is held at the nearest end: the
    /// file is the player's to edit. `problems`, when given, receives what was wrong, for one log line.
    static SoundSettings FromJson(const nlohmann::json& j, std::string* problems = nullptr);
    nlohmann::json ToJson() const;

    /// The share of full loudness a volume plays at: (v / 100)², so that each step of the panel sounds
    /// about as large as the last; 0 while muted.
    float MusicGain() const;
    float EffectsGain() const;

    bool operator==(const SoundSettings&) const = default;
};
