// The player's progress: counters, rewards, levels and cycles, and the saved record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/GameConfig.h"
#include "progress/RoleManaager.h"
#include "progress/SaveData.h"
#include "tests/e2e/Harness.h"

namespace {

// Each test drives a real GameSession over its own temporary folder and checks the player's
// progress through `rm`. Rules on levels, cycles and rewards are checked on the live object. The
// saved record is checked by a round trip: Save writes it, Stored parses the text, and Open starts
// another session that loads it again. Store puts hand-written text in the record's place before
// such a start. Both Open and Store replace the session, so anything fetched from the previous one
// has to be fetched again afterwards, as Open does for `rm`.
class Progress : public ::testing::Test {
protected:
    // Outlives every session of the test, which is what lets a record written by one session be
    // loaded by the next.
    e2e::TempDir dir;
    std::unique_ptr<GameSession> session;
    RoleManaager* rm = nullptr;

    void SetUp() override { Open(); }
    void TearDown() override {
        session.reset();
        eng::log::SetStderr(true);
    }
    /// A fresh session on the same data folder, run through its start-up (which loads the record).
    void Open() {
        session.reset();
        eng::log::SetStderr(false);
        SessionConfig c;
        c.dataDir = dir.path();
        session = std::make_unique<GameSession>(c);
        session->Step();
        rm = RoleManaager::Instance();
        ASSERT_TRUE(rm);
    }
    int Bosses() const { return int(rm->enemyDataArr.size()); }
    // The ordered variant keeps members as they stand in the text; plain nlohmann::json would sort
    // the keys and hide a change of order.
    nlohmann::ordered_json Stored() { return nlohmann::ordered_json::parse(session->prefs().GetString("saveData")); }
    // The running session is closed before the text is written, and the temporary Prefs is gone
    // before Open builds the next session, so that start-up reads exactly this text.
    void Store(const std::string& text) {
        session.reset();
        eng::Prefs(dir.path()).SetString("saveData", text);
        Open();
    }
};

TEST_F(Progress, SettersHoldTheirFloors) {
    for (int v : {0, -5, 1}) {
        rm->SetLevel(v);
        EXPECT_EQ(rm->Level(), 1) << v;
    }
    rm->SetLevel(4);
    EXPECT_EQ(rm->Level(), 4);
    // Zero and below fall back to the full 1.0, not to the nearest small value.
    for (float v : {0.0f, -0.5f}) {
        rm->SetDownTime(v);
        EXPECT_EQ(rm->downTime(), 1.0f) << v;
    }
    rm->SetDownTime(0.05f);
    EXPECT_FLOAT_EQ(rm->downTime(), 0.05f);
}

TEST_F(Progress, UnlockingTheLastLevelStartsANewCycle) {
    // With fewer than two bosses, Bosses() - 1 would be no valid level and the index Bosses() - 2
    // below would be negative.
    ASSERT_GE(Bosses(), 2);
    rm->SetLevel(Bosses() - 1);
    rm->UnLockNextLevel();
    EXPECT_EQ(rm->Level(), Bosses());
    EXPECT_EQ(rm->Pericycle->Value(), 1);
    // Flags count from 0 and levels from 1: with 10 bosses, finishing level 9 sets flag 8.
    EXPECT_TRUE(rm->unlockList[size_t(Bosses() - 2)]);
    int notified = 0;
    // Added after the first unlock, so it counts just the rollover from the last level to level 1.
    rm->Pericycle->delegateMethod.Add({this, "cycle"}, [&](int) { ++notified; });
    rm->UnLockNextLevel();
    EXPECT_EQ(rm->Level(), 1);
    EXPECT_EQ(rm->Pericycle->Value(), 2);
    EXPECT_EQ(notified, 1);
    EXPECT_FLOAT_EQ(rm->downTime(), 0.9f);
    // Nine completed cycles bring the interval to 0.1 s, where it stays.
    for (int cycle = 0; cycle < 9; ++cycle) {
        // Starting from the last level makes a single unlock complete a whole cycle. The interval
        // is already 0.9, so eight passes reach 0.1 and the ninth shows that it goes no lower; the
        // cycle count goes from 2 to 11.
        rm->SetLevel(Bosses());
        rm->UnLockNextLevel();
    }
    // Compared with a tolerance because repeated steps of 0.1 gather rounding error in a float.
    EXPECT_NEAR(rm->downTime(), 0.1f, 1e-6);
    EXPECT_EQ(rm->Pericycle->Value(), 11);
}

TEST_F(Progress, TheRewardIsPaidOncePerLevel) {
    // The expected gold is sumGold times `times`, as in 7 * 3 = 21, and the chosen prop grows by
    // `times`. Prop 0 stands for gold alone.
    struct Case {
        int prop, times, sumGold, gold, props[4];
    } cases[] = {
        {2, 3, 7, 21, {0, 3, 0, 0}},
        {0, 1, 5, 5, {0, 0, 0, 0}},
        {4, 1, 0, 0, {0, 0, 0, 1}},
    };
    for (auto& c : cases) {
        rm->Init();
        rm->GetRewardFlag = false;
        rm->sumGold = c.sumGold;
        rm->GetReward(c.prop, c.times);
        // A second payment would show as three of prop 1, which no case expects.
        rm->GetReward(1, 3);  // a second call in the same level changes nothing
        EXPECT_TRUE(rm->GetRewardFlag);
        EXPECT_EQ(rm->Gold->Value(), c.gold);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rm->PropCount(i + 1)->Value(), c.props[i]) << "prop " << i + 1;
    }
    // Props are numbered 1 to 4; the numbers just outside give an empty name.
    EXPECT_EQ(RoleManaager::getPropName(0), "");
    EXPECT_EQ(RoleManaager::getPropName(5), "");
    EXPECT_EQ(RoleManaager::getPropName(2), "冰冻");
    EXPECT_EQ(RoleManaager::getPropIcon(3), "Icon/powerIcon3");
}

TEST_F(Progress, ResetLevelAndInitKeepWhatTheyShould) {
    rm->Pericycle->SetValue(3);
    rm->SetLevel(5);
    rm->SetDownTime(0.7f);
    rm->Score->SetValue(90);
    rm->ResetLevel();
    EXPECT_EQ(rm->Pericycle->Value(), 3);
    EXPECT_EQ(rm->Level(), 1);
    EXPECT_EQ(rm->downTime(), 1.0f);
    EXPECT_EQ(rm->Score->Value(), 0);

    rm->leftPos_x = 12;
    // Wrong in both length and flags, so Init has to rebuild the list to pass.
    rm->unlockList.assign(2, true);
    auto oldGold = rm->Gold;
    rm->Init();
    EXPECT_NE(rm->Gold, oldGold) << "the counters are new, so old watchers are not carried over";
    EXPECT_EQ(rm->Pericycle->Value(), 1);
    EXPECT_EQ(rm->unlockList, std::vector<bool>(size_t(Bosses()), false));
    EXPECT_EQ(rm->leftPos_x, 12);
}

TEST_F(Progress, TheRecordKeepsItsMembersInOrderAndReadsBack) {
    rm->Save();
    auto j = Stored();
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    // The whole list is compared, so a member added, dropped or moved fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"Gold",       "Prop1",         "Prop2",     "Prop3",       "Prop4",
                                              "Pericycle",  "ShowPericycle", "Level",     "SoldierLv",   "downTime",
                                              "unlockList", "kType",         "leftPos_x", "leftPos_y",   "rightPos_x",
                                              "rightPos_y", "downPos_x",     "downPos_y", "rotatePos_x", "rotatePos_y",
                                              "fastPos_x",  "fastPos_y"}));
    EXPECT_EQ(j["Pericycle"], 1);
    EXPECT_EQ(j["Level"], 1);
    EXPECT_EQ(j["unlockList"].size(), size_t(Bosses()));
    EXPECT_EQ(j["kType"], 0);
    EXPECT_EQ(j["leftPos_x"], -510);
    EXPECT_EQ(j["fastPos_y"], -758);

    // Every member round-trips, and the edited control layout comes back with them.
    rm->Gold->SetValue(321);
    rm->Prop1->SetValue(1);
    rm->Prop2->SetValue(2);
    rm->Prop3->SetValue(3);
    rm->Prop4->SetValue(4);
    rm->Pericycle->SetValue(2);
    rm->ShowPericycle = 2;
    rm->SetLevel(3);
    rm->SoldierLv = 2;
    rm->SetDownTime(0.9f);
    rm->unlockList[0] = true;
    rm->leftPos_x = -400;
    rm->rotatePos_y = -800;
    rm->Score->SetValue(77);
    rm->Save();
    Open();
    EXPECT_EQ(rm->Gold->Value(), 321);
    EXPECT_EQ(rm->Prop4->Value(), 4);
    EXPECT_EQ(rm->Pericycle->Value(), 2);
    EXPECT_EQ(rm->ShowPericycle, 2);
    EXPECT_EQ(rm->Level(), 3);
    EXPECT_EQ(rm->SoldierLv, 2);
    EXPECT_FLOAT_EQ(rm->downTime(), 0.9f);
    EXPECT_TRUE(rm->unlockList[0]);
    EXPECT_FALSE(rm->unlockList[1]);
    EXPECT_EQ(rm->leftPos_x, -400);
    EXPECT_EQ(rm->rotatePos_y, -800);
    EXPECT_EQ(rm->Score->Value(), 0) << "the score is not stored";
}

TEST_F(Progress, LoadCorrectsWhatCannotBePlayed) {
    // A level or soldierLv of -1 means the highest the content offers, which is known only once a
    // session runs.
    struct Case {
        const char* record;
        int level, soldierLv;
        float downTime;
    } cases[] = {
        {R"({"Level":0,"downTime":0,"SoldierLv":1,"Pericycle":1})", 1, 1, 1.0f},
        {R"({"Level":2,"downTime":-1,"SoldierLv":1,"Pericycle":1})", 2, 1, 1.0f},
        {R"({"Level":99,"downTime":0.5,"SoldierLv":42,"Pericycle":1})", -1, -1, 0.5f},  // clamped to the content
        {R"({"Level":3,"downTime":0.8,"SoldierLv":0,"Pericycle":1})", 3, 1, 0.8f},
    };
    for (auto& c : cases) {
        Store(c.record);
        // Asked for after Store, since the config has to come from the session just opened.
        int maxLv = GameConfig::Instance()->getSoldierMaxLv();
        EXPECT_EQ(rm->Level(), c.level < 0 ? Bosses() : c.level) << c.record;
        EXPECT_EQ(rm->SoldierLv, c.soldierLv < 0 ? maxLv : c.soldierLv) << c.record;
        EXPECT_FLOAT_EQ(rm->downTime(), c.downTime) << c.record;
    }
    // A shorter stored list sets only its flags; a longer one is cut to the bosses there are.
    Store(R"({"Level":1,"Pericycle":1,"unlockList":[true,true]})");
    EXPECT_TRUE(rm->unlockList[0] && rm->unlockList[1]);
    EXPECT_FALSE(rm->unlockList[2]);
    // This shows a cut only while there are fewer bosses than flags in the text.
    Store(
        R"({"Level":1,"Pericycle":1,"unlockList":[true,true,true,true,true,true,true,true,true,true,true,true,true]})");
    EXPECT_EQ(rm->unlockList.size(), size_t(Bosses()));
}

TEST_F(Progress, AnUnreadableRecordIsKeptAsideAndTheGameStartsFresh) {
    Store("{not json at all");
    EXPECT_EQ(rm->Level(), 1);
    EXPECT_EQ(rm->Gold->Value(), 0);
    // A second one within the same second is kept beside the first, not over it.
    Store("[\"another\"]");
    // The second text is valid JSON but an array, and it is set aside like the broken one.
    std::vector<std::string> kept;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("saveData.unreadable-", 0) == 0)
            kept.push_back(e2e::ReadFile(e.path().string()));
    // Directory order is unspecified, so the contents are sorted; '[' comes before '{'.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"[\"another\"]", "{not json at all"}));
}

}  // namespace
