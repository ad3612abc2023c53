/*
 * Reads, writes and replaces files through POSIX calls, reporting failure by return value and
 * message instead of by exception. A safe replacement has two halves: StageFile writes and flushes
 * a temporary file beside the target, and CommitStaged renames it over the target, so a reader
 * finds either the old content or the new. WriteFileAtomic joins the two. A run that stops between
 * them leaves a temporary behind, which RemoveStaleTemporaryFiles later recognises by the marker
 * in its name.
 */
#include "engine/files/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {
namespace {

// Call it before any close or unlink, which may overwrite errno; the error paths below build their
// message first for this reason.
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

// A write may take only part of the bytes, so the loop goes on from where it stopped. On failure
// errno is left for the caller's message.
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

// What WriteFileAtomic appends to the target's name; mkstemp fills the six X with [A-Za-z0-9]. The
// marker is the game's own, so that a player's "prefs.json.tmp-backup" is never taken for one.
constexpr std::string_view kTempMarker = ".velkaro-tmp-";
constexpr size_t kTempRandom = 6;

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

std::string SizeText(size_t bytes) {
    if (bytes % (size_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// The name WriteFileAtomic gave a temporary file of `name`'s, or nothing.
std::optional<std::string_view> TemporaryOf(std::string_view file) {
    // The marker is 13 characters and the random part 6, so a name of 19 or fewer cannot hold a
    // target name too, and the subtractions below cannot wrap. For "prefs.json", the marker and
    // "aB3xY9", the result is "prefs.json".
    if (file.size() <= kTempMarker.size() + kTempRandom) return std::nullopt;
    std::string_view random = file.substr(file.size() - kTempRandom);
    for (char c : random)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return std::nullopt;
    std::string_view rest = file.substr(0, file.size() - kTempRandom);
    if (rest.substr(rest.size() - kTempMarker.size()) != kTempMarker) return std::nullopt;
    rest.remove_suffix(kTempMarker.size());
    if (rest.empty()) return std::nullopt;
    return rest;
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, size_t maxBytes) {
    FileRead r;
    auto fail = [&](FileRead::Problem p, std::string why) {
        r.problem = p;
        r.why = std::move(why);
        r.bytes.clear();
        return r;
    };
    // Non-blocking, so that a named pipe with no writer cannot hold the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return fail(FileRead::Problem::Missing, "does not exist");
        return fail(FileRead::Problem::Unreadable, "cannot be opened: " + Errno());
    }
    struct stat st;
    // Asks the open descriptor, not the path, so the checks apply to the very file that is read
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        std::string why = "cannot be read: " + Errno();
        ::close(fd);
        return fail(FileRead::Problem::Unreadable, why);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(FileRead::Problem::NotAFile, KindOf(st.st_mode));
    }
    // Refuses an oversized file before reading any of it. A file that reports size 0 but has
    // content is still held to the limit by the loop below.
    if (st.st_size > 0 && size_t(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(FileRead::Problem::TooLarge, "is larger than " + SizeText(maxBytes));
    }
    r.bytes.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string why = "cannot be read: " + Errno();
            ::close(fd);
            return fail(FileRead::Problem::Unreadable, why);
        }
        if (n == 0) break;
        // The file may have grown since it was measured.
        if (r.bytes.size() + size_t(n) > maxBytes) {
            ::close(fd);
            return fail(FileRead::Problem::TooLarge, "is larger than " + SizeText(maxBytes));
        }
        r.bytes.append(buf, size_t(n));
    }
    ::close(fd);
    return r;
}

int OpenOutput(const std::string& path, std::string* error) {
    // Non-blocking, so that a named pipe with no reader is refused instead of holding the open forever.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        SetError(error, errno == ENXIO ? std::string("it is a named pipe with no reader") : Errno());
        return -1;
    }
    // Back to blocking mode: on a full pipe a non-blocking write fails with EAGAIN, which WriteAll
    // would report as an error.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Writes in place: opening empties an existing file, so a failure part way leaves it cut short.
// Use WriteFileAtomic where the old content must survive.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error) {
    std::string why;
    int fd = OpenOutput(path, &why);
    if (fd < 0) {
        SetError(error, "cannot write " + path + ": " + why);
        return false;
    }
    if (!WriteAll(fd, bytes)) {
        SetError(error, "cannot write " + path + ": " + Errno());
        ::close(fd);
        return false;
    }
    // Some file systems report a failed write only at close, so its result counts.
    if (::close(fd) != 0) {
        SetError(error, "cannot write " + path + ": " + Errno());
        return false;
    }
    return true;
}

// Matches by name alone, so a file staged but not yet committed is taken too; call it when no such
// write is under way. Names are collected first and removed after the listing ends, because
// deleting during readdir may disturb it. lstat keeps symbolic links out. Returns how many were
// removed, 0 when the folder cannot be opened.
int RemoveStaleTemporaryFiles(const std::string& dir, const std::function<bool(std::string_view name)>& ours) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        auto of = TemporaryOf(name);
        if (!of || !ours(*of)) continue;
        struct stat st;
        std::string full = dir + "/" + std::string(name);
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) stale.push_back(full);
    }
    ::closedir(d);
    int removed = 0;
    for (auto& f : stale) removed += ::unlink(f.c_str()) == 0;
    return removed;
}

// The temporary lies beside the target because rename cannot cross file systems. An empty result
// means failure, with the temporary already removed; otherwise the caller must pass the name to
// CommitStaged or DropStaged.
std::string StageFile(const std::string& path, std::string_view bytes, unsigned mode, std::string* error) {
    std::string tmpl = path + std::string(kTempMarker) + std::string(kTempRandom, 'X');
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());  // created 0600, so the content is never readable by others
    if (fd < 0) {
        SetError(error, "cannot create a temporary file beside " + path + ": " + Errno());
        return std::string();
    }
    std::string tmp(name.data());
    auto abandon = [&](const std::string& what) {
        SetError(error, what + " " + tmp + ": " + Errno());
        ::close(fd);
        ::unlink(tmp.c_str());
        return std::string();
    };
    if (!WriteAll(fd, bytes)) return abandon("cannot write");
    if (::fchmod(fd, mode_t(mode)) != 0) return abandon("cannot set permissions of");
    // Flushed before any rename, or a power cut could leave the new name pointing at content that
    // never reached the disk.
    if (::fsync(fd) != 0) return abandon("cannot flush");
    // Does not use abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        SetError(error, "cannot close " + tmp + ": " + Errno());
        ::unlink(tmp.c_str());
        return std::string();
    }
    return tmp;
}

void DropStaged(const std::string& staged) { ::unlink(staged.c_str()); }

// Uses up the staged file either way: renamed on success, deleted on failure with the target left
// as it was.
bool CommitStaged(const std::string& tmp, const std::string& path, std::string* error) {
    const std::string dir = Dirname(path);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot replace " + path + ": " + Errno());
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself lives in the folder; without this a power cut may still bring back the old file.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened is no failure, as the target has already been replaced.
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

bool WriteFileAtomic(const std::string& path, std::string_view bytes, unsigned mode, std::string* error) {
    const std::string staged = StageFile(path, bytes, mode, error);
    return !staged.empty() && CommitStaged(staged, path, error);
}

// Only picks a name and creates nothing. When the stamped name is taken, "-2", "-3" and so on are
// tried before the suffix. lstat makes a dangling symbolic link count as taken. If the local time
// cannot be had, the stamp stays "unknown".
std::string AsideName(const std::string& stem, const std::string& suffix) {
    std::time_t now = std::time(nullptr);
    char stamp[32] = "unknown";
    if (std::tm tm{}; localtime_r(&now, &tm)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string name = stem + stamp + suffix;
    struct stat st;
    for (int n = 2; ::lstat(name.c_str(), &st) == 0; ++n) name = stem + stamp + "-" + std::to_string(n) + suffix;
    return name;
}

bool MakeDirs(const std::string& dir, unsigned mode) {
    if (dir.empty()) return false;
    if (IsDirectory(dir)) return true;
    std::string parent = Dirname(dir);
    // Makes missing parents first: for "a/b/c" with only "a" present, the call for "a/b" runs
    // before "a/b/c" is made. The parent equals dir at "/" and ".", which ends the recursion.
    if (parent != dir && !IsDirectory(parent) && !MakeDirs(parent, mode)) return false;
    // EEXIST is let through because another process may have just made the folder; the last check
    // still refuses a plain file of that name.
    if (::mkdir(dir.c_str(), mode_t(mode)) != 0 && errno != EEXIST) return false;
    return IsDirectory(dir);
}

}  // namespace eng
