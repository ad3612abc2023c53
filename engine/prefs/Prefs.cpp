/*
 * Keeps a JSON object of preferences in memory and mirrors it to prefs.json in one folder. The
 * constructor takes the folder lock first, because both the sweep of temporary files and Load
 * depend on holding it. Loading passes through size, depth, syntax and type checks, and a file
 * that fails them is moved aside under the lock. Getters read only the object in memory; setters
 * change it and then go through Write, which saves the whole object again. Write refuses without
 * the lock, or when an unreadable file could not be moved aside.
 */
#include "engine/prefs/Prefs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/files/Files.h"
#include "engine/files/FolderLock.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

std::string Errno() { return std::strerror(errno); }

}  // namespace

// Counts open brackets outside strings and stops at the first one past the limit. With maxDepth 1,
// "[[1]]" fails at its second bracket, while "[1],[2]" passes because the depth falls back to 0 in
// between. Unmatched closers are ignored, so malformed text can pass here and is left to the
// parser.
bool JsonDepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is consumed whatever it is, so an escaped quote does
            // not end the string and a double backslash does not escape what follows it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

// Each reason is worded to follow a file path in a log line. On success `problem` is left
// untouched.
std::optional<nlohmann::json> ReadStoreText(std::string_view text, std::string* problem) {
    auto fail = [&](std::string why) {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    if (text.size() > kMaxStateFileBytes) return fail("is larger than 1 MiB");
    // Checked before parsing: a value nested tens of thousands deep would overflow the stack at its
    // first copy or write.
    if (!JsonDepthWithin(text, kMaxStoreDepth))
        return fail("is nested deeper than " + std::to_string(kMaxStoreDepth) + " levels");
    // The last argument turns exceptions off: bad syntax gives a discarded value, tested next.
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return fail("is not valid JSON");
    if (!parsed.is_object()) return fail("is not a JSON object");
    return parsed;
}

// The replace handler substitutes U+FFFD for invalid UTF-8, where the default handler would make
// dump throw in the middle of a save.
std::string StoreText(const nlohmann::json& values) {
    return values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

Prefs::Prefs(std::string dataDir) : dataDir_(std::move(dataDir)) {
    if (!MakeDirs(dataDir_, 0700)) log::Error("prefs: cannot create the data folder " + dataDir_ + ": " + Errno());
    lock_ = FolderLock::Take(dataDir_, &lockProblem_);
    if (!lock_) {
        log::Error("prefs: " + lockProblem_ + "; this game reads the progress there but writes nothing");
    } else if (int n =
                   RemoveStaleTemporaryFiles(dataDir_, [](std::string_view name) { return name == "prefs.json"; })) {
        // A save interrupted by a kill or a power cut leaves its temporary copy; the store itself is
        // whole. Only under the lock: another game's save in flight is not stale.
        log::Info("prefs: removed " + std::to_string(n) + " temporary file" + (n == 1 ? "" : "s") +
                  " of an interrupted save in " + dataDir_);
    }
    Load();
}

Prefs::~Prefs() = default;

std::string Prefs::FilePath() const { return dataDir_ + "/prefs.json"; }

// A missing file is a normal first start: the store stays empty and nothing is logged.
void Prefs::Load() {
    const std::string path = FilePath();
    FileRead file = ReadRegularFile(path, kMaxStateFileBytes);
    if (file.problem == FileRead::Problem::Missing) return;
    std::string problem = file.why;
    if (file.ok()) {
        if (auto parsed = ReadStoreText(file.bytes, &problem)) {
            values_ = std::move(*parsed);
            loadedText_ = std::move(file.bytes);
            return;
        }
    }
    if (!lock_) {
        // Another game holds the folder: what it reads there is its business.
        keptAsideFailed_ = true;
        log::Error("prefs: " + path + " " + problem + "; starting with empty preferences");
        return;
    }

    // Keep whatever stands there beside the store, as it is, rather than overwrite it at the next save.
    const std::string aside = AsideName(path + ".bad-");
    // A rename moves the directory entry without opening it, so it also works on a folder or a
    // pipe. Once it succeeds the name is free and Write may create a fresh prefs.json.
    if (::rename(path.c_str(), aside.c_str()) == 0) {
        log::Error("prefs: " + path + " " + problem + "; kept as " + aside + ", starting with empty preferences");
    } else {
        keptAsideFailed_ = true;
        log::Error("prefs: " + path + " " + problem + " and could not be moved aside (" + Errno() +
                   "); starting with empty preferences, and nothing is written over it");
    }
}

bool Prefs::Write(std::string* error) {
    std::string why;
    if (!lock_) {
        why = "not written: " + lockProblem_;
    } else if (keptAsideFailed_) {
        why = "not written: " + FilePath() + " could not be read nor moved aside, and would be lost";
    } else {
        // The size checked includes the final line end, so it matches what ReadStoreText will
        // measure at the next start.
        std::string text = StoreText(values_);
        // The next start would refuse a larger file and lose everything in it: keep the old one.
        if (text.size() > kMaxStateFileBytes)
            why = "not written: " + FilePath() + " would be " + std::to_string(text.size()) +
                  " bytes, larger than the 1 MiB the game reads";
        else if (WriteFileAtomic(FilePath(), text, 0600, &why)) {
            unwritten_ = false;
            ++writes_;
            return true;
        }
    }
    // Makes SetValue try again even when it is given the same value.
    unwritten_ = true;
    log::Error("prefs: " + why);
    if (error) *error = why;
    return false;
}

bool Prefs::Has(const std::string& key) const { return values_.contains(key); }

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
    // The lookup relies on values_ being an object: it starts as one, and Load replaces it only
    // with what ReadStoreText accepted.
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return def;
    return it->get<std::string>();
}

nlohmann::json Prefs::GetValue(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nlohmann::json() : *it;
}

bool Prefs::SetValue(const std::string& key, nlohmann::json value, std::string* error) {
    // After a failed save the equal value is already in memory, so equality alone would report
    // success for something not on disk.
    if (auto it = values_.find(key); it != values_.end() && *it == value && !unwritten_) return true;
    values_[key] = std::move(value);
    return Write(error);
}

bool Prefs::SetString(const std::string& key, const std::string& value, std::string* error) {
    return SetValue(key, value, error);
}

// Erasing an absent key returns 0, which short-circuits to true without a write.
bool Prefs::DeleteKey(const std::string& key, std::string* error) { return values_.erase(key) == 0 || Write(error); }

std::string Prefs::DefaultDataDir() {
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/velkaro";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/velkaro";
    // Reached when HOME is unset or empty; getpwuid returns null when the user has no passwd
    // entry.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] != '\0')
        return std::string(pw->pw_dir) + "/.local/share/velkaro";
    // Last resort: a relative path, resolved against the working directory.
    return "velkaro-data";
}

}  // namespace eng
