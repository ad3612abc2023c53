// Bad data, faults and limits, seen from outside the program: nothing the player has is lost, nothing
// crashes or hangs, and a failure is never reported as success.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>

#include "app/GameSession.h"
#include "engine/log/Log.h"
#include "progress/RoleManaager.h"
#include "tests/e2e/Harness.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

// lstat describes a link itself, not its target. A path that cannot be examined gives 0, which
// matches none of the modes expected below, so a missing file fails the comparison.
unsigned Mode(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int Lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// `members` is the JSON text of a whole object. It goes in as a string value, so dump() escapes
// its quotes and prefs.json holds JSON inside JSON, the same shape StoreRecord writes.
std::string Record(const std::string& members) {
    nlohmann::json prefs = {{"saveData", members}};
    return prefs.dump();
}

// The whole text of a tip has to match, not a part of it.
bool TipShown(const nlohmann::json& dump, const std::string& tip) {
    for (auto& t : dump["tips"])
        if (t == tip) return true;
    return false;
}

// Data that is lost or wrong.

TEST(BadData, ASaveRecordThatIsNotTextIsKeptWithTheWholeFile) {
    // Each value is valid JSON but not a string. The file as a whole therefore parses, and only
    // the type of the member is wrong, which is why the "not valid JSON" message must be absent
    // below.
    for (const char* member : {R"({"Gold": 500, "Level": 3})", "42", "null", R"(["Gold", 500])"}) {
        SCOPED_TRACE(member);
        TempDir dir;
        // Written by hand because Record() would turn the member into a string. The spaces, the
        // member order and the final newline matter: a parsed and re-dumped copy would read
        // {"music":80,"saveData":42}, so the comparison below passes only for the original bytes.
        const std::string prefs = std::string("{\"saveData\": ") + member + ", \"music\": 80}\n";
        WriteFile(dir / "prefs.json", prefs);
        GameRun r = RunGame(dir, {"--frames", "5"});
        ASSERT_EQ(r.status, 0) << r.err;
        // Only the start of the name is fixed here; the test does not depend on what follows the
        // dash.
        auto kept = FileStartingWith(dir.path(), "saveData.unreadable-");
        ASSERT_TRUE(kept);
        EXPECT_EQ(*kept, prefs) << "the bytes that held the progress are kept as they were";
        EXPECT_NE(r.err.find(", not the record's text"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("not valid JSON"), std::string::npos) << r.err;
        EXPECT_TRUE(r.dump["saved"].is_object()) << "the game saved a fresh record at quit";
    }
}

TEST(BadData, GameArithmeticHoldsAtTheLimitInsteadOfWrapping) {
    {
        // Gold near the limit, then the Q key's 250.
        TempDir dir;
        // 2147483600 + 250 = 2147483850, which is 203 above INT_MAX (2147483647). A wrapped sum
        // would be negative.
        WriteFile(dir / "prefs.json", Record(R"({"Gold":2147483600,"Pericycle":1,"Level":1})"));
        WriteFile(dir / "q.txt", "3 key down Q\n4 key up Q\n");
        GameRun r = RunGame(dir, {"--input", dir / "q.txt", "--frames", "10"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.dump["player"]["gold"], INT_MAX);
    }
    {
        // A cycle so large that hit points x cycle leaves the int range.
        TempDir dir;
        // The first boss has 600 hit points in cycle 1, so the product here is 1.2e12, far above
        // INT_MAX. Both the current and the maximum value must stop at the limit, or the boss
        // would arrive damaged.
        WriteFile(dir / "prefs.json", Record(R"({"Pericycle":2000000000,"ShowPericycle":2000000000,"Level":1})"));
        GameRun r = RunGame(dir, {"--seed", "1", "--start", "--frames", "5"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.dump["boss"]["hp"], INT_MAX);
        EXPECT_EQ(r.dump["boss"]["maxHp"], INT_MAX);
    }
}

TEST(BadData, NumbersOutsideTheirRangeAreMendedOrRefusedWithALine) {
    // The four numbers are the values expected after loading. A Gold that is absent, negative or
    // too large for an int comes out as 0, and a cycle below 1 as 1. In the last row Level 2
    // survives beside the bad Gold, so one bad number does not discard the rest of the record.
    struct Case {
        const char* record;
        int cycle, gold, level, bossHp;
    } cases[] = {
        {R"({"Gold":5,"Level":1})", 1, 5, 1, 600},  // no Pericycle: its Init value, 1
        {R"({"Pericycle":-3,"Level":1})", 1, 0, 1, 600},
        {R"({"Pericycle":0,"Gold":-70,"Level":1})", 1, 0, 1, 600},
        {R"({"Pericycle":1,"Gold":1e300,"Level":2})", 1, 0, 2, 800},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.record);
        TempDir dir;
        WriteFile(dir / "prefs.json", Record(c.record));
        GameRun r = RunGame(dir, {"--seed", "1", "--start", "--frames", "5"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.dump["player"]["cycle"], c.cycle);
        EXPECT_EQ(r.dump["player"]["gold"], c.gold);
        EXPECT_EQ(r.dump["player"]["level"], c.level);
        // Hit points scale with the cycle: an unmended -3 would give 600 x -3 = -1800, and 0 would
        // give 0. The hit points and the idle state together show that the mended cycle is the one
        // used.
        EXPECT_EQ(r.dump["boss"]["hp"], c.bossHp);
        EXPECT_EQ(r.dump["boss"]["state"], "idle") << "the boss is not won on arrival";
    }
}

TEST(BadData, ABossDefinitionWithoutHitPointsOrChargeIsRefusedAtLoad) {
    const std::string slime = "Data/enemyData/01_Boss_Slime.json";
    // Each entry is a member without its braces, which are added before parsing. The values cover
    // zero, negative, too large for an int, and a number given as text.
    for (const char* change :
         {R"("Hp": 0)", R"("Hp": -600)", R"("Hp": 1e20)", R"("Hp": "600")", R"("Power": 0)", R"("Power": -12)"}) {
        SCOPED_TRACE(change);
        TempDir dir;
        std::string assets = MirrorAssets(dir, {slime});
        auto def = nlohmann::json::parse(ReadFile(assets + "/" + slime));
        auto patch = nlohmann::json::parse(std::string("{") + change + "}");
        // update() replaces just the named member, so the rest of the definition stays as shipped
        // and the refusal can only come from the changed value.
        def.update(patch);
        WriteFile(assets + "/" + slime, def.dump());
        GameRun r = RunGame(dir, {"--assets", assets, "--seed", "1", "--start", "--frames", "5"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("01_Boss_Slime.json refused"), std::string::npos) << r.err;
        // The first level is fought against the first definition the game could take.
        EXPECT_EQ(r.dump["boss"]["name"], "Boss_Goblin");
        EXPECT_EQ(r.dump["boss"]["hp"], 800);
        // attack_test.cpp plays levels 1 to 11, one for each boss. With one definition refused,
        // ten entries are left.
        EXPECT_EQ(r.dump["player"]["unlock"].size(), 10u);
    }
}

TEST(BadData, ARecordedDragReplaysToTheSameLayout) {
    TempDir dir;
    // The long fractions are deliberate: a recording that rounded the coordinates would replay to
    // a slightly different position and fail the exact comparison at the end.
    WriteFile(dir / "editor.txt",
              "5 click LoginUI/bg/setBtn\n20 drag SetUI/left -300.123456 200.987654\n25 click SetUI/returnBtn\n");
    // Each run gets its own data folder. If they shared one, the second run would start from the
    // layout the first had saved, and would match even if the replay did nothing.
    TempDir first;
    GameRun recorded = RunGame(first, {"--input", dir / "editor.txt", "--record", dir / "rec.txt", "--frames", "40"});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    TempDir second;
    GameRun replayed = RunGame(second, {"--input", dir / "rec.txt", "--frames", "40"});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    ASSERT_TRUE(recorded.dump["saved"].is_object());
    // Guards the comparison that follows: two runs that both left the button where it started
    // would also be equal.
    EXPECT_NE(recorded.dump["saved"]["leftPos_x"], -510.0) << "the drag moved the button";
    EXPECT_EQ(replayed.dump["saved"], recorded.dump["saved"]) << ReadFile(dir / "rec.txt");
}

// Crashes and hangs.

TEST(BadData, AWorldTemplateTheGameCannotStartWithoutIsOneLineAndStatusTwo) {
    TempDir dir;
    std::string assets = MirrorAssets(dir, {"World/Managers.json"});
    // The text stops inside an open array and object, so parsing fails at the end of the input.
    WriteFile(assets + "/World/Managers.json", "{\"name\": \"Managers\", \"children\": [");
    GameRun r = RunGame(dir, {"--assets", assets, "--frames", "5"}, false);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("velkaro: the game cannot start: resource \"World/Managers\": malformed JSON"),
              std::string::npos)
        << r.err;
    // GNU's C++ runtime prints this word when an exception goes uncaught. Its absence shows that
    // the failure was reported by the program itself.
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
}

TEST(BadData, ALevelWhoseBossCannotBeBuiltGoesBackToTheTitle) {
    const std::string slime = "Data/enemyData/01_Boss_Slime.json";
    struct Case {
        const char* what;
        // The empty-name case is the two quote characters, an empty JSON string, so it does not
        // collide with the empty C++ string that selects the branch without boss files.
        std::string name;  // JSON text of the Name member; empty: no boss files at all
    } cases[] = {
        {"empty name", R"("")"},
        {"not a string", "7"},
        {"a path", R"("../UI/MainUI")"},
        {"a folder path", R"("Boss_Slime/x")"},
        {"no such template", R"("Boss_Nobody")"},
        {"not a boss", R"("block")"},
        {"no boss files", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string assets;
        if (c.name.empty()) {
            assets = MirrorAssets(dir, {"Data/upgrade.txt"});
            // remove() takes away only the entry itself: a link goes and its target stays, while a
            // folder with contents would make it throw. An empty folder then takes its place.
            fs::remove(fs::path(assets) / "Data" / "enemyData");
            fs::create_directories(fs::path(assets) / "Data" / "enemyData");
        } else {
            assets = MirrorAssets(dir, {slime});
            auto def = nlohmann::json::parse(ReadFile(assets + "/" + slime));
            // Parsed rather than assigned as text, so that 7 becomes a JSON number and not the
            // string "7".
            def["Name"] = nlohmann::json::parse(c.name);
            WriteFile(assets + "/" + slime, def.dump());
        }
        GameRun r = RunGame(dir, {"--assets", assets, "--seed", "1", "--start", "--frames", "30"});
        // Unlike a broken Managers template, which ends the program with status 2, this failure
        // costs only the level: the run goes on from the title to its last frame.
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("the boss of this level cannot be built"), std::string::npos) << r.err;
        EXPECT_TRUE(r.dump["boss"].is_null());
        EXPECT_TRUE(r.dump["board"].is_null()) << "no level is played without its boss";
        EXPECT_TRUE(Screen(r.dump, "LoginUI").is_object());
        EXPECT_TRUE(Screen(r.dump, "MainUI").is_null());
        EXPECT_TRUE(TipShown(r.dump, "关卡无法开始")) << r.dump["tips"];
    }
}

TEST(BadData, WhatStandsInPlaceOfThePreferencesIsMovedAsideWithoutHanging) {
    // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends, so reading
    // either one blindly would hang. The large file is 2 MiB of spaces before {}, which is valid
    // JSON, so its size is the only ground for refusing it.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* says;
    } cases[] = {
        {"a named pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "is a named pipe, not a file"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "is a device, not a file"},
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }, "is a folder, not a file"},
        {"a file past 1 MiB", [](const std::string& p) { WriteFile(p, std::string(2 << 20, ' ') + "{}"); },
         "is larger than 1 MiB"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // The folder has to exist first, since neither mkfifo nor create_symlink makes missing
        // parents.
        fs::create_directories(dir.path());
        c.make(dir / "prefs.json");
        GameRun r = RunGame(dir, {"--frames", "5"}, true, true, 60);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("not valid JSON"), std::string::npos) << r.err;
        // is_regular_file follows links, so a link to /dev/zero still in place would fail here
        // too.
        EXPECT_TRUE(fs::is_regular_file(dir / "prefs.json")) << "a fresh store took its place";
        bool keptAside = false;
        for (auto& e : fs::directory_iterator(dir.path()))
            keptAside |= e.path().filename().string().rfind("prefs.json.bad-", 0) == 0;
        EXPECT_TRUE(keptAside);
    }
}

TEST(BadData, FramesBeyondTheMaximumAreRefused) {
    TempDir dir;
    // The largest signed 64-bit value, where adding one would overflow, then one a little below
    // it, and last the first frame past the limit.
    for (const char* frame : {"9223372036854775807", "9223372036854775000", "100000001"}) {
        WriteFile(dir / "far.txt", std::string(frame) + " key down W\n");
        GameRun r = RunGame(dir, {"--input", dir / "far.txt"}, false, true, 60);
        EXPECT_EQ(r.status, 2) << frame;
        EXPECT_NE(r.err.find("from 0 to 100000000"), std::string::npos) << r.err;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
    }
    // The same limit holds for the option as for a frame number in a script.
    GameRun r = RunGame(dir, {"--frames", "100000001"}, false);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
}

// Failures reported as success.

TEST(BadData, AFileThatCannotBeReadOrWrittenIsOneLineAndStatusTwo) {
    TempDir dir;
    fs::create_directories(dir / "folder");
    // /dev/full can be opened, but every write to it fails for lack of space. Those cases
    // therefore show that the result of writing is checked, not just that of opening.
    struct Case {
        std::vector<std::string> args;
        const char* says;
        bool before;  // refused before the game starts (then it is the only line)
    } cases[] = {
        {{"--input", dir / "folder"}, "is a folder, not a file", true},
        {{"--data-dir", ""}, "--data-dir needs a file or folder name", true},
        {{"--record", ""}, "--record needs a file or folder name", true},
        {{"--record", "/dev/full"}, "cannot write the record file /dev/full", false},
        {{"--screenshot", "/dev/full"}, "cannot write /dev/full", false},
        {{"--dump", "/dev/full"}, "cannot write /dev/full", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--frames", "5"});
        GameRun r = RunGame(dir, args, false);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The other failures come up once the game is under way, when its own log lines may stand
        // beside the message, so only the message is looked for.
        if (c.before) {
            EXPECT_EQ(Lines(r.err), 1) << r.err;
        }
    }
}

TEST(BadData, ASaveThatFailsInPlayKeepsTheRecordAndTellsThePlayerOnce) {
    eng::log::SetStderr(false);
    TempDir dir;
    // A subfolder of the temporary one, so that it can be renamed while the session still uses its
    // old path.
    const std::string data = dir / "data";
    SessionConfig c;
    c.dataDir = data;
    {
        GameSession s(c);
        s.Step();
        s.world().SendApplicationPause(true);  // the first save, which works
        const std::string before = ReadFile(data + "/prefs.json");
        ASSERT_FALSE(before.empty());
        // The folder goes away under the game (a removed disk): later saves cannot write there.
        fs::rename(data, dir / "moved");
        // A plain file now holds the folder's name, so a save cannot succeed by creating the
        // folder again.
        WriteFile(data, "not a folder");
        s.StartFromTitle();
        for (int i = 0; i < 3; ++i) {
            RoleManaager::Instance()->Gold->SetValue(100 + i);  // progress to save each time
            s.Step();
            s.world().SendApplicationPause(true);
        }
        auto tips = s.Dump()["tips"];
        // Three saves fail, yet the tip (saving the progress failed) appears once.
        EXPECT_EQ(std::count(tips.begin(), tips.end(), "进度保存失败"), 1) << tips;
        EXPECT_EQ(ReadFile(dir / "moved/prefs.json"), before) << "the old record is as it was";
    }
    eng::log::SetStderr(true);
}

// Files the game leaves behind.

TEST(BadData, TemporaryFilesOfAnInterruptedSaveAreRemovedAtStart) {
    TempDir dir;
    fs::create_directories(dir.path());
    WriteFile(dir / "prefs.json", Record(R"({"Gold":9,"Pericycle":1,"Level":1})"));
    // Both names end in exactly six letters or digits after the marker, and the content breaks off
    // in the middle of a member name, as a half-written save would.
    for (const char* stale : {"prefs.json.velkaro-tmp-AbC123", "prefs.json.velkaro-tmp-zz9900"})
        WriteFile(dir / stale, "{\"sa");
    // Names the game never makes, a player's own backup among them, are never touched.
    const char* others[] = {"notes.velkaro-tmp-AbC123", "prefs.json.velkaro-tmp-toolong1", "prefs.json.velkaro-tmp-ab",
                            "prefs.json.tmp-backup", "prefs.json.tmp-AbC123"};
    // Each name misses the pattern in one way: another base name, a tail of eight or two
    // characters instead of six, or no program name in the marker.
    for (const char* other : others) WriteFile(dir / other, "mine");
    GameRun r = RunGame(dir, {"--frames", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir / "prefs.json.velkaro-tmp-AbC123"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json.velkaro-tmp-zz9900"));
    for (const char* other : others) EXPECT_EQ(ReadFile(dir / other), "mine") << other;
    // The real record beside the leftovers is still the one that gets loaded.
    EXPECT_EQ(r.dump["player"]["gold"], 9);
}

TEST(BadData, TheLogRotatesWhileRunningIsOwnerOnlyAndFollowsNoLink) {
    {
        // Far more than 1 MiB of log lines in one run: twenty thousand clicks on no widget.
        TempDir dir;
        std::string script;
        // All clicks fall on frame 1 of a three-frame run, so the log has to rotate while running,
        // not at the next start. An average of 53 bytes a line is enough for 20000 lines to pass 1
        // MiB.
        for (int i = 0; i < 20000; ++i) script += "1 click Nowhere/button" + std::to_string(i) + "\n";
        WriteFile(dir / "clicks.txt", script);
        // Neither "new" nor "new/data" exists yet, so the game creates both, and both modes are
        // checked below.
        GameRun r =
            RunGame(dir, {"--data-dir", dir / "new/data", "--input", dir / "clicks.txt", "--frames", "3"}, false);
        ASSERT_EQ(r.status, 0);
        const std::string log = dir / "new/data/velkaro.log";
        EXPECT_LE(fs::file_size(log), (1u << 20) + 200u);
        // The rotated file is larger than 1 MiB because the log is moved only after it has passed
        // the limit. The 200 bytes allowed above leave room for a line that crosses it.
        EXPECT_GT(fs::file_size(log + ".1"), 1u << 20);
        EXPECT_EQ(Mode(log), 0600u);
        EXPECT_EQ(Mode(log + ".1"), 0600u);
        EXPECT_EQ(Mode(dir / "new/data"), 0700u) << "a data folder the game creates is the player's alone";
        EXPECT_EQ(Mode(dir / "new"), 0700u);
    }
    {
        // A log of an older build, readable by everyone, becomes the player's alone.
        TempDir dir;
        fs::create_directories(dir.path());
        WriteFile(dir / "velkaro.log", "info: old\n");
        ::chmod((dir / "velkaro.log").c_str(), 0644);
        ASSERT_EQ(RunGame(dir, {"--frames", "2"}, false).status, 0);
        EXPECT_EQ(Mode(dir / "velkaro.log"), 0600u);
    }
    {
        TempDir dir;
        fs::create_directories(dir.path());
        WriteFile(dir / "other.txt", "someone else's file\n");
        // Anything logged through this link would end up in other.txt, so its unchanged content
        // shows that the link was not followed.
        fs::create_symlink(dir / "other.txt", dir / "velkaro.log");
        GameRun r = RunGame(dir, {"--frames", "2"}, false);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(ReadFile(dir / "other.txt"), "someone else's file\n");
        // The notice is looked for on stderr, since the log file itself is not being written.
        EXPECT_NE(r.err.find("is a link, which the log does not follow"), std::string::npos) << r.err;
    }
}

}  // namespace
