// The HUD in order over a whole level of cycle 9 played by the computer: no two damage numbers, tips
// or hints overlap one another, a prop button, the falling piece or its landing outline, frame by frame,
// by the rectangles the layout gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "board/GameManager.h"
#include "board/MapManager.h"
#include "board/Rules.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "screens/MainUI.h"
#include "screens/Teacher.h"
#include "screens/UIManager.h"
#include "tests/e2e/ScriptedRun.h"
#include "tests/support/CanvasBox.h"

namespace {

using test_support::Apart;
using test_support::CanvasBox;

struct Box {
    std::string what;
    eng::Rect rect;
};

// The board cells (row, col) on the canvas.
eng::Rect CellBox(const eng::Rect& board, int row, int col) {
    const float w = board.w / float(Defines::ColCount), h = board.h / float(Defines::RowCount);
    return {board.x + w * float(col), board.y + h * float(Defines::RowCount - 1 - row), w, h};
}

TEST(HudOrder, NumbersTipsAndHintsNeverOverlapEachOtherThePropsThePieceOrItsOutlineThroughALevelOfCycle9) {
    e2e::TempDir dir;
    e2e::StoreRecord(dir.path(), e2e::RecordAt(1, 9));
    {
        // This player is taught again, so the hints stand in the lane too.
        eng::Prefs prefs(dir.path());
        prefs.SetValue("settings", {{"hints", nlohmann::json::array()}});
    }
    // The first input ends the teaching's wait; the rank button's tip comes three times at once, then
    // again later, over a level in play.
    std::string script = "30 key down LEFT\n31 key up LEFT\n";
    for (long f : {400, 404, 408, 1500, 2600}) script += std::to_string(f) + " click MainUI/right/btnRank\n";
    e2e::ScriptedRun r(e2e::RunSetup{}.Seed(9).DataDir(dir.path()).Script(script).Autoplay().Teach().Frames(60 * 240));
    GameSession& s = r.session();
    Runner& run = r.runner();

    long checked = 0, withNumbers = 0, withTips = 0, withHints = 0;
    bool running = false;
    while (!run.Done()) {
        run.Step();
        GameManager* gm = GameManager::Instance();
        MapManager* map = MapManager::Instance();
        UIManager* ui = UIManager::Instance();
        auto* hud = ui ? ui->GetUI<MainUI>("MainUI") : nullptr;
        if (!gm || !map || !ui || !hud) continue;
        if (gm->Phase() == LevelPhase::running) running = true;
        if (running && gm->Phase() != LevelPhase::running) break;  // the level is over
        if (gm->Phase() != LevelPhase::running || !map->HasBoard()) continue;

        std::vector<Box> floating;  // what must stay apart from everything
        for (eng::GameObject* n : hud->DamageNumbers()) floating.push_back({"number", CanvasBox(*n)});
        for (eng::GameObject* t : ui->TipObjects()) floating.push_back({"tip", CanvasBox(*t)});
        if (Teacher* teacher = Teacher::Of(s.world()))
            if (eng::GameObject* h = teacher->HintObject()) floating.push_back({"hint", CanvasBox(*h)});
        std::vector<Box> fixed;
        for (int p = 1; p <= 4; ++p)
            if (eng::GameObject* b = hud->gameObject().Find("right/prop" + std::to_string(p)))
                fixed.push_back({"prop" + std::to_string(p), CanvasBox(*b)});
        const eng::Rect board = ui->BoardRect();
        if (TetrisBase* t = gm->currentTetris.get()) {
            const int landing = rules::LandingRow(map->Cells(), t->blockArr, {t->rowIndex, t->colIndex});
            for (int i = 0; i < t->rowCount; ++i)
                for (int j = 0; j < t->colCount; ++j) {
                    if (t->blockArr[size_t(i)][size_t(j)] == BlockType::Empty) continue;
                    fixed.push_back({"piece", CellBox(board, t->rowIndex + i, t->colIndex + j)});
                    fixed.push_back({"outline", CellBox(board, landing + i, t->colIndex + j)});
                }
        }
        ++checked;
        withNumbers += !hud->DamageNumbers().empty();
        withTips += !ui->TipObjects().empty();
        withHints += Teacher::Of(s.world()) && Teacher::Of(s.world())->HintObject();
        for (size_t a = 0; a < floating.size(); ++a) {
            for (size_t b = a + 1; b < floating.size(); ++b)
                EXPECT_TRUE(Apart(floating[a].rect, floating[b].rect))
                    << "frame " << run.frame() << ": a " << floating[a].what << " over a " << floating[b].what << " ("
                    << floating[a].rect.x << "," << floating[a].rect.y << " " << floating[a].rect.w << "x"
                    << floating[a].rect.h << " and " << floating[b].rect.x << "," << floating[b].rect.y << " "
                    << floating[b].rect.w << "x" << floating[b].rect.h << ")";
            for (const Box& f : fixed)
                EXPECT_TRUE(Apart(floating[a].rect, f.rect))
                    << "frame " << run.frame() << ": a " << floating[a].what << " over the " << f.what;
        }
        if (HasFailure()) break;  // one frame's report is enough
    }
    // The level was played through, with numbers, tips and hints on the screen.
    EXPECT_TRUE(running);
    RecordProperty("frames", int(checked));
    EXPECT_GT(checked, 600);
    EXPECT_GT(withNumbers, 60);
    EXPECT_GT(withTips, 60);
    EXPECT_GT(withHints, 200);
}

}  // namespace
