// Pictures of the offline kit's video and banner over the game: VELKARO_SCREENSHOT_DIR=/some/dir runs it.
#include <cstdlib>

#include "engine/render/Renderer.h"
#include "tests/screens/ScreensWorld.h"

namespace {

using AdPictures = ScreensWorld;

TEST_F(AdPictures, VideoAndBanner) {
    const char* dir = std::getenv("VELKARO_SCREENSHOT_DIR");
    if (!dir) GTEST_SKIP() << "set VELKARO_SCREENSHOT_DIR to write the pictures";
    w->headless = false;  // as in a window: the kit draws its overlay
    auto renderer = eng::Renderer::Offscreen(540, 1170, 1125, 2436);
    ASSERT_NE(renderer, nullptr);
    auto shot = [&](const std::string& name) {
        renderer->Draw(*w);
        std::string error;
        EXPECT_TRUE(renderer->SavePng(std::string(dir) + "/" + name + ".png", &error)) << error;
    };
    StartLevel();
    ASSERT_TRUE(WaitForVideo());
    Click("MainUI/right/prop3");
    Steps(80);
    shot("AdVideo");
    Steps(240);
    shot("AdVideoEnded");
    Click("AdKitCanvas/video/close");
    ASSERT_TRUE(StepUntil([&] { return !Tips().empty(); }, 10));
    EXPECT_EQ(Tips(), (std::vector<std::string>{"获得道具：减速"}));
    Click("MainUI/right/btnStop");
    Steps(2);
    shot("AdBanner");
}

}  // namespace
