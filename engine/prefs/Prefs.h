#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

/// The key-value preference store: string values in one JSON object, `<dataDir>/prefs.json`.
namespace eng {

class FolderLock;

/// The deepest nesting of arrays and objects the store reads: the top object is level 1, and the
/// game's own members are a few levels deep. A deeper file is refused as unreadable (every later
/// read, write and copy of it is bounded by this).
constexpr int kMaxStoreDepth = 64;

/// Reads `text` as the store reads its own prefs.json: at most 1 MiB (kMaxStateFileBytes), valid
/// JSON nested at most kMaxStoreDepth deep, an object. The object, or nullopt with the reason in
/// `problem` ("is nested deeper than 64 levels", "is not valid JSON", ...). Whatever reads a store's
/// whole text from outside (an imported save) reads it through this.
std::optional<nlohmann::json> ReadStoreText(std::string_view text, std::string* problem);

/// The text the store writes for `values`: compact JSON and a line end.
std::string StoreText(const nlohmann::json& values);

/// True when `text` has no arrays or objects nested deeper than `maxDepth` (strings are skipped as
/// JSON reads them). One pass, no recursion: for texts that have not been parsed yet.
bool JsonDepthWithin(std::string_view text, int maxDepth);

/// The store. Every change is written to disk at once; reading never touches the disk.
class Prefs {
public:
    /// Opens (creating the folder, 0700, when missing) the store in `dataDir` and takes the folder's
    /// lock (FolderLock); under the lock it removes the temporary files of an interrupted save.
    /// Whatever stands at prefs.json and cannot be read as ReadStoreText reads it (bad JSON, nested
    /// too deep, not an object, a folder, a named pipe, a device, a file past 1 MiB) is renamed, as it
    /// is, to prefs.json.bad-<YYYYmmdd-HHMMSS> and the store starts empty; when even that fails, the
    /// store never writes over it. When another process holds the folder's lock the store reads the
    /// file but never writes it, nor sweeps or moves anything.
    explicit Prefs(std::string dataDir);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// True when `key` holds a value.
    bool Has(const std::string& key) const;
    /// The string under `key`, or `def` when there is none (or the stored value is not a string).
    std::string GetString(const std::string& key, const std::string& def = "") const;
    /// Stores `value` under `key` and writes the file at once (0600), compactly; a value equal to the
    /// one stored (and written) writes nothing. A failed write is logged, keeps the file as it was, and
    /// returns false with the reason in `error`; the value stays for this session. A file the next start
    /// would refuse (past 1 MiB) is never written: that is a failed write.
    bool SetString(const std::string& key, const std::string& value, std::string* error = nullptr);
    /// The member under `key` as stored, of any JSON type (the program's own settings are objects); null
    /// when there is none.
    nlohmann::json GetValue(const std::string& key) const;
    /// Stores any JSON value under `key` and writes the file at once, as SetString does (false as
    /// SetString); every other member, the save record with it, is written back exactly as it was.
    bool SetValue(const std::string& key, nlohmann::json value, std::string* error = nullptr);
    /// Removes `key` (and writes the file) if it is present; false as SetString.
    bool DeleteKey(const std::string& key, std::string* error = nullptr);
    /// The folder holding prefs.json, as given.
    const std::string& DataDir() const { return dataDir_; }
    /// Full path of prefs.json.
    std::string FilePath() const;
    /// The bytes of prefs.json as they were read at open (empty when it was missing or kept aside).
    const std::string& LoadedText() const { return loadedText_; }
    /// True when the last write failed: what the store holds is not what the file holds.
    bool Unwritten() const { return unwritten_; }
    /// How many times the file has been written by this store (tests and the run's figures).
    int Writes() const { return writes_; }

    /// The player's data folder: $XDG_DATA_HOME/velkaro, else $HOME/.local/share/velkaro.
    static std::string DefaultDataDir();

private:
    void Load();
    bool Write(std::string* error);

    std::string dataDir_;
    std::string loadedText_;
    std::shared_ptr<FolderLock> lock_;  ///< null: another process holds the folder
    std::string lockProblem_;
    bool keptAsideFailed_ = false;
    bool unwritten_ = false;  ///< the last write failed: what is held differs from the file
    int writes_ = 0;
    // Members that are not strings are kept and written back untouched: nothing in the file is lost.
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace eng
