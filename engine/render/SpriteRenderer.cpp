/*
 * Works out how large pictures are in the world, what part of the world a camera shows, and which
 * pictures lie inside it. A picture's pixel size, read from its SVG or PNG header or by decoding
 * and then cached, becomes world units and then an upright box around the scaled, rotated picture.
 * In the AfterTweens phase the visibility pass compares these boxes with the main camera's view,
 * records the result on the sprite renderers, and afterwards calls OnBecameInvisible for those
 * that left. Cameras join a shared list in Awake and leave it in OnDestroy, so Main can find a
 * camera only between the two.
 */
#include "engine/render/SpriteRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/RenderLibraries.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

// A length attribute of the SVG root in px ("90", "90px", "90.5"); other units are not ours.
bool ParseLength(const std::string& v, float* out) {
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    if (end == v.c_str() || f <= 0) return false;
    std::string unit(end);
    if (!unit.empty() && unit != "px") return false;
    *out = f;
    return true;
}

// Value of a quoted attribute, or an empty string when it is absent. In `stroke-width="2"
// width="90"` the first "width=" follows a hyphen and is passed over; the second follows a space
// and gives 90.
std::string Attribute(const std::string& tag, const char* name) {
    size_t pos = 0;
    std::string key = std::string(name) + "=";
    while ((pos = tag.find(key, pos)) != std::string::npos) {
        // The attribute name must stand alone ("width=", not "stroke-width=").
        bool alone =
            pos > 0 && (tag[pos - 1] == ' ' || tag[pos - 1] == '\n' || tag[pos - 1] == '\t' || tag[pos - 1] == '\r');
        size_t q = pos + key.size();
        if (alone && q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
            size_t close = tag.find(tag[q], q + 1);
            if (close != std::string::npos) return tag.substr(q + 1, close - q - 1);
        }
        pos = q;
    }
    return {};
}

// The size of an SVG from its root tag, which must end within the first 64 KB. Width and height
// count only as a pair; when either is absent or in another unit such as "100%", the viewBox
// decides.
bool SvgSize(const std::string& file, Vec2* out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string head(65536, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    size_t start = head.find("<svg");
    if (start == std::string::npos) return false;
    size_t end = head.find('>', start);
    if (end == std::string::npos) return false;
    std::string tag = head.substr(start, end - start);
    float w = 0, h = 0;
    if (ParseLength(Attribute(tag, "width"), &w) && ParseLength(Attribute(tag, "height"), &h)) {
        *out = {w, h};
        return true;
    }
    std::string vb = Attribute(tag, "viewBox");
    float v[4];
    const char* p = vb.c_str();
    // Four numbers, of which the last two are the size: "0 0 64 32" gives 64 by 32. A missing
    // viewBox is an empty string, where strtof reads nothing and the function fails.
    for (float& x : v) {
        char* e = nullptr;
        x = std::strtof(p, &e);
        if (e == p) return false;
        p = e;
        while (*p == ' ' || *p == ',') ++p;
    }
    if (v[2] <= 0 || v[3] <= 0) return false;
    *out = {v[2], v[3]};
    return true;
}

// The first 24 bytes are enough: the signature, then the IHDR chunk, whose type sits at byte 12
// and whose big-endian width and height start at bytes 16 and 20.
bool PngSize(const std::string& file, Vec2* out) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, b) || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    auto be = [&](int i) {
        return (uint32_t(b[i]) << 24) | (uint32_t(b[i + 1]) << 16) | (uint32_t(b[i + 2]) << 8) | b[i + 3];
    };
    uint32_t w = be(16), h = be(20);
    if (w == 0 || h == 0) return false;
    *out = {float(w), float(h)};
    return true;
}

bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(),
                                                   [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

}  // namespace

Vec2 SpritePixelSize(const Sprite& sprite) {
    Vec2 fallback{sprite.pixelsPerUnit, sprite.pixelsPerUnit};
    if (sprite.missing || sprite.file.empty()) return fallback;
    static std::mutex mutex;
    static std::map<std::string, Vec2, std::less<>> cache;
    std::lock_guard<std::mutex> lock(mutex);
    // A stored width of zero marks a file that could not be read, so a broken file is tried and
    // logged once. The fallback itself is not stored, because it depends on the sprite's own
    // pixelsPerUnit and several sprites may share a file.
    if (auto it = cache.find(sprite.file); it != cache.end()) return it->second.x > 0 ? it->second : fallback;
    Vec2 size{0, 0};
    bool ok = EndsWith(sprite.file, ".svg") ? SvgSize(sprite.file, &size) : PngSize(sprite.file, &size);
    if (!ok) {
        // Not a header we read ourselves: let SDL_image decode it once.
        std::string why;
        const ImageLibrary* img = LoadImages(&why);
        if (SDL_Surface* s = img ? img->Load(sprite.file.c_str()) : nullptr) {
            size = {float(s->w), float(s->h)};
            SDL_FreeSurface(s);
        } else {
            size = {0, 0};
            log::Error("sprite \"" + sprite.path + "\": cannot read " + sprite.file + ": " +
                       (img ? std::string(SDL_GetError()) : why));
        }
    }
    cache.emplace(sprite.file, size);
    return size.x > 0 ? size : fallback;
}

// ---------------------------------------------------------------------------------------------
// SpriteRenderer

void SpriteRenderer::Load(const nlohmann::json& fields) {
    if (auto path = tmpl::String(fields, "sprite"); !path.empty()) SetSprite(path);
    color = tmpl::Colour(fields, "color", color);
    layer = tmpl::Int(fields, "layer", layer);
    order = tmpl::Int(fields, "order", order);
    SetEnabled(tmpl::Bool(fields, "enabled", enabled()));
    size = tmpl::Vec(fields, "size", size);
    flipX = tmpl::Bool(fields, "flipX", flipX);
}

void SpriteRenderer::SetSprite(std::string_view path) { sprite = SpriteOrPlaceholder(world(), path); }

Vec2 SpriteRenderer::WorldSize() const {
    if (size.x > 0 && size.y > 0) return size;
    if (!sprite) return {0, 0};
    Vec2 px = SpritePixelSize(*sprite);
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    return {px.x / ppu, px.y / ppu};
}

// ---------------------------------------------------------------------------------------------
// Camera

namespace {
// Every live camera of every world, in creation order; Main picks the last one of a world.
std::vector<Camera*>& CameraList() {
    // No lock guards the list, so cameras have to be woken, destroyed and looked up on one thread.
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

void Camera::Load(const nlohmann::json& fields) {
    orthographicSize = tmpl::Float(fields, "orthographicSize", orthographicSize);
    background = tmpl::Colour(fields, "background", background);
    SetEnabled(tmpl::Bool(fields, "enabled", enabled()));
}

void Camera::Awake() {
    auto& list = CameraList();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDestroy() {
    auto& list = CameraList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Searches from the newest camera back, so switching off the newest hands the view to the one
// before it. A null result means the world has no usable camera.
Camera* Camera::Main(const World& world) {
    auto& list = CameraList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Camera* c = *it;
        if (&c->world() != &world || c->gameObject().IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        return c;
    }
    return nullptr;
}

float Camera::PixelsPerUnit() const {
    // Keeps a size of zero or less from dividing by zero or turning the scale negative. A screen
    // 720 high with size 5 gives 72 pixels per unit.
    float half = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return float(world().screenHeight) / (2 * half);
}

float Camera::HalfWidth() const {
    int h = world().screenHeight > 0 ? world().screenHeight : 1;
    return orthographicSize * float(world().screenWidth) / float(h);
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    Vec3 c = gameObject().Position();
    float ppu = PixelsPerUnit();
    // Screen y runs down and world y up, hence the minus. At 1280 x 720 and 72 pixels per unit,
    // with the camera at the origin, pixel (640, 0) becomes (0, 5).
    return {c.x + (screen.x - float(world().screenWidth) / 2) / ppu,
            c.y - (screen.y - float(world().screenHeight) / 2) / ppu, 0};
}

Vec2 Camera::WorldToScreen(Vec3 p) const {
    Vec3 c = gameObject().Position();
    float ppu = PixelsPerUnit();
    return {float(world().screenWidth) / 2 + (p.x - c.x) * ppu, float(world().screenHeight) / 2 - (p.y - c.y) * ppu};
}

// ---------------------------------------------------------------------------------------------
// Visibility

bool SpriteBounds(const SpriteRenderer& sr, Vec2* min, Vec2* max) {
    if (!sr.sprite) return false;
    const GameObject& o = sr.gameObject();
    Vec2 size = sr.WorldSize();
    Vec3 s = o.LossyScale();
    float hw = std::fabs(size.x * s.x) / 2, hh = std::fabs(size.y * s.y) / 2;
    float rad = o.Rotation() * 3.14159265358979f / 180.0f;
    float c = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    // Half sizes of the upright box around the turned picture: a 4 x 2 picture turned 90 degrees
    // has hw 2 and hh 1, and gives ex 1 and ey 2.
    float ex = c * hw + sn * hh, ey = sn * hw + c * hh;
    Vec3 p = o.Position();
    *min = {p.x - ex, p.y - ey};
    *max = {p.x + ex, p.y + ey};
    return true;
}

void Camera::ViewBounds(Vec2* min, Vec2* max) const {
    Vec3 c = gameObject().Position();
    float hw = HalfWidth(), hh = orthographicSize;
    *min = {c.x - hw, c.y - hh};
    *max = {c.x + hw, c.y + hh};
}

void VisibilitySystem::OnPhase(StepPhase phase, World& world) {
    if (phase != StepPhase::AfterTweens) return;
    Camera* cam = Camera::Main(world);
    // Without a camera the flags stay as they are and no object is told anything.
    if (!cam) return;
    Vec2 vmin, vmax;
    cam->ViewBounds(&vmin, &vmax);
    // The stored view starts as NaN, which equals nothing, so the negated test counts the first
    // pass as a new view. That makes view_ 1 while a new Seen holds 0, so a picture is measured
    // the first time the pass reaches it.
    if (!(vmin.x == viewMin_.x && vmin.y == viewMin_.y && vmax.x == viewMax_.x && vmax.y == viewMax_.y)) ++view_;
    viewMin_ = vmin;
    viewMax_ = vmax;
    auto renderers = world.ComponentsOfExactType<SpriteRenderer>();
    std::vector<Ref<SpriteRenderer>> gone;
    for (SpriteRenderer* sr : renderers) {
        GameObject& o = sr->gameObject();
        if (o.IsDestroyed()) continue;
        if (!o.ActiveInHierarchy()) {
            sr->visible = false;  // an inactive object takes no calls; it reports again once shown
            continue;
        }
        // Measured again only when something it depends on changed since the last pass.
        SpriteRenderer::Seen& seen = sr->seen;
        const uint64_t at = o.TransformChangedAt();
        if (seen.view != view_ || seen.transformAt != at || seen.sprite != sr->sprite.get() ||
            seen.size.x != sr->size.x || seen.size.y != sr->size.y || seen.enabled != sr->enabled()) {
            bool in = false;
            Vec2 bmin, bmax;
            // A disabled renderer or one without a sprite counts as out of view, and so does a box
            // that merely touches the edge.
            if (sr->enabled() && SpriteBounds(*sr, &bmin, &bmax))
                in = bmax.x > vmin.x && bmin.x < vmax.x && bmax.y > vmin.y && bmin.y < vmax.y;
            seen = {at, view_, sr->sprite.get(), sr->size, sr->enabled(), in};
        }
        const bool now = seen.inView;
        // Only the change from visible to not visible is reported, so an object that starts
        // outside the view causes no call.
        if (sr->visible && !now) gone.emplace_back(sr);
        sr->visible = now;
    }
    // Callbacks run after the pass, so one that moves or destroys objects does not disturb it.
    for (auto& ref : gone) {
        SpriteRenderer* sr = ref.Get();
        if (!sr) continue;
        GameObject* o = &sr->gameObject();
        Ref<GameObject> alive(o);
        // The count is taken first so that components added by a callback are not called in this
        // round. The object is checked before its list is read again, since a callback may destroy
        // it or shorten the list.
        size_t n = o->Components().size();
        for (size_t i = 0; i < n && alive.Get() && i < o->Components().size(); ++i) {
            Ref<Component> c(o->Components()[i].get());
            world.GuardCall(o, [&c] {
                if (auto* p = c.Get()) p->OnBecameInvisible();
            });
        }
    }
}

void InstallVisibilitySystem(World& world) {
    if (!world.GetSystem<VisibilitySystem>()) world.AddSystem(std::make_unique<VisibilitySystem>());
}

}  // namespace eng
