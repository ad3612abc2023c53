// svg-png: draws an SVG picture into a square PNG, with the SVG reader the game draws its sprites with
// (SDL2_image). The build makes the desktop icon's PNG with it from the committed SVG.
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    int size = 0;
    if (argc != 4 ||
        std::from_chars(argv[3], argv[3] + std::strlen(argv[3]), size).ptr != argv[3] + std::strlen(argv[3]) ||
        size < 1 || size > 4096) {
        std::fprintf(stderr, "usage: svg-png IN.svg OUT.png SIZE   (SIZE in pixels, 1 to 4096)\n");
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "svg-png: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    if (!picture) {
        std::fprintf(stderr, "svg-png: %s is not an SVG picture: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    const bool ok = IMG_SavePNG(picture, argv[2]) == 0;
    if (!ok) std::fprintf(stderr, "svg-png: cannot write %s: %s\n", argv[2], IMG_GetError());
    SDL_FreeSurface(picture);
    IMG_Quit();
    return ok ? 0 : 1;
}
