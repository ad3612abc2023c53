/*
 * Works out where UI objects lie in their canvas and on the screen. PlaceInCanvas climbs to the
 * root and comes back down, with PlaceChild adding one object at a time: a rect in the object's
 * own space, its pivot at the origin, and the transform from there to canvas units. Canvas space
 * has its origin at the screen's centre and y pointing up; Canvas converts it to and from pixels.
 * Placements are not cached, so a query walks the chain of parents afresh.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/res/Resources.h"

namespace eng {

// The right-hand transform acts first. If this one scales by 2 and moves by 10, and o moves by 5,
// the product moves by 2 * 5 + 10 = 20.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    Affine2D r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

bool Affine2D::Inverse(Affine2D* out) const {
    float det = a * d - b * c;
    // The negated comparison refuses a NaN determinant too. A widget scaled to 0 on either axis
    // has no inverse and ends here, with out untouched.
    if (!(std::fabs(det) > 1e-12f)) return false;
    Affine2D r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    *out = r;
    return true;
}

Affine2D Affine2D::TRS(Vec2 t, float degrees, Vec2 s) {
    Affine2D m;
    if (degrees == 0) {
        m.a = s.x;
        m.d = s.y;
    } else {
        float rad = degrees * float(std::numbers::pi / 180.0);
        float cs = std::cos(rad), sn = std::sin(rad);
        m.a = cs * s.x;
        m.b = sn * s.x;
        m.c = -sn * s.y;
        m.d = cs * s.y;
    }
    m.tx = t.x;
    m.ty = t.y;
    return m;
}

// Only a Canvas on the topmost object counts; one further down is passed over.
Canvas* CanvasRootOf(const GameObject& obj) {
    const GameObject* root = &obj;
    while (root->Parent()) root = root->Parent();
    return root->GetComponent<Canvas>();
}

UiPlacement PlaceRoot(const Canvas& canvas) { return {Affine2D{}, canvas.ReferenceRect()}; }

UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& child, bool transform) {
    Vec3 lp = child.LocalPosition();
    Vec2 offset{lp.x, lp.y};
    UiPlacement out;
    if (auto* rt = child.GetComponent<RectTransform>()) {
        const Rect& P = parent.rect;
        // In a parent rect {-400, -300, 800, 600}, anchors (0, 0) and (1, 1), pivot (0.5, 0.5),
        // anchoredPosition (0, 0) and sizeDelta (-20, -20) give a size of 780 x 580, pivotPos (0,
        // 0) and the rect {-390, -290, 780, 580}.
        Vec2 amin{P.x + rt->anchorMin.x * P.w, P.y + rt->anchorMin.y * P.h};
        Vec2 amax{P.x + rt->anchorMax.x * P.w, P.y + rt->anchorMax.y * P.h};
        Vec2 size{amax.x - amin.x + rt->sizeDelta.x, amax.y - amin.y + rt->sizeDelta.y};
        Vec2 pivotPos{amin.x + (amax.x - amin.x) * rt->pivot.x + rt->anchoredPosition.x,
                      amin.y + (amax.y - amin.y) * rt->pivot.y + rt->anchoredPosition.y};
        // The local position comes on top of the anchored one.
        offset = offset + pivotPos;
        out.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    } else {
        out.rect = parent.rect;
    }
    Vec3 s = child.LocalScale();
    // Without transform only the offsets add up, so the whole chain stays a plain translation;
    // CanvasRect and CanvasPivot rely on that when they read just tx and ty.
    Affine2D local =
        transform ? Affine2D::TRS(offset, child.LocalRotation(), {s.x, s.y}) : Affine2D::TRS(offset, 0, {1, 1});
    out.toCanvas = parent.toCanvas * local;
    return out;
}

bool PlaceInCanvas(const GameObject& obj, UiPlacement* out, bool transform) {
    const GameObject* parent = obj.Parent();
    if (!parent) {
        if (auto* canvas = obj.GetComponent<Canvas>()) {
            *out = PlaceRoot(*canvas);
            return true;
        }
        *out = PlaceChild(UiPlacement{Affine2D{}, Rect{}}, obj, transform);
        // The placement is filled in all the same; false only says that there is no canvas at the
        // root.
        return false;
    }
    UiPlacement p;
    bool underCanvas = PlaceInCanvas(*parent, &p, transform);
    *out = PlaceChild(p, obj, transform);
    return underCanvas;
}

bool WidgetScreenCenter(const GameObject& obj, Vec2* screen) {
    Canvas* canvas = CanvasRootOf(obj);
    if (!canvas) return false;
    UiPlacement p;
    PlaceInCanvas(obj, &p);
    *screen = canvas->CanvasToScreen(p.toCanvas.Apply(p.rect.Center()));
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* /*camera*/, Vec2* local) {
    // Our canvases overlay the screen, so the camera of the press plays no part.
    const GameObject& o = rect.gameObject();
    Canvas* canvas = CanvasRootOf(o);
    if (!canvas) return false;
    UiPlacement p;
    PlaceInCanvas(o, &p);
    Affine2D inv;
    if (!p.toCanvas.Inverse(&inv)) return false;
    *local = inv.Apply(canvas->ScreenToCanvas(screen));
    return true;
}

void RectTransform::Load(const nlohmann::json& f) {
    anchorMin = tmpl::Vec(f, "anchorMin", anchorMin);
    anchorMax = tmpl::Vec(f, "anchorMax", anchorMax);
    pivot = tmpl::Vec(f, "pivot", pivot);
    anchoredPosition = tmpl::Vec(f, "anchoredPosition", anchoredPosition);
    sizeDelta = tmpl::Vec(f, "sizeDelta", sizeDelta);
}

Rect RectTransform::CanvasRect() const {
    UiPlacement p;
    PlaceInCanvas(gameObject(), &p, false);
    return {p.rect.x + p.toCanvas.tx, p.rect.y + p.toCanvas.ty, p.rect.w, p.rect.h};
}

Vec2 RectTransform::CanvasPivot() const {
    UiPlacement p;
    PlaceInCanvas(gameObject(), &p, false);
    return {p.toCanvas.tx, p.toCanvas.ty};
}

Rect RectTransform::LocalRect() const {
    UiPlacement p;
    PlaceInCanvas(gameObject(), &p, false);
    return p.rect;
}

void Canvas::Load(const nlohmann::json& f) {
    referenceWidth = tmpl::Float(f, "referenceWidth", referenceWidth);
    referenceHeight = tmpl::Float(f, "referenceHeight", referenceHeight);
    sortingOrder = tmpl::Int(f, "sortingOrder", sortingOrder);
    SetEnabled(tmpl::Bool(f, "enabled", enabled()));
}

float Canvas::ScaleFactor() const {
    if (referenceWidth <= 0 || referenceHeight <= 0) return 1;
    // The smaller ratio makes the whole reference area fit: 1920 x 1080 on a 1280 x 1024 screen
    // gives min(0.667, 0.948) = 0.667.
    return std::min(float(world().screenWidth) / referenceWidth, float(world().screenHeight) / referenceHeight);
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    float k = ScaleFactor();
    // A screen of zero width or height gives a factor of 0, which must not reach the division.
    if (k <= 0) k = 1;
    return {(screen.x - float(world().screenWidth) / 2) / k, (float(world().screenHeight) / 2 - screen.y) / k};
}

// The reverse of ScreenToCanvas. On a 1280 x 720 screen with k = 2/3, canvas point (960, 540)
// becomes pixel (1280, 0), the top right corner.
Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
    float k = ScaleFactor();
    return {float(world().screenWidth) / 2 + canvas.x * k, float(world().screenHeight) / 2 - canvas.y * k};
}

}  // namespace eng
