/*
 * Google Test cases that check cameras, sprite sizes, visibility, text layout, drawing and OpenGL
 * driver detection. Most drawing tests write small pictures to a scratch folder, build a World
 * that loads them through Resources, draw it with a Renderer, save a PNG and probe pixels of the
 * file read back. World y grows upwards and pixel y downwards, so each expected pixel comes from
 * the camera's scale and the frame's centre. The World, Resources and folder must outlive the
 * drawing, and SDL's dummy video driver is chosen before any SDL video use.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/GlProbe.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/res/Resources.h"
#include "engine/ui/Ui.h"
#include "tests/support/FrameCompare.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

constexpr float kEps = 1e-3f;

// The last argument 0 means an SDL_VIDEODRIVER already set in the environment wins, so the tests
// can still be run on a real display.
void UseDummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

// A scratch asset folder for one test, removed at the end.
struct TempAssets {
    fs::path root;
    TempAssets() {
        static int n = 0;
        // The process id separates test binaries running at the same time, and the counter
        // separates several folders within one process.
        root = fs::temp_directory_path() / ("velkaro_render_" + std::to_string(getpid()) + "_" + std::to_string(n++));
        fs::create_directories(root);
    }
    ~TempAssets() {
        std::error_code ec;
        // The error_code overload reports a failure through ec instead of throwing, which would
        // end the program from inside a destructor.
        fs::remove_all(root, ec);
    }
    // The path has no extension: "A/sized" becomes A/sized.svg below root, the same form that
    // SetSprite and LoadSprite are given.
    void Svg(const std::string& path, const std::string& svg) const {
        fs::create_directories((root / path).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded straight after.
        std::ofstream(root / (path + ".svg")) << svg;
    }
    // A PNG whose pixel (x, y) is colour(x, y) as 0xRRGGBB.
    void Png(const std::string& path, int w, int h, const std::function<Uint32(int, int)>& colour) const {
        fs::create_directories((root / path).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Uint32 c = colour(x, y);
                // The pitch is in bytes and may include padding, so a row starts at y * pitch / 4
                // pixels rather than y * w. The Uint8 casts keep the low byte: 0x0000ff gives 0, 0
                // and 255. Alpha is fixed at 255.
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                    SDL_MapRGBA(s->format, Uint8(c >> 16), Uint8(c >> 8), Uint8(c), 255);
            }
        ASSERT_EQ(IMG_SavePNG(s, (root / (path + ".png")).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
};

// The one rectangle fills the whole picture, so any pixel inside the drawn sprite has the fill
// colour, and the size comes from the width and height attributes.
std::string RectSvg(int w, int h, const char* fill) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" fill=\"" + fill + "\"/></svg>";
}

// A PNG read back as RGBA pixels.
struct Picture {
    // Stays null when the file can't be loaded or converted. At and Count read it unchecked, so a
    // test must assert it first.
    SDL_Surface* s = nullptr;
    explicit Picture(const std::string& file) {
        if (SDL_Surface* raw = IMG_Load(file.c_str())) {
            // Converting to one 32-bit format lets At read each pixel as a Uint32, whatever layout
            // the PNG loader chose.
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() {
        if (s) SDL_FreeSurface(s);
    }
    // There is no range check: x and y must lie inside the picture.
    SDL_Color At(int x, int y) const {
        Uint32 v = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
        SDL_Color c;
        SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Counts over the half-open box from (x0, y0) up to but not including (x1, y1). The box is
    // clipped to the picture, so it may reach past the edges, and an empty box gives 0.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(SDL_Color)>& pred) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x) n += pred(At(x, y));
        return n;
    }
};

::testing::AssertionResult Near(const Picture& p, int x, int y, Uint32 rgb, int tol = 40) {
    // Each channel is compared on its own and alpha is ignored. With the default tolerance of 40,
    // an expected 0x008000 accepts green from 88 to 168 and red and blue up to 40.
    SDL_Color c = p.At(x, y);
    int r = int(rgb >> 16) & 255, g = int(rgb >> 8) & 255, b = int(rgb) & 255;
    if (std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << int(c.r) << "," << int(c.g) << ","
                                         << int(c.b) << ", expected " << r << "," << g << "," << b;
}

// The third argument is half the view's height in world units: 5 on a 400 px high screen gives 400
// / 10 = 40 px per unit.
Camera* MakeCamera(World& w, Vec3 pos, float half) {
    auto* o = w.CreateObject("Main Camera");
    o->SetLocalPosition(pos);
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = half;
    return cam;
}

// A rectangle on the canvas `canvasObj`, placed and sized in canvas units.
GameObject* CanvasRect(World& w, GameObject* canvasObj, const char* name, Vec2 pos, Vec2 size) {
    // The position is measured from the canvas centre with y upwards. On a 200 x 400 canvas drawn
    // at scale 1, {50, 120} puts the rectangle's centre at pixel (150, 80).
    auto* o = w.CreateObject(name, canvasObj);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

SpriteRenderer* MakeSprite(World& w, const std::string& name, const std::string& path, Vec3 pos) {
    auto* o = w.CreateObject(name);
    o->SetLocalPosition(pos);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->SetSprite(path);
    return sr;
}

struct InvisibleCounter : Component {
    // The total since the component was added; it is never reset, so later expectations include
    // earlier calls.
    int calls = 0;
    void OnBecameInvisible() override { ++calls; }
};

}  // namespace

TEST(Camera, ConvertsBetweenScreenAndWorldAndTheLastLiveCameraIsMain) {
    World w;  // 1125 x 2436 logical
    EXPECT_EQ(Camera::Main(w), nullptr);
    auto* first = MakeCamera(w, {0, 0, -10}, 5);
    auto* cam = MakeCamera(w, {1, 2, -10}, 9);
    EXPECT_EQ(Camera::Main(w), cam);
    // The view is 2 * 9 = 18 units high over 2436 px, about 135.3 px per unit. Half the width is
    // then 9 * 1125 / 2436, about 4.16 units.
    float ppu = 2436.0f / 18;
    EXPECT_NEAR(cam->PixelsPerUnit(), ppu, kEps);
    EXPECT_NEAR(cam->HalfWidth(), 9 * 1125.0f / 2436, kEps);
    Vec3 c = cam->ScreenToWorld({1125 / 2.0f, 2436 / 2.0f});
    EXPECT_NEAR(c.x, 1, kEps);
    EXPECT_NEAR(c.y, 2, kEps);
    Vec3 tl = cam->ScreenToWorld({0, 0});  // top-left corner: left and up from the centre
    EXPECT_NEAR(tl.x, 1 - cam->HalfWidth(), kEps);
    EXPECT_NEAR(tl.y, 2 + 9, kEps);
    // The point is two units right of the camera and one below it. Screen y grows downwards, so
    // both offsets from the screen centre are positive.
    Vec2 s = cam->WorldToScreen({1 + 2, 2 - 1, 0});
    EXPECT_NEAR(s.x, 1125 / 2.0f + 2 * ppu, 1e-2f);
    EXPECT_NEAR(s.y, 2436 / 2.0f + ppu, 1e-2f);

    // Another world's camera is not this world's main camera; a destroyed one is not either.
    World other;
    MakeCamera(other, {}, 3);
    EXPECT_EQ(Camera::Main(w), cam);
    cam->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(w), first);
    cam->gameObject().SetActive(true);
    // The destroyed camera must stop being the main one at once, before the next Step, and the
    // answer must be the same after it.
    w.Destroy(&cam->gameObject());
    EXPECT_EQ(Camera::Main(w), first);
    w.Step();
    EXPECT_EQ(Camera::Main(w), first);
}

TEST(SpriteSize, ReadsSvgAndPngSizesAndFallsBackForMissingPictures) {
    TempAssets a;
    a.Svg("A/sized", RectSvg(90, 60, "red"));
    // The attribute stroke-width ends in "width" and has the value 3, yet the expected size is the
    // viewBox's 220 x 110, so it must not be read as the picture's width.
    a.Svg("A/viewbox", "<svg xmlns=\"http://www.w3.org/2000/svg\" stroke-width=\"3\" viewBox=\"0 0 220 110\"></svg>");
    a.Png("A/png", 30, 12, [](int, int) { return 0xffffffu; });
    Resources res(a.root.string());
    World w;
    w.resources = &res;
    log::SetStderr(false);
    auto* sr = MakeSprite(w, "s", "A/sized", {});
    EXPECT_EQ(SpritePixelSize(*sr->sprite), (Vec2{90, 60}));
    // A sprite with no size of its own takes 100 px per world unit: 90 px give 0.9.
    EXPECT_NEAR(sr->WorldSize().x, 0.9f, kEps);
    EXPECT_EQ(SpritePixelSize(*res.LoadSprite("A/viewbox")), (Vec2{220, 110}));
    EXPECT_EQ(SpritePixelSize(*res.LoadSprite("A/png")), (Vec2{30, 12}));
    EXPECT_EQ(SpritePixelSize(*res.LoadSprite("A/none")), (Vec2{100, 100}));  // one world unit
    // A size set on the renderer replaces the one derived from the picture.
    sr->size = {2, 3};
    EXPECT_EQ(sr->WorldSize(), (Vec2{2, 3}));
    log::SetStderr(true);
}

TEST(Visibility, ReportsOnlyAVisibleToInvisibleTransitionOnce) {
    World w;
    // The installed systems refresh the visible flag and call OnBecameInvisible during Step, so
    // each move below needs a Step before its result is checked.
    InstallEngineSystems(w);
    MakeCamera(w, {0, 0, -10}, 9);  // view x within +-4.16, y within +-9
    auto* sr = MakeSprite(w, "soldier", "Knight/Knight_1/run_0", {0, 0, 0});
    sr->size = {1, 1};
    auto* probe = sr->gameObject().AddComponent<InvisibleCounter>();
    // This one starts outside the view and never enters it, so it has no visible state to lose and
    // must get no call.
    auto* outside = MakeSprite(w, "never", "x", {20, 0, 0});
    outside->size = {1, 1};
    auto* neverProbe = outside->gameObject().AddComponent<InvisibleCounter>();

    w.Step();
    EXPECT_TRUE(sr->visible);
    EXPECT_FALSE(outside->visible);
    // The left edge is at 4.5 - 0.5 = 4.0, just inside the view's right edge at about 4.16.
    sr->gameObject().SetLocalPosition({4.5f, 0, 0});  // still overlaps the right edge by half a unit
    w.Step();
    EXPECT_TRUE(sr->visible);
    sr->gameObject().SetLocalPosition({6, 0, 0});
    // The second Step finds the sprite still outside and must not report it again, hence one call
    // below.
    w.Step();
    w.Step();
    EXPECT_FALSE(sr->visible);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(neverProbe->calls, 0);

    // A rotated picture counts by its rotated box; a parent's scale counts too.
    sr->size = {6, 0.2f};
    sr->gameObject().SetLocalPosition({7, 0, 0});
    // At 6 units wide and centred on x = 7, the picture reaches back to x = 4 and shows.
    w.Step();
    EXPECT_TRUE(sr->visible);
    // Upright, the box is only 0.2 wide and starts at x = 6.9, so the sprite leaves the view
    // without its object moving. That is the second call.
    sr->gameObject().SetLocalRotation(90);
    w.Step();
    EXPECT_EQ(probe->calls, 2);
    // Hidden objects take no call.
    sr->gameObject().SetLocalPosition({0, 0, 0});
    w.Step();
    // The sprite was visible after the last Step, so only the switched-off object explains why the
    // count stays at 2.
    sr->gameObject().SetActive(false);
    w.Step();
    EXPECT_EQ(probe->calls, 2);
}

TEST(TextLayout, WrapsCjkAnywhereLatinAtSpacesAndKeepsMarksOffLineStarts) {
    UseDummyVideo();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    ASSERT_TRUE(r);
    ASSERT_EQ(TTF_Init(), 0);
    {
        // The cache has a scope of its own so that it is destroyed before TTF_Quit and before the
        // renderer it was built on.
        TextCache cache(r);
        const int px = 30;
        ASSERT_TRUE(cache.Font(px)) << "CJK font missing";
        // Returns the pixel width of each line, not its text; the vector's size is the line count.
        // A wrap of 0 means no wrapping.
        auto lineTexts = [&](const std::string& text, int wrap) {
            const auto* l = cache.Get(text, px, wrap, 1);
            std::vector<int> widths;
            for (auto& line : l->lines) widths.push_back(line.width);
            return widths;
        };
        // Six CJK characters at 30 px in a 100 px line: three per line.
        auto cjk = lineTexts("中文字中文字", 100);
        ASSERT_EQ(cjk.size(), 2u);
        // Three characters of about 30 px take about 90 px, and a fourth would pass the limit of
        // 100.
        EXPECT_LE(cjk[0], 100);
        EXPECT_GT(cjk[0], 60);
        // Latin breaks at the space only, however narrow the line.
        EXPECT_EQ(lineTexts("overlong words", 20).size(), 2u);
        // A single word wider than the limit stays whole and overflows its line.
        EXPECT_EQ(lineTexts("overlong", 20).size(), 1u);
        // Line feeds break even without a wrap width, and the empty line between two of them
        // counts: a, b, an empty line, c.
        EXPECT_EQ(lineTexts("a\nb\n\nc", 0).size(), 4u);
        EXPECT_EQ(lineTexts("中文字中文字", 0).size(), 1u);
        // "，" stays with the character before it, so "字，" moves down as one: 中文 | 字，中 | 文
        // (breaking before the comma would give 中文字 | ，中文).
        const auto* withComma = cache.Get("中文字，中文", px, 100, 1);
        // The first line holds two characters, about 60 px. A third would bring it to about 90,
        // which the limit of 70 rules out.
        ASSERT_EQ(withComma->lines.size(), 3u);
        EXPECT_LT(withComma->lines[0].width, 70);
        // Coloured runs become pieces at increasing x on one line.
        const auto* runs = cache.Get("<color=#ff0000>红</color>白<color=#00ff00>绿</color>", px, 0, 1);
        ASSERT_EQ(runs->lines.size(), 1u);
        // One piece for each run: red, plain, green. The text between the tags must be a piece of
        // its own with tagged false, so that it can take the label's colour.
        ASSERT_EQ(runs->lines[0].pieces.size(), 3u);
        EXPECT_TRUE(runs->lines[0].pieces[0].tagged);
        EXPECT_FALSE(runs->lines[0].pieces[1].tagged);
        EXPECT_LT(runs->lines[0].pieces[0].x, runs->lines[0].pieces[1].x);
        EXPECT_LT(runs->lines[0].pieces[1].x, runs->lines[0].pieces[2].x);
        EXPECT_EQ(runs->lines[0].pieces[2].color, (Color{0, 1, 0, 1}));
        size_t before = cache.Size();
        cache.Evict(1000);
        EXPECT_LT(cache.Size(), before);
    }
    TTF_Quit();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

namespace {

// A small scene at a logical 200 x 400: camera half-height 5 (40 px per unit, centre (100, 200)),
// world pictures in the left column, UI in the right one (canvas = screen, scale 1).
struct Scene {
    // Members are destroyed in reverse order: the world first, then the resources its sprites came
    // from, then the folder.
    TempAssets assets;
    Resources res;
    World w;
    // The comma expression writes the pictures before Resources is built on the folder; assets is
    // declared first, so its folder already exists.
    Scene() : res((Prepare(assets), assets.root.string())) {
        w.resources = &res;
        w.screenWidth = 200;
        w.screenHeight = 400;
        auto* cam = MakeCamera(w, {0, 0, -10}, 5);
        cam->background = {0, 0.5f, 0, 1};

        auto* red = MakeSprite(w, "red", "World/red", {1, 0, 0});
        // Red and blue share one place and size, so only the layer decides which colour shows.
        red->layer = 1;
        auto* blue = MakeSprite(w, "blue", "World/blue", {1, 0, 0});
        blue->order = 9;  // a lower layer stays under, whatever its order
        auto* bar = MakeSprite(w, "bar", "World/bar", {-1.5f, 2.5f, 0});
        // The 200 x 50 px picture is 2 x 0.5 units, 80 x 20 px on screen. Turned, it covers x 30
        // to 50 and y 60 to 140 around (40, 100).
        bar->gameObject().SetLocalRotation(90);
        auto* half = MakeSprite(w, "half", "World/half", {-1.5f, 0, 0});
        // A negative x scale mirrors the picture left to right about its centre.
        half->gameObject().SetLocalScale({-1, 1, 1});
        MakeSprite(w, "missing", "World/none", {-1.5f, -2.5f, 0});

        auto* canvasObj = w.CreateObject("Canvas");
        auto* canvas = canvasObj->AddComponent<Canvas>();
        canvas->referenceWidth = 200;
        canvas->referenceHeight = 400;
        auto rect = [&](const char* name, Vec2 pos, Vec2 size) { return CanvasRect(w, canvasObj, name, pos, size); };
        auto* fill = rect("fill", {50, 120}, {60, 40})->AddComponent<Image>();
        fill->SetSprite("UI/blue");
        // Filled at 0.5, the rectangle from x = 120 to 180 shows only up to x = 150.
        fill->filled = true;
        fill->fillAmount = 0.5f;
        auto* btn = rect("btn", {50, -60}, {40, 40});
        btn->AddComponent<Image>();  // no sprite: a plain white rectangle
        btn->AddComponent<Button>()->pressed = true;
        auto* arrow = rect("arrow", {50, -120}, {40, 20});
        arrow->AddComponent<Image>()->SetSprite("UI/arrow");
        // A negative angle turns clockwise, so the picture's left end points up. The 40 x 20
        // rectangle then covers y 300 to 340 around (150, 320).
        arrow->SetLocalRotation(-90);
        auto* label = rect("label", {50, 170}, {100, 50})->AddComponent<Text>();
        label->text = "中文字";
        label->fontSize = 30;
        auto* tagged = rect("tagged", {50, -170}, {100, 50})->AddComponent<Text>();
        tagged->text = "<color=#ff0000>红</color>白";
        tagged->fontSize = 30;
        // A white rectangle larger than the frame, created last: if inactive objects were drawn,
        // it would spoil nearly every pixel check.
        auto* hidden = rect("hidden", {0, 0}, {400, 400});
        hidden->AddComponent<Image>();
        hidden->SetActive(false);
    }
    static void Prepare(const TempAssets& a) {
        a.Svg("World/red", RectSvg(100, 100, "#ff0000"));
        a.Svg("World/blue", RectSvg(100, 100, "#0000ff"));
        a.Svg("World/bar", RectSvg(200, 50, "#0000ff"));
        // Only the top-left quarter is red, so a left-right mirror, an upside-down flip and a half
        // turn each put it in a different corner.
        a.Png("World/half", 100, 50, [](int x, int y) { return x < 50 && y < 25 ? 0xff0000u : 0xffffffu; });
        a.Png("UI/blue", 60, 40, [](int, int) { return 0x0000ffu; });
        a.Png("UI/arrow", 40, 20, [](int x, int) { return x < 20 ? 0xff0000u : 0x0000ffu; });
    }
    // Draws the scene at pw x ph pixels while the logical size stays 200 x 400, and returns the
    // saved file's path.
    std::string Render(int pw, int ph, const std::string& name) {
        auto r = Renderer::Offscreen(pw, ph, 200, 400);
        // ASSERT macros work only in functions returning void, so a missing renderer is recorded
        // here and handled by the return below.
        EXPECT_TRUE(r);
        if (!r) return {};
        r->Draw(w);
        std::string file = (assets.root / name).string();
        std::string err;
        EXPECT_TRUE(r->SavePng(file, &err)) << err;
        float lx, ly;
        // The window's middle must map to the logical middle at any pixel size, whether the frame
        // is scaled or has bars at its sides.
        r->WindowToLogical(pw / 2, ph / 2, &lx, &ly);
        EXPECT_NEAR(lx, 100, 1);
        EXPECT_NEAR(ly, 200, 1);
        return file;
    }
};

// The limits are loose because glyph edges blend with the background; only the solid parts of the
// strokes count.
bool White(SDL_Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool Red(SDL_Color c) { return c.r > 180 && c.g < 90 && c.b < 90; }

}  // namespace

TEST(OffscreenRender, DrawsSpritesImagesAndCjkTextWhereTheyBelong) {
    UseDummyVideo();
    log::SetStderr(false);
    Scene scene;
    Picture p(scene.Render(200, 400, "frame.png"));
    ASSERT_TRUE(p.s);
    ASSERT_EQ(p.s->w, 200);
    // Red sprite over the blue one: 40 x 40 px around (140, 200).
    EXPECT_TRUE(Near(p, 140, 200, 0xff0000));
    // The square covers x 120 to 160 and y 180 to 220. This point is just inside a corner, and the
    // next two lie 4 px outside its left and right edges.
    EXPECT_TRUE(Near(p, 123, 183, 0xff0000));
    EXPECT_TRUE(Near(p, 116, 200, 0x008000));
    EXPECT_TRUE(Near(p, 164, 200, 0x008000));
    // The bar, turned upright: 20 wide, 80 tall around (40, 100).
    EXPECT_TRUE(Near(p, 40, 65, 0x0000ff));
    // An unturned bar would reach from x = 0 to 80 and cover this point.
    EXPECT_TRUE(Near(p, 15, 100, 0x008000));
    // Mirrored picture: its red top-left quarter is now top-right (not turned upside down).
    EXPECT_TRUE(Near(p, 30, 195, 0xffffff));
    EXPECT_TRUE(Near(p, 50, 195, 0xff0000));
    EXPECT_TRUE(Near(p, 50, 205, 0xffffff));
    // The missing picture is a magenta and black checker.
    EXPECT_TRUE(Near(p, 30, 290, 0xff00ff));
    // The checker has 100 x 100 px, 40 x 40 on screen around (40, 300), so these two points fall
    // in its left and right halves.
    EXPECT_TRUE(Near(p, 50, 290, 0x000000));
    // Half-filled image: blue on its left half only.
    EXPECT_TRUE(Near(p, 125, 80, 0x0000ff));
    EXPECT_TRUE(Near(p, 170, 80, 0x008000));
    // A pressed button dims its image.
    EXPECT_TRUE(Near(p, 150, 260, 0xd9d9d9, 12));
    // The preview turned a quarter clockwise: its left (red) end is now on top.
    EXPECT_TRUE(Near(p, 150, 308, 0xff0000));
    EXPECT_TRUE(Near(p, 150, 332, 0x0000ff));
    // White CJK text inside its rectangle and nowhere left of it.
    EXPECT_GT(p.Count(100, 5, 200, 55, White), 150);
    EXPECT_EQ(p.Count(0, 0, 100, 58, White), 0);
    // The tagged run is red, the rest white.
    EXPECT_GT(p.Count(100, 345, 200, 395, Red), 40);
    EXPECT_GT(p.Count(100, 345, 200, 395, White), 40);
    log::SetStderr(true);
}

TEST(OffscreenRender, LetterboxesAndScalesToThePixelSize) {
    UseDummyVideo();
    log::SetStderr(false);
    Scene scene;
    {
        // The scale is the smaller of 300 / 200 and 400 / 400, so 1. The 200 px wide picture is
        // centred and logical x = 140 lands at 190.
        Picture wide(scene.Render(300, 400, "wide.png"));  // 50 px bars left and right
        ASSERT_TRUE(wide.s);
        EXPECT_TRUE(Near(wide, 25, 200, 0x000000, 5));
        EXPECT_TRUE(Near(wide, 190, 200, 0xff0000));
    }
    {
        // Every coordinate halves: the red sprite's centre (140, 200) becomes (70, 100), and the
        // point (125, 80) in the filled image becomes (62, 40).
        Picture small(scene.Render(100, 200, "small.png"));  // half size
        ASSERT_TRUE(small.s);
        EXPECT_TRUE(Near(small, 70, 100, 0xff0000));
        EXPECT_TRUE(Near(small, 62, 40, 0x0000ff));
        EXPECT_GT(small.Count(50, 2, 100, 28, White), 30);
    }
    log::SetStderr(true);
}

TEST(WindowRender, FallsBackToSoftwareAndSavesTheFrame) {
    UseDummyVideo();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    log::SetStderr(false);
    {
        Scene scene;
        SDL_Window* win = SDL_CreateWindow("t", 0, 0, 100, 200, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(win) << SDL_GetError();
        {
            // The renderer's inner scope ends before SDL_DestroyWindow, so it never outlives its
            // window.
            auto r = Renderer::ForWindow(win, 200, 400);
            ASSERT_TRUE(r);
            r->Draw(scene.w);
            std::string file = (scene.assets.root / "window.png").string(), err;
            // The frame is saved before Present, because SDL does not promise the back buffer's
            // contents afterwards.
            ASSERT_TRUE(r->SavePng(file, &err)) << err;
            r->Present();
            Picture p(file);
            ASSERT_TRUE(p.s);
            EXPECT_EQ(p.s->w, 100);
            EXPECT_TRUE(Near(p, 70, 100, 0xff0000));
            float lx, ly;
            r->WindowToLogical(50, 100, &lx, &ly);
            EXPECT_NEAR(lx, 100, 1);
            EXPECT_NEAR(ly, 200, 1);
        }
        SDL_DestroyWindow(win);
    }
    log::SetStderr(true);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Pictures drawn at their own pixel size (SVG rasterised for the screen, PNGs in rectangles of
// their size), so a repainted rectangle of the kept frame must match a fresh drawing exactly.
TEST(KeptFrame, RepaintsOnlyWhatChangedAndMatchesAFreshDrawing) {
    UseDummyVideo();
    log::SetStderr(false);
    TempAssets assets;
    assets.Svg("World/red", RectSvg(100, 100, "#ff0000"));
    assets.Svg("World/blue", RectSvg(100, 100, "#0000ff"));
    assets.Svg("World/bar", RectSvg(200, 50, "#ffff00"));
    // The picture has exactly the size of its rectangle, so no scaling blurs its edges and an
    // exact comparison is possible.
    assets.Png("UI/fill", 60, 40, [](int x, int) { return x < 30 ? 0x00ffffu : 0xff00ffu; });
    assets.Png("UI/cover", 200, 400, [](int, int y) { return y < 200 ? 0x202020u : 0x808080u; });
    Resources res(assets.root.string());
    World w;
    w.resources = &res;
    w.screenWidth = 200;
    w.screenHeight = 400;
    Camera* cam = MakeCamera(w, {0, 0, -10}, 5);
    cam->background = {0, 0.5f, 0, 1};
    SpriteRenderer* red = MakeSprite(w, "red", "World/red", {0, 1, 0});
    SpriteRenderer* blue = MakeSprite(w, "blue", "World/blue", {0.5f, 1.5f, 0});
    SpriteRenderer* bar = MakeSprite(w, "bar", "World/bar", {-1, -2, 0});
    bar->gameObject().SetLocalRotation(90);
    auto* canvasObj = w.CreateObject("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceWidth = 200;
    canvas->referenceHeight = 400;
    auto rect = [&](const char* name, Vec2 pos, Vec2 size) { return CanvasRect(w, canvasObj, name, pos, size); };
    auto* label = rect("label", {40, 170}, {100, 50})->AddComponent<Text>();
    label->text = "中文字";
    label->fontSize = 30;
    label->hasOutline = true;
    auto* fill = rect("fill", {50, 100}, {60, 40})->AddComponent<Image>();
    fill->SetSprite("UI/fill");
    fill->filled = true;
    auto* btn = rect("btn", {50, -60}, {40, 40});
    btn->AddComponent<Image>();
    btn->AddComponent<Button>()->pressed = true;
    auto* cover = rect("cover", {0, 0}, {200, 400});
    cover->AddComponent<Image>()->SetSprite("UI/cover");
    cover->SetActive(false);

    auto kept = Renderer::Offscreen(200, 400, 200, 400);
    ASSERT_TRUE(kept);
    // Counting is switched on before the first Draw, as the checks below read the call and pixel
    // totals.
    kept->CountDrawing(true);
    std::string file = (assets.root / "frame.png").string();
    // Draws the present world with a new renderer that has no earlier frame to reuse, which gives
    // the reference for the kept one.
    auto fresh = [&] {
        auto r = Renderer::Offscreen(200, 400, 200, 400);
        r->Draw(w);
        return ReadFrame(*r, file);
    };
    EXPECT_TRUE(kept->Draw(w));
    Frame before = ReadFrame(*kept, file);
    EXPECT_EQ(DifferentPixels(before, fresh()), 0);
    // The return value alone could mislead, so the number of drawing calls must stay the same too.
    uint64_t calls = kept->Counters().calls;
    EXPECT_FALSE(kept->Draw(w)) << "nothing changed: nothing is drawn";
    EXPECT_EQ(kept->Counters().calls, calls);

    struct Change {
        const char* what;
        std::function<void()> apply;
        // Set for changes that may repaint the full frame; the pixel limit is skipped for them.
        bool everywhere = false;  // it changes the whole picture
    };
    // The changes build on one another in this order and are never undone by the loop. The bar,
    // for example, is turned first and destroyed later, so no entry after that may use it.
    const std::vector<Change> changes = {
        {"a sprite moves",
         [&] {
             red->gameObject().SetLocalPosition({0.2f, 1.2f, 0});
         }},
        {"a sprite goes over another", [&] { red->layer = 1; }},
        {"a label's text changes", [&] { label->text = "改了"; }},
        {"a label fades", [&] { label->color.a = 0.5f; }},
        {"a bar fills less", [&] { fill->fillAmount = 0.25f; }},
        {"a picture turns", [&] { bar->gameObject().SetLocalRotation(45); }},
        {"a button is let go", [&] { btn->GetComponent<Button>()->pressed = false; }},
        {"a sprite turns see-through", [&] { red->color.a = 0.5f; }},
        {"an object hides", [&] { blue->gameObject().SetActive(false); }},
        {"an object goes",
         [&] {
             w.Destroy(&bar->gameObject());
             w.Step();
         }},
        {"a sprite appears",
         [&] {
             MakeSprite(w, "new", "World/blue", {-1, -1.5f, 0});
         }},
        {"the sky changes colour",
         [&] {
             cam->background = {0.3f, 0, 0.3f, 1};
         },
         true},
        {"a screen covers everything", [&] { cover->SetActive(true); }, true},
        {"and goes again", [&] { cover->SetActive(false); }, true},
    };
    for (const Change& c : changes) {
        c.apply();
        // The counter is a running total, so it is noted before the draw and subtracted
        // afterwards.
        double pixels = kept->Counters().pixels;
        EXPECT_TRUE(kept->Draw(w)) << c.what;
        Frame now = ReadFrame(*kept, file);
        // The change must show against the previous frame; otherwise a match with the fresh
        // drawing would prove little.
        EXPECT_GT(DifferentPixels(now, before), 0) << c.what;
        EXPECT_EQ(DifferentPixels(now, fresh()), 0) << c.what;
        if (!c.everywhere) {
            // The limit is 32000 of the frame's 80000 pixels. The first move shifts a 40 px square
            // by 8 px each way, so its old and new places fit in a box of 48 x 48 = 2304.
            EXPECT_LT(kept->Counters().pixels - pixels, 0.4 * 200 * 400) << c.what << ": repainted more";
        }
        // Each change is compared with the frame just before it, not with the first one.
        before = now;
    }
    log::SetStderr(true);
}

TEST(GlProbe, KnowsTheProcessorDrawnOpenGLFromTheDisplayAndItsName) {
    struct Case {
        GlFacts facts;
        bool software;
        const char* what;
    };
    // Judging by the rows, the four facts are: software drawing forced, a GPU node reachable, an X
    // server in use, and direct rendering offered by it. The last matters only with an X server:
    // the second row lacks it and is still not surely software.
    const Case cases[] = {
        {{false, true, true, true}, false, "X server with DRI and a GPU: it may be a GPU"},
        {{false, true, false, false}, false, "not X11 (Wayland), a GPU node: it may be a GPU"},
        {{true, true, true, true}, true, "LIBGL_ALWAYS_SOFTWARE"},
        {{false, false, true, true}, true, "no GPU node to reach"},
        {{false, true, true, false}, true, "an X server without direct rendering (Xvfb, a remote display)"},
    };
    for (const Case& c : cases) EXPECT_EQ(SurelySoftwareGl(c.facts), c.software) << c.what;
    for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "swrast"})
        EXPECT_TRUE(SoftwareGl(name)) << name;
    for (const char* name : {"", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060/PCIe/SSE2"})
        EXPECT_FALSE(SoftwareGl(name)) << name;
}

TEST(GlProbe, RemembersTheRendererForTheSameDriverOnly) {
    log::SetStderr(false);
    TempAssets dir;
    const std::string file = (dir.root / "cache" / "velkaro" / "gl-renderer").string();
    EXPECT_EQ(RememberedGlRenderer(file, "k1"), std::nullopt) << "nothing remembered yet";
    // The folders cache and velkaro do not exist yet, so a successful save has to create them.
    ASSERT_TRUE(RememberGlRenderer(file, "k1", "llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_EQ(RememberedGlRenderer(file, "k1"), "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(RememberedGlRenderer(file, "k2"), std::nullopt) << "another driver or display";
    EXPECT_EQ(RememberedGlRenderer("", "k1"), std::nullopt) << "no cache folder";
    // The name takes one line of the file, so a line feed in it would leave an extra line, like
    // the last damaged file below.
    EXPECT_FALSE(RememberGlRenderer(file, "k1", "two\nlines")) << "a name that would not read back";
    // A valid file has a header line, the key and the name, each ended by a line feed, with
    // nothing after. The samples include a missing name, a name cut off before its line feed, a
    // foreign header and an extra line. Each must read as nothing remembered.
    for (const char* damaged : {"", "velkaro gl-renderer 1\nk1\n", "velkaro gl-renderer 1\nk1\nname",
                                "other 1\nk1\nname\n", "velkaro gl-renderer 1\nk1\nname\nmore\n"}) {
        std::ofstream(file, std::ios::trunc) << damaged;
        EXPECT_EQ(RememberedGlRenderer(file, "k1"), std::nullopt) << damaged;
    }
    log::SetStderr(true);
}

TEST(OffscreenRender, DrawOffsetFlashAndShakeMoveAndLightOnlyThePictures) {
    UseDummyVideo();
    log::SetStderr(false);
    TempAssets assets;
    assets.Svg("World/grey", RectSvg(100, 100, "#606060"));
    Resources res(assets.root.string());
    World w;
    w.resources = &res;
    w.screenWidth = 200;
    w.screenHeight = 400;
    // Needed for the visible flag checked further down, which Step refreshes.
    InstallEngineSystems(w);
    Camera* cam = MakeCamera(w, {0, 0, -10}, 5);  // 40 px a unit, centre (100, 200)
    cam->background = {0, 0.5f, 0, 1};
    SpriteRenderer* lit = MakeSprite(w, "lit", "World/grey", {-1, 0, 0});
    SpriteRenderer* nudged = MakeSprite(w, "nudged", "World/grey", {1, 0, 0});
    lit->flash = 1;
    nudged->offset = {0, 1};
    // A new renderer for each picture, so no part of an earlier frame can be carried over.
    auto draw = [&](const char* name) {
        auto r = Renderer::Offscreen(200, 400, 200, 400);
        r->Draw(w);
        std::string file = (assets.root / name).string();
        std::string err;
        EXPECT_TRUE(r->SavePng(file, &err)) << err;
        return file;
    };
    {
        Picture p(draw("still.png"));
        ASSERT_TRUE(p.s);
        // Full flash adds the picture's own colour once more: 0x60 + 0x60 = 0xc0 in each channel.
        EXPECT_TRUE(Near(p, 60, 200, 0xc0c0c0, 24));   // the grey drawn again in additive light
        EXPECT_TRUE(Near(p, 140, 160, 0x606060, 12));  // drawn a unit up from its object
        EXPECT_TRUE(Near(p, 140, 200, 0x008000, 12));  // nothing where the object is
    }
    // The object has not moved: its bounds and visibility are where it is, even when drawn far off.
    nudged->offset = {20, 0};
    // The view is only 2.5 units to each side, so an offset of 20 would make the sprite invisible
    // if visibility took it into account.
    w.Step();
    EXPECT_TRUE(nudged->visible);
    Vec2 lo, hi;
    ASSERT_TRUE(SpriteBounds(*nudged, &lo, &hi));
    // The object is at x = 1 and the picture is 1 unit wide, so its left bound is 0.5; with the
    // offset it would be 20.5.
    EXPECT_NEAR(lo.x, 0.5f, kEps);

    // A shake moves every world picture, not the view.
    nudged->offset = {0, 0};
    cam->shake = {0.5f, 0};
    Picture shaken(draw("shaken.png"));
    ASSERT_TRUE(shaken.s);
    // Half a unit is 20 px, so the two centres move from x = 60 and 140 to 80 and 160.
    EXPECT_TRUE(Near(shaken, 80, 200, 0xc0c0c0, 24));
    EXPECT_TRUE(Near(shaken, 160, 200, 0x606060, 12));
    // The conversion ignores the shake, so a screen point keeps its world position while the
    // picture trembles.
    Vec3 centre = cam->ScreenToWorld({100, 200});
    EXPECT_NEAR(centre.x, 0, kEps);
    log::SetStderr(true);
}
