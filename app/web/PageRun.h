#pragma once
#include <memory>

#include "app/RunFiles.h"

struct Options;
struct SessionConfig;
class GameWindow;

/// Starts the game in the web page and returns at once: the browser calls one window frame per
/// animation frame, so the run outlives main. When the run is done (the frame limit, or the script's or
/// the game's quit), it ends as the program's does: the application quit, then no more frames.
///
/// The page reaches the run through three calls: velkaro_dump() (the state dump as JSON text),
/// velkaro_page_visible(0 or 1) (a hidden page runs no step and tells the game as a minimised window
/// does, which saves) and
/// velkaro_widget_center(path) (where a widget is, as 0..1 of the canvas, for tests).
void RunInPage(std::unique_ptr<GameWindow> window, const SessionConfig& cfg, const Options& opt, RunInputs inputs);
