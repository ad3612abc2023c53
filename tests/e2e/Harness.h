#pragma once
// Runs the velkaro program headless and reads what it leaves behind: the exit status, stderr and
// the state dump.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
/// `headless`, in a window (SDL's dummy video driver in the tests' environment).
inline GameRun RunGame(const TempDir& dir, std::vector<std::string> args, bool dump = true, bool headless = true) {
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
        waitpid(pid, &st, 0);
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
