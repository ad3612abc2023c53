#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {
class Prefs;
}

/// Where the game's window stands on the desktop, as kept in the preference store under kPrefsKey:
/// {"x": 100, "y": 40, "width": 540, "height": 1170, "fullscreen": false}. The size and position are
/// those of the window out of fullscreen (in SDL's screen coordinates, the position of its inside).
struct WindowPlace {
    static constexpr const char* kPrefsKey = "window";
    /// The size a window opens at when nothing fits: portrait, as the game is laid out.
    static constexpr int kDefaultWidth = 540, kDefaultHeight = 1170;
    /// Smaller than this is no window to play in.
    static constexpr int kMinSide = 120;

    std::optional<int> x, y;  ///< none: centred on the first display
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool fullscreen = false;

    /// The stored place; nullopt when there is none or it is not one (a size missing, a member not a
    /// whole number, or beyond any screen; x and y come together or not at all), with what was wrong
    /// in `problem`.
    static std::optional<WindowPlace> FromJson(const nlohmann::json& j, std::string* problem = nullptr);
    nlohmann::json ToJson() const;
    bool operator==(const WindowPlace&) const = default;
};

/// A rectangle of the desktop, in SDL's screen coordinates.
struct ScreenArea {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py, int pw, int ph) const {
        return px >= x && py >= y && px + pw <= x + w && py + ph <= y + h;
    }
};

/// One display: its whole area and the part that windows may use (without panels and docks).
struct Display {
    ScreenArea bounds, usable;
};

/// The place to open the window at, from the stored one and the displays there are now: a stored size
/// that no longer fits any display's usable area is let go (the default size, shrunk to the first
/// display if it does not fit there either), and so is a position at which the window would not lie
/// wholly on one display (the window is then centred). Fullscreen is kept as stored.
WindowPlace FitWindowPlace(const std::optional<WindowPlace>& stored, const std::vector<Display>& displays);

/// The place stored in `prefs`, or nullopt when there is none; a stored place that cannot be one is
/// logged and let go (the window opens at the default).
std::optional<WindowPlace> StoredWindowPlace(const eng::Prefs& prefs);
/// Stores `place` in `prefs` for the next start, when it is not what is stored already.
void StoreWindowPlace(eng::Prefs& prefs, const WindowPlace& place);
