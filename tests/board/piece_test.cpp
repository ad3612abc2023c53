// Pieces on the board: moves, quarter turns against walls, rocks and the floor, and the landing outline.
#include <functional>

#include "BoardTestWorld.h"
#include "board/Palette.h"
#include "framework/SettingsManager.h"

namespace {
using Rows = std::vector<std::string>;

class Pieces : public BoardTestWorld {
public:
    void SetUp() override {
        BoardTestWorld::SetUp();
        map->InitMap();
        Steps(1);  // the cells' first frame
    }
};

struct TurnCase {
    const char* name;
    std::function<TetrisBase*(Pieces&)> setup;
    int row, col;  // box position after the turn
    Rows board;    // only the rows that hold something; others must be empty
    int firstRow;  // board row of board[0]
};
}  // namespace

TEST_F(Pieces, TurnsPushOffTheRightEdgeAndTheFloorButNeverOffTheLeft) {
    const TurnCase cases[] = {
        // The vertical I in column 0 has its box at -2: the turned row would start off the board.
        {"vertical I at the left wall",
         [](Pieces& p) {
             TetrisBase* t = p.Place(1, 0, 0, 1);  // vertical: box column 2 filled, at board col 2
             p.game->onLeft();
             p.game->onLeft();
             EXPECT_EQ(t->colIndex, -2);
             return t;
         },
         0,
         -2,
         {"@.........", "@.........", "@.........", "@........."},
         0},
        {"vertical I in column 9 is pushed left to box column 6",
         [](Pieces& p) {
             TetrisBase* t = p.Place(1, 0, 3, 1);
             while (t->IsCanMove(Direction::Right)) t->MoveByDir(Direction::Right);
             EXPECT_EQ(t->colIndex, 7);
             return t;
         },
         0,
         6,
         {"..........", "..........", "......@@@@"},
         0},
        {"horizontal I on the floor turns upward into rows 11 to 14",
         [](Pieces& p) { return p.Place(1, 13, 3); },
         11,
         3,
         {".....@....", ".....@....", ".....@....", ".....@...."},
         11},
        {"a rock in the target refuses the turn",
         [](Pieces& p) {
             p.Paint(3, ".....o....");
             return p.Place(1, 0, 3);
         },
         0,
         3,
         {"..........", "...@@@@...", "..........", ".....o...."},
         0},
        {"T turns clockwise about its box",
         [](Pieces& p) { return p.Place(0, 5, 4); },
         5,
         4,
         {".....@....", ".....@@...", ".....@...."},
         5},
    };
    for (const TurnCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        map->InitMap();  // fresh cells (old ones are left, unused, under the board)
        TetrisBase* t = tc.setup(*this);
        t->Rotate();
        EXPECT_EQ(t->rowIndex, tc.row);
        EXPECT_EQ(t->colIndex, tc.col);
        Rows want = Empty();
        for (size_t i = 0; i < tc.board.size(); ++i) want[size_t(tc.firstRow) + i] = tc.board[i];
        EXPECT_EQ(Board(), want);
    }
}

TEST_F(Pieces, FourTurnsInTheOpenGiveBackEveryShape) {
    for (int type = 0; type < 7; ++type) {
        SCOPED_TRACE(type);
        TetrisBase* t = Place(type, 4, 3);
        auto start = t->blockArr;
        Rows before = Board();
        for (int i = 0; i < 4; ++i) t->Rotate();
        EXPECT_EQ(t->blockArr, start);
        EXPECT_EQ(t->rowIndex, 4);
        EXPECT_EQ(t->colIndex, 3);
        EXPECT_EQ(Board(), before);
        t->WipeMe();
        t->WipeFrame();
    }
}

TEST_F(Pieces, MovesStopAtWallsFloorAndBlocksButNotAtOtherPieceCells) {
    Paint(10, "....#.....");
    TetrisBase* t = Place(2, 0, 4);  // O over columns 4-5
    while (t->IsCanMove(Direction::Down)) t->MoveByDir(Direction::Down);
    EXPECT_EQ(t->rowIndex, 8);  // rests on the settled cell of row 10
    for (int i = 0; i < 6; ++i)
        if (t->IsCanMove(Direction::Right)) t->MoveByDir(Direction::Right);
    EXPECT_EQ(t->colIndex, 8);
    EXPECT_FALSE(t->IsCanMove(Direction::Right));
    while (t->IsCanMove(Direction::Down)) t->MoveByDir(Direction::Down);
    EXPECT_EQ(t->rowIndex, 13);
    EXPECT_FALSE(t->IsCanMove(Direction::Down));
    Rows want = Empty();
    want[10] = "....#.....";
    want[13] = want[14] = "........@@";
    EXPECT_EQ(Board(), want);
}

TEST_F(Pieces, OutlineMarksTheLandingPlaceAndFollowsThePiece) {
    Paint(12, "...##.....");
    TetrisBase* t = Place(0, 0, 2);  // T: row 0 col 3, row 1 cols 2-4
    Rows marks = Empty();
    marks[10] = "...*......";
    marks[11] = "..***.....";
    EXPECT_EQ(Marks(), marks);

    // Sliding right past the ledge: the old outline goes, the new one lies on the floor.
    for (int i = 0; i < 3; ++i) t->MoveByDir(Direction::Right);
    marks = Empty();
    marks[13] = "......*...";
    marks[14] = ".....***..";
    EXPECT_EQ(Marks(), marks);

    // A piece that already rests has its outline on its own cells.
    while (t->IsCanMove(Direction::Down)) t->MoveByDir(Direction::Down);
    EXPECT_EQ(Marks(), marks);
    Rows board = Empty();
    board[12] = "...##.....";
    board[13] = "......@...";
    board[14] = ".....@@@..";
    EXPECT_EQ(Board(), board);

    // Locking turns the piece's cells Static, which hides their markers by itself; the cells under
    // the empty entries of its box keep what they hold.
    Paint(13, ".....o@o..");
    map->SetStatic(*t);
    EXPECT_EQ(Marks(), Empty());
    EXPECT_EQ(Board()[13], ".....o#o..");
    EXPECT_EQ(Board()[14], ".....###..");
}

TEST_F(Pieces, CellTypesSetTheLookAndStaticOrRockHideTheMarker) {
    Block* cell = map->blockArr[3][3].Get();
    auto normal = cell->normalSprite;
    cell->ShowFrame();
    map->ChangeType(3, 3, BlockType::Model);
    EXPECT_TRUE(cell->frame->enabled());
    EXPECT_EQ(cell->sp->sprite, cell->modelSprite);
    map->ChangeType(3, 3, BlockType::Empty);
    EXPECT_TRUE(cell->frame->enabled());
    EXPECT_EQ(cell->sp->sprite, normal);
    map->ChangeType(3, 3, BlockType::Static);
    EXPECT_FALSE(cell->frame->enabled());
    EXPECT_EQ(cell->sp->color, (eng::Color{1, 0.92156863f, 0.015686275f, 1}));
    EXPECT_EQ(cell->sp->sprite, cell->modelSprite);

    // A rock pops in from nothing over 0.15 s, and again when a second rock lands there.
    map->ChangeType(3, 3, BlockType::Obstacle);
    EXPECT_EQ(cell->sp->sprite->path, "Icon/shitou");
    EXPECT_EQ(cell->sp->color, eng::Color::White());
    EXPECT_EQ(cell->gameObject().LocalScale().x, 0);
    Steps(9);
    EXPECT_FLOAT_EQ(cell->gameObject().LocalScale().x, 1);
    map->ChangeType(3, 3, BlockType::Obstacle);
    EXPECT_EQ(cell->gameObject().LocalScale().x, 0);
    Steps(3);
    EXPECT_GT(cell->gameObject().LocalScale().x, 0);
    EXPECT_LT(cell->gameObject().LocalScale().x, 1);
}

TEST_F(Pieces, ANewBoardIsEmptyCellsLaidOutUnderTheBoardObject) {
    EXPECT_EQ(Board(), Empty());
    EXPECT_EQ(map->gameObject().Children().size(), 150u);
    eng::Vec3 first = map->blockArr[0][0]->gameObject().LocalPosition();
    eng::Vec3 last = map->blockArr[14][9]->gameObject().LocalPosition();
    EXPECT_FLOAT_EQ(first.x, 0);
    EXPECT_FLOAT_EQ(first.y, 0);
    EXPECT_NEAR(last.x, 8.1f, 1e-5);
    EXPECT_NEAR(last.y, -12.6f, 1e-5);
    eng::Vec3 p = map->GetBlockPos(0, 0);
    EXPECT_NEAR(p.x, -3.72f, 1e-5);
    EXPECT_NEAR(p.y, 3.64f, 1e-5);
    EXPECT_NEAR(map->GetBlockPos(14, 9).x, -3.72f + 8.1f * 0.62f, 1e-4);
    // The cell template: the picture and a hidden marker child drawn above it.
    Block* b = map->blockArr[0][0].Get();
    EXPECT_EQ(b->sp->sprite->path, "Board/cell");
    EXPECT_EQ(b->frame->sprite->path, "Board/frame");
    EXPECT_FALSE(b->frame->enabled());
    EXPECT_GT(b->frame->layer, b->sp->layer);
    EXPECT_EQ(b->modelSprite->path, "Icon/Knight_1");  // no player progress here: the first knight
}

TEST_F(Pieces, EachCellWearsItsKindsMarkSolidOnTheStackAndHollowOnThePiece) {
    MakeSettings();
    auto markOf = [&](int r, int c) -> std::string {
        const Block* b = map->blockArr[size_t(r)][size_t(c)].Get();
        return b->mark && b->mark->enabled() && b->mark->sprite ? b->mark->sprite->path : "";
    };
    // The falling piece wears its kind hollow; locked, the same cells wear it solid.
    auto piece = MakeTetris(3);
    piece->Init();
    piece->colIndex = 2;
    piece->DrawMe();
    EXPECT_EQ(markOf(1, 2), "Board/mark_3_falling");
    EXPECT_EQ(markOf(2, 4), "Board/mark_3_falling");
    map->SetStatic(*piece);
    EXPECT_EQ(markOf(1, 2), "Board/mark_3");
    EXPECT_EQ(map->KindAt(2, 4), 3);
    // A rock or an emptied cell wears none, and forgets the kind.
    map->ChangeType(1, 2, BlockType::Obstacle, 3);
    map->ChangeType(1, 3, BlockType::Empty);
    EXPECT_EQ(markOf(1, 2), "");
    EXPECT_EQ(markOf(1, 3), "");
    EXPECT_EQ(map->KindAt(1, 2), kNoKind);
    // A settled cell the game made without a piece wears no mark.
    map->ChangeType(5, 5, BlockType::Static);
    EXPECT_EQ(markOf(5, 5), "");

    // A new palette repaints every cell at once, and its marks stay.
    Block* cell = map->blockArr[2][4].Get();
    EXPECT_EQ(cell->sp->color, LookOf(Palette::Default).settled);
    PlayerSettings s = options::Current();
    s.palette = Palette::HighContrast;
    options::Set(s);
    map->Repaint();
    EXPECT_EQ(cell->sp->color, LookOf(Palette::HighContrast).settled);
    EXPECT_EQ(map->blockArr[0][0]->sp->color, LookOf(Palette::HighContrast).empty);
    EXPECT_EQ(markOf(2, 4), "Board/mark_3");
}
