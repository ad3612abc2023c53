// What the boss shows on the screens: its hit points on the HUD, and the swap of the move buttons.
#include "battle_world.h"
#include "engine/ui/Ui.h"
#include "screens/ControllerUI.h"
#include "screens/MainUI.h"
#include "screens/Register.h"
#include "screens/UIManager.h"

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
        hud = UIManager::Instance->ShowUI<MainUI>("MainUI");
        ASSERT_NE(hud, nullptr);
        w.Step();
    }
};

TEST_F(HudTest, HitPointTextFollowsCreationHitsAndDeathButNotHitsOnTheDead) {
    role->Pericycle->SetValue(3);
    Enemy* boss = Boss(AttackType::None, 1000, 500);
    EXPECT_EQ(hud->hpTxt->text, "1500/1500");
    boss->GetHit(100);
    EXPECT_EQ(hud->hpTxt->text, "1400/1500");
    boss->GetHit(5000);
    EXPECT_EQ(hud->hpTxt->text, "0/1500");
    hud->hpTxt->text = "untouched";
    boss->GetHit(10);
    EXPECT_EQ(hud->hpTxt->text, "untouched");
}

TEST_F(HudTest, ChangeSwapsTheMoveButtonsAndDeathClosesTheControls) {
    auto* controls = UIManager::Instance->ShowUI<ControllerUI>("ControllerUI");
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
    EXPECT_EQ(UIManager::Instance->GetUI<ControllerUI>("ControllerUI"), nullptr);
}

}  // namespace
