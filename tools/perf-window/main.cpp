// perf-window: how light the game's window is, measured from outside on the display in $DISPLAY,
// beside an empty SDL2 window of the same size and flags on the renderer the game picks for that display
// (the floor, which this program also is when started with --floor), and the ratios to the floor.
//
// For every run it starts a program, waits for its first presented frame, lets it settle, and then
// samples its CPU time and resident memory over a few seconds; the game's own frame report
// (VELKARO_FRAME_REPORT) adds frames drawn and presented, draw calls and covered pixels. The runs are interleaved
// round by round (floor, game, reference) and every figure is the median of the rounds.
#include <SDL.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/GlProbe.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWindowW = 540, kWindowH = 1170;  // the game's window
// SDL scales this logical space to the window and keeps its aspect; 1125/2436 and 540/1170 are
// both about 0.46, so hardly any border is left.
constexpr int kLogicalW = 1125, kLogicalH = 2436;

// On Linux the steady clock counts from a point that all processes share, so a time the floor
// writes to its report can be compared with one taken here in the parent.
long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Takes a point in time rather than a length, so work done before the call is taken off the wait;
// a point already past returns at once.
void SleepUntil(long long ns) {
    long long d = ns - NowNs();
    if (d > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(d));
}

// ---------------------------------------------------------------------------------------------
// The floor: an empty window made as the game makes its own, on the renderer the game picks for this
// display (eng::MakeWindowRenderer), drawn once (and again when exposed) and put on the screen as the
// game does: into the window's memory and SDL_UpdateWindowSurfaceRects with the software renderer.

int RunFloor() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "perf-window: no display: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("Velkaro floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowW,
                                          kWindowH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = window ? eng::MakeWindowRenderer(window, eng::GlRendererCacheFile()) : nullptr;
    if (!r) {
        std::fprintf(stderr, "perf-window: no window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    const bool software = info.flags & SDL_RENDERER_SOFTWARE;
    if (const char* path = std::getenv("VELKARO_FLOOR_RENDERER")) std::ofstream(path) << info.name << "\n";
    SDL_RenderSetLogicalSize(r, kLogicalW, kLogicalH);
    std::FILE* report = nullptr;
    if (const char* path = std::getenv("VELKARO_FRAME_REPORT")) report = std::fopen(path, "w");
    long long frames = 0;
    auto draw = [&] {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        if (software) {
            SDL_RenderFlush(r);
            SDL_Rect all{0, 0, w, h};
            SDL_UpdateWindowSurfaceRects(window, &all, 1);
        } else {
            SDL_RenderPresent(r);
        }
        ++frames;
        if (!report) return;
        if (frames == 1) std::fprintf(report, "first-frame %lld\n", NowNs());
        std::fprintf(report, "at %lld steps 0 frames %lld calls %lld pixels %lld screen %d presents %lld\n", NowNs(),
                     frames, frames, frames * w * h, w * h, frames);
        std::fflush(report);
    };
    draw();
    SDL_Event ev;
    while (SDL_WaitEvent(&ev)) {
        if (ev.type == SDL_QUIT) break;
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_EXPOSED) draw();
    }
    if (report) std::fclose(report);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Measuring one run

// The last counts of a frame report.
struct Counts {
    bool valid = false;
    long long firstStep = 0;   // ns, 0 when no step has ended yet
    long long firstFrame = 0;  // ns, 0 when not yet presented
    long long steps = 0, frames = 0, calls = 0;
    long long presents = -1;  // -1: a build that does not count them
    double pixels = 0;
    double screen = 0;  // logical pixels of the screen
};

Counts ReadReport(const fs::path& file) {
    Counts c;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string word;
        ls >> word;
        if (word == "first-step") {
            ls >> c.firstStep;
        } else if (word == "first-frame") {
            ls >> c.firstFrame;
        } else if (word == "at") {
            long long t;
            std::string k1, k2, k3, k4, k5;
            std::string screen;
            Counts n = c;
            if (ls >> t >> k1 >> n.steps >> k2 >> n.frames >> k3 >> n.calls >> k4 >> n.pixels >> k5 >> screen) {
                // Pixels of the screen: "W"x"H" in older reports, the number itself in newer ones.
                int w = 0, h = 0;
                if (std::sscanf(screen.c_str(), "%dx%d", &w, &h) == 2)
                    n.screen = double(w) * h;
                else
                    n.screen = std::atof(screen.c_str());
                std::string k6;
                if (!(ls >> k6 >> n.presents) || k6 != "presents") n.presents = -1;
                n.valid = true;
                c = n;
            }
        }
    }
    return c;
}

// The clock adds up the time of all threads of the process, so a program with several busy threads
// can come out above 100 % of one core. Gives -1 when the clock cannot be read, for instance
// because the process is gone.
long long CpuNs(pid_t pid) {
    clockid_t clock;
    timespec ts{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0) return -1;
    return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

// Linux states the value in kB: for "VmRSS:   51200 kB" the number is read from after the six
// characters of the name, and 51200 / 1024 gives 50. NaN when the file or the line is missing.
double RssMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return NAN;
}

// The SDL renderer the floor drew with (it names it), for the table's head.
std::string floorRenderer;

// How long a program may take to start its frame report before it is taken to write none.
constexpr long long kNoReportNs = 5'000'000'000LL;

struct Figures {
    double firstFrameMs = NAN, cpu = NAN, rss = NAN, framesPerSecond = NAN, presentsPerSecond = NAN,
           callsPerFrame = NAN, overdraw = NAN;
};

struct Run {
    std::string program;            // what is started
    std::vector<std::string> args;  // its arguments
    std::string script;             // input script to write (empty: none)
};

struct Settings {
    // In seconds. main keeps sample at 0.5 or more, so Measure does not divide by an empty stretch
    // of time.
    double settle = 3, sample = 5;
    int runs = 5;
    fs::path scratch;
};

// A started run: its process, its folder and the moment just before exec.
struct Started {
    pid_t pid = -1;
    fs::path report, log;
    long long start = 0;
};

// Starts the program with a frame report in a fresh folder of its own (its data folder inside).
std::optional<Started> Start(const Run& run, const Settings& s, int index, std::string* why) {
    fs::path dir = s.scratch / ("run" + std::to_string(index));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::path report = dir / "frames.txt", log = dir / "output.txt";
    std::vector<std::string> args = run.args;
    for (auto& a : args)
        if (a == "{data}") a = (dir / "data").string();
    if (!run.script.empty()) {
        std::ofstream(dir / "input.txt") << run.script;
        args.push_back("--input");
        args.push_back((dir / "input.txt").string());
    }
    long long start = NowNs();
    std::string rendererFile = (dir / "renderer.txt").string();
    pid_t pid = fork();
    if (pid < 0) {
        *why = "cannot fork";
        return std::nullopt;
    }
    if (pid == 0) {
        setenv("VELKARO_FRAME_REPORT", report.c_str(), 1);
        setenv("VELKARO_FLOOR_RENDERER", rendererFile.c_str(), 1);
        std::FILE* out = std::fopen(log.c_str(), "w");
        if (out) {
            dup2(fileno(out), 1);
            dup2(fileno(out), 2);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(run.program.c_str()));
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(run.program.c_str(), argv.data());
        std::perror("exec");
        _exit(127);
    }
    return Started{pid, report, log, start};
}

// A headless run of one step: exec to the end of that step (NaN from a build that does not report it)
// and exec to the program's exit, in milliseconds. The floor's is this program loading SDL2 and leaving
// at once: what any SDL2 program pays before its main.
struct Headless {
    double firstStepMs = NAN, exitMs = NAN;
};

// Lets the program run to its own end, so nothing has to be sampled or stopped. With floor set,
// main answers --floor-exit before any SDL call and no report is written, so firstStepMs stays
// NaN.
std::optional<Headless> MeasureHeadless(const std::string& game, bool floor, const Settings& s, int index,
                                        std::string* why) {
    std::vector<std::string> args = {"--headless", "--frames", "1", "--seed", "3", "--data-dir", "{data}"};
    if (floor) args = {"--floor-exit"};
    auto started = Start({game, args, ""}, s, index, why);
    if (!started) return std::nullopt;
    int status = 0;
    waitpid(started->pid, &status, 0);
    Headless h;
    // Read straight after waitpid returns, so that parsing the report does not count as the
    // program's time.
    h.exitMs = double(NowNs() - started->start) / 1e6;
    // A run that crashed or gave up early would pass for a fast one, so a signal or a non-zero
    // status counts as failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *why = game + " --headless failed (see " + started->log.string() + ")";
        return std::nullopt;
    }
    if (long long at = ReadReport(started->report).firstStep) h.firstStepMs = double(at - started->start) / 1e6;
    return h;
}

// Starts the program, waits for its first frame, settles, samples, stops it.
std::optional<Figures> Measure(const Run& run, const Settings& s, int index, std::string* why) {
    auto started = Start(run, s, index, why);
    if (!started) return std::nullopt;
    pid_t pid = started->pid;
    const fs::path& report = started->report;
    const fs::path& log = started->log;
    long long start = started->start;
    auto stop = [&] {
        kill(pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    };
    Figures f;
    Counts c;
    bool reports = true;
    while (true) {
        c = ReadReport(report);
        if (c.firstFrame) break;
        if (NowNs() - start > kNoReportNs && !fs::exists(report)) {
            // A build that writes no frame report (older than the report): only CPU and memory, sampled
            // from here, as its window has long been drawn.
            reports = false;
            break;
        }
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            *why = run.program + " ended before its first frame (see " + log.string() + ")";
            return std::nullopt;
        }
        if (NowNs() - start > 60'000'000'000LL) {
            stop();
            *why = run.program + " drew no frame in a minute";
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (reports) f.firstFrameMs = double(c.firstFrame - start) / 1e6;
    SleepUntil((reports ? c.firstFrame : start) + (long long)(s.settle * 1e9));
    Counts c0 = ReadReport(report);
    long long cpu0 = CpuNs(pid), t0 = NowNs();
    SleepUntil(t0 + (long long)(s.sample * 1e9));
    Counts c1 = ReadReport(report);
    long long cpu1 = CpuNs(pid), t1 = NowNs();
    f.rss = RssMb(pid);
    stop();
    if (std::ifstream named(started->report.parent_path() / "renderer.txt"); named) std::getline(named, floorRenderer);
    if (cpu0 >= 0 && cpu1 >= cpu0) f.cpu = 100.0 * double(cpu1 - cpu0) / double(t1 - t0);
    if (reports && c0.valid && c1.valid) {
        long long frames = c1.frames - c0.frames;
        f.framesPerSecond = double(frames) / (double(t1 - t0) / 1e9);
        if (c0.presents >= 0 && c1.presents >= 0)
            f.presentsPerSecond = double(c1.presents - c0.presents) / (double(t1 - t0) / 1e9);
        if (frames > 0) {
            f.callsPerFrame = double(c1.calls - c0.calls) / double(frames);
            if (c1.screen > 0) f.overdraw = (c1.pixels - c0.pixels) / double(frames) / c1.screen;
        } else {
            f.callsPerFrame = f.overdraw = 0;  // nothing drawn while settled
        }
    }
    return f;
}

// NaN has to go before the sort, because it compares false with everything and breaks the order
// std::sort needs. {3, NaN, 1, 10, 2} becomes {1, 2, 3, 10} and gives 2.5; with nothing left the
// result is NaN.
double Median(std::vector<double> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Cell(double v, int decimals) {
    if (std::isnan(v)) return "-";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Follows the link Linux keeps to the running executable, so programs beside it are found from any
// working directory; if the link cannot be read, the working directory itself is used.
std::string SelfDir() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

int Usage(const char* why) {
    if (why) std::fprintf(stderr, "perf-window: %s\n", why);
    std::fprintf(why ? stderr : stdout,
                 "Usage: perf-window [--game BIN] [--reference BIN] [--runs N] [--settle S] [--sample S]\n"
                 "Measures the game's window on $DISPLAY beside an empty SDL2 window on the renderer the game\n"
                 "picks there (the floor), with the ratios to the floor: first frame\n"
                 "after exec, CPU %% of one core and RSS on the settled title, in a level (--start --autoplay)\n"
                 "and in a level started from the title, frames drawn per second, draw calls and overdraw\n"
                 "per drawn frame, and the headless game's start-up to the end of its first step and to its\n"
                 "exit. A build that writes no frame report (an older one) gives CPU, memory and the exit only.\n"
                 "Runs are interleaved; every figure is the median of N rounds (default 5).\n"
                 "  --game BIN       the game (default: velkaro beside this program)\n"
                 "  --reference BIN  another build of the game, measured in the same rounds\n"
                 "  --settle S       seconds after the first frame before sampling (default 3)\n"
                 "  --sample S       seconds of sampling (default 5)\n"
                 "  --floor          be the empty window\n"
                 "  --floor-exit     leave at once (the headless floor)\n");
    return why ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Settings s;
    std::string game = SelfDir() + "/velkaro", reference;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--floor") return RunFloor();
        if (a == "--floor-exit") return 0;
        if (a == "--help") return Usage(nullptr);
        auto v = value();
        if (!v) return Usage((a + " needs a value").c_str());
        if (a == "--game")
            game = *v;
        else if (a == "--reference")
            reference = *v;
        else if (a == "--runs")
            s.runs = std::max(1, std::atoi(v->c_str()));
        else if (a == "--settle")
            s.settle = std::max(0.0, std::atof(v->c_str()));
        else if (a == "--sample")
            s.sample = std::max(0.5, std::atof(v->c_str()));
        else
            return Usage(("unknown flag " + a).c_str());
    }
    if (!std::getenv("DISPLAY")) return Usage("no $DISPLAY (run under xvfb-run, as `make perf` does)");
    for (const std::string& bin : {game, reference})
        if (!bin.empty() && access(bin.c_str(), X_OK) != 0) return Usage(("cannot run " + bin).c_str());

    s.scratch = fs::temp_directory_path() / ("perf-window-" + std::to_string(getpid()));
    fs::create_directories(s.scratch);
    std::error_code ec;  // the scratch folder goes however the rounds end

    // Columns: the floor, the game, the reference. Rows: the title, a level, a level after the title.
    struct Scenario {
        const char* name;
        std::vector<std::string> args;
        std::string script;
    };
    const std::vector<Scenario> scenarios = {
        {"title", {"--data-dir", "{data}", "--seed", "3"}, ""},
        {"level", {"--data-dir", "{data}", "--seed", "3", "--start", "--autoplay"}, ""},
        // The title for two seconds, then its start button: what the title leaves behind.
        {"title, then level", {"--data-dir", "{data}", "--seed", "3", "--autoplay"}, "120 click LoginUI/bg/startBtn\n"},
    };
    struct Column {
        std::string name, program;
        bool floor = false;
    };
    std::vector<Column> columns = {{"floor", SelfDir() + "/perf-window", true}, {"game", game}};
    if (!reference.empty()) columns.push_back({"reference", reference});

    // results[column][scenario] = figures of each round
    std::map<std::pair<size_t, size_t>, std::vector<Figures>> results;
    std::map<size_t, std::vector<Headless>> headless;  // column -> headless runs
    int index = 0;
    for (int round = 1; round <= s.runs; ++round) {
        for (size_t col = 0; col < columns.size(); ++col) {
            for (size_t sc = 0; sc < scenarios.size(); ++sc) {
                if (columns[col].floor && sc > 0) continue;  // one floor run a round
                Run run;
                run.program = columns[col].program;
                if (columns[col].floor)
                    run.args = {"--floor"};
                else {
                    run.args = scenarios[sc].args;
                    run.script = scenarios[sc].script;
                }
                std::string why;
                auto f = Measure(run, s, index++, &why);
                if (!f) {
                    std::fprintf(stderr, "perf-window: %s\n", why.c_str());
                    fs::remove_all(s.scratch, ec);
                    return 1;
                }
                std::fprintf(stderr,
                             "round %d %-9s %-17s first %6.0f ms  cpu %6.1f %%  rss %5.0f MB  %5.1f frames/s  %6.1f "
                             "calls  %5.2f screens\n",
                             round, columns[col].name.c_str(), columns[col].floor ? "" : scenarios[sc].name,
                             f->firstFrameMs, f->cpu, f->rss, f->framesPerSecond, f->callsPerFrame, f->overdraw);
                results[{col, sc}].push_back(*f);
            }
            std::vector<double> step, exit;
            for (int k = 0; k < 3; ++k) {
                std::string why;
                auto h = MeasureHeadless(columns[col].program, columns[col].floor, s, index++, &why);
                if (!h) {
                    std::fprintf(stderr, "perf-window: %s\n", why.c_str());
                    fs::remove_all(s.scratch, ec);
                    return 1;
                }
                headless[col].push_back(*h);
                step.push_back(h->firstStepMs);
                exit.push_back(h->exitMs);
            }
            std::fprintf(stderr, "round %d %-9s headless first step %.1f ms, exit %.1f ms (medians of 3)\n", round,
                         columns[col].name.c_str(), Median(step), Median(exit));
        }
    }

    std::printf("\nperf-window: medians of %d interleaved rounds, window %dx%d on %s, settle %.1f s, sample %.1f s\n\n",
                s.runs, kWindowW, kWindowH, std::getenv("DISPLAY"), s.settle, s.sample);
    if (!floorRenderer.empty())
        std::printf("The floor and the game's window draw with SDL's \"%s\" renderer.\n", floorRenderer.c_str());
    std::printf("Where the floor has the figure, game/floor (and refe/floor) is the median over the floor's.\n\n");
    std::printf("%-44s", "");
    for (auto& c : columns) std::printf("%12s", c.name.c_str());
    for (size_t col = 1; col < columns.size(); ++col)
        std::printf("%12s", (columns[col].name.substr(0, 4) + "/floor").c_str());
    std::printf("\n");
    struct Row {
        const char* label;
        size_t scenario;
        double Figures::*field;
        int decimals;
        bool ratio = false;  // beside the floor's (figures where an idle empty window has one to compare)
    };
    auto ratios = [&](const std::vector<double>& medians) {
        for (size_t col = 1; col < medians.size(); ++col) {
            double k = medians[0] > 0 ? medians[col] / medians[0] : NAN;
            std::printf("%12s", std::isnan(k) ? "-" : (Cell(k, 2) + "x").c_str());
        }
    };
    const std::vector<Row> rows = {
        {"exec -> first drawn frame (ms)", 0, &Figures::firstFrameMs, 0, true},
        {"title: CPU (% of one core)", 0, &Figures::cpu, 1},
        {"title: RSS (MB)", 0, &Figures::rss, 0, true},
        {"title: frames drawn per second", 0, &Figures::framesPerSecond, 1},
        {"title: frames presented per second", 0, &Figures::presentsPerSecond, 1},
        {"title: draw calls per drawn frame", 0, &Figures::callsPerFrame, 0},
        {"title: overdraw (screens per drawn frame)", 0, &Figures::overdraw, 2},
        {"level: CPU (% of one core)", 1, &Figures::cpu, 1},
        {"level: RSS (MB)", 1, &Figures::rss, 0},
        {"level: frames drawn per second", 1, &Figures::framesPerSecond, 1},
        {"level: frames presented per second", 1, &Figures::presentsPerSecond, 1},
        {"level: draw calls per drawn frame", 1, &Figures::callsPerFrame, 0},
        {"level: overdraw (screens per drawn frame)", 1, &Figures::overdraw, 2},
        {"level after the title: CPU (% of one core)", 2, &Figures::cpu, 1},
        {"level after the title: RSS (MB)", 2, &Figures::rss, 0},
    };
    for (const Row& row : rows) {
        std::printf("%-44s", row.label);
        std::vector<double> medians;
        for (size_t col = 0; col < columns.size(); ++col) {
            size_t sc = columns[col].floor ? 0 : row.scenario;
            bool shown = !columns[col].floor || row.scenario == 0;
            std::vector<double> v;
            for (auto& f : results[{col, sc}]) v.push_back(f.*row.field);
            medians.push_back(Median(v));
            std::printf("%12s", shown ? Cell(medians.back(), row.decimals).c_str() : "");
        }
        if (row.ratio) ratios(medians);
        std::printf("\n");
    }
    const std::pair<const char*, double Headless::*> headlessRows[] = {
        {"headless: exec -> end of the first step (ms)", &Headless::firstStepMs},
        {"headless: exec -> exit after one step (ms)", &Headless::exitMs},
    };
    for (auto [label, field] : headlessRows) {
        std::printf("%-44s", label);
        std::vector<double> medians;
        for (size_t col = 0; col < columns.size(); ++col) {
            std::vector<double> v;
            for (const Headless& h : headless[col]) v.push_back(h.*field);
            bool shown = !columns[col].floor || field == &Headless::exitMs;
            medians.push_back(Median(v));
            std::printf("%12s", shown ? Cell(medians.back(), 1).c_str() : "");
        }
        if (field == &Headless::exitMs) ratios(medians);
        std::printf("\n");
    }
    fs::remove_all(s.scratch, ec);
    return 0;
}
