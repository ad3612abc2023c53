/*
 * Converts the window's place to and from JSON and decides where a window can open on the displays
 * present. At start, StoredWindowPlace reads the stored value through FromJson, which accepts a
 * place whole or rejects it whole, and FitWindowPlace then checks the result against the displays.
 * At the end, StoreWindowPlace writes the object from ToJson if it differs from the stored one.
 * FromJson reads the same keys that ToJson writes, so the two must change together.
 */
#include "app/WindowPlace.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Checked.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

namespace {

// Beyond this no desktop reaches: a larger number in the file is not a place.
constexpr int kFarthest = 1 << 16;

// Member `key`, present and a JSON integer in lo..hi; else false with what was wrong in `problem`.
bool WholeNumber(const nlohmann::json& j, const char* key, int lo, int hi, int* out, std::string* problem) {
    eng::CheckedNumbers read(j, eng::CheckedNumbers::Whole::IntegersOnly);
    if (!j.contains(key))
        read.Note(std::string(key) + " is missing");
    else
        read.Int(key, *out, lo, hi);
    // A missing key and a rejected value both end as a note, so an empty list is the one sign of
    // success.
    if (read.Notes().empty()) return true;
    if (problem) *problem = read.Notes().front();
    return false;
}

}  // namespace

std::optional<WindowPlace> WindowPlace::FromJson(const nlohmann::json& j, std::string* problem) {
    // Null leaves `problem` untouched, which is how StoredWindowPlace tells "nothing stored" from
    // a bad place and logs nothing.
    if (j.is_null()) return std::nullopt;
    if (!j.is_object()) {
        if (problem) *problem = "is not an object";
        return std::nullopt;
    }
    WindowPlace p;
    if (!WholeNumber(j, "width", kMinSide, kFarthest, &p.width, problem) ||
        !WholeNumber(j, "height", kMinSide, kFarthest, &p.height, problem))
        return std::nullopt;
    // Either key alone enters here and fails on the other: {"x": 100} gives "y is missing" and the
    // whole place is rejected.
    if (j.contains("x") || j.contains("y")) {  // without both, the window was centred
        int x = 0, y = 0;
        if (!WholeNumber(j, "x", -kFarthest, kFarthest, &x, problem) ||
            !WholeNumber(j, "y", -kFarthest, kFarthest, &y, problem))
            return std::nullopt;
        p.x = x;
        p.y = y;
    }
    if (auto it = j.find("fullscreen"); it != j.end()) {
        if (!it->is_boolean()) {
            if (problem) *problem = "fullscreen is not true or false";
            return std::nullopt;
        }
        p.fullscreen = it->get<bool>();
    }
    return p;
}

nlohmann::json WindowPlace::ToJson() const {
    nlohmann::json j = {{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    // Written only as a pair, because FromJson refuses one without the other.
    if (x && y) {
        j["x"] = *x;
        j["y"] = *y;
    }
    return j;
}

WindowPlace FitWindowPlace(const std::optional<WindowPlace>& stored, const std::vector<Display>& displays) {
    WindowPlace out;
    if (stored) out.fullscreen = stored->fullscreen;
    // False without a stored place or with no displays. Width and height must both fit the same
    // display.
    const bool sizeFits = stored && std::any_of(displays.begin(), displays.end(), [&](const Display& d) {
                              return stored->width <= d.usable.w && stored->height <= d.usable.h;
                          });
    if (sizeFits) {
        out.width = stored->width;
        out.height = stored->height;
    } else if (!displays.empty()) {
        // The default, kept portrait, on the first display's usable area.
        const ScreenArea& u = displays.front().usable;
        // The 1.0 stops the default from growing. A usable area of 1920 x 1040 gives min(1, 3.56,
        // 0.889), so 540 x 1170 becomes 480 x 1040.
        const double scale = std::min({1.0, double(u.w) / out.width, double(u.h) / out.height});
        out.width = std::max(WindowPlace::kMinSide, int(std::lround(out.width * scale)));
        out.height = std::max(WindowPlace::kMinSide, int(std::lround(out.height * scale)));
    }
    // A position counts only together with its stored size. It is tested against the whole bounds,
    // not the usable area, so a window partly under a panel keeps its place.
    if (sizeFits && stored->x && stored->y && std::any_of(displays.begin(), displays.end(), [&](const Display& d) {
            return d.bounds.Contains(*stored->x, *stored->y, out.width, out.height);
        })) {
        out.x = stored->x;
        out.y = stored->y;
    }
    return out;
}

std::optional<WindowPlace> StoredWindowPlace(const eng::Prefs& prefs) {
    std::string problem;
    auto place = WindowPlace::FromJson(prefs.GetValue(WindowPlace::kPrefsKey), &problem);
    if (!place && !problem.empty())
        eng::log::Warning("prefs: the window's place in " + prefs.FilePath() + " " + problem +
                          "; opening the window at its default place");
    return place;
}

void StoreWindowPlace(eng::Prefs& prefs, const WindowPlace& place) {
    nlohmann::json j = place.ToJson();
    if (prefs.GetValue(WindowPlace::kPrefsKey) != j) prefs.SetValue(WindowPlace::kPrefsKey, std::move(j));
}
