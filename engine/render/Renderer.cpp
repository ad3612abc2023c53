#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Ui.h"

namespace eng {

namespace {

constexpr float kPressedTint = 0.85f;
constexpr float kDegrees = float(180.0 / std::numbers::pi);

// SDL_image and SDL_ttf are shared by every renderer of the process.
int& LibraryUsers() {
    static int users = 0;
    return users;
}

void AcquireLibraries() {
    if (LibraryUsers()++ == 0) IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) log::Error(std::string("SDL_ttf: ") + TTF_GetError());
}

void ReleaseLibraries() {
    if (TTF_WasInit()) TTF_Quit();
    if (--LibraryUsers() == 0) IMG_Quit();
}

bool EndsWithSvg(const std::string& f) {
    return f.size() >= 4 && SDL_strcasecmp(f.c_str() + f.size() - 4, ".svg") == 0;
}

Uint8 Channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* r, int lw, int lh)
        : window_(window), surface_(surface), r_(r), lw_(lw), lh_(lh) {
        AcquireLibraries();
        text_ = std::make_unique<TextCache>(r_);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        SDL_RenderSetLogicalSize(r_, lw_, lh_);
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(r_, &info) == 0) {
            int m = std::min(info.max_texture_width > 0 ? info.max_texture_width : 4096,
                             info.max_texture_height > 0 ? info.max_texture_height : 4096);
            maxTexture_ = std::min(m, 4096);
        }
        placeholder_ = MakeChecker();
        white_ = MakeWhite();
    }

    ~SdlRenderer() override {
        text_.reset();
        for (auto& [file, t] : textures_)
            if (t.texture && t.texture != placeholder_.texture) SDL_DestroyTexture(t.texture);
        textures_.clear();
        if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
        if (white_.texture) SDL_DestroyTexture(white_.texture);
        SDL_DestroyRenderer(r_);
        if (surface_) SDL_FreeSurface(surface_);
        ReleaseLibraries();
    }

    void Draw(World& world) override;
    void Present() override {
        if (window_)
            SDL_RenderPresent(r_);
        else
            SDL_RenderFlush(r_);
    }
    bool SavePng(const std::string& file, std::string* error) override;
    void WindowToLogical(int wx, int wy, float* lx, float* ly) const override;
    void CountDrawing(bool on) override { counting_ = on; }
    const DrawCounters& Counters() const override { return counters_; }
    int LogicalWidth() const override { return lw_; }
    int LogicalHeight() const override { return lh_; }

private:
    // Counts one draw call covering `rect` (logical pixels), clipped to the screen.
    void Count(const SDL_FRect& rect) {
        if (!counting_) return;
        ++counters_.calls;
        float w = std::min(rect.x + rect.w, float(lw_)) - std::max(rect.x, 0.0f);
        float h = std::min(rect.y + rect.h, float(lh_)) - std::max(rect.y, 0.0f);
        if (w > 0 && h > 0) counters_.pixels += double(w) * double(h);
    }

    Texture MakeChecker();
    Texture MakeWhite();
    const Texture& TextureOf(const Sprite* sprite);
    void DrawWorld(World& world);
    void DrawNode(const GameObject& obj, const UiPlacement& p, const Canvas& canvas);
    void DrawImage(const Image& img, const UiPlacement& p, const Canvas& canvas);
    void DrawText(const Text& text, const UiPlacement& p, const Canvas& canvas);
    // Draws `local` (a rectangle of the placement's space) through the placement onto the screen.
    void CanvasQuad(const Texture& t, const SDL_Rect* src, const Rect& local, const UiPlacement& p, float k, Color c,
                    bool snap);
    // Draws a texture with its centre at `centre` and its x / downward-y edges along `ax` / `ay`
    // (logical screen pixels); rotation and mirroring come from the edge vectors.
    void Quad(const Texture& t, const SDL_Rect* src, Vec2 centre, Vec2 ax, Vec2 ay, Color c, bool snap);

    SDL_Window* window_;
    SDL_Surface* surface_;
    SDL_Renderer* r_;
    int lw_, lh_;
    int maxTexture_ = 4096;
    float outScale_ = 1;
    uint64_t frame_ = 0;
    bool counting_ = false;
    DrawCounters counters_;
    Texture placeholder_, white_;
    std::unordered_map<std::string, Texture> textures_;
    std::unique_ptr<TextCache> text_;
    struct Item {
        SpriteRenderer* sr;
        int layer, order;
        size_t index;
    };
    std::vector<Item> items_;
};

Texture SdlRenderer::MakeChecker() {
    Texture t;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return t;
    Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255), black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    auto* px = static_cast<Uint32*>(s->pixels);
    int stride = s->pitch / 4;
    px[0] = magenta;
    px[1] = black;
    px[stride] = black;
    px[stride + 1] = magenta;
    t.texture = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    if (t.texture) {
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
    }
    t.w = t.h = 2;
    return t;
}

Texture SdlRenderer::MakeWhite() {
    Texture t;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return t;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    t.texture = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    t.w = t.h = 1;
    return t;
}

const Texture& SdlRenderer::TextureOf(const Sprite* sprite) {
    if (!sprite) return white_;
    if (sprite->missing || sprite->file.empty()) return placeholder_;
    if (auto it = textures_.find(sprite->file); it != textures_.end()) return it->second;
    SDL_Surface* surf = nullptr;
    if (EndsWithSvg(sprite->file)) {
        // Vector art is rasterised at twice its size so it stays sharp when the window is large; its
        // size on screen still comes from its own width and height.
        Vec2 px = SpritePixelSize(*sprite);
        float scale = std::min(2.0f, float(maxTexture_) / std::max({px.x, px.y, 1.0f}));
        if (SDL_RWops* rw = SDL_RWFromFile(sprite->file.c_str(), "rb")) {
            surf = IMG_LoadSizedSVG_RW(rw, std::max(1, int(std::lround(px.x * scale))),
                                       std::max(1, int(std::lround(px.y * scale))));
            SDL_RWclose(rw);
        }
    } else {
        surf = IMG_Load(sprite->file.c_str());
    }
    Texture t = placeholder_;
    if (surf) {
        if (SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, surf)) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            t = {tex, surf->w, surf->h};
        }
        SDL_FreeSurface(surf);
    }
    if (t.texture == placeholder_.texture)
        log::Error("sprite \"" + sprite->path + "\": cannot load " + sprite->file + " (" + SDL_GetError() +
                   "); drawing a placeholder");
    return textures_.emplace(sprite->file, t).first->second;
}

void SdlRenderer::Quad(const Texture& t, const SDL_Rect* src, Vec2 centre, Vec2 ax, Vec2 ay, Color c, bool snap) {
    if (!t.texture || c.a <= 0) return;
    float w = std::hypot(ax.x, ax.y), h = std::hypot(ay.x, ay.y);
    if (w < 0.01f || h < 0.01f) return;
    double angle = std::atan2(ax.y, ax.x) * kDegrees;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    if (ax.x * ay.y - ax.y * ay.x < 0) {
        // A mirror: flipping vertically at angle a is flipping horizontally at a + 180.
        flip = SDL_FLIP_HORIZONTAL;
        angle += 180;
    }
    while (angle > 180) angle -= 360;
    while (angle <= -180) angle += 360;
    if (std::fabs(angle) < 0.01) angle = 0;
    SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    if (snap && angle == 0 && outScale_ > 0) {
        // Text is rendered at output resolution; keep it on whole output pixels to avoid a blur.
        dst.x = std::round(dst.x * outScale_) / outScale_;
        dst.y = std::round(dst.y * outScale_) / outScale_;
    }
    Count(dst);
    SDL_SetTextureColorMod(t.texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(t.texture, Channel(c.a));
    if (angle == 0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(r_, t.texture, src, &dst);
    else
        SDL_RenderCopyExF(r_, t.texture, src, &dst, angle, nullptr, flip);
}

void SdlRenderer::DrawWorld(World& world) {
    Camera* cam = Camera::Main(world);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_FRect all{0, 0, float(lw_), float(lh_)};
    Count(all);
    if (!cam) return;
    Color bg = cam->background;
    SDL_SetRenderDrawColor(r_, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    SDL_RenderFillRectF(r_, &all);
    Count(all);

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
        Vec2 centre = cam->WorldToScreen(o.Position());
        Quad(TextureOf(sr.sprite.get()), nullptr, centre, {axw.x * ppu, -axw.y * ppu}, {ayw.x * ppu, -ayw.y * ppu},
             sr.color, false);
    }
}

void SdlRenderer::CanvasQuad(const Texture& t, const SDL_Rect* src, const Rect& local, const UiPlacement& p, float k,
                             Color c, bool snap) {
    Vec2 centre = p.toCanvas.Apply(local.Center());
    Vec2 ax = p.toCanvas.ApplyVector({local.w, 0});
    Vec2 ay = p.toCanvas.ApplyVector({0, -local.h});
    Vec2 screen{float(lw_) / 2 + centre.x * k, float(lh_) / 2 - centre.y * k};
    Quad(t, src, screen, {ax.x * k, -ax.y * k}, {ay.x * k, -ay.y * k}, c, snap);
}

void SdlRenderer::DrawImage(const Image& img, const UiPlacement& p, const Canvas& canvas) {
    Color c = img.color;
    if (c.a <= 0) return;
    if (auto* b = img.gameObject().GetComponent<Button>(); b && b->pressed && b->interactable && b->enabled()) {
        c.r *= kPressedTint;
        c.g *= kPressedTint;
        c.b *= kPressedTint;
    }
    const Texture& t = TextureOf(img.sprite.get());
    Rect r = p.rect;
    if (img.preserveAspect && img.sprite && r.w > 0 && r.h > 0) {
        Vec2 px = SpritePixelSize(*img.sprite);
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
    SDL_Rect src{0, 0, t.w, t.h};
    if (img.filled) {
        float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        r.w *= f;
        src.w = std::max(1, int(std::lround(float(t.w) * f)));
    }
    CanvasQuad(t, &src, r, p, canvas.ScaleFactor(), c, false);
}

void SdlRenderer::DrawText(const Text& text, const UiPlacement& p, const Canvas& canvas) {
    if (text.text.empty() || text.color.a <= 0) return;
    float k = canvas.ScaleFactor();
    float pxPerUnit = k * outScale_;
    if (pxPerUnit <= 0) return;
    int px = int(std::lround(text.fontSize * pxPerUnit));
    if (px < 2) return;
    const Rect& r = p.rect;
    int wrap = r.w > 0 ? int(std::floor(r.w * pxPerUnit + 0.5f)) : 0;
    const TextCache::Layout* layout = text_->Get(text.text, px, wrap, frame_);
    if (!layout || layout->lines.empty()) return;
    float u = 1 / pxPerUnit;  // canvas units per text pixel
    size_t n = layout->lines.size();
    float blockH = float((n - 1) * size_t(layout->lineSkip) + size_t(layout->height)) * u;
    float top = text.vAlign == Text::VAlign::Top      ? r.y + r.h
                : text.vAlign == Text::VAlign::Bottom ? r.y + blockH
                                                      : r.y + r.h / 2 + blockH / 2;
    auto pass = [&](Vec2 offset, const Color* only) {
        for (size_t i = 0; i < n; ++i) {
            const auto& line = layout->lines[i];
            float lineW = float(line.width) * u;
            float x = text.hAlign == Text::HAlign::Left    ? r.x
                      : text.hAlign == Text::HAlign::Right ? r.x + r.w - lineW
                                                           : r.x + r.w / 2 - lineW / 2;
            float lineTop = top - float(i) * float(layout->lineSkip) * u;
            for (const auto& piece : line.pieces) {
                Color c = only ? *only : piece.tagged ? piece.color : text.color;
                if (!only && piece.tagged) c.a *= text.color.a;
                Rect local{x + float(piece.x) * u + offset.x, lineTop - float(piece.h) * u + offset.y,
                           float(piece.w) * u, float(piece.h) * u};
                SDL_Rect src{0, 0, piece.w, piece.h};
                CanvasQuad({piece.texture, piece.w, piece.h}, &src, local, p, k, c, true);
            }
        }
    };
    if (text.hasOutline && text.outline.a > 0) {
        Color oc = text.outline;
        oc.a *= text.color.a;
        float d = std::max(1.5f, text.fontSize * 0.05f);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) pass({float(dx) * d, float(dy) * d}, &oc);
    }
    pass({0, 0}, nullptr);
}

void SdlRenderer::DrawNode(const GameObject& obj, const UiPlacement& p, const Canvas& canvas) {
    for (auto& c : obj.Components()) {
        Component* comp = c.get();
        if (!comp->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(comp))
            DrawImage(*img, p, canvas);
        else if (auto* txt = dynamic_cast<const Text*>(comp))
            DrawText(*txt, p, canvas);
    }
    for (const GameObject* ch : obj.Children()) {
        if (!ch->ActiveSelf() || ch->IsDestroyed()) continue;
        DrawNode(*ch, PlaceChild(p, *ch), canvas);
    }
}

void SdlRenderer::Draw(World& world) {
    ++frame_;
    if (counting_) ++counters_.frames;
    if (world.screenWidth > 0 && world.screenHeight > 0 && (world.screenWidth != lw_ || world.screenHeight != lh_)) {
        lw_ = world.screenWidth;
        lh_ = world.screenHeight;
        SDL_RenderSetLogicalSize(r_, lw_, lh_);
    }
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r_, &sx, &sy);
    outScale_ = std::min(sx, sy);
    DrawWorld(world);
    for (Canvas* canvas : UiSystem::CanvasesInOrder(world)) DrawNode(canvas->gameObject(), PlaceRoot(*canvas), *canvas);
    text_->Evict(frame_);
}

bool SdlRenderer::SavePng(const std::string& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot write " + file + ": " + why;
        return false;
    };
    if (surface_) {
        SDL_RenderFlush(r_);
        if (IMG_SavePNG(surface_, file.c_str()) != 0) return fail(IMG_GetError());
        return true;
    }
    // Read the whole output, letterbox bars included, with the logical scaling off for the read.
    SDL_RenderFlush(r_);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) return fail(SDL_GetError());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return fail(SDL_GetError());
    SDL_RenderSetLogicalSize(r_, 0, 0);
    SDL_Rect all{0, 0, w, h};
    int rc = SDL_RenderReadPixels(r_, &all, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    SDL_RenderSetLogicalSize(r_, lw_, lh_);
    if (rc != 0) {
        SDL_FreeSurface(s);
        return fail(SDL_GetError());
    }
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    std::string why = ok ? "" : IMG_GetError();
    SDL_FreeSurface(s);
    return ok ? true : fail(why);
}

void SdlRenderer::WindowToLogical(int wx, int wy, float* lx, float* ly) const {
    if (window_) {
        SDL_RenderWindowToLogical(r_, wx, wy, lx, ly);
        return;
    }
    float scale = std::min(float(surface_->w) / float(lw_), float(surface_->h) / float(lh_));
    float ox = (float(surface_->w) - float(lw_) * scale) / 2, oy = (float(surface_->h) - float(lh_) * scale) / 2;
    *lx = (float(wx) - ox) / scale;
    *ly = (float(wy) - oy) / scale;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, int logicalW, int logicalH) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) {
        log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        log::Error(std::string("cannot create a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(window, nullptr, r, logicalW, logicalH);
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
    return std::make_unique<SdlRenderer>(nullptr, s, r, std::max(1, logicalW), std::max(1, logicalH));
}

}  // namespace eng
