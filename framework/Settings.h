#pragma once
// The player's settings share one object in the preference store, each kind of setting its own
// members (the sound's "music", "effects" and "muted", the "language"), apart from the save record.
#include <nlohmann/json.hpp>

namespace eng {
class Prefs;
}

namespace settings {

/// The key of the settings object in the preference store.
inline constexpr const char* kPrefsKey = "settings";

/// Stores `members` into the settings object, keeping the members it does not name; writes only when
/// something changed.
void Store(eng::Prefs& prefs, const nlohmann::json& members);

}  // namespace settings
