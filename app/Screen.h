#pragma once

/// The logical screen the game is laid out in (the canvases' portrait reference); a window and a
/// screenshot scale it to fit their pixels.
constexpr int kLogicalW = 1125, kLogicalH = 2436;
