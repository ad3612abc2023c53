/*
 * Fills one table of function pointers for SDL2_image and one for SDL2_ttf. Both loaders hand
 * LateLibrary the library's file name and a callback that binds the table's fields, and pass its
 * result and error text straight on.
 */
#include "engine/render/RenderLibraries.h"

#include "engine/core/LateLibrary.h"

namespace eng {

const ImageLibrary* LoadImages(std::string* error) {
    return LateLibrary::Load<ImageLibrary>(
        "libSDL2_image-2.0.so.0",
        [](LateLibrary& library, ImageLibrary& table) {
            // A field added to ImageLibrary needs its own line here, since this callback sets
            // nothing else.
            LATE_FUNCTION(Init, IMG_Init);
            LATE_FUNCTION(Quit, IMG_Quit);
            LATE_FUNCTION(Load, IMG_Load);
            LATE_FUNCTION(LoadSizedSVG_RW, IMG_LoadSizedSVG_RW);
            LATE_FUNCTION(SavePNG_RW, IMG_SavePNG_RW);
        },
        error);
}

const FontLibrary* LoadFonts(std::string* error) {
    return LateLibrary::Load<FontLibrary>(
        "libSDL2_ttf-2.0.so.0",
        [](LateLibrary& library, FontLibrary& table) {
            // The same pairing of field and SDL_ttf function, to be kept in step with FontLibrary.
            LATE_FUNCTION(Init, TTF_Init);
            LATE_FUNCTION(WasInit, TTF_WasInit);
            LATE_FUNCTION(Quit, TTF_Quit);
            LATE_FUNCTION(OpenFontIndex, TTF_OpenFontIndex);
            LATE_FUNCTION(CloseFont, TTF_CloseFont);
            LATE_FUNCTION(SetFontSize, TTF_SetFontSize);
            LATE_FUNCTION(FontHeight, TTF_FontHeight);
            LATE_FUNCTION(FontLineSkip, TTF_FontLineSkip);
            LATE_FUNCTION(SizeUTF8, TTF_SizeUTF8);
            LATE_FUNCTION(RenderUTF8_Blended, TTF_RenderUTF8_Blended);
        },
        error);
}

}  // namespace eng
