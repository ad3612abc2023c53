// Pictures of the screens for a person to look at: VELKARO_SCREENSHOT_DIR=/some/dir runs it.
#include <cstdlib>

#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "engine/render/Renderer.h"
#include "screens/MainUI.h"
#include "screens/WinUI.h"
#include "tests/screens/ScreensWorld.h"

namespace {

using Pictures = ScreensWorld;

// Takes one session through the cycle notice, the running level and the victory screen, saving a
// picture of each; without the directory variable it is skipped.
TEST_F(Pictures, Screens) {
    const char* dir = std::getenv("VELKARO_SCREENSHOT_DIR");
    if (!dir) GTEST_SKIP() << "set VELKARO_SCREENSHOT_DIR to write the pictures";
    auto renderer = eng::Renderer::Offscreen(540, 1170, 1125, 2436);
    ASSERT_NE(renderer, nullptr);
    // A picture that cannot be saved is a failure that does not stop the test, so the later ones
    // are still tried.
    auto shot = [&](const std::string& name) {
        renderer->Draw(*w);
        std::string error;
        EXPECT_TRUE(renderer->SavePng(std::string(dir) + "/" + name + ".png", &error)) << error;
    };
    // A cycle of 2 brings up the notice on start, and its mask must be clicked away before the
    // level can be pictured.
    role().Pericycle->SetValue(2);
    Click("LoginUI/bg/startBtn");
    shot("PericycleUI");
    Click("PericycleUI/mask");
    role().Prop1->SetValue(3);
    role().Prop3->SetValue(12);
    role().Gold->SetValue(1250);
    role().Score->SetValue(360);
    ui().GetUI<MainUI>("MainUI")->UpdateScore();
    ui().ShowTip("使用成功");
    Steps(40);
    shot("MainUI");
    role().sumGold = 7;
    EnemyManager::Instance()->GetFirstEnemy()->GetHit(1 << 30);
    ASSERT_TRUE(StepUntil([&] { return ui().Find("WinUI") != nullptr; }, 300));
    // Gives the panel time to finish sliding in.
    Steps(30);
    shot("WinUI");
}

}  // namespace
