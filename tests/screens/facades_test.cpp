// The game's façades over the screens, the sound and the current piece: with their manager they act,
// without it they do nothing and say so once.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "board/GameManager.h"
#include "engine/log/Log.h"
#include "framework/AudioManager.h"
#include "screens/Hud.h"
#include "screens/UIManager.h"
#include "tests/support/TestWorld.h"

namespace {

// Only warnings that contain the text count; each match adds 1 through the bool.
size_t Count(const eng::log::Capture& log, const std::string& text) {
    size_t n = 0;
    for (auto& [level, line] : log.Lines()) n += level == eng::log::Level::Warning && line.find(text) != line.npos;
    return n;
}

TEST(Facades, AMissingManagerIsLoggedOnceUntilItIsThereAgainAndTheCallDoesNothing) {
    TestWorld s(1);
    eng::log::SetStderr(false);
    UIManager* ui = s.MakeScreens();
    AudioManager* audio = s.MakeAudio();
    GameManager* game = s.MakeGame();

    {
        // This capture ends with its block, so the counts further down start afresh.
        eng::log::Capture log;
        hud::Tip("使用成功");
        sound::Effect("btn");
        EXPECT_EQ(CurrentPiece(), nullptr);  // no level yet
        EXPECT_EQ(ui->TipsOnScreen(), std::vector<std::string>{"使用成功"});
        ASSERT_EQ(s.audio.History().size(), 1u);
        EXPECT_NE(s.audio.History().back().path.find("btn"), std::string::npos);
        EXPECT_EQ(Count(log, "no "), 0u);
    }

    // Destroy takes the object that owns each manager, and the step after the loop completes the
    // removal before Instance() is checked.
    for (eng::Component* manager : std::initializer_list<eng::Component*>{ui, audio, game})
        s.w.Destroy(&manager->gameObject());
    s.w.Step();
    eng::log::Capture log;
    ASSERT_EQ(UIManager::Instance(), nullptr);
    // Three frames with three hud calls each make nine calls without a UIManager, and still only
    // one warning may be logged.
    for (int frame = 0; frame < 3; ++frame) {
        hud::Tip("使用成功");
        hud::UpdatePower(0.5f);
        hud::OpenControls();
        sound::Effect("btn");
        sound::Music("bgm2", true);
        EXPECT_EQ(CurrentPiece(), nullptr);
        s.w.Step();
    }
    EXPECT_EQ(Count(log, "no UIManager"), 1u);
    EXPECT_EQ(Count(log, "no AudioManager"), 1u);
    EXPECT_EQ(Count(log, "no GameManager"), 1u);
    // The one entry is the effect from the first block; the effect and music calls made without a
    // manager added nothing.
    EXPECT_EQ(s.audio.History().size(), 1u);
    eng::log::SetStderr(true);
}

}  // namespace
