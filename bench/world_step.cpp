// How fast the headless game steps under the heaviest load a level produces, and a whole level.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "app/Autoplayer.h"
#include "app/Driver.h"
#include "app/GameSession.h"
#include "battle/BaseObj.h"
#include "board/GameManager.h"
#include "board/MapManager.h"
#include "engine/log/Log.h"
#include "framework/GameContext.h"
#include "framework/SimpleFactory.h"
#include "progress/RoleManaager.h"
#include "screens/UIManager.h"

namespace {

// The process id keeps two benchmark runs at the same time out of each other's data. Later calls
// in one process return the same path, and create_directories accepts a directory that already
// exists.
std::string TempDataDir() {
    auto dir = std::filesystem::temp_directory_path() / ("velkaro-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

SessionConfig Config() {
    SessionConfig c;
    c.headless = true;
    c.seed = 7;
    c.dataDir = TempDataDir();
    return c;
}

// A full board but for one hole per row (nothing clears), so the fall routine, the outline probe and
// every cell stay busy.
void FillBoard() {
    // The hole moves three columns per row and wraps: row 3 leaves column 9 open, row 4 column 2,
    // row 5 column 5. Rows 0 to 2 stay free above the stack.
    auto* mm = MapManager::Instance();
    for (int r = 3; r < Defines::RowCount; ++r)
        for (int c = 0; c < Defines::ColCount; ++c)
            if (c != (r * 3) % Defines::ColCount) mm->ChangeType(r, c, BlockType::Static);
}

// Tops the soldiers in flight up to `n`.
void SpawnSoldiers(int n) {
    auto* mm = MapManager::Instance();
    // From here `n` is the shortfall: with 33 alive and 40 wanted, seven are made. A surplus makes
    // it negative and the loop does not run.
    n -= int(GameWorld().ComponentsOfExactType<BaseObj>().size());
    std::string knight = RoleManaager::Instance()->GetKnightName();
    for (int i = 0; i < n; ++i) {
        eng::Vec3 p = mm->GetBlockPos(i % 4, i % Defines::ColCount);
        SimpleFactory::CreateModel(knight, nullptr, p);
    }
}

void BM_WorstLoadStep(benchmark::State& state) {
    // Log output would otherwise be timed along with the steps.
    eng::log::SetStderr(false);
    GameSession s(Config());
    s.Step();
    s.StartFromTitle();
    s.Step();
    FillBoard();
    SpawnSoldiers(40);
    long steps = 0;
    for (auto _ : state) {
        s.Step();
        // Soldiers leave the board as the steps go on, so the load is topped up every 30th step.
        // The timer stands still meanwhile, which keeps the cost of building them out of the
        // result.
        if (++steps % 30 == 0) {
            state.PauseTiming();
            SpawnSoldiers(40);
            state.ResumeTiming();
        }
    }
    state.counters["steps_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorstLoadStep)->Unit(benchmark::kMicrosecond);

void BM_WholeLevel(benchmark::State& state) {
    eng::log::SetStderr(false);
    long totalSteps = 0;
    for (auto _ : state) {
        GameSession s(Config());
        Driver driver(s, {});
        Autoplayer bot;
        s.Step();
        s.StartFromTitle();
        long frame = 1;
        // The bound of 36,000 frames ends a level the bot neither wins nor loses. Counting from 1
        // makes `frame` equal the number of steps this loop has run when it breaks.
        for (; frame < 60 * 60 * 10; ++frame) {
            for (auto& e : bot.Plan(frame)) driver.Apply(e, frame);
            s.Step();
            auto* ui = UIManager::Instance();
            if (ui && (ui->Find("WinUI") || ui->Find("LossUI"))) break;
        }
        totalSteps += frame;
    }
    state.counters["steps_per_second"] = benchmark::Counter(double(totalSteps), benchmark::Counter::kIsRate);
    state.counters["steps_per_level"] = double(totalSteps) / double(state.iterations());
}
// One iteration is a whole level, so the count is fixed at three instead of being left to the
// library's own timing.
BENCHMARK(BM_WholeLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
