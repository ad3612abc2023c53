/*
 * Places UI objects, loads the widget components from JSON fields and sends pointer input to them.
 * Placement starts at the canvas root and composes one affine map per level down to the object;
 * hit testing inverts those maps to bring a screen point into each object's local space. UiSystem
 * keeps the current press in its members: Down fills them, Move and BeginDrag advance the drag,
 * and Release clears them before it calls handlers. Handlers can destroy the objects involved, so
 * these are held through Ref and read again between calls.
 */
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace eng {

namespace {

// The default is widened to the three components tmpl::Vec works with, and the third is dropped
// from the result.
Vec2 Vec2Field(const nlohmann::json& j, const char* key, Vec2 def) {
    auto v = tmpl::Vec(j, key, {def.x, def.y, 0});
    return {v.x, v.y};
}

Color ColourField(const nlohmann::json& j, const char* key, Color def) {
    auto c = tmpl::Colour(j, key, {def.r, def.g, def.b, def.a});
    return {c.r, c.g, c.b, c.a};
}

// An empty path means no sprite. In a world without Resources the result is a Sprite that carries
// just its path, so the requested name is still known.
std::shared_ptr<Sprite> LoadSpriteFor(const Component& c, std::string_view path) {
    if (path.empty()) return nullptr;
    if (Resources* res = c.world().resources) return res->LoadSprite(path);
    auto s = std::make_shared<Sprite>();
    s->path = std::string(path);
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layout

Affine2D Affine2D::operator*(const Affine2D& o) const {
    // The linear part is a matrix product with this map on the left, so the order of the operands
    // matters.
    Affine2D r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // The translation of `o` goes through this map's linear part before this map's own is added.
    // With a scale of 2 and tx 10 here and a shift of 5 in `o`, the result is 2 * 5 + 10 = 20.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

bool Affine2D::Inverse(Affine2D* out) const {
    float det = a * d - b * c;
    // Written as a negated comparison so that a NaN determinant fails too. On failure `out` is
    // left untouched.
    if (!(std::fabs(det) > 1e-12f)) return false;
    Affine2D r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The inverse has to undo the translation after the linear part is inverted. For a scale of 2
    // and tx 10, r.a is 0.5 and r.tx is -5, so 20 maps back to 5, and 2 * 5 + 10 is 20 again.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    *out = r;
    return true;
}

Affine2D Affine2D::TRS(Vec2 t, float degrees, Vec2 s) {
    Affine2D m;
    // Without rotation the off-diagonal terms stay exactly 0 and no trigonometry is needed.
    if (degrees == 0) {
        m.a = s.x;
        m.d = s.y;
    } else {
        float rad = degrees * float(std::numbers::pi / 180.0);
        float cs = std::cos(rad), sn = std::sin(rad);
        // Each column is a rotated axis times its scale. For 90 degrees and a scale of (2, 1), b
        // is 2 and c is -1, so (1, 0) maps to about (0, 2).
        m.a = cs * s.x;
        m.b = sn * s.x;
        m.c = -sn * s.y;
        m.d = cs * s.y;
    }
    m.tx = t.x;
    m.ty = t.y;
    return m;
}

// Looks at the topmost ancestor alone: a Canvas further down the tree is not found, and a disabled
// one at the top still is.
Canvas* CanvasRootOf(const GameObject& obj) {
    const GameObject* root = &obj;
    while (root->Parent()) root = root->Parent();
    return root->GetComponent<Canvas>();
}

// The root's own position, scale, rotation and RectTransform play no part; the canvas scale is
// applied separately when converting to or from screen pixels.
UiPlacement PlaceRoot(const Canvas& canvas) { return {Affine2D{}, canvas.ReferenceRect()}; }

UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& child, bool transform) {
    Vec3 lp = child.LocalPosition();
    Vec2 offset{lp.x, lp.y};
    UiPlacement out;
    if (auto* rt = child.GetComponent<RectTransform>()) {
        const Rect& P = parent.rect;
        // Anchors are fractions of the parent's rectangle, in the parent's local units. For a
        // parent 1000 wide that starts at x = -500, anchors 0 and 1 give -500 and 500.
        Vec2 amin{P.x + rt->anchorMin.x * P.w, P.y + rt->anchorMin.y * P.h};
        Vec2 amax{P.x + rt->anchorMax.x * P.w, P.y + rt->anchorMax.y * P.h};
        // sizeDelta is added to the span between the anchors. With anchors together it is the size
        // itself; with the span of 1000 and a sizeDelta of -40 the width is 960.
        Vec2 size{amax.x - amin.x + rt->sizeDelta.x, amax.y - amin.y + rt->sizeDelta.y};
        // The reference point lies between the anchors at the pivot's fraction: -500 + 1000 * 0.5
        // = 0 for a centred pivot. anchoredPosition then moves it.
        Vec2 pivotPos{amin.x + (amax.x - amin.x) * rt->pivot.x + rt->anchoredPosition.x,
                      amin.y + (amax.y - amin.y) * rt->pivot.y + rt->anchoredPosition.y};
        offset = offset + pivotPos;
        // The pivot becomes the local origin, which is what makes scale and rotation turn about
        // it. A pivot of (0, 1) with size 200 by 50 gives x = 0 and y = -50, a rectangle hanging
        // down and to the right.
        out.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    } else {
        out.rect = parent.rect;
    }
    Vec3 s = child.LocalScale();
    // Without `transform`, scale and rotation are left out but the local position still counts in
    // the offset.
    Affine2D local =
        transform ? Affine2D::TRS(offset, child.LocalRotation(), {s.x, s.y}) : Affine2D::TRS(offset, 0, {1, 1});
    // The child's map runs first and the parent's after it, so a parent's scale also stretches the
    // child's offset.
    out.toCanvas = parent.toCanvas * local;
    return out;
}

bool PlaceInCanvas(const GameObject& obj, UiPlacement* out, bool transform) {
    const GameObject* parent = obj.Parent();
    if (!parent) {
        // The recursion ends at the object without a parent. A Canvas there supplies the reference
        // rectangle; without one an empty rectangle stands in, and `out` is filled although the
        // result is false.
        if (auto* canvas = obj.GetComponent<Canvas>()) {
            *out = PlaceRoot(*canvas);
            return true;
        }
        *out = PlaceChild(UiPlacement{Affine2D{}, Rect{}}, obj, transform);
        return false;
    }
    UiPlacement p;
    // The parent must be placed first, because the child's anchors are measured against its
    // rectangle. The flag is passed on so the whole chain either uses scale and rotation or leaves
    // them out.
    bool underCanvas = PlaceInCanvas(*parent, &p, transform);
    *out = PlaceChild(p, obj, transform);
    return underCanvas;
}

bool WidgetScreenCenter(const GameObject& obj, Vec2* screen) {
    Canvas* canvas = CanvasRootOf(obj);
    // Checked up front, so the result of PlaceInCanvas below needs no test.
    if (!canvas) return false;
    UiPlacement p;
    PlaceInCanvas(obj, &p);
    *screen = canvas->CanvasToScreen(p.toCanvas.Apply(p.rect.Center()));
    return true;
}

// Runs the placement backwards: screen to canvas units, then through the inverse map to local
// space. It also returns false when a zero scale on the object or above it leaves no inverse, and
// `local` is then not written.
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

// ---------------------------------------------------------------------------------------------
// Components

void RectTransform::Load(const nlohmann::json& f) {
    // Each field's current value is handed in as its default.
    anchorMin = Vec2Field(f, "anchorMin", anchorMin);
    anchorMax = Vec2Field(f, "anchorMax", anchorMax);
    pivot = Vec2Field(f, "pivot", pivot);
    anchoredPosition = Vec2Field(f, "anchoredPosition", anchoredPosition);
    sizeDelta = Vec2Field(f, "sizeDelta", sizeDelta);
}

Rect RectTransform::CanvasRect() const {
    UiPlacement p;
    PlaceInCanvas(gameObject(), &p, false);
    // Placed without scale and rotation, the map is a pure translation, so adding tx and ty
    // converts the rectangle completely.
    return {p.rect.x + p.toCanvas.tx, p.rect.y + p.toCanvas.ty, p.rect.w, p.rect.h};
}

Vec2 RectTransform::CanvasPivot() const {
    UiPlacement p;
    PlaceInCanvas(gameObject(), &p, false);
    // The pivot is the origin of local space, so the map's translation is its position.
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
    // A reference size of zero or less would make the division meaningless, so the canvas then
    // counts as unscaled.
    if (referenceWidth <= 0 || referenceHeight <= 0) return 1;
    // The smaller ratio keeps the whole reference rectangle on screen. For 1125 by 2436 on a
    // screen of 1125 by 1218 the ratios are 1 and 0.5, so the factor is 0.5.
    return std::min(float(world().screenWidth) / referenceWidth, float(world().screenHeight) / referenceHeight);
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    float k = ScaleFactor();
    // A screen size of zero gives a factor of zero; this keeps the division below finite.
    if (k <= 0) k = 1;
    // The origin moves to the screen centre and y is flipped. On a 1125 by 1218 screen with factor
    // 0.5, the top-left pixel (0, 0) becomes (-1125, 1218): the top edge of the reference
    // rectangle, but well outside its left edge at -562.5.
    return {(screen.x - float(world().screenWidth) / 2) / k, (float(world().screenHeight) / 2 - screen.y) / k};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
    float k = ScaleFactor();
    return {float(world().screenWidth) / 2 + canvas.x * k, float(world().screenHeight) / 2 - canvas.y * k};
}

void Image::Load(const nlohmann::json& f) {
    // An empty path leaves the present sprite in place; calling SetSprite with an empty path is
    // what clears it.
    if (auto path = tmpl::String(f, "sprite"); !path.empty()) SetSprite(path);
    color = ColourField(f, "color", color);
    filled = tmpl::Bool(f, "filled", filled);
    fillAmount = tmpl::Float(f, "fillAmount", fillAmount);
    raycastTarget = tmpl::Bool(f, "raycastTarget", raycastTarget);
    preserveAspect = tmpl::Bool(f, "preserveAspect", preserveAspect);
    SetEnabled(tmpl::Bool(f, "enabled", enabled()));
}

void Image::SetSprite(std::string_view path) { sprite = LoadSpriteFor(*this, path); }

void Text::Load(const nlohmann::json& f) {
    text = tmpl::String(f, "text", text);
    fontSize = tmpl::Float(f, "fontSize", fontSize);
    color = ColourField(f, "color", color);
    // The horizontal and vertical words are looked for separately in the lower-cased string, so
    // "UpperLeft" sets both. An axis with no known word keeps its value: "center" alone changes
    // hAlign and leaves vAlign.
    if (auto it = f.find("alignment"); it != f.end() && it->is_string()) {
        std::string a = it->get<std::string>();
        // The parameter is unsigned char because std::tolower is undefined for negative values
        // other than EOF.
        std::transform(a.begin(), a.end(), a.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        // Both "center middle" and Unity's "UpperLeft" / "MiddleCenter" spellings.
        if (a.find("left") != std::string::npos)
            hAlign = HAlign::Left;
        else if (a.find("right") != std::string::npos)
            hAlign = HAlign::Right;
        else if (a.find("center") != std::string::npos || a.find("centre") != std::string::npos)
            hAlign = HAlign::Center;
        if (a.find("top") != std::string::npos || a.find("upper") != std::string::npos)
            vAlign = VAlign::Top;
        else if (a.find("bottom") != std::string::npos || a.find("lower") != std::string::npos)
            vAlign = VAlign::Bottom;
        else if (a.find("middle") != std::string::npos)
            vAlign = VAlign::Middle;
    }
    // An array is a colour and also switches the outline on. A boolean switches it on or off and
    // keeps the colour; other types are ignored.
    if (auto it = f.find("outline"); it != f.end()) {
        if (it->is_array()) {
            hasOutline = true;
            outline = ColourField(f, "outline", outline);
        } else if (it->is_boolean()) {
            hasOutline = it->get<bool>();
        }
    }
    raycastTarget = tmpl::Bool(f, "raycastTarget", raycastTarget);
    SetEnabled(tmpl::Bool(f, "enabled", enabled()));
}

namespace {
// -1 marks a character that is no hex digit, which is how the tag parser finds the end of the
// digits.
int Hex(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// "<color=#rrggbb>" or "<color=#rrggbbaa>" at the start of `s`.
bool ParseOpenTag(std::string_view s, Color* out, size_t* len) {
    constexpr std::string_view head = "<color=#";
    if (!s.starts_with(head)) return false;
    size_t i = head.size();
    size_t digits = 0;
    while (i + digits < s.size() && Hex(s[i + digits]) >= 0) ++digits;
    // All hex digits in a row are counted, so a count other than six or eight rejects the tag. The
    // index is checked against the size before the character is read, which covers a string that
    // ends inside the tag.
    if ((digits != 6 && digits != 8) || i + digits >= s.size() || s[i + digits] != '>') return false;
    // Alpha starts at 1, so the six-digit form is opaque.
    float ch[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < digits / 2; ++k) ch[k] = float(Hex(s[i + 2 * k]) * 16 + Hex(s[i + 2 * k + 1])) / 255.0f;
    *out = {ch[0], ch[1], ch[2], ch[3]};
    *len = i + digits + 1;
    return true;
}
}  // namespace

// A tag's alpha is multiplied by that of `base` once, as it is pushed: 0.5 in the tag and 0.5 in
// the base give 0.25. Nested tags replace the outer colour and do not blend with it.
std::vector<TextRun> ParseRichText(std::string_view s, Color base) {
    std::vector<TextRun> out;
    std::vector<Color> stack;
    std::string cur;
    // Must run before the stack changes, since it takes the colour from the top of the stack as it
    // stands.
    auto flush = [&] {
        if (cur.empty()) return;
        bool tagged = !stack.empty();
        Color c = tagged ? stack.back() : base;
        // Equal colour alone does not merge two runs: a tagged run in the label's own colour stays
        // separate from untagged text.
        if (!out.empty() && out.back().tagged == tagged && out.back().color == c)
            out.back().text += cur;
        else
            out.push_back({cur, c, tagged});
        cur.clear();
    };
    constexpr std::string_view close = "</color>";
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            Color c;
            size_t len = 0;
            if (ParseOpenTag(s.substr(i), &c, &len)) {
                flush();
                c.a *= base.a;  // a fading label fades its coloured runs too
                stack.push_back(c);
                i += len;
                continue;
            }
            // A closing tag counts only while a colour is open; otherwise it is copied out as
            // text.
            if (!stack.empty() && s.substr(i).starts_with(close)) {
                flush();
                stack.pop_back();
                i += close.size();
                continue;
            }
        }
        cur += s[i++];
    }
    // Emits what follows the last tag. A colour left open applies to the end of the string.
    flush();
    return out;
}

// Uses the same parser as the coloured runs, so a malformed tag shows up here as text too.
std::string Text::PlainText() const {
    std::string out;
    for (auto& r : ParseRichText(text, color)) out += r.text;
    return out;
}

void Button::Load(const nlohmann::json& f) {
    interactable = tmpl::Bool(f, "interactable", interactable);
    SetEnabled(tmpl::Bool(f, "enabled", enabled()));
}

void Button::OnPointerDown(const PointerEventData&) {
    if (interactable) pressed = true;
}

// Clears the flag whatever `interactable` says, so a button made non-interactable during a press
// does not stay pressed.
void Button::OnPointerUp(const PointerEventData&) { pressed = false; }

void Button::OnPointerClick(const PointerEventData&) {
    if (!interactable || !IsActiveAndEnabled()) return;
    // A listener may remove listeners or close the screen that holds this button: call a copy, and
    // stop once the button is gone.
    Ref<Button> self(this);
    // The world and the name are fetched before any listener runs, because the members of a
    // destroyed button can no longer be read.
    World& w = world();
    std::string who = DescribeObject(&gameObject());
    auto copy = listeners_;
    // Because a copy is walked, a listener removed during this click is still called, and one
    // added is first called at the next click.
    for (auto& [id, fn] : copy) {
        if (!self.Get()) break;
        if (fn) w.Guard(who, fn);
    }
}

// Ids count upwards and are not handed out again after a removal, so an old id does not remove a
// newer listener.
int Button::AddListener(std::function<void()> fn) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

// An id that is not in the list changes nothing.
void Button::RemoveListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.first == id; }),
                     listeners_.end());
}

// ---------------------------------------------------------------------------------------------
// Pointer dispatch

namespace {

enum class Ev { Down, Up, Click, Drag };

bool Wants(const PointerHandler& h, Ev e) {
    switch (e) {
        case Ev::Down: return h.WantsDown();
        case Ev::Up: return h.WantsUp();
        case Ev::Click: return h.WantsClick();
        case Ev::Drag: return h.WantsDrag();
    }
    return false;
}

// Up goes to what was pressed even if it was hidden meanwhile, so a pressed button never stays down.
bool Takes(const PointerHandler& h, Ev e) {
    // Only the active test is waived for Up; a handler whose enabled flag is off gets no event of
    // any kind.
    return h.enabled() && Wants(h, e) && (e == Ev::Up || h.IsActiveAndEnabled());
}

bool HasHandler(const GameObject& o, Ev e) {
    for (auto& c : o.Components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && Takes(*h, e)) return true;
    return false;
}

// The nearest object from `from` upwards with a handler taking `e`.
GameObject* HandlerUp(GameObject* from, Ev e) {
    for (GameObject* o = from; o; o = o->Parent())
        if (!o->IsDestroyed() && HasHandler(*o, e)) return o;
    return nullptr;
}

// Calls `fn` on every handler of `target` taking `e`, in component order, each under the guard;
// a handler may destroy the target (or the whole screen) meanwhile.
template <class Fn>
void Send(World& world, GameObject* target, Ev e, Fn fn) {
    if (!target) return;
    // Refs are used because a handler may destroy the target or a sibling component, after which a
    // plain pointer could not be tested.
    Ref<GameObject> alive(target);
    Ref<PointerHandler> handlers[8];
    std::vector<Ref<PointerHandler>> more;
    size_t n = 0;
    for (auto& c : target->Components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && Takes(*h, e)) {
            if (n < 8)
                handlers[n++] = h;
            else
                more.emplace_back(h);
        }
    auto call = [&](const Ref<PointerHandler>& ref) {
        if (!alive.Get()) return;
        PointerHandler* h = ref.Get();
        // An earlier handler may have switched this one off since the list was made.
        if (!h || !Takes(*h, e)) return;
        world.GuardCall(target, [&] { fn(*h); });
    };
    for (size_t i = 0; i < n; ++i) call(handlers[i]);
    for (auto& r : more) call(r);
}

bool IsRaycastTarget(const GameObject& o) {
    bool hasRect = false;
    for (auto& c : o.Components()) {
        Component* p = c.get();
        if (auto* img = dynamic_cast<Image*>(p)) {
            if (img->enabled() && img->raycastTarget) return true;
        } else if (auto* t = dynamic_cast<Text*>(p)) {
            if (t->enabled() && t->raycastTarget) return true;
        } else if (dynamic_cast<RectTransform*>(p)) {
            // Remembered for the second pass: an object with no visible target part needs its own
            // rectangle to be hit through a handler.
            hasRect = true;
        }
    }
    if (!hasRect) return false;
    for (auto& c : o.Components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->enabled()) return true;
    return false;
}

bool Contains(const UiPlacement& p, Vec2 canvasPoint) {
    // Testing in local space lets the plain rectangle check serve rotated widgets as well. A map
    // without an inverse covers no area, so it counts as a miss.
    Affine2D inv;
    if (!p.toCanvas.Inverse(&inv)) return false;
    return p.rect.Contains(inv.Apply(canvasPoint));
}

// The last-drawn raycast target under the point: children from the last one back, then the node.
GameObject* HitNode(const GameObject& o, const UiPlacement& p, Vec2 pt) {
    const auto& kids = o.Children();
    for (size_t i = kids.size(); i-- > 0;) {
        const GameObject* ch = kids[i];
        // Skipping a child drops its whole subtree, so descendants of an inactive object are not
        // hit.
        if (!ch->ActiveSelf() || ch->IsDestroyed()) continue;
        if (GameObject* hit = HitNode(*ch, PlaceChild(p, *ch), pt)) return hit;
    }
    if (IsRaycastTarget(o) && Contains(p, pt)) return const_cast<GameObject*>(&o);
    return nullptr;
}

}  // namespace

std::vector<Canvas*> UiSystem::CanvasesInOrder(World& world) {
    std::vector<Canvas*> out;
    for (GameObject* r : world.Roots()) {
        if (r->IsDestroyed() || !r->ActiveSelf()) continue;
        // Canvases are taken from root objects alone, which matches the way CanvasRootOf finds
        // them.
        if (auto* c = r->GetComponent<Canvas>(); c && c->enabled()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

GameObject* UiSystem::HitTest(World& world, Vec2 screen) const {
    auto canvases = CanvasesInOrder(world);
    // Goes from the highest sortingOrder down, so the canvas drawn last gets the first chance.
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* c = canvases[i];
        if (GameObject* hit = HitNode(c->gameObject(), PlaceRoot(*c), c->ScreenToCanvas(screen))) return hit;
    }
    return nullptr;
}

// Reads the press members as they are now, so callers build the event before they reset them.
PointerEventData UiSystem::Event(Vec2 pos) const {
    PointerEventData e;
    e.position = pos;
    e.pressPosition = pressPos_;
    e.pointerPress = pressed_.Get();
    return e;
}

void UiSystem::Down(World& world, GameObject* hit, Vec2 pos) {
    // Ends the earlier press with its up and any end of drag, and no click, before the members are
    // overwritten.
    if (pointerDown_) Release(world, nullptr, pos, false);  // the release of the last press was lost
    pointerDown_ = true;
    pressPos_ = pos;
    dragStarted_ = false;
    clickEligible_ = true;
    pressed_.Reset();
    dragging_.Reset();
    // pointerDown_ is already set, so a press on empty space still lasts until its up.
    if (!hit) return;
    // As Unity does: the press goes to the nearest down handler, else to the nearest click handler;
    // the drag handler is chosen now too.
    GameObject* down = HandlerUp(hit, Ev::Down);
    GameObject* click = HandlerUp(hit, Ev::Click);
    // Stored before OnPointerDown is sent, so a handler that destroys its object lets
    // OnObjectDestroyed clear these refs.
    pressed_ = down ? down : click;
    dragging_ = HandlerUp(hit, Ev::Drag);
    if (down) {
        PointerEventData e = Event(pos);
        Send(world, down, Ev::Down, [&e](PointerHandler& h) { h.OnPointerDown(e); });
    }
}

void UiSystem::BeginDrag(World& world, Vec2 pos) {
    dragStarted_ = true;
    GameObject* drag = dragging_.Get();
    // A drag taken by another object than the press ends the press: no click at the release.
    if (GameObject* press = pressed_.Get(); press && press != drag) {
        PointerEventData e = Event(pos);
        // Cleared before the up is sent, so a release from inside the handler does not repeat it.
        // The event built above still names the pressed object.
        pressed_.Reset();
        clickEligible_ = false;
        Send(world, press, Ev::Up, [&e](PointerHandler& h) { h.OnPointerUp(e); });
    }
    if ((drag = dragging_.Get())) {
        PointerEventData e = Event(pos);
        Send(world, drag, Ev::Drag, [&e](PointerHandler& h) { h.OnBeginDrag(e); });
    }
}

void UiSystem::Move(World& world, Vec2 pos) {
    if (!pointerDown_ || !dragging_.Get()) return;
    if (!dragStarted_) {
        float dx = pos.x - pressPos_.x, dy = pos.y - pressPos_.y;
        // With a threshold of 10, a move of (6, 7) gives 85 and is held back, while (6, 8) gives
        // 100 and starts the drag.
        if (dx * dx + dy * dy < kDragThreshold * kDragThreshold) return;
        BeginDrag(world, pos);
    }
    // Checked again because the up or begin handler may have destroyed the drag object or ended
    // the press.
    if (GameObject* drag = dragging_.Get()) {
        PointerEventData e = Event(pos);
        Send(world, drag, Ev::Drag, [&e](PointerHandler& h) { h.OnDrag(e); });
    }
}

void UiSystem::Release(World& world, GameObject* over, Vec2 pos, bool allowClick) {
    if (!pointerDown_) return;
    // The event and the local copies must be taken before the reset below; everything after it
    // works from them. Clearing first lets a handler start a new press without this release wiping
    // it.
    PointerEventData e = Event(pos);
    Ref<GameObject> press = pressed_, drag = dragging_, overRef(over);
    bool dragged = dragStarted_;
    bool eligible = clickEligible_;
    pointerDown_ = false;
    dragStarted_ = false;
    clickEligible_ = false;
    pressed_.Reset();
    dragging_.Reset();
    if (GameObject* p = press.Get()) Send(world, p, Ev::Up, [&e](PointerHandler& h) { h.OnPointerUp(e); });
    // Unity's rule: the click fires when the release is over the object that took the press.
    if (allowClick && eligible && press.Get())
        if (GameObject* o = overRef.Get())
            if (GameObject* target = HandlerUp(o, Ev::Click); target && press.Is(target))
                Send(world, target, Ev::Click, [&e](PointerHandler& h) { h.OnPointerClick(e); });
    // Comes after the up and click, and only for a drag that really began. Its object may have
    // been destroyed by then, so the ref is read again.
    if (dragged)
        if (GameObject* d = drag.Get()) Send(world, d, Ev::Drag, [&e](PointerHandler& h) { h.OnEndDrag(e); });
}

void UiSystem::Up(World& world, Vec2 pos) {
    if (!pointerDown_) return;
    // The object under the pointer is found before the up handler can move or hide anything.
    Release(world, HitTest(world, pos), pos, true);
}

void UiSystem::RunWidgetAction(World& world, const WidgetAction& a) {
    GameObject* o = world.Find("Canvas/" + a.path);
    if (!o) o = world.Find("DynamicCanvas/" + a.path);
    if (!o) o = world.Find(a.path);
    if (!o) {
        log::Warning("widget action: no widget at \"" + a.path + "\"");
        return;
    }
    Vec2 centre;
    if (!o->ActiveInHierarchy() || !WidgetScreenCenter(*o, &centre)) {
        log::Warning("widget action: \"" + a.path + "\" is not a shown widget");
        return;
    }
    switch (a.kind) {
        // The press and release share one point, so no drag starts between them. The widget is
        // passed as the hit directly, whatever may cover it.
        case WidgetAction::Kind::Click:
            Down(world, o, centre);
            Release(world, o, centre, true);
            break;
        case WidgetAction::Kind::Press: Down(world, o, centre); break;
        case WidgetAction::Kind::Release:
            if (pointerDown_) {
                // As a real pointer: released over the widget it pressed, it clicks.
                Release(world, o, centre, true);
            } else if (GameObject* up = HandlerUp(o, Ev::Up)) {
                PointerEventData e;
                e.position = e.pressPosition = centre;
                Send(world, up, Ev::Up, [&e](PointerHandler& h) { h.OnPointerUp(e); });
            }
            break;
        // Calls the drag handlers directly and leaves the press members as they are. pressPosition
        // stays at the widget's centre while position moves to the target, which is given in
        // canvas units.
        case WidgetAction::Kind::Drag: {
            GameObject* target = HandlerUp(o, Ev::Drag);
            if (!target) {
                log::Warning("widget action: \"" + a.path + "\" takes no drag");
                return;
            }
            Canvas* canvas = CanvasRootOf(*o);
            PointerEventData e;
            e.position = e.pressPosition = centre;
            Send(world, target, Ev::Drag, [&e](PointerHandler& h) { h.OnBeginDrag(e); });
            e.position = canvas->CanvasToScreen(a.to);
            Send(world, target, Ev::Drag, [&e](PointerHandler& h) { h.OnDrag(e); });
            Send(world, target, Ev::Drag, [&e](PointerHandler& h) { h.OnEndDrag(e); });
            break;
        }
    }
}

void UiSystem::OnPhase(StepPhase phase, World& world) {
    if (phase != StepPhase::Input) return;
    // Pointer events are handled before scripted actions, so an action meets the press state the
    // pointer left behind.
    const auto& pointer = world.input().PointerEvents();
    for (size_t i = 0; i < pointer.size(); ++i) {
        PointerInput ev = pointer[i];
        switch (ev.kind) {
            case PointerInput::Kind::Down: Down(world, HitTest(world, ev.pos), ev.pos); break;
            case PointerInput::Kind::Move: Move(world, ev.pos); break;
            case PointerInput::Kind::Up: Up(world, ev.pos); break;
        }
    }
    const auto& actions = world.input().WidgetActions();
    for (size_t i = 0; i < actions.size(); ++i) {
        WidgetAction a = actions[i];
        RunWidgetAction(world, a);
    }
}

void UiSystem::OnObjectDestroyed(GameObject& obj) {
    if (pressed_.Is(&obj)) pressed_.Reset();
    if (dragging_.Is(&obj)) {
        dragging_.Reset();
        // The drag is over with its object, so the release sends no end of drag for it.
        // pointerDown_ stays set until the up.
        dragStarted_ = false;
    }
}

}  // namespace eng
