// Menus by game controller: the focus moves between a screen's widgets and presses them.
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

// A screen of buttons on a canvas, as the game's templates make them.
struct FocusWorld : ::testing::Test {
    World w;
    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;

    void SetUp() override {
        log::SetStderr(false);
        InstallEngineSystems(w);
        auto* focus = w.GetSystem<FocusSystem>();
        focus->frameSprite = "UI/focus_frame";
        focus->ringSprite = "UI/focus_ring";
        canvas = w.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override { log::SetStderr(true); }

    GameObject* Screen(const std::string& name) {
        GameObject* s = w.CreateObject(name, canvas);
        auto* rt = s->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        return s;
    }
    GameObject* Btn(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size = {400, 120}) {
        GameObject* b = w.CreateObject(name, parent);
        auto* rt = b->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        b->AddComponent<Image>();
        b->AddComponent<Button>()->AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    void Tap(PadButton b) {
        w.input().pad().QueueButton(b, true);
        w.Step();
        w.input().pad().QueueButton(b, false);
        w.Step();
    }
    std::string Focused() {
        GameObject* f = w.GetSystem<FocusSystem>()->Focused(w);
        return f ? f->Name() : "";
    }
};

TEST_F(FocusWorld, ThePadMovesToTheNearestButtonThatWayAndPressesIt) {
    GameObject* menu = Screen("menu");
    // start / gallery / settings down the middle, with quit to the right of settings
    GameObject* start = Btn(menu, "start", {0, 300});
    Btn(menu, "gallery", {0, 100});
    Btn(menu, "settings", {0, -100});
    GameObject* quit = Btn(menu, "quit", {450, -100});
    auto* scope = menu->AddComponent<FocusScope>();
    for (auto* b : menu->Children()) scope->Add(b);
    scope->SetBack(quit);
    w.Step();
    EXPECT_EQ(Focused(), "");  // nobody has used the pad: nothing shows

    struct Case {
        PadButton press;
        const char* focus;
    } cases[] = {
        {PadButton::DpDown, "start"},     // the first press only shows where the focus is
        {PadButton::DpDown, "gallery"},   //
        {PadButton::DpDown, "settings"},  //
        {PadButton::DpRight, "quit"},     //
        {PadButton::DpUp, "gallery"},     // up from quit: the nearest above, a sideways step counting double
        {PadButton::DpUp, "start"},       //
        {PadButton::DpUp, "settings"},    // round from the top to the bottom of the same column
        {PadButton::DpLeft, "quit"},      // and from the left edge to the far right
    };
    for (const Case& c : cases) {
        Tap(c.press);
        EXPECT_EQ(Focused(), c.focus) << PadButtonName(c.press);
    }
    EXPECT_TRUE(clicks.empty());
    Tap(PadButton::DpLeft);
    Tap(PadButton::A);
    Tap(PadButton::B);
    EXPECT_EQ(clicks, (std::vector<std::string>{"settings", "quit"}));

    // A hidden or disabled button is passed over; the focus on one that goes moves to the first.
    start->GetComponent<Button>()->interactable = false;
    Tap(PadButton::DpUp);
    Tap(PadButton::DpUp);
    EXPECT_EQ(Focused(), "settings");  // gallery, then round past start to the bottom
    menu->Find("settings")->SetActive(false);
    w.Step();
    EXPECT_EQ(Focused(), "gallery");

    // A pointer takes over: the focus hides until the pad is used again.
    w.input().QueuePointer({PointerInput::Kind::Down, {10, 10}});
    w.Step();
    EXPECT_EQ(Focused(), "");
}

TEST_F(FocusWorld, TheTopmostScreenHasThePadAndEachScreenKeepsItsFocus) {
    GameObject* title = Screen("title");
    Btn(title, "start", {0, 100});
    Btn(title, "sound", {0, -100});
    title->AddComponent<FocusScope>();
    for (auto* b : title->Children()) title->GetComponent<FocusScope>()->Add(b);
    Tap(PadButton::DpDown);
    Tap(PadButton::DpDown);
    EXPECT_EQ(Focused(), "sound");

    GameObject* panel = Screen("panel");  // drawn over the title
    GameObject* back = Btn(panel, "back", {0, 0});
    panel->AddComponent<FocusScope>()->Add(back);
    w.Step();
    EXPECT_EQ(Focused(), "back");
    Tap(PadButton::DpDown);
    EXPECT_EQ(Focused(), "back");  // alone: nowhere to go
    Tap(PadButton::A);
    EXPECT_EQ(clicks, std::vector<std::string>{"back"});

    w.Destroy(panel);
    w.Step();
    EXPECT_EQ(Focused(), "sound");  // back where it was

    // A scope with nothing usable (a panel hidden inside its screen) gives the pad to the one below.
    GameObject* hud = Screen("hud");
    GameObject* pausePanel = w.CreateObject("pause", hud);
    pausePanel->AddComponent<RectTransform>();
    hud->AddComponent<FocusScope>()->Add(Btn(pausePanel, "resume", {0, 0}));
    pausePanel->SetActive(false);
    w.Step();
    EXPECT_EQ(Focused(), "sound");
    pausePanel->SetActive(true);
    w.Step();
    EXPECT_EQ(Focused(), "resume");
}

TEST_F(FocusWorld, AHeldDirectionRepeatsAfterAPause) {
    GameObject* list = Screen("list");
    auto* scope = list->AddComponent<FocusScope>();
    for (int i = 0; i < 12; ++i) scope->Add(Btn(list, "item" + std::to_string(i), {0, 1000.0f - 150.0f * float(i)}));
    Tap(PadButton::A);  // shows the focus (and presses the first item)
    clicks.clear();
    w.input().pad().QueueAxis(PadAxis::LeftY, 0.9f);  // the stick pushed down, and held
    w.Step();
    EXPECT_EQ(Focused(), "item1");
    // again at 0.4 s (24 steps), then every 0.12 s (7.2 steps)
    for (int i = 1; i < 24; ++i) w.Step();
    EXPECT_EQ(Focused(), "item1");
    w.Step();
    EXPECT_EQ(Focused(), "item2");
    for (int i = 0; i < 7; ++i) w.Step();
    EXPECT_EQ(Focused(), "item2");
    w.Step();
    EXPECT_EQ(Focused(), "item3");
    w.input().pad().QueueAxis(PadAxis::LeftY, 0);
    for (int i = 0; i < 60; ++i) w.Step();
    EXPECT_EQ(Focused(), "item3");
}

// Reads the pad in its update, after the menu has had it.
struct PadReader : Component {
    std::string_view TypeName() const override { return "PadReader"; }
    int presses = 0, held = 0;
    void Update(float) override {
        presses += world().input().pad().GetButtonDown(PadButton::A);
        held += world().input().pad().GetButton(PadButton::A);
    }
};

TEST_F(FocusWorld, AMenuClaimsThePressesItTakesAndPlayGetsThemWhenNoMenuIsThere) {
    auto* reader = w.CreateObject("reader")->AddComponent<PadReader>();
    GameObject* menu = Screen("menu");
    GameObject* start = Btn(menu, "start", {0, 0});
    menu->AddComponent<FocusScope>()->Add(start);
    // The press that closes the menu starts play: play must not take that same press as its own.
    start->GetComponent<Button>()->AddListener([&] { menu->SetActive(false); });
    w.input().pad().QueueButton(PadButton::A, true);
    for (int i = 0; i < 5; ++i) w.Step();
    EXPECT_EQ(clicks, std::vector<std::string>{"start"});
    EXPECT_EQ(reader->presses, 0);
    EXPECT_EQ(reader->held, 0);
    w.input().pad().QueueButton(PadButton::A, false);
    w.Step();
    Tap(PadButton::A);
    EXPECT_EQ(reader->presses, 1);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(FocusWorld, TheFrameIsDrawnOverTheFocusedWidgetOnly) {
    GameObject* menu = Screen("menu");
    GameObject* wide = Btn(menu, "wide", {0, 200});
    GameObject* round = Btn(menu, "round", {0, -200}, {130, 130});
    auto* scope = menu->AddComponent<FocusScope>();
    scope->Add(wide);
    scope->Add(round);
    w.Step();
    EXPECT_FALSE(wide->Find(FocusSystem::kFrameName));
    Tap(PadButton::DpDown);
    GameObject* frame = wide->Find(FocusSystem::kFrameName);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetComponent<Image>()->sprite->path, "UI/focus_frame");
    EXPECT_FALSE(frame->GetComponent<Image>()->raycastTarget);  // never in the way of a click
    EXPECT_EQ(wide->Children().back(), frame);                  // over the label
    Tap(PadButton::DpDown);
    EXPECT_FALSE(wide->Find(FocusSystem::kFrameName));
    ASSERT_TRUE(round->Find(FocusSystem::kFrameName));
    EXPECT_EQ(round->Find(FocusSystem::kFrameName)->GetComponent<Image>()->sprite->path, "UI/focus_ring");
    w.input().QueueWidgetAction({WidgetAction::Kind::Click, "Canvas/menu/wide", {}});
    w.Step();
    EXPECT_FALSE(round->Find(FocusSystem::kFrameName));
}

}  // namespace
