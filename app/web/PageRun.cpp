#include "app/web/PageRun.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/Screen.h"
#include "app/WindowFrame.h"
#include "engine/ui/Ui.h"
#include "screens/SaveTransfer.h"

namespace {

// Everything a run in the page holds, alive until the page goes.
struct PageRun {
    PageRun(std::unique_ptr<GameWindow> w, const SessionConfig& cfg, const Options& opt, RunInputs in)
        : window(std::move(w)),
          inputs(std::move(in)),
          session(cfg),
          run(session, opt, std::move(inputs.script), inputs.recordStream()),
          frame(*window, run, inputs.recordStream()) {}

    std::unique_ptr<GameWindow> window;
    RunInputs inputs;
    GameSession session;
    Runner run;
    WindowFrame frame;
    bool drawn = false;
    bool hidden = false;
    bool ended = false;
    std::string text;  ///< the last answer to the page, kept until its next call
};

PageRun* page = nullptr;

// A still screen asks the browser for no frames: the loop pauses until the next step that has something
// to do is due, or an event comes (the browser's own work for each animation frame cost its processes
// about a tenth of a core on the still title even with nothing drawn).
bool asleep = false;
intptr_t sleeps = 0;  // numbers each sleep, so that a timer of an earlier one wakes nothing

void WakeNow() {
    if (!asleep) return;
    asleep = false;
    emscripten_resume_main_loop();
}

void WakeAfter(void* sleep) {
    if (reinterpret_cast<intptr_t>(sleep) == sleeps) WakeNow();
}

int WakeOnEvent(void*, SDL_Event*) {
    WakeNow();
    return 1;
}

void Frame(void*) {
    // A hidden page runs no step: the level holds still until the player is back (browsers stop a hidden
    // page's animation frames anyway; this holds for one that does not). The window frame drops the
    // time away as it drops any stall.
    if (page->hidden) return;
    page->frame.Frame();
    // The window frame draws its first picture once the first step has run.
    if (!page->drawn && page->run.frame() > 0) {
        page->drawn = true;
        EM_ASM({
            Module.velkaroFirstFrame = performance.now();
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
    if (page->run.Done() && !page->ended) {
        page->ended = true;
        eng::World& world = page->session.world();
        world.SendApplicationQuit();
        emscripten_cancel_main_loop();
        // A page cannot close itself: when the player quits, it says so over the last frame.
        if (world.QuitRequested()) EM_ASM(if (Module.onGameQuit) Module.onGameQuit());
        return;
    }
    if (const int ms = page->frame.IdleMs(); ms > 0) {
        asleep = true;
        emscripten_pause_main_loop();
        emscripten_async_call(WakeAfter, reinterpret_cast<void*>(++sleeps), ms);
    }
}

}  // namespace

void RunInPage(std::unique_ptr<GameWindow> window, const SessionConfig& cfg, const Options& opt, RunInputs inputs) {
    page = new PageRun(std::move(window), cfg, opt, std::move(inputs));
    SDL_AddEventWatch(WakeOnEvent, nullptr);
    emscripten_set_main_loop_arg(Frame, page, 0, 0);
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* velkaro_dump() {
    if (!page) return "null";
    page->text = page->session.Dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return page->text.c_str();
}

EMSCRIPTEN_KEEPALIVE void velkaro_page_visible(int visible) {
    if (!page || page->ended || page->hidden == !visible) return;
    page->hidden = !visible;
    WakeNow();
    WindowInput in;
    in.kind = WindowInput::Kind::Pause;
    in.on = !visible;
    page->frame.Apply(in);
}

EMSCRIPTEN_KEEPALIVE const char* velkaro_export_save() {
    if (!page) return "";
    page->text = save_transfer::ExportText(page->session.world());
    return page->text.c_str();
}

EMSCRIPTEN_KEEPALIVE int velkaro_import_save(const char* text) {
    if (!page || !text || page->ended) return 0;
    WakeNow();  // the offer is shown by the next steps
    return save_transfer::OfferText(page->session.world(), text) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* velkaro_widget_center(const char* path) {
    if (!page || !path) return "null";
    eng::World& world = page->session.world();
    const std::string p(path);
    eng::GameObject* o = world.Find("Canvas/" + p);
    if (!o) o = world.Find("DynamicCanvas/" + p);
    eng::Vec2 at;
    if (!o || !o->ActiveInHierarchy() || !eng::WidgetScreenCenter(*o, &at)) return "null";
    page->text = nlohmann::json{{"x", at.x / kLogicalW}, {"y", at.y / kLogicalH}}.dump();
    return page->text.c_str();
}

}  // extern "C"
