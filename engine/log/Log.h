#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The diagnostic log: one line per message on stderr (and in a file once one is opened).
namespace eng::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// The longest message written whole to stderr and the file: a longer one is cut there (at a
/// character's start) and ends in "… [cut: N bytes]" with its full length. Sinks see it whole.
constexpr size_t kMaxLineBytes = 4096;

/// Writes one message at the given level; messages below the minimum level are dropped.
void Write(Level level, std::string_view message);
inline void Debug(std::string_view m) { Write(Level::Debug, m); }
inline void Info(std::string_view m) { Write(Level::Info, m); }
inline void Warning(std::string_view m) { Write(Level::Warning, m); }
inline void Error(std::string_view m) { Write(Level::Error, m); }

/// Messages below this level are dropped (default Info).
void SetMinLevel(Level level);
/// Sends stderr output through or not (tests silence it); the file and the sink still receive.
void SetStderr(bool enabled);
/// The size past which the log file is rotated: it becomes "<path>.1" (an older one goes) and a new
/// file starts, at open and whenever a message takes it past the size.
constexpr long kDefaultFileLimit = 1L << 20;
/// Appends every message to this file from now on; empty path closes it. The file is created 0600
/// (an existing one is made 0600), and a link, a folder or anything else that is not a regular file
/// is refused: false, with one line on stderr, and messages go to stderr only.
bool OpenFile(const std::string& path, long limitBytes = kDefaultFileLimit);

/// A sink sees every message that passes the level filter; tests use it to read what was logged.
using Sink = std::function<void(Level, std::string_view)>;
/// Installs a sink and returns an id for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int id);

/// Records every message while alive; for tests.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    /// All captured lines of at least `level`, each as "LEVEL message".
    const std::vector<std::pair<Level, std::string>>& Lines() const { return lines_; }
    /// True when some captured message contains `text`.
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    int id_;
    std::vector<std::pair<Level, std::string>> lines_;
};

}  // namespace eng::log
