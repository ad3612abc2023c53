// The player's settings beside the sound: read from the store as the player may have left them (each
// wrong member its default, said once), written back with the sound's members kept.
#include "engine/ui/Widgets.h"
#include "framework/PlayerSettings.h"
#include "framework/SettingsManager.h"
#include "framework/SoundSettings.h"
#include "tests/framework/FrameworkTestWorld.h"

// Each case compares the whole PlayerSettings, so a wrong member must fall back to its default
// without disturbing any other member.
TEST(PlayerSettings, ReadAsStoredWithTheDefaultsForWhatIsWrong) {
    PlayerSettings turned;
    turned.bindings.BindKey(eng::Action::Rotate, 0, eng::Key::K);
    turned.move = {167, 33};
    turned.softDrop = {50, 17};
    turned.shake = MotionLevel::Off;
    turned.flash = MotionLevel::Reduced;
    turned.palette = Palette::BlueYellow;
    PlayerSettings contrast;
    contrast.palette = Palette::HighContrast;
    // This still changes turned, not contrast, which keeps its default text size. It has to come
    // before the table, where turned.ToJson() is taken.
    turned.textSize = 125;
    PlayerSettings largest;
    largest.textSize = 150;
    PlayerSettings fastMove;
    fastMove.move.delay = 60;
    // Some cases pin an order of checks. The size 4294967396 is 2^32 + 100, so cutting it to 32
    // bits before the check would turn it into the valid size 100. The clash of two actions stores
    // keys for rotate alone, so the other holder of A must be a default binding.
    struct Case {
        const char* what;
        nlohmann::json stored;
        PlayerSettings want;
        const char* problem;  // a part of the log line, or nullptr for none
    } cases[] = {
        {"nothing stored", nullptr, {}, nullptr},
        {"the sound's members only", {{"music", 30}}, {}, nullptr},
        {"as written", turned.ToJson(), turned, nullptr},
        {"a part", {{"handling", {{"moveDelay", 60}}}}, fastMove, nullptr},
        {"a delay out of range", {{"handling", {{"moveDelay", 5}, {"moveRepeat", 1000}}}}, {}, "moveDelay"},
        {"a delay not whole", {{"handling", {{"moveDelay", 60.5}}}}, {}, "moveDelay"},
        {"an unknown motion", {{"motion", {{"shake", "wild"}}}}, {}, "full, reduced, off"},
        {"a motion not a name", {{"motion", {{"flash", 3}}}}, {}, "the flashes 3"},
        {"a palette", {{"palette", "contrast"}}, contrast, nullptr},
        {"an unknown palette", {{"palette", "sepia"}}, {}, "default, redgreen, blueyellow, contrast"},
        {"a palette not a name", {{"palette", 2}}, {}, "the palette 2"},
        {"an unknown key", {{"controls", {{"rotate", {{"keys", {"W", "NOPE"}}}}}}}, {}, "\"NOPE\""},
        {"a reserved key", {{"controls", {{"rotate", {{"keys", {"Q"}}}}}}}, {}, "\"Q\""},
        {"too many keys", {{"controls", {{"left", {{"keys", {"A", "B", "C", "E"}}}}}}}, {}, "at most 3"},
        {"an unknown action", {{"controls", {{"jump", {{"keys", {"J"}}}}}}}, {}, "\"jump\""},
        {"one key on two actions", {{"controls", {{"rotate", {{"keys", {"A"}}}}}}}, {}, "two actions"},
        {"controls not an object", {{"controls", 7}}, {}, "not an object"},
        {"the largest text", {{"textSize", 150}}, largest, nullptr},
        {"a text size not offered", {{"textSize", 140}}, {}, "the text size 140"},
        {"a text size past an int", {{"textSize", 4294967396LL}}, {}, "100, 125, 150"},
        {"a text size as a string", {{"textSize", "150"}}, {}, "the text size"},
    };
    // The problem text starts empty for every case, so a message from one case cannot satisfy the
    // next.
    for (const Case& c : cases) {
        std::string problems;
        EXPECT_EQ(PlayerSettings::FromJson(c.stored, &problems), c.want) << c.what;
        // A case with a problem needs only its part of the message to appear, while a case without
        // one must leave the text completely empty.
        if (c.problem)
            EXPECT_NE(problems.find(c.problem), std::string::npos) << c.what << ": " << problems;
        else
            EXPECT_EQ(problems, "") << c.what;
    }
}

namespace {
class SettingsStore : public FrameworkTestWorld {};
}  // namespace

TEST_F(SettingsStore, AChangeIsInForceAtOnceAndStoredBesideTheSoundAndTheSoundKeepsIt) {
    // The store is filled before the managers are made, because the shake setting checked below
    // has to come from what they read at their start.
    prefs->SetValue(SoundSettings::kPrefsKey, {{"music", 20}, {"motion", {{"shake", "off"}}}});
    MakeSettings();
    MakeAudio();
    ASSERT_NE(SettingsManager::Instance, nullptr);
    EXPECT_EQ(options::Current().shake, MotionLevel::Off);
    // Set takes a complete PlayerSettings, so the change is made on a copy of the current one.
    // Starting from a fresh object would put the shake back to its default.
    PlayerSettings s = options::Current();
    ASSERT_TRUE(s.bindings.BindKey(eng::Action::HardDrop, 0, eng::Key::J));
    options::Set(s);
    EXPECT_EQ(w.input().actions().bindings(), s.bindings) << "in force at once";
    s.textSize = 150;
    options::Set(s);
    // The stored size is a percentage: 150 gives a scale of 1.5.
    EXPECT_EQ(eng::TextSizeScale(w), 1.5f) << "the text size in force at once";
    // The sound is written last, over an object that now holds the player's members too. Music
    // goes from 20 to 40, and the shake, the key and the text size must survive that write.
    sound::SetSettings({40, 90, false});
    const nlohmann::json stored = prefs->GetValue(SoundSettings::kPrefsKey);
    EXPECT_EQ(stored["music"], 40);
    EXPECT_EQ(stored["motion"]["shake"], "off");
    EXPECT_EQ(stored["controls"]["harddrop"]["keys"][0], "J");
    EXPECT_EQ(stored["textSize"], 150);
}
