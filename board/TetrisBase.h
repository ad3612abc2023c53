#pragma once
#include <memory>
#include <vector>

#include "board/BlockType.h"

/// A falling piece: a shape matrix placed on the board, drawn by writing Model into the cells it covers.
class TetrisBase {
public:
    virtual ~TetrisBase() = default;

    int rowIndex = 0;
    int colIndex = 0;
    int rowCount = 0;
    int colCount = 0;
    /// The shape, rowCount x colCount, [row][col]: Model where the piece has a cell.
    std::vector<std::vector<BlockType>> blockArr;

    virtual void Init() {}
    virtual void DrawMe();
    virtual void WipeFrame();
    virtual void DrawFrame();
    virtual void WipeMe();
    virtual void MoveDown();
    virtual void MoveLeft();
    virtual void MoveRight();
    virtual void MoveByDir(Direction dir);
    virtual bool IsCanMove(Direction dir);
    virtual void Rotate();
    void SetFrame(bool isShow);
    /// True when the shape fits with its top-left at [row, col] (the column range is not tested).
    bool IsCanMove(int row, int col);
    /// Number of filled entries.
    int CellCount() const;
    /// Type number 0..6 of the shape class.
    virtual int TypeNumber() const = 0;
};

class Tetris_T : public TetrisBase {
public:
    void Init() override;
    int TypeNumber() const override { return 0; }
};
class Tetris_I : public TetrisBase {
public:
    void Init() override;
    int TypeNumber() const override { return 1; }
};
class Tetris_O : public TetrisBase {
public:
    void Init() override;
    int TypeNumber() const override { return 2; }
};
class Tetris_Z : public TetrisBase {
public:
    void Init() override;
    int TypeNumber() const override { return 3; }
};
class Tetris_L : public TetrisBase {
public:
    void Init() override;
    int TypeNumber() const override { return 4; }
};
class Tetris_Z_Mirror : public TetrisBase {
public:
    void Init() override;
    int TypeNumber() const override { return 5; }
};
class Tetris_L_Mirror : public TetrisBase {
public:
    void Init() override;
    int TypeNumber() const override { return 6; }
};

/// A new piece of type number 0..6 (unturned, not yet Init-ed); nullptr for any other number.
std::unique_ptr<TetrisBase> MakeTetris(int type);
