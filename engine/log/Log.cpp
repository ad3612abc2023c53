#include "engine/log/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace eng::log {
namespace {

struct State {
    Level min = Level::Info;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::string path;
    long limit = kDefaultFileLimit;
    long size = 0;  ///< bytes in the file now
    std::map<int, Sink> sinks;
    int nextId = 1;
};

State& S() {
    static State s;
    return s;
}

const char* Name(Level l) {
    switch (l) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

void CloseFile(State& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.size = 0;
}

// Opens s.path for appending: a regular file of ours only, never through a link, 0600.
bool OpenCurrent(State& s) {
    int fd =
        ::open(s.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    std::string why;
    struct stat st;
    if (fd < 0)
        why = errno == ELOOP ? "is a link, which the log does not follow" : std::strerror(errno);
    else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        why = "is not a regular file";
    if (!why.empty()) {
        if (fd >= 0) ::close(fd);
        std::fprintf(stderr, "velkaro warning: the log %s %s; logging to stderr only\n", s.path.c_str(), why.c_str());
        return false;
    }
    if ((st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);  // a log of an older build was 0644
    if (fd <= 2) {
        // Started with a standard descriptor closed: the log must not become stdout (or stderr).
        int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::close(fd);
        if (high < 0) return false;
        fd = high;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    s.file = ::fdopen(fd, "a");
    if (!s.file) {
        ::close(fd);
        return false;
    }
    s.size = long(st.st_size);
    return true;
}

// The full log becomes "<path>.1" and a new one starts.
void Rotate(State& s) {
    CloseFile(s);
    std::string older = s.path + ".1";
    std::rename(s.path.c_str(), older.c_str());
    OpenCurrent(s);
}

// The message as a line of at most kMaxLineBytes and its mark; `full` as it is when it fits.
std::string_view CutLine(std::string_view full, std::string& buffer) {
    if (full.size() <= kMaxLineBytes) return full;
    size_t end = kMaxLineBytes;
    while (end > 0 && (static_cast<unsigned char>(full[end]) & 0xC0) == 0x80) --end;  // not inside a character
    buffer.assign(full.substr(0, end));
    buffer += "… [cut: " + std::to_string(full.size()) + " bytes]";
    return buffer;
}

}  // namespace

void Write(Level level, std::string_view message) {
    State& s = S();
    if (level < s.min) return;
    std::string cutBuffer;
    const std::string_view line = CutLine(message, cutBuffer);
    if (s.toStderr) std::fprintf(stderr, "velkaro %s: %.*s\n", Name(level), int(line.size()), line.data());
    if (s.file) {
        int n = std::fprintf(s.file, "%s: %.*s\n", Name(level), int(line.size()), line.data());
        std::fflush(s.file);
        if (n > 0) s.size += n;
        if (s.size > s.limit) Rotate(s);
    }
    // Copy so a sink may remove itself while being called.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, message);
}

void SetMinLevel(Level level) { S().min = level; }
void SetStderr(bool enabled) { S().toStderr = enabled; }

bool OpenFile(const std::string& path, long limitBytes) {
    State& s = S();
    CloseFile(s);
    s.path = path;
    s.limit = limitBytes;
    if (path.empty()) return true;
    if (!OpenCurrent(s)) return false;
    if (s.size > s.limit) Rotate(s);
    // Rotate reports nothing, so the file pointer tells whether its reopening worked.
    return s.file != nullptr;
}

int AddSink(Sink sink) {
    State& s = S();
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void RemoveSink(int id) { S().sinks.erase(id); }

Capture::Capture() {
    // The sink holds this object's address, so the destructor must remove it.
    id_ = AddSink([this](Level l, std::string_view m) { lines_.emplace_back(l, std::string(m)); });
}
Capture::~Capture() { RemoveSink(id_); }

bool Capture::Contains(std::string_view text) const {
    for (auto& [l, m] : lines_)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace eng::log
