// The boss definitions are generated from the authoring workbook; this keeps the two from drifting.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/Log.h"
#include "progress/ExcelTool.h"

namespace {

namespace fs = std::filesystem;

// The macro must come without a trailing slash: parent_path of "x/assets" is "x", which leads to
// "x/assets-src", while parent_path of "x/assets/" is still "x/assets". kBook and kDefinitions are
// built from kAssets, so it has to stay defined first.
const fs::path kAssets = VELKARO_ASSET_DIR;
const fs::path kBook = kAssets.parent_path() / "assets-src" / "enemies.xlsx";
const fs::path kDefinitions = kAssets / "Data" / "enemyData";

// Binary mode keeps the bytes as they are on disk, which the exact comparisons need. A file that
// cannot be opened reads as empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> JsonFiles(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order; sorting lets two listings be compared and gives the
    // boss plan below its level order.
    std::sort(names.begin(), names.end());
    return names;
}

class EnemyImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "velkaro-import-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, so it needs a writable string, and
        // out_ can be set only after it returns.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        out_ = tmpl;
        eng::log::SetStderr(false);
    }
    void TearDown() override {
        eng::log::SetStderr(true);
        fs::remove_all(out_);
    }
    fs::path out_;
};

TEST_F(EnemyImportTest, CommittedDefinitionsAreExactlyTheImportOfTheWorkbook) {
    eng::log::Capture log;
    std::string error;
    auto items = ExcelTool::CreateItemArrayWithExcel(kBook.string(), &error);
    ASSERT_EQ(error, "");
    ASSERT_TRUE(ExcelTool::WriteEnemyAssets(items, out_.string(), &error)) << error;
    // These two phrases are how the import reports a cell it could not read as intended. Such a
    // cell still yields an item, so the empty error string alone would not show it.
    EXPECT_FALSE(log.Contains("not a number"));
    EXPECT_FALSE(log.Contains("is not an"));

    auto generated = JsonFiles(out_);
    // Stops the test on a difference, so the loop below reads only names present in both folders.
    // A definition left over from a boss since removed from the workbook fails here too.
    ASSERT_EQ(JsonFiles(kDefinitions), generated)
        << "re-run: velkaro-import-enemies assets-src/enemies.xlsx assets/Data/enemyData";
    for (auto& name : generated) EXPECT_EQ(ReadFile(kDefinitions / name), ReadFile(out_ / name)) << name;
    // JsonFiles leaves the manifest out because of its extension, so it is compared separately.
    EXPECT_EQ(ReadFile(kDefinitions / "import-manifest.txt"), ReadFile(out_ / "import-manifest.txt"));
}

TEST(EnemyDefinitions, ElevenBossesInLevelOrderOnePerAttackKind) {
    struct Boss {
        const char* name;
        const char* chinese;
        const char* attack;
        int hp;
        float power;
    } plan[] = {
        {"Boss_Slime", "史莱姆王", "DeleteOne", 600, 12},    {"Boss_Goblin", "哥布林投手", "Throw", 800, 11},
        {"Boss_Knight", "黑甲骑士", "Sword", 1000, 11},      {"Boss_Dragon", "赤焰飞龙", "FireBullet", 1200, 10},
        {"Boss_Trickster", "幻影术士", "Change", 1400, 10},  {"Boss_Mage", "烈焰法师", "RandomFire", 1600, 10},
        {"Boss_Golem", "岩石魔像", "RockHit", 1800, 9},      {"Boss_Titan", "山岭巨人", "FallStone", 2000, 9},
        {"Boss_Kraken", "深渊海妖", "ChangeLight", 2300, 9}, {"Boss_Reaper", "冥界死神", "DeleteTwo", 2600, 8},
        {"Boss_Lich", "巫妖王", "RowRock", 3000, 8},
    };
    auto files = JsonFiles(kDefinitions);
    // An assertion, not an expectation: the loop indexes plan by file number and would run past
    // its end if there were more files than bosses.
    ASSERT_EQ(files.size(), std::size(plan));
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        auto j = nlohmann::json::parse(ReadFile(kDefinitions / files[i]));
        EXPECT_EQ(j["Name"], plan[i].name);
        EXPECT_EQ(j["ChineseName"], plan[i].chinese);
        EXPECT_EQ(j["attackType"], plan[i].attack);
        EXPECT_EQ(j["Hp"], plan[i].hp);
        EXPECT_EQ(j["Power"].get<float>(), plan[i].power);
        EXPECT_EQ(j["Bgm"], "bgm2");
        // Counts bytes, not characters. A common Chinese character takes three bytes in UTF-8, so
        // 30 bytes is about ten of them.
        EXPECT_GE(j["Des"].get<std::string>().size(), 30u);
        EXPECT_FALSE(j["awardTypeArr"].empty());
        // AwardTypeFromName gives None for an unknown name as well as for "None", so this catches
        // misspelt awards too.
        for (auto& award : j["awardTypeArr"]) EXPECT_NE(AwardTypeFromName(award.get<std::string>()), AwardType::None);
    }
}

}  // namespace
