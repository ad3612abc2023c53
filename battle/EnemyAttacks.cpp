// The boss's eleven blows on the board, the falling piece and the controls.
#include <algorithm>
#include <exception>
#include <string>

#include "battle/BossFx.h"
#include "battle/Enemy.h"
#include "battle/FallStone.h"
#include "battle/FireBullet.h"
#include "board/GameManager.h"
#include "board/MapManager.h"
#include "board/TetrisBase.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "framework/AudioManager.h"
#include "framework/Defines.h"
#include "framework/SimpleFactory.h"
#include "screens/Hud.h"

namespace {

constexpr int R = Defines::RowCount;
constexpr int C = Defines::ColCount;

// Blows land only on a live board: between games there is nothing to strike (the blow still sounds).
MapManager* Board() {
    MapManager* map = MapManager::Instance();
    return map && map->HasBoard() ? map : nullptr;
}

}  // namespace

void Enemy::CreateEffect(const std::string& name, int row, int col) {
    SimpleFactory::CreateModel(name, nullptr, MapManager::Instance()->GetBlockPos(row, col));
}

void Enemy::deleteOne() {
    sound::Effect("qubodup-megaswosh2");
    MapManager* map = Board();
    if (!map) return;
    int row = world().Rng().Range(R - 3, R - 1);
    // The strike is seen across its row, also when the row held nothing to break.
    if (BossFx* fx = Fx()) fx->RowStruck(row);
    for (int c = 0; c < C; ++c)
        if (map->TypeAt(row, c) == BlockType::Static) {
            map->ChangeType(row, c, BlockType::Empty);
            CreateEffect("hit", row, c);
        }
}

void Enemy::rockHit() {
    TetrisBase* t = CurrentPiece();
    if (!t || !Board()) return;
    sound::Effect("explodemini");
    // The middle of the piece's matrix can lie past the board edge (an I lying on the bottom row, or
    // standing in the last column): the effect is kept on the nearest cell.
    int row = std::clamp(t->rowIndex + t->rowCount / 2, 0, R - 1);
    int col = std::clamp(t->colIndex + t->colCount / 2, 0, C - 1);
    CreateEffect("hit", row, col);
    t->WipeMe();
    GameManager* gm = GameManager::Instance();
    gm->currentTetris = gm->CreateTetris();
    if (gm->currentTetris) gm->currentTetris->DrawMe();
}

void Enemy::fireBullet() {
    sound::Effect("fireball");
    if (!Board()) return;
    FireBullet* bullet = SimpleFactory::CreateModel<FireBullet>("fireButtle");
    if (BossFx* fx = Fx()) fx->Launched(bullet->gameObject());
}

void Enemy::doThrow() {
    sound::Effect("fast_simple_chop");
    MapManager* map = Board();
    if (!map) return;
    // A piece covers at most four of the eighty cells, so this ends at once; the bound only guards
    // against a board left full of piece cells by some other fault.
    for (int tries = 0; tries < 10000; ++tries) {
        int row = world().Rng().Range(R / 2, R - 1);
        int col = world().Rng().Range(0, C - 1);
        if (map->TypeAt(row, col) == BlockType::Model) continue;
        try {
            map->ChangeType(row, col, BlockType::Obstacle);
        } catch (const std::exception& e) {
            eng::log::Warning(std::string("rock throw failed: ") + e.what());
        }
        if (BossFx* fx = Fx()) fx->Thrown(row, col);
        return;
    }
}

void Enemy::randomFire() {
    sound::Effect("qubodup-megaswosh2");
    MapManager* map = Board();
    if (!map) return;
    bool fromRight = world().Rng().Range(0, 1) == 1;
    for (int k = 0; k < C; ++k) {
        int row = R - 1 - k;
        int col = fromRight ? C - 1 - k : k;
        if (map->TypeAt(row, col) == BlockType::Static) map->ChangeType(row, col, BlockType::Empty);
        CreateEffect("boom", row, col);
    }
}

void Enemy::change() {
    sound::Effect("dodge");
    hud::SwapMoveButtons();
}

void Enemy::sword() {
    sound::Effect("qubodup-megaswosh2");
    if (!CurrentPiece() || !Board()) return;
    // The game keeps the piece at one cell at least; the effect and sound play all the same.
    GameManager::Instance()->DeleRandomBlockByTetris();
}

void Enemy::rowRock() {
    sound::Effect("explodemini");
    MapManager* map = Board();
    if (!map) return;
    for (int row = R - 1; row >= R - 7; --row) {
        bool changed = false;
        for (int c = 0; c < C; ++c) {
            BlockType t = map->TypeAt(row, c);
            if (t == BlockType::Empty || t == BlockType::Static) {
                map->ChangeType(row, c, BlockType::Obstacle);
                changed = true;
            }
        }
        if (changed) return;
    }
}

void Enemy::changeLight() {
    MapManager* map = Board();
    if (!map) return;
    // Top to bottom, so the row below is still unchanged when it is read.
    for (int row = 0; row < R; ++row)
        for (int c = 0; c < C; ++c) {
            if (row == R - 1) {
                map->ChangeType(row, c, BlockType::Empty);
                continue;
            }
            if (map->TypeAt(row, c) == BlockType::Model) continue;
            BlockType below = map->TypeAt(row + 1, c);
            if (below != BlockType::Model) map->ChangeType(row, c, below, map->KindAt(row + 1, c));
        }
}

void Enemy::deleteTwo() {
    sound::Effect("qubodup-megaswosh2");
    MapManager* map = Board();
    if (!map) return;
    auto strike = [&](int row, int col) {
        if (map->TypeAt(row, col) == BlockType::Static) map->ChangeType(row, col, BlockType::Empty);
        CreateEffect("hit", row, col);
    };
    for (int k = 0; k < C; ++k) strike(R - 1 - k, k);
    for (int k = 0; k < C; ++k) strike(R - 1 - k, C - 1 - k);
}

void Enemy::fallStone() {
    sound::Effect("explodemini");
    if (!Board()) return;
    // One stone in each half of the board.
    FallStone* left = SimpleFactory::CreateModel<FallStone>("shitou");
    left->SetIndex(world().Rng().Range(0, C / 2 - 1));
    FallStone* right = SimpleFactory::CreateModel<FallStone>("shitou");
    right->SetIndex(world().Rng().Range(C / 2, C - 1));
    if (BossFx* fx = Fx()) {
        fx->Launched(left->gameObject());
        fx->Launched(right->gameObject());
    }
}
