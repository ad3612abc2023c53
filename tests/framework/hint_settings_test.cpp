// The hints a player has seen: read from the store as the player may have left them, kept beside the
// sound settings in one `settings` object without either writing over the other.
#include "framework/AudioManager.h"
#include "framework/HintSettings.h"
#include "tests/framework/FrameworkTestWorld.h"

TEST(HintSettings, ReadAsStoredKeepingOnlyTheHintsTheGameKnows) {
    struct Case {
        nlohmann::json stored;
        std::set<std::string> want;
        bool stored_, problem;
    } cases[] = {
        {nullptr, {}, false, false},
        {nlohmann::json::array(), {}, true, false},
        {{"row", "controls"}, {"controls", "row"}, true, false},
        {{"row", "nonsense", 3}, {"row"}, true, true},
        {"row", {}, true, true},
    };
    for (const Case& c : cases) {
        std::string problems;
        const HintSettings h = HintSettings::FromJson(c.stored, &problems);
        EXPECT_EQ(h.seen, c.want) << c.stored.dump();
        EXPECT_EQ(h.stored, c.stored_) << c.stored.dump();
        EXPECT_EQ(!problems.empty(), c.problem) << c.stored.dump() << ": " << problems;
    }
    // Written in the order of the teaching.
    EXPECT_EQ(HintSettings::FromJson({"blow", "controls"}).ToJson(), nlohmann::json({"controls", "blow"}));
}

namespace {
class HintStore : public FrameworkTestWorld {};
}  // namespace

TEST_F(HintStore, APlayerWithARecordAndNoListHasSeenEveryHintAndOneWithoutNone) {
    EXPECT_TRUE(HintSettings::Read(*prefs).seen.empty());
    prefs->SetString("saveData", R"({"Gold":7})");
    EXPECT_EQ(HintSettings::Read(*prefs).seen.size(), std::size(kHints));
    // The title's replay stores an empty list, which holds against the record.
    HintSettings none;
    none.stored = true;
    none.Write(*prefs);
    EXPECT_TRUE(HintSettings::Read(*prefs).seen.empty());
}

TEST_F(HintStore, TheHintsAndTheSoundShareTheSettingsWithoutLosingEachOther) {
    AudioManager* am = MakeAudio();
    HintSettings seen;
    seen.seen = {"controls"};
    seen.Write(*prefs);
    am->SetSettings({30, 60, false});
    eng::Prefs reread(dataDir);
    EXPECT_EQ(HintSettings::Read(reread).seen, std::set<std::string>{"controls"});
    EXPECT_EQ(SoundSettings::FromJson(reread.GetValue(SoundSettings::kPrefsKey)), (SoundSettings{30, 60, false}));
}
