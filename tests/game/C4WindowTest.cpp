// The game window as the user meets it: opened by an Option-click on a
// document window's background, played by clicks and keys, painted from the
// game's state (the winning line too, after any repaint), Undo by Ctrl+Z and
// the Edit menu, and the falling piece that holds input until it lands.
#include "docwindow/docWindowFixture.h"

#include "app/menuItemAccess.h"
#include "game/C4Module.h"
#include "game/C4Window.h"
#include "platform/BevelButton.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

namespace {

class C4WindowTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        c4setDropTicks(0);
    }
    void TearDown() override
    {
        c4setDropTicks(2);
        DocWindowTest::TearDown();
    }

    // The window open as the accessor opens it, shown but not modal.
    C4Window *open()
    {
        C4Window *game = C4Window::instance();
        game->Show();
        return game;
    }

    static QImage board(C4Window *game)
    {
        QApplication::processEvents();
        return game->GameCanvas()->widget()->grab().toImage();
    }
    static QPoint centre(int column, int row)
    {
        return {column * c4CellSize + c4Offset + c4CellSize / 2,
                row * c4CellSize + c4Offset + c4CellSize / 2};
    }
    static QColor at(const QImage &image, QPoint point) { return image.pixelColor(point); }

    static int pieces()
    {
        int count = 0;
        for (const auto &column : c4Board)
            for (int cell : column)
                count += cell != kC4Empty;
        return count;
    }
};

TEST_F(C4WindowTest, AnOptionClickOnADocumentsBackgroundOpensTheGameModally)
{
    QString shownTitle;
    int shownCount = -1;
    ModalAnswers::push([&](Window &window) {
        shownTitle = window.Title();
        shownCount = c4TurnCount;
        window.Close();
    });
    EXPECT_FALSE(w->onMouseDown(10, 10)); // a plain click is not the game's
    EXPECT_EQ(ModalAnswers::pending(), 1);
    Keyboard::setTestModifiers(Qt::AltModifier);
    EXPECT_TRUE(w->onMouseDown(10, 10));
    EXPECT_EQ(shownTitle, "C4");
    EXPECT_EQ(shownCount, 0);
    EXPECT_EQ(C4Window::existing(), nullptr); // closed with its answer
}

TEST_F(C4WindowTest, TheWindowStandsAsLaidOutAndItsButtonsStretchWithIt)
{
    C4Window *game = open();
    EXPECT_EQ(game->Title(), "C4");
    EXPECT_EQ(game->MinWidth(), C4Window::kWidth);
    EXPECT_EQ(game->MinHeight(), C4Window::kHeight);
    const QRect canvas = game->GameCanvas()->widget()->geometry();
    EXPECT_EQ(canvas, QRect(2, 20, 100, 100));
    EXPECT_EQ(game->Button(0)->Caption(), "New Game");
    EXPECT_EQ(game->Button(0)->widget()->geometry(), QRect(2, 2, 80, 16));
    EXPECT_EQ(game->Button(1)->Caption(), "X");
    EXPECT_EQ(game->Button(1)->widget()->geometry(), QRect(84, 2, 18, 16));
    const Qt::WindowFlags flags = game->widget()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(game->widget()->isModal());

    game->setWidth(C4Window::kWidth + 50);
    QApplication::processEvents();
    EXPECT_EQ(game->GameCanvas()->widget()->geometry(), canvas);
    EXPECT_EQ(c4CellSize, 13);
    EXPECT_EQ(game->Button(0)->widget()->width(), 80 + 50);

    game->Button(1)->Push();
    EXPECT_EQ(C4Window::existing(), nullptr);
}

TEST_F(C4WindowTest, KeysOneToSevenDropNAndSpaceStartAgainOtherKeysDoNothing)
{
    C4Window *game = open();
    const struct
    {
        const char *key;
        int column; // where the user's piece lands; -1 for none
    } cases[] = {{"1", 0}, {"7", 6}, {"4", 3}, {"0", -1}, {"8", -1}, {"9", -1}, {"a", -1}, {"m", -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        c4initGame();
        game->onKeyDown(QString::fromLatin1(c.key));
        if (c.column < 0) {
            EXPECT_EQ(pieces(), 0);
            continue;
        }
        EXPECT_EQ(c4Board[c.column][6], kC4User);
        EXPECT_EQ(pieces(), 2); // and the computer's reply
    }
    for (const char *key : {"n", "N", " "}) {
        SCOPED_TRACE(key);
        game->onKeyDown(QStringLiteral("2"));
        ASSERT_GT(pieces(), 0);
        game->onKeyDown(QString::fromLatin1(key));
        EXPECT_EQ(pieces(), 0);
        EXPECT_EQ(c4TurnColor, kC4User);
    }

    // A full column takes no key, nor does any column once the game is over.
    for (int row = 0; row < kC4Rows; ++row)
        c4Board[2][row] = row % 2;
    game->onKeyDown(QStringLiteral("3"));
    EXPECT_EQ(pieces(), kC4Rows);
    c4GameInProgress = false;
    game->onKeyDown(QStringLiteral("1"));
    EXPECT_EQ(pieces(), kC4Rows);
}

TEST_F(C4WindowTest, AClickDropsIntoItsColumnAndNothingOnAnEdgeOrAfterTheGame)
{
    C4Window *game = open();
    QWidget *canvas = game->GameCanvas()->widget();
    const auto click = [&](int x, int y) {
        const QPoint point(x, y);
        QMouseEvent press(QEvent::MouseButtonPress, point, canvas->mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, canvas->mapToGlobal(point), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &release);
    };
    click(17, 50); // between columns 0 and 1
    click(2, 50);  // left of the board
    click(97, 50); // right of it
    EXPECT_EQ(pieces(), 0);
    click(60, 1); // above the board, over column 4
    EXPECT_EQ(c4Board[4][6], kC4User);
    EXPECT_EQ(pieces(), 2);

    c4GameInProgress = false;
    click(60, 50);
    EXPECT_EQ(pieces(), 2);
}

TEST_F(C4WindowTest, TheBoardShowsEachPieceInItsCellAndTheWinningLineAfterARepaint)
{
    C4Window *game = open();
    game->onKeyDown(QStringLiteral("4")); // the computer answers in column 2
    QImage image = board(game);
    EXPECT_EQ(at(image, centre(3, 6)), QColor(0, 0, 0));
    EXPECT_EQ(at(image, centre(2, 6)), QColor(255, 255, 255));
    EXPECT_EQ(at(image, centre(5, 6)), QColor(200, 200, 200));
    EXPECT_EQ(at(image, QPoint(c4Offset, c4Offset)), QColor(100, 100, 100)); // a cell's outer outline

    // A win on the bottom row: the red line runs through the cells' centres.
    c4initGame();
    for (int column : {1, 2, 3}) {
        c4Board[column][6] = kC4User;
        c4Board[column][5] = kC4Computer;
    }
    c4TurnCount = 6;
    game->onKeyDown(QStringLiteral("5"));
    ASSERT_FALSE(c4GameInProgress);
    const QPoint between = (centre(2, 6) + centre(3, 6)) / 2;
    image = board(game);
    EXPECT_EQ(at(image, between), QColor(255, 0, 0));
    game->GameCanvas()->Refresh();
    image = board(game);
    EXPECT_EQ(at(image, between), QColor(255, 0, 0));
    EXPECT_EQ(at(image, centre(0, 6)), QColor(200, 200, 200)); // the line ends at column 1

    game->Button(0)->Push(); // New Game takes the line away
    image = board(game);
    EXPECT_EQ(at(image, between), QColor(100, 100, 100)); // the outline between the cells
    EXPECT_EQ(at(image, centre(2, 6)), QColor(200, 200, 200));
}

TEST_F(C4WindowTest, UndoComesByCtrlZAndTheEditMenuWhileAPieceIsOnTheBoard)
{
    C4Window *game = open();
    const auto undoEnabled = [&] {
        app->MenuBar()->EnableMenuItems();
        return EditUndo()->Enabled();
    };
    EXPECT_FALSE(undoEnabled());
    game->onKeyDown(QStringLiteral("1"));
    game->onKeyDown(QStringLiteral("1"));
    ASSERT_EQ(c4TurnCount, 4);
    EXPECT_TRUE(undoEnabled());

    Keyboard::setTestModifiers(Qt::ControlModifier);
    EXPECT_TRUE(game->onKeyDown(QStringLiteral("z")));
    Keyboard::clearTestModifiers();
    EXPECT_EQ(c4TurnCount, 2);
    EXPECT_TRUE(app->MenuBar()->invoke(EditUndo()));
    EXPECT_EQ(c4TurnCount, 0);
    EXPECT_FALSE(undoEnabled());

    game->onKeyDown(QStringLiteral("1"));
    game->Button(0)->Push();
    EXPECT_FALSE(undoEnabled()); // until the next drop
}

TEST_F(C4WindowTest, AFallingPieceHoldsTheBoardUntilItAndTheReplyHaveLanded)
{
    c4setDropTicks(2);
    C4Window *game = open();
    game->onKeyDown(QStringLiteral("4"));
    EXPECT_TRUE(c4Dropping());
    EXPECT_EQ(pieces(), 0);
    ASSERT_TRUE(c4FallingCell());
    EXPECT_EQ(c4FallingCell()->row, 0);
    game->onKeyDown(QStringLiteral("1")); // taken by nobody while it falls
    game->GameCanvas_MouseDown(10, 50);

    QElapsedTimer waited;
    waited.start();
    while (c4Dropping() && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(c4Dropping());
    EXPECT_EQ(c4Board[3][6], kC4User);
    EXPECT_EQ(c4Board[2][6], kC4Computer);
    EXPECT_EQ(pieces(), 2);

    // Closing the window mid-drop leaves nothing falling.
    game->onKeyDown(QStringLiteral("7"));
    ASSERT_TRUE(c4Dropping());
    game->Close();
    EXPECT_FALSE(c4Dropping());
}

} // namespace
