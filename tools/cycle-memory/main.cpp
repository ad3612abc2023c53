// cycle-memory: how the game's memory holds up through a cycle of bosses. The computer player plays
// the headless game while a software renderer of the window's size draws every step, as the window
// does (each boss's pictures are loaded, drawn, then evicted when the next boss comes); the resident
// memory is printed once each new level has settled, and the growth from the second boss to the last.
//
//   build/release/cycle-memory [--bosses 11] [--seed 3] [--draw-every 1] [--settle 300]
//
// The figure is the process's own (VmRSS), in one run: the game's steps are deterministic for a seed,
// so two runs differ only by the allocator's luck, and growth with every boss shows in any one of them.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/Screen.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "progress/RoleManaager.h"

namespace fs = std::filesystem;

namespace {

double RssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

int Usage(const char* bad) {
    if (bad) std::fprintf(stderr, "cycle-memory: unknown or incomplete option '%s'\n", bad);
    std::fprintf(stderr, "usage: cycle-memory [--bosses N] [--seed N] [--draw-every K] [--settle STEPS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int bosses = 11, drawEvery = 1, settle = 300;
    unsigned long seed = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--bosses" && more)
            bosses = std::atoi(argv[++i]);
        else if (a == "--seed" && more)
            seed = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--draw-every" && more)
            drawEvery = std::max(1, std::atoi(argv[++i]));
        else if (a == "--settle" && more)
            settle = std::max(1, std::atoi(argv[++i]));
        else
            return Usage(argv[i]);
    }
    const fs::path data = fs::temp_directory_path() / ("cycle-memory-" + std::to_string(getpid()));
    fs::create_directories(data);
    eng::log::SetStderr(false);
    std::string error;
    auto opt = ParseOptions({"--start", "--autoplay", "--seed", std::to_string(seed)}, &error);
    SessionConfig cfg;
    cfg.seed = seed;
    cfg.dataDir = data.string();
    auto session = opt ? GameSession::Open(cfg, &error) : nullptr;
    if (!session) {
        std::fprintf(stderr, "cycle-memory: %s\n", error.c_str());
        return 1;
    }
    Runner run(*session, *opt, {}, nullptr);
    auto renderer = eng::Renderer::Offscreen(540, 1170, kLogicalW, kLogicalH);
    std::printf("seed %lu, a 540x1170 picture drawn every %d step(s), RSS %d steps into each level\n", seed, drawEvery,
                settle);
    std::printf("  boss   step      level  cycle   RSS (MB)\n");
    std::vector<double> rss;  // after each boss beaten, once the next level settled
    int level = -1, cycle = -1;
    long changedAt = -1;
    const long limit = 4'000'000;  // steps: far more than eleven bosses take
    for (long step = 0; step < limit && int(rss.size()) < bosses && !run.Done(); ++step) {
        run.Step();
        if (step % drawEvery == 0) renderer->Draw(session->world());
        RoleManaager* role = RoleManaager::Instance();
        if (!role) continue;
        const int l = role->Level(), c = role->Pericycle->Value();
        if (level < 0) {
            level = l;
            cycle = c;
        } else if (l != level || c != cycle) {
            level = l;
            cycle = c;
            changedAt = step;
        }
        if (changedAt >= 0 && step - changedAt == settle) {
            rss.push_back(RssMb());
            std::printf("  %4zu %8ld %8d %6d %10.1f\n", rss.size(), step, level, cycle, rss.back());
            std::fflush(stdout);
            changedAt = -1;
        }
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    if (rss.size() < 2) {
        std::fprintf(stderr, "cycle-memory: the computer player beat %zu boss(es)\n", rss.size());
        return 1;
    }
    std::printf("RSS after boss %zu less after boss 2: %+.1f MB\n", rss.size(), rss.back() - rss[1]);
    return 0;
}
