/*
 * Reads the list of seen hints from the settings object and writes it back. Read fetches the
 * object, lets FromJson keep the names it knows and collect complaints about the rest, then
 * decides whether a player without a list is new or returning. Write goes through Merge, which
 * reads the object again so that other settings survive.
 */
#include "framework/HintSettings.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "framework/SoundSettings.h"

namespace {

bool Known(const std::string& name) {
    return std::find(std::begin(kHints), std::end(kHints), name) != std::end(kHints);
}

}  // namespace

HintSettings HintSettings::FromJson(const nlohmann::json& j, std::string* problems) {
    HintSettings h;
    if (j.is_null()) return h;
    // Set before the type check: a damaged value still counts as stored, so Read does not take
    // every hint as seen because of it.
    h.stored = true;
    if (!j.is_array()) {
        if (problems) *problems = "is not a list";
        return h;
    }
    for (const auto& e : j) {
        if (e.is_string() && Known(e.get<std::string>())) {
            h.seen.insert(e.get<std::string>());
        } else if (problems) {
            *problems += (problems->empty() ? "" : "; ") + e.dump() + " is not a hint";
        }
    }
    return h;
}

nlohmann::json HintSettings::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    // In the order of the teaching, so the file reads as the player met them.
    for (std::string_view name : kHints)
        if (Seen(name)) list.push_back(std::string(name));
    return list;
}

HintSettings HintSettings::Read(const eng::Prefs& prefs) {
    const nlohmann::json all = prefs.GetValue(SoundSettings::kPrefsKey);
    std::string problems;
    HintSettings h = FromJson(all.is_object() && all.contains(kMember) ? all[kMember] : nlohmann::json(), &problems);
    if (!problems.empty())
        eng::log::Warning("prefs: the hints seen in " + prefs.FilePath() + " " + problems +
                          "; using what could be read");
    // An empty list counts as stored, so clearing the list brings the hints back even for a player
    // with a save record.
    if (!h.stored && prefs.Has("saveData"))
        for (std::string_view name : kHints) h.seen.insert(std::string(name));
    return h;
}

void HintSettings::Write(eng::Prefs& prefs) const { settings_store::Merge(prefs, {{kMember, ToJson()}}); }

namespace settings_store {

bool Merge(eng::Prefs& prefs, const nlohmann::json& members) {
    nlohmann::json all = prefs.GetValue(SoundSettings::kPrefsKey);
    if (!all.is_object()) all = nlohmann::json::object();
    // Members are replaced whole, not merged inside: storing ["row"] over ["controls"] leaves only
    // "row".
    for (auto it = members.begin(); it != members.end(); ++it) all[it.key()] = it.value();
    return prefs.SetValue(SoundSettings::kPrefsKey, all);
}

}  // namespace settings_store
