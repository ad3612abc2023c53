#pragma once
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

/// What can hold a level still. Each is one hold: taken twice it is still one, one release frees it.
enum class PauseHolder {
    Panel,        ///< the HUD's pause panel (the pause button or Escape)
    Video,        ///< a rewarded video playing over the game
    CycleNotice,  ///< the notice of a new cycle
    Gallery,      ///< the enemy gallery, opened from the HUD during play
    Upgrade,      ///< the upgrade screen, opened from the HUD during play
    Teach,        ///< the teaching's first wait: a new player's first level waits for the first input
    Count
};

/// The holder's name as the state dump writes it: "panel", "video", "cycleNotice", "gallery",
/// "upgrade", "teach".
std::string_view PauseHolderName(PauseHolder who);

/// The level's one pause: the set of holders that keep it still. The level may run only while no
/// holder remains, so a holder letting go never resumes a level that another still holds (a video
/// ending under the pause panel). A plain value: the game flow owns one and stops or restarts the
/// fall and the boss on what Hold and Release answer.
class LevelPause {
public:
    /// `who` holds the level. True when nobody held it before: the level must stop now.
    bool Hold(PauseHolder who);
    /// `who` lets go (nothing when it held nothing). True when that leaves no holder: the level
    /// may run again.
    bool Release(PauseHolder who);
    /// Some holder holds the level.
    bool Held() const;
    bool HeldBy(PauseHolder who) const;
    /// The holders now, in the order of the enumeration.
    std::vector<PauseHolder> Holders() const;

private:
    std::array<bool, size_t(PauseHolder::Count)> holds_{};
};
