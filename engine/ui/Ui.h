#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/res/Resources.h"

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

/// A picture in a rectangle. "sprite", "color", "fillAmount" (0..1, fills from the left when
/// "filled" is true), "raycastTarget" (takes pointer hits, default true), "preserveAspect".
class Image : public Component {
public:
    Image() { updates_ = false; }
    std::string_view TypeName() const override { return "Image"; }
    void Load(const nlohmann::json& fields) override;
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool filled = false;
    float fillAmount = 1;
    bool raycastTarget = true;
    bool preserveAspect = false;
    void SetSprite(std::string_view path);
};

/// A text label in the CJK font. "text", "fontSize" (canvas units), "color", "alignment"
/// ("left"/"center"/"right" + optional "top"/"middle"/"bottom", e.g. "center middle"),
/// "outline" [r,g,b,a] (optional dark edge for readability), "raycastTarget" (default false).
/// Rich text: <color=#rrggbbaa>…</color> (also #rrggbb) changes the colour of the enclosed run.
class Text : public Component {
public:
    Text() { updates_ = false; }
    std::string_view TypeName() const override { return "Text"; }
    void Load(const nlohmann::json& fields) override;
    std::string text;
    float fontSize = 48;
    Color color = Color::White();
    enum class HAlign { Left, Center, Right } hAlign = HAlign::Center;
    enum class VAlign { Top, Middle, Bottom } vAlign = VAlign::Middle;
    bool hasOutline = false;
    Color outline{0, 0, 0, 0.6f};
    bool raycastTarget = false;
    /// The text with colour tags removed (what a player reads).
    std::string PlainText() const;
};

/// A run of text in one colour, from parsing colour tags.
struct TextRun {
    std::string text;
    Color color;
    bool tagged = false;  ///< inside a <color> tag (else the label's own colour)
};
/// Splits rich text into coloured runs: <color=#rrggbbaa> and <color=#rrggbb> open a run (nested
/// tags stack), </color> closes the innermost; anything else, a malformed tag included, stays text.
/// Untagged runs get `base`; tagged runs keep their own colour with their alpha times base alpha.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);

/// Where and how a pointer event happened.
struct PointerEventData {
    Vec2 position;                             ///< logical screen pixels, origin top-left
    Vec2 pressPosition;                        ///< where the press began
    const Camera* pressEventCamera = nullptr;  ///< null for screen-overlay canvases (ours)
    GameObject* pointerPress = nullptr;
};

/// A component that takes pointer events (dispatched to the topmost hit object, bubbling up to the
/// nearest ancestor that takes that kind of event).
class PointerHandler : public Component {
public:
    virtual bool WantsClick() const { return false; }
    virtual bool WantsDown() const { return false; }
    virtual bool WantsUp() const { return false; }
    virtual bool WantsDrag() const { return false; }
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

/// A clickable widget. A click (press and release on it) calls every listener in the order added.
/// While pressed, the Image on its own object draws at 0.85 grey. Field "interactable" (default true).
class Button : public PointerHandler {
public:
    Button() { updates_ = false; }
    std::string_view TypeName() const override { return "Button"; }
    void Load(const nlohmann::json& fields) override;
    bool WantsClick() const override { return true; }
    bool WantsDown() const override { return true; }
    bool WantsUp() const override { return true; }
    void OnPointerClick(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

    /// Adds a click listener; returns an id for RemoveListener.
    int AddListener(std::function<void()> fn);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    bool interactable = true;
    bool pressed = false;

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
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

/// Pointer dispatch: mouse/touch events and scripted widget actions of each step go to widgets.
/// Installed by InstallEngineSystems; a System run at the input phase.
class UiSystem : public System {
public:
    void OnPhase(StepPhase phase, World& world) override;
    void OnObjectDestroyed(GameObject& obj) override;
    /// The topmost widget (raycast target) under a screen point, or nullptr.
    GameObject* HitTest(World& world, Vec2 screen) const;
    /// Every canvas root in draw order (lowest sorting order first), active and enabled only.
    static std::vector<Canvas*> CanvasesInOrder(World& world);
    /// Pointer movement (logical px) from the press after which a drag begins.
    static constexpr float kDragThreshold = 10;

private:
    void Down(World& world, GameObject* hit, Vec2 pos);
    void Up(World& world, Vec2 pos);
    void Move(World& world, Vec2 pos);
    // Ends the press over `over` (the object under the release point); clicks when it is the pressed one.
    void Release(World& world, GameObject* over, Vec2 pos, bool allowClick);
    void BeginDrag(World& world, Vec2 pos);
    void RunWidgetAction(World& world, const WidgetAction& action);
    PointerEventData Event(Vec2 pos) const;
    Ref<GameObject> pressed_;   // object that took the press
    Ref<GameObject> dragging_;  // object that took the drag
    Vec2 pressPos_{};
    bool dragStarted_ = false;
    bool pointerDown_ = false;    // a press is in progress (even one that hit nothing)
    bool clickEligible_ = false;  // lost when a drag goes to another object than the press
};

}  // namespace eng
