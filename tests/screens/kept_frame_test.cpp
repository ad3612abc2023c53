// The window keeps its last frame and repaints only what changed: a changed text or a moved piece is
// on the screen in the very next frame, as a fresh drawing of the same moment shows it.
#include "board/GameManager.h"
#include "board/TetrisBase.h"
#include "engine/render/Renderer.h"
#include "framework/EventMgr.h"
#include "screens/MainUI.h"
#include "tests/screens/ScreensWorld.h"
#include "tests/support/FrameCompare.h"

namespace {

using KeptFrame = ScreensWorld;

TEST_F(KeptFrame, AChangedTextAndAMovedPieceAreDrawnInTheNextFrame) {
    auto kept = eng::Renderer::Offscreen(540, 1170, 1125, 2436);
    ASSERT_NE(kept, nullptr);
    std::string file = dataDir + "/frame.png";
    auto fresh = [&] {
        auto r = eng::Renderer::Offscreen(540, 1170, 1125, 2436);
        r->Draw(*w);
        return ReadFrame(*r, file);
    };
    Click("LoginUI/bg/startBtn");
    Steps(30);
    kept->Draw(*w);
    Frame before = ReadFrame(*kept, file);
    // The kept frame against a fresh drawing, to a few levels of colour: a picture drawn scaled,
    // where a repainted rectangle cuts it, is sampled a fraction of a texel apart (the software
    // renderer's clipped stretch).
    constexpr int kTolerance = 8;
    auto drawnAsFresh = [&](const char* what) {
        EXPECT_TRUE(kept->Draw(*w)) << what;
        Frame now = ReadFrame(*kept, file);
        EXPECT_GT(DifferentPixels(now, before), 0) << what << ": not drawn";
        EXPECT_EQ(DifferentPixels(now, fresh(), kTolerance), 0) << what;
        before = now;
    };

    role().Score->SetValue(1234);
    ui().GetUI<MainUI>("MainUI")->UpdateScore();
    drawnAsFresh("a new score");

    ASSERT_TRUE(game().currentTetris);
    int col = game().currentTetris->colIndex;
    EventMgr::Call(EventMgr::onLeft);
    ASSERT_EQ(game().currentTetris->colIndex, col - 1);
    drawnAsFresh("the piece one column left");

    // And a stretch of play: soldiers, the boss, the bars and the falling piece.
    for (int i = 0; i < 12; ++i) {
        if (i % 3 == 0) EventMgr::Call(EventMgr::onFastDown);
        Steps(25);
        kept->Draw(*w);
        EXPECT_EQ(DifferentPixels(ReadFrame(*kept, file), fresh(), kTolerance), 0)
            << "after " << (i + 1) * 25 << " steps";
    }
}

}  // namespace
