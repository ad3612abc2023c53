/*
 * Merges members into the stored settings object, replacing each one whole, and writes to the
 * store only when that changed something.
 */
#include "framework/Settings.h"

#include "engine/prefs/Prefs.h"

namespace settings {

void Store(eng::Prefs& prefs, const nlohmann::json& members) {
    nlohmann::json all = prefs.GetValue(kPrefsKey);
    if (!all.is_object()) all = nlohmann::json::object();
    // Copied after a non-object has become {}, so empty `members` cause no write.
    nlohmann::json before = all;
    for (auto it = members.begin(); it != members.end(); ++it) all[it.key()] = it.value();
    if (all != before) prefs.SetValue(kPrefsKey, std::move(all));
}

}  // namespace settings
