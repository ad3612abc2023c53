// A small battle: the managers, a board of real cells, and a boss built from its template.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/Register.h"
#include "board/Block.h"
#include "board/GameManager.h"
#include "board/MapManager.h"
#include "board/Register.h"
#include "board/TetrisBase.h"
#include "engine/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/RegisterModules.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "framework/AudioManager.h"
#include "framework/GameContext.h"
#include "framework/Register.h"
#include "framework/SimpleFactory.h"
#include "progress/GameConfig.h"
#include "progress/Register.h"
#include "progress/RoleManaager.h"
#include "tests/support/TestWorld.h"

namespace battle_test {

constexpr int R = Defines::RowCount;
constexpr int C = Defines::ColCount;
using Cell = std::pair<int, int>;

class BattleWorld : public ::testing::Test, protected TestWorld {
protected:
    BattleWorld() : TestWorld(7) {}
    RoleManaager* role = nullptr;
    GameManager* gm = nullptr;
    MapManager* map = nullptr;
    EnemyManager* em = nullptr;

    void SetUp() override {
        role = MakeProgress();
        MakeAudio();
        gm = MakeGame();
        em = MakeEnemies();
        // The board on the left, scaled down, the ground below it.
        map = MakeBoard({-3.8f, 4.5f, 0});
        map->InitMap();
        w.Step();
    }
    void TearDown() override {
        w.Clear();
        SetGameWorld(nullptr);
    }

    // --- the board, as text: '.' empty, '#' settled, '@' piece, 'o' rock -----------------------
    static char Glyph(BlockType t) {
        switch (t) {
            case BlockType::Empty: return '.';
            case BlockType::Static: return '#';
            case BlockType::Model: return '@';
            case BlockType::Obstacle: return 'o';
        }
        return '?';
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> out(R, std::string(C, '?'));
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c) out[size_t(r)][size_t(c)] = Glyph(map->TypeAt(r, c));
        return out;
    }
    // Writes rows from `first` down; '@' is not allowed here (pieces are placed with Piece).
    void SetRows(int first, const std::vector<std::string>& rows) {
        for (size_t i = 0; i < rows.size(); ++i)
            for (int c = 0; c < C; ++c) {
                char g = rows[i][size_t(c)];
                BlockType t = g == '#' ? BlockType::Static : g == 'o' ? BlockType::Obstacle : BlockType::Empty;
                map->ChangeType(first + int(i), c, t);
            }
    }
    // A falling piece of any shape ('X' filled), drawn with its outline.
    // The piece it replaces is wiped first, outline and all.
    TetrisBase* Piece(const std::vector<std::string>& shape, int row, int col) {
        if (TetrisBase* old = gm->currentTetris.get()) {
            old->WipeFrame();
            old->WipeMe();
        }
        gm->currentTetris = MakeTetris(0);
        TetrisBase* t = gm->currentTetris.get();
        t->rowCount = int(shape.size());
        t->colCount = int(shape[0].size());
        t->blockArr.assign(shape.size(), std::vector<BlockType>(shape[0].size(), BlockType::Empty));
        for (size_t i = 0; i < shape.size(); ++i)
            for (size_t j = 0; j < shape[i].size(); ++j)
                if (shape[i][j] == 'X') t->blockArr[i][j] = BlockType::Model;
        t->rowIndex = row;
        t->colIndex = col;
        t->DrawMe();
        t->DrawFrame();
        return t;
    }
    // Cells whose landing marker shows.
    std::vector<Cell> Outline() const {
        std::vector<Cell> out;
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c) {
                Block* b = map->blockArr[size_t(r)][size_t(c)].Get();
                if (b && b->frame && b->frame->enabled()) out.emplace_back(r, c);
            }
        return out;
    }

    // --- what the player sees and hears -----------------------------------------------------------
    // The board cell an object stands on, or (-1, -1).
    Cell CellAt(eng::Vec3 p) const {
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c)
                if (eng::Vec3::Distance(map->GetBlockPos(r, c), p) < 1e-3f) return {r, c};
        return {-1, -1};
    }
    // Live effects of a template name, oldest first, by the cell they stand on.
    std::vector<Cell> Effects(std::string_view name) const {
        std::vector<Cell> out;
        for (eng::GameObject* o : w.Roots())
            if (o->Name() == name && !o->IsDestroyed()) out.push_back(CellAt(o->Position()));
        return out;
    }
    // Effect sounds played since `from` (an index into the history), by name.
    std::vector<std::string> SoundsSince(size_t from) const {
        std::vector<std::string> out;
        const auto& h = audio.History();
        for (size_t i = from; i < h.size(); ++i) {
            if (h[i].music) continue;
            std::string p = h[i].path;
            p = p.substr(p.find_last_of('/') + 1);
            out.push_back(p.substr(0, p.find_last_of('.')));
        }
        return out;
    }
    size_t SoundMark() const { return audio.History().size(); }

    // --- the boss --------------------------------------------------------------------------------
    Enemy* Boss(AttackType attack = AttackType::None, float power = 1000, int hp = 500,
                const std::string& name = "Boss_Slime") {
        EnemyData d;
        d.Name = name;
        d.Hp = hp;
        d.Power = power;
        d.attackType = attack;
        Enemy* e = em->CreateEnemy(d);
        w.Step();  // its first frame: initialised and charging
        return e;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) w.Step();
    }
};

}  // namespace battle_test
