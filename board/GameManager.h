#pragma once
#include <memory>
#include <vector>

#include "board/BlockType.h"
#include "board/LevelPause.h"
#include "board/Rules.h"
#include "board/TetrisBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/SingleBase.h"

/// Where the game is with its level.
enum class LevelPhase {
    none,     ///< no level has started yet
    running,  ///< a level is played (or paused: see GameManager::Paused)
    ending,   ///< the level is over: lost, its boss beaten, or left for the title. From then until the
              ///< next level starts (through the board's teardown, the wait for the last soldiers and
              ///< the result screen) its fall is stopped for good and nothing restarts it or the boss.
};

/// Runs one level: spawns pieces, drops them one row per fall interval, applies the player's moves,
/// locks them, clears rows and sends soldiers, and detects defeat and (with the boss) victory.
///
/// Pausing goes through holders (LevelPause): whatever keeps the level still takes its hold with
/// Pause(who) and lets go with Resume(who); the level runs again only when no holder is left, and
/// never while it is ending. While it is paused the piece's input handlers do nothing.
class GameManager : public SingleBase<GameManager> {
public:
    GameManager() { updates_ = false; }  // nothing to do in every step
    static constexpr std::string_view kName = "GameManager";
    std::string_view TypeName() const override { return kName; }
    void Awake() override;
    void OnDestroy() override;

    /// The falling piece that attacks and props act on (null before the first level).
    std::unique_ptr<TetrisBase> currentTetris;

    /// Sets up and starts a level (with one fall routine, whatever ran before). False, with nothing
    /// started and any level before it stopped, when the level's boss cannot be built.
    bool OnStartGame();
    /// Stops (false) or starts (true) the fall routine and the boss's charging. Does nothing while no
    /// level runs (none or ending), and `true` does nothing while a holder pauses the level. Screens
    /// pause through Pause and Resume; this is the switch those two use.
    void PlayController(bool play);
    /// Stops the fall routine and clears the input hooks: the level is ending.
    void OnReset();

    /// `who` holds the level still: its fall and its boss's charging stop until every holder is gone.
    void Pause(PauseHolder who);
    /// `who` lets go; the last holder to go lets the level run on (not an ending one).
    void Resume(PauseHolder who);
    /// Some holder keeps the level still.
    bool Paused() const { return pause_.Held(); }
    const LevelPause& Holds() const { return pause_; }
    LevelPhase Phase() const { return phase_; }
    /// The boss must not start charging: its level is paused or ending. An attack that ends then
    /// leaves the boss idle with no charge until play resumes.
    bool HoldsBoss() const;
    void SetNextCreateTetris();
    std::unique_ptr<TetrisBase> CreateTetris();
    bool IsGameOver();
    eng::Routine AutoMoveDown();
    void AddEvents();
    void RemoveEvents();
    void onLeft();
    void onRight();
    void onDown();
    void onRotate();
    void onFastDown();

    // Line clearing, soldiers and victory.
    bool CheckDelete();
    void RemoveSoldier(eng::GameObject* soldier);
    void tryWin();
    void DeleRandomBlockByTetris();
    void UseSlowProp(float speed);

    // Read by tests, the dump and the HUD.
    float FallInterval() const { return timer; }
    int NextType() const { return nextType; }
    int NextRotate() const { return rotate; }
    size_t SoldierCount() const { return soldierList.size(); }
    bool IsPlaying() const { return isPlayFlag; }
    bool CheckWinPending() const { return checkWinFlag; }
    /// Chooses the piece that CreateTetris builds next, type 0..6 with 0..3 turns (tests, replays);
    /// the preview is not refreshed.
    void SetNextPiece(int type, int turns) {
        nextType = type;
        rotate = turns;
    }

private:
    /// What the player sees of the rows one lock cleared (`before`: the board before they went).
    void ShowClear(const std::vector<int>& rows, const rules::Grid& before);
    /// Opens the victory screen with the level's gold and a random prop 1..4.
    void OpenVictory();
    /// Drops soldiers whose objects are gone without having been taken off the list.
    void PruneSoldiers();

    float timer = 1.0f;
    std::vector<eng::Ref<eng::GameObject>> soldierList;
    bool checkWinFlag = false;
    bool isPlayFlag = false;
    int nextType = 0;
    int rotate = 0;
    LevelPhase phase_ = LevelPhase::none;
    LevelPause pause_;
};

/// The name of a phase as the state dump writes it: "none", "running", "ending".
const char* LevelPhaseName(LevelPhase phase);

/// The piece that attacks and props act on (GameManager::currentTetris): nullptr before the first
/// level, and without a game manager (which is logged once).
TetrisBase* CurrentPiece();
