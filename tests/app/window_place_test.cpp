// Where the window opens: the stored place, when it still fits the displays there are.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/WindowFrame.h"
#include "app/WindowPlace.h"

namespace {

// A laptop's 1920 x 1080 with a 40 px panel at the top, and a portrait monitor to its right.
const std::vector<Display> kTwo = {{{0, 0, 1920, 1080}, {0, 40, 1920, 1040}},
                                   {{1920, 0, 1200, 1920}, {1920, 0, 1200, 1920}}};

// Sets a position as well as a size, which makes this a stored place rather than a centred one.
WindowPlace At(int x, int y, int w, int h, bool full = false) {
    WindowPlace p;
    p.x = x;
    p.y = y;
    p.width = w;
    p.height = h;
    p.fullscreen = full;
    return p;
}

// Leaves x and y unset; a place without a position is a centred one.
WindowPlace Centred(int w, int h) {
    WindowPlace p;
    p.width = w;
    p.height = h;
    return p;
}

}  // namespace

// Position and size are judged apart. A window 800 x 1000 at x 2000 lies outside the one display
// left, but its size fits the usable 1040, so just the position goes. At a height of 1700 the size
// goes too, and the default is shrunk in proportion: 540 * 1040 / 1170 = 480. A window 500 wide at
// x 1700 would end at 2200, past the edge at 1920.
TEST(WindowPlace, AStoredPlaceIsKeptWhileItFitsAndLetGoWhenItNoLongerDoes) {
    WindowPlace centred;  // the default size, centred
    struct Case {
        const char* what;
        std::optional<WindowPlace> stored;
        std::vector<Display> displays;
        WindowPlace want;
    } cases[] = {
        {"on the first display", At(100, 60, 500, 900), kTwo, At(100, 60, 500, 900)},
        {"on the second, portrait one", At(2000, 100, 800, 1700), kTwo, At(2000, 100, 800, 1700)},
        {"fullscreen, with the window's own place", At(100, 60, 500, 900, true), kTwo, At(100, 60, 500, 900, true)},
        {"the second display gone: the place goes, the size stays",
         At(2000, 100, 800, 1000),
         {kTwo[0]},
         Centred(800, 1000)},
        {"taller than any display now: the default size, centred",
         At(2000, 100, 800, 1700),
         {kTwo[0]},
         Centred(480, 1040)},  // 540 x 1170 shrunk to the usable 1040
        {"half off the screen: centred", At(1700, 60, 500, 900), {kTwo[0]}, Centred(500, 900)},
        {"nothing stored, a tall screen", std::nullopt, {{{0, 0, 1440, 2560}, {0, 0, 1440, 2560}}}, centred},
    };
    for (const Case& c : cases) EXPECT_EQ(FitWindowPlace(c.stored, c.displays), c.want) << c.what;
}

// Width and height are required, whole and within limits; x and y come together or not at all;
// fullscreen may be left out but must be a boolean. A negative position is accepted, as a display
// can lie left of or above the first.
TEST(WindowPlace, ReadsOnlyAPlaceThatCanBeOne) {
    EXPECT_EQ(WindowPlace::FromJson({{"x", 10}, {"y", -20}, {"width", 500}, {"height", 900}, {"fullscreen", true}}),
              At(10, -20, 500, 900, true));
    EXPECT_EQ(At(10, -20, 500, 900, true).ToJson(),
              nlohmann::json({{"x", 10}, {"y", -20}, {"width", 500}, {"height", 900}, {"fullscreen", true}}));
    auto centred = WindowPlace::FromJson({{"width", 500}, {"height", 900}});
    ASSERT_TRUE(centred);
    EXPECT_FALSE(centred->x);
    // Null gives no place either, but stands apart from the bad values below, which must also give
    // a reason.
    EXPECT_FALSE(WindowPlace::FromJson(nullptr));
    for (const nlohmann::json& bad :
         {nlohmann::json("540x1170"), nlohmann::json({{"width", 500}}),
          nlohmann::json({{"width", 500.5}, {"height", 900}}), nlohmann::json({{"width", 5}, {"height", 900}}),
          nlohmann::json({{"width", 500}, {"height", 1e12}}),
          nlohmann::json({{"width", 500}, {"height", 900}, {"x", 3}}),
          nlohmann::json({{"width", 500}, {"height", 900}, {"fullscreen", "yes"}})}) {
        std::string why;
        EXPECT_FALSE(WindowPlace::FromJson(bad, &why)) << bad.dump();
        EXPECT_FALSE(why.empty()) << bad.dump();
    }
}

// The window itself, on SDL's dummy video driver (one display of 1024 x 768).
TEST(WindowPlace, TheWindowOpensWhereItStoodAndRemembersItsPlaceThroughFullscreen) {
    // The last argument keeps a driver that the environment has already chosen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    // Chosen to fit the dummy display: the right edge is at 440 and the bottom at 730.
    auto window = GameWindow::Open(&error, At(40, 30, 400, 700));
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->Place(), At(40, 30, 400, 700));
    window->ToggleFullscreen();
    EXPECT_EQ(window->Place(), At(40, 30, 400, 700, true));  // the window's own place, to come back to
    window->ToggleFullscreen();
    EXPECT_EQ(window->Place(), At(40, 30, 400, 700));
    // Closed before the next one opens; the assignment alone would open the second window while
    // the first still existed.
    window.reset();

    // Opened straight into fullscreen, the window must still know the smaller place to return to.
    window = GameWindow::Open(&error, At(40, 30, 400, 700, true));
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->Place(), At(40, 30, 400, 700, true));
}
