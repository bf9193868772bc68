#pragma once

#include "platform/Color.h"

#include <optional>

class Graphics;

// The four-in-a-row game hidden behind an Option-click on a document
// window's background: the user (black, 1) against the computer (white, 0)
// on a board of 7 columns and 7 rows, row 0 at the top. A cell holds 1, 0
// or -5 for empty. The user always moves first; the computer answers each
// user move before the user may move again. Nothing of a game is stored.
//
// A drop falls through the empty cells one after the other, two ticks each;
// while it falls, and while the computer's reply falls after it, the board
// takes no input (c4Dropping). The game window paints what the module
// holds, the falling piece and the winning line included, so a repaint
// never loses either.

constexpr int kC4Columns = 7;
constexpr int kC4Rows = 7;
constexpr int kC4Empty = -5;
constexpr int kC4User = 1;
constexpr int kC4Computer = 0;
constexpr int kC4Cells = kC4Columns * kC4Rows;

// One move of the game, where its piece came to rest.
struct C4Move
{
    int column = kC4Empty;
    int row = kC4Empty;
};

struct C4Line
{
    int column, row, endColumn, endRow;
};

extern int c4Board[kC4Columns][kC4Rows];
// Entry n is move n, 1 to 49; entry 0 and the moves not yet made hold -5.
extern C4Move c4GameHistory[51];
extern int c4Weights[kC4Columns];
extern int c4TurnCount;
extern int c4TurnColor;
extern bool c4GameInProgress;
extern Color c4Black, c4White, c4DarkGray, c4LightGray, c4Gray;
extern int c4CellSize, c4BoardSize, c4Offset;
// The line of the last win, until a new game or an undo takes it away.
extern std::optional<C4Line> c4WinningLine;

void c4initModule();
void c4initGame();
void c4CalcCellSize();
int c4ColumnClick(int x, int y);
int c4TopPiece(int column);
void c4PlayPiece(int column);
int c4Check(int column, int row);
int c4CheckRow(int side, int column, int row, int dx, int dy);
void c4CheckWin2(int side, int column, int row);
void c4DrawWin(int column, int row, int endColumn, int endRow);
void c4NextPlayer();
void c4MacPlay();
void c4BuildWeights(int side);
int c4PickMove(int side);
int c4CheckAllDirections(int side, int column, int row);
int c4CheckSeq(int total, int side, int column, int row);

// Takes back the last pieces down to and including the user's last one.
void c4Undo();
// A drop, or the computer's reply to it, is still falling.
bool c4Dropping();
// The falling piece's cell and side, while one falls.
std::optional<C4Move> c4FallingCell();
int c4FallingSide();
// Ends a falling drop at once where it is, as closing the window does; the
// game state keeps what had landed.
void c4StopDropping();
// Ticks of 1/60 s that a piece takes for each empty cell it passes; 0 lets
// a drop land and the computer answer within the call that made it.
void c4setDropTicks(int ticks);
// The board as the game window shows it, the winning line over it.
void c4PaintBoard(Graphics &g);
