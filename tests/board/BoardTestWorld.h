#pragma once
// A small headless world for the board tests: a board object with MapManager, a GameManager and,
// when a test asks for them, the audio manager and the player progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "framework/AudioManager.h"
#include "framework/EventMgr.h"
#include "framework/GameContext.h"
#include "framework/Register.h"
#include "tests/support/TestWorld.h"

class BoardTestWorld : public ::testing::Test, public TestWorld {
public:
    BoardTestWorld() : TestWorld(7) {}
    MapManager* map = nullptr;
    GameManager* game = nullptr;
    AudioManager* sound = nullptr;

    void SetUp() override {
        eng::log::SetStderr(false);  // missing art is logged, not a failure here
        map = MakeBoard();
        game = MakeGame();
    }

    void TearDown() override {
        w.Clear();
        SetGameWorld(nullptr);
        eng::log::SetStderr(true);
    }

    void AddAudio() { sound = MakeAudio(); }

    /// Names of the effects played so far ("Sounds/mark_02.wav" -> "mark_02").
    std::vector<std::string> Effects() const {
        std::vector<std::string> out;
        for (auto& p : audio.History()) {
            if (p.music) continue;
            std::string name = p.path.substr(p.path.find_last_of('/') + 1);
            out.push_back(name.substr(0, name.find('.')));
        }
        return out;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) w.Step();
    }

    /// The board as rows of '.' empty, '#' settled, '@' piece, 'o' rock.
    std::vector<std::string> Board() const {
        std::vector<std::string> rows;
        for (int r = 0; r < Defines::RowCount; ++r) {
            std::string s;
            for (int c = 0; c < Defines::ColCount; ++c) s += ".#@o"[int(map->TypeAt(r, c))];
            rows.push_back(s);
        }
        return rows;
    }

    /// The landing markers: '*' where a cell shows its marker.
    std::vector<std::string> Marks() const {
        std::vector<std::string> rows;
        for (int r = 0; r < Defines::RowCount; ++r) {
            std::string s;
            for (int c = 0; c < Defines::ColCount; ++c) {
                Block* b = map->blockArr[size_t(r)][size_t(c)].Get();
                s += b && b->frame && b->frame->enabled() ? '*' : '.';
            }
            rows.push_back(s);
        }
        return rows;
    }

    /// Sets a row from a picture in the Board() alphabet.
    void Paint(int row, const std::string& cells) {
        for (int c = 0; c < Defines::ColCount; ++c) {
            BlockType t = cells[size_t(c)] == '#'   ? BlockType::Static
                          : cells[size_t(c)] == 'o' ? BlockType::Obstacle
                          : cells[size_t(c)] == '@' ? BlockType::Model
                                                    : BlockType::Empty;
            map->ChangeType(row, c, t);
        }
    }

    /// A piece of `type`, Init-ed, at [row, col], drawn with its outline, as the current piece.
    TetrisBase* Place(int type, int row, int col, int turns = 0) {
        auto t = MakeTetris(type);
        t->Init();
        t->rowIndex = row;
        t->colIndex = col;
        for (int i = 0; i < turns; ++i) t->Rotate();
        t->DrawMe();
        t->DrawFrame();
        game->currentTetris = std::move(t);
        return game->currentTetris.get();
    }

    static int Count(const std::vector<std::string>& rows, char c) {
        int n = 0;
        for (auto& r : rows)
            for (char x : r) n += x == c;
        return n;
    }

    static std::vector<std::string> Empty() { return std::vector<std::string>(15, ".........."); }
};
