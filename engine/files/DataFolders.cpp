/*
 * Derives the candidate data folders from SDL's base path by path arithmetic alone, without
 * checking that they exist.
 */
#include "engine/files/DataFolders.h"

#include <SDL.h>

namespace eng {

std::vector<std::filesystem::path> DataFolders() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path program(base);
    SDL_free(base);
    return {(program / VELKARO_DATA_BESIDE_PROGRAM).lexically_normal(), (program / "share/velkaro").lexically_normal()};
}

}  // namespace eng
