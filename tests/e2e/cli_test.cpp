/*
 * Runs the game as a command-line program through RunGame and judges it from outside, by exit
 * status, output streams, written files and the JSON dump of its last state. Each test works in
 * its own TempDir, which is the program's data folder and also holds the scripts and saves passed
 * to it, so runs sharing a folder see what earlier ones stored. Runs that only print help or
 * version text, or are expected to be refused, pass false as RunGame's last argument, and no dump
 * is read from them.
 */
#include <gtest/gtest.h>

#include "tests/e2e/Harness.h"

using namespace e2e;

TEST(Program, StartDumpsTheBoardWithThePiece) {
    TempDir dir;
    GameRun r = RunGame(dir, {"--seed", "1", "--start", "--frames", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto& d = r.dump;
    EXPECT_EQ(d["frame"], 2);
    EXPECT_EQ(d["seed"], 1);
    ASSERT_TRUE(d["board"].is_array());
    // Fatal when wrong, because the loop below indexes board rows and operator[] on a const json
    // does no range check.
    ASSERT_EQ(d["board"].size(), 15u);
    for (auto& row : d["board"]) EXPECT_EQ(row.get<std::string>().size(), 10u);
    EXPECT_EQ(Count(d["board"], '@'), 4);
    ASSERT_TRUE(d["piece"].is_object());
    EXPECT_GE(d["piece"]["type"].get<int>(), 0);
    EXPECT_LE(d["piece"]["type"].get<int>(), 6);
    EXPECT_EQ(d["piece"]["row"], 0);
    EXPECT_TRUE(d["piece"]["shape"].is_array());
    // Every @ of the board is a filled entry of the dumped shape at the dumped place.
    int row = d["piece"]["row"], col = d["piece"]["col"];
    // Counts the shape's X entries that land on an @. With the piece at column 3, the second
    // character of a shape line is compared with column 4 of its board row. Since the board holds
    // exactly four @, four matches mean that each of them is covered by the shape.
    int matched = 0;
    for (size_t i = 0; i < d["piece"]["shape"].size(); ++i) {
        std::string line = d["piece"]["shape"][i];
        for (size_t j = 0; j < line.size(); ++j)
            if (line[j] == 'X') matched += d["board"][row + int(i)].get<std::string>()[size_t(col) + j] == '@';
    }
    EXPECT_EQ(matched, 4);
    EXPECT_EQ(d["music"], "bgm2");
    EXPECT_TRUE(d["boss"].is_object());
}

// The two runs use separate folders, so nothing stored by the first can reach the second and the
// seed alone has to make them agree.
TEST(Program, SameSeedSameGame) {
    TempDir a, b;
    GameRun r1 = RunGame(a, {"--seed", "42", "--start", "--frames", "900"});
    GameRun r2 = RunGame(b, {"--seed", "42", "--start", "--frames", "900"});
    ASSERT_EQ(r1.status, 0) << r1.err;
    EXPECT_EQ(r1.dump["board"], r2.dump["board"]);
    EXPECT_EQ(r1.dump["next"], r2.dump["next"]);
    EXPECT_EQ(r1.dump["piece"], r2.dump["piece"]);
}

TEST(Program, BadInputIsOneLineAndStatusTwo) {
    TempDir dir;
    WriteFile(dir / "bad.txt", "10 key down W\n20 jump\n");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--bogus"}, "unknown option"},
        {{"--frames", "ten"}, "--frames"},
        {{"--seed"}, "needs a value"},
        {{"--input", dir / "missing.txt"}, "cannot read"},
        {{"--input", dir / "bad.txt"}, "line 2"},
        {{"--ads", "maybe"}, "--ads"},
        {{"--assets", dir / "nowhere"}, "no game assets"},
    };
    for (auto& c : cases) {
        GameRun r = RunGame(dir, c.args, false);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Exactly one newline: a usage text or a second message after the error would fail here.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(Program, HelpListsTheFlags) {
    TempDir dir;
    GameRun r = RunGame(dir, {"--help"}, false);
    EXPECT_EQ(r.status, 0);
    // The list is kept by hand, so a new flag is checked only once its name is added here.
    for (const char* flag :
         {"--headless", "--seed", "--data-dir", "--start", "--frames", "--input", "--record", "--dump", "--export-save",
          "--import-save", "--screenshot", "--ads", "--assets", "--version"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST(Program, VersionIsTheProjectVersion) {
    TempDir dir;
    GameRun r = RunGame(dir, {"--version"}, false);
    EXPECT_EQ(r.status, 0);
    // Takes the first line with its newline. Without any newline, npos + 1 wraps to 0, the
    // substring is empty and the comparison fails. VELKARO_VERSION has to be a string literal,
    // since it is joined to its neighbours at compile time.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "velkaro " VELKARO_VERSION "\n");
    for (const char* licence : {"GPL-3.0-or-later", "CC-BY-SA-4.0", "OFL-1.1"})
        EXPECT_NE(r.out.find(licence), std::string::npos) << licence;
}

TEST(Program, ScreenshotIsAPng) {
    TempDir dir;
    GameRun r = RunGame(dir, {"--seed", "1", "--start", "--frames", "30", "--screenshot", dir / "shot.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string png = ReadFile(dir / "shot.png");
    // Must stop the test on an empty file, as substr(1, 3) throws when the start lies past the
    // end.
    ASSERT_GT(png.size(), 1000u);
    // A PNG signature starts with a non-text byte, and the letters follow at offsets 1 to 3.
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST(Program, ASaveFileTravelsFromOneDataFolderToAnother) {
    TempDir from, to;
    // Progress in the first folder: the tester's gold, stored as the run ends.
    WriteFile(from / "gold.txt", "20 key down Q\n22 key up Q\n");
    GameRun played =
        RunGame(from, {"--start", "--input", from / "gold.txt", "--frames", "60", "--export-save", from / "save.json"});
    ASSERT_EQ(played.status, 0) << played.err;
    // With exceptions off, a parse failure gives a discarded value, which is no object, so the
    // next line reports it as a failed assertion.
    auto file = nlohmann::json::parse(ReadFile(from / "save.json"), nullptr, false);
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file["velkaro-save"], 1);
    EXPECT_EQ(file["record"]["Gold"], 250);
    // A fresh folder takes it at once (nothing to replace) and starts its level.
    GameRun taken = RunGame(to, {"--import-save", from / "save.json", "--start", "--frames", "5"});
    ASSERT_EQ(taken.status, 0) << taken.err;
    ASSERT_TRUE(taken.dump["saved"].is_object()) << taken.dump.dump();
    EXPECT_EQ(taken.dump["saved"], played.dump["saved"]);
    EXPECT_EQ(taken.dump["player"]["gold"], 250);
}

TEST(Program, ASaveFileThatCannotBeReadIsOneLineAndStatusTwoAndChangesNothing) {
    TempDir dir;
    // Gives the folder a store worth protecting; its bytes are compared after each refused import.
    GameRun first = RunGame(dir, {"--start", "--frames", "5"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string store = ReadFile(dir / "prefs.json");
    // Each file gets one check further than the one before: this one breaks off inside an object,
    // the next is valid JSON without the marker key, and the last has the marker with a format
    // number other than the 1 that exports carry.
    WriteFile(dir / "cut.json", R"({"velkaro-save": 1, "record": {"Gold": 9)");
    WriteFile(dir / "other.json", R"({"saveData": "{}"})");
    WriteFile(dir / "later.json", R"({"velkaro-save": 2, "record": {}})");
    struct Case {
        std::string file, says;
    } cases[] = {
        {dir / "missing.json", "does not exist"},
        {dir / "cut.json", "is not valid JSON"},
        {dir / "other.json", "is not a Velkaro save"},
        {dir / "later.json", "format 2"},
    };
    for (auto& c : cases) {
        GameRun r = RunGame(dir, {"--import-save", c.file, "--frames", "5"}, false);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(ReadFile(dir / "prefs.json"), store) << c.file;
    }
}
