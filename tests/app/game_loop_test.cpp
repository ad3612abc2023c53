// Start-up, the Q key and the saves on quit, pause and focus.
#include <optional>

#include "app/GameLoop.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "framework/AudioManager.h"
#include "progress/GameConfig.h"
#include "progress/RoleManaager.h"
#include "progress/SaveData.h"
#include "tests/framework/FrameworkTestWorld.h"

namespace {
class Loop : public FrameworkTestWorld {
protected:
    RoleManaager* role = nullptr;
    GameLoop* loop = nullptr;

    void SetUp() override {
        FrameworkTestWorld::SetUp();
        role = MakeProgress(false);  // the loop's first frame runs Init, as in the game
    }

    void AddLoop() { loop = w.CreateObject("GameLoop")->AddComponent<GameLoop>(); }

    /// The gold of the stored record, or nothing when no record was written.
    std::optional<int> SavedGold() const {
        if (!prefs->Has("saveData")) return std::nullopt;
        auto d = SaveData::FromJson(prefs->GetString("saveData"));
        return d ? std::optional<int>(d->Gold) : std::nullopt;
    }

    void SetGold(int v) { role->Gold->SetValue(v); }
};
}  // namespace

TEST_F(Loop, FirstFrameResetsProgressBindsTheMusicAndLoadsTheRecord) {
    SaveData d;
    d.Gold = 77;
    d.Pericycle = 2;
    d.Level = 3;
    d.SoldierLv = 1;
    d.downTime = 0.9f;
    prefs->SetString("saveData", d.ToJson());
    eng::GameObject* audioObj = w.CreateObject("AudioManager");
    audioObj->AddComponent<eng::AudioSource>();
    auto* am = audioObj->AddComponent<AudioManager>();
    AddLoop();
    role->Gold->SetValue(5);
    Steps(1);
    EXPECT_EQ(role->Gold->Value(), 77);
    EXPECT_EQ(role->Pericycle->Value(), 2);
    EXPECT_EQ(role->Level(), 3);
    EXPECT_FALSE(role->enemyDataArr.empty());  // Init ran before the load
    am->PlayBGM("bgm2", true);                 // the music player is bound
    EXPECT_NE(audio.MusicPath().find("bgm2"), std::string::npos);
}

TEST_F(Loop, StartWithoutARecordKeepsTheNewPlayerDefaults) {
    AddLoop();
    role->Gold->SetValue(5);
    Steps(1);
    EXPECT_EQ(role->Gold->Value(), 0);
    EXPECT_EQ(role->Pericycle->Value(), 1);
    EXPECT_EQ(role->Level(), 1);
    EXPECT_FALSE(SavedGold());  // starting writes nothing
}

TEST_F(Loop, EachPressOfQAddsTwoHundredFiftyGold) {
    AddLoop();
    Steps(1);
    for (int i = 0; i < 3; ++i) {
        w.input().QueueKey(eng::Key::Q, true);
        Steps(1);
        w.input().QueueKey(eng::Key::Q, false);
        Steps(1);
    }
    EXPECT_EQ(role->Gold->Value(), 750);

    w.input().QueueKey(eng::Key::Q, true);
    for (int i = 0; i < 30; ++i) {
        w.input().QueueKey(eng::Key::Q, true);  // the window's key repeat
        Steps(1);
    }
    EXPECT_EQ(role->Gold->Value(), 1000);
}

TEST_F(Loop, SavesOnQuitOnPauseAndOnEverySecondFocusChange) {
    AddLoop();
    Steps(1);
    SetGold(1);
    w.SendApplicationPause(false);  // resuming saves nothing
    EXPECT_FALSE(SavedGold());
    w.SendApplicationFocus(true);  // the first change only arms the toggle
    EXPECT_FALSE(SavedGold());
    SetGold(2);
    w.SendApplicationFocus(false);
    EXPECT_EQ(SavedGold(), 2);
    SetGold(3);
    w.SendApplicationFocus(true);  // third: arms again
    EXPECT_EQ(SavedGold(), 2);
    SetGold(4);
    w.SendApplicationFocus(false);
    EXPECT_EQ(SavedGold(), 4);
    SetGold(5);
    w.SendApplicationPause(true);
    EXPECT_EQ(SavedGold(), 5);
    SetGold(6);
    w.SendApplicationQuit();
    EXPECT_EQ(SavedGold(), 6);
}

// A window or web page may lose and regain focus while the game starts, before the first frame has
// read the record: that must neither write a blank record nor replace the stored one.
TEST_F(Loop, FocusChangesBeforeTheFirstFrameWriteNoBlankRecord) {
    AddLoop();
    w.SendApplicationFocus(true);
    w.SendApplicationFocus(false);
    w.SendApplicationPause(true);
    EXPECT_FALSE(SavedGold());
    Steps(1);
    EXPECT_EQ(role->Pericycle->Value(), 1);
}

TEST_F(Loop, FocusChangesBeforeTheFirstFrameKeepTheStoredRecord) {
    SaveData d;
    d.Gold = 77;
    d.Pericycle = 2;
    prefs->SetString("saveData", d.ToJson());
    AddLoop();
    w.SendApplicationFocus(true);
    w.SendApplicationFocus(false);
    EXPECT_EQ(SavedGold(), 77);
    Steps(1);
    EXPECT_EQ(role->Gold->Value(), 77);
    EXPECT_EQ(role->Pericycle->Value(), 2);
}

TEST_F(Loop, AWorldWithoutTheManagersStillStarts) {
    w.Clear();  // no progress, no audio, no screens
    AddLoop();
    Steps(2);
    w.input().QueueKey(eng::Key::Q, true);
    Steps(1);
    w.SendApplicationFocus(true);
    w.SendApplicationFocus(false);
    w.SendApplicationQuit();
    EXPECT_FALSE(prefs->Has("saveData"));
}
