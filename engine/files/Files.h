#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// Files the game reads and writes: one checked way to read a file from outside, whole-file
/// replacement, the folders that hold them.
namespace eng {

/// The largest file the game reads for its own state (the preference store, a data table).
constexpr size_t kMaxStateFileBytes = size_t(1) << 20;

/// A file read whole, or why it was not.
struct FileRead {
    enum class Problem { None, Missing, NotAFile, TooLarge, Unreadable };
    Problem problem = Problem::None;
    std::string bytes;  ///< the content when problem is None
    std::string why;    ///< otherwise: "does not exist", "is a folder, not a file", "is larger than 1 MiB", ...
    bool ok() const { return problem == Problem::None; }
};

/// Reads the whole of the regular file at `path` (a link to one is fine), up to `maxBytes`. Nothing
/// else is read: a folder, a named pipe, a device or a link to one is refused without blocking and
/// without reading, so a read always ends and its size is bounded.
FileRead ReadRegularFile(const std::string& path, size_t maxBytes);

/// Opens `path` for writing from the start (created 0666 less the umask, or truncated) without ever
/// blocking: a named pipe with no reader is refused ("it is a named pipe with no reader"); one with a
/// reader is written as a file is. The descriptor (blocking from then on), or -1 with the reason in
/// `error` ("it is a named pipe with no reader", "Permission denied").
int OpenOutput(const std::string& path, std::string* error);

/// Writes `bytes` as the whole content of `path` (created 0666 less the umask, or truncated) and checks
/// every step, closing included, so a full disk or /dev/full is an error. False with one line in `error`.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error);

/// Replaces the file at `path` with `bytes` so that readers see the old or the new content, never a
/// mix: temp file in the same folder, flush + fsync, rename, fsync of the folder. `mode` is the new
/// file's permission bits. On failure the old file is untouched, returns false and fills `error`.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, unsigned mode = 0600,
                     std::string* error = nullptr);

/// The two halves of WriteFileAtomic, for writing several files all or nothing: StageFile writes
/// `bytes` to a flushed temporary file beside `path` (its name, or empty with one line in `error`);
/// CommitStaged renames it over `path` and flushes the folder (false, the staged file removed, on
/// failure); DropStaged removes one that will not be committed.
std::string StageFile(const std::string& path, std::string_view bytes, unsigned mode, std::string* error);
bool CommitStaged(const std::string& staged, const std::string& path, std::string* error);
void DropStaged(const std::string& staged);

/// Removes, from `dir`, the temporary files that an interrupted WriteFileAtomic left behind (its own
/// naming exactly, "<name>.velkaro-tmp-XXXXXX"), for the names `ours` accepts; regular files only,
/// links are not followed. Returns how many were removed. Call it only under the folder's lock
/// (FolderLock): another game's save in flight is not stale.
int RemoveStaleTemporaryFiles(const std::string& dir, const std::function<bool(std::string_view name)>& ours);

/// A name for keeping a file aside that nothing uses yet: `stem` + the local time as YYYYmmdd-HHMMSS
/// + `suffix` (`prefs.json.bad-20261223-184501`), with "-2", "-3", ... after the time when that is taken.
std::string AsideName(const std::string& stem, const std::string& suffix = "");

/// Creates `dir` and any missing parent folders, each new one with permission bits `mode`.
/// True when the folder exists afterwards.
bool MakeDirs(const std::string& dir, unsigned mode = 0700);

}  // namespace eng
