/*
 * Checks how GameConfigData turns tab-separated text into rows and how those rows are then looked
 * up, joined and shared. The first line of the text names the columns, the second is a description
 * that is skipped, and the rest are data. Parsing happens in the constructor, so a test that looks
 * at errors opens its log capture before building the table. Rows and ErrorLines flatten both
 * results into strings for comparison, while the lookup tests compare row pointers, because
 * lookups hand out the stored row objects. The last test reads the real upgrade table from disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "progress/GameConfigData.h"

namespace {

// Rows as "a|b" text (values of the columns a and b) for compact comparison.
std::vector<std::string> Rows(const GameConfigData& table) {
    std::vector<std::string> out;
    for (auto& row : table.getLines()) {
        std::string line;
        // Cells come in the row map's own iteration order, and the expected strings count on a
        // before b. A row with a=1 and b=x becomes "a=1|b=x"; the bar is left out while the line
        // is still empty.
        for (auto& [key, value] : *row) line += (line.empty() ? "" : "|") + key + "=" + value;
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> ErrorLines(const eng::log::Capture& log) {
    std::vector<std::string> out;
    for (auto& [level, line] : log.Lines())
        if (level == eng::log::Level::Error) out.push_back(line);
    return out;
}

class GameConfigDataTest : public ::testing::Test {
protected:
    // Bad tables log errors on purpose here. The switch is global, so TearDown turns it back on;
    // googletest runs TearDown even after a failed assertion.
    void SetUp() override { eng::log::SetStderr(false); }
    void TearDown() override { eng::log::SetStderr(true); }
};

// A blank line is reported and skipped, but a row with the wrong number of cells ends the reading:
// the rows before it stay and those after it are dropped. A duplicate column name leaves no rows
// at all.
TEST_F(GameConfigDataTest, ParsingEdgeCases) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> rows;
        std::vector<std::string> errors;
    } cases[] = {
        {"names and descriptions only", "a\tb\ndesc\tdesc", {}, {}},
        {"names only, no description", "a\tb\n", {}, {}},
        {"empty text", "", {}, {}},
        {"no final line break", "a\tb\nd\td\n1\tx\n2\ty", {"a=1|b=x", "a=2|b=y"}, {}},
        {"final line break", "a\tb\nd\td\n1\tx\n2\ty\n", {"a=1|b=x", "a=2|b=y"}, {}},
        {"description line is free text", "a\tb\nanything at all\n1\tx\n", {"a=1|b=x"}, {}},
        {"blank line between rows",
         "a\tb\nd\td\n1\tx\n\n2\ty\n",
         {"a=1|b=x", "a=2|b=y"},
         {"txt File error:t.txt line:3"}},
        {"one cell too many at index 4",
         "a\tb\nd\td\n1\tx\n2\ty\n3\tz\textra\n5\tw\n",
         {"a=1|b=x", "a=2|b=y"},
         {"txt File error:t.txt line:4"}},
        {"one cell too few", "a\tb\nd\td\n1\n2\ty\n", {}, {"txt File error:t.txt line:2"}},
        {"CR LF line ends", "a\tb\r\nd\td\r\n1\tx\r\n2\ty\r\n", {"a=1|b=x", "a=2|b=y"}, {}},
        {"blank CR LF line",
         "a\tb\r\nd\td\r\n1\tx\r\n\r\n2\ty\r\n",
         {"a=1|b=x", "a=2|b=y"},
         {"txt File error:t.txt line:3"}},
        {"spaces are kept", "a\tb\nd\td\n 1\tx \n", {"a= 1|b=x "}, {}},
        {"empty values", "a\tb\nd\td\n\tx\n1\t\n", {"a=|b=x", "a=1|b="}, {}},
        {"duplicate column names", "a\ta\nd\td\n1\t2\n", {}, {"txt File error:t.txt duplicate column:a"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps one case's errors out of the next comparison.
        eng::log::Capture log;
        GameConfigData table(c.text, "t.txt");
        EXPECT_EQ(Rows(table), c.rows);
        EXPECT_EQ(ErrorLines(log), c.errors);
    }
}

TEST_F(GameConfigDataTest, ErrorTextNamesTheFileAndTheZeroBasedLine) {
    eng::log::Capture log;
    GameConfigData table("Level\tAttack\nd\td\n1\t10\n2\t20\n3\t30\n4\n5\t50\n", "upgrade.txt");
    EXPECT_EQ(ErrorLines(log), std::vector<std::string>{"txt File error:upgrade.txt line:5"});
    EXPECT_EQ(table.getLines().size(), 3u);
}

TEST_F(GameConfigDataTest, Lookups) {
    GameConfigData table("Level\tAttack\tResources\nd\td\td\n1\t10\tKnight_1\n2\t18\tKnight_1\n3\t27\tKnight_2\n",
                         "upgrade.txt");
    ASSERT_EQ(table.getLines().size(), 3u);
    EXPECT_EQ(table.getLine(0)->at("Attack"), "10");
    EXPECT_EQ(table.getLine(2)->at("Resources"), "Knight_2");
    EXPECT_EQ(table.getLine(3), nullptr);
    EXPECT_EQ(table.getLine(-1), nullptr);

    EXPECT_EQ(table.findOne({{"Level", "2"}}), table.getLine(1));
    // Values are compared as text, not as numbers, so "02" and " 2" do not match "2".
    EXPECT_EQ(table.findOne({{"Level", "02"}}), nullptr);
    EXPECT_EQ(table.findOne({{"Level", " 2"}}), nullptr);
    EXPECT_EQ(table.findOne({{"Level", "9"}}), nullptr);
    EXPECT_EQ(table.findOne({{"Missing", "x"}}), table.getLine(0));  // an unknown column restricts nothing
    EXPECT_EQ(table.findOne({}), table.getLine(0));
    EXPECT_EQ(table.findOne({{"Resources", "Knight_1"}, {"Attack", "18"}}), table.getLine(1));
    // All conditions must hold on the same row: Knight_1 and 27 both occur in the table, but on
    // different rows.
    EXPECT_EQ(table.findOne({{"Resources", "Knight_1"}, {"Attack", "27"}}), nullptr);

    auto knights = table.findAll({{"Resources", "Knight_1"}});
    ASSERT_EQ(knights.size(), 2u);
    EXPECT_EQ(knights[0], table.getLine(0));
    EXPECT_EQ(knights[1], table.getLine(1));
    EXPECT_EQ(table.findAll({}).size(), 3u);
    EXPECT_TRUE(table.findAll({{"Level", "7"}}).empty());
}

TEST_F(GameConfigDataTest, AppendSharesTheRowObjects) {
    GameConfigData a("k\tv\nd\td\n1\tone\n", "a.txt");
    GameConfigData b("k\tv\nd\td\n2\ttwo\n3\tthree\n", "b.txt");
    a.Append(b);
    ASSERT_EQ(a.getLines().size(), 3u);
    EXPECT_EQ(a.getLine(1), b.getLine(0));  // the same object, not a copy
    EXPECT_EQ(a.findOne({{"k", "3"}}), b.getLine(1));
    // Source and target are the same list here. Exactly the three rows present at the start must
    // be added, giving six, with index 3 holding row 0 again; a loop over the growing list would
    // break.
    a.Append(a);
    ASSERT_EQ(a.getLines().size(), 6u);
    EXPECT_EQ(a.getLine(3), a.getLine(0));
}

TEST(GameConfigDataSplit, TrailingCrsGoThenEverySeparatorSplits) {
    using V = std::vector<std::string>;
    EXPECT_EQ(GameConfigData::Split("a\tb\tc", "\t"), (V{"a", "b", "c"}));
    EXPECT_EQ(GameConfigData::Split("a\tb\r\r", "\t"), (V{"a", "b"}));
    // Only carriage returns at the very end are removed; one inside the text stays part of its
    // cell.
    EXPECT_EQ(GameConfigData::Split("a\rb\r", "\t"), (V{"a\rb"}));
    EXPECT_EQ(GameConfigData::Split("\ta\t", "\t"), (V{"", "a", ""}));
    EXPECT_EQ(GameConfigData::Split("", "\t"), (V{""}));
    // The second argument is a set of separator characters, not one separator string.
    EXPECT_EQ(GameConfigData::Split("a,b;c", ",;"), (V{"a", "b", "c"}));
}

// The shipped upgrade table: one row per soldier level, knights as the content plan assigns them.
TEST_F(GameConfigDataTest, ShippedUpgradeTable) {
    // Binary mode passes the file's line ends to the parser unchanged.
    std::ifstream in(std::string(VELKARO_ASSET_DIR) + "/Data/upgrade.txt", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    eng::log::Capture log;
    GameConfigData table(text.str(), "upgrade.txt");
    EXPECT_TRUE(ErrorLines(log).empty());
    ASSERT_EQ(table.getLines().size(), 8u);
    const char* knights[] = {"Knight_1", "Knight_1", "Knight_2", "Knight_2",
                             "Knight_3", "Knight_3", "Knight_4", "Knight_4"};
    // Starting from 0 makes the first attack positive, and each later level must beat the one
    // before it.
    int lastAttack = 0;
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        auto row = table.findOne({{"Level", std::to_string(level)}});
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->at("Resources"), knights[level - 1]);
        int attack = std::stoi(row->at("Attack"));
        EXPECT_GT(attack, lastAttack);
        lastAttack = attack;
        int cost = std::stoi(row->at("Consumption"));
        if (level < 8)
            EXPECT_GT(cost, 0);
        else
            EXPECT_EQ(cost, 0);
    }
    EXPECT_EQ(table.getLine(0)->at("Attack"), "10");
    EXPECT_EQ(lastAttack, 90);
}

}  // namespace
