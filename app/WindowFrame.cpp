#include "app/WindowFrame.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "app/FrameReport.h"
#include "app/GameSession.h"
#include "app/Runner.h"
#include "app/Screen.h"
#include "engine/files/DataFolders.h"
#include "engine/log/Log.h"
#include "engine/render/GlProbe.h"
#include "engine/render/RenderLibraries.h"
#include "engine/render/Renderer.h"

namespace {

std::vector<Display> Displays() {
    std::vector<Display> out;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b{}, u{};
        if (SDL_GetDisplayBounds(i, &b) != 0) continue;
        if (SDL_GetDisplayUsableBounds(i, &u) != 0) u = b;
        out.push_back({{b.x, b.y, b.w, b.h}, {u.x, u.y, u.w, u.h}});
    }
    return out;
}

// The window's icon, for task bars and window lists: the desktop entry's artwork (icon.svg of the data
// folder), drawn at 64 px. A window without it still plays; the log says why.
[[maybe_unused]] void ShowIcon(SDL_Window* window) {
    std::string why = "no icon.svg in the data folders";
    for (const auto& folder : eng::DataFolders()) {
        std::error_code ec;
        const std::string file = (folder / "icon.svg").string();
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        const eng::ImageLibrary* images = eng::LoadImages(&why);
        SDL_RWops* in = images ? SDL_RWFromFile(file.c_str(), "rb") : nullptr;
        SDL_Surface* icon = in ? images->LoadSizedSVG_RW(in, 64, 64) : nullptr;
        if (in) SDL_RWclose(in);
        if (icon) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
            return;
        }
        if (images) why = file + ": " + SDL_GetError();
        break;
    }
    eng::log::Info("window: no icon (" + why + ")");
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(std::string* error, const std::optional<WindowPlace>& stored) {
    std::unique_ptr<GameWindow> w(new GameWindow());
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as finger events only, never twice
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Pads then announce themselves, those plugged in already as well as those that come later.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        eng::log::Warning(std::string("gamepad: no game controllers (") + SDL_GetError() + ")");
    const WindowPlace place = FitWindowPlace(stored, Displays());
    if (stored && !(place == *stored))
        eng::log::Info("window: the place it had last time does not fit the screens now; opening it at " +
                       std::to_string(place.width) + "x" + std::to_string(place.height) + (place.x ? "" : ", centred"));
    w->window_ =
        SDL_CreateWindow("Velkaro", place.x.value_or(SDL_WINDOWPOS_CENTERED), place.y.value_or(SDL_WINDOWPOS_CENTERED),
                         place.width, place.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        *error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
#ifndef __EMSCRIPTEN__
    ShowIcon(w->window_);  // the page has its own (the tab's)
#endif
    // Made now, so the font opens beside the session's start; its SDL renderer comes with the first
    // paint.
    w->renderer_ = eng::Renderer::ForWindow(w->window_, kLogicalW, kLogicalH, eng::GlRendererCacheFile());
    w->windowed_ = w->Current();
    if (place.fullscreen) w->ToggleFullscreen();
    return w;
}

GameWindow::~GameWindow() {
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

void GameWindow::ToggleFullscreen() {
    if (!fullscreen_) windowed_ = Current();  // to come back to, and to open at next time
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (fullscreen_) return;
    // Back where it was, also where the system does not restore it by itself.
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    if (windowed_.x && windowed_.y) SDL_SetWindowPosition(window_, *windowed_.x, *windowed_.y);
}

WindowPlace GameWindow::Current() const {
    WindowPlace p;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    p.x = x;
    p.y = y;
    return p;
}

WindowPlace GameWindow::Place() const {
    WindowPlace p = fullscreen_ ? windowed_ : Current();
    p.fullscreen = fullscreen_;
    return p;
}

WindowFrame::WindowFrame(GameWindow& window, Runner& run, std::ostream* record, FrameReport* report)
    : window_(window),
      run_(run),
      pointerRecorder_(record ? std::make_unique<PointerRecorder>(*record) : nullptr),
      report_(report),
      last_(Clock::now()) {}

void WindowFrame::Apply(const WindowInput& in) {
    eng::World& world = run_.session().world();
    using Kind = WindowInput::Kind;
    switch (in.kind) {
        case Kind::Quit: run_.Quit(); break;
        case Kind::Key: {
            if (in.key == eng::Key::F11 && in.on) window_.ToggleFullscreen();
            ScriptEvent e;
            e.kind = in.on ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
            e.key = in.key;
            run_.driver().Apply(e, run_.frame());
            break;
        }
        case Kind::Pointer:
            world.input().QueuePointer(in.pointer);
            if (pointerRecorder_) pointerRecorder_->Record(world, in.pointer, run_.frame());
            break;
        // Through the run's input, as they pause a level: a recording must replay them.
        case Kind::Focus: run_.driver().ApplyFocus(in.on, run_.frame()); break;
        case Kind::Pause: {
            ScriptEvent e;
            e.kind = in.on ? ScriptEvent::Kind::AppPause : ScriptEvent::Kind::AppResume;
            run_.driver().Apply(e, run_.frame());
            break;
        }
        case Kind::Expose: window_.renderer()->Expose(); break;
        case Kind::PadButton:
        case Kind::PadAxis:
        case Kind::PadAdded:
        case Kind::PadRemoved:
            // As the keys: through the run's input, so that a recording replays the pad too.
            for (const WindowInput& pad : pads_.Handle(in)) {
                ScriptEvent e;
                if (pad.kind == Kind::PadAxis) {
                    e.kind = ScriptEvent::Kind::PadAxis;
                    e.axis = pad.axis;
                    e.value = pad.value;
                } else {
                    e.kind = pad.on ? ScriptEvent::Kind::PadDown : ScriptEvent::Kind::PadUp;
                    e.button = pad.button;
                }
                run_.driver().Apply(e, run_.frame());
            }
            break;
    }
}

int WindowFrame::Frame() {
    SDL_Event ev;
    bool windowEvents = std::exchange(windowEventWaited_, false);
    while (SDL_PollEvent(&ev)) {
        windowEvents |= ev.type == SDL_WINDOWEVENT;
        if (auto in = TranslateSdlEvent(ev)) Apply(*in);
    }
    eng::World& world = run_.session().world();
    auto now = Clock::now();
    lag_ += std::chrono::duration<double>(now - last_).count();
    last_ = now;
    // The steps due by now; still ones (which only count their frame) are not held to the limit, so
    // a sleep through a still screen catches up at once.
    int steps = 0, busy = 0;
    while (lag_ >= eng::World::kStep && busy < kMaxStepsPerFrame && !run_.Done()) {
        const uint64_t before = world.BusySteps();
        run_.Step();
        lag_ -= eng::World::kStep;
        ++steps;
        busy += world.BusySteps() != before;
    }
    if (busy == kMaxStepsPerFrame) lag_ = 0;  // a stall: drop the time rather than spiral
    eng::Renderer* renderer = window_.renderer();
    // Only a step that did something or a window event (uncovered, resized) can change the picture, and
    // the first picture is the first step's.
    const bool changed = world.BusySteps() != drawnAt_ || windowEvents;
    bool drawn = run_.frame() > 0 && changed && renderer->Draw(world);
    if (run_.frame() > 0 && changed) drawnAt_ = world.BusySteps();
    if (run_.frame() > 0 && !renderer->Ready()) {
        noRenderer_ = true;  // SDL gave the window no renderer (logged): the run ends
        run_.Quit();
        return steps;
    }
    renderer->Present();
    if (report_) {
        if (drawn) report_->Presented();
        report_->Tick(run_.frame());
    }
    drewLast_ = drawn;
#ifndef __EMSCRIPTEN__
    // (A web page sleeps its own way: the browser calls each frame, and a wait here would block it.)
    if (const int ms = IdleMs(); ms >= 0 && SDL_WaitEventTimeout(&ev, ms)) {
        windowEventWaited_ = ev.type == SDL_WINDOWEVENT;
        if (auto in = TranslateSdlEvent(ev)) Apply(*in);
    }
#endif
    return steps;
}

int WindowFrame::IdleMs() const {
    if (drewLast_ || run_.Done()) return -1;
    const double ahead = std::min(double(run_.StillStepsAhead()), 1 / eng::World::kStep);
    return std::max(0, int(std::ceil((ahead * eng::World::kStep + eng::World::kStep - lag_) * 1000)));
}
