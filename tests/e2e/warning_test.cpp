// The wind-up's marks of the blows that draw their place at the blow (FireBullet's column, FallStone's
// two columns, Throw's cell), read ahead from the game's random source: over whole games of the
// computer player, the marks of the step before each blow name where it came down.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "battle/BossFx.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/FallStone.h"
#include "battle/FireBullet.h"
#include "board/MapManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/SaveData.h"
#include "tests/e2e/Harness.h"
#include "tests/e2e/ScriptedRun.h"

namespace {

struct Tally {
    int blows = 0, named = 0;
};

template <class P>
std::set<P*> Live(eng::World& w) {
    std::set<P*> out;
    for (P* p : w.FindObjectsOfType<P>())
        if (!p->gameObject().IsDestroyed()) out.insert(p);
    return out;
}

Tally PlayLevel(int level, uint64_t seed) {
    e2e::TempDir dir;
    e2e::StoreRecord(dir.path(), e2e::RecordAt(level));
    e2e::ScriptedRun game(e2e::RunSetup{}.Seed(seed).DataDir(dir.path()).Autoplay().Frames(60 * 60));
    GameSession& s = game.session();
    Runner& run = game.runner();
    Tally t;
    std::vector<int> cols;
    std::vector<rules::Place> cells;
    std::set<FireBullet*> bullets;
    std::set<FallStone*> stones;
    while (!run.Done()) {
        Enemy* e = EnemyManager::Instance() ? EnemyManager::Instance()->GetFirstEnemy() : nullptr;
        MapManager* map = MapManager::Instance();
        const bool windUp = e && e->enemyType == EnemyType::attack && map && map->HasBoard();
        rules::Grid before;
        if (windUp) {
            before = map->Cells();
            cols = BossFx::Columns(e->attackType, s.world().Rng());
            cells = BossFx::Drawn(e->attackType, before, s.world().Rng());
        }
        run.Step();
        if (!windUp || !e || e->gameObject().IsDestroyed()) continue;
        // What the blow of this step made: new projectiles, or a rock on a cell that held none.
        std::vector<int> came;
        for (FireBullet* b : Live<FireBullet>(s.world()))
            if (!bullets.count(b)) came.push_back(b->Column());
        for (FallStone* st : Live<FallStone>(s.world()))
            if (!stones.count(st)) came.push_back(st->Column());
        bullets = Live<FireBullet>(s.world());
        stones = Live<FallStone>(s.world());
        std::vector<rules::Place> rocks;
        if (map->HasBoard())
            for (int r = 0; r < Defines::RowCount; ++r)
                for (int c2 = 0; c2 < Defines::ColCount; ++c2)
                    if (map->TypeAt(r, c2) == BlockType::Obstacle && before.At(r, c2) != BlockType::Obstacle)
                        rocks.push_back({r, c2});
        // A stone settling later also makes a rock: only Throw's rock is the blow's own.
        if (e->attackType != AttackType::Throw) rocks.clear();
        if (came.empty() && rocks.empty()) continue;
        ++t.blows;
        std::sort(came.begin(), came.end());
        const bool columnsNamed = !came.empty() && came == cols;
        const bool cellNamed =
            rocks.size() == 1 && cells.size() == 1 && rocks[0].row == cells[0].row && rocks[0].col == cells[0].col;
        t.named += columnsNamed || cellNamed;
    }
    return t;
}

TEST(WindUpMarks, TheMarksOfTheStepBeforeTheBlowNameWhereItComesDown) {
    for (int level : {2, 4, 8}) {
        for (uint64_t seed : {1, 2}) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            const Tally t = PlayLevel(level, seed);
            EXPECT_GE(t.blows, 2);
            EXPECT_EQ(t.named, t.blows);
        }
    }
}

}  // namespace
