#pragma once
// Runs the velkaro program headless and reads what it leaves behind: the exit status, stderr and
// the state dump.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace e2e {

/// A fresh folder under the system's temp folder, removed when the object goes.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "velkaro-e2e-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        path_ = mkdtemp(buf.data()) ? buf.data() : tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
    nlohmann::json dump;  ///< the --dump file, parsed (null when none)
};

/// Runs `velkaro --headless --data-dir <dir> <args...> --dump <file>` and waits for it; without
/// `headless`, in a window (SDL's dummy video driver in the tests' environment). A run still going
/// after `timeoutSeconds` (0: no limit) is killed and reads as status 128 + 9.
inline GameRun RunGame(const TempDir& dir, std::vector<std::string> args, bool dump = true, bool headless = true,
                       int timeoutSeconds = 0) {
    std::vector<std::string> argv = {VELKARO_BINARY, "--data-dir", dir.path()};
    if (headless) argv.insert(argv.begin() + 1, "--headless");
    argv.insert(argv.end(), args.begin(), args.end());
    std::string dumpFile = dir / "dump.json";
    std::filesystem::remove(dumpFile);
    if (dump) {
        argv.push_back("--dump");
        argv.push_back(dumpFile);
    }
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    std::string outFile = dir / "stdout.txt", errFile = dir / "stderr.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid;
    GameRun r;
    if (posix_spawn(&pid, VELKARO_BINARY, &fa, nullptr, cargs.data(), environ) == 0) {
        int st = 0;
        bool reaped = false;
        for (int waited = 0; timeoutSeconds > 0 && !reaped; waited += 10) {
            reaped = waitpid(pid, &st, WNOHANG) == pid;
            if (!reaped && waited >= timeoutSeconds * 1000) {
                kill(pid, SIGKILL);
                break;
            }
            if (!reaped) usleep(10000);
        }
        if (!reaped) waitpid(pid, &st, 0);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = ReadFile(outFile);
    r.err = ReadFile(errFile);
    if (dump && std::filesystem::exists(dumpFile)) {
        r.dump = nlohmann::json::parse(ReadFile(dumpFile), nullptr, false);
    }
    return r;
}

/// A copy of the game's asset folder under `dir`/assets made of links to the real files, except the
/// files named in `editable` (paths under the asset folder), which are real copies to change.
inline std::string MirrorAssets(const TempDir& dir, const std::vector<std::string>& editable) {
    namespace fs = std::filesystem;
    const fs::path from = VELKARO_ASSET_DIR, to = dir / "assets";
    // Every folder on the way to an editable file is a real folder; everything else is one link.
    std::vector<fs::path> real;
    for (auto& e : editable)
        for (fs::path p = fs::path(e).parent_path(); !p.empty(); p = p.parent_path()) real.push_back(p);
    auto isReal = [&](const fs::path& rel) { return std::find(real.begin(), real.end(), rel) != real.end(); };
    std::function<void(const fs::path&)> mirror = [&](const fs::path& rel) {
        fs::create_directories(to / rel);
        for (auto& entry : fs::directory_iterator(from / rel)) {
            fs::path child = rel / entry.path().filename();
            if (std::find(editable.begin(), editable.end(), child.string()) != editable.end())
                fs::copy_file(entry.path(), to / child);
            else if (entry.is_directory() && isReal(child))
                mirror(child);
            else
                fs::create_symlink(entry.path(), to / child);
        }
    };
    mirror("");
    return to.string();
}

/// The text of the first file in `dir` whose name starts with `prefix`, or nothing.
inline std::optional<std::string> FileStartingWith(const std::string& dir, const std::string& prefix) {
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) return ReadFile(e.path().string());
    return std::nullopt;
}

/// Cells of the dumped board holding `ch`.
inline int Count(const nlohmann::json& board, char ch) {
    int n = 0;
    if (!board.is_array()) return 0;
    for (auto& row : board)
        for (char c : row.get<std::string>()) n += c == ch;
    return n;
}

/// The open screen of that name in a dump, or null.
inline nlohmann::json Screen(const nlohmann::json& dump, const std::string& name) {
    for (auto& s : dump["screens"])
        if (s["name"] == name) return s;
    return nullptr;
}

}  // namespace e2e
