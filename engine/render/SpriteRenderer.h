#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/res/Resources.h"

namespace eng {

/// Draws a sprite at its object's world transform. Size in world units = pixels / pixelsPerUnit.
/// Template fields: "sprite" (resource path), "color" [r,g,b,a], "layer" (int, drawn low to high),
/// "order" (int within a layer), "enabled" (bool), "size" [w,h] world units (optional, overrides),
/// "flipX" (bool).
class SpriteRenderer : public Component {
public:
    SpriteRenderer() { updates_ = false; }
    std::string_view TypeName() const override { return "SpriteRenderer"; }
    void Load(const nlohmann::json& fields) override;

    /// The picture shown (may be null: nothing drawn).
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    int layer = 0;
    int order = 0;
    /// World size override; zero means "from the sprite's pixels".
    Vec2 size{0, 0};
    /// Mirror the picture horizontally.
    bool flipX = false;
    /// Drawing only: the picture is drawn this far (world units) from its object. Bounds, visibility
    /// and physics keep to the object's own place, so a nudge (a recoil, a fall into place) changes
    /// nothing but the picture.
    Vec2 offset{0, 0};
    /// Drawing only: 0..1, how much of the picture is drawn again over itself in additive light (a
    /// hit flash); 0 draws it once.
    float flash = 0;

    /// Loads and shows the sprite at a resource path (through the world's resource store).
    void SetSprite(std::string_view path);
    /// Size in world units before the object's scale (override, or pixels / pixelsPerUnit).
    Vec2 WorldSize() const;

    /// Visibility against the camera as last computed by the renderer system (starts false).
    bool visible = false;
    /// What the last visibility pass saw, so that a picture whose transform, sprite and size are as
    /// then is not measured again (the system's own).
    struct Seen {
        uint64_t transformAt = 0, view = 0;
        const Sprite* sprite = nullptr;
        Vec2 size{-1, -1};
        bool enabled = false, inView = false;
    } seen;
};

/// The orthographic camera: its object's position is the view centre.
/// Template fields: "orthographicSize" (half-height in world units), "background" [r,g,b,a].
class Camera : public Component {
public:
    Camera() { updates_ = false; }
    std::string_view TypeName() const override { return "Camera"; }
    void Load(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;

    /// Half the view height in world units.
    float orthographicSize = 5;
    /// Drawing only: the world's pictures are drawn moved by this much (world units, a screen shake);
    /// the view, visibility and the screen-to-world conversions keep to the camera's own place.
    Vec2 shake{0, 0};
    Color background{0.08f, 0.09f, 0.14f, 1};

    /// The camera drawing the world (the last created), or nullptr.
    static Camera* Main(const World& world);
    /// World point at the centre of a logical screen pixel (origin top-left).
    Vec3 ScreenToWorld(Vec2 screen) const;
    /// Logical screen pixel of a world point.
    Vec2 WorldToScreen(Vec3 world) const;
    /// Half the view width in world units for the world's screen size.
    float HalfWidth() const;
    /// Logical screen pixels per world unit (screen height over the view height).
    float PixelsPerUnit() const;
    /// The world rectangle the camera shows (bottom-left and top-right corners, world units).
    void ViewBounds(Vec2* min, Vec2* max) const;
};

/// The world-space bounding box of the renderer's picture (position, rotation, lossy scale);
/// false when it has no sprite.
bool SpriteBounds(const SpriteRenderer& sr, Vec2* min, Vec2* max);

/// The picture's own size in pixels (SVG width/height or PNG header), cached per file; a missing or
/// unreadable picture counts as a square of `pixelsPerUnit` pixels (one world unit).
Vec2 SpritePixelSize(const Sprite& sprite);

}  // namespace eng
