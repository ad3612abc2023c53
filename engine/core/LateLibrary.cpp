/*
 * Opens a shared library through SDL and looks up its functions; in a web build Open succeeds
 * without setting a handle.
 */
#include "engine/core/LateLibrary.h"

#include <SDL.h>

namespace eng {

bool LateLibrary::Open([[maybe_unused]] const char* file, [[maybe_unused]] std::string* error) {
#ifdef __EMSCRIPTEN__
    return true;  // linked in
#else
    handle_ = SDL_LoadObject(file);
    if (!handle_) *error = std::string("cannot load ") + file + " (" + SDL_GetError() + ")";
    return handle_ != nullptr;
#endif
}

void* LateLibrary::Find(const char* name) {
    void* fn = handle_ ? SDL_LoadFunction(handle_, name) : nullptr;
    // Later misses do not overwrite the first one.
    if (!fn && missing_.empty()) missing_ = name;
    return fn;
}

}  // namespace eng
