// The language of the game as a player meets it: chosen on the title screen or the pause panel, by
// --lang, or by the environment, and every shown text following it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

// True when `text` holds a character of the CJK blocks or the full-width forms.
bool HasCjk(const std::string& text) {
    // Walks the UTF-8 text one character at a time: a byte below 0x80 stands alone, and a lead
    // byte tells how many bytes to take and skip.
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        uint32_t cp = 0;
        int len = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
        // Keeps the payload bits of the lead byte. For 开 (E5 BC 80) len is 3, the mask is 0x0f and
        // cp starts as 5; the two following bytes add six bits each, giving 0x17c and then 0x5f00,
        // which lies in the first range below.
        cp = c & (0xff >> (len + 1));
        // The size test keeps a text that ends in the middle of a character from being read past
        // its end.
        for (int k = 1; k < len && i + size_t(k) < text.size(); ++k) cp = (cp << 6) | (text[i + size_t(k)] & 0x3f);
        i += size_t(len);
        if ((cp >= 0x2e80 && cp <= 0x9fff) || (cp >= 0xf900 && cp <= 0xfaff) || (cp >= 0xff00 && cp <= 0xffef))
            return true;
    }
    return false;
}

// Every shown text of the dump's screens and tips that holds CJK, but the picker's own name of Chinese.
std::vector<std::string> CjkTexts(const nlohmann::json& dump) {
    std::vector<std::string> out;
    for (const auto& s : dump["screens"])
        for (auto it = s["texts"].begin(); it != s["texts"].end(); ++it) {
            // The picker shows Chinese under its own Chinese name in either language, so texts
            // below that node are not counted as untranslated.
            const bool picker = it.key().find("language/zh/") != std::string::npos;
            if (!picker && HasCjk(it.value().get<std::string>()))
                out.push_back(s["name"].get<std::string>() + "/" + it.key() + ": " + it.value().get<std::string>());
        }
    for (const auto& t : dump["tips"])
        if (HasCjk(t.get<std::string>())) out.push_back("tip: " + t.get<std::string>());
    return out;
}

// Sets an environment variable for one test and puts it back after.
struct Env {
    // The old value is copied into a string, because the pointer from getenv may not survive the
    // setenv that follows. The name is kept only as a pointer, so it must outlive this object, as
    // a literal does.
    Env(const char* name, const char* value) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
        setenv(name, value, 1);
    }
    ~Env() {
        // A variable that was not set before is removed again, since being set to an empty value
        // is a different state.
        if (was_)
            setenv(name_, was_->c_str(), 1);
        else
            unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> was_;
};

// Starts a level, opens the pause panel at frame 60 and picks English at frame 80. Tests choose
// --frames around these numbers to stop before or after the switch.
const char* kPauseThenEnglish =
    "1 click LoginUI/bg/startBtn\n60 click MainUI/right/btnStop\n80 click MainUI/bg/language/en\n";

}  // namespace

TEST(Language, InEnglishTheTitleAndThePausePanelShowNoChineseButThePickersOwnName) {
    TempDir dir;
    WriteFile(dir / "pause.txt", "1 click LoginUI/bg/startBtn\n60 click MainUI/right/btnStop\n");
    for (const auto& args :
         {std::vector<std::string>{"--frames", "30"},
          std::vector<std::string>{"--seed", "3", "--input", dir / "pause.txt", "--frames", "100"}}) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--lang", "en"});
        GameRun r = RunGame(dir, a);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.dump["language"], "en");
        // Compared with an empty list instead of asking empty(), so that a failure prints the
        // screen, path and wording of each leftover text.
        EXPECT_EQ(CjkTexts(r.dump), std::vector<std::string>{});
    }
}

TEST(Language, ChineseByFlagByCLocaleAndByDefaultIsTheSameGame) {
    TempDir dir;
    WriteFile(dir / "pause.txt", "1 click LoginUI/bg/startBtn\n60 click MainUI/right/btnStop\n");
    const std::vector<std::string> play = {"--seed", "3", "--input", dir / "pause.txt", "--frames", "100"};
    GameRun plain = RunGame(dir, play);
    std::vector<std::string> flagged = play;
    flagged.insert(flagged.end(), {"--lang", "zh"});
    GameRun zh = RunGame(dir, flagged);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.dump["language"], "zh");
    // Pins one real Chinese text; the comparison below would also hold if both runs showed the
    // same wrong language.
    EXPECT_EQ(Screen(plain.dump, "MainUI")["texts"]["bg/content/title"], "暂停");
    EXPECT_EQ(zh.dump["screens"], plain.dump["screens"]);
    EXPECT_EQ(zh.dump["board"], plain.dump["board"]);
}

TEST(Language, TheEnvironmentDecidesUntilAChoiceIsStoredAndTheFlagOverridesBoth) {
    TempDir dir;
    // All calls share one folder, so the prefs.json written between them decides what the next run
    // finds. The order of the steps below matters.
    auto title = [&](std::vector<std::string> extra = {}) {
        std::vector<std::string> a = {"--frames", "10"};
        a.insert(a.end(), extra.begin(), extra.end());
        GameRun r = RunGame(dir, a);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.dump;
    };
    {
        // The game has no German, and for such a locale English is expected, not the Chinese
        // default.
        Env lang("LANG", "de_DE.UTF-8");
        auto d = title();
        EXPECT_EQ(d["language"], "en");
        EXPECT_EQ(Screen(d, "LoginUI")["texts"]["bg/startBtn/Text"], "Start");
        // A stored choice wins over the environment; --lang wins over both and stores nothing.
        WriteFile(dir / "prefs.json", R"({"settings": {"language": "zh"}})");
        EXPECT_EQ(title()["language"], "zh");
        EXPECT_EQ(title({"--lang", "en"})["language"], "en");
        EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "prefs.json"))["settings"]["language"], "zh");
        // A stored value that is no language of the game is let go with one log line.
        WriteFile(dir / "prefs.json", R"({"settings": {"language": "klingon", "music": 30}})");
        // With the stored value dropped, the environment decides again, and under this locale that
        // means English.
        EXPECT_EQ(title()["language"], "en");
        EXPECT_NE(ReadFile(dir / "velkaro.log").find("klingon"), std::string::npos);
    }
    // The German setting ended with the block above. The store has to go as well, or its language
    // setting could still have a say in the last check.
    Env lang("LANG", "zh_CN.UTF-8");
    std::filesystem::remove(dir / "prefs.json");
    EXPECT_EQ(title()["language"], "zh");
}

TEST(Language, ABadLanguageFlagIsOneLineAndStatusTwo) {
    TempDir dir;
    // Only the exact codes count: neither capitals nor a language's full name is accepted.
    for (const char* bad : {"fr", "EN", "english", ""}) {
        GameRun r = RunGame(dir, {"--lang", bad, "--frames", "1"}, false);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--lang"), std::string::npos) << r.err;
    }
}

TEST(Language, SwitchingOnThePausePanelChangesEveryTextAndLeavesTheLevelWhereItWas) {
    TempDir dir;
    WriteFile(dir / "switch.txt", kPauseThenEnglish);
    // Plays the same script from the start each time, up to the given frame. Removing the prefs
    // afterwards keeps a language stored by one run from deciding how the next one begins.
    auto at = [&](const char* frames) {
        GameRun r = RunGame(dir, {"--seed", "3", "--input", dir / "switch.txt", "--frames", frames});
        EXPECT_EQ(r.status, 0) << r.err;
        std::filesystem::remove(dir / "prefs.json");
        return r.dump;
    };
    // At 80 frames the click on English has not yet shown its effect; at 100 it has.
    nlohmann::json before = at("80"), after = at("100");
    EXPECT_EQ(before["language"], "zh");
    EXPECT_EQ(after["language"], "en");
    // The game is paused on both sides of the switch, so the twenty extra frames may not move
    // anything either.
    for (const char* same : {"board", "piece", "next", "player", "boss", "soldiers", "flow"})
        EXPECT_EQ(after[same], before[same]) << same;
    EXPECT_EQ(CjkTexts(after), std::vector<std::string>{});
    // These two texts carry a number, so the switch has to build them anew with the current level
    // and score.
    EXPECT_EQ(Screen(after, "MainUI")["texts"]["up/label/levelTxt"], "Level 1");
    EXPECT_EQ(Screen(after, "MainUI")["texts"]["up/score/Text"], "Score: 0");
}

TEST(Language, AChoiceIsKeptForTheNextRunBesideTheSoundSettings) {
    TempDir dir;
    // Settings stored beforehand show that saving the language adds to them and does not replace
    // the group.
    WriteFile(dir / "prefs.json", R"({"settings": {"music": 30, "effects": 100, "muted": false}})");
    WriteFile(dir / "switch.txt", kPauseThenEnglish);
    // Ends ten frames after the click, so the choice has been made and stored. The next run gets
    // neither script nor flag and can know it only from the store.
    ASSERT_EQ(RunGame(dir, {"--seed", "3", "--input", dir / "switch.txt", "--frames", "90"}).status, 0);
    GameRun next = RunGame(dir, {"--frames", "10"});
    EXPECT_EQ(next.dump["language"], "en");
    EXPECT_EQ(next.dump["settings"]["music"], 30);
}

TEST(Language, AMissingOrBrokenCatalogueShowsTheChineseWithOneLogLine) {
    for (bool broken : {false, true}) {
        TempDir dir;
        const std::string assets = MirrorAssets(dir, {"locale/en.mo"});
        if (broken)
            WriteFile(assets + "/locale/en.mo", "not a catalogue");
        else
            std::filesystem::remove(assets + "/locale/en.mo");
        WriteFile(dir / "prefs.json", R"({"settings": {"language": "en"}})");
        GameRun r = RunGame(dir, {"--assets", assets, "--frames", "10"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The dump names the language really shown, not the stored wish for English.
        EXPECT_EQ(r.dump["language"], "zh");
        EXPECT_EQ(Screen(r.dump, "LoginUI")["texts"]["bg/startBtn/Text"], "开始游戏");
        const std::string log = ReadFile(dir / "velkaro.log");
        // The quotes belong to the search, so "en" inside another word of the log does not count.
        EXPECT_NE(log.find("\"en\""), std::string::npos) << log;
    }
}
