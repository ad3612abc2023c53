/*
 * Turns text streamed into a recording into whole-line writes on a raw descriptor. Characters
 * gather in `pending` until a line end arrives, then everything up to it goes out; the first errno
 * is kept. Finish writes an unfinished rest, closes the descriptor and reports what went wrong.
 * The destructor also calls Finish but drops the reason, so a caller that wants to hear of a
 * failure calls it first.
 */
#include "app/RecordFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/files/Files.h"

bool RecordFile::LineBuf::WriteOut(size_t upTo) {
    size_t done = 0;
    while (done < upTo) {
        ssize_t n = ::write(fd, pending.data() + done, upTo - done);
        // A signal may interrupt the write before any byte is taken; the same bytes are then tried
        // again.
        if (n < 0) {
            if (errno == EINTR) continue;
            if (!error) error = errno;
            // The failed bytes are dropped, not kept for another try, so `pending` does not grow
            // while the disk stays full.
            pending.erase(0, upTo);
            return false;
        }
        done += size_t(n);
    }
    pending.erase(0, upTo);
    return true;
}

int RecordFile::LineBuf::overflow(int c) {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    pending.push_back(char(c));
    if (c == '\n' && !WriteOut(pending.size())) return traits_type::eof();
    return c;
}

std::streamsize RecordFile::LineBuf::xsputn(const char* s, std::streamsize n) {
    pending.append(s, size_t(n));
    // Whole lines only, in one write: the file never holds a part of a line it could later lose.
    if (auto end = pending.rfind('\n'); end != std::string::npos && !WriteOut(end + 1)) return 0;
    return n;
}

int RecordFile::LineBuf::sync() { return error ? -1 : 0; }

bool RecordFile::Open(const std::string& path, std::string* error) {
    std::string why;
    int fd = eng::OpenOutput(path, &why);
    if (fd < 0) {
        *error = "cannot write the record file " + path + ": " + why;
        return false;
    }
    buf_.fd = fd;
    path_ = path;
    *this << kRecordingHeader << "\n";
    return true;
}

bool RecordFile::Finish(std::string* error) {
    if (buf_.fd < 0) return true;
    if (!buf_.pending.empty()) buf_.WriteOut(buf_.pending.size());
    bool ok = buf_.error == 0 && !fail();
    // The descriptor is closed even after a failed write, but the errno of close counts only when
    // nothing failed earlier.
    if (::close(buf_.fd) != 0 && ok) {
        buf_.error = errno;
        ok = false;
    }
    buf_.fd = -1;
    if (!ok)
        *error =
            "cannot write the record file " + path_ + (buf_.error ? std::string(": ") + std::strerror(buf_.error) : "");
    return ok;
}

RecordFile::~RecordFile() {
    std::string ignored;
    Finish(&ignored);
}
