#include "engine/page/Page.h"

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's side (web/pre.js), where the page defines it.
EM_JS(void, velkaro_open_save_panel, (const char* language), {
    if (Module.velkaroOpenSavePanel) Module.velkaroOpenSavePanel(UTF8ToString(language));
});
#endif

namespace eng::page {

void OpenSavePanel(std::string_view language) {
#ifdef __EMSCRIPTEN__
    const std::string code(language);
    velkaro_open_save_panel(code.c_str());
#else
    (void)language;
#endif
}

}  // namespace eng::page
