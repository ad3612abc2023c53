#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/log/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {
namespace {

std::string Errno() { return std::strerror(errno); }

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

std::string Dirname(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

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

bool WriteFileAtomic(const std::string& path, std::string_view bytes, unsigned mode, std::string* error) {
    std::string dir = Dirname(path);
    std::string tmpl = path + ".tmp-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());  // created 0600, so the content is never readable by others
    if (fd < 0) {
        SetError(error, "cannot create a temporary file beside " + path + ": " + Errno());
        return false;
    }
    std::string tmp(name.data());
    auto abandon = [&](const std::string& what) {
        SetError(error, what + " " + tmp + ": " + Errno());
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    if (!WriteAll(fd, bytes)) return abandon("cannot write");
    if (::fchmod(fd, mode_t(mode)) != 0) return abandon("cannot set permissions of");
    if (::fsync(fd) != 0) return abandon("cannot flush");
    if (::close(fd) != 0) {
        SetError(error, "cannot close " + tmp + ": " + Errno());
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot replace " + path + ": " + Errno());
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself lives in the folder; without this a power cut may still bring back the old file.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
#ifdef __EMSCRIPTEN__
    // In a web page the files live in memory: the page copies them into the browser's storage.
    EM_ASM({
        if (Module.velkaroPersist) Module.velkaroPersist();
    });
#endif
    return true;
}

bool MakeDirs(const std::string& dir, unsigned mode) {
    if (dir.empty()) return false;
    if (IsDirectory(dir)) return true;
    std::string parent = Dirname(dir);
    if (parent != dir && !IsDirectory(parent) && !MakeDirs(parent, mode)) return false;
    if (::mkdir(dir.c_str(), mode_t(mode)) != 0 && errno != EEXIST) return false;
    return IsDirectory(dir);
}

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
