#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace eng {

class Camera;

/// A rectangle in canvas units (origin at the canvas centre, y up).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  ///< x, y: bottom-left corner
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

/// Layout of a UI object inside its parent's rectangle, as anchors, pivot and anchored position.
/// Template fields: "anchorMin" [x,y], "anchorMax" [x,y] (0..1 of the parent, default centre),
/// "pivot" [x,y] (default 0.5,0.5), "anchoredPosition" [x,y], "sizeDelta" [w,h].
/// The object's local scale and rotation apply about the pivot when drawing and hit-testing, and its
/// local position adds to the anchored position (so position tweens move widgets; UI templates
/// leave "position" out). Objects without a RectTransform pass their parent's rectangle through.
class RectTransform : public Component {
public:
    RectTransform() { updates_ = false; }
    std::string_view TypeName() const override { return "RectTransform"; }
    void Load(const nlohmann::json& fields) override;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// Offset of the pivot from the anchor reference point, canvas units.
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    /// This rectangle in its own canvas's units, before scale and rotation.
    Rect CanvasRect() const;
    /// The pivot point in canvas units (where scale and rotation apply).
    Vec2 CanvasPivot() const;
    /// The rectangle in its parent's local space (pivot-relative, as Unity's `rect`).
    Rect LocalRect() const;
};

/// A root of UI drawing: a canvas of a reference resolution scaled to fit the screen.
/// Template / field values: "referenceWidth" (1125), "referenceHeight" (2436), "sortingOrder".
class Canvas : public Component {
public:
    Canvas() { updates_ = false; }
    std::string_view TypeName() const override { return "Canvas"; }
    void Load(const nlohmann::json& fields) override;
    float referenceWidth = 1125;
    float referenceHeight = 2436;
    int sortingOrder = 0;
    /// Logical screen pixels per canvas unit for the world's screen size (scale to fit:
    /// min(screen width / reference width, screen height / reference height)).
    float ScaleFactor() const;
    /// A logical screen pixel (origin top-left, y down) as a canvas point (centre origin, y up).
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    /// The reference rectangle, centred on the canvas origin: the rectangle a canvas root lays out in.
    Rect ReferenceRect() const { return {-referenceWidth / 2, -referenceHeight / 2, referenceWidth, referenceHeight}; }
};

/// A 2D affine map of canvas points: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    /// Maps a point.
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Maps a direction (no translation).
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// This map after `o` (first `o`, then this).
    Affine2D operator*(const Affine2D& o) const;
    /// The inverse map; false when the map squashes space (a zero scale).
    bool Inverse(Affine2D* out) const;
    /// Translate by `t` after rotating `degrees` counter-clockwise after scaling by `s`.
    static Affine2D TRS(Vec2 t, float degrees, Vec2 s);
};

/// Where a UI object sits: its rectangle in its own local space (pivot at the origin) and the map
/// from that space to canvas units, through every scale and rotation above it.
struct UiPlacement {
    Affine2D toCanvas;
    Rect rect;
};
/// The canvas root above (or at) `obj`: its top-level ancestor when that has a Canvas, else nullptr.
Canvas* CanvasRootOf(const GameObject& obj);
/// The placement of a canvas root: the identity map and the reference rectangle.
UiPlacement PlaceRoot(const Canvas& canvas);
/// The placement of `child` inside its parent's placement (scale and rotation too when `transform`).
UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& child, bool transform = true);
/// The placement of any object, walking up to its canvas root; false when it is under no canvas
/// (the placement is then computed in an empty parent rectangle at the origin).
bool PlaceInCanvas(const GameObject& obj, UiPlacement* out, bool transform = true);
/// The logical screen pixel at the centre of a UI object's rectangle; false when under no canvas.
bool WidgetScreenCenter(const GameObject& obj, Vec2* screen);

/// Converts a screen point into a point in `rect`'s local space (pivot-relative, before scale);
/// false when the rectangle is not under a canvas.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera, Vec2* local);

}  // namespace eng
