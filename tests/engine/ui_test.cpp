/*
 * Builds small worlds in code and checks the UI layer from layout to input: rectangles worked out
 * from anchors, pixels turned into canvas units and back, hit testing, pointer and widget-action
 * dispatch, colour tags and loading from JSON. The input tests queue events on the world and then
 * call Step, which delivers them in the order queued; until then nothing reaches a widget.
 * Recording widgets write what they receive into one shared journal, so a single comparison checks
 * both who got an event and in what order. Layout and hit-test queries need no Step and answer
 * from the fields as they stand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Ui.h"

using namespace eng;

namespace {

// Floats between 2048 and 4096 lie about 0.00024 apart, so exact comparison of screen-sized
// coordinates would fail on rounding alone. This allows about four such steps.
constexpr float kEps = 1e-3f;

// x and y are the lower-left corner, with y growing upwards. The checks are non-fatal, so a wrong
// rectangle reports all its wrong numbers at once.
void ExpectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, kEps);
    EXPECT_NEAR(r.y, want.y, kEps);
    EXPECT_NEAR(r.w, want.w, kEps);
    EXPECT_NEAR(r.h, want.h, kEps);
}

// The canvas is a root object; widgets become part of it by being created below it.
GameObject* MakeCanvas(World& w, const std::string& name, int sortingOrder = 0) {
    auto* o = w.CreateObject(name);
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

// Anchors and pivot stay at the component's defaults, and the tests count on those being the
// centre: pos (50, 0) with width 300 covers x from -100 to 200. Tests that need other anchors set
// them on the returned transform.
RectTransform* MakeRect(World& w, const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    auto* o = w.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// A widget that records every pointer event it takes into a shared journal.
struct Recorder : PointerHandler {
    // Not owned, and Note uses it unchecked, so it must be set before the first event arrives.
    std::vector<std::string>* journal = nullptr;
    std::string id;
    // Which kinds this widget accepts. Refusing a kind lets the event go to an ancestor that takes
    // it; drag covers begin, drag and end together.
    bool down = true, up = true, click = true, drag = true;
    // Copies of this widget's own events in order of arrival. The journal is separate, so a test
    // that indexes from zero after a reset has to clear both.
    std::vector<PointerEventData> events;
    bool WantsClick() const override { return click; }
    bool WantsDown() const override { return down; }
    bool WantsUp() const override { return up; }
    bool WantsDrag() const override { return drag; }
    // Writes "id:what" to the shared journal, which gives one order across widgets, and keeps the
    // event's data for closer checks.
    void Note(const char* what, const PointerEventData& e) {
        journal->push_back(id + ":" + what);
        events.push_back(e);
    }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnBeginDrag(const PointerEventData& e) override { Note("begin", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Note("end", e); }
};

// Keeps the address of j, so j must outlive the last event that can reach the recorder. The widget
// starts out accepting all kinds.
Recorder* AddRecorder(GameObject* o, std::vector<std::string>& j, std::string id) {
    auto* r = o->AddComponent<Recorder>();
    r->journal = &j;
    r->id = std::move(id);
    return r;
}

// A UI world at the reference size: one canvas, pointer dispatch installed, screen = canvas units
// offset by the centre (x right, y down).
struct UiWorld {
    World w;
    GameObject* canvas;
    UiWorld() {
        // Pointer dispatch is one of the systems that Step runs, so without this the queued input
        // would reach no widget.
        InstallEngineSystems(w);
        canvas = MakeCanvas(w, "Canvas");
    }
    // Canvas y grows upwards and screen y downwards, hence the minus: (20, 0) becomes (582.5,
    // 1218). It holds only at scale 1; tests with another screen size use CanvasToScreen.
    static Vec2 Screen(Vec2 canvasPoint) { return {1125 / 2.0f + canvasPoint.x, 2436 / 2.0f - canvasPoint.y}; }
    // Only queues the event; a Step must follow before any handler sees it. Without an id the
    // event comes from the mouse.
    void Pointer(PointerInput::Kind k, Vec2 canvasPoint, PointerId id = kMousePointer) {
        w.input().QueuePointer({k, Screen(canvasPoint), id});
    }
    // Dereferences the lookup unchecked, which relies on the constructor having installed the
    // systems.
    UiSystem& ui() { return *w.GetSystem<UiSystem>(); }
};

}  // namespace

TEST(RectLayout, AnchorsPivotAndPassThrough) {
    World w;
    auto* canvas = MakeCanvas(w, "Canvas");
    // Full-screen panel inset by 50 on every side.
    auto* panel = MakeRect(w, "panel", canvas, {0, 0}, {-100, -100});
    // With the anchors apart, sizeDelta is added to the span between them: 1125 - 100 = 1025 wide
    // and 2436 - 100 = 2336 high, centred on the canvas origin.
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 1};
    ExpectRect(panel->CanvasRect(), {-512.5f, -1168, 1025, 2336});

    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect want;  // in canvas units
    };
    // The expected values are relative to the panel, not the whole canvas. For the top-left case
    // the anchor is the panel's corner (-512.5, 1168), the offset (10, -10) puts the pivot at
    // (-502.5, 1158), and as the pivot is the top edge, the bottom lies 50 lower at 1108. In the
    // last case the anchors span half of 1025, so 512.5 wide from -256.25, and pos.x shifts that
    // by 5.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, -20}, {200, 100}, {-50, -70, 200, 100}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {-502.5f, 1108, 100, 50}},
        {"bottom-right corner, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {80, 40}, {432.5f, -1168, 80, 40}},
        {"stretch across the top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-20, 120}, {-502.5f, 1048, 1005, 120}},
        {"pivot position follows the anchors",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {0, 0.5f},
         {5, 0},
         {0, 10},
         {-256.25f + 5, -5, 512.5f, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = MakeRect(w, c.name, &panel->gameObject(), c.pos, c.size);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        // The anchors were written after the object was made and no Step has run, so the rectangle
        // has to be worked out from the current fields.
        ExpectRect(rt->CanvasRect(), c.want);
        // The pivot in canvas units is the lower-left corner plus the pivot fraction of the size:
        // 1108 + 1 * 50 = 1158 for the top-left case.
        Vec2 pv = rt->CanvasPivot();
        EXPECT_NEAR(pv.x, c.want.x + c.pivot.x * c.want.w, kEps);
        EXPECT_NEAR(pv.y, c.want.y + c.pivot.y * c.want.h, kEps);
        // Local space has its origin at the pivot, so the same case gives (0, -50, 100, 50).
        Rect local = rt->LocalRect();
        ExpectRect(local, {-c.pivot.x * c.want.w, -c.pivot.y * c.want.h, c.want.w, c.want.h});
    }

    // An object without a RectTransform passes the panel's rectangle through, offset by its position.
    auto* holder = w.CreateObject("holder", &panel->gameObject());
    holder->SetLocalPosition({30, 40, 0});
    // Stretched with no size change, it takes exactly the rectangle it is offered, so any shift or
    // resizing by the holder shows directly in the result.
    auto* inner = MakeRect(w, "inner", holder, {0, 0}, {0, 0});
    inner->anchorMin = {0, 0};
    inner->anchorMax = {1, 1};
    ExpectRect(inner->CanvasRect(), {-512.5f + 30, -1168 + 40, 1025, 2336});
}

TEST(Canvas, ScaleToFitKeepsTheReferenceCentred) {
    struct Case {
        int w, h;
        float scale;
    };
    // The smaller of the two axis ratios wins. For 540x1170 these are 540 / 1125 = 0.48 and 1170 /
    // 2436 = 0.4803; turned on its side, the height decides.
    const Case cases[] = {{1125, 2436, 1.0f}, {540, 1170, 0.48f}, {2436, 1125, 1125.0f / 2436.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        World w;
        w.screenWidth = c.w;
        w.screenHeight = c.h;
        auto* canvas = MakeCanvas(w, "Canvas")->GetComponent<Canvas>();
        // Tighter than kEps on purpose: 0.48 and 0.4803 differ by only 0.0003, so the wider
        // tolerance would accept the wrong axis.
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        Vec2 centre = canvas->ScreenToCanvas({c.w / 2.0f, c.h / 2.0f});
        EXPECT_NEAR(centre.x, 0, kEps);
        EXPECT_NEAR(centre.y, 0, kEps);
        // The reference rectangle's corners fit inside the screen, touching it on one axis.
        Vec2 tl = canvas->CanvasToScreen({-1125 / 2.0f, 2436 / 2.0f});
        // The top corner has positive canvas y and the bottom one negative, while on the screen
        // the top has the smaller y.
        Vec2 br = canvas->CanvasToScreen({1125 / 2.0f, -2436 / 2.0f});
        EXPECT_GE(tl.x, -kEps);
        EXPECT_GE(tl.y, -kEps);
        EXPECT_LE(br.x, c.w + kEps);
        EXPECT_LE(br.y, c.h + kEps);
        // At 540x1170 the width matches and the height comes to 2436 * 0.48 = 1169.28, which
        // leaves 0.36 pixels above and below. Either axis may be the one that touches.
        EXPECT_TRUE(std::fabs(br.x - tl.x - float(c.w)) < 0.01f || std::fabs(br.y - tl.y - float(c.h)) < 0.01f);
        // A point off the centre with unlike signs shows a flipped axis or a lost offset, which
        // the centre alone would hide.
        Vec2 back = canvas->ScreenToCanvas(canvas->CanvasToScreen({123, -456}));
        EXPECT_NEAR(back.x, 123, kEps);
        EXPECT_NEAR(back.y, -456, kEps);
    }
}

// The screen scale, position, rotation and object scale all differ from their neutral values, so
// leaving out any one of them changes the answer.
TEST(ScreenPointToLocal, InvertsPositionRotationAndScale) {
    World w;
    w.screenWidth = 540;
    w.screenHeight = 1170;  // scale 0.48
    auto* canvas = MakeCanvas(w, "Canvas");
    auto* root = MakeRect(w, "root", canvas, {100, 200}, {400, 400});
    // A quarter turn takes local +x to canvas +y. Undone in the wrong direction, the point below
    // would come out at x = -10 instead of 10.
    root->gameObject().SetLocalRotation(90);
    root->gameObject().SetLocalScale({2, 2, 1});
    auto* c = canvas->GetComponent<Canvas>();
    // Local (10, 0) sits at canvas (100, 200) + rotate90(2 * (10, 0)) = (100, 220).
    Vec2 local;
    // Fatal on failure, because local has no value to compare unless the call succeeds.
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*root, c->CanvasToScreen({100, 220}), nullptr, &local));
    EXPECT_NEAR(local.x, 10, kEps);
    EXPECT_NEAR(local.y, 0, kEps);

    // With no canvas above it there is nothing to convert through, and the result tells the caller
    // so.
    auto* stray = w.CreateObject("stray")->AddComponent<RectTransform>();
    EXPECT_FALSE(ScreenPointToLocalPointInRectangle(*stray, {0, 0}, nullptr, &local));
}

TEST(HitTest, TopmostActiveRaycastTargetWins) {
    UiWorld u;
    auto* under = MakeRect(u.w, "under", u.canvas, {0, 0}, {300, 300});
    under->gameObject().AddComponent<Image>();
    auto* over = MakeRect(u.w, "over", u.canvas, {50, 0}, {300, 300});
    auto* overImg = over->gameObject().AddComponent<Image>();
    auto* label = MakeRect(u.w, "label", &over->gameObject(), {0, 0}, {100, 100});
    label->gameObject().AddComponent<Text>();  // text takes no hits by default

    // Across x, under covers -150 to 150, over covers -100 to 200 and label, centred on over,
    // covers 0 to 100. So 20 lies in all three and -120 only in the first.
    Vec2 both = UiWorld::Screen({20, 0}), onlyUnder = UiWorld::Screen({-120, 0});
    // Of two siblings the later one is on top. The label lies higher still but lets the hit
    // through.
    EXPECT_EQ(u.ui().HitTest(u.w, both), &over->gameObject());
    EXPECT_EQ(u.ui().HitTest(u.w, onlyUnder), &under->gameObject());
    // Empty canvas gives null: the canvas object itself is not a target.
    EXPECT_EQ(u.ui().HitTest(u.w, UiWorld::Screen({0, 500})), nullptr);

    // Switching the target off makes the image transparent to hits rather than blocking what lies
    // beneath.
    overImg->raycastTarget = false;
    EXPECT_EQ(u.ui().HitTest(u.w, both), &under->gameObject());
    overImg->raycastTarget = true;
    // Inactive objects drop out of hit testing while their raycastTarget stays set, so switching
    // back on restores them.
    over->gameObject().SetActive(false);
    EXPECT_EQ(u.ui().HitTest(u.w, both), &under->gameObject());
    over->gameObject().SetActive(true);
    // Once it takes hits, a child wins over its own parent.
    label->gameObject().GetComponent<Text>()->raycastTarget = true;
    EXPECT_EQ(u.ui().HitTest(u.w, both), &label->gameObject());

    // A canvas with a higher sorting order is on top, even if made first.
    auto* popup = MakeCanvas(u.w, "Popup", 5);
    popup->SetSiblingIndex(0);
    // Covers -25 to 25, so the shared test point at 20 is inside it until it is scaled.
    auto* mask = MakeRect(u.w, "mask", popup, {0, 0}, {50, 50});
    mask->gameObject().AddComponent<Image>();
    EXPECT_EQ(u.ui().HitTest(u.w, both), &mask->gameObject());
    // A shrunken widget is hit only inside its drawn (scaled) rectangle.
    mask->gameObject().SetLocalScale({0.5f, 0.5f, 1});
    // Half scale leaves -12.5 to 12.5: 20 now falls through to the label, while 10 still hits.
    EXPECT_EQ(u.ui().HitTest(u.w, UiWorld::Screen({20, 0})), &label->gameObject());
    EXPECT_EQ(u.ui().HitTest(u.w, UiWorld::Screen({10, 0})), &mask->gameObject());
}

TEST(PointerDispatch, ClickBubblesToTheParentHandlerAndNeedsTheReleaseOverIt) {
    UiWorld u;
    std::vector<std::string> j;
    auto* btn = MakeRect(u.w, "btn", u.canvas, {0, 0}, {200, 100});
    AddRecorder(&btn->gameObject(), j, "btn");
    auto* icon = MakeRect(u.w, "icon", &btn->gameObject(), {0, 0}, {80, 80});
    icon->gameObject().AddComponent<Image>();  // the hit lands on the icon, the events on the button

    u.Pointer(PointerInput::Kind::Down, {10, 10});
    // Press and release go into separate Steps, so the press has to be remembered from one frame
    // to the next.
    u.w.Step();
    // Still over the icon, and so over the button. The two points are about 32 units apart, yet
    // without a Move event no drag begins and the click stands.
    u.Pointer(PointerInput::Kind::Up, {-20, 0});
    u.w.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"btn:down", "btn:up", "btn:click"}));

    // Released off the button: up, but no click.
    j.clear();
    // Both events go into one Step this time. The button reaches only 50 units up, so the release
    // at 400 is well outside it.
    u.Pointer(PointerInput::Kind::Down, {0, 0});
    u.Pointer(PointerInput::Kind::Up, {0, 400});
    u.w.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"btn:down", "btn:up"}));
    auto* rec = btn->gameObject().GetComponent<Recorder>();
    // The press belongs to the object that handled it, not to the icon that was hit.
    EXPECT_EQ(rec->events.back().pointerPress, &btn->gameObject());
    // The release still carries the place where the press began.
    EXPECT_NEAR(rec->events.back().pressPosition.x, UiWorld::Screen({0, 0}).x, kEps);
}

TEST(PointerDispatch, DragStartsPastTheThresholdAndGoesToTheNearestDragHandler) {
    UiWorld u;
    std::vector<std::string> j;
    auto* panel = MakeRect(u.w, "panel", u.canvas, {0, 0}, {600, 600});
    auto* panelRec = AddRecorder(&panel->gameObject(), j, "panel");
    // The panel takes only drags and the button everything else, so one press has two interested
    // objects: the button for down, up and click, and its parent for the drag.
    panelRec->click = panelRec->down = panelRec->up = false;
    auto* btn = MakeRect(u.w, "btn", &panel->gameObject(), {0, 0}, {200, 100});
    auto* btnRec = AddRecorder(&btn->gameObject(), j, "btn");
    btnRec->drag = false;

    u.Pointer(PointerInput::Kind::Down, {0, 0});
    u.Pointer(PointerInput::Kind::Move, {5, 0});  // within the threshold
    u.w.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"btn:down"}));
    // This one Move crosses the threshold and causes three entries: the button's early up, then
    // the panel's begin and its first drag. The next Move adds only a drag.
    u.Pointer(PointerInput::Kind::Move, {30, 0});
    u.Pointer(PointerInput::Kind::Move, {40, 0});
    u.Pointer(PointerInput::Kind::Up, {40, 0});
    u.w.Step();
    // The drag taken by the panel ends the button's press: no click at the release.
    EXPECT_EQ(j,
              (std::vector<std::string>{"btn:down", "btn:up", "panel:begin", "panel:drag", "panel:drag", "panel:end"}));
    // The end event carries the place of release, not that of the last crossing or the press.
    EXPECT_NEAR(panelRec->events.back().position.x, UiWorld::Screen({40, 0}).x, kEps);

    // One object taking press, drag and click keeps its click when released over itself.
    j.clear();
    // Now press and drag belong to the same object, so nothing cuts the press short. At y = 30 the
    // release is still inside the half height of 50, and it gives up, click and end in that order.
    btnRec->drag = true;
    u.Pointer(PointerInput::Kind::Down, {0, 0});
    u.Pointer(PointerInput::Kind::Move, {0, 30});
    u.Pointer(PointerInput::Kind::Up, {0, 30});
    u.w.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"btn:down", "btn:begin", "btn:drag", "btn:up", "btn:click", "btn:end"}));
}

TEST(PointerDispatch, EveryFingerHasAPressOfItsOwnAndTheMouseIsOneMorePointer) {
    UiWorld u;
    std::vector<std::string> j;
    auto* left = MakeRect(u.w, "left", u.canvas, {-300, 0}, {200, 200});
    auto* right = MakeRect(u.w, "right", u.canvas, {300, 0}, {200, 200});
    AddRecorder(&left->gameObject(), j, "left");
    auto* rightRec = AddRecorder(&right->gameObject(), j, "right");
    using K = PointerInput::Kind;

    // A second finger goes down while the first holds, and lifts first: neither ends the other.
    u.Pointer(K::Down, {-300, 0}, 0);
    u.w.Step();
    u.Pointer(K::Down, {300, 0}, 7);
    u.w.Step();
    // Both presses are held at once, each under its own id; 0 is an ordinary finger id, distinct
    // from the mouse.
    EXPECT_EQ(u.ui().PointersDown(), 2u);
    u.Pointer(K::Up, {300, 0}, 7);
    u.w.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"left:down", "right:down", "right:up", "right:click"}));
    // Handlers can tell the fingers apart by the id carried in the event.
    EXPECT_EQ(rightRec->events.back().pointerId, 7);
    u.Pointer(K::Move, {-295, 0}, 0);  // within the threshold: still the same press
    u.Pointer(K::Up, {-295, 0}, 0);
    u.w.Step();
    EXPECT_EQ(
        j, (std::vector<std::string>{"left:down", "right:down", "right:up", "right:click", "left:up", "left:click"}));

    // The mouse beside a finger; a finger's lost release is ended by its own next press only.
    j.clear();
    u.Pointer(K::Down, {-300, 0}, 3);
    u.Pointer(K::Down, {300, 0});  // the mouse
    // Finger 3 is still held, so its old press is closed with an up before the new down. That up
    // brings no click, although it happens over the widget, and the mouse's press is untouched.
    u.Pointer(K::Down, {-300, 0}, 3);
    u.w.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"left:down", "right:down", "left:up", "left:down"}));
    u.Pointer(K::Move, {300, 300}, 3);  // finger 3 drags off, the mouse stays
    u.Pointer(K::Up, {300, 0});
    // The left widget took both press and drag, so its up waits for the real release. At (300,
    // 300) no widget is under the finger, hence up and end without a click.
    u.Pointer(K::Up, {300, 300}, 3);
    u.w.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"left:down", "right:down", "left:up", "left:down", "left:begin", "left:drag",
                                           "right:up", "right:click", "left:up", "left:end"}));
    // The press that was replaced must not stay in the count either.
    EXPECT_EQ(u.ui().PointersDown(), 0u);
}

TEST(Button, ListenersRunInOrderFromACopyAndTheButtonDimsWhilePressed) {
    UiWorld u;
    // The button sits inside a full-size screen object, so a listener can destroy the button's
    // parent rather than the button alone.
    auto* screen = MakeRect(u.w, "Screen", u.canvas, {0, 0}, {0, 0});
    screen->anchorMin = {0, 0};
    screen->anchorMax = {1, 1};
    auto* btnObj = MakeRect(u.w, "ok", &screen->gameObject(), {0, 0}, {300, 120});
    btnObj->gameObject().AddComponent<Image>();
    auto* btn = btnObj->gameObject().AddComponent<Button>();
    std::vector<std::string> calls;
    // Captured by reference, because the first listener is written before the second one's id
    // exists. The id is filled in well before the click.
    int second = 0;
    btn->AddListener([&] {
        calls.push_back("first");
        btn->RemoveListener(second);  // still called this time: the click runs a copy
        // Eight additions make it likely that a growing list moves its storage, which would break
        // a walk over the live list.
        for (int i = 0; i < 8; ++i) btn->AddListener([&] { calls.push_back("late"); });  // next time only
        // The object is gone only after the running click: the second listener still gets its
        // call. Contrast World::Clear in the next test.
        u.w.Destroy(&screen->gameObject());  // the screen closes itself from its own button
    });
    second = btn->AddListener([&] { calls.push_back("second"); });

    u.Pointer(PointerInput::Kind::Down, {0, 0});
    u.w.Step();
    // The pressed state lasts between frames. btn is not read after the next Step, since that
    // click takes its object away.
    EXPECT_TRUE(btn->pressed);
    u.Pointer(PointerInput::Kind::Up, {0, 0});
    u.w.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(u.w.Find("Canvas/Screen"), nullptr);
    // The pointer goes on with nothing pressed.
    u.Pointer(PointerInput::Kind::Down, {0, 0});
    u.Pointer(PointerInput::Kind::Up, {0, 0});
    u.w.Step();
    EXPECT_EQ(calls.size(), 2u);
}

// Where Destroy lets the running click finish, Clear frees the button at once, so the remaining
// listeners in the copy must not be called.
TEST(Button, StopsCallingOnceTheButtonIsFreed) {
    World w;
    auto* canvas = MakeCanvas(w, "Canvas");
    auto* btn = MakeRect(w, "b", canvas, {0, 0}, {10, 10})->gameObject().AddComponent<Button>();
    int calls = 0;
    // The counter and the world live in the test and not in the button, so the listener may use
    // them while the button is being freed.
    btn->AddListener([&] {
        ++calls;
        w.Clear();  // frees the button while its listeners run
    });
    btn->AddListener([&] { ++calls; });
    // Called directly, as this world has no systems installed to dispatch a pointer.
    btn->OnPointerClick({});
    EXPECT_EQ(calls, 1);
}

TEST(WidgetActions, ResolveByPathAndDispatchLikeThePointer) {
    UiWorld u;
    // Output to stderr is a global switch, so it is turned back on at the end; the capture is what
    // the test reads.
    log::SetStderr(false);
    log::Capture cap;
    std::vector<std::string> j;
    auto* screen = MakeRect(u.w, "MainUI", u.canvas, {0, 0}, {1125, 2436});
    // The offsets add up through the parents: (300, -200) + (10, 20) puts the button's centre at
    // (310, -180).
    auto* btn =
        MakeRect(u.w, "btnStop", &MakeRect(u.w, "right", &screen->gameObject(), {300, -200}, {200, 200})->gameObject(),
                 {10, 20}, {100, 100});
    auto* rec = AddRecorder(&btn->gameObject(), j, "stop");
    auto* dyn = MakeCanvas(u.w, "DynamicCanvas");
    AddRecorder(&MakeRect(u.w, "tip", dyn, {0, 0}, {50, 50})->gameObject(), j, "tip");
    auto* other = MakeCanvas(u.w, "Other");
    AddRecorder(&MakeRect(u.w, "x", other, {0, 0}, {50, 50})->gameObject(), j, "x");

    // Only queues the action. The point is given in canvas units and matters just for drags.
    auto act = [&](WidgetAction::Kind k, std::string path, Vec2 to = {}) {
        u.w.input().QueueWidgetAction({k, std::move(path), to});
    };
    // Widgets below Canvas and DynamicCanvas are named without their canvas, but the one below
    // Other needs the canvas name in front.
    act(WidgetAction::Kind::Click, "MainUI/right/btnStop");
    act(WidgetAction::Kind::Click, "tip");
    act(WidgetAction::Kind::Click, "Other/x");
    // An unknown path gives no events; its name goes to the log and the other actions are
    // unaffected.
    act(WidgetAction::Kind::Click, "MainUI/nope");
    u.w.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"stop:down", "stop:up", "stop:click", "tip:down", "tip:up", "tip:click",
                                           "x:down", "x:up", "x:click"}));
    EXPECT_TRUE(cap.Contains("MainUI/nope"));
    // Events carry the widget centre in screen pixels.
    Vec2 centre = UiWorld::Screen({310, -180});
    EXPECT_NEAR(rec->events[0].position.x, centre.x, kEps);
    EXPECT_NEAR(rec->events[0].position.y, centre.y, kEps);

    j.clear();
    rec->events.clear();
    // Press and release are separate actions in separate frames, so the press is held in between
    // just as a finger's would be.
    act(WidgetAction::Kind::Press, "MainUI/right/btnStop");
    u.w.Step();
    act(WidgetAction::Kind::Release, "MainUI/right/btnStop");
    u.w.Step();
    // A drag action is complete in itself: it begins at the widget's centre, moves to the given
    // point and ends, with no down or up recorded.
    act(WidgetAction::Kind::Drag, "MainUI/right/btnStop", {-100, 120});
    u.w.Step();
    // A release over the pressed widget clicks, as a real pointer's does (recordings replay as played).
    EXPECT_EQ(j,
              (std::vector<std::string>{"stop:down", "stop:up", "stop:click", "stop:begin", "stop:drag", "stop:end"}));
    ASSERT_EQ(rec->events.size(), 6u);
    // Takes out the click, which leaves down, up, begin, drag, end; index 2 is then the begin and
    // index 3 the drag.
    rec->events.erase(rec->events.begin() + 2);
    EXPECT_NEAR(rec->events[2].position.x, centre.x, kEps);
    Vec2 to = UiWorld::Screen({-100, 120});
    EXPECT_NEAR(rec->events[3].position.x, to.x, kEps);
    EXPECT_NEAR(rec->events[3].position.y, to.y, kEps);
    log::SetStderr(true);
}

TEST(RichText, ColourTagsSplitRunsAndPlainTextDropsThem) {
    // Half-transparent, so that a run which ignores the label's own alpha can be told apart.
    const Color base{0.5f, 0.5f, 0.5f, 0.5f};
    struct Case {
        const char* text;
        std::string plain;
        std::vector<std::pair<std::string, bool>> runs;  // text, tagged
    };
    // Tags nest: after the inner one closes, "d" is back inside the outer and still tagged. Four
    // hex digits are no colour, so that text stays whole, closing tag included. A tag left open
    // runs to the end, and empty text gives no runs at all.
    const Case cases[] = {
        {"攻击力<color=#ff0000>+20</color>", "攻击力+20", {{"攻击力", false}, {"+20", true}}},
        {"<color=#00ff0080>绿</color><color=#0000ff>蓝</color>", "绿蓝", {{"绿", true}, {"蓝", true}}},
        {"a<color=#ff0000>b<color=#00ff00>c</color>d</color>e",
         "abcde",
         {{"a", false}, {"b", true}, {"c", true}, {"d", true}, {"e", false}}},
        {"<color=#ff00>x</color> <b>", "<color=#ff00>x</color> <b>", {{"<color=#ff00>x</color> <b>", false}}},
        {"<color=#ffffff>unclosed", "unclosed", {{"unclosed", true}}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto runs = ParseRichText(c.text, base);
        // Fatal, because the loop below indexes both lists by the same count.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first);
            EXPECT_EQ(runs[i].tagged, c.runs[i].second);
            // Text outside the tags takes the base colour unchanged, alpha included.
            if (!runs[i].tagged) {
                EXPECT_EQ(runs[i].color, base);
            }
        }
        World w;
        auto* t = w.CreateObject("t")->AddComponent<Text>();
        t->text = c.text;
        EXPECT_EQ(t->PlainText(), c.plain);
    }
    auto runs = ParseRichText("<color=#00ff0080>绿</color>", base);
    EXPECT_NEAR(runs[0].color.g, 1, kEps);
    EXPECT_NEAR(runs[0].color.r, 0, kEps);
    // The tag's alpha multiplies the base's: 0x80 is 128, so 128 / 255 * 0.5 is about 0.25.
    EXPECT_NEAR(runs[0].color.a, 128 / 255.0f * 0.5f, kEps);  // a fading label fades its runs
}

TEST(Templates, UiComponentsLoadTheirFields) {
    // Fills the registry by name; the lookups and Create calls below depend on it.
    RegisterEngineComponents();
    auto& reg = ComponentRegistry::Get();
    for (const char* name : {"SpriteRenderer", "Camera", "RectTransform", "Canvas", "Image", "Text", "Button"})
        EXPECT_TRUE(reg.Has(name)) << name;
    World w;
    auto* o = w.CreateObject("o");
    // The registry hands out components by name, so the static_cast is right only while the name
    // and the type agree.
    auto* rt = static_cast<RectTransform*>(o->AttachDeferred(reg.Create("RectTransform")));
    rt->Load(nlohmann::json::parse(R"({"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],
        "anchoredPosition":[3,-4],"sizeDelta":[-10,90]})"));
    EXPECT_EQ(rt->anchorMin, (Vec2{0, 1}));
    EXPECT_EQ(rt->pivot, (Vec2{0.5f, 1}));
    EXPECT_EQ(rt->sizeDelta, (Vec2{-10, 90}));
    auto* t = static_cast<Text*>(o->AttachDeferred(reg.Create("Text")));
    // Alignment is accepted both as separate words and, further down, as one joined word where
    // "Lower" means the bottom.
    t->Load(nlohmann::json::parse(R"({"text":"得分","fontSize":60,"alignment":"left top",
        "outline":[0,0,0,1],"color":[1,0.5,0,1]})"));
    EXPECT_EQ(t->hAlign, Text::HAlign::Left);
    EXPECT_EQ(t->vAlign, Text::VAlign::Top);
    // Giving an outline colour is what switches the outline on; the JSON has no flag of its own
    // for it.
    EXPECT_TRUE(t->hasOutline);
    EXPECT_EQ(t->fontSize, 60);
    // A second Load on the same component replaces the alignment set by the first.
    t->Load(nlohmann::json::parse(R"({"alignment":"LowerRight"})"));
    EXPECT_EQ(t->hAlign, Text::HAlign::Right);
    EXPECT_EQ(t->vAlign, Text::VAlign::Bottom);
    auto* img = static_cast<Image*>(o->AttachDeferred(reg.Create("Image")));
    img->Load(nlohmann::json::parse(R"({"sprite":"UI/bar_hp","filled":true,"fillAmount":0.25,"raycastTarget":false})"));
    // Fatal, since the next line reads through the sprite.
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->sprite->path, "UI/bar_hp");
    EXPECT_TRUE(img->filled);
    EXPECT_FALSE(img->raycastTarget);
}
