#include "engine/files/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

namespace eng {
namespace {

// The folders this process holds, by real path.
std::map<std::string, std::weak_ptr<FolderLock>>& Held() {
    static std::map<std::string, std::weak_ptr<FolderLock>> held;
    return held;
}

std::string RealPath(const std::string& dir) {
    char buf[PATH_MAX];
    if (::realpath(dir.c_str(), buf)) return buf;
    return dir;
}

#ifndef __EMSCRIPTEN__
// The holder's process number as its lock file names it, or empty.
std::string HolderOf(int fd) {
    char buf[32] = {};
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return "";
    std::string text(buf, size_t(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char c : text)
        if (c < '0' || c > '9') return "";
    return text;
}
#endif

}  // namespace

std::shared_ptr<FolderLock> FolderLock::Take(const std::string& dir, std::string* error, bool* busy) {
    if (busy) *busy = false;
    const std::string key = RealPath(dir);
    auto& held = Held();
    if (auto it = held.find(key); it != held.end())
        if (auto lock = it->second.lock()) return lock;
    const std::string path = dir + "/" + kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A folder nobody may write to: no game can write over another's there, so there is nothing
        // to guard; the game plays, and its saves fail as they would (told, and status 1 at the end).
        std::shared_ptr<FolderLock> none(new FolderLock(-1, key));
        held[key] = none;
        return none;
    }
    if (fd < 0) {
        if (error) *error = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
#ifndef __EMSCRIPTEN__
    // In a web page the tabs share the folder through the page's own lock (web/pre.js).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        const std::string holder = HolderOf(fd);
        ::close(fd);
        if (busy) *busy = why == EWOULDBLOCK;
        if (error) {
            if (why == EWOULDBLOCK)
                *error = "the data folder " + dir + " is in use by another Velkaro" +
                         (holder.empty() ? std::string() : " (process " + holder + ")");
            else
                *error = "cannot lock the data folder " + dir + ": " + std::strerror(why);
        }
        return nullptr;
    }
#endif
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The number is for the message a second game shows; the lock holds without it.
    }
    std::shared_ptr<FolderLock> lock(new FolderLock(fd, key));
    held[key] = lock;
    return lock;
}

bool FolderLock::HeldHere(const std::string& dir) {
    auto& held = Held();
    auto it = held.find(RealPath(dir));
    return it != held.end() && !it->second.expired();
}

FolderLock::~FolderLock() {
    auto& held = Held();
    if (auto it = held.find(key_); it != held.end() && it->second.expired()) held.erase(it);
    if (fd_ >= 0) ::close(fd_);  // lets go of the lock
}

}  // namespace eng
