#pragma once
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {
class Prefs;
}

/// Which of the teaching's hints the player has seen, so that each is shown once. Kept in the
/// preference store under `settings` as its member kMember (beside the sound settings, apart from the
/// save record): {"hints": ["controls", "row"]}. The title's 重看教学 stores an empty list again.
struct HintSettings {
    static constexpr const char* kMember = "hints";

    /// The names seen, of those kHints knows.
    std::set<std::string> seen;
    /// False when the store held no list: the settings are the game's first guess (see Read).
    bool stored = false;

    /// A list of names. What is not a list gives no names, a member that is not a known name is left
    /// out; `problems`, when given, receives what was wrong, for one log line.
    static HintSettings FromJson(const nlohmann::json& j, std::string* problems = nullptr);
    nlohmann::json ToJson() const;

    bool Seen(std::string_view name) const { return seen.count(std::string(name)) != 0; }

    /// The settings in `prefs` (one log line when the stored value is bad). A player who kept a record
    /// from before there were hints has played already: with no list stored, every hint counts as seen
    /// when the store holds a save record, and none when it holds none.
    static HintSettings Read(const eng::Prefs& prefs);
    /// Stores them under `settings`, keeping every other setting as it is.
    void Write(eng::Prefs& prefs) const;

    bool operator==(const HintSettings&) const = default;
};

/// The hints of the teaching, in the order a new player meets them: the controls at the first wait, the
/// first full row, the first charge, the boss's first blow, the first time gold buys an upgrade, the
/// first defeat.
inline constexpr std::string_view kHints[] = {"controls", "row", "charge", "blow", "upgrade", "defeat"};

namespace settings_store {
/// Stores `members` into the `settings` object of `prefs`, keeping every other member of it (each kind of
/// setting owns its own members). False as Prefs::SetValue.
bool Merge(eng::Prefs& prefs, const nlohmann::json& members);
}  // namespace settings_store
