#include "engine/page/Page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng::page {

void OpenSavePanel() {
#ifdef __EMSCRIPTEN__
    EM_ASM(if (Module.velkaroOpenSavePanel) Module.velkaroOpenSavePanel());
#endif
}

}  // namespace eng::page
