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
/// The page reaches the run through these calls: velkaro_dump() (the state dump as JSON text),
/// velkaro_page_visible(0 or 1) (a hidden page runs no step and tells the game as a minimised window
/// does, which saves), velkaro_export_save() (the save file's text), velkaro_import_save(text) (offers
/// a save file to the game: 0 when it refused it) and velkaro_widget_center(path) (where a widget is,
/// as 0..1 of the canvas, for tests).
void RunInPage(std::unique_ptr<GameWindow> window, const SessionConfig& cfg, const Options& opt, RunInputs inputs);
