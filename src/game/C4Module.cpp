/*
 * Runs a four-in-a-row game between the user and the computer on global state, from choosing moves
 * to drawing the board. A move starts in c4PlayPiece, falls one row per timer tick, and is entered
 * by landPiece, which then checks for a win or a full board. If the game goes on, c4NextPlayer
 * passes the turn, and the computer answers through c4PlayPiece as well. c4CalcCellSize has to run
 * before clicks are looked up or the board is painted, since both use its sizes.
 */
#include "game/C4Module.h"

#include "core/applicationResources.h"
#include "game/C4Window.h"
#include "platform/Application.h"
#include "platform/Graphics.h"
#include "platform/MsgBox.h"
#include "platform/Sound.h"

#include <cmath>
#include <memory>
#include <QCoreApplication>
#include <QList>
#include <QTimer>

// Indexed by column, then row, with row 0 at the top. It holds zeros until c4initGame fills it
// with kC4Empty.
int c4Board[kC4Columns][kC4Rows] = {};
// Move n is stored at index n, so entry 0 stays blank.
C4Move c4GameHistory[51] = {};
int c4Weights[kC4Columns] = {};
int c4TurnCount = 0;
int c4TurnColor = 0;
bool c4GameInProgress = false;
Color c4Black, c4White, c4DarkGray, c4LightGray, c4Gray;
int c4CellSize = 0;
int c4BoardSize = 0;
int c4Offset = 0;
std::optional<C4Line> c4WinningLine;

namespace {

constexpr int kTicksPerSecond = 60;
// Scores are never negative, so a full column loses to any column with room.
constexpr int kFullColumn = -50000;

// The eight directions in the order the weighting and the win check take them.
constexpr int kDirections[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}};

int gDropTicks = 2;

// The piece on its way down: the empty rows it passes, and where it is.
struct Drop
{
    int column = kC4Empty;
    int side = kC4Empty;
    // Ordered from the top down; the last one is where the piece lands.
    QList<int> rows;
    int step = 0;
};
// Set only while a piece falls. c4PlayPiece and c4Undo refuse to act until it is cleared.
std::optional<Drop> gDrop;

QTimer &dropTimer()
{
    static std::unique_ptr<QTimer> timer;
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        // The timer is destroyed along with the application object instead of outliving it as a
        // static.
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { timer.reset(); });
    }
    return *timer;
}

void repaint()
{
    if (C4Window *window = C4Window::existing())
        window->repaintBoard();
}

// The piece takes its side from c4TurnColor, which must not change before this. The win check
// comes last because it may pass the turn and start the computer's move, which needs the board and
// history up to date.
void landPiece(int column, int row)
{
    ++c4TurnCount;
    c4GameHistory[c4TurnCount] = {column, row};
    c4Board[column][row] = c4TurnColor;
    repaint();
    c4CheckWin2(c4TurnColor, column, row);
}

void dropStep()
{
    if (!gDrop)
        return;
    ++gDrop->step;
    // With rows 0, 1 and 2 empty, the first two ticks show the piece in rows 1 and 2, and the
    // third lands it in row 2.
    if (gDrop->step < gDrop->rows.size()) {
        repaint();
        return;
    }
    dropTimer().stop();
    const int column = gDrop->column;
    const int row = gDrop->rows.last();
    // Cleared before landing, because landPiece can lead straight to the computer's c4PlayPiece,
    // which does nothing while a drop is set. The timer is stopped earlier for the same reason:
    // that move starts it again.
    gDrop.reset();
    landPiece(column, row);
}

// The side's pieces that run on from the cell, not counting the cell.
int runLength(int side, int column, int row, int dx, int dy)
{
    int count = 0;
    // Off the board c4Check returns kC4Empty, which ends the run at the edge; side must therefore
    // be a player, never kC4Empty.
    while (c4Check(column + (count + 1) * dx, row + (count + 1) * dy) == side)
        ++count;
    return count;
}

} // namespace

void c4initModule()
{
    c4Black = RGB(0, 0, 0);
    c4White = RGB(255, 255, 255);
    c4DarkGray = RGB(100, 100, 100);
    c4LightGray = RGB(200, 200, 200);
    c4Gray = RGB(160, 160, 160);
    c4CalcCellSize();
}

void c4initGame()
{
    // A piece still falling from the last game would otherwise land on the new board.
    c4StopDropping();
    c4TurnCount = 0;
    // The user moves first, so odd moves are the user's; c4Undo depends on this.
    c4TurnColor = kC4User;
    c4GameInProgress = true;
    for (auto &column : c4Board)
        for (int &cell : column)
            cell = kC4Empty;
    for (C4Move &move : c4GameHistory)
        move = {};
    c4WinningLine.reset();
    repaint();
}

void c4CalcCellSize()
{
    const C4Window *window = C4Window::existing();
    // Without a window the width is taken as 100, giving a cell of 13 and, with seven columns, a
    // board of 91 and an offset of 4.
    const int width = window ? window->canvasWidth() : 100;
    c4CellSize = int(std::floor(width / 7.0)) - 1;
    c4BoardSize = kC4Columns * c4CellSize;
    c4Offset = (width - c4BoardSize) / 2;
}

int c4ColumnClick(int x, int y)
{
    Q_UNUSED(y)
    for (int column = 0; column < kC4Columns; ++column) {
        // Both bounds are exclusive: with cell 13 and offset 4, column 0 takes x from 5 to 16, and
        // 17 belongs to no column. A column whose top cell is taken answers like a miss.
        if (column * c4CellSize + c4Offset < x && x < (column + 1) * c4CellSize + c4Offset)
            return c4Board[column][0] == kC4Empty ? column : kC4Empty;
    }
    return kC4Empty;
}

// The row where the next piece would land: the bottom row for an empty column, -1 for a full one.
int c4TopPiece(int column)
{
    for (int row = 0; row < kC4Rows; ++row) {
        if (c4Board[column][row] != kC4Empty)
            return row - 1;
    }
    return kC4Rows - 1;
}

void c4PlayPiece(int column)
{
    if (column < 0 || column >= kC4Columns || gDrop)
        return;
    // Pieces stack from the bottom, so the empty cells form one stretch from the top, and its last
    // is the landing cell.
    QList<int> rows;
    for (int row = 0; row < kC4Rows; ++row) {
        if (c4Board[column][row] == kC4Empty)
            rows << row;
    }
    if (rows.isEmpty())
        return;
    // The click sounds at every drop, whatever the preferences say; without
    // its resource the piece drops silently.
    if (const std::shared_ptr<Sound> click = Click())
        click->Play();
    if (gDropTicks <= 0) {
        landPiece(column, rows.last());
        return;
    }
    gDrop = Drop{column, c4TurnColor, rows, 0};
    repaint();
    QTimer &timer = dropTimer();
    // The timer is shared by all drops. Without this, each drop would add a connection and the
    // piece would fall several rows per tick.
    timer.disconnect();
    QObject::connect(&timer, &QTimer::timeout, [] { dropStep(); });
    // Two ticks make 2 * 1000 / 60 = 33 milliseconds per row.
    timer.start(gDropTicks * 1000 / kTicksPerSecond);
}

int c4Check(int column, int row)
{
    if (column < 0 || column >= kC4Columns || row < 0 || row >= kC4Rows)
        return kC4Empty;
    return c4Board[column][row];
}

// Scores the unbroken run of side next to the cell, without looking at the cell itself: one piece
// gives 10, two 110, three 1110.
int c4CheckRow(int side, int column, int row, int dx, int dy)
{
    const auto holds = [&](int k) { return c4Check(column + k * dx, row + k * dy) == side; };
    int score = 0;
    if (holds(1)) {
        score += 10;
        if (holds(2)) {
            score += 100;
            if (holds(3))
                score += 1000;
        }
    }
    return score;
}

void c4CheckWin2(int side, int column, int row)
{
    // Four in a line wins wherever the dropped piece lies in it: each axis
    // counts the run through the piece both ways, and the line joins the
    // two outermost pieces of that run.
    for (int axis = 0; axis < 8; axis += 2) {
        // Neighbouring entries of kDirections are opposites, so every second one covers each axis
        // once.
        const int dx = kDirections[axis][0];
        const int dy = kDirections[axis][1];
        const int ahead = runLength(side, column, row, dx, dy);
        const int behind = runLength(side, column, row, -dx, -dy);
        // The landed piece counts as the 1: with one ahead and two behind, the run is four.
        if (1 + ahead + behind >= 4) {
            c4DrawWin(column + ahead * dx, row + ahead * dy, column - behind * dx, row - behind * dy);
            c4GameInProgress = false;
            return;
        }
    }
    // Tested after the lines, so a last piece that fills the board can still win.
    if (c4TurnCount >= kC4Cells) {
        c4GameInProgress = false;
        MsgBox(QStringLiteral("No moves left!") + QChar(13) + QChar(13) +
               QStringLiteral("Sorry, no winner."));
        return;
    }
    c4NextPlayer();
}

void c4DrawWin(int column, int row, int endColumn, int endRow)
{
    c4WinningLine = C4Line{column, row, endColumn, endRow};
    repaint();
}

void c4NextPlayer()
{
    if (c4TurnColor == kC4User) {
        // Set before c4MacPlay, since the piece played takes this side. When drops are instant,
        // the computer's whole move finishes inside that call and the turn is already back with
        // the user on return.
        c4TurnColor = kC4Computer;
        c4MacPlay();
    } else {
        c4TurnColor = kC4User;
    }
}

void c4MacPlay()
{
    const int column = c4PickMove(kC4Computer);
    if (column < 0 || column >= kC4Columns) {
        Beep();
        MsgBox(QStringLiteral("Fatal error in computer think results! ") + QString::number(column));
        if (Application *app = Application::instance())
            app->Quit();
        return;
    }
    c4PlayPiece(column);
}

void c4BuildWeights(int side)
{
    for (int column = 0; column < kC4Columns; ++column) {
        c4Weights[column] = kFullColumn;
        // Searches upward from the bottom; the first empty cell is where a piece would land, and
        // only that one is scored.
        for (int row = kC4Rows - 1; row >= 0; --row) {
            if (c4Board[column][row] == kC4Empty) {
                c4Weights[column] = c4CheckAllDirections(side, column, row);
                break;
            }
        }
    }
}

int c4PickMove(int side)
{
    c4BuildWeights(side);
    int best = c4Weights[0];
    int choice = 0;
    for (int column = 1; column < kC4Columns; ++column) {
        // Strictly greater, so among equal weights the leftmost column wins.
        if (c4Weights[column] > best) {
            best = c4Weights[column];
            choice = column;
        }
    }
    return choice;
}

int c4CheckAllDirections(int side, int column, int row)
{
    const int opponent = side == kC4Computer ? kC4User : kC4Computer;
    // One cell is scored for both players and the sums added, so blocking weighs as much as
    // building. Two own pieces beside it and three of the opponent's give 110 + 1110 = 1220.
    return c4CheckSeq(c4CheckSeq(0, side, column, row), opponent, column, row);
}

int c4CheckSeq(int total, int side, int column, int row)
{
    for (const auto &direction : kDirections)
        total += c4CheckRow(side, column, row, direction[0], direction[1]);
    return total;
}

void c4Undo()
{
    // A falling piece is not in the history yet, so nothing is taken back until it lands.
    if (gDrop || c4TurnCount <= 0)
        return;
    // The user's moves are the odd ones: take back the computer's reply,
    // if there is one, and the user's move before it.
    const int keep = (c4TurnCount - 1) / 2 * 2;
    // After six moves keep is 4, removing a full pair; after five it is also 4, removing only the
    // user's last move.
    while (c4TurnCount > keep) {
        const C4Move move = c4GameHistory[c4TurnCount];
        if (c4Check(move.column, move.row) != kC4Empty)
            c4Board[move.column][move.row] = kC4Empty;
        c4GameHistory[c4TurnCount] = {};
        --c4TurnCount;
    }
    c4TurnColor = kC4User;
    // The moves taken back may have ended the game, so it is reopened and the winning line
    // dropped.
    c4GameInProgress = true;
    c4WinningLine.reset();
    repaint();
}

bool c4Dropping()
{
    return gDrop.has_value();
}

std::optional<C4Move> c4FallingCell()
{
    if (!gDrop)
        return std::nullopt;
    // step stays below the number of rows here, because dropStep clears the drop once it reaches
    // the end.
    return C4Move{gDrop->column, gDrop->rows.at(gDrop->step)};
}

int c4FallingSide()
{
    return gDrop ? gDrop->side : kC4Empty;
}

// Discards the falling piece without landing it: board, history and turn stay as they were.
void c4StopDropping()
{
    if (!gDrop)
        return;
    dropTimer().stop();
    gDrop.reset();
}

void c4setDropTicks(int ticks)
{
    // Zero or less makes pieces land at once. A drop under way keeps its pace, as the timer's
    // interval is set when the drop starts.
    gDropTicks = qMax(0, ticks);
}

void c4PaintBoard(Graphics &g)
{
    const int cell = c4CellSize;
    const int offset = c4Offset;
    g.setForeColor(c4LightGray);
    g.FillRect(offset, offset, c4BoardSize - 1, c4BoardSize - 1);
    const std::optional<C4Move> falling = c4FallingCell();
    for (int column = 0; column < kC4Columns; ++column) {
        for (int row = 0; row < kC4Rows; ++row) {
            const int x = column * cell + offset;
            const int y = row * cell + offset;
            g.setForeColor(c4DarkGray);
            g.DrawRect(x, y, cell, cell);
            g.setForeColor(c4Gray);
            g.DrawRect(x + 1, y + 1, cell - 1, cell - 1);
            int piece = c4Board[column][row];
            // The falling piece is not on the board until it lands, so it is drawn in place of the
            // empty cell it is passing.
            if (falling && falling->column == column && falling->row == row)
                piece = c4FallingSide();
            if (piece == kC4User || piece == kC4Computer) {
                g.setForeColor(piece == kC4User ? c4Black : c4White);
                g.FillOval(x + 2, y + 2, cell - 2, cell - 2);
            }
        }
    }
    // Drawn after all the cells so that the line lies over the pieces.
    if (c4WinningLine) {
        const auto centre = [&](int index) { return index * cell + offset + cell / 2; };
        g.setForeColor(RGB(255, 0, 0));
        g.setPenWidth(2);
        g.DrawLine(centre(c4WinningLine->column), centre(c4WinningLine->row),
                   centre(c4WinningLine->endColumn), centre(c4WinningLine->endRow));
        g.setPenWidth(1);
    }
}
