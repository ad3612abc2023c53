#include "board/GameManager.h"

#include <algorithm>
#include <string>

#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "board/BoardFx.h"
#include "board/MapManager.h"
#include "board/Rules.h"
#include "board/TetrisBase.h"
#include "engine/core/Checked.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "framework/AudioManager.h"
#include "framework/Defines.h"
#include "framework/EventMgr.h"
#include "framework/SimpleFactory.h"
#include "progress/RoleManaager.h"
#include "screens/Hud.h"

namespace {
constexpr const char* kFallRoutine = "AutoMoveDown";
constexpr const char* kMoveSound = "mark_02";

Enemy* FirstEnemy() {
    if (!EnemyManager::Instance() || EnemyManager::Instance()->enemyList.empty()) return nullptr;
    return EnemyManager::Instance()->GetFirstEnemy();
}

struct Reward {
    int score;
    int gold;
};

// Points and gold for the rows one lock clears; five or more at once pay nothing.
Reward RewardFor(size_t rows) {
    switch (rows) {
        case 1: return {10, 1};
        case 2: return {30, 3};
        case 3: return {60, 6};
        case 4: return {100, 10};
        default: return {0, 0};
    }
}
}  // namespace

TetrisBase* CurrentPiece() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->currentTetris.get() : nullptr;
}

void GameManager::Awake() {
    SingleBase<GameManager>::Awake();
    soldierList.clear();
    isPlayFlag = false;
}

void GameManager::OnDestroy() {
    // The hooks call into this object: they must not outlive it.
    if (IsInstance()) RemoveEvents();
    SingleBase<GameManager>::OnDestroy();
}

bool GameManager::OnStartGame() {
    soldierList.clear();
    checkWinFlag = false;

    RoleManaager* role = RoleManaager::Instance();
    if (role) {
        role->sumGold = 0;
        role->Score->SetValue(0);
        role->GetRewardFlag = false;
    }
    // The big score follows the clears only: the new level's 0 must reach it now.
    hud::UpdateScore();
    // A level is never played without its boss: when it cannot be built, nothing starts, and
    // whatever level ran before stops as it would at its end.
    if (EnemyManager::Instance() && role && !EnemyManager::Instance()->CreateEnemy(role->GetEnemyDataByLevel())) {
        OnReset();
        return false;
    }
    sound::Music("bgm2", true);
    timer = role ? role->downTime() : 1.0f;
    MapManager::Instance()->InitMap();

    SetNextCreateTetris();
    currentTetris = CreateTetris();
    currentTetris->DrawMe();
    currentTetris->DrawFrame();

    // A level started over another keeps one fall: a second routine would drop pieces twice as fast.
    StopRoutine(kFallRoutine);
    phase_ = LevelPhase::running;
    isPlayFlag = false;
    PlayController(true);
    AddEvents();
    hud::OpenControls();
    if (role && role->ShowPericycle < role->Pericycle->Value()) hud::OpenCycleNotice();
    return true;
}

void GameManager::SetNextCreateTetris() {
    nextType = world().Rng().Range(0, 6);
    rotate = world().Rng().Range(0, 3);
    hud::UpdateTetrisIcon(nextType, rotate);
}

std::unique_ptr<TetrisBase> GameManager::CreateTetris() {
    std::unique_ptr<TetrisBase> t = MakeTetris(nextType);
    if (!t) t = MakeTetris(0);  // only a bad SetNextPiece can ask for a type outside 0..6
    t->Init();
    t->colIndex = Defines::ColCount / 2 - t->colCount / 2;
    // A refused turn leaves the piece as it was, so every later turn is refused as well.
    for (int i = 0; i < rotate; ++i) t->Rotate();
    SetNextCreateTetris();
    return t;
}

bool GameManager::IsGameOver() {
    if (!currentTetris || !MapManager::Instance()) return false;
    const TetrisBase& t = *currentTetris;
    return rules::CoversStatic(MapManager::Instance()->Cells(), t.blockArr, {t.rowIndex, t.colIndex});
}

void GameManager::PlayController(bool play) {
    // An ending level stays stopped (a pause and resume during its teardown must not bring back the
    // fall or the boss's strikes), and a held one stays still until its last holder lets go.
    if (phase_ != LevelPhase::running || gameObject().IsDestroyed()) return;
    if (play && pause_.Held()) return;
    if (play == isPlayFlag) return;
    isPlayFlag = play;
    if (play)
        StartRoutine(kFallRoutine, AutoMoveDown());
    else
        StopRoutine(kFallRoutine);
    if (Enemy* boss = FirstEnemy()) boss->enemyController(play);
}

eng::Routine GameManager::AutoMoveDown() {
    for (;;) {
        co_await eng::Wait(timer);
        if (!currentTetris) co_return;
        if (currentTetris->IsCanMove(Direction::Down)) {
            currentTetris->MoveByDir(Direction::Down);
            continue;
        }

        // The piece rested for a whole interval: it locks.
        MapManager::Instance()->SetStatic(*currentTetris);
        bool cleared = false;
        // A soldier template that fails to build must not stop the fall for good.
        world().Guard("GameManager.CheckDelete", [&] { cleared = CheckDelete(); });
        sound::Effect(cleared ? "puzzle_token_match_1" : "swish_4");
        currentTetris = CreateTetris();
        bool over = IsGameOver();
        currentTetris->DrawMe();
        currentTetris->DrawFrame();
        if (!over) continue;

        // The new piece spawned onto the stack: the level is lost. The level's music gives way to the
        // defeat's own sound, which lasts while the board goes, up to the defeat screen.
        sound::StopMusic();
        sound::Effect("defeat");
        if (EnemyManager::Instance()) EnemyManager::Instance()->Stop();
        OnReset();
        hud::CloseControls();
        if (MapManager::Instance())
            MapManager::Instance()->DeleteAll(
                [] { hud::OpenDefeat(RoleManaager::Instance() ? RoleManaager::Instance()->sumGold : 0); });
        co_return;
    }
}

void GameManager::OnReset() {
    StopAllRoutines();
    RemoveEvents();
    if (phase_ == LevelPhase::running) phase_ = LevelPhase::ending;
}

void GameManager::Pause(PauseHolder who) {
    pause_.Hold(who);
    PlayController(false);
}

void GameManager::Resume(PauseHolder who) {
    if (pause_.Release(who)) PlayController(true);
}

bool GameManager::HoldsBoss() const {
    return phase_ == LevelPhase::ending || (phase_ == LevelPhase::running && !isPlayFlag);
}

const char* LevelPhaseName(LevelPhase phase) {
    switch (phase) {
        case LevelPhase::none: return "none";
        case LevelPhase::running: return "running";
        case LevelPhase::ending: return "ending";
    }
    return "?";
}

void GameManager::AddEvents() {
    EventMgr::onRight = [this] { onRight(); };
    EventMgr::onLeft = [this] { onLeft(); };
    EventMgr::onDown = [this] { onDown(); };
    EventMgr::onRotate = [this] { onRotate(); };
    EventMgr::onFastDown = [this] { onFastDown(); };
}

void GameManager::RemoveEvents() {
    EventMgr::onRight = nullptr;
    EventMgr::onLeft = nullptr;
    EventMgr::onDown = nullptr;
    EventMgr::onRotate = nullptr;
    EventMgr::onFastDown = nullptr;
}

// A refused move still clicks, so the player hears the press; a paused level takes no moves at all,
// so nobody plans at leisure behind the pause panel.
void GameManager::onLeft() {
    if (Paused()) return;
    sound::Effect(kMoveSound);
    if (currentTetris && currentTetris->IsCanMove(Direction::Left)) currentTetris->MoveByDir(Direction::Left);
}

void GameManager::onRight() {
    if (Paused()) return;
    sound::Effect(kMoveSound);
    if (currentTetris && currentTetris->IsCanMove(Direction::Right)) currentTetris->MoveByDir(Direction::Right);
}

void GameManager::onDown() {
    if (Paused()) return;
    sound::Effect(kMoveSound);
    if (currentTetris && currentTetris->IsCanMove(Direction::Down)) currentTetris->MoveByDir(Direction::Down);
}

void GameManager::onRotate() {
    if (Paused()) return;
    sound::Effect(kMoveSound);
    if (currentTetris) currentTetris->Rotate();
}

void GameManager::onFastDown() {
    // Drops onto the outline without locking: the lock comes at the next fall step.
    if (!currentTetris || Paused()) return;
    int rows = 0;
    for (; currentTetris->IsCanMove(Direction::Down); ++rows) currentTetris->MoveByDir(Direction::Down);
    if (rows == 0) return;
    // The drop answers at once, although the lock keeps its time: a streak down to the landing, a thud.
    if (BoardFx* fx = BoardFx::Of()) fx->HardDropped(rows);
    sound::Effect("thud");
}

bool GameManager::CheckDelete() {
    MapManager* map = MapManager::Instance();
    if (!map) return false;
    RoleManaager* role = RoleManaager::Instance();

    rules::Grid cells = map->Cells();
    const std::vector<int> fullRows = rules::FullRows(cells);
    for (int r : fullRows) {
        // Every cleared cell becomes a soldier standing where the cell was, before anything moves.
        std::string knight = role ? role->GetKnightName() : "Knight_1";
        for (int c = 0; c < Defines::ColCount; ++c) {
            eng::GameObject* soldier = SimpleFactory::CreateModel(knight, nullptr);
            soldierList.emplace_back(soldier);
            soldier->SetPosition(map->GetBlockPos(r, c));
        }
    }
    if (fullRows.empty()) return false;

    Reward reward = RewardFor(fullRows.size());
    if (role) {
        role->Score->SetValue(eng::SaturatingAdd(role->Score->Value(), reward.score));
        role->sumGold = eng::SaturatingAdd(role->sumGold, reward.gold);
    }
    hud::UpdateScore();

    // Topmost full row first, so the rows below it are still where they were found; each row taken
    // out refreshes every cell from it up to the top.
    const rules::Grid before = cells;
    for (auto it = fullRows.rbegin(); it != fullRows.rend(); ++it) {
        rules::CollapseRow(cells, *it);
        map->WriteRows(cells, *it, 0);
    }
    ShowClear(fullRows, before);
    return true;
}

void GameManager::ShowClear(const std::vector<int>& rows, const rules::Grid& before) {
    if (BoardFx* fx = BoardFx::Of()) fx->LinesCleared(rows, before);
    hud::PunchScore();
    // Our own names for two, three and four rows at once.
    using eng::text::N_;
    static const char* const kBanners[] = {
        // box: Banner
        N_("双消"),
        // box: Banner
        N_("三消"),
        // box: Banner
        N_("四消"),
    };
    static constexpr eng::Color kColours[] = {{0.55f, 1, 0.75f, 1}, {1, 0.78f, 0.3f, 1}, {1, 0.45f, 0.85f, 1}};
    const size_t n = rows.size();
    if (n < 2 || n > 4) return;
    // Above the stack, over empty board where the player is not looking for the next move.
    MapManager* map = MapManager::Instance();
    int top = Defines::RowCount;
    if (map)
        for (int r = Defines::RowCount - 1; r >= 0; --r)
            for (int c = 0; c < Defines::ColCount; ++c)
                if (IsBlocking(map->TypeAt(r, c))) top = r;
    const int row = std::clamp(top - 3, 2, Defines::RowCount - 3);
    eng::Vec3 at = map ? (map->GetBlockPos(row, 0) + map->GetBlockPos(row, Defines::ColCount - 1)) * 0.5f : eng::Vec3{};
    hud::Banner(kBanners[n - 2], kColours[n - 2], at);
    sound::Effect("lines");
}

void GameManager::OpenVictory() {
    int sumGold = RoleManaager::Instance() ? RoleManaager::Instance()->sumGold : 0;
    hud::OpenVictory(sumGold, [this] { return world().Rng().Range(1, 4); });
}

void GameManager::PruneSoldiers() {
    // A soldier destroyed without being taken off (the world torn down under it) no longer counts.
    soldierList.erase(std::remove_if(soldierList.begin(), soldierList.end(), [](auto& s) { return !s.Get(); }),
                      soldierList.end());
}

void GameManager::RemoveSoldier(eng::GameObject* soldier) {
    auto it = std::find_if(soldierList.begin(), soldierList.end(), [soldier](auto& s) { return s.Is(soldier); });
    if (it != soldierList.end()) soldierList.erase(it);
    PruneSoldiers();
    if (checkWinFlag && soldierList.empty()) {
        checkWinFlag = false;
        OpenVictory();
    }
}

void GameManager::tryWin() {
    PruneSoldiers();
    if (soldierList.empty())
        OpenVictory();
    else
        checkWinFlag = true;
}

void GameManager::DeleRandomBlockByTetris() {
    TetrisBase* t = currentTetris.get();
    if (!t || t->CellCount() == 0) return;
    t->WipeMe();
    int i, j;
    do {
        i = world().Rng().Range(0, t->rowCount - 1);
        j = world().Rng().Range(0, t->colCount - 1);
    } while (t->blockArr[size_t(i)][size_t(j)] != BlockType::Model);
    // The last cell stays: a piece without cells could neither land nor lock.
    if (t->CellCount() > 1) t->blockArr[size_t(i)][size_t(j)] = BlockType::Empty;
    int row = t->rowIndex + i, col = t->colIndex + j;
    world().Guard("GameManager.DeleRandomBlockByTetris", [&] {
        eng::Vec3 pos = MapManager::Instance()->GetBlockPos(row, col);
        SimpleFactory::CreateModel("hit", nullptr, pos);
    });
    t->DrawMe();
}

void GameManager::UseSlowProp(float speed) {
    timer = timer * speed;
    eng::log::Info("fall interval now " + std::to_string(timer) + " s");
}
