// What the boss shows on the screens: its hit points on the HUD, and the swap of the move buttons.
#include <cmath>

#include "battle/BossFx.h"
#include "battle_world.h"
#include "board/BoardFx.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "screens/ControllerUI.h"
#include "screens/MainUI.h"
#include "screens/Register.h"
#include "screens/UIManager.h"
#include "tests/support/CanvasBox.h"

using namespace battle_test;

namespace {

class HudTest : public BattleWorld {
protected:
    MainUI* hud = nullptr;
    void SetUp() override {
        BattleWorld::SetUp();
        RegisterScreensComponents();
        eng::InstallEngineSystems(w);
        MakeScreens();
        hud = UIManager::Instance()->ShowUI<MainUI>("MainUI");
        ASSERT_NE(hud, nullptr);
        w.Step();
    }
    eng::GameObject* Widget(const std::string& path) const { return w.Find("Canvas/" + path); }
};

TEST_F(HudTest, HitPointTextFollowsCreationHitsAndDeathButNotHitsOnTheDead) {
    role->Pericycle->SetValue(3);
    Enemy* boss = Boss(AttackType::None, 1000, 500);
    // Cycle 3 turns 500 into 1500. The checks after each hit run without a step, so the text must
    // be written by the hit itself.
    EXPECT_EQ(hud->hpTxt->text, "1500/1500");
    boss->GetHit(100);
    EXPECT_EQ(hud->hpTxt->text, "1400/1500");
    boss->GetHit(5000);
    EXPECT_EQ(hud->hpTxt->text, "0/1500");
    // A redraw for the dead boss would write "0/1500" again and go unnoticed; the planted text
    // reveals any write.
    hud->hpTxt->text = "untouched";
    boss->GetHit(10);
    EXPECT_EQ(hud->hpTxt->text, "untouched");
}

TEST_F(HudTest, ChangeSwapsTheMoveButtonsAndDeathClosesTheControls) {
    auto* controls = UIManager::Instance()->ShowUI<ControllerUI>("ControllerUI");
    ASSERT_NE(controls, nullptr);
    w.Step();
    eng::Vec2 left = controls->left->anchoredPosition, right = controls->right->anchoredPosition;
    Enemy* boss = Boss(AttackType::Change, 1000, 100);
    size_t mark = SoundMark();
    boss->PlayAttack();
    Steps(25);  // the glide takes 0.35 s
    EXPECT_EQ(controls->left->anchoredPosition, right);
    EXPECT_EQ(controls->right->anchoredPosition, left);
    EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"dodge"}));

    boss->GetHit(100);
    w.Step();
    EXPECT_EQ(UIManager::Instance()->GetUI<ControllerUI>("ControllerUI"), nullptr);
}

TEST_F(HudTest, TheComingBlowIsHeardNamedAndMarkedUntilItStrikes) {
    // Two settled cells in row 12, none in row 13 and ten in row 14 give the 12 marks expected
    // below.
    SetRows(12, {"#.#.......", "..........", "##########"});
    Enemy* boss = Boss(AttackType::DeleteOne, 1);  // 0.9 s of charge in the first cycle
    eng::GameObject* intent = Widget("MainUI/boss/intent");
    ASSERT_TRUE(intent);
    size_t mark = SoundMark();
    // The full charge takes 54 frames and 80 % of it falls at 43.2. These 40 frames stay below
    // that mark, even with the one spent in Boss(), and five more pass it.
    Steps(40);  // 74 %
    EXPECT_FALSE(intent->ActiveSelf());
    EXPECT_TRUE(SoundsSince(mark).empty());
    Steps(5);  // past 80 %: heard once, named over the boss
    EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"charge"}));
    EXPECT_TRUE(intent->ActiveSelf());
    EXPECT_EQ(intent->GetComponent<eng::Text>()->text, "重砸");
    Steps(12);  // full: the wind-up marks the settled cells of the bottom three rows
    ASSERT_EQ(boss->enemyType, EnemyType::attack);
    eng::GameObject* fx = w.Find("BoardFx");
    ASSERT_TRUE(fx);
    int shown = 0;
    // Only active children are counted, because marks may stay under the object while hidden.
    for (eng::GameObject* m : fx->Children()) shown += m->Name() == "mark" && m->ActiveSelf();
    EXPECT_EQ(shown, 12);
    boss->PlayAttack();  // the blow: nothing left to show
    w.Step();
    EXPECT_FALSE(intent->ActiveSelf());
    for (eng::GameObject* m : fx->Children()) EXPECT_FALSE(m->Name() == "mark" && m->ActiveSelf());
    const std::vector<std::string> heard = SoundsSince(mark);
    // The warning must sound once per charge and not once per frame above 80 %. Other sounds of
    // the blow may be in the list, so only this name is counted.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "charge"), 1);
}

TEST_F(HudTest, HitsRiseAsNumbersTheTrailDrainsAfterAndTheKillBurstsAndEmptiesThePowerBar) {
    Enemy* boss = Boss(AttackType::None, 1000, 400);
    Steps(30);
    hud->UpdatePower(0.6f);
    boss->GetHit(100);
    auto number = [&] {
        auto shown = hud->DamageNumbers();
        return shown.empty() ? static_cast<eng::GameObject*>(nullptr) : shown.back();
    };
    ASSERT_TRUE(number());
    EXPECT_EQ(number()->GetComponent<eng::Text>()->text, "100");
    EXPECT_FLOAT_EQ(hud->hpImg->fillAmount, 0.75f);
    Steps(18);  // 0.3 s: the trail still shows what was lost
    EXPECT_FLOAT_EQ(hud->hpGhost->fillAmount, 1);
    Steps(30);
    EXPECT_FLOAT_EQ(hud->hpGhost->fillAmount, 0.75f);
    Steps(30);
    EXPECT_FALSE(number());  // gone after a second

    size_t mark = SoundMark();
    boss->GetHit(300);  // the killing blow
    EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"boss_down"}));
    eng::GameObject* banner = UIManager::Instance()->canvasTf->Children().back();
    EXPECT_EQ(banner->Name(), "Banner");
    EXPECT_EQ(banner->GetComponent<eng::Text>()->text, "击败！");
    Steps(30);
    EXPECT_FLOAT_EQ(hud->powerImg->fillAmount, 0);
}

TEST_F(HudTest, DamageNumbersMergeWhenTheyComeFasterThanTheyCanBeReadAndKeepBesideTheBoard) {
    Enemy* boss = Boss(AttackType::None, 100000, 400);
    Steps(30);
    for (int i = 0; i < 3; ++i) {
        boss->GetHit(10);
        Steps(6);
    }
    ASSERT_EQ(hud->DamageNumbers().size(), 1u);
    EXPECT_EQ(hud->DamageNumbers()[0]->GetComponent<eng::Text>()->text, "10 ×3");
    boss->GetHit(18);  // another damage is a number of its own
    ASSERT_EQ(hud->DamageNumbers().size(), 2u);
    EXPECT_EQ(hud->DamageNumbers()[1]->GetComponent<eng::Text>()->text, "18");
    Steps(int(MainUI::kNumberRise * 60) + 1);
    boss->GetHit(18);  // once the last has risen, the next starts again from the lane's foot
    ASSERT_EQ(hud->DamageNumbers().size(), 3u);
    EXPECT_EQ(hud->DamageNumbers()[2]->GetComponent<eng::Text>()->text, "18");

    // No number lies over the board or over a prop button.
    const eng::Rect board = UIManager::Instance()->BoardRect();
    using test_support::Apart;
    auto rectOf = [](eng::GameObject* o) { return test_support::CanvasBox(*o); };
    for (int k = 0; k < 40; ++k) {
        Steps(1);
        for (eng::GameObject* n : hud->DamageNumbers()) {
            EXPECT_TRUE(board.w <= 0 || Apart(rectOf(n), board));
            for (int p = 1; p <= 4; ++p)
                EXPECT_TRUE(Apart(rectOf(n), rectOf(Widget("MainUI/right/prop" + std::to_string(p)))));
        }
    }
}

TEST_F(HudTest, TheFreezeShowsItsIceWithTheBlowsItStillStopsAndTheSlowABadge) {
    Enemy* boss = Boss(AttackType::DeleteOne, 1000);
    eng::GameObject* ice = Widget("MainUI/boss/ice");
    ASSERT_TRUE(ice);
    EXPECT_FALSE(ice->ActiveSelf());
    // Both fields are set directly on the boss; the step below lets the screens pick them up.
    boss->cutSkillTime = 3;
    boss->slowFlag = true;
    w.Step();
    EXPECT_TRUE(ice->ActiveSelf());
    EXPECT_EQ(ice->Find("Num")->GetComponent<eng::Text>()->text, "3");
    EXPECT_TRUE(Widget("MainUI/boss/slow")->ActiveSelf());
    // The ice appears twice: as a badge with a count on the HUD, and as an object on the boss
    // itself.
    EXPECT_TRUE(boss->gameObject().Find("ice"));
    size_t mark = SoundMark();
    // A stopped blow uses up one count, 3 to 2, and only the shattering is heard.
    boss->PlayAttack();  // stopped by the ice
    w.Step();
    EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"ice_shatter"}));
    EXPECT_EQ(ice->Find("Num")->GetComponent<eng::Text>()->text, "2");
    boss->PlayAttack();
    boss->PlayAttack();
    w.Step();
    EXPECT_FALSE(ice->ActiveSelf());
    // The boss's own ice is checked a step later than the badge, to give its removal time to take
    // effect.
    w.Step();
    EXPECT_FALSE(boss->gameObject().Find("ice"));
}

// The boss stands by the screen's right edge: its badges are kept whole on the screen, or the ice's count
// is cut away.
TEST_F(HudTest, TheBossBadgesStayWholeOnTheScreen) {
    Enemy* boss = Boss(AttackType::DeleteOne, 1000);
    UIManager* ui = UIManager::Instance();
    const auto* canvas = ui->canvasTf->GetComponent<eng::Canvas>();
    ASSERT_TRUE(canvas);
    // The boss moved until it stands 20 canvas units inside the right edge, whatever the camera.
    const eng::Vec3 at = boss->gameObject().Position();
    const float perUnit = ui->WorldToCanvas(at + eng::Vec3{1, 0, 0}).x - ui->WorldToCanvas(at).x;
    ASSERT_GT(perUnit, 0);
    const float dx = (canvas->referenceWidth / 2 - 20 - ui->WorldToCanvas(at).x) / perUnit;
    boss->gameObject().SetPosition(at + eng::Vec3{dx, 0, 0});
    boss->cutSkillTime = 3;
    boss->slowFlag = true;
    w.Step();
    for (const char* path : {"MainUI/boss/ice", "MainUI/boss/slow"}) {
        auto* rt = Widget(path)->GetComponent<eng::RectTransform>();
        EXPECT_LE(rt->anchoredPosition.x + rt->sizeDelta.x / 2, canvas->referenceWidth / 2) << path;
    }
}

}  // namespace
