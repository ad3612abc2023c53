// The upgrade screen and the enemy gallery, in the game's own starting world.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/Register.h"
#include "ads/SDKManager.h"
#include "battle/EnemyManager.h"
#include "battle/Register.h"
#include "board/GameManager.h"
#include "board/Register.h"
#include "engine/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/RegisterModules.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/ui/Ui.h"
#include "framework/GameContext.h"
#include "framework/GameWorld.h"
#include "framework/Register.h"
#include "progress/GameConfig.h"
#include "progress/Register.h"
#include "progress/RoleManaager.h"
#include "screens/EnemyDesUI.h"
#include "screens/EnemyUI.h"
#include "screens/MainUI.h"
#include "screens/Register.h"
#include "screens/StrengthenUI.h"
#include "screens/UIManager.h"
#include "tests/support/TestWorld.h"

namespace {

// Builds the whole game in a test world and lets the tests drive it the way a player would. Clicks
// are queued by widget path and delivered by a step, and the readers then look up the same kind of
// path for text, picture and visibility. Sounds are checked by taking a mark in the audio history
// and reading what came after it. The expected upgrade texts come from the game's own config
// table, so the tests follow the table when its numbers change.
class GalleryWorld : public ::testing::Test, protected TestWorld {
protected:
    GalleryWorld() : TestWorld(5) {}
    // These four are borrowed from the singletons in SetUp and are valid only until TearDown
    // clears the world.
    RoleManaager* role = nullptr;
    GameConfig* config = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;

    void SetUp() override {
        MakeWholeGame();
        role = RoleManaager::Instance();
        config = GameConfig::Instance();
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        // A fatal failure here keeps the test body from running, so the tests use the four
        // pointers without checking them.
        ASSERT_TRUE(role && config && gm && ui);
        // With at least three levels, the level top - 1 used by the tests is 2 or more and so
        // differs from the level 1 cases.
        ASSERT_GT(config->getSoldierMaxLv(), 2);
    }
    // The world is emptied while it is still registered as the game world, and only then is the
    // registration taken back.
    void TearDown() override {
        w.Clear();
        SetGameWorld(nullptr);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) w.Step();
    }
    // A tap on a widget of a screen, as a scripted click ("StrengthenUI/mask"), then one step.
    void Click(const std::string& path) {
        // The action just waits in the queue until a step delivers it, so a caller can check the
        // effect as soon as Click returns.
        w.input().QueueWidgetAction({eng::WidgetAction::Kind::Click, path, {}});
        w.Step();
    }
    // Paths are given without the Canvas root. A missing widget comes back as null, which the
    // readers below handle.
    eng::GameObject* Widget(const std::string& path) const { return w.Find("Canvas/" + path); }
    // A missing widget or label gives a text that names the path, so a failed comparison says what
    // was not found instead of crashing on a null pointer.
    std::string TextAt(const std::string& path) const {
        eng::GameObject* o = Widget(path);
        auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<no label at " + path + ">";
    }
    // Compares pictures by resource path. An image without a sprite is reported in the same way as
    // a missing widget.
    std::string SpriteAt(const std::string& path) const {
        eng::GameObject* o = Widget(path);
        auto* img = o ? o->GetComponent<eng::Image>() : nullptr;
        return img && img->sprite ? img->sprite->path : "<no picture at " + path + ">";
    }
    // Looks at the whole chain of parents, so a widget under a hidden parent is not shown. A
    // missing widget also counts as not shown.
    bool Shown(const std::string& path) const {
        eng::GameObject* o = Widget(path);
        return o && o->ActiveInHierarchy();
    }
    // The count doubles as a mark: it is the index that the next sound will get in the history.
    size_t EffectsSoFar() const { return audio.History().size(); }
    // Lists the effects from the mark on, without music, by bare file name. With a mark of 4 and 6
    // entries in the history, entries 4 and 5 are looked at; a path ending in "btn.wav" would be
    // listed as "btn".
    std::vector<std::string> EffectsSince(size_t mark) const {
        std::vector<std::string> out;
        for (size_t i = mark; i < audio.History().size(); ++i)
            if (!audio.History()[i].music)
                out.push_back(std::filesystem::path(audio.History()[i].path).stem().string());
        return out;
    }
    std::vector<std::string> Tips() const { return ui->TipsOnScreen(); }

    // Table rows are keyed by the level written as text. A missing row or column yields a readable
    // message in place of the value.
    std::string Column(int lv, const std::string& column) const {
        auto row = config->getUpgradeData(std::to_string(lv));
        return row && row->count(column) ? row->at(column) : "<no " + column + " for level " + std::to_string(lv) + ">";
    }
    // For a missing price, stoi gets the message from Column and throws, so the test fails there
    // and does not go on with a made-up number.
    int Cost(int lv) const { return std::stoi(Column(lv, "Consumption")); }

    // The flag handed to SetMsg decides whether closing the screen resumes play. Callers check the
    // result, which is null when the screen did not open.
    StrengthenUI* OpenStrengthen(bool resume) {
        auto* s = ui->ShowUI<StrengthenUI>("StrengthenUI");
        if (s) s->SetMsg(resume);
        return s;
    }
    // What the upgrade screen must show at soldier level `lv`.
    void ExpectUpgradeScreenFor(int lv) const {
        SCOPED_TRACE("soldier level " + std::to_string(lv));
        const int top = config->getSoldierMaxLv();
        EXPECT_EQ(TextAt("StrengthenUI/bg/grid/old/Text"), "攻击力：" + Column(lv, "Attack"));
        EXPECT_EQ(SpriteAt("StrengthenUI/bg/grid/old/icon"), "Icon/" + Column(lv, "Resources"));
        // Below the top level the screen shows the current and the next level with a price and a
        // button. At the top there is no next row to read, so those parts are hidden and the
        // FullLv mark takes their place.
        if (lv < top) {
            EXPECT_TRUE(Shown("StrengthenUI/bg/grid/arrow"));
            EXPECT_TRUE(Shown("StrengthenUI/bg/grid/next"));
            EXPECT_TRUE(Shown("StrengthenUI/bg/cost"));
            EXPECT_TRUE(Shown("StrengthenUI/bg/btnStrengthen"));
            EXPECT_FALSE(Shown("StrengthenUI/bg/FullLv"));
            EXPECT_EQ(TextAt("StrengthenUI/bg/grid/next/Text"), "攻击力：" + Column(lv + 1, "Attack"));
            EXPECT_EQ(SpriteAt("StrengthenUI/bg/grid/next/icon"), "Icon/" + Column(lv + 1, "Resources"));
            // The price of going from lv to lv + 1 stands in row lv, while the attack and picture
            // of the next level come from row lv + 1.
            EXPECT_EQ(TextAt("StrengthenUI/bg/cost/num"), Column(lv, "Consumption"));
        } else {
            EXPECT_FALSE(Shown("StrengthenUI/bg/grid/arrow"));
            EXPECT_FALSE(Shown("StrengthenUI/bg/grid/next"));
            EXPECT_FALSE(Shown("StrengthenUI/bg/cost"));
            EXPECT_FALSE(Shown("StrengthenUI/bg/btnStrengthen"));
            EXPECT_TRUE(Shown("StrengthenUI/bg/FullLv"));
            EXPECT_TRUE(Shown("StrengthenUI/bg/grid/old"));
        }
    }
};

// ---------------------------------------------------------------------------------------------
// The upgrade screen

TEST_F(GalleryWorld, UpgradeBuysOneLevelExactlyWhenTheGoldCoversThePrice) {
    const int top = config->getSoldierMaxLv();
    struct Case {
        int lv;
        int goldOverPrice;  // the gold owned minus the price of the next level
    };
    // One gold short, the exact price and a little over cover both sides of the comparison. The
    // level top - 1 is tried as well because a purchase there switches the screen to its top
    // layout.
    for (Case c : {Case{1, -1}, Case{1, 0}, Case{3, 5}, Case{top - 1, 0}, Case{top - 1, -1}}) {
        SCOPED_TRACE("level " + std::to_string(c.lv) + ", gold over price " + std::to_string(c.goldOverPrice));
        role->SoldierLv = c.lv;
        const int gold = Cost(c.lv) + c.goldOverPrice;
        role->Gold->SetValue(gold);
        std::vector<int> seen;
        // Records each value that Gold reports from here on, which shows that a purchase changes
        // the gold in a single write and a refusal does not touch it. The callback refers to this
        // iteration's vector, so it has to be removed before the iteration ends.
        role->Gold->delegateMethod.Add({this, "watch"}, [&seen](int v) { seen.push_back(v); });
        ASSERT_NE(OpenStrengthen(false), nullptr);
        ExpectUpgradeScreenFor(c.lv);

        size_t mark = EffectsSoFar();
        Click("StrengthenUI/bg/btnStrengthen");
        // The surplus is also the gold left after buying: with 5 over the price, the purchase
        // leaves 5. At -1 nothing is bought, and both level and gold keep their values.
        const bool bought = c.goldOverPrice >= 0;
        EXPECT_EQ(role->SoldierLv, bought ? c.lv + 1 : c.lv);
        EXPECT_EQ(role->Gold->Value(), bought ? c.goldOverPrice : gold);
        EXPECT_EQ(seen, bought ? std::vector<int>{c.goldOverPrice} : std::vector<int>{});
        EXPECT_EQ(Tips(), std::vector<std::string>{bought ? "强化成功" : "金币不足"});
        // The button makes its sound whether or not the purchase succeeds.
        EXPECT_EQ(EffectsSince(mark), std::vector<std::string>{"btn"});
        ExpectUpgradeScreenFor(role->SoldierLv);  // refilled at once, the top layout included

        role->Gold->delegateMethod.Remove({this, "watch"});
        ui->CloseUI("StrengthenUI");
        Steps(80);  // the tip has gone
    }
}

// Checks the upper limit twice, first through the screen and then by calling the button's handler
// directly, since hiding the button alone would not protect the level.
TEST_F(GalleryWorld, UpgradeOpenedAtTheTopLevelOffersNothingToBuy) {
    const int top = config->getSoldierMaxLv();
    role->SoldierLv = top;
    // Gold is set high so that a refusal comes from the level and not from the purse.
    role->Gold->SetValue(100000);
    StrengthenUI* s = OpenStrengthen(false);
    ASSERT_NE(s, nullptr);
    ExpectUpgradeScreenFor(top);

    // The hidden button takes no tap, and the action itself refuses to go past the table.
    Click("StrengthenUI/bg/btnStrengthen");
    s->onStrengthenBtn(nullptr, {});
    EXPECT_EQ(role->SoldierLv, top);
    EXPECT_EQ(role->Gold->Value(), 100000);
    EXPECT_TRUE(Tips().empty());
}

// Both screens carry a flag from whoever opened them, and closing must leave play in the state the
// flag asks for. Each round tries the upgrade screen and then the gallery with the same flag.
TEST_F(GalleryWorld, ClosingResumesPlayOnlyWhenOpenedDuringPlay) {
    gm->OnStartGame();
    w.Step();
    for (bool resume : {true, false}) {
        SCOPED_TRACE(resume ? "side button" : "pause panel");
        // Play is stopped before the screen opens, so if the level runs afterwards, closing the
        // screen has started it.
        gm->PlayController(false);
        ASSERT_FALSE(gm->IsPlaying());
        ASSERT_NE(OpenStrengthen(resume), nullptr);
        Click("StrengthenUI/bg");  // the panel itself is not the dimmed background
        ASSERT_NE(ui->GetUI<StrengthenUI>("StrengthenUI"), nullptr);

        // The mark is taken after the tap on the panel, so only the sound of the closing tap is
        // counted.
        size_t mark = EffectsSoFar();
        Click("StrengthenUI/mask");
        EXPECT_EQ(ui->GetUI<StrengthenUI>("StrengthenUI"), nullptr);
        EXPECT_EQ(gm->IsPlaying(), resume);
        EXPECT_FALSE(SDKManager::Instance()->bannerShown);
        EXPECT_EQ(EffectsSince(mark), std::vector<std::string>{"btn"});

        // With resume set, the first half has left the level running, so it is stopped again for
        // the gallery.
        gm->PlayController(false);
        auto* gallery = ui->ShowUI<EnemyUI>("EnemyUI");
        ASSERT_NE(gallery, nullptr);
        gallery->SetMain(resume);
        EXPECT_EQ(TextAt("EnemyUI/btnReturn/Text"), "返回游戏");
        Click("EnemyUI/btnReturn");
        EXPECT_EQ(ui->GetUI<EnemyUI>("EnemyUI"), nullptr);
        EXPECT_EQ(gm->IsPlaying(), resume);
    }
}

// Checks the same rule through the real buttons. The side buttons stop a running level, which
// closing then resumes; the buttons in the pause panel open the same screens over a level that the
// player paused, and that pause must survive.
TEST_F(GalleryWorld, HudSideButtonsResumeOnCloseAndThePausePanelsDoNot) {
    ui->CloseAllUI();
    ui->ShowUI<MainUI>("MainUI");
    gm->OnStartGame();
    w.Step();
    ASSERT_TRUE(gm->IsPlaying());

    Click("MainUI/right/btnStrengthen");
    ASSERT_NE(ui->GetUI<StrengthenUI>("StrengthenUI"), nullptr);
    EXPECT_FALSE(gm->IsPlaying());
    Click("StrengthenUI/mask");
    EXPECT_TRUE(gm->IsPlaying());

    Click("MainUI/right/btnAtlas");
    ASSERT_NE(ui->GetUI<EnemyUI>("EnemyUI"), nullptr);
    EXPECT_FALSE(gm->IsPlaying());
    Click("EnemyUI/btnReturn");
    EXPECT_TRUE(gm->IsPlaying());

    // From here on the player's own pause is in force, and neither screen may lift it.
    Click("MainUI/right/btnStop");
    ASSERT_FALSE(gm->IsPlaying());
    Click("MainUI/bg/content/btnStrengthen");
    Click("StrengthenUI/mask");
    EXPECT_FALSE(gm->IsPlaying());
    Click("MainUI/bg/content/btnAtlas");
    Click("EnemyUI/btnReturn");
    EXPECT_FALSE(gm->IsPlaying());
    EXPECT_EQ(ui->GetUI<StrengthenUI>("StrengthenUI"), nullptr);
    EXPECT_EQ(ui->GetUI<EnemyUI>("EnemyUI"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The gallery

TEST_F(GalleryWorld, GalleryShowsEveryBossAndEachBadgeOpensItsOwnDetails) {
    role->Pericycle->SetValue(3);
    // The list is sized to the boss table, with only the first two marked. The loop below still
    // expects a full badge for each boss.
    role->unlockList.assign(role->enemyDataArr.size(), false);
    role->unlockList[0] = role->unlockList[1] = true;  // beaten or not makes no difference
    auto* gallery = ui->ShowUI<EnemyUI>("EnemyUI");
    ASSERT_NE(gallery, nullptr);
    gallery->SetMain(false);
    w.Step();
    EXPECT_EQ(TextAt("EnemyUI/pericycleTxt"), "3周目");
    // The plain item stays hidden; the visible badges are the numbered ones, item1 onwards.
    EXPECT_FALSE(Shown("EnemyUI/content/item"));

    const auto& defs = role->enemyDataArr;
    ASSERT_GE(defs.size(), 11u);
    std::vector<eng::GameObject*> badges;
    // Filtering by ActiveSelf leaves out the hidden item, so the number of badges can be compared
    // with the number of bosses.
    for (eng::GameObject* ch : Widget("EnemyUI/content")->Children())
        if (ch->ActiveSelf()) badges.push_back(ch);
    ASSERT_EQ(badges.size(), defs.size());

    const eng::Rect panel = Widget("EnemyUI/bg")->GetComponent<eng::RectTransform>()->CanvasRect();
    std::vector<eng::Rect> rects;
    // Badge names count from 1 and the table from 0, so defs[0] belongs to item1 and defs[10] to
    // item11.
    for (size_t i = 0; i < defs.size(); ++i) {
        const std::string badge = "EnemyUI/content/item" + std::to_string(i + 1);
        SCOPED_TRACE(badge + " " + defs[i].Name);
        ASSERT_EQ(Widget(badge), badges[i]);
        EXPECT_EQ(SpriteAt(badge + "/icon"), "Icon/" + defs[i].Name);
        // White leaves the picture untinted, so a boss not yet beaten looks the same as a beaten
        // one.
        EXPECT_EQ(Widget(badge + "/icon")->GetComponent<eng::Image>()->color, eng::Color::White());

        // Badges in rows inside the panel, none over another.
        eng::Rect r = badges[i]->GetComponent<eng::RectTransform>()->CanvasRect();
        EXPECT_TRUE(panel.Contains({r.x, r.y}) && panel.Contains({r.x + r.w, r.y + r.h}));
        // Two rectangles are apart if one ends before the other begins on either axis. Touching
        // edges are allowed: a badge at x 100 beside one that starts at 0 and is 100 wide passes.
        // Comparing with the earlier badges alone covers each pair once.
        for (const eng::Rect& o : rects)
            EXPECT_TRUE(r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h);
        rects.push_back(r);

        Click(badge);
        ASSERT_NE(ui->GetUI<EnemyDesUI>("EnemyDesUI"), nullptr);
        EXPECT_EQ(TextAt("EnemyDesUI/content/title/nameTxt"), defs[i].ChineseName);
        EXPECT_EQ(TextAt("EnemyDesUI/content/hpTxt"), "血量:" + std::to_string(defs[i].Hp));
        EXPECT_EQ(TextAt("EnemyDesUI/content/powerTxt"), "冷却:" + FormatPowerSeconds(defs[i].Power) + "s");
        EXPECT_EQ(TextAt("EnemyDesUI/content/des/Text"), defs[i].Des);
        EXPECT_FALSE(defs[i].Des.empty());
        EXPECT_EQ(SpriteAt("EnemyDesUI/content/kuang/icon"), "Icon/" + defs[i].Name);
        // Closing the details must leave the gallery open underneath, as the next round clicks its
        // next badge.
        Click("EnemyDesUI/content/closeBtn");
        EXPECT_EQ(ui->GetUI<EnemyDesUI>("EnemyDesUI"), nullptr);
        EXPECT_NE(ui->GetUI<EnemyUI>("EnemyUI"), nullptr);
    }
    // The first boss as the player reads it: base hit points, not those of cycle 3.
    Click("EnemyUI/content/item1");
    EXPECT_EQ(TextAt("EnemyDesUI/content/title/nameTxt"), "史莱姆王");
    EXPECT_EQ(TextAt("EnemyDesUI/content/hpTxt"), "血量:600");
    EXPECT_EQ(TextAt("EnemyDesUI/content/powerTxt"), "冷却:12s");
}

// Whole numbers carry no decimal point, and fractions carry no trailing zeros. The value 8.1 has
// no exact float form, so the case shows that the rounding error does not reach the text.
TEST(GalleryFormat, ChargeTimeIsWrittenInItsShortestForm) {
    struct Case {
        float power;
        const char* text;
    };
    for (Case c : {Case{10, "10"}, Case{7.5f, "7.5"}, Case{12, "12"}, Case{0.25f, "0.25"}, Case{8.1f, "8.1"}})
        EXPECT_EQ(FormatPowerSeconds(c.power), c.text) << c.power;
}

// Opened through SetLogin, the gallery's return button reads "start" and not "back", and pressing
// it has to do a full level start: the HUD opens, a piece is falling and a boss is present.
TEST_F(GalleryWorld, GalleryFromTheTitleStartsTheLevelWhenClosed) {
    ui->CloseAllUI();
    w.Step();
    auto* gallery = ui->ShowUI<EnemyUI>("EnemyUI");
    ASSERT_NE(gallery, nullptr);
    gallery->SetLogin();
    EXPECT_EQ(TextAt("EnemyUI/btnReturn/Text"), "开始游戏");
    ASSERT_FALSE(gm->IsPlaying());

    Click("EnemyUI/btnReturn");
    EXPECT_EQ(ui->GetUI<EnemyUI>("EnemyUI"), nullptr);
    EXPECT_NE(ui->GetUI<MainUI>("MainUI"), nullptr);
    EXPECT_TRUE(gm->IsPlaying());
    EXPECT_NE(gm->currentTetris, nullptr);
    ASSERT_NE(EnemyManager::Instance(), nullptr);
    EXPECT_NE(EnemyManager::Instance()->GetFirstEnemy(), nullptr);
}

// Pictures of the screens for a person to look at: VELKARO_SCREENSHOT_DIR=/some/dir runs it.
TEST_F(GalleryWorld, Screenshots) {
    const char* dir = std::getenv("VELKARO_SCREENSHOT_DIR");
    if (!dir) GTEST_SKIP() << "set VELKARO_SCREENSHOT_DIR to write the pictures";
    auto renderer = eng::Renderer::Offscreen(540, 1170, 1125, 2436);
    ASSERT_NE(renderer, nullptr);
    // Steps before drawing so that the changes made since the last picture are on screen, and
    // reports the renderer's own message if the file cannot be written.
    auto shot = [&](const std::string& name) {
        w.Step();
        renderer->Draw(w);
        std::string error;
        EXPECT_TRUE(renderer->SavePng(std::string(dir) + "/" + name + ".png", &error)) << error;
    };
    ui->CloseAllUI();
    ui->ShowUI<MainUI>("MainUI");
    gm->OnStartGame();
    role->SoldierLv = 3;
    role->Gold->SetValue(150);
    OpenStrengthen(true);
    shot("StrengthenUI");
    role->SoldierLv = config->getSoldierMaxLv();
    // The level was changed behind the open screen, so InitMsg has to refill it before the second
    // picture.
    ui->GetUI<StrengthenUI>("StrengthenUI")->InitMsg();
    shot("StrengthenUI_top");
    ui->CloseUI("StrengthenUI");
    ui->ShowUI<EnemyUI>("EnemyUI")->SetMain(true);
    shot("EnemyUI");
    Click("EnemyUI/content/item5");
    shot("EnemyDesUI");
}

}  // namespace
