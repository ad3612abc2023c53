// A whole session by game controller, through scripted pad lines: play, pause and the menus.
#include <gtest/gtest.h>

#include "tests/e2e/ScriptedRun.h"

using namespace e2e;

TEST(Pad, PlaysAsTheKeysDoWithTheSameRepeat) {
    // The pad and the keys (and the on-screen down button for X), press for press.
    const std::string pad =
        "10 pad down dpleft\n40 pad up dpleft\n"
        "50 pad down a\n52 pad up a\n"
        "60 pad axis leftx 0.9\n75 pad axis leftx 0\n"
        "90 pad down b\n91 pad up b\n"
        "150 pad down dpdown\n200 pad up dpdown\n"
        "250 pad down x\n282 pad up x\n";
    const std::string keys =
        "10 key down LEFT\n40 key up LEFT\n"
        "50 key down W\n52 key up W\n"
        "60 key down RIGHT\n75 key up RIGHT\n"
        "90 key down S\n91 key up S\n"
        "150 key down DOWN\n200 key up DOWN\n"
        "250 press ControllerUI/down\n282 release ControllerUI/down\n";
    const std::set<long> at = {9, 11, 16, 17, 23, 45, 55, 80, 92, 150, 210, 251, 257, 282, 300};
    auto byPad = DumpsAt(pad, at), byKeys = DumpsAt(keys, at);
    for (long f : at)
        for (const char* key : {"board", "piece", "player"})
            EXPECT_EQ(byPad[f][key], byKeys[f][key]) << f << " " << key;

    // Held, the d-pad moves at once and then every 0.1 s (steps 10, 16, 22).
    const int col = byPad[9]["piece"]["col"];
    EXPECT_EQ(byPad[11]["piece"]["col"], col - 1);
    EXPECT_EQ(byPad[16]["piece"]["col"], col - 1);
    EXPECT_EQ(byPad[17]["piece"]["col"], col - 2);
    EXPECT_EQ(byPad[23]["piece"]["col"], col - 3);
    EXPECT_NE(byPad[55]["piece"]["shape"], byPad[45]["piece"]["shape"]);  // A turned it
    EXPECT_GT(byPad[80]["piece"]["col"], byPad[55]["piece"]["col"]);      // the stick moved it back
    EXPECT_GT(byPad[92]["piece"]["row"].get<int>(), 5);                   // B dropped it...
    EXPECT_GT(Count(byPad[150]["board"], '#'), 0);                        // ...and it locked
    EXPECT_EQ(byPad[257]["piece"]["row"].get<int>(), byPad[251]["piece"]["row"].get<int>() + 1);  // X: 0.1 s a row
}

TEST(Pad, StartPausesAndResumesAndThePanelTakesThePad) {
    const std::string script =
        "30 pad down start\n31 pad up start\n"
        "40 pad down dpdown\n41 pad up dpdown\n"  // the focus moves on the panel; the piece stays
        "60 pad down b\n61 pad up b\n"            // B: back to the game, and no drop
        "90 pad down start\n91 pad up start\n"
        "100 pad down start\n101 pad up start\n";
    auto d = DumpsAt(script, {29, 32, 42, 59, 62, 70, 92, 102});
    EXPECT_FALSE(PausePanelShown(d[29]));
    ASSERT_TRUE(PausePanelShown(d[32]));
    EXPECT_EQ(d[32]["focus"], "MainUI/bg/content/btnReturn");  // played by pad: the focus shows at once
    EXPECT_EQ(d[42]["focus"], "MainUI/bg/content/btnAtlas");
    EXPECT_EQ(d[42]["piece"], d[32]["piece"]);
    EXPECT_EQ(d[59]["piece"], d[32]["piece"]);  // held still
    EXPECT_FALSE(PausePanelShown(d[62]));
    EXPECT_EQ(Count(d[70]["board"], '#'), 0);
    EXPECT_TRUE(PausePanelShown(d[92]));
    EXPECT_FALSE(PausePanelShown(d[102]));
}

TEST(Pad, TheFocusCrossesTheTitlesButtonsAndAStartsTheLevel) {
    const std::string script =
        "5 pad down dpdown\n6 pad up dpdown\n"           // shows the focus where it is
        "10 pad down dpdown\n11 pad up dpdown\n"         //
        "15 pad down dpdown\n16 pad up dpdown\n"         //
        "20 pad axis lefty -0.8\n21 pad axis lefty 0\n"  // the stick goes up
        "25 pad down dpup\n26 pad up dpup\n"             //
        "30 pad down dpup\n31 pad up dpup\n"             // up to the language buttons
        "35 pad down dpdown\n36 pad up dpdown\n"         //
        "40 pad down a\n48 pad up a\n";                  // held a while: it starts the level and nothing more
    auto d = DumpsAt(script, {4, 7, 12, 17, 22, 27, 32, 37, 41, 60}, false);
    struct Want {
        long frame;
        const char* focus;
    } wants[] = {{4, nullptr},
                 {7, "LoginUI/bg/startBtn"},
                 {12, "LoginUI/bg/enemyBtn"},
                 {17, "LoginUI/bg/setBtn"},
                 {22, "LoginUI/bg/enemyBtn"},
                 {27, "LoginUI/bg/startBtn"},
                 {32, "LoginUI/bg/language/zh"},  // above the start button: the language buttons
                 {37, "LoginUI/bg/startBtn"}};
    for (const Want& w : wants)
        EXPECT_EQ(d[w.frame]["focus"], w.focus ? nlohmann::json(w.focus) : nlohmann::json(nullptr)) << w.frame;
    EXPECT_TRUE(Screen(d[41], "MainUI").is_object());
    EXPECT_TRUE(Screen(d[41], "LoginUI").is_null());
    EXPECT_EQ(d[41]["player"]["level"], 1);
    // The press that started it did not turn the first piece: the same as a level started by a click.
    auto clicked = DumpsAt("40 click LoginUI/bg/startBtn\n", {60}, false);
    EXPECT_EQ(d[60]["piece"], clicked[60]["piece"]);
    EXPECT_EQ(d[60]["board"], clicked[60]["board"]);
}

TEST(Pad, RecordWritesThePadLinesAndTheyReplay) {
    TempDir dir;
    WriteFile(dir / "in.txt",
              "5 pad down a\n6 pad up a\n20 pad axis leftx -0.75\n34 pad axis leftx 0\n40 pad down b\n41 pad up b\n");
    GameRun first =
        RunGame(dir, {"--seed", "6", "--input", dir / "in.txt", "--record", dir / "rec.txt", "--frames", "80"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string rec = ReadFile(dir / "rec.txt");
    for (const char* line : {"5 pad down a\n", "20 pad axis leftx -0.75\n", "34 pad axis leftx 0\n", "41 pad up b\n"})
        EXPECT_NE(rec.find(line), std::string::npos) << line << " in\n" << rec;
    TempDir again;
    WriteFile(again / "rec.txt", rec);
    GameRun replay = RunGame(again, {"--seed", "6", "--input", again / "rec.txt", "--frames", "80"});
    ASSERT_EQ(replay.status, 0) << replay.err;
    for (const char* key : {"board", "piece", "player", "screens"}) EXPECT_EQ(replay.dump[key], first.dump[key]) << key;
}
