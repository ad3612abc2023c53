/*
 * Checks the way from a boss workbook to the definition files: cells to items, items to JSON, and
 * items to a folder of numbered files. The fixture gives each test its own temporary directory,
 * where Book writes real workbooks for ExcelTool to open. The tests of WriteEnemyAssets skip the
 * workbook and pass items straight in. The last tests run the import command as a separate process
 * and judge it by its exit status, its error output and the folder it leaves behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "engine/log/Log.h"
#include "progress/ExcelTool.h"

namespace {

namespace fs = std::filesystem;
using Cell = std::variant<std::string, double>;
using ::testing::ElementsAre;

// Owns the temporary directory of one test and keeps the log off stderr while that test provokes
// errors.
class ExcelToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // string. The finished path is copied to dir_ only after the call has succeeded.
        std::string tmpl = (fs::temp_directory_path() / "velkaro-excel-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        eng::log::SetStderr(false);
    }
    void TearDown() override {
        // The stderr switch is not part of the fixture, so it is turned back on here for the tests
        // that follow in the same process.
        eng::log::SetStderr(true);
        fs::remove_all(dir_);
    }

    // A one-sheet workbook; doubles are number cells, strings text cells, "" no cell at all.
    std::string Book(const std::string& name, const std::vector<std::vector<Cell>>& rows) {
        // A name used twice in one test replaces the earlier workbook, which the loops over cases
        // rely on.
        std::string path = (dir_ / name).string();
        lxw_workbook* wb = workbook_new(path.c_str());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                // The type held by the variant decides the kind of cell: 600.0 becomes a number
                // and "800" stays text. That lets a test type a number as text on purpose.
                if (auto* d = std::get_if<double>(&rows[r][c]))
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), *d, nullptr);
                else if (auto& s = std::get<std::string>(rows[r][c]); !s.empty())
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), s.c_str(), nullptr);
            }
        }
        // Closing is what writes the file to disk and frees the workbook, so the path is of use
        // only after this call.
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return path;
    }

    // The order fixes the cell names that tests expect in messages: Id is column A, Hp is B and
    // Power is C. The length test also counts on Name, ChineseName and Des being at indexes 4, 5
    // and 7.
    static std::vector<Cell> Header() {
        return {"Id", "Hp", "Power", "attackType", "Name", "ChineseName", "awardTypeArr", "Des"};
    }
    // The second row explains the columns and is not a boss, so boss data starts at the third row
    // of the sheet.
    static std::vector<Cell> Descriptions() {
        return {"编号", "血量", "蓄力", "攻击", "资源名", "中文名", "奖励", "描述"};
    }

    fs::path dir_;
};

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A directory iterator promises no order, so the names are sorted to make them comparable with a
// fixed list. Subfolders are listed along with files.
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A boss that the writer accepts when its name is a plain identifier. Tests change one field of
// it, so a refusal can be traced to that field.
Data::ExItem Item(const std::string& name) {
    Data::ExItem item;
    item.Hp = 600;
    item.Power = 12;
    item.attackType = AttackType::DeleteOne;
    item.Name = name;
    item.ChineseName = "史莱姆王";
    item.awardTypeArr = {AwardType::LevelUp};
    item.Des = "描述";
    return item;
}

TEST(EnemyTypeNames, EveryMemberRoundTripsAndOnlyExactNamesMatch) {
    const std::pair<AttackType, const char*> attacks[] = {
        {AttackType::None, "None"},           {AttackType::DeleteOne, "DeleteOne"},
        {AttackType::RockHit, "RockHit"},     {AttackType::FireBullet, "FireBullet"},
        {AttackType::Throw, "Throw"},         {AttackType::RandomFire, "RandomFire"},
        {AttackType::Change, "Change"},       {AttackType::Sword, "Sword"},
        {AttackType::RowRock, "RowRock"},     {AttackType::ChangeLight, "ChangeLight"},
        {AttackType::DeleteTwo, "DeleteTwo"}, {AttackType::FallStone, "FallStone"},
    };
    // The table is in numeric order, so the index doubles as the expected value, 0 to 11.
    // Inserting or reordering a member of the enum fails here even if its name still round-trips.
    for (int n = 0; n < 12; ++n) {
        auto [type, name] = attacks[n];
        EXPECT_EQ(int(type), n);
        EXPECT_STREQ(AttackTypeName(type), name);
        EXPECT_EQ(AttackTypeFromName(name), type);
    }
    for (const char* wrong : {"deleteone", "DELETEONE", " DeleteOne", "DeleteOne ", "", "Delete One", "12"})
        EXPECT_EQ(AttackTypeFromName(wrong), AttackType::None) << wrong;
    // A number outside the enum must still give a printable name.
    EXPECT_STREQ(AttackTypeName(AttackType(42)), "None");

    EXPECT_EQ(AwardTypeFromName("LevelUp"), AwardType::LevelUp);
    EXPECT_EQ(AwardTypeFromName("SlowSpeed"), AwardType::SlowSpeed);
    EXPECT_EQ(AwardTypeFromName("None"), AwardType::None);
    EXPECT_EQ(AwardTypeFromName("levelup"), AwardType::None);
    EXPECT_STREQ(AwardTypeName(AwardType::SlowSpeed), "SlowSpeed");
    EXPECT_EQ(int(AwardType::SlowSpeed), 2);
}

TEST(ExcelToolAwards, SplitAtEveryBarWithoutTrimming) {
    using A = AwardType;
    // A text with n bars gives n + 1 entries, and a piece that matches no name becomes None.
    // "SlowSpeed||LevelUp" has two bars and so three entries, the empty middle one being None.
    // "LevelUp | SlowSpeed" splits into "LevelUp " and " SlowSpeed", and the spaces make both
    // None.
    struct Case {
        const char* text;
        std::vector<A> expect;
    } cases[] = {
        {"LevelUp|SlowSpeed", {A::LevelUp, A::SlowSpeed}},
        {"LevelUp|", {A::LevelUp, A::None}},
        {"|SlowSpeed", {A::None, A::SlowSpeed}},
        {"", {A::None}},
        {"None", {A::None}},
        {"LevelUp | SlowSpeed", {A::None, A::None}},
        {"slowspeed", {A::None}},
        {"SlowSpeed||LevelUp", {A::SlowSpeed, A::None, A::LevelUp}},
    };
    for (auto& c : cases) EXPECT_EQ(ExcelTool::ParseAwards(c.text), c.expect) << c.text;
}

TEST_F(ExcelToolTest, ConvertsEachBossRow) {
    std::string path =
        Book("bosses.xlsx",
             {Header(),
              Descriptions(),
              {1.0, 600.0, 12.0, "DeleteOne", "Boss_Slime", "史莱姆王", "LevelUp|SlowSpeed", "震碎底部一行。"},
              {2.0, "800", "9.5", "deleteone", "Boss_Goblin", "哥布林投手", "LevelUp|", ""},
              {3.0, 1000.0, 0.1, "FallStone", "Boss_Titan"}});
    // The capture starts before the import, so that its first line is the one the import logs
    // about the sheet.
    eng::log::Capture log;
    std::string error;
    auto items = ExcelTool::CreateItemArrayWithExcel(path, &error);
    EXPECT_EQ(error, "");
    ASSERT_FALSE(log.Lines().empty());
    // The count covers the whole sheet: header, descriptions and three bosses make 5, though only
    // three items come out.
    EXPECT_NE(log.Lines()[0].second.find("5 rows"), std::string::npos) << log.Lines()[0].second;

    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Id, 1);
    EXPECT_EQ(items[0].Hp, 600);
    EXPECT_EQ(items[0].Power, 12.0f);
    EXPECT_EQ(items[0].attackType, AttackType::DeleteOne);
    EXPECT_EQ(items[0].Name, "Boss_Slime");
    EXPECT_EQ(items[0].ChineseName, "史莱姆王");
    EXPECT_THAT(items[0].awardTypeArr, ElementsAre(AwardType::LevelUp, AwardType::SlowSpeed));
    EXPECT_EQ(items[0].Des, "震碎底部一行。");

    // Numbers typed as text read the same; a case slip in the attack name is None.
    EXPECT_EQ(items[1].Hp, 800);
    EXPECT_EQ(items[1].Power, 9.5f);
    EXPECT_EQ(items[1].attackType, AttackType::None);
    // The text "LevelUp|" ends in a bar, so an empty last piece follows it and becomes None.
    EXPECT_THAT(items[1].awardTypeArr, ElementsAre(AwardType::LevelUp, AwardType::None));
    EXPECT_EQ(items[1].Des, "");

    // Columns the sheet lacks read as empty text.
    EXPECT_EQ(items[2].Power, 0.1f);
    EXPECT_EQ(items[2].attackType, AttackType::FallStone);
    EXPECT_EQ(items[2].ChineseName, "");
    // Even a missing award cell gives one entry, None, and not an empty list.
    EXPECT_THAT(items[2].awardTypeArr, ElementsAre(AwardType::None));
}

TEST_F(ExcelToolTest, HeadersOnlyOrFewerGiveNoItems) {
    for (size_t n : {0u, 1u, 2u}) {
        std::vector<std::vector<Cell>> rows = {Header(), Descriptions()};
        // Keeps the first n rows: an empty sheet, the header alone, or the header with its
        // descriptions. None of the three counts as an error.
        rows.resize(n);
        std::string error;
        EXPECT_TRUE(ExcelTool::CreateItemArrayWithExcel(Book("h" + std::to_string(n) + ".xlsx", rows), &error).empty());
        EXPECT_EQ(error, "");
    }
}

TEST_F(ExcelToolTest, ANumberCellThatIsNotANumberIsZeroAndLogged) {
    std::string path = Book("nan.xlsx", {Header(),
                                         Descriptions(),
                                         {1.0, "六百", "fast", "Sword", "Boss_Knight"},
                                         {"2x", " 700 ", "1e3", "Sword", "Boss_Knight"},
                                         {"+3", "+-5", "", "Sword", "Boss_Knight"}});
    eng::log::Capture log;
    // Bad numbers do not drop their rows: all three items come back, with zero in the fields that
    // could not be read.
    auto items = ExcelTool::CreateItemArrayWithExcel(path);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Id, 1);
    EXPECT_EQ(items[0].Hp, 0);
    EXPECT_EQ(items[0].Power, 0.0f);
    // The whole text has to be a number. "2x" gives 0 and not 2, while "+3" is accepted with its
    // sign and "1e3" is read as 1000.
    EXPECT_EQ(items[1].Id, 0);
    EXPECT_EQ(items[1].Hp, 700);  // spaces around a number are ignored
    EXPECT_EQ(items[1].Power, 1000.0f);
    EXPECT_EQ(items[2].Id, 3);
    EXPECT_EQ(items[2].Hp, 0);
    // The message names the cell twice: B3 as a spreadsheet shows it, with rows counted from 1,
    // and row 2, column 1 counted from 0.
    EXPECT_TRUE(log.Contains("cell B3 (row 2, column 1, Hp) \"六百\" is not a number"));
    EXPECT_TRUE(log.Contains("cell C3 (row 2, column 2, Power) \"fast\""));
    EXPECT_TRUE(log.Contains("cell A4 (row 3, column 0, Id) \"2x\""));
    EXPECT_TRUE(log.Contains("cell B5 (row 4, column 1, Hp) \"+-5\""));
    // An empty cell in a number column is reported like any other text that is not a number.
    EXPECT_TRUE(log.Contains("cell C5 (row 4, column 2, Power) \"\""));
    int numberLines = 0;
    for (auto& [level, line] : log.Lines()) numberLines += line.find("is not a number") != std::string::npos;
    // The five are B3, C3, A4, B5 and C5. The exact count shows that " 700 ", "1e3" and "+3" were
    // read without a complaint.
    EXPECT_EQ(numberLines, 5);
}

TEST_F(ExcelToolTest, ReadExcelAndReadExcelInfo) {
    std::string path = Book("info.xlsx", {{"Id", "Name", "Des"}, {"编号", "", "描述"}, {7.0, "Boss_Lich"}});
    auto sheet = ExcelTool::ReadExcel(path);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->rows, 3);
    EXPECT_EQ(sheet->cols, 3);

    auto info = ExcelTool::ReadExcelInfo(path);
    // The first row supplies the names and each later row gives one list, the descriptions
    // included, so three rows make two lists.
    ASSERT_EQ(info.size(), 2u);
    ASSERT_EQ(info[0].size(), 3u);
    EXPECT_EQ(info[0][0].name, "Id");
    EXPECT_EQ(info[0][0].info, "编号");
    EXPECT_EQ(info[0][1].name, "Name");
    EXPECT_EQ(info[0][1].info, "");
    // The number cell 7.0 reads as the text "7", without a decimal part.
    EXPECT_EQ(info[1][0].info, "7");
    EXPECT_EQ(info[1][1].info, "Boss_Lich");
    EXPECT_EQ(info[1][2].name, "Des");
    // The third row has no cell under Des, yet its list still has an entry for that column, with
    // empty text.
    EXPECT_EQ(info[1][2].info, "");

    // With only a header there is no later row to pair the names with, so the result is empty.
    EXPECT_TRUE(ExcelTool::ReadExcelInfo(Book("one.xlsx", {{"Id", "Name"}})).empty());
    EXPECT_TRUE(ExcelTool::ReadExcelInfo(Book("none.xlsx", {})).empty());
}

TEST_F(ExcelToolTest, AnUnreadableBookGivesNothingAndSaysWhy) {
    std::string error;
    EXPECT_TRUE(ExcelTool::CreateItemArrayWithExcel((dir_ / "missing.xlsx").string(), &error).empty());
    EXPECT_NE(error.find("missing.xlsx"), std::string::npos);
    // The capture begins after the first call, so the line found below can come only from the call
    // without an error slot.
    eng::log::Capture log;
    EXPECT_FALSE(ExcelTool::ReadExcel((dir_ / "missing.xlsx").string()).has_value());
    EXPECT_TRUE(log.Contains("missing.xlsx"));  // without an error slot the reason is logged
    EXPECT_TRUE(ExcelTool::ReadExcelInfo((dir_ / "missing.xlsx").string()).empty());
}

TEST(ExcelToolJson, DefinitionMembersInOrderWithNamesForEnums) {
    Data::ExItem item = Item("Boss_Mage");
    item.Power = 0.1f;
    item.attackType = AttackType::RandomFire;
    item.awardTypeArr = {AwardType::SlowSpeed, AwardType::None};
    item.Des = "烈焰\"法师\"";
    std::string text = ExcelTool::EnemyJson(item);
    // The whole text is compared, which fixes the order of the members, the indentation and the
    // final line break. Power must be written as 0.1, not with the extra digits that the float
    // shows when widened to a double.
    EXPECT_EQ(text,
              "{\n"
              "  \"Hp\": 600,\n"
              "  \"Power\": 0.1,\n"
              "  \"attackType\": \"RandomFire\",\n"
              "  \"Name\": \"Boss_Mage\",\n"
              "  \"ChineseName\": \"史莱姆王\",\n"
              "  \"awardTypeArr\": [\n"
              "    \"SlowSpeed\",\n"
              "    \"None\"\n"
              "  ],\n"
              "  \"Des\": \"烈焰\\\"法师\\\"\",\n"
              "  \"Bgm\": \"bgm2\"\n"
              "}\n");
    EXPECT_EQ(nlohmann::json::parse(text)["Power"].get<float>(), 0.1f);

    // Text that is not UTF-8 cannot stop the import.
    item.Des = "bad \xff byte";
    // The byte FF cannot occur in UTF-8, so it comes out as the replacement character U+FFFD,
    // whose three bytes are EF BF BD. The space after each escape matters, because a hex escape in
    // C++ takes in every hex digit that follows.
    EXPECT_NE(ExcelTool::EnemyJson(item).find("bad \xEF\xBF\xBD byte"), std::string::npos);
}

TEST_F(ExcelToolTest, WritesOneFilePerBossAndRemovesOnlyDefinitionsItWroteItself) {
    const fs::path out = dir_ / "enemyData";
    // This is a directory with a name shaped like a definition's. Creating it also creates the
    // output folder itself.
    fs::create_directories(out / "07_folder.json");
    // The first four names do not fit the pattern of two digits, an underscore, a name and .json.
    // The last one fits it completely, so the pattern alone cannot tell it from an imported file.
    for (const char* keep :
         {"notes.json", "readme.txt", "1_short.json", "01_Boss_Slime.json.meta", "05_Hand_Made.json"})
        std::ofstream(out / keep) << "keep";
    // The import owns the names it is about to write, so this file is replaced even though no
    // import wrote it.
    std::ofstream(out / "01_Boss_Slime.json") << "old content";

    std::string error;
    // The first import leaves a third file for the knight, which the second import, with only two
    // bosses, has to clear away.
    ASSERT_TRUE(ExcelTool::WriteEnemyAssets({Item("Boss_Slime"), Item("Boss_Goblin"), Item("Boss_Knight")},
                                            out.string(), &error))
        << error;
    std::vector<std::string> written;
    ASSERT_TRUE(ExcelTool::WriteEnemyAssets({Item("Boss_Slime"), Item("Boss_Goblin")}, out.string(), &error, &written))
        << error;
    // The list reports the definitions only; the manifest is in the folder but not in this list.
    EXPECT_THAT(written, ElementsAre("01_Boss_Slime.json", "02_Boss_Goblin.json"));
    // The knight of the first import goes; a definition it never wrote stays, whatever its name.
    EXPECT_EQ(Listing(out),
              (std::vector<std::string>{"01_Boss_Slime.json", "01_Boss_Slime.json.meta", "02_Boss_Goblin.json",
                                        "05_Hand_Made.json", "07_folder.json", "1_short.json", "import-manifest.txt",
                                        "notes.json", "readme.txt"}));
    EXPECT_EQ(ReadFile(out / "02_Boss_Goblin.json"), ExcelTool::EnemyJson(Item("Boss_Goblin")));
    EXPECT_EQ(ReadFile(out / "05_Hand_Made.json"), "keep");
}

TEST_F(ExcelToolTest, ABossTheGameWouldRefuseIsNotWritten) {
    const fs::path out = dir_ / "enemyData";
    // Zero and negative values are both tried, since the smallest hit points allowed are 1 and
    // Power has to be above 0.
    struct Case {
        int hp;
        float power;
        const char* says;
    } cases[] = {{0, 12, "Hp 0"}, {-5, 12, "Hp -5"}, {600, 0, "Power 0"}, {600, -1, "Power -1"}};
    for (auto& c : cases) {
        Data::ExItem bad = Item("Boss_Bad");
        bad.Hp = c.hp;
        bad.Power = c.power;
        std::string error;
        EXPECT_FALSE(ExcelTool::WriteEnemyAssets({Item("Boss_Ok"), bad}, out.string(), &error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Rows are counted from 0 with the header and the descriptions included, so the item at
        // index 1 is reported as row 3.
        EXPECT_NE(error.find("row 3"), std::string::npos) << error;
        // The good boss before the bad one is not written either, and the folder is not even
        // created.
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(ExcelToolTest, NamesThatAreNotIdentifiersRefuseTheWholeBook) {
    const fs::path out = dir_ / "enemyData";
    fs::create_directories(out);
    std::ofstream(out / "01_Boss_Slime.json") << "kept";
    // Spaces, slashes, dots, hyphens and characters outside ASCII are all refused, as is an empty
    // name. The name becomes part of a file name, so "../escape" would otherwise point out of the
    // folder.
    for (const char* bad : {"", "../escape", "Boss Slime", "Boss/Slime", "史莱姆", "Boss-Slime", "a.json"}) {
        std::string error;
        EXPECT_FALSE(ExcelTool::WriteEnemyAssets({Item("Boss_Ok"), Item(bad)}, out.string(), &error)) << bad;
        EXPECT_NE(error.find("row 3"), std::string::npos) << error;
        EXPECT_NE(error.find("not a plain identifier"), std::string::npos) << error;
    }
    std::string error;
    // An empty list is refused as well, and does not count as an import that leaves no bosses.
    EXPECT_FALSE(ExcelTool::WriteEnemyAssets({}, out.string(), &error));
    EXPECT_NE(error.find("no boss rows"), std::string::npos);
    // Boss_Ok came first in each attempt and is still absent, so the names are checked before any
    // file is written.
    EXPECT_EQ(Listing(out), std::vector<std::string>{"01_Boss_Slime.json"});
    EXPECT_EQ(ReadFile(out / "01_Boss_Slime.json"), "kept");
}

TEST_F(ExcelToolTest, MoreThanNinetyNineBossesWidenTheNumberSoOrderHolds) {
    // All the bosses share one name, which is allowed because the number in front keeps the files
    // apart.
    std::vector<Data::ExItem> items(100, Item("B"));
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(ExcelTool::WriteEnemyAssets(items, (dir_ / "many").string(), &error, &written)) << error;
    // The width follows the number of bosses and applies to all of them. With two digits for the
    // early ones, "100_B.json" would sort before "11_B.json", and the order by name would no
    // longer be the order of the book.
    EXPECT_EQ(written.front(), "001_B.json");
    EXPECT_EQ(written.back(), "100_B.json");
    EXPECT_TRUE(std::is_sorted(written.begin(), written.end()));
}

// The command itself: exit statuses and messages. It is built beside the game.
TEST_F(ExcelToolTest, ImportCommandLine) {
    const fs::path tool = fs::path(VELKARO_BINARY).parent_path() / "velkaro-import-enemies";
    if (!fs::exists(tool)) GTEST_SKIP() << "velkaro-import-enemies is not built";
    // Runs the tool through the shell and returns its exit status, or -1 if the shell did not exit
    // normally. The arguments are not quoted, so paths passed in must hold no spaces or other
    // characters special to the shell.
    auto run = [&](const std::string& args, std::string* err = nullptr) {
        fs::path errFile = dir_ / "stderr.txt";
        int status = std::system((tool.string() + " " + args + " >/dev/null 2>" + errFile.string()).c_str());
        if (err) *err = ReadFile(errFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string err;
    EXPECT_EQ(run("--help"), 0);
    // Status 2 stands for a call that cannot start: wrong arguments or a book that cannot be read.
    // Status 1 is for a book that was read and then refused.
    EXPECT_EQ(run("", &err), 2);
    // Counting the line breaks makes sure that the user gets exactly one line, and not a page of
    // usage text.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(run("a.xlsx b c", &err), 2);
    EXPECT_EQ(run("--frobnicate x", &err), 2);
    EXPECT_EQ(run((dir_ / "missing.xlsx").string() + " " + (dir_ / "out").string(), &err), 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(fs::exists(dir_ / "out"));

    std::vector<std::vector<Cell>> rows = {Header(), Descriptions(), {1.0, 600.0, 12.0, "DeleteOne", "Boss_Slime"}};
    std::string good = Book("good.xlsx", rows);
    EXPECT_EQ(run(good + " " + (dir_ / "out").string()), 0);
    EXPECT_EQ(Listing(dir_ / "out"), (std::vector<std::string>{"01_Boss_Slime.json", "import-manifest.txt"}));
    // The space makes this name invalid, so the same book that passed a moment ago is now refused.
    rows.push_back({2.0, 800.0, 11.0, "Throw", "Boss Goblin"});
    EXPECT_EQ(run(Book("bad.xlsx", rows) + " " + (dir_ / "out").string(), &err), 1);
    EXPECT_NE(err.find("Boss Goblin"), std::string::npos) << err;
}

// A number too large for its field, or a fraction for a whole number, refuses the book: status 1,
// one line naming the cell, and the output folder as it was.
TEST_F(ExcelToolTest, ImportRefusesANumberItsFieldCannotHold) {
    const fs::path tool = fs::path(VELKARO_BINARY).parent_path() / "velkaro-import-enemies";
    if (!fs::exists(tool)) GTEST_SKIP() << "velkaro-import-enemies is not built";
    const fs::path out = dir_ / "out";
    fs::create_directories(out);
    std::ofstream(out / "01_Boss_Slime.json") << "kept";
    // 3e9 is past the largest 32-bit int, 2147483647, and 1e20 is past 64 bits as well. The long
    // digit string is the same kind of case typed as text. 1e39 is past the largest float, about
    // 3.4e38, though a double holds it.
    struct Case {
        Cell hp, power;
        const char* cell;
    } cases[] = {
        {3e9, 12.0, "B3"}, {1e20, 12.0, "B3"}, {"99999999999", 12.0, "B3"}, {600.5, 12.0, "B3"}, {600.0, 1e39, "C3"}};
    for (auto& c : cases) {
        std::string book =
            Book("big.xlsx", {Header(), Descriptions(), {1.0, c.hp, c.power, "DeleteOne", "Boss_Slime"}});
        std::string err;
        fs::path errFile = dir_ / "stderr.txt";
        int status = std::system(
            (tool.string() + " " + book + " " + out.string() + " >/dev/null 2>" + errFile.string()).c_str());
        err = ReadFile(errFile);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << err;
        EXPECT_NE(err.find(std::string("cell ") + c.cell), std::string::npos) << err;
        EXPECT_NE(err.find("nothing written"), std::string::npos) << err;
        // The exact listing also rules out a manifest or a temporary file left by the refused
        // import.
        EXPECT_EQ(Listing(out), std::vector<std::string>{"01_Boss_Slime.json"});
        EXPECT_EQ(ReadFile(out / "01_Boss_Slime.json"), "kept");
    }
}

// The whole book is checked before anything is written: a name too long for a file (or a text
// longer than the game shows) refuses it with status 1, and the folder of an earlier import is as it
// was, its manifest and every definition, not two bosses into the new book.
TEST_F(ExcelToolTest, ABookRefusedForATextPastItsLimitLeavesTheFolderAsItWas) {
    const fs::path tool = fs::path(VELKARO_BINARY).parent_path() / "velkaro-import-enemies";
    if (!fs::exists(tool)) GTEST_SKIP() << "velkaro-import-enemies is not built";
    const fs::path out = dir_ / "out";
    auto run = [&](const std::string& book, std::string* err) {
        fs::path errFile = dir_ / "stderr.txt";
        int status = std::system(
            (tool.string() + " " + book + " " + out.string() + " >/dev/null 2>" + errFile.string()).c_str());
        *err = ReadFile(errFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::vector<std::vector<Cell>> earlier = {Header(),
                                              Descriptions(),
                                              {1.0, 600.0, 12.0, "DeleteOne", "Boss_Slime", "史莱姆王"},
                                              {2.0, 800.0, 11.0, "Throw", "Boss_Goblin", "哥布林"}};
    std::string err;
    ASSERT_EQ(run(Book("earlier.xlsx", earlier), &err), 0) << err;
    // A snapshot of every file by name and content, taken after a successful import, so it
    // includes the manifest.
    std::map<std::string, std::string> before;
    for (auto& name : Listing(out)) before[name] = ReadFile(out / name);

    // Each of these characters takes three bytes in UTF-8, 30000 bytes in all, while the expected
    // message says 10000. The limit therefore counts characters, not bytes.
    std::string chinese;
    for (int i = 0; i < 10000; ++i) chinese += "王";  // a cell holds at most 32767 characters
    struct Case {
        const char* what;
        size_t column;
        std::string text;
        const char* says;
    } cases[] = {
        {"a 300-character name", 4, "Boss_" + std::string(295, 'x'), "Name has 300 characters, more than 64"},
        {"a 10,000-character shown name", 5, chinese, "ChineseName has 10000 characters, more than 16"},
        {"a long description", 7, std::string(201, 'd'), "Des has 201 characters, more than 200"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto rows = earlier;
        // The added boss is valid as it stands, so the one cell replaced below is the only reason
        // for a refusal. All eight cells are given, because index 7 must exist to be replaced.
        rows.push_back({3.0, 1000.0, 10.0, "FallStone", "Boss_Titan", "泰坦", "", ""});
        rows.back()[c.column] = c.text;
        EXPECT_EQ(run(Book("long.xlsx", rows), &err), 1) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        std::map<std::string, std::string> after;
        for (auto& name : Listing(out)) after[name] = ReadFile(out / name);
        // Comparing the two maps catches a file added, removed or changed in one step.
        EXPECT_EQ(after, before);
    }
}

// Pointed at the wrong folder, the import loses nothing there; a temporary file an interrupted
// import left behind is cleared.
TEST_F(ExcelToolTest, ImportIntoAFolderItDidNotWriteRemovesNothing) {
    const fs::path tool = fs::path(VELKARO_BINARY).parent_path() / "velkaro-import-enemies";
    if (!fs::exists(tool)) GTEST_SKIP() << "velkaro-import-enemies is not built";
    const fs::path out = dir_ / "photos";
    fs::create_directories(out);
    // These names have the two-digit form of a definition, and each file holds its own name so
    // that a change to it can be seen.
    for (const char* mine : {"01_beach.json", "02_mountains.json", "03_city.json"}) std::ofstream(out / mine) << mine;
    // The leftover carries a definition's name with the temporary suffix after it. It is the one
    // file here that the import is expected to remove.
    std::ofstream(out / "01_Boss_Slime.json.velkaro-tmp-Ab3dE9") << "half a definition";
    std::string book = Book("good.xlsx", {Header(), Descriptions(), {1.0, 600.0, 12.0, "DeleteOne", "Boss_Slime"}});
    int status = std::system((tool.string() + " " + book + " " + out.string() + " >/dev/null 2>/dev/null").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The new 01_Boss_Slime.json and the older 01_beach.json share a number, and both stay: a file
    // is replaced by its full name, not by its number.
    EXPECT_EQ(Listing(out), (std::vector<std::string>{"01_Boss_Slime.json", "01_beach.json", "02_mountains.json",
                                                      "03_city.json", "import-manifest.txt"}));
    EXPECT_EQ(ReadFile(out / "02_mountains.json"), "02_mountains.json");
}

}  // namespace
