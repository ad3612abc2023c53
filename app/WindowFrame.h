#pragma once
#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "app/Gamepads.h"
#include "app/PointerRecorder.h"
#include "app/SdlInput.h"
#include "app/WindowPlace.h"
#include "engine/core/World.h"

struct SDL_Window;
namespace eng {
class Renderer;
}
class Runner;
class FrameReport;

/// The game's window and the renderer that draws into it (portrait 540 x 1170, resizable,
/// letterboxed to the logical screen). Opened before the session, closed after it. The renderer is
/// made when first asked for, the one eng::MakeWindowRenderer picks for the display.
class GameWindow {
public:
    /// Starts SDL's video (and its game controllers, when it can) and opens the window where it stood
    /// last time (`stored`, when it still fits the displays: FitWindowPlace), fullscreen if it was;
    /// nullptr with a one-line reason in `error`.
    static std::unique_ptr<GameWindow> Open(std::string* error, const std::optional<WindowPlace>& stored = {});
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// The window's renderer (its SDL renderer is made with the first frame painted, see Ready).
    eng::Renderer* renderer() { return renderer_.get(); }
    /// F11: fullscreen on the desktop's resolution, or back to the window.
    void ToggleFullscreen();
    /// Where the window stands now, to open there next time: its size and position out of fullscreen
    /// (in fullscreen, those it had before), and whether it is fullscreen.
    WindowPlace Place() const;

private:
    GameWindow() = default;
    /// The window's own size and position, as SDL has them now.
    WindowPlace Current() const;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<eng::Renderer> renderer_;
    bool fullscreen_ = false;
    WindowPlace windowed_;  // the place out of fullscreen, kept while fullscreen
};

/// One displayed frame of a run in a window: polls and translates the window's events, runs the fixed
/// steps that real time has made due (at most kMaxStepsPerFrame; a longer stall is dropped), draws and
/// presents when the picture changed, and otherwise sleeps on the event queue until the next step is
/// due. The first step runs at once and the first picture is its. A loop calls it until the run is done.
class WindowFrame {
public:
    static constexpr int kMaxStepsPerFrame = 5;

    /// `record`, when given, receives the window's pointer gestures as widget actions; `report`, when
    /// given, hears of every frame presented.
    WindowFrame(GameWindow& window, Runner& run, std::ostream* record, FrameReport* report = nullptr);

    /// One frame; the number of steps it ran (0 when none was due yet).
    int Frame();
    /// Applies one translated window event to the run.
    void Apply(const WindowInput& in);
    /// SDL gave the window no renderer: the run was ended at its first frame.
    bool NoRenderer() const { return noRenderer_; }
    /// After a frame that drew nothing: the milliseconds until the next step that has something to do
    /// is due (a tween, an animation's frame, a routine's wait, a script's event; at most a second), for
    /// the loop to sleep so long unless an event comes; -1 after a frame that drew, or at the run's end.
    int IdleMs() const;

private:
    using Clock = std::chrono::steady_clock;
    GameWindow& window_;
    Runner& run_;
    std::unique_ptr<PointerRecorder> pointerRecorder_;
    FrameReport* report_;
    Gamepads pads_;
    Clock::time_point last_;
    double lag_ = eng::World::kStep;
    uint64_t drawnAt_ = 0;            // the world's busy steps at the last draw
    bool windowEventWaited_ = false;  // the sleep ended on a window event
    bool drewLast_ = true;            // the last frame drew a picture
    bool noRenderer_ = false;
};
