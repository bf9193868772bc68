// The game's rules against a plain reading of them: the computer's weights
// and choice, clicks by column, four in a row wherever the dropped piece
// lies in it, the draw, and what Undo takes back. Drops land at once here.
#include "game/C4Module.h"

#include "platform/ModalAnswers.h"

#include <gtest/gtest.h>
#include <QList>
#include <QString>

namespace {

class C4ModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ModalAnswers::clear();
        c4setDropTicks(0);
        c4initModule();
        c4initGame();
    }
    void TearDown() override
    {
        c4setDropTicks(2);
        ModalAnswers::clear();
    }

    // Pieces put on the board as if they had been played, bottom up.
    static void place(int side, std::initializer_list<std::pair<int, int>> cells)
    {
        for (const auto &[column, row] : cells) {
            c4Board[column][row] = side;
            ++c4TurnCount;
            c4GameHistory[c4TurnCount] = {column, row};
        }
    }
    static int pieces()
    {
        int count = 0;
        for (const auto &column : c4Board)
            for (int cell : column)
                count += cell != kC4Empty;
        return count;
    }
    static QList<int> weights() { return QList<int>(std::begin(c4Weights), std::end(c4Weights)); }
};

TEST_F(C4ModuleTest, ANewGameIsEmptyWithTheUserToMoveOnTheHundredPixelBoard)
{
    EXPECT_EQ(c4CellSize, 13);
    EXPECT_EQ(c4BoardSize, 91);
    EXPECT_EQ(c4Offset, 4);
    EXPECT_EQ(pieces(), 0);
    EXPECT_EQ(c4TurnCount, 0);
    EXPECT_EQ(c4TurnColor, kC4User);
    EXPECT_TRUE(c4GameInProgress);
    EXPECT_FALSE(c4WinningLine);
}

TEST_F(C4ModuleTest, TheComputerAnswersTheOpeningsAsItsWeightsSay)
{
    const struct
    {
        int userColumn;
        QList<int> weights;
        int computerColumn, computerRow;
    } cases[] = {
        {3, {0, 0, 10, 10, 10, 0, 0}, 2, 6}, // the lowest of the tied columns
        {0, {10, 10, 0, 0, 0, 0, 0}, 0, 5},  // onto the user's own piece
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.userColumn);
        c4initGame();
        c4PlayPiece(c.userColumn);
        EXPECT_EQ(weights(), c.weights);
        EXPECT_EQ(c4TurnCount, 2);
        EXPECT_EQ(c4Board[c.userColumn][6], kC4User);
        EXPECT_EQ(c4Board[c.computerColumn][c.computerRow], kC4Computer);
        EXPECT_EQ(c4GameHistory[2].column, c.computerColumn);
        EXPECT_EQ(c4GameHistory[2].row, c.computerRow);
        EXPECT_EQ(c4TurnColor, kC4User);
        EXPECT_EQ(c4TopPiece(c.computerColumn), c.computerRow - 1);
    }
}

TEST_F(C4ModuleTest, AClickFindsItsColumnByXAloneBetweenStrictEdges)
{
    // Column c spans the open interval (13c + 4, 13c + 17).
    const struct
    {
        int x, y, column;
    } cases[] = {
        {0, 50, kC4Empty},   {4, 50, kC4Empty}, {5, 50, 0},  {16, 50, 0},
        {17, 50, kC4Empty},  {18, 50, 1},       {94, 50, 6}, {95, 50, kC4Empty},
        {120, 50, kC4Empty}, {50, -30, 3},      {50, 99, 3}, {50, 500, 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c4ColumnClick(c.x, c.y), c.column) << c.x << "," << c.y;
    for (int row = 0; row < kC4Rows; ++row)
        c4Board[3][row] = row % 2;
    EXPECT_EQ(c4ColumnClick(50, 50), kC4Empty); // a full column
}

TEST_F(C4ModuleTest, FourInARowWinsWhereverTheDroppedPieceLiesInIt)
{
    const struct
    {
        const char *name;
        std::initializer_list<std::pair<int, int>> others;
        int column, row; // the user's drop and where it comes to rest
        C4Line line;
    } cases[] = {
        {"row, dropped at the right end", {{1, 6}, {2, 6}, {3, 6}}, 4, 6, {4, 6, 1, 6}},
        {"row, dropped at the left end", {{1, 6}, {2, 6}, {3, 6}}, 0, 6, {3, 6, 0, 6}},
        {"row, dropped in the middle", {{0, 6}, {1, 6}, {3, 6}}, 2, 6, {3, 6, 0, 6}},
        {"row of five", {{0, 6}, {1, 6}, {3, 6}, {4, 6}}, 2, 6, {4, 6, 0, 6}},
        {"column, dropped on top", {{5, 6}, {5, 5}, {5, 4}}, 5, 3, {5, 6, 5, 3}},
        {"falling diagonal, dropped in the middle", {{0, 3}, {1, 4}, {3, 6}}, 2, 5, {3, 6, 0, 3}},
        {"rising diagonal, dropped at the low end", {{4, 5}, {5, 4}, {6, 3}}, 3, 6, {3, 6, 6, 3}},
        {"rising diagonal, dropped in the middle", {{3, 6}, {5, 4}, {6, 3}}, 4, 5, {3, 6, 6, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c4initGame();
        place(kC4User, c.others);
        // The computer's pieces hold up the raised ones and the drop.
        const auto support = [](int column, int row) {
            for (int below = row + 1; below < kC4Rows; ++below)
                if (c4Board[column][below] == kC4Empty)
                    c4Board[column][below] = kC4Computer;
        };
        for (const auto &[column, row] : c.others)
            support(column, row);
        support(c.column, c.row);
        ASSERT_EQ(c4TopPiece(c.column), c.row);
        const int before = pieces();
        c4PlayPiece(c.column);
        EXPECT_EQ(c4Board[c.column][c.row], kC4User);
        EXPECT_EQ(pieces(), before + 1) << "the computer moved after a win";
        EXPECT_FALSE(c4GameInProgress);
        ASSERT_TRUE(c4WinningLine);
        EXPECT_EQ((QList<int>{c4WinningLine->column, c4WinningLine->row, c4WinningLine->endColumn,
                              c4WinningLine->endRow}),
                  (QList<int>{c.line.column, c.line.row, c.line.endColumn, c.line.endRow}));
    }
    EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty()); // a win says nothing
}

TEST_F(C4ModuleTest, ThreeInARowWithAGapAtTheEndIsNoWin)
{
    place(kC4User, {{0, 6}, {1, 6}, {4, 6}});
    c4PlayPiece(2);
    EXPECT_TRUE(c4GameInProgress);
    EXPECT_FALSE(c4WinningLine);
    EXPECT_EQ(c4TurnColor, kC4User);
}

TEST_F(C4ModuleTest, TheFortyNinthPieceWithoutAWinIsTheDrawOnce)
{
    // A full board with no four in a line for either side; the last cell,
    // the top of column 1, is the user's.
    for (int column = 0; column < kC4Columns; ++column)
        for (int row = 0; row < kC4Rows; ++row)
            c4Board[column][row] = ((column + 1) / 2 + row) % 2;
    c4Board[1][0] = kC4Empty;
    c4TurnCount = kC4Cells - 1;
    ModalAnswers::pushAcknowledge();
    c4PlayPiece(1);
    EXPECT_EQ(ModalAnswers::shownTexts(),
              (QStringList{QStringLiteral("No moves left!\r\rSorry, no winner.")}));
    EXPECT_FALSE(c4GameInProgress);
    EXPECT_EQ(c4TurnCount, kC4Cells);
    EXPECT_FALSE(c4WinningLine);

    // Undo after the draw takes back the user's piece alone.
    c4Undo();
    EXPECT_EQ(c4TurnCount, kC4Cells - 1);
    EXPECT_EQ(c4Board[1][0], kC4Empty);
    EXPECT_TRUE(c4GameInProgress);
}

TEST_F(C4ModuleTest, UndoTakesBackDownToTheUsersLastMove)
{
    c4PlayPiece(3);
    c4PlayPiece(3);
    ASSERT_EQ(c4TurnCount, 4);
    c4Undo(); // the computer's reply and the user's move before it
    EXPECT_EQ(c4TurnCount, 2);
    EXPECT_EQ(pieces(), 2);
    EXPECT_EQ(c4Board[3][5], kC4Empty);
    EXPECT_EQ(c4GameHistory[3].row, kC4Empty);
    EXPECT_EQ(c4TurnColor, kC4User);

    // After the user's win the winning piece alone goes, and the line.
    c4initGame();
    place(kC4User, {{1, 6}, {2, 6}, {3, 6}});
    place(kC4Computer, {{1, 5}, {2, 5}, {3, 5}});
    c4PlayPiece(4); // the seventh move
    ASSERT_FALSE(c4GameInProgress);
    c4Undo();
    EXPECT_EQ(c4TurnCount, 6);
    EXPECT_EQ(c4Board[4][6], kC4Empty);
    EXPECT_TRUE(c4GameInProgress);
    EXPECT_FALSE(c4WinningLine);
    EXPECT_EQ(c4TurnColor, kC4User);

    // A new game leaves nothing to take back.
    c4initGame();
    c4Undo();
    EXPECT_EQ(c4TurnCount, 0);
    EXPECT_EQ(pieces(), 0);
}

TEST_F(C4ModuleTest, AFullGameAgainstTheComputerEndsInAWinOrTheDraw)
{
    ModalAnswers::pushAcknowledge(); // should the game end drawn
    while (c4GameInProgress) {
        int column = 0;
        while (column < kC4Columns && c4Board[column][0] != kC4Empty)
            ++column;
        ASSERT_LT(column, kC4Columns);
        c4PlayPiece(column);
        ASSERT_EQ(c4TurnCount, pieces());
    }
    EXPECT_FALSE(c4GameInProgress);
}

} // namespace
