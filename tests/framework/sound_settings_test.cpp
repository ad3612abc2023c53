// The player's sound settings: read from the store as the player may have left them, heard at once,
// stored beside the save record without touching it.
#include "framework/AudioManager.h"
#include "framework/SoundSettings.h"
#include "tests/framework/FrameworkTestWorld.h"

TEST(SoundSettings, ReadAsStoredWithTheDefaultsForWhatIsMissingAndVolumesHeldInRange) {
    struct Case {
        nlohmann::json stored;
        SoundSettings want;
        bool problem;
    } cases[] = {
        {nullptr, {}, false},
        {nlohmann::json::object(), {}, false},
        {{{"music", 30}, {"effects", 70}, {"muted", true}}, {30, 70, true}, false},
        {{{"music", 250}, {"effects", -5}}, {100, 0, false}, true},
        {{{"music", 44.6}}, {45, SoundSettings::kDefaultEffects, false}, false},
        {{{"music", "loud"}, {"muted", 1}}, {}, true},
        {"60", {}, true},
    };
    for (const Case& c : cases) {
        std::string problems;
        EXPECT_EQ(SoundSettings::FromJson(c.stored, &problems), c.want) << c.stored.dump();
        EXPECT_EQ(!problems.empty(), c.problem) << c.stored.dump() << ": " << problems;
    }
    const SoundSettings s{30, 70, false};
    EXPECT_EQ(SoundSettings::FromJson(s.ToJson()), s);
    EXPECT_LT(SoundSettings{}.MusicGain(), SoundSettings{}.EffectsGain());  // the music under the effects
    EXPECT_FLOAT_EQ(SoundSettings({50, 100, false}).MusicGain(), 0.25f);
    EXPECT_FLOAT_EQ(SoundSettings({50, 100, true}).MusicGain(), 0.0f);
    EXPECT_FLOAT_EQ(SoundSettings({50, 100, true}).EffectsGain(), 0.0f);
}

namespace {
class SoundStore : public FrameworkTestWorld {};
}  // namespace

TEST_F(SoundStore, TheStoredSettingsAreHeardFromTheStartAndAChangeAtOnceAndStored) {
    const std::string record = R"({"Gold":7,"Level":2})";
    prefs->SetString("saveData", record);
    prefs->SetValue(SoundSettings::kPrefsKey, {{"music", 20}, {"effects", 80}, {"muted", false}});
    AudioManager* am = MakeAudio();
    EXPECT_EQ(am->Settings(), (SoundSettings{20, 80, false}));
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.04f);
    EXPECT_FLOAT_EQ(audio.EffectsVolume(), 0.64f);

    am->SetSettings({90, 40, false});
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.81f);  // at once, also for what is playing
    am->ToggleMute();
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.EffectsVolume(), 0.0f);

    eng::Prefs reread(dataDir);
    EXPECT_EQ(reread.GetValue(SoundSettings::kPrefsKey), (SoundSettings{90, 40, true}).ToJson());
    EXPECT_EQ(reread.GetString("saveData"), record);  // the record as it was, byte for byte
}
