// The screen framework: opening by name and reuse, lookups, closing, tips and floating texts.
#include <algorithm>
#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "screens/LoginUI.h"
#include "screens/MainUI.h"
#include "screens/MsgUI.h"
#include "screens/UIEventTrigger.h"
#include "tests/screens/ScreensWorld.h"

namespace {

using Framework = ScreensWorld;

// StartLevel has already shown MainUI once, so with the two calls below the screen is shown three
// times in all. Each repeat must hand back the same object and subscribe nothing new.
TEST_F(Framework, ShowingAScreenAgainReusesItAndRegistersEachHandlerOnce) {
    StartLevel();
    MainUI* hud = ui().GetUI<MainUI>("MainUI");
    // Both sizes are baselines taken before the repeats, so the test holds whatever else happens
    // to live on the canvas.
    const size_t children = ui().canvasTf->Children().size();
    const size_t open = ui().uiList.size();
    // Two more level starts' worth of showing (the first came with the start).
    EXPECT_EQ(ui().ShowUI<MainUI>("MainUI"), hud);
    EXPECT_EQ(ui().ShowUI<MainUI>("MainUI"), hud);
    EXPECT_EQ(ui().canvasTf->Children().size(), children);
    EXPECT_EQ(ui().uiList.size(), open);
    EXPECT_EQ(role().Gold->delegateMethod.Count(), 1u);
    EXPECT_EQ(role().Prop1->delegateMethod.Count(), 1u);

    // One press takes exactly one item, 2 to 1. A click handler attached twice would spend both.
    // The label then proves that the counter's observer still writes to the reused screen.
    role().Prop1->SetValue(2);
    Click("MainUI/right/prop1");
    EXPECT_EQ(role().Prop1->Value(), 1);
    EXPECT_EQ(TextAt("MainUI/right/prop1/Num"), "1");
}

// The fixture begins with the title open and no HUD, so MainUI serves as the closed name and
// LoginUI as the one to hide and show. A hidden screen stays findable and comes back as the same
// object; a closed one does not.
TEST_F(Framework, LookupsOfClosedAndHiddenScreens) {
    EXPECT_EQ(ui().Find("MainUI"), nullptr);
    EXPECT_EQ(ui().GetUI<MainUI>("MainUI"), nullptr);
    ui().HideUI("MainUI");
    ui().CloseUI("MainUI");  // nothing open under that name: nothing happens
    ASSERT_NE(ui().GetUI<LoginUI>("LoginUI"), nullptr);

    auto* login = ui().GetUI<LoginUI>("LoginUI");
    ui().HideUI("LoginUI");
    EXPECT_FALSE(login->gameObject().ActiveSelf());
    EXPECT_EQ(ui().Find("LoginUI"), login);
    EXPECT_EQ(ui().GetUI<LoginUI>("LoginUI"), login);
    EXPECT_EQ(ui().ShowUI<LoginUI>("LoginUI"), login);
    EXPECT_TRUE(login->gameObject().ActiveSelf());

    ui().CloseUI("LoginUI");
    EXPECT_EQ(ui().Find("LoginUI"), nullptr);
    // The lookup by name is empty as soon as CloseUI returns, while the scene object is looked for
    // only after a step has passed.
    w->Step();
    EXPECT_EQ(w->Find("Canvas/LoginUI"), nullptr);
}

TEST_F(Framework, AMissingTemplateIsOneErrorAndNoScreen) {
    // The capture has to exist before ShowUI runs, or the error line would not land in it.
    eng::log::Capture log;
    const size_t open = ui().uiList.size();
    EXPECT_EQ(ui().ShowUI<MsgUI>("NoSuchScreen"), nullptr);
    EXPECT_EQ(ui().uiList.size(), open);
    size_t errors = 0;
    // The comparison yields 0 or 1, so the sum counts the lines at Error level and ignores other
    // levels.
    for (auto& [level, line] : log.Lines()) errors += level == eng::log::Level::Error;
    EXPECT_EQ(errors, 1u);
    EXPECT_TRUE(log.Contains("UI/NoSuchScreen"));
}

// The observed counters outlive the screens. A handler left behind would be called by the SetValue
// lines below for a screen that no longer exists, so the lists must be empty before the step that
// follows.
TEST_F(Framework, CloseAllUIDetachesEveryHandlerOfTheDestroyedScreens) {
    StartLevel();
    ASSERT_EQ(role().Gold->delegateMethod.Count(), 1u);
    ui().CloseAllUI();
    EXPECT_TRUE(ui().uiList.empty());
    for (auto* counter : {role().Gold.get(), role().Score.get(), role().Prop1.get(), role().Prop4.get()})
        EXPECT_TRUE(counter->delegateMethod.Empty());
    w->Step();
    EXPECT_EQ(w->Find("Canvas/MainUI"), nullptr);
    role().Gold->SetValue(40);  // nobody listens any more
    role().Score->SetValue(10);
    ui().CloseAllUI();  // nothing open: nothing happens
    EXPECT_TRUE(ui().uiList.empty());
}

// Get attaches the component on first use and returns the existing one afterwards, so callers may
// ask for it again without stacking forwarders on one object.
TEST_F(Framework, TheForwarderIsAttachedOnceAndMakesItsObjectHittable) {
    eng::GameObject* bare = w->CreateObject("bare", ui().canvasTf);
    UIEventTrigger* t = UIEventTrigger::Get(bare);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(UIEventTrigger::Get(bare), t);
    EXPECT_EQ(bare->GetComponents<UIEventTrigger>().size(), 1u);
    auto* rt = bare->GetComponent<eng::RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->CanvasRect().w, 1125);  // stretched over the parent it passed through

    // Two handlers under the same key both run: Add does not replace. The first counts only if it
    // is handed the clicked object itself, so a total of 2 also checks that argument.
    int clicks = 0;
    t->onClick.Add({this, "count"}, [&](eng::GameObject* o, const eng::PointerEventData&) { clicks += o == bare; });
    t->onClick.Add({this, "count"}, [&](eng::GameObject*, const eng::PointerEventData&) { ++clicks; });
    Click("bare");
    EXPECT_EQ(clicks, 2);
    // Assign drops what was there before adding its own handler: 2 + 10 = 12. Had the two earlier
    // handlers stayed, the click would have brought the total to 14.
    UIEventTrigger::Assign(t->onClick, {this, "once"},
                           [&](eng::GameObject*, const eng::PointerEventData&) { clicks += 10; });
    Click("bare");
    EXPECT_EQ(clicks, 12);
}

// At 60 steps a second the tips are made at steps 0, 15 and 30 and each lives 72 steps, so they go
// at steps 72, 87 and 102. The assertions stand on the step just before and just after the first
// two of those moments.
TEST_F(Framework, TipsOverlapEachRisingAndGone1point2SecondsAfterItsCreation) {
    std::vector<eng::GameObject*> made;
    for (const char* msg : {"一", "二", "三"}) {
        ui().ShowTip(msg);
        // A new tip becomes the last child, so it must be picked up before another one is shown.
        made.push_back(ui().dynamicParentTf->Children().back());
        Steps(15);  // 0.25 s apart
    }
    EXPECT_EQ(Tips(), (std::vector<std::string>{"一", "二", "三"}));
    // 0.75 s since the first; at 1 s it has risen to 200.
    Steps(15);
    EXPECT_FLOAT_EQ(made[0]->GetComponent<eng::RectTransform>()->anchoredPosition.y, 200);
    // The second tip is only 45 steps old here: each tip rises on its own clock, not on a shared
    // one.
    EXPECT_LT(made[1]->GetComponent<eng::RectTransform>()->anchoredPosition.y, 200);
    // The first was made 60 steps ago; it goes at 72, each of the others 15 steps later.
    Steps(11);
    EXPECT_EQ(Tips().size(), 3u);
    w->Step();
    EXPECT_EQ(Tips(), (std::vector<std::string>{"二", "三"}));
    Steps(14);
    EXPECT_EQ(Tips(), (std::vector<std::string>{"二", "三"}));
    w->Step();
    EXPECT_EQ(Tips(), (std::vector<std::string>{"三"}));
    Steps(15);
    EXPECT_TRUE(Tips().empty());
    EXPECT_TRUE(ui().dynamicParentTf->Children().empty());
}

// All three tips are made in the same step, so a single count of steps gives the age of each.
TEST_F(Framework, TipsFadeAwayAndARefusalLooksOtherThanASuccess) {
    ui().ShowTip("使用成功", hud::TipKind::Success);
    eng::GameObject* done = ui().dynamicParentTf->Children().back();
    ui().ShowTip("当前无障碍物", hud::TipKind::Refusal);
    eng::GameObject* refused = ui().dynamicParentTf->Children().back();
    ui().ShowTip("金币可用于升级勇士");
    eng::GameObject* news = ui().dynamicParentTf->Children().back();
    auto panel = [](eng::GameObject* tip) { return tip->GetComponent<eng::Image>()->color; };
    auto label = [](eng::GameObject* tip) { return tip->Find("Text")->GetComponent<eng::Text>(); };
    // Done is green, refused red, news as the template has it.
    EXPECT_GT(panel(done).g, panel(done).r);
    EXPECT_GT(panel(refused).r, panel(refused).g);
    EXPECT_FALSE(panel(news) == panel(done) || panel(news) == panel(refused));
    // The refusal shakes its head: it swings sideways and comes back; the others rise straight.
    const float x = refused->GetComponent<eng::RectTransform>()->anchoredPosition.x;
    // Keeps the largest distance from the starting x over 24 steps, 0.4 s. The swing has to exceed
    // 5 units somewhere in that time and be over by its end, while the plain tip never leaves the
    // same x.
    float widest = 0;
    for (int i = 0; i < 24; ++i) {
        w->Step();
        widest = std::max(widest, std::fabs(refused->GetComponent<eng::RectTransform>()->anchoredPosition.x - x));
        EXPECT_EQ(news->GetComponent<eng::RectTransform>()->anchoredPosition.x, x);
    }
    EXPECT_GT(widest, 5);
    EXPECT_FLOAT_EQ(refused->GetComponent<eng::RectTransform>()->anchoredPosition.x, x);
    // Fully there until near the end, then fading out before it goes at 1.2 s.
    Steps(28);  // 0.87 s
    EXPECT_FLOAT_EQ(label(news)->color.a, 1);
    Steps(12);  // 1.07 s
    // Label and panel are checked separately because each has its own colour, and the tip must not
    // leave one of them standing while the other fades.
    EXPECT_GT(label(news)->color.a, 0);
    EXPECT_LT(label(news)->color.a, 0.7f);
    EXPECT_LT(panel(news).a, 0.6f);
    // 24 + 28 + 12 + 8 = 72 steps, the 1.2 s at which tips go.
    Steps(8);
    EXPECT_TRUE(Tips().empty());
}

// The text rises for 30 steps, fades for the next 30 and is removed at step 72.
TEST_F(Framework, AFloatingTextRisesTwoWorldUnitsFadesAndGoes) {
    ui().ShowTxt("-120", {1, 0.2f, 0.2f, 1}, {1, 1, 0});
    eng::GameObject* txt = ui().canvasTf->Children().back();
    auto* rt = txt->GetComponent<eng::RectTransform>();
    auto* label = txt->GetComponent<eng::Text>();
    ASSERT_TRUE(rt && label);
    EXPECT_EQ(label->text, "-120");
    // Start and end come from the same world-to-canvas conversion, two world units apart: 2 * 2436
    // / 18 is about 270.7 canvas units. The x stays put because only the world y differs.
    const eng::Vec2 from = ui().WorldToCanvas({1, 1, 0}), to = ui().WorldToCanvas({1, 3, 0});
    // The camera shows 18 world units over the 2436-unit canvas.
    EXPECT_NEAR(to.y - from.y, 2 * 2436.0f / 18.0f, 0.5f);
    EXPECT_NEAR(to.x, from.x, 1e-3f);
    EXPECT_EQ(rt->anchoredPosition, from);
    Steps(30);
    EXPECT_NEAR(rt->anchoredPosition.x, to.x, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, to.y, 1e-3f);
    EXPECT_FLOAT_EQ(label->color.a, 1);
    Steps(30);
    // The fade touches alpha alone; the red given to ShowTxt must survive it.
    EXPECT_FLOAT_EQ(label->color.a, 0);
    EXPECT_FLOAT_EQ(label->color.r, 1);
    // Step 71 is the last at which the pointer may be used. After the next step the object is
    // looked up by path instead, since txt no longer refers to a live one.
    Steps(11);
    EXPECT_FALSE(txt->IsDestroyed());
    w->Step();
    EXPECT_EQ(w->Find("Canvas/HpTxt"), nullptr);
}

}  // namespace
