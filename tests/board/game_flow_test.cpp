// One level's flow: spawning, the timed fall, locking, pausing, the input hooks and the defeat.
#include <algorithm>

#include "BoardTestWorld.h"

namespace {
using Rows = std::vector<std::string>;

class Flow : public BoardTestWorld {
protected:
    void SetUp() override {
        BoardTestWorld::SetUp();
        AddAudio();
    }
    void TearDown() override {
        game->OnReset();
        BoardTestWorld::TearDown();
    }
    /// Replaces the spawned piece with one of ours.
    TetrisBase* Swap(int type, int row, int col) {
        game->currentTetris->WipeMe();
        game->currentTetris->WipeFrame();
        return Place(type, row, col);
    }
};
}  // namespace

TEST_F(Flow, StartSpawnsAPieceAtTheTopCentreAndSetsTheHooks) {
    game->OnStartGame();
    TetrisBase* t = game->currentTetris.get();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowIndex, 0);
    EXPECT_EQ(Count(Board(), '@'), 4);
    EXPECT_EQ(Count(Marks(), '*'), 4);
    EXPECT_TRUE(game->IsPlaying());
    EXPECT_TRUE(EventMgr::onLeft && EventMgr::onRight && EventMgr::onDown && EventMgr::onRotate &&
                EventMgr::onFastDown);
    EXPECT_NE(audio.MusicPath().find("bgm2"), std::string::npos);
    EXPECT_FLOAT_EQ(game->FallInterval(), 1.0f);
}

TEST_F(Flow, SpawnColumnIsThreeForTheBarAndFourForTheRest) {
    map->InitMap();
    for (int type = 0; type < 7; ++type) {
        game->SetNextPiece(type, 0);
        auto t = game->CreateTetris();
        EXPECT_EQ(t->colIndex, type == 1 ? 3 : 4) << type;
        EXPECT_EQ(t->rowIndex, 0);
    }
}

TEST_F(Flow, FallsOneRowPerSecondAndLocksOneIntervalAfterResting) {
    game->OnStartGame();
    int next = game->NextType();
    TetrisBase* t = game->currentTetris.get();
    Steps(59);
    EXPECT_EQ(t->rowIndex, 0);
    Steps(1);
    EXPECT_EQ(t->rowIndex, 1);
    Steps(30);
    game->onDown();  // a press down does not restart the interval
    EXPECT_EQ(t->rowIndex, 2);
    Steps(30);
    EXPECT_EQ(t->rowIndex, 3);

    size_t sounds = Effects().size();
    EventMgr::Call(EventMgr::onFastDown);
    ASSERT_EQ(Effects().size(), sounds + 1);  // the drop is heard at once, although it locks later
    EXPECT_EQ(Effects().back(), "thud");
    EventMgr::Call(EventMgr::onFastDown);
    EXPECT_EQ(Effects().size(), sounds + 1);  // on its landing already, nothing moves and nothing sounds
    Rows landed = Board();
    EXPECT_EQ(Count(landed, '#'), 0);
    EXPECT_GT(t->rowIndex, 10);
    Steps(59);  // resting on the outline, still the same piece and still movable
    EXPECT_EQ(Board(), landed);
    Steps(1);
    Rows after = Board();
    for (int r = 4; r < 15; ++r) {
        std::string want = landed[size_t(r)];
        std::replace(want.begin(), want.end(), '@', '#');
        EXPECT_EQ(after[size_t(r)], want) << r;
    }
    EXPECT_EQ(game->currentTetris->rowIndex, 0);
    EXPECT_EQ(game->currentTetris->TypeNumber(), next);  // the preview showed the piece that came
    EXPECT_EQ(Effects().back(), "swish_4");
}

TEST_F(Flow, PauseStopsTheFallOnlyOnceAndResumeWaitsAFullInterval) {
    game->OnStartGame();
    TetrisBase* t = game->currentTetris.get();
    Steps(30);
    game->PlayController(true);  // already playing: no second routine
    Steps(30);
    EXPECT_EQ(t->rowIndex, 1);

    game->PlayController(false);
    game->PlayController(false);
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_FALSE(game->IsRoutineRunning("AutoMoveDown"));
    Steps(300);
    EXPECT_EQ(t->rowIndex, 1);
    EventMgr::Call(EventMgr::onDown);  // the controls still answer while paused
    EXPECT_EQ(t->rowIndex, 2);

    game->PlayController(true);
    game->PlayController(true);
    Steps(59);
    EXPECT_EQ(t->rowIndex, 2);
    Steps(1);
    EXPECT_EQ(t->rowIndex, 3);
    Steps(60);
    EXPECT_EQ(t->rowIndex, 4);  // one row per second: a single routine
}

TEST_F(Flow, EveryPressClicksEvenWhenRefusedAndTheHooksGoWithTheReset) {
    game->OnStartGame();
    Swap(2, 0, 0);  // O at the left wall
    size_t before = Effects().size();
    EventMgr::Call(EventMgr::onLeft);  // refused
    EventMgr::Call(EventMgr::onRight);
    EventMgr::Call(EventMgr::onRotate);  // the square turns into itself
    EventMgr::Call(EventMgr::onDown);
    Rows all = Effects();
    Rows sounds(all.begin() + long(before), all.end());
    EXPECT_EQ(sounds, (Rows{"mark_02", "mark_02", "mark_02", "mark_02"}));
    EXPECT_EQ(game->currentTetris->colIndex, 1);
    EXPECT_EQ(game->currentTetris->rowIndex, 1);

    game->OnReset();
    EXPECT_FALSE(EventMgr::onLeft || EventMgr::onRight || EventMgr::onDown || EventMgr::onRotate ||
                 EventMgr::onFastDown);
    Rows board = Board();
    before = Effects().size();
    EventMgr::Call(EventMgr::onLeft);
    EventMgr::Call(EventMgr::onFastDown);
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(Effects().size(), before);
    Steps(120);  // and the fall has stopped
    EXPECT_EQ(Board(), board);
}

TEST_F(Flow, SpawnOnTheStackIsDefeatButRocksAndAFittingFirstTurnAreNot) {
    struct Case {
        const char* name;
        int type, turns;
        Rows top;  // rows 0..3 before the spawn
        bool over;
        Rows after;  // rows 0..3 once the piece is drawn
    };
    const Case cases[] = {
        {"square on a settled cell",
         2,
         0,
         {"..........", "....#.....", "..........", ".........."},
         true,
         {"....@@....", "....@@....", "..........", ".........."}},
        {"square on a rock is drawn over it",
         2,
         0,
         {"..........", "....o.....", "..........", ".........."},
         false,
         {"....@@....", "....@@....", "..........", ".........."}},
        // The first turn wipes the cells under the unturned bar, the settled one included.
        {"bar whose first turn fits",
         1,
         1,
         {"..........", "...#......", "..........", ".........."},
         false,
         {".....@....", ".....@....", ".....@....", ".....@...."}},
        {"bar whose turns are all refused",
         1,
         3,
         {"..........", "...#......", ".....#....", ".........."},
         true,
         {"..........", "...@@@@...", ".....#....", ".........."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->InitMap();
        for (int r = 0; r < 4; ++r) Paint(r, c.top[size_t(r)]);
        game->SetNextPiece(c.type, c.turns);
        game->currentTetris = game->CreateTetris();
        EXPECT_EQ(game->IsGameOver(), c.over);
        game->currentTetris->DrawMe();
        Rows board = Board();
        EXPECT_EQ(Rows(board.begin(), board.begin() + 4), c.after);
    }

    // The rock under a piece is gone once the piece moves on.
    map->InitMap();
    Paint(1, "....o.....");
    game->SetNextPiece(2, 0);
    game->currentTetris = game->CreateTetris();
    game->currentTetris->DrawMe();
    game->currentTetris->MoveByDir(Direction::Down);
    EXPECT_EQ(Board()[1], "....@@....");
    EXPECT_EQ(Board()[3], "..........");
    EXPECT_EQ(Count(Board(), 'o'), 0);
}

TEST_F(Flow, DefeatStopsTheFallClearsTheHooksAndTearsTheBoardDown) {
    game->OnStartGame();
    Swap(2, 13, 0);  // resting in the bottom-left corner
    Paint(1, "....#.....");
    game->SetNextPiece(2, 0);  // spawns on the settled cell
    Steps(60);                 // the lock, then the spawn
    EXPECT_FALSE(game->IsRoutineRunning("AutoMoveDown"));
    EXPECT_FALSE(EventMgr::onLeft || EventMgr::onFastDown);
    EXPECT_TRUE(game->IsPlaying());       // left set until the next level starts
    EXPECT_EQ(Board()[0], "....@@....");  // the losing piece is still drawn
    EXPECT_EQ(Board()[1], "....@@....");

    game->PlayController(true);  // nothing may restart the fall now
    EXPECT_FALSE(game->IsRoutineRunning("AutoMoveDown"));
    Steps(89);
    EXPECT_TRUE(map->HasBoard());
    EXPECT_FALSE(map->blockArr[0][0].Get());
    Steps(1);
    EXPECT_FALSE(map->HasBoard());
    ASSERT_EQ(map->blockArr.size(), 15u);
    EXPECT_EQ(map->blockArr[14].size(), 10u);
    EXPECT_TRUE(map->gameObject().Children().empty());
}

TEST_F(Flow, TheLosingLockSilencesTheMusicForTheDefeatsOwnSound) {
    game->OnStartGame();
    Swap(2, 13, 0);
    Paint(1, "....#.....");
    game->SetNextPiece(2, 0);
    Steps(59);
    ASSERT_NE(audio.MusicPath().find("bgm2"), std::string::npos);
    Steps(1);  // the lock that loses
    EXPECT_EQ(audio.MusicPath(), "");
    const std::vector<std::string> heard = Effects();
    EXPECT_EQ(heard.back(), "defeat");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "swish_4"), 1);  // the named lock sound still plays
}

TEST_F(Flow, TeardownTakesACellEveryHundredthOfASecondThenCallsBack) {
    map->InitMap();
    int calls = 0;
    map->DeleteAll([&] { ++calls; });
    Steps(45);  // 0.75 s: the top half is gone
    EXPECT_FALSE(map->blockArr[0][0].Get());
    EXPECT_FALSE(map->blockArr[6][9].Get());
    EXPECT_TRUE(map->blockArr[8][0].Get());
    EXPECT_TRUE(map->blockArr[14][9].Get());
    EXPECT_EQ(calls, 0);
    Steps(44);
    EXPECT_TRUE(map->blockArr[14][9].Get());
    EXPECT_EQ(calls, 0);
    Steps(1);  // 1.5 s: the last cell, then the callback
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(map->HasBoard());
    Steps(60);
    EXPECT_EQ(calls, 1);

    // Without a callback the grid still ends empty, ready for the next board.
    map->InitMap();
    map->DeleteAll();
    Steps(90);
    EXPECT_FALSE(map->HasBoard());
    EXPECT_EQ(map->blockArr.size(), 15u);
    map->InitMap();
    EXPECT_EQ(Board(), Empty());
}

TEST_F(Flow, AnOvertakenTeardownNeitherCallsBackNorEmptiesTheNextBoard) {
    // The end of a level, and the player goes back to the title before the board is gone.
    map->InitMap();
    int won = 0, title = 0;
    map->DeleteAll([&] { ++won; });
    Steps(30);
    map->DeleteAll([&] { ++title; });
    Steps(200);
    EXPECT_EQ(won, 0);
    EXPECT_EQ(title, 1);
    EXPECT_FALSE(map->HasBoard());

    // A new board built while an old teardown still runs keeps its cells.
    map->InitMap();
    map->DeleteAll([&] { ++won; });
    Steps(30);
    map->InitMap();
    Steps(200);
    EXPECT_EQ(won, 0);
    EXPECT_TRUE(map->HasBoard());
    EXPECT_EQ(Board(), Empty());
}

TEST_F(Flow, SlowPropDoublesTheIntervalFromTheNextWait) {
    eng::log::Capture cap;
    game->OnStartGame();
    TetrisBase* t = game->currentTetris.get();
    Steps(30);
    game->UseSlowProp(2);
    game->UseSlowProp(2);
    EXPECT_FLOAT_EQ(game->FallInterval(), 4.0f);
    EXPECT_TRUE(cap.Contains("4.0"));
    Steps(30);  // the wait under way keeps its second
    EXPECT_EQ(t->rowIndex, 1);
    Steps(239);
    EXPECT_EQ(t->rowIndex, 1);
    Steps(1);
    EXPECT_EQ(t->rowIndex, 2);
}

TEST_F(Flow, HoldersKeepTheLevelStillUntilTheLastLetsGoAndMeanwhileThePieceTakesNoInput) {
    game->OnStartGame();
    TetrisBase* t = game->currentTetris.get();
    Steps(60);
    ASSERT_EQ(t->rowIndex, 1);
    game->Pause(PauseHolder::Video);  // a video plays
    game->Pause(PauseHolder::Panel);
    EXPECT_FALSE(game->IsPlaying());
    game->Resume(PauseHolder::Video);  // it ends, but the panel still holds
    EXPECT_TRUE(game->Paused());
    EXPECT_FALSE(game->IsRoutineRunning("AutoMoveDown"));
    Steps(120);
    const int col = t->colIndex;
    const size_t sounds = Effects().size();
    for (auto* hook :
         {&EventMgr::onLeft, &EventMgr::onRight, &EventMgr::onDown, &EventMgr::onRotate, &EventMgr::onFastDown})
        EventMgr::Call(*hook);
    EXPECT_EQ(t->rowIndex, 1);
    EXPECT_EQ(t->colIndex, col);
    EXPECT_EQ(Effects().size(), sounds) << "not even the click of a refused move";

    game->Resume(PauseHolder::Panel);
    EXPECT_TRUE(game->IsPlaying());
    Steps(60);
    EXPECT_EQ(t->rowIndex, 2);
    EventMgr::Call(EventMgr::onLeft);
    EXPECT_EQ(t->colIndex, col - 1);
}

TEST_F(Flow, AnEndingLevelStaysStoppedAndTheNextStartHasOneFall) {
    game->OnStartGame();
    game->OnReset();  // the level ends (lost, won, or left for the title)
    EXPECT_EQ(game->Phase(), LevelPhase::ending);
    game->Pause(PauseHolder::Panel);
    game->Resume(PauseHolder::Panel);
    game->PlayController(false);
    game->PlayController(true);
    EXPECT_FALSE(game->IsRoutineRunning("AutoMoveDown"));
    EXPECT_TRUE(game->IsPlaying()) << "left set until the next start";

    game->OnStartGame();
    EXPECT_EQ(game->Phase(), LevelPhase::running);
    TetrisBase* t = game->currentTetris.get();
    Steps(120);
    EXPECT_EQ(t->rowIndex, 2) << "one row a second: a single fall";
    game->OnStartGame();  // started again over a running level
    t = game->currentTetris.get();
    Steps(120);
    EXPECT_EQ(t->rowIndex, 2);
}
