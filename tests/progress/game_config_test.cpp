// Numbers of the upgrade table: a cell is a whole number from its first character to its last, or it
// is no number at all (logged, naming the table, level and column).
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/log/Log.h"
#include "progress/GameConfig.h"
#include "tests/support/TestWorld.h"

TEST(GameConfig, ANumberIsTheWholeCellAndAnythingElseIsLoggedAndMissing) {
    TestWorld t(1);
    eng::log::SetStderr(false);
    GameConfig* cfg = t.w.CreateObject("GameConfig")->AddComponent<GameConfig>();
    cfg->upgradeData = std::make_unique<GameConfigData>(
        "Level\tAttack\tConsumption\tResources\n"
        "-\t-\t-\t-\n"
        "1\t12\t30\tKnight_1\n"
        "2\t12 \t30x\tKnight_1\n"
        "3\tabc\t-5\tKnight_2\n",
        "upgrade.txt");
    struct Case {
        int level;
        const char* column;
        std::optional<int> want;
        bool logged;
    };
    const Case cases[] = {
        {1, "Attack", 12, false},
        {2, "Attack", std::nullopt, true},  // a trailing space is part of the value
        {2, "Consumption", std::nullopt, true},
        {3, "Attack", std::nullopt, true},
        {3, "Consumption", -5, false},       // whole, if not sensible: the caller judges its range
        {4, "Attack", std::nullopt, false},  // no such level
        {1, "Speed", std::nullopt, false},   // no such column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.column);
        eng::log::Capture log;
        EXPECT_EQ(cfg->FindInt(c.level, c.column), c.want);
        EXPECT_EQ(cfg->GetInt(c.level, c.column, 7), c.want.value_or(7));
        EXPECT_EQ(log.Contains("upgrade.txt: level " + std::to_string(c.level) + " column " + c.column), c.logged);
    }
    eng::log::SetStderr(true);
}
