// Libraries opened when first needed: a table filled once, and one clear reason when it cannot be.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/LateLibrary.h"

namespace {

// Taking the pointer type from SDL's own declaration keeps calls through the table in step with
// the real signature.
struct SdlVersion {
    decltype(&SDL_GetVersion) GetVersion;
};
struct Missing {
    decltype(&SDL_GetVersion) GetVersion;
    decltype(&SDL_GetVersion) Nothing;
};
// Has the same member as SdlVersion but is a type of its own, so its load is a separate template
// instantiation from the one already filled.
struct Absent {
    decltype(&SDL_GetVersion) GetVersion;
};

TEST(LateLibrary, FillsItsTableOnceAndSaysWhyItCannot) {
    std::string why;
    int fills = 0;
    auto fill = [&](eng::LateLibrary& library, SdlVersion& table) {
        ++fills;
        table.GetVersion = reinterpret_cast<decltype(table.GetVersion)>(library.Find("SDL_GetVersion"));
    };
    const SdlVersion* sdl = eng::LateLibrary::Load<SdlVersion>("libSDL2-2.0.so.0", fill, &why);
    ASSERT_NE(sdl, nullptr) << why;
    SDL_version v{};
    sdl->GetVersion(&v);
    EXPECT_EQ(v.major, 2);
    // The second load hands back the same table without running fill again.
    EXPECT_EQ(eng::LateLibrary::Load<SdlVersion>("libSDL2-2.0.so.0", fill, &why), sdl);
    EXPECT_EQ(fills, 1);

    const Missing* missing = eng::LateLibrary::Load<Missing>(
        "libSDL2-2.0.so.0",
        [](eng::LateLibrary& library, Missing& table) {
            table.GetVersion = reinterpret_cast<decltype(table.GetVersion)>(library.Find("SDL_GetVersion"));
            // One name that is not found fails the whole load, even though the other was, and the
            // reason names it.
            table.Nothing = reinterpret_cast<decltype(table.Nothing)>(library.Find("SDL_NoSuchFunction"));
        },
        &why);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(why, "libSDL2-2.0.so.0 has no SDL_NoSuchFunction");

    // Emptied so that the previous reason cannot be mistaken for this one.
    why.clear();
    const Absent* absent = eng::LateLibrary::Load<Absent>(
        "libvelkaro-no-such-library.so.0", [](eng::LateLibrary&, Absent&) { FAIL() << "filled from nothing"; }, &why);
    EXPECT_EQ(absent, nullptr);
    // Only the start is compared, since the text in brackets can differ between systems.
    EXPECT_EQ(why.rfind("cannot load libvelkaro-no-such-library.so.0 (", 0), 0u) << why;
}

}  // namespace
