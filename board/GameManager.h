#pragma once
#include <memory>
#include <vector>

#include "board/BlockType.h"
#include "board/Rules.h"
#include "board/TetrisBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/SingleBase.h"

/// Runs one level: spawns pieces, drops them one row per fall interval, applies the player's moves,
/// locks them, clears rows and sends soldiers, and detects defeat and (with the boss) victory.
class GameManager : public SingleBase<GameManager> {
public:
    static constexpr std::string_view kName = "GameManager";
    std::string_view TypeName() const override { return kName; }
    void Awake() override;
    void OnDestroy() override;

    /// The falling piece that attacks and props act on (null before the first level).
    std::unique_ptr<TetrisBase> currentTetris;

    /// Sets up and starts a level.
    void OnStartGame();
    /// Pauses (false) or resumes (true) the fall routine and the boss's charging.
    void PlayController(bool play);
    /// Stops the fall routine and clears the input hooks.
    void OnReset();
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
};

/// The piece that attacks and props act on (GameManager::currentTetris): nullptr before the first
/// level, and without a game manager (which is logged once).
TetrisBase* CurrentPiece();
