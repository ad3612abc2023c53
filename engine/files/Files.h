#pragma once
#include <string>
#include <string_view>

/// Files the game writes: whole-file replacement and the folders that hold them.
namespace eng {

/// Replaces the file at `path` with `bytes` so that readers see the old or the new content, never a
/// mix: temp file in the same folder, flush + fsync, rename, fsync of the folder. `mode` is the new
/// file's permission bits. On failure the old file is untouched, returns false and fills `error`.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, unsigned mode = 0600,
                     std::string* error = nullptr);

/// Creates `dir` and any missing parent folders, each new one with permission bits `mode`.
/// True when the folder exists afterwards.
bool MakeDirs(const std::string& dir, unsigned mode = 0700);

}  // namespace eng
