#include "engine/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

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

}  // namespace eng
