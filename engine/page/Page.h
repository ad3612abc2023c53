#pragma once
// The web page around the game, where there is one: a page has no program to quit, and holds a panel
// of its own over the game (the save file kept and brought back, fullscreen). Outside a page the calls
// do nothing.
#include <string_view>

namespace eng::page {

#ifdef __EMSCRIPTEN__
inline constexpr bool kInPage = true;
#else
inline constexpr bool kInPage = false;
#endif

/// Opens the page's save panel over the game, its labels in `language` (the game's in force: "zh", "en").
void OpenSavePanel(std::string_view language);

}  // namespace eng::page
