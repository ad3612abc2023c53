#pragma once
#include <memory>
#include <string>

/// The lock a running game holds on its data folder, so that a second game on the same folder cannot
/// write its stale copy over the first one's progress, nor sweep the first one's temporary files.
namespace eng {

/// `flock` on `<dir>/velkaro.lock`, which names the holder's process. Every holder in one process
/// shares the one lock (the program, the store and the tests may each take it); it is let go when the
/// last holder is gone, or when the process ends however it ends.
class FolderLock {
public:
    /// The lock file's name in the data folder.
    static constexpr const char* kFileName = "velkaro.lock";

    /// Takes the lock of the existing folder `dir` for this process, or shares the one this process
    /// already holds. Nullptr when another process holds it (or the lock file cannot be made), with
    /// one line in `error`: "the data folder D is in use by another Velkaro (process 123)"; `busy`, when
    /// given, tells the one case from the other.
    static std::shared_ptr<FolderLock> Take(const std::string& dir, std::string* error, bool* busy = nullptr);

    /// True when this process holds the lock of `dir`.
    static bool HeldHere(const std::string& dir);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    FolderLock(int fd, std::string key) : fd_(fd), key_(std::move(key)) {}
    int fd_;
    std::string key_;  ///< the folder's real path
};

}  // namespace eng
