// The level's ends as the player sees them: the defeat and victory screens, and the cycle notice.
#include "BoardTestWorld.h"
#include "battle/Register.h"
#include "engine/ui/Ui.h"
#include "progress/GameConfig.h"
#include "progress/Register.h"
#include "progress/RoleManaager.h"
#include "screens/ControllerUI.h"
#include "screens/LossUI.h"
#include "screens/PericycleUI.h"
#include "screens/Register.h"
#include "screens/UIManager.h"
#include "screens/WinUI.h"

namespace {
// The fixture adds progress, battle and screen objects to the board world, so the tests can drive
// the game and then ask which screens are up. The three component groups are registered before
// MakeScreens and MakeProgress build their objects.
class Screens : public BoardTestWorld {
public:
    RoleManaager* role = nullptr;
    UIManager* ui = nullptr;

    void SetUp() override {
        BoardTestWorld::SetUp();
        RegisterProgressComponents();
        RegisterBattleComponents();
        RegisterScreensComponents();
        ui = MakeScreens();
        role = MakeProgress();
    }
    void TearDown() override {
        // The game is reset first, before the base fixture takes its own part down.
        game->OnReset();
        BoardTestWorld::TearDown();
    }

    // A missing screen or text gives "(none)", so a failed check prints a readable value instead
    // of following a null pointer.
    std::string Gold(UIBase* screen) const {
        auto* t = screen ? screen->Find<eng::Text>("bg/grid/gold/Num") : nullptr;
        return t ? t->text : "(none)";
    }
    // Counts the live entries of that name; a screen opened twice shows as 2. Empty handles in the
    // list are passed over.
    int Open(const std::string& name) const {
        int n = 0;
        for (auto& s : ui->uiList)
            if (s.Get() && s->gameObject().Name() == name) ++n;
        return n;
    }
};
}  // namespace

TEST_F(Screens, DefeatClosesTheControlsThenShowsTheLossScreenOnceTheBoardIsGone) {
    game->OnStartGame();
    EXPECT_TRUE(ui->GetUI<ControllerUI>("ControllerUI"));
    // The starting piece is wiped so that the board holds just the drawn case: an O at row 13,
    // which already rests on the floor.
    game->currentTetris->WipeMe();
    game->currentTetris->WipeFrame();
    Place(2, 13, 0);
    Paint(1, "....#.....");
    game->SetNextPiece(2, 0);
    role->sumGold = 6;
    // At 60 steps the controls are gone and the loss screen is not yet up. The next two waits pin
    // the moment: absent after 149 steps, present after 150.
    Steps(60);
    EXPECT_FALSE(ui->GetUI<ControllerUI>("ControllerUI"));
    EXPECT_FALSE(ui->GetUI<LossUI>("LossUI"));
    Steps(89);
    EXPECT_FALSE(ui->GetUI<LossUI>("LossUI"));
    Steps(1);
    EXPECT_EQ(Gold(ui->GetUI<LossUI>("LossUI")), "6");
    EXPECT_EQ(Open("WinUI"), 0);
}

TEST_F(Screens, VictoryOpensOnceWhenTheLastSoldierArrives) {
    map->InitMap();
    Paint(14, "##########");
    ASSERT_TRUE(game->CheckDelete());
    role->sumGold = 4;
    std::vector<eng::GameObject*> soldiers;
    for (auto* o : w.Roots())
        if (o->Name() == "Knight_1") soldiers.push_back(o);
    // One soldier for each of the ten cells in the cleared row.
    ASSERT_EQ(soldiers.size(), 10u);

    // The win is asked for while ten soldiers remain, so removing nine must open nothing and the
    // tenth opens the screen.
    game->tryWin();
    for (size_t i = 0; i < 9; ++i) game->RemoveSoldier(soldiers[i]);
    EXPECT_FALSE(ui->GetUI<WinUI>("WinUI"));
    game->RemoveSoldier(soldiers[9]);
    WinUI* win = ui->GetUI<WinUI>("WinUI");
    ASSERT_TRUE(win);
    Steps(30);  // the gold counts up while the panel slides in
    EXPECT_EQ(Gold(win), "4");
    EXPECT_GE(win->PropIndex(), 1);
    EXPECT_LE(win->PropIndex(), 4);
    // Removing the same soldier again must not open a second screen.
    game->RemoveSoldier(soldiers[9]);
    EXPECT_EQ(Open("WinUI"), 1);
}

TEST_F(Screens, VictoryWithNobodyInFlightOpensAtOnce) {
    role->sumGold = 3;
    // With no soldier to wait for, tryWin itself has to open the screen.
    game->tryWin();
    Steps(30);  // the gold counts up while the panel slides in
    EXPECT_EQ(Gold(ui->GetUI<WinUI>("WinUI")), "3");
}

TEST_F(Screens, ANewCycleShowsItsNoticeAtTheStart) {
    game->OnStartGame();
    EXPECT_FALSE(ui->GetUI<PericycleUI>("PericycleUI"));
    game->OnReset();
    map->DeleteAll();
    Steps(91);
    role->Pericycle->SetValue(2);
    game->OnStartGame();
    EXPECT_TRUE(ui->GetUI<PericycleUI>("PericycleUI"));
}
