// The velkaro program: the window and its frame loop, or the same game headless.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/Autoplayer.h"
#include "app/Driver.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/PointerRecorder.h"
#include "app/RecordingAudio.h"
#include "app/Script.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"

namespace {

constexpr int kLogicalW = 1125, kLogicalH = 2436;
constexpr int kMaxStepsPerFrame = 5;

int Fail(const std::string& msg) {
    std::fprintf(stderr, "velkaro: %s\n", msg.c_str());
    return 2;
}

std::optional<std::string> ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<eng::Key> MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_w: return eng::Key::W;
        case SDLK_a: return eng::Key::A;
        case SDLK_s: return eng::Key::S;
        case SDLK_d: return eng::Key::D;
        case SDLK_q: return eng::Key::Q;
        case SDLK_SPACE: return eng::Key::Space;
        case SDLK_LEFT: return eng::Key::Left;
        case SDLK_RIGHT: return eng::Key::Right;
        case SDLK_UP: return eng::Key::Up;
        case SDLK_DOWN: return eng::Key::Down;
        case SDLK_ESCAPE: return eng::Key::Escape;
        case SDLK_F11: return eng::Key::F11;
        default: return std::nullopt;
    }
}

bool WriteDump(GameSession& s, const std::string& target) {
    std::string text = s.Dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (target == "-") {
        std::cout << text << std::endl;
        return true;
    }
    std::ofstream out(target, std::ios::binary);
    if (!out) return false;
    out << text << "\n";
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = ParseOptions(args, &error);
    if (!parsed) return Fail(error);
    Options opt = *parsed;
    if (opt.help) {
        std::cout << UsageText();
        return 0;
    }

    std::vector<ScriptEvent> script;
    if (!opt.inputFile.empty()) {
        auto text = ReadAll(opt.inputFile);
        if (!text) return Fail("cannot read the input script " + opt.inputFile);
        auto events = ParseScript(*text, &error);
        if (!events) return Fail(opt.inputFile + ": " + error);
        script = std::move(*events);
    }
    std::ofstream record;
    if (!opt.recordFile.empty()) {
        record.open(opt.recordFile, std::ios::binary | std::ios::trunc);
        if (!record) return Fail("cannot write the record file " + opt.recordFile);
        record << "# velkaro input recording\n";
    }
    if (!opt.assetDir.empty()) {
        std::ifstream probe(opt.assetDir + "/World/Managers.json");
        if (!probe) return Fail("no game assets in " + opt.assetDir);
    }

    uint64_t seed =
        opt.seed.value_or(uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000ull);
    std::fprintf(stderr, "velkaro: seed %llu\n", static_cast<unsigned long long>(seed));

    std::string dataDir = opt.dataDir.empty() ? eng::Prefs::DefaultDataDir() : opt.dataDir;
    if (!eng::MakeDirs(dataDir)) return Fail("cannot create the data folder " + dataDir);
    // One log per data folder, kept small: a log past 1 MiB becomes velkaro.log.1 (the older one goes).
    std::string logFile = dataDir + "/velkaro.log";
    std::error_code ec;
    if (std::filesystem::file_size(logFile, ec) > (1u << 20) && !ec)
        std::filesystem::rename(logFile, logFile + ".1", ec);
    eng::log::OpenFile(logFile);

    if (opt.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    SessionConfig cfg;
    cfg.headless = opt.headless;
    cfg.seed = seed;
    cfg.dataDir = dataDir;
    cfg.assetDir = opt.assetDir;
    cfg.ads = opt.ads;

    SDL_Window* window = nullptr;
    std::unique_ptr<eng::Renderer> renderer;
    if (!opt.headless) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as finger events only, never twice
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail(std::string("no display: ") + SDL_GetError());
        window = SDL_CreateWindow("Velkaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 1170,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) return Fail(std::string("cannot open the window: ") + SDL_GetError());
        renderer = eng::Renderer::ForWindow(window, kLogicalW, kLogicalH);
    }

    int status = 0;
    {
        GameSession session(cfg);
        eng::World& world = session.world();
        Driver driver(session, std::move(script), record.is_open() ? static_cast<std::ostream*>(&record) : nullptr);
        long limit = opt.frames.value_or(opt.headless ? std::max(600L, driver.LastScriptFrame() + 60) : -1);
        long frame = 0;
        bool quit = false;
        std::unique_ptr<Autoplayer> autoplayer = opt.autoplay ? std::make_unique<Autoplayer>() : nullptr;
        auto runStep = [&]() {
            if (!driver.ApplyScript(frame)) {
                quit = true;
                return;
            }
            if (autoplayer)
                for (auto& e : autoplayer->Plan(frame)) driver.Apply(e, frame);
            if (opt.start && frame == 1) session.StartFromTitle();
            session.Step();
            ++frame;
            if (world.QuitRequested() || (limit >= 0 && frame >= limit)) quit = true;
        };

        if (opt.headless) {
            while (!quit) runStep();
        } else {
            using Clock = std::chrono::steady_clock;
            auto last = Clock::now();
            double lag = 0;
            bool fullscreen = false;
            std::unique_ptr<PointerRecorder> pointerRecorder =
                record.is_open() ? std::make_unique<PointerRecorder>(record) : nullptr;
            while (!quit) {
                SDL_Event ev;
                while (SDL_PollEvent(&ev)) {
                    switch (ev.type) {
                        case SDL_QUIT: quit = true; break;
                        case SDL_KEYDOWN:
                        case SDL_KEYUP: {
                            if (ev.key.repeat) break;
                            auto k = MapKey(ev.key.keysym.sym);
                            if (!k) break;
                            bool down = ev.type == SDL_KEYDOWN;
                            if (*k == eng::Key::F11 && down) {
                                fullscreen = !fullscreen;
                                SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                            }
                            ScriptEvent e;
                            e.kind = down ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
                            e.key = *k;
                            driver.Apply(e, frame);
                            break;
                        }
                        case SDL_MOUSEBUTTONDOWN:
                        case SDL_MOUSEBUTTONUP:
                        case SDL_MOUSEMOTION: {
                            if (ev.type != SDL_MOUSEMOTION && ev.button.button != SDL_BUTTON_LEFT) break;
                            if (ev.type == SDL_MOUSEMOTION && !(ev.motion.state & SDL_BUTTON_LMASK)) break;
                            // With a logical size set, SDL already reports mouse events in logical pixels.
                            eng::PointerInput p;
                            p.pos = {float(ev.type == SDL_MOUSEMOTION ? ev.motion.x : ev.button.x),
                                     float(ev.type == SDL_MOUSEMOTION ? ev.motion.y : ev.button.y)};
                            p.kind = ev.type == SDL_MOUSEBUTTONDOWN ? eng::PointerInput::Kind::Down
                                     : ev.type == SDL_MOUSEBUTTONUP ? eng::PointerInput::Kind::Up
                                                                    : eng::PointerInput::Kind::Move;
                            world.input().QueuePointer(p);
                            if (pointerRecorder) pointerRecorder->Record(world, p, frame);
                            break;
                        }
                        case SDL_FINGERDOWN:
                        case SDL_FINGERUP:
                        case SDL_FINGERMOTION: {
                            // Touch arrives as 0..1 of the logical area.
                            eng::PointerInput p;
                            p.pos = {ev.tfinger.x * kLogicalW, ev.tfinger.y * kLogicalH};
                            p.kind = ev.type == SDL_FINGERDOWN ? eng::PointerInput::Kind::Down
                                     : ev.type == SDL_FINGERUP ? eng::PointerInput::Kind::Up
                                                               : eng::PointerInput::Kind::Move;
                            world.input().QueuePointer(p);
                            if (pointerRecorder) pointerRecorder->Record(world, p, frame);
                            break;
                        }
                        case SDL_WINDOWEVENT:
                            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                                world.SendApplicationFocus(true);
                            else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                                world.SendApplicationFocus(false);
                            else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                                world.SendApplicationPause(true);
                            else if (ev.window.event == SDL_WINDOWEVENT_RESTORED)
                                world.SendApplicationPause(false);
                            break;
                        default: break;
                    }
                }
                auto now = Clock::now();
                lag += std::chrono::duration<double>(now - last).count();
                last = now;
                int steps = 0;
                while (lag >= eng::World::kStep && steps < kMaxStepsPerFrame && !quit) {
                    runStep();
                    lag -= eng::World::kStep;
                    ++steps;
                }
                if (steps == kMaxStepsPerFrame) lag = 0;  // a stall: drop the time rather than spiral
                renderer->Draw(world);
                renderer->Present();
                if (steps == 0) SDL_Delay(1);
            }
        }

        world.SendApplicationQuit();
        if (!opt.dumpFile.empty() && !WriteDump(session, opt.dumpFile)) {
            std::fprintf(stderr, "velkaro: cannot write the dump %s\n", opt.dumpFile.c_str());
            status = 2;
        }
        if (!opt.screenshotFile.empty()) {
            std::unique_ptr<eng::Renderer> shot =
                opt.headless ? eng::Renderer::Offscreen(opt.shotWidth, opt.shotHeight, kLogicalW, kLogicalH) : nullptr;
            eng::Renderer* r = shot ? shot.get() : renderer.get();
            if (r) {
                r->Draw(world);
                if (!r->SavePng(opt.screenshotFile, &error)) {
                    std::fprintf(stderr, "velkaro: cannot write the screenshot: %s\n", error.c_str());
                    status = 2;
                }
            }
        }
    }
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
