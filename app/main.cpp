// The velkaro program: the window and its frame loop, or the same game headless.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/AssetDir.h"
#include "app/FrameReport.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/RunFiles.h"
#include "app/Runner.h"
#include "app/WindowFrame.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/text/Text.h"
#include "framework/Language.h"
#ifdef __EMSCRIPTEN__
#include "app/web/PageRun.h"
#endif

namespace {

constexpr const char* kNoRenderer = "cannot draw in the window (see the log)";

// Prints the reason and gives the exit status for a failed start, so callers can write `return
// Fail(...)`.
int Fail(const std::string& msg) {
    std::fprintf(stderr, "velkaro: %s\n", msg.c_str());
    return 2;
}

// A second game on a data folder in use: a window tells the player in a box of its own, as a desktop
// program does; a headless run has the line on stderr alone.
int RefuseSecondGame(const Options& opt, const std::string& why) {
    // The box speaks the language the game would have (--lang, else the environment's; the store is the
    // other game's).
    std::string ignored;
    if (auto assets = FindAssetDir(opt.assetDir, &ignored)) {
        eng::Resources res(*assets);
        language::Use(language::Choose(opt.language, nullptr, language::Shipped(res)), res);
    }
    if (!opt.headless)
        SDL_ShowSimpleMessageBox(
            SDL_MESSAGEBOX_INFORMATION, "Velkaro",
            // box: - (a box of the desktop's own, which fits its text)
            eng::text::Tr("方块勇士已经在运行：同一份存档只能由一个游戏使用。请回到已打开的游戏窗口。").c_str(),
            nullptr);
    return Fail(why);
}

}  // namespace

int main(int argc, char** argv) {
    KeepStandardDescriptors();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = ParseOptions(args, &error);
    if (!parsed) return Fail(error);
    Options opt = *parsed;
    if (opt.help) {
        std::cout << UsageText();
        return 0;
    }
    if (opt.version) {
        std::cout << VersionText();
        return 0;
    }

    // The folder first: its lock decides whether this game may run at all, before any file is opened.
    bool inUse = false;
    auto folder = OpenDataFolder(opt, &error, &inUse);
    if (!folder) return inUse ? RefuseSecondGame(opt, error) : Fail(error);
    const std::string* dataDir = &folder->dir;

    auto inputs = OpenRunInputs(opt, *dataDir, &error);
    if (!inputs) return Fail(error);

    uint64_t seed =
        opt.seed.value_or(uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000ull);
    std::fprintf(stderr, "velkaro: seed %llu\n", static_cast<unsigned long long>(seed));
    eng::log::Info("assets from " + inputs->assetDir);

    if (opt.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    SessionConfig cfg;
    cfg.headless = opt.headless;
    cfg.seed = seed;
    cfg.dataDir = *dataDir;
    cfg.assetDir = inputs->assetDir;
    cfg.ads = opt.ads;
    cfg.language = opt.language;
    if (!opt.language.empty()) {
        const std::vector<std::string> shipped = language::Shipped(eng::Resources(inputs->assetDir));
        if (std::find(shipped.begin(), shipped.end(), opt.language) == shipped.end()) {
            std::string known;
            for (const std::string& code : shipped) known += (known.empty() ? "" : ", ") + code;
            return Fail("--lang " + opt.language + ": this game speaks " + known);
        }
    }
    // A window teaches a new player; a headless run only when asked, so every script replays as it was.
    // The computer player and a script need no teaching: an autoplayed or scripted window (or page) plays
    // on as a headless run does, so a recording made headless replays the same there.
    cfg.teach = (!opt.headless && !opt.autoplay && opt.inputFile.empty()) || opt.teach;

    std::unique_ptr<eng::Prefs> prefs;  // declared before the session: it outlives it
    std::unique_ptr<GameWindow> window;
    if (!opt.headless) {
#ifndef __EMSCRIPTEN__
        // One store for the whole run, so the window's place and the record are written to one file.
        prefs = std::make_unique<eng::Prefs>(*dataDir);
        cfg.prefs = prefs.get();
#endif
        window = GameWindow::Open(&error, prefs ? StoredWindowPlace(*prefs) : std::nullopt);
        if (!window) return Fail(error);
    }

#ifdef __EMSCRIPTEN__
    // In a web page the browser calls the frames; the run goes on after main returns.
    if (window && !window->renderer()->Ready()) return Fail(kNoRenderer);
    if (window) {
        RunInPage(std::move(window), cfg, opt, std::move(*inputs));
        return 0;
    }
#endif

    int status = 0;
    {
        std::unique_ptr<GameSession> opened = GameSession::Open(cfg, &error);
        if (!opened) return Fail(error);
        GameSession& session = *opened;
        Runner run(session, opt, std::move(inputs->script), inputs->recordStream());
        if (inputs->importSave) run.ImportAtStart(std::move(*inputs->importSave));
        std::unique_ptr<FrameReport> report = FrameReport::FromEnvironment(window ? window->renderer() : nullptr);
        if (window) {
            WindowFrame frame(*window, run, inputs->recordStream(), report.get());
            while (!run.Done()) frame.Frame();
            if (frame.NoRenderer()) return Fail(kNoRenderer);
        } else {
            if (!run.Done()) run.Step();
            if (report) report->FirstStep();
            run.RunToEnd();
        }
        session.world().SendApplicationQuit();
        if (window && prefs) StoreWindowPlace(*prefs, window->Place());
        status = WriteRunOutputs(session, opt, *inputs, window ? window->renderer() : nullptr);
    }
    window.reset();
    SDL_Quit();
    return status;
}
