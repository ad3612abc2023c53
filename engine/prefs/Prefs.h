#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

/// The key-value preference store: string values in one JSON object, `<dataDir>/prefs.json`.
namespace eng {

/// The store. Every change is written to disk at once; reading never touches the disk.
class Prefs {
public:
    /// Opens (creating the folder, 0700, when missing) the store in `dataDir`. An unreadable or
    /// non-object prefs.json is renamed to prefs.json.bad-<YYYYmmdd-HHMMSS> and the store starts empty.
    explicit Prefs(std::string dataDir);

    /// True when `key` holds a value.
    bool Has(const std::string& key) const;
    /// The string under `key`, or `def` when there is none (or the stored value is not a string).
    std::string GetString(const std::string& key, const std::string& def = "") const;
    /// Stores `value` under `key` and writes the file at once (0600); a failed write is logged.
    void SetString(const std::string& key, const std::string& value);
    /// The member under `key` as stored, of any JSON type (the program's own settings are objects); null
    /// when there is none.
    nlohmann::json GetValue(const std::string& key) const;
    /// Stores any JSON value under `key` and writes the file at once, as SetString does; every other
    /// member, the save record with it, is written back exactly as it was.
    void SetValue(const std::string& key, nlohmann::json value);
    /// Removes `key` (and writes the file) if it is present.
    void DeleteKey(const std::string& key);
    /// The folder holding prefs.json, as given.
    const std::string& DataDir() const { return dataDir_; }
    /// Full path of prefs.json.
    std::string FilePath() const;

    /// The player's data folder: $XDG_DATA_HOME/velkaro, else $HOME/.local/share/velkaro.
    static std::string DefaultDataDir();

private:
    void Load();
    void Write();

    std::string dataDir_;
    // Members that are not strings are kept and written back untouched: nothing in the file is lost.
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace eng
