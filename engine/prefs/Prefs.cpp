#include "engine/prefs/Prefs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/files/Files.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

std::string Errno() { return std::strerror(errno); }

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

Prefs::Prefs(std::string dataDir) : dataDir_(std::move(dataDir)) {
    if (!MakeDirs(dataDir_, 0700)) log::Error("prefs: cannot create the data folder " + dataDir_ + ": " + Errno());
    Load();
}

std::string Prefs::FilePath() const { return dataDir_ + "/prefs.json"; }

void Prefs::Load() {
    const std::string path = FilePath();
    if (!Exists(path)) return;
    std::string problem;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be read: " + Errno();
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        if (in.bad()) {
            problem = "cannot be read";
        } else {
            nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
            if (parsed.is_discarded())
                problem = "is not valid JSON";
            else if (!parsed.is_object())
                problem = "is not a JSON object";
            else
                values_ = std::move(parsed);
        }
    }
    if (problem.empty()) return;

    // Keep the unreadable file beside the store rather than overwrite it at the next save.
    std::string aside = path + ".bad-" + Timestamp();
    for (int n = 1; Exists(aside); ++n) aside = path + ".bad-" + Timestamp() + "-" + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) == 0)
        log::Error("prefs: " + path + " " + problem + "; kept as " + aside + ", starting with empty preferences");
    else
        log::Error("prefs: " + path + " " + problem + " and could not be moved aside (" + Errno() +
                   "); starting with empty preferences");
}

void Prefs::Write() {
    std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!WriteFileAtomic(FilePath(), text, 0600, &error)) log::Error("prefs: " + error);
}

bool Prefs::Has(const std::string& key) const { return values_.contains(key); }

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return def;
    return it->get<std::string>();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Write();
}

nlohmann::json Prefs::GetValue(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nlohmann::json() : *it;
}

void Prefs::SetValue(const std::string& key, nlohmann::json value) {
    values_[key] = std::move(value);
    Write();
}

void Prefs::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) Write();
}

std::string Prefs::DefaultDataDir() {
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/velkaro";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/velkaro";
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] != '\0')
        return std::string(pw->pw_dir) + "/.local/share/velkaro";
    return "velkaro-data";
}

}  // namespace eng
