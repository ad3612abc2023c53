#pragma once
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

namespace eng {

/// The SDL2_image functions the renderer uses, from the library loaded with the first renderer or
/// picture read (a LateLibrary: with the image formats' libraries it brings, a headless run without a
/// screenshot never needs it).
struct ImageLibrary {
    decltype(&IMG_Init) Init;
    decltype(&IMG_Quit) Quit;
    decltype(&IMG_Load) Load;
    decltype(&IMG_LoadSizedSVG_RW) LoadSizedSVG_RW;
    decltype(&IMG_SavePNG_RW) SavePNG_RW;
};

/// The SDL2_ttf functions the renderer's text uses, from the library loaded with the first renderer.
struct FontLibrary {
    decltype(&TTF_Init) Init;
    decltype(&TTF_WasInit) WasInit;
    decltype(&TTF_Quit) Quit;
    decltype(&TTF_OpenFontIndex) OpenFontIndex;
    decltype(&TTF_CloseFont) CloseFont;
    decltype(&TTF_SetFontSize) SetFontSize;
    decltype(&TTF_FontHeight) FontHeight;
    decltype(&TTF_FontLineSkip) FontLineSkip;
    decltype(&TTF_SizeUTF8) SizeUTF8;
    decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended;
};

/// The image functions, loaded on the first call (any thread); nullptr with the reason in `error` when
/// they cannot be.
const ImageLibrary* LoadImages(std::string* error);
/// The font functions, the same way.
const FontLibrary* LoadFonts(std::string* error);

}  // namespace eng
