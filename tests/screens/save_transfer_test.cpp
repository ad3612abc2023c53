// The save file that travels: what an export writes, what an import takes and refuses, and that
// progress is replaced only after a yes.
#include <string>
#include <vector>

#include "engine/files/Files.h"
#include "engine/prefs/Prefs.h"
#include "framework/AudioManager.h"
#include "screens/SaveTransfer.h"
#include "tests/screens/ScreensWorld.h"

namespace {

using SaveTransfer = ScreensWorld;

// A file the reader takes, with values that differ from an empty record so a lost one is noticed.
// The record is a nested object, not JSON text, and "later" is an extra settings member used to
// show that the settings are carried over whole.
nlohmann::json GoodFile() {
    SaveData r;
    r.Gold = 777;
    r.Level = 3;
    r.Prop2 = 4;
    r.leftPos_x = -400.5f;
    return {{"velkaro-save", 1},
            {"record", nlohmann::json::parse(r.ToJson())},
            {"settings", {{"music", 20}, {"effects", 70}, {"muted", false}, {"later", {{"kept", true}}}}}};
}

TEST(SaveFileRead, RefusesEveryFileItCannotTakeAndSaysWhy) {
    const std::string good = GoodFile().dump();
    // Both helpers change one top-level member of a fresh copy, so each case has a single fault
    // and no case affects another.
    auto without = [](const char* key) {
        nlohmann::json j = GoodFile();
        j.erase(key);
        return j.dump();
    };
    auto with = [](const char* key, nlohmann::json v) {
        nlohmann::json j = GoodFile();
        j[key] = std::move(v);
        return j.dump();
    };
    struct Case {
        // Only a fragment of the message: the test searches for it, so the rest of the wording may
        // change.
        std::string name, text, why;  // why empty: taken
    };
    // The settings may be missing but not of the wrong kind, while version and record are
    // required. The oversized case is one byte past the limit and all spaces, which is not JSON
    // either; expecting "larger than" fixes that the size is checked before the text is parsed.
    const std::vector<Case> cases = {
        {"good", good, ""},
        {"no settings", without("settings"), ""},
        {"empty", "", "is not valid JSON"},
        {"cut in half", good.substr(0, good.size() / 2), "is not valid JSON"},
        {"an array", "[1, 2]", "is not a JSON object"},
        {"past the store's limit", std::string(eng::kMaxStateFileBytes + 1, ' '), "larger than"},
        {"no version", without("velkaro-save"), "not a Velkaro save"},
        {"version as text", with("velkaro-save", "1"), "not a Velkaro save"},
        {"a later format", with("velkaro-save", 2), "format 2"},
        {"no record", without("record"), "no progress record"},
        {"record as text", with("record", GoodFile()["record"].dump()), "no progress record"},
        {"settings as a list", with("settings", nlohmann::json::array()), "settings that are not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto file = save_transfer::Read(c.text, &error);
        if (c.why.empty()) {
            ASSERT_TRUE(file) << error;
            EXPECT_EQ(file->record.Gold, 777);
            EXPECT_EQ(file->record.Level, 3);
            EXPECT_FLOAT_EQ(file->record.leftPos_x, -400.5f);
        } else {
            EXPECT_FALSE(file);
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
        }
    }
}

TEST(SaveFileRead, AMemberOfTheWrongKindKeepsItsDefaultAsTheStoreReadsIt) {
    nlohmann::json j = GoodFile();
    // One bad member inside the record is milder than a record of the wrong kind: Gold falls back
    // to 0, and Level is still read as 3.
    j["record"]["Gold"] = "lots";
    std::string error;
    auto file = save_transfer::Read(j.dump(), &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->record.Gold, 0);
    EXPECT_EQ(file->record.Level, 3);
}

TEST_F(SaveTransfer, AnExportReadsBackAsTheSameRecordAndSettings) {
    role().Gold->SetValue(1234);
    role().SetLevel(2);
    role().Prop3->SetValue(5);
    session->prefs().SetValue("settings", {{"music", 10}, {"effects", 90}, {"muted", true}});
    std::string error;
    // The exported text goes straight into the reader, so the two sides are held to one format.
    auto file = save_transfer::Read(save_transfer::ExportText(*w), &error);
    ASSERT_TRUE(file) << error;
    // Compared as JSON text, which covers every member that ToJson writes, not just the three set
    // above.
    EXPECT_EQ(file->record.ToJson(), role().Snapshot().ToJson());
    EXPECT_EQ(file->settings, session->prefs().GetValue("settings"));
}

TEST_F(SaveTransfer, WithNoProgressTheFileIsTakenAtOnceAndHeard) {
    // The condition for the quiet path: with saved progress the same call would open MsgUI and
    // wait for an answer.
    ASSERT_FALSE(role().HasSaveData());
    ASSERT_TRUE(save_transfer::OfferText(*w, GoodFile().dump()));
    EXPECT_EQ(ui().Find("MsgUI"), nullptr);
    EXPECT_EQ(role().Gold->Value(), 777);
    EXPECT_EQ(role().Level(), 3);
    EXPECT_EQ(role().Prop2->Value(), 4);
    EXPECT_FLOAT_EQ(role().leftPos_x, -400.5f);
    // The store keeps the record as a string of JSON, so it is parsed again here. The fallback of
    // -1 keeps a missing Gold from looking like a real amount.
    EXPECT_EQ(nlohmann::json::parse(session->prefs().GetString("saveData")).value("Gold", -1), 777);
    // Every setting as the file holds it, the sound's heard at once.
    EXPECT_EQ(session->prefs().GetValue("settings"), GoodFile()["settings"]);
    EXPECT_EQ(AudioManager::Instance()->Settings().music, 20);
    // The title screen was already open, so its button has to change to "continue" without being
    // reopened.
    EXPECT_EQ(TextAt("LoginUI/bg/startBtn/Text"), "继续游戏");
    EXPECT_EQ(Tips(), (std::vector<std::string>{"存档已导入"}));
}

TEST_F(SaveTransfer, ProgressIsReplacedOnlyAfterAYes) {
    role().Gold->SetValue(50);
    // Saving is what makes the offer ask first; the stored text is then kept to compare with after
    // each step.
    role().Save();
    const std::string stored = session->prefs().GetString("saveData");
    // True means that the file could be read, not that it was imported: at this point the question
    // is open and the store is unchanged.
    ASSERT_TRUE(save_transfer::OfferText(*w, GoodFile().dump()));
    ASSERT_NE(ui().Find("MsgUI"), nullptr);
    EXPECT_EQ(session->prefs().GetString("saveData"), stored);
    Click("MsgUI/bg/content/noBtn");
    // A no has to leave both the live record and the stored one alone.
    EXPECT_EQ(role().Gold->Value(), 50);
    EXPECT_EQ(session->prefs().GetString("saveData"), stored);

    // The refused offer is over, so the file is offered anew, and this time the yes replaces the
    // 50 gold with 777.
    ASSERT_TRUE(save_transfer::OfferText(*w, GoodFile().dump()));
    Click("MsgUI/bg/content/okBtn");
    EXPECT_EQ(role().Gold->Value(), 777);
    EXPECT_EQ(role().Level(), 3);
}

TEST_F(SaveTransfer, ADamagedFileIsOneTipAndChangesNothing) {
    role().Gold->SetValue(50);
    role().Save();
    // Takes the loaded text and the current save string together, so a change in either shows.
    const std::string before = session->prefs().LoadedText() + session->prefs().GetString("saveData");
    const std::string good = GoodFile().dump();
    // The members are written in sorted order, so the text ends in "velkaro-save":1} and losing
    // three characters leaves a key without its value. The reading fails before any question is
    // asked, although there is progress to protect.
    EXPECT_FALSE(save_transfer::OfferText(*w, good.substr(0, good.size() - 3)));
    EXPECT_EQ(ui().Find("MsgUI"), nullptr);
    EXPECT_EQ(session->prefs().LoadedText() + session->prefs().GetString("saveData"), before);
    EXPECT_EQ(role().Gold->Value(), 50);
    EXPECT_EQ(Tips(), (std::vector<std::string>{"存档文件无法读取"}));
}

}  // namespace
