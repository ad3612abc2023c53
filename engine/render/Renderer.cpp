#include "engine/render/Renderer.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <numbers>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Background.h"
#include "engine/core/GameObject.h"
#include "engine/files/Files.h"
#include "engine/log/Log.h"
#include "engine/render/GlProbe.h"
#include "engine/render/RenderLibraries.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Ui.h"

namespace eng {

namespace {

constexpr float kPressedTint = 0.85f;
constexpr float kDegrees = float(180.0 / std::numbers::pi);
// Pictures and labels not shown for this many steps of the world (two seconds) are let go.
constexpr int64_t kKeepSteps = 120;

// SDL_image and SDL_ttf are shared by every renderer of the process.
int& LibraryUsers() {
    static int users = 0;
    return users;
}

void AcquireLibraries() {
    std::string why;
    if (LibraryUsers()++ == 0) {
        if (const ImageLibrary* img = LoadImages(&why))
            img->Init(IMG_INIT_PNG);
        else
            log::Error("pictures: " + why + "; drawing placeholders");
    }
    if (const FontLibrary* ttf = LoadFonts(&why)) {
        if (ttf->Init() != 0) log::Error(std::string("SDL_ttf: ") + SDL_GetError());
    } else {
        log::Error("text: " + why + "; text is not drawn");
    }
}

void ReleaseLibraries() {
    if (const FontLibrary* ttf = LoadFonts(nullptr); ttf && ttf->WasInit()) ttf->Quit();
    if (const ImageLibrary* img = LoadImages(nullptr); --LibraryUsers() == 0 && img) img->Quit();
}

bool EndsWithSvg(const std::string& f) {
    return f.size() >= 4 && SDL_strcasecmp(f.c_str() + f.size() - 4, ".svg") == 0;
}

Uint8 Channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

uint32_t Pack(Color c) {
    return uint32_t(Channel(c.r)) << 24 | uint32_t(Channel(c.g)) << 16 | uint32_t(Channel(c.b)) << 8 | Channel(c.a);
}

// True when every pixel of the picture is opaque. Vector art rasterised at a scale that does not
// land on whole pixels leaves its last column or row part-covered: an opaque picture but for that
// edge is made opaque there too (its edge is the texture's edge, where nothing is blended anyway
// when it covers the screen, and at most a pixel's anti-aliasing otherwise).
bool Opaque(SDL_Surface* s) {
    if (!s->format->Amask) return !s->format->palette;
    if (s->format->BytesPerPixel != 4 || s->w < 2 || s->h < 2) return false;
    const Uint32 mask = s->format->Amask;
    auto row = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch));
    };
    auto alpha = [&](Uint32 px) { return (px & mask) >> s->format->Ashift; };
    for (int y = 0; y < s->h - 1; ++y) {
        const Uint32* r = row(y);
        for (int x = 0; x < s->w - 1; ++x)
            if ((r[x] & mask) != mask) return false;
    }
    for (int y = 0; y < s->h; ++y)
        if (alpha(row(y)[s->w - 1]) < 128) return false;
    for (int x = 0; x < s->w; ++x)
        if (alpha(row(s->h - 1)[x]) < 128) return false;
    for (int y = 0; y < s->h; ++y) row(y)[s->w - 1] |= mask;
    for (int x = 0; x < s->w; ++x) row(s->h - 1)[x] |= mask;
    return true;
}

struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;
    uint64_t id = 0;
};

// A rectangle of whole frame pixels, [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    double Area() const { return Empty() ? 0 : double(x1 - x0) * double(y1 - y0); }
    bool Contains(const Box& b) const { return b.x0 >= x0 && b.y0 >= y0 && b.x1 <= x1 && b.y1 <= y1; }
    bool Meets(const Box& b, int gap = 0) const {
        return b.x0 < x1 + gap && x0 < b.x1 + gap && b.y0 < y1 + gap && y0 < b.y1 + gap;
    }
    Box Union(const Box& b) const {
        return {std::min(x0, b.x0), std::min(y0, b.y0), std::max(x1, b.x1), std::max(y1, b.y1)};
    }
    Box Intersect(const Box& b) const {
        return {std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
    }
};

// A picture's pixels as read from its file, and whether they are all opaque; the reason when there are none.
struct Pixels {
    SDL_Surface* surface = nullptr;
    bool opaque = false;
    std::string error;
};

// Reads a picture file: vector art rasterised at `w` x `h` pixels, any other picture as it is. Safe on any
// thread (every surface and rasteriser is its own).
Pixels ReadPixels(const std::string& file, bool svg, int w, int h) {
    Pixels out;
    const ImageLibrary* img = LoadImages(&out.error);
    if (!img) return out;
    if (svg) {
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            out.surface = img->LoadSizedSVG_RW(rw, w, h);
            SDL_RWclose(rw);
        }
    } else {
        out.surface = img->Load(file.c_str());
    }
    if (out.surface)
        out.opaque = Opaque(out.surface);
    else
        out.error = SDL_GetError();
    return out;
}

// A picture file, loaded when it is first painted; vector art is rasterised at the scale it is shown at.
struct Picture {
    std::string file, path;
    bool svg = false;
    Vec2 px;  // its own size in pixels
    Texture tex;
    std::future<struct Pixels> reading;  // being read in the background
    bool tried = false;                  // loading was tried for the current scale
    bool failed = false;                 // it could not be: the placeholder stands in
    float scale = 0;                     // SVG: raster pixels per picture pixel; 0 until first shown
    float want = 0;                      // SVG: the largest scale this draw asks for
    uint64_t id = 0;                     // changes whenever the texture it stands for changes
    uint64_t listed = 0;                 // the last draw that listed it
    int64_t shownAt = 0;                 // the world's step when it was last listed
};

// One texture copy of a frame, as the listing of a draw makes it.
struct Cmd {
    // What it paints; two frames' commands paint the same pixels when these are equal.
    uintptr_t key = 0;                     // the component that draws it
    uint64_t texId = 0;                    // its texture, settled after the listing
    float sx = 0, sy = 0, sw = 1, sh = 1;  // source rectangle in fractions of the texture
    float x = 0, y = 0, w = 0, h = 0;      // frame pixels, before turning about its centre
    float angle = 0;                       // degrees, clockwise on screen
    uint32_t rgba = 0;                     // colour and alpha modulation
    int flip = SDL_FLIP_NONE;
    bool additive = false;  // added onto what lies under it (a flash) instead of blended over it
    // Where its texture comes from: a picture (loaded when painted) or a texture at hand.
    Picture* picture = nullptr;
    Texture fixed;
    const TextCache::Label* label = nullptr;  // a label's texture is made when first painted
    // Frame pixels it may touch, and those it surely covers (only when not turned).
    Box bounds, inner;
};

bool SameDrawing(const Cmd& a, const Cmd& b) {
    return a.texId == b.texId && a.sx == b.sx && a.sy == b.sy && a.sw == b.sw && a.sh == b.sh && a.x == b.x &&
           a.y == b.y && a.w == b.w && a.h == b.h && a.angle == b.angle && a.rgba == b.rgba && a.flip == b.flip &&
           a.additive == b.additive;
}

// Cuts an upright copy down to the part inside [x0, x1) x [y0, y1) of the output, its source with it
// (in whole texels). A software renderer copies a picture that reaches past the output through a
// temporary picture of its whole size, every time: a backdrop drawn wider than the view, so that a
// shake never shows its edge, would be stretched whole for every rectangle repainted over it.
void CropToOutput(SDL_Rect* src, SDL_FRect* dst, float x0, float y0, float x1, float y1) {
    auto axis = [](int* s, int* sn, float* d, float* dn, float lo, float hi) {
        float a = std::max(*d, lo), b = std::min(*d + *dn, hi);
        if (a <= *d && b >= *d + *dn) return;
        if (b <= a) return;
        float k = float(*sn) / *dn;  // texels per output pixel
        int from = int(std::lround((a - *d) * k)), to = int(std::lround((b - *d) * k));
        to = std::clamp(to, from + 1, *sn);
        from = std::min(from, to - 1);
        *s += from;
        *sn = to - from;
        *d = a;
        *dn = b - a;
    };
    axis(&src->x, &src->w, &dst->x, &dst->w, x0, x1);
    axis(&src->y, &src->h, &dst->y, &dst->h, y0, y1);
}

#ifdef __GLIBC__
// Every block of 128 KiB or more (a picture's pixels, a decoded file) becomes a mapping of its own,
// given back to the system when it is freed. By default glibc raises this threshold to the size of each
// such block freed, then serves later pictures from its heap and keeps what they leave: the process
// grew by megabytes with every boss.
void GiveLargeBlocksBack() {
    static const bool once = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
    (void)once;
}
#else
void GiveLargeBlocksBack() {}
#endif

class SdlRenderer final : public Renderer {
public:
    // `make` gives the SDL renderer when the first frame is painted: until then a draw lists, lays
    // out and reads pictures without it (beside whatever the caller waits for to make it).
    SdlRenderer(SDL_Window* window, SDL_Surface* surface, std::function<SDL_Renderer*()> make, int lw, int lh)
        : window_(window), surface_(surface), make_(std::move(make)), lw_(lw), lh_(lh) {
        GiveLargeBlocksBack();
        AcquireLibraries();
        text_ = std::make_unique<TextCache>(nullptr);
        placeholder_ = {nullptr, 2, 2, true, nextId_++};
        white_ = {nullptr, 1, 1, true, nextId_++};
    }

    bool Ready() override;

    ~SdlRenderer() override {
        text_.reset();
        for (auto& [file, p] : pictures_) Release(p);
        pictures_.clear();
        if (frame_.texture) SDL_DestroyTexture(frame_.texture);
        if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
        if (white_.texture) SDL_DestroyTexture(white_.texture);
        if (r_) SDL_DestroyRenderer(r_);
        if (surface_) SDL_FreeSurface(surface_);
        ReleaseLibraries();
    }

    bool Draw(World& world) override;
    void Present() override {
        if (!r_) return;
        if (!window_) {
            SDL_RenderFlush(r_);
            return;
        }
        if (pending_ && !exposed_ && keeping_ == Keeping::Output) {
            // The window's memory holds the frame: only the rectangles painted go to the screen.
            SDL_RenderFlush(r_);
            SDL_UpdateWindowSurfaceRects(window_, updated_.data(), int(updated_.size()));
            if (counting_) ++counters_.presents;
        } else if (pending_ || exposed_) {
            if (!pending_ && keeping_ == Keeping::Texture) Blit();
            SDL_RenderPresent(r_);
            if (counting_) ++counters_.presents;
        }
        updated_.clear();
        pending_ = exposed_ = false;
    }
    void Expose() override {
        exposed_ = true;
        if (keeping_ == Keeping::None) full_ = true;  // nothing kept to show again: the next draw repaints
    }
    bool SavePng(const std::string& file, std::string* error) override;
    void WindowToLogical(int wx, int wy, float* lx, float* ly) const override;
    void CountDrawing(bool on) override { counting_ = on; }
    const DrawCounters& Counters() const override { return counters_; }

private:
    // The textures at hand, made once the renderer is there.
    void MakeChecker();
    void MakeWhite();
    // Frame size and placement for the output's size; true when they changed.
    bool Relayout();
    // The listing: every texture copy of the frame, bottom to top, with the pictures settled.
    void List(World& world);
    void ListWorld(World& world);
    void ListNode(const GameObject& obj, const UiPlacement& p, const Canvas& canvas);
    void ListImage(const Image& img, const UiPlacement& p, const Canvas& canvas);
    void ListText(const Text& text, const UiPlacement& p, const Canvas& canvas);
    // Lists `local` (a rectangle of the placement's space) through the placement.
    void CanvasCmd(Cmd c, const Rect& local, const UiPlacement& p, float k, bool snap);
    // Lists a copy with its centre at `centre` and its x / downward-y edges along `ax` / `ay`
    // (logical screen pixels); rotation and mirroring come from the edge vectors.
    void Add(Cmd c, Vec2 centre, Vec2 ax, Vec2 ay, bool snap);
    // The picture for a sprite, asked for at `scale` raster pixels per picture pixel; nullptr when
    // the command takes a texture at hand (no sprite: white; a missing one: the placeholder).
    Picture* PictureFor(const Sprite* sprite, float scale, Cmd* c);
    // Picks each shown picture's raster scale and gives every command its texture's id.
    void Settle();
    // Where this frame differs from the last one, as a few rectangles.
    std::vector<Box> Damage() const;
    void Paint(const Box& d, int ox, int oy);
    const Texture& TextureOf(Cmd& c);
    const Texture& Load(Picture& p);
    // Starts reading a picture in the background (Load takes the result).
    void Prefetch(Picture& p);
    // Starts reading, side by side, the pictures a repaint of `d` will need: from the top down to the
    // first copy that may hide the rest.
    void PrefetchFor(const Box& d);
    std::pair<int, int> RasterSize(const Picture& p) const;
    void Release(Picture& p);
    // Copies the frame onto the output, with black bars around it.
    void Blit();
    void Count(double pixels) {
        if (!counting_) return;
        ++counters_.calls;
        counters_.pixels += pixels;
    }

    SDL_Window* window_;
    SDL_Surface* surface_;
    std::function<SDL_Renderer*()> make_;
    SDL_Renderer* r_ = nullptr;
    int lw_, lh_;
    int maxTexture_ = 4096;
    // Where the last frame is kept: in the output itself, in a texture (copied onto the output for
    // every present), or nowhere (every change repaints everything).
    enum class Keeping { Output, Texture, None } keeping_ = Keeping::None;
    std::vector<SDL_Rect> updated_;  // output rectangles painted since the last present
    uint64_t draws_ = 0;
    int64_t now_ = 0;  // the world's step being drawn: what is not shown for a while goes by it
    uint64_t nextId_ = 1;
    bool counting_ = false;
    DrawCounters counters_;
    Texture placeholder_, white_;
    std::unordered_map<std::string, Picture> pictures_;
    std::vector<Picture*> shown_;  // pictures listed by this draw
    std::unique_ptr<TextCache> text_;
    struct Item {
        SpriteRenderer* sr;
        int layer, order;
        size_t index;
    };
    std::vector<Item> items_;
    std::vector<Cmd> cmds_, last_;
    // The kept frame: a texture of the letterboxed area, at the output's resolution.
    Texture frame_;
    int outW_ = 0, outH_ = 0;  // output pixels
    int fx_ = 0, fy_ = 0;      // where the frame sits on the output
    float scale_ = 1;          // frame pixels per logical pixel
    bool full_ = true;         // the next draw repaints everything
    bool pending_ = false;     // a drawn frame waits to be presented
    bool exposed_ = false;
};

void SdlRenderer::MakeChecker() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255), black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    auto* px = static_cast<Uint32*>(s->pixels);
    int stride = s->pitch / 4;
    px[0] = magenta;
    px[1] = black;
    px[stride] = black;
    px[stride + 1] = magenta;
    placeholder_.texture = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    if (placeholder_.texture) {
        SDL_SetTextureBlendMode(placeholder_.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(placeholder_.texture, SDL_ScaleModeNearest);
    }
}

void SdlRenderer::MakeWhite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    white_.texture = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    if (white_.texture) SDL_SetTextureBlendMode(white_.texture, SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::Ready() {
    if (r_) return true;
    if (!make_) return false;
    r_ = make_();
    make_ = nullptr;
    if (!r_) return false;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetLogicalSize(r_, lw_, lh_);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r_, &info) == 0) {
        int m = std::min(info.max_texture_width > 0 ? info.max_texture_width : 4096,
                         info.max_texture_height > 0 ? info.max_texture_height : 4096);
        maxTexture_ = std::min(m, 4096);
        // A software renderer draws into memory that stays as it is drawn; another one keeps the
        // frame in a texture of its own when it can.
        if (info.flags & SDL_RENDERER_SOFTWARE)
            keeping_ = Keeping::Output;
        else if (info.flags & SDL_RENDERER_TARGETTEXTURE)
            keeping_ = Keeping::Texture;
    }
    MakeChecker();
    MakeWhite();
    text_->SetRenderer(r_);
    outW_ = outH_ = 0;  // laid out again for the renderer's own output
    full_ = true;
    return true;
}

bool SdlRenderer::Relayout() {
    int ow = 0, oh = 0;
    if (surface_) {
        ow = surface_->w;
        oh = surface_->h;
    } else if (r_) {
        if (SDL_GetRendererOutputSize(r_, &ow, &oh) != 0) return false;
    } else {
        SDL_GetWindowSizeInPixels(window_, &ow, &oh);  // the renderer's output, before it is made
    }
    if (ow <= 0 || oh <= 0) return false;
    if (ow == outW_ && oh == outH_ && (frame_.texture || keeping_ != Keeping::Texture)) return false;
    outW_ = ow;
    outH_ = oh;
    // Letterboxed as SDL maps the logical size, so pointer events land where the picture is.
    float sx = float(ow) / float(lw_), sy = float(oh) / float(lh_);
    int fw = ow, fh = oh;
    if (sx <= sy) {
        scale_ = sx;
        fh = std::clamp(int(std::floor(float(lh_) * sx)), 1, oh);
    } else {
        scale_ = sy;
        fw = std::clamp(int(std::floor(float(lw_) * sy)), 1, ow);
    }
    fx_ = (ow - fw) / 2;
    fy_ = (oh - fh) / 2;
    if (frame_.texture) SDL_DestroyTexture(frame_.texture);
    frame_ = {};
    if (r_ && keeping_ == Keeping::Texture)
        frame_.texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, fw, fh);
    if (r_ && keeping_ == Keeping::Texture && !frame_.texture) keeping_ = Keeping::None;
    if (frame_.texture) {
        SDL_SetTextureBlendMode(frame_.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(frame_.texture, SDL_ScaleModeNearest);
    }
    frame_.w = fw;
    frame_.h = fh;
    full_ = true;
    return true;
}

Picture* SdlRenderer::PictureFor(const Sprite* sprite, float scale, Cmd* c) {
    if (!sprite || sprite->missing || sprite->file.empty()) {
        c->fixed = sprite ? placeholder_ : white_;
        return nullptr;
    }
    auto it = pictures_.find(sprite->file);
    if (it == pictures_.end()) {
        it = pictures_.emplace(sprite->file, Picture{}).first;
        Picture& p = it->second;
        p.file = sprite->file;
        p.path = sprite->path;
        p.svg = EndsWithSvg(sprite->file);
        p.px = SpritePixelSize(*sprite);
        p.id = nextId_++;
    }
    Picture& p = it->second;
    if (p.listed != draws_) {
        p.listed = draws_;
        p.shownAt = now_;
        p.want = 0;
        shown_.push_back(&p);
    }
    p.want = std::max(p.want, scale);
    c->picture = &p;
    return &p;
}

void SdlRenderer::Settle() {
    for (Picture* p : shown_) {
        if (!p->svg) continue;
        // Rasterise at the scale shown, within the largest texture; a little larger is kept, a good deal
        // larger or smaller (the window grew or shrank) is rasterised again.
        float longest = std::max({p->px.x, p->px.y, 1.0f});
        float want = std::clamp(p->want, 1.0f / longest, float(maxTexture_) / longest);
        if (p->scale > 0 && want <= p->scale * 1.02f && want >= p->scale / 1.5f) continue;
        if (p->scale == want) continue;
        Release(*p);
        p->scale = want;
        p->id = nextId_++;
    }
    shown_.clear();
    for (Cmd& c : cmds_) c.texId = c.picture ? c.picture->id : c.fixed.id;
}

void SdlRenderer::Release(Picture& p) {
    if (p.reading.valid())
        if (SDL_Surface* s = p.reading.get().surface) SDL_FreeSurface(s);
    if (p.tex.texture && !p.failed) SDL_DestroyTexture(p.tex.texture);
    p.tex = {};
    p.tried = p.failed = false;
}

void SdlRenderer::Prefetch(Picture& p) {
    if (p.tried || p.reading.valid()) return;
    auto [w, h] = RasterSize(p);
    p.reading = Beside([file = p.file, svg = p.svg, w = w, h = h] {
        Pixels px = ReadPixels(file, svg, w, h);
        SDL_TLSCleanup();  // SDL's error text of this thread, which SDL does not know as its own
        return px;
    });
}

std::pair<int, int> SdlRenderer::RasterSize(const Picture& p) const {
    float scale = p.scale > 0 ? p.scale : 1;
    return {std::max(1, int(std::lround(p.px.x * scale))), std::max(1, int(std::lround(p.px.y * scale)))};
}

const Texture& SdlRenderer::Load(Picture& p) {
    if (p.tried) return p.tex;
    p.tried = true;
    Pixels px;
    if (p.reading.valid()) {
        px = p.reading.get();
    } else {
        auto [w, h] = RasterSize(p);
        px = ReadPixels(p.file, p.svg, w, h);
    }
    if (px.surface) {
        if (SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, px.surface)) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            p.tex = {tex, px.surface->w, px.surface->h, px.opaque, p.id};
        } else {
            px.error = SDL_GetError();
        }
        SDL_FreeSurface(px.surface);
    }
    if (!p.tex.texture) {
        log::Error("sprite \"" + p.path + "\": cannot load " + p.file + " (" + px.error + "); drawing a placeholder");
        p.tex = placeholder_;
        p.failed = true;
    }
    return p.tex;
}

const Texture& SdlRenderer::TextureOf(Cmd& c) {
    if (c.picture) return Load(*c.picture);
    if (c.label) {
        c.fixed.texture = text_->Texture(*c.label);
        return c.fixed;
    }
    if (c.fixed.id == white_.id) return white_;
    if (c.fixed.id == placeholder_.id) return placeholder_;
    return c.fixed;
}

void SdlRenderer::Add(Cmd c, Vec2 centre, Vec2 ax, Vec2 ay, bool snap) {
    if ((c.rgba & 0xff) == 0) return;
    float w = std::hypot(ax.x, ax.y), h = std::hypot(ay.x, ay.y);
    if (w < 0.01f || h < 0.01f) return;
    double angle = std::atan2(ax.y, ax.x) * kDegrees;
    int flip = SDL_FLIP_NONE;
    if (ax.x * ay.y - ax.y * ay.x < 0) {
        // A mirror: flipping vertically at angle a is flipping horizontally at a + 180.
        flip = SDL_FLIP_HORIZONTAL;
        angle += 180;
    }
    while (angle > 180) angle -= 360;
    while (angle <= -180) angle += 360;
    if (std::fabs(angle) < 0.01) angle = 0;
    w *= scale_;
    h *= scale_;
    float cx = centre.x * scale_, cy = centre.y * scale_;
    c.x = cx - w / 2;
    c.y = cy - h / 2;
    c.w = w;
    c.h = h;
    if (angle == 0) {
        // Upright copies sit on whole pixels: sharper, and a picture that moves less than a pixel is
        // not drawn again. Text keeps its size (it is rendered at output resolution); other pictures
        // round their edges, so neighbours stay neighbours.
        float x1 = snap ? std::round(c.x) + w : std::round(c.x + w),
              y1 = snap ? std::round(c.y) + h : std::round(c.y + h);
        c.x = std::round(c.x);
        c.y = std::round(c.y);
        c.w = std::max(1.0f, x1 - c.x);
        c.h = std::max(1.0f, y1 - c.y);
        w = c.w;
        h = c.h;
    }
    c.angle = float(angle);
    c.flip = flip;
    if (angle == 0) {
        c.bounds = {int(std::floor(c.x)), int(std::floor(c.y)), int(std::ceil(c.x + w)), int(std::ceil(c.y + h))};
        c.inner = {int(std::ceil(c.x)), int(std::ceil(c.y)), int(std::floor(c.x + w)), int(std::floor(c.y + h))};
    } else {
        float rad = float(angle) / kDegrees, cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
        float ex = (cs * w + sn * h) / 2, ey = (sn * w + cs * h) / 2;
        c.bounds = {int(std::floor(cx - ex)), int(std::floor(cy - ey)), int(std::ceil(cx + ex)),
                    int(std::ceil(cy + ey))};
    }
    // A pixel of margin for filtering; nothing outside the frame counts.
    Box frame{0, 0, frame_.w, frame_.h};
    c.bounds = Box{c.bounds.x0 - 1, c.bounds.y0 - 1, c.bounds.x1 + 1, c.bounds.y1 + 1}.Intersect(frame);
    if (c.bounds.Empty()) return;
    cmds_.push_back(c);
}

void SdlRenderer::ListWorld(World& world) {
    Camera* cam = Camera::Main(world);
    if (!cam) return;
    Cmd fill;
    fill.key = 1;
    fill.fixed = white_;
    Color bg = cam->background;
    bg.a = 1;
    fill.rgba = Pack(bg);
    Add(fill, {float(lw_) / 2, float(lh_) / 2}, {float(lw_), 0}, {0, float(lh_)}, false);

    Vec2 vmin, vmax;
    cam->ViewBounds(&vmin, &vmax);
    float ppu = cam->PixelsPerUnit();
    items_.clear();
    auto renderers = world.ComponentsOfExactType<SpriteRenderer>();
    for (size_t i = 0; i < renderers.size(); ++i) {
        SpriteRenderer* sr = renderers[i];
        if (!sr->sprite || sr->color.a <= 0 || sr->gameObject().IsDestroyed() || !sr->IsActiveAndEnabled()) continue;
        Vec2 bmin, bmax;
        if (!SpriteBounds(*sr, &bmin, &bmax)) continue;
        if (bmax.x < vmin.x || bmin.x > vmax.x || bmax.y < vmin.y || bmin.y > vmax.y) continue;
        items_.push_back({sr, sr->layer, sr->order, i});
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    });
    for (const Item& it : items_) {
        const SpriteRenderer& sr = *it.sr;
        const GameObject& o = sr.gameObject();
        Vec2 size = sr.WorldSize();
        Vec3 s = o.LossyScale();
        float w = size.x * s.x * (sr.flipX ? -1.0f : 1.0f), h = size.y * s.y;
        float rad = o.Rotation() / kDegrees;
        float cs = std::cos(rad), sn = std::sin(rad);
        // Edges in world units (x along the picture, y downwards along it), then to screen (y down).
        Vec2 axw{cs * w, sn * w}, ayw{sn * h, -cs * h};
        // A shake and the picture's own offset move the drawing only (see SpriteRenderer::offset).
        Vec3 at = o.Position();
        Vec2 centre = cam->WorldToScreen({at.x + sr.offset.x + cam->shake.x, at.y + sr.offset.y + cam->shake.y, at.z});
        Cmd c;
        c.key = reinterpret_cast<uintptr_t>(&sr);
        c.rgba = Pack(sr.color);
        // Rasterised for its size on screen through the scales above it, and larger while its own
        // scale is above one; its own scale shrinking or growing back (a tween) is not rasterised again.
        Vec2 px = SpritePixelSize(*sr.sprite);
        Vec3 above = o.Parent() ? o.Parent()->LossyScale() : Vec3{1, 1, 1}, own = o.LocalScale();
        float shown = std::max(size.x / std::max(px.x, 1.0f) * std::fabs(above.x) * std::max(1.0f, std::fabs(own.x)),
                               size.y / std::max(px.y, 1.0f) * std::fabs(above.y) * std::max(1.0f, std::fabs(own.y)));
        PictureFor(sr.sprite.get(), shown * ppu * scale_, &c);
        Vec2 ax{axw.x * ppu, -axw.y * ppu}, ay{ayw.x * ppu, -ayw.y * ppu};
        Add(c, centre, ax, ay, false);
        if (sr.flash > 0) {
            // The same picture once more in additive light: bright parts go white, clear parts stay clear.
            Cmd lit = c;
            lit.key = c.key + 1;  // a key of its own (components are never one byte apart)
            lit.additive = true;
            lit.rgba = Pack({1, 1, 1, sr.color.a * std::min(sr.flash, 1.0f)});
            Add(lit, centre, ax, ay, false);
        }
    }
}

void SdlRenderer::CanvasCmd(Cmd c, const Rect& local, const UiPlacement& p, float k, bool snap) {
    Vec2 centre = p.toCanvas.Apply(local.Center());
    Vec2 ax = p.toCanvas.ApplyVector({local.w, 0});
    Vec2 ay = p.toCanvas.ApplyVector({0, -local.h});
    Vec2 screen{float(lw_) / 2 + centre.x * k, float(lh_) / 2 - centre.y * k};
    Add(c, screen, {ax.x * k, -ax.y * k}, {ay.x * k, -ay.y * k}, snap);
}

void SdlRenderer::ListImage(const Image& img, const UiPlacement& p, const Canvas& canvas) {
    Color col = img.color;
    if (col.a <= 0) return;
    if (auto* b = img.gameObject().GetComponent<Button>(); b && b->pressed && b->interactable && b->enabled()) {
        col.r *= kPressedTint;
        col.g *= kPressedTint;
        col.b *= kPressedTint;
    }
    Rect r = p.rect;
    Vec2 px = img.sprite ? SpritePixelSize(*img.sprite) : Vec2{1, 1};
    if (img.preserveAspect && img.sprite && r.w > 0 && r.h > 0) {
        float aspect = px.y > 0 ? px.x / px.y : 1;
        if (r.w / r.h > aspect) {
            float w = r.h * aspect;
            r.x += (r.w - w) / 2;
            r.w = w;
        } else {
            float h = r.w / aspect;
            r.y += (r.h - h) / 2;
            r.h = h;
        }
    }
    float k = canvas.ScaleFactor();
    Cmd c;
    c.key = reinterpret_cast<uintptr_t>(&img);
    c.rgba = Pack(col);
    // Rasterised for its rectangle on screen (scales and turns above it are left out: tweens).
    float shown = std::max(r.w / std::max(px.x, 1.0f), r.h / std::max(px.y, 1.0f)) * k * scale_;
    PictureFor(img.sprite.get(), shown, &c);
    if (img.filled) {
        // Filled in whole pixels, so a bar that grows by less than a pixel is not drawn again.
        float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
        Vec2 across = p.toCanvas.ApplyVector({r.w, 0});
        float pixels = std::hypot(across.x, across.y) * k * scale_;
        if (pixels >= 1) f = std::round(f * pixels) / pixels;
        if (f <= 0) return;
        r.w *= f;
        c.sw = f;
    }
    CanvasCmd(c, r, p, k, false);
}

void SdlRenderer::ListText(const Text& text, const UiPlacement& p, const Canvas& canvas) {
    if (text.text.empty() || text.color.a <= 0) return;
    float k = canvas.ScaleFactor();
    float pxPerUnit = k * scale_;
    if (pxPerUnit <= 0) return;
    const float size = text.ShownSize();
    int px = int(std::lround(size * pxPerUnit));
    if (px < 2) return;
    const Rect& r = p.rect;
    int wrap = r.w > 0 ? int(std::floor(r.w * pxPerUnit + 0.5f)) : 0;
    // A label too long for its box (a longer language) is drawn smaller until it fits.
    const int boxH = int(std::floor(r.h * pxPerUnit + 0.5f));
    if (TextCache::Fit fit = text_->FitIn(text.text, px, wrap, boxH, uint64_t(now_)); fit.px > 0) px = fit.px;
    const TextCache::Layout* layout = text_->Get(text.text, px, wrap, uint64_t(now_));
    if (!layout || layout->lines.empty()) return;
    TextCache::Look look;
    look.align = text.hAlign == Text::HAlign::Left ? 0 : text.hAlign == Text::HAlign::Right ? 2 : 1;
    look.color = text.color;
    if (text.hasOutline && text.outline.a > 0) {
        look.outline = true;
        look.outlineColor = text.outline;
        look.outlinePx = std::max(1.5f, size * 0.05f) * pxPerUnit;
    }
    const TextCache::Label* label = text_->Render(text.text, px, wrap, look, uint64_t(now_));
    if (!label) return;
    float u = 1 / pxPerUnit;  // canvas units per text pixel
    size_t n = layout->lines.size();
    float blockH = float((n - 1) * size_t(layout->lineSkip) + size_t(layout->height)) * u;
    float top = text.vAlign == Text::VAlign::Top      ? r.y + r.h
                : text.vAlign == Text::VAlign::Bottom ? r.y + blockH
                                                      : r.y + r.h / 2 + blockH / 2;
    float widest = float(layout->widest) * u;
    float left = look.align == 0 ? r.x : look.align == 2 ? r.x + r.w - widest : r.x + r.w / 2 - widest / 2;
    float pad = float(label->pad) * u;
    Rect local{left - pad, top - blockH - pad, float(label->w) * u, float(label->h) * u};
    Cmd c;
    c.key = reinterpret_cast<uintptr_t>(&text);
    c.fixed = {nullptr, label->w, label->h, false, label->id};
    c.label = label;
    c.rgba = Pack({1, 1, 1, text.color.a});
    CanvasCmd(c, local, p, k, true);
}

void SdlRenderer::ListNode(const GameObject& obj, const UiPlacement& p, const Canvas& canvas) {
    for (auto& c : obj.Components()) {
        Component* comp = c.get();
        if (!comp->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(comp))
            ListImage(*img, p, canvas);
        else if (auto* txt = dynamic_cast<const Text*>(comp))
            ListText(*txt, p, canvas);
    }
    for (const GameObject* ch : obj.Children()) {
        if (!ch->ActiveSelf() || ch->IsDestroyed()) continue;
        ListNode(*ch, PlaceChild(p, *ch), canvas);
    }
}

std::vector<Box> SdlRenderer::Damage() const {
    std::vector<Box> boxes;
    auto add = [&](const Box& b) {
        if (!b.Empty()) boxes.push_back(b);
    };
    std::unordered_map<uintptr_t, size_t> lastAt;
    lastAt.reserve(last_.size() * 2);
    for (size_t j = 0; j < last_.size(); ++j) lastAt[last_[j].key] = j;
    std::vector<char> seen(last_.size(), 0);
    size_t order = 0;  // one past the last frame's index of the previous unchanged command
    for (const Cmd& c : cmds_) {
        auto it = lastAt.find(c.key);
        if (it == lastAt.end()) {
            add(c.bounds);
            continue;
        }
        const Cmd& was = last_[it->second];
        seen[it->second] = 1;
        if (!SameDrawing(c, was)) {
            add(c.bounds);
            add(was.bounds);
        } else if (it->second < order) {
            add(c.bounds);  // the same drawing, but now above one it was under
        } else {
            order = it->second + 1;
        }
    }
    for (size_t j = 0; j < last_.size(); ++j)
        if (!seen[j]) add(last_[j].bounds);
    // Neighbours become one rectangle; many small ones, or most of the frame, become the whole frame.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (boxes[i].Meets(boxes[j], 8)) {
                    boxes[i] = boxes[i].Union(boxes[j]);
                    boxes.erase(boxes.begin() + long(j));
                    merged = true;
                    break;
                }
    }
    double area = 0;
    for (auto& b : boxes) area += b.Area();
    Box frame{0, 0, frame_.w, frame_.h};
    if (boxes.size() > 24 || area > 0.6 * frame.Area()) return {frame};
    return boxes;
}

void SdlRenderer::PrefetchFor(const Box& d) {
    for (size_t i = cmds_.size(); i-- > 0;) {
        Cmd& c = cmds_[i];
        if (!c.bounds.Meets(d)) continue;
        if (c.picture) Prefetch(*c.picture);
        if (c.inner.Contains(d) && (c.rgba & 0xff) == 0xff && (c.picture || c.fixed.opaque)) return;
    }
}

void SdlRenderer::Paint(const Box& d, int ox, int oy) {
    SDL_Rect clip{d.x0 + ox, d.y0 + oy, d.x1 - d.x0, d.y1 - d.y0};
    SDL_RenderSetClipRect(r_, &clip);
    // Start at the topmost opaque copy that covers the whole rectangle: what lies under it is hidden.
    size_t from = 0;
    bool covered = false;
    for (size_t i = cmds_.size(); i-- > 0;) {
        Cmd& c = cmds_[i];
        if (c.additive || !c.bounds.Meets(d) || !c.inner.Contains(d) || (c.rgba & 0xff) != 0xff) continue;
        if (TextureOf(c).opaque) {
            from = i;
            covered = true;
            break;
        }
    }
    if (!covered) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderFillRect(r_, &clip);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        Count(d.Area());
    }
    for (size_t i = from; i < cmds_.size(); ++i) {
        Cmd& c = cmds_[i];
        if (!c.bounds.Meets(d)) continue;
        const Texture& t = TextureOf(c);
        if (!t.texture) continue;
        SDL_Rect src{int(std::lround(c.sx * float(t.w))), int(std::lround(c.sy * float(t.h))),
                     std::max(1, int(std::lround(c.sw * float(t.w)))),
                     std::max(1, int(std::lround(c.sh * float(t.h))))};
        SDL_FRect dst{c.x + float(ox), c.y + float(oy), c.w, c.h};
        if (!c.picture && !c.label && t.id == white_.id && c.angle == 0) {
            // A plain colour is a fill: exact under any clip, and cheaper than a copy.
            SDL_SetRenderDrawColor(r_, Uint8(c.rgba >> 24), Uint8(c.rgba >> 16), Uint8(c.rgba >> 8), Uint8(c.rgba));
            SDL_RenderFillRectF(r_, &dst);
            Count(c.bounds.Intersect(d).Area());
            continue;
        }
        SDL_SetTextureColorMod(t.texture, Uint8(c.rgba >> 24), Uint8(c.rgba >> 16), Uint8(c.rgba >> 8));
        SDL_SetTextureAlphaMod(t.texture, Uint8(c.rgba));
        if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
            CropToOutput(&src, &dst, float(ox), float(oy), float(ox + frame_.w), float(oy + frame_.h));
        if (c.additive) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_ADD);
        // A picture rasterised for its size on screen meets its rounded edges within a pixel: that pixel
        // is taken from the nearest texel, not filtered (as sharp, and a software renderer stretches no
        // copy of it through a temporary picture). Copies run when flushed, with the texture's mode then.
        if (t.id != placeholder_.id) {
            const bool nearly =
                c.angle == 0 && std::fabs(dst.w - float(src.w)) <= 1 && std::fabs(dst.h - float(src.h)) <= 1;
            const SDL_ScaleMode want = nearly ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
            SDL_ScaleMode mode = want;
            if (SDL_GetTextureScaleMode(t.texture, &mode) == 0 && mode != want) {
                SDL_RenderFlush(r_);
                SDL_SetTextureScaleMode(t.texture, want);
            }
        }
        if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r_, t.texture, &src, &dst);
        else
            SDL_RenderCopyExF(r_, t.texture, &src, &dst, c.angle, nullptr, SDL_RendererFlip(c.flip));
        if (c.additive) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        Count(c.bounds.Intersect(d).Area());
    }
    SDL_RenderSetClipRect(r_, nullptr);
}

void SdlRenderer::Blit() {
    if (!frame_.texture) return;
    SDL_RenderSetLogicalSize(r_, 0, 0);
    SDL_SetRenderTarget(r_, nullptr);
    if (fx_ > 0 || fy_ > 0) {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        Count(double(outW_) * outH_);
    }
    SDL_Rect dst{fx_, fy_, frame_.w, frame_.h};
    SDL_RenderCopy(r_, frame_.texture, nullptr, &dst);
    Count(double(frame_.w) * frame_.h);
    SDL_RenderSetLogicalSize(r_, lw_, lh_);
}

void SdlRenderer::List(World& world) {
    cmds_.clear();
    ListWorld(world);
    for (Canvas* canvas : UiSystem::CanvasesInOrder(world)) ListNode(canvas->gameObject(), PlaceRoot(*canvas), *canvas);
    Settle();
}

bool SdlRenderer::Draw(World& world) {
    ++draws_;
    if (counting_) ++counters_.walks;
    now_ = world.Frame();
    if (world.screenWidth > 0 && world.screenHeight > 0 && (world.screenWidth != lw_ || world.screenHeight != lh_)) {
        lw_ = world.screenWidth;
        lh_ = world.screenHeight;
        if (r_) SDL_RenderSetLogicalSize(r_, lw_, lh_);
        outW_ = outH_ = 0;
    }
    Relayout();
    List(world);

    Box whole{0, 0, frame_.w, frame_.h};
    std::vector<Box> damage = full_ ? std::vector<Box>{whole} : Damage();
    if (keeping_ == Keeping::None && !damage.empty()) damage = {whole};
    bool changed = !damage.empty();
    if (changed) {
        for (const Box& d : damage) PrefetchFor(d);
        if (!r_) {
            // The first paint: the labels are rendered and the pictures being read by now, while
            // the renderer is made (which may wait to learn what suits the display).
            float scale = scale_;
            if (!Ready()) return false;
            Relayout();
            if (scale_ != scale) List(world);
            whole = {0, 0, frame_.w, frame_.h};
            damage = {whole};
            for (const Box& d : damage) PrefetchFor(d);
        }
        SDL_RenderSetLogicalSize(r_, 0, 0);
        if (keeping_ == Keeping::Texture) {
            SDL_SetRenderTarget(r_, frame_.texture);
            for (const Box& d : damage) Paint(d, 0, 0);
            SDL_SetRenderTarget(r_, nullptr);
            Blit();
        } else {
            if (damage.size() == 1 && damage[0].Contains(whole)) {
                // Everything, letterbox bars included.
                SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
                SDL_RenderClear(r_);
                updated_ = {SDL_Rect{0, 0, outW_, outH_}};
            }
            for (const Box& d : damage) {
                Paint(d, fx_, fy_);
                updated_.push_back({d.x0 + fx_, d.y0 + fy_, d.x1 - d.x0, d.y1 - d.y0});
            }
        }
        SDL_RenderSetLogicalSize(r_, lw_, lh_);
        pending_ = true;
        full_ = false;
        if (counting_) ++counters_.frames;
    }
    counters_.screen = double(outW_) * outH_;
    std::swap(last_, cmds_);

    // What has not been shown for a while goes.
    [[maybe_unused]] double released = 0;  // bytes (read where the allocator can give them back)
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.shownAt + kKeepSteps < now_) {
            released += double(it->second.tex.w) * double(it->second.tex.h) * 4;
            Release(it->second);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    text_->Evict(uint64_t(now_), kKeepSteps);
#ifdef __GLIBC__
    // A level's boss and backdrop let go are megabytes that glibc would keep for the process (its heap
    // grows with every boss): given back to the system at once.
    if (released >= 1 << 20) malloc_trim(0);
#endif
    return changed;
}

namespace {

// An SDL stream that grows a string: the PNG is encoded in memory, then written with every write
// checked (SDL_image's own file writes let a full disk pass unnoticed).
struct MemoryOut {
    std::string bytes;
    size_t pos = 0;
};

SDL_RWops* OpenMemoryOut(MemoryOut* out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return Sint64(static_cast<MemoryOut*>(ctx->hidden.unknown.data1)->bytes.size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        auto* m = static_cast<MemoryOut*>(ctx->hidden.unknown.data1);
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(m->pos) : Sint64(m->bytes.size());
        if (base + offset < 0) return -1;
        m->pos = size_t(base + offset);
        return Sint64(m->pos);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        auto* m = static_cast<MemoryOut*>(ctx->hidden.unknown.data1);
        size_t n = size * count;
        if (m->bytes.size() < m->pos + n) m->bytes.resize(m->pos + n);
        std::memcpy(m->bytes.data() + m->pos, data, n);
        m->pos += n;
        return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

bool WritePng(SDL_Surface* s, const std::string& file, std::string* why) {
    const ImageLibrary* img = LoadImages(why);
    if (!img) {
        *why = "cannot encode " + file + ": " + *why;
        return false;
    }
    MemoryOut png;
    SDL_RWops* rw = OpenMemoryOut(&png);
    if (!rw || img->SavePNG_RW(s, rw, 1) != 0) {
        *why = "cannot encode " + file + ": " + SDL_GetError();
        return false;
    }
    return WriteWholeFile(file, png.bytes, why);
}

}  // namespace

bool SdlRenderer::SavePng(const std::string& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!Ready()) return fail("cannot write " + file + ": no renderer");
    std::string why;
    if (surface_) {
        SDL_RenderFlush(r_);
        if (!WritePng(surface_, file, &why)) return fail(why);
        return true;
    }
    // The whole output, letterbox bars included: the kept frame read back and placed on black.
    SDL_RenderFlush(r_);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0)
        return fail("cannot write " + file + ": " + SDL_GetError());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return fail("cannot write " + file + ": " + SDL_GetError());
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 255));
    SDL_RenderSetLogicalSize(r_, 0, 0);
    int rc;
    if (frame_.texture) {
        SDL_SetRenderTarget(r_, frame_.texture);
        SDL_Rect area{0, 0, std::min(frame_.w, w - fx_), std::min(frame_.h, h - fy_)};
        auto* at = static_cast<Uint8*>(s->pixels) + size_t(fy_) * size_t(s->pitch) + size_t(fx_) * 4;
        rc = SDL_RenderReadPixels(r_, &area, SDL_PIXELFORMAT_ARGB8888, at, s->pitch);
        SDL_SetRenderTarget(r_, nullptr);
    } else {
        SDL_Rect all{0, 0, w, h};
        rc = SDL_RenderReadPixels(r_, &all, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    }
    SDL_RenderSetLogicalSize(r_, lw_, lh_);
    if (rc != 0) {
        SDL_FreeSurface(s);
        return fail("cannot write " + file + ": " + SDL_GetError());
    }
    bool ok = WritePng(s, file, &why);
    SDL_FreeSurface(s);
    return ok ? true : fail(why);
}

void SdlRenderer::WindowToLogical(int wx, int wy, float* lx, float* ly) const {
    if (window_ && r_) {
        SDL_RenderWindowToLogical(r_, wx, wy, lx, ly);
        return;
    }
    int ow = surface_ ? surface_->w : 0, oh = surface_ ? surface_->h : 0;
    if (!surface_) SDL_GetWindowSize(window_, &ow, &oh);
    float scale = std::min(float(ow) / float(lw_), float(oh) / float(lh_));
    float ox = (float(ow) - float(lw_) * scale) / 2, oy = (float(oh) - float(lh_) * scale) / 2;
    *lx = (float(wx) - ox) / scale;
    *ly = (float(wy) - oy) / scale;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, int logicalW, int logicalH, std::string glCacheFile) {
    auto make = [window, glCacheFile = std::move(glCacheFile)] { return MakeWindowRenderer(window, glCacheFile); };
    return std::make_unique<SdlRenderer>(window, nullptr, std::move(make), logicalW, logicalH);
}

std::unique_ptr<Renderer> Renderer::Offscreen(int pixelW, int pixelH, int logicalW, int logicalH) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, pixelW), std::max(1, pixelH), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        log::Error(std::string("cannot create an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        log::Error(std::string("cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    auto renderer = std::make_unique<SdlRenderer>(
        nullptr, s, [r] { return r; }, std::max(1, logicalW), std::max(1, logicalH));
    renderer->Ready();
    return renderer;
}

}  // namespace eng
