#pragma once
#include <ostream>
#include <streambuf>
#include <string>

#include "app/Script.h"

/// The --record file: each line reaches the file with one write as it ends, so a session killed or
/// crashed loses at most the line it was making, and never leaves half a line behind. Cheap enough
/// for every frame: a line is one small write, nothing is forced to the disk.
class RecordFile : public std::ostream {
public:
    /// Opens (or truncates) `path` as OpenOutput does (a named pipe with no reader is refused) and
    /// writes the header line; false with one line in `error`.
    bool Open(const std::string& path, std::string* error);
    /// Writes what is left (a line without its end) and closes; false when any write failed.
    bool Finish(std::string* error);
    bool IsOpen() const { return buf_.fd >= 0; }
    RecordFile() : std::ostream(&buf_) {}
    ~RecordFile() override;

private:
    struct LineBuf : std::streambuf {
        int fd = -1;
        std::string pending;  ///< the line being made
        int error = 0;        ///< errno of the first failed write
        int overflow(int c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;
        bool WriteOut(size_t upTo);
    };
    LineBuf buf_;
    std::string path_;
};
