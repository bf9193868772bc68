/*
 * Passes clicks, keys and button presses to the game module, whose globals hold the board that is
 * painted back. Opening the window prepares the module and then starts a game; closing it stops a
 * falling piece. A click and a digit key can both drop a piece, but neither does while one is
 * falling or when no game is in progress. Undo from the menu and from the keyboard goes through
 * one handler.
 */
#include "game/C4Window.h"

#include "core/menuItems.h"
#include "game/C4Module.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/Keyboard.h"
#include "platform/MenuItem.h"
#include "platform/titleBarButtons.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<C4Window> gC4Window;

} // namespace

C4Window *C4Window::instance()
{
    // The pointer goes null by itself when the window is destroyed, but a closed window may still
    // exist, so both are tested.
    if (!gC4Window || gC4Window->isClosed())
        gC4Window = Window::create<C4Window>();
    return gC4Window;
}

C4Window *C4Window::existing()
{
    return gC4Window && !gC4Window->isClosed() ? gC4Window.data() : nullptr;
}

C4Window::C4Window() : Window(Kind::MovableModal)
{
    setTitle(QStringLiteral("C4"));
    setWidth(kWidth);
    setHeight(kHeight);
    setMinWidth(kWidth);
    setMinHeight(kHeight);
    setMaxWidth(32000);
    setMaxHeight(32000);
    setTitleBarButtons(widget(), true, true, false);
    QWidget *content = contentWidget();

    m_canvas = std::make_unique<Canvas>(content);
    m_canvas->setBounds(2, 20, 100, 100);
    m_canvas->onMouseDown = [this](int x, int y) { return GameCanvas_MouseDown(x, y); };
    m_canvas->onPaint = [this](Graphics &g) { GameCanvas_Paint(g); };

    const struct
    {
        const char *caption;
        int left, width;
    } buttons[] = {{"New Game", 2, 80}, {"X", 84, 18}};
    for (int index = 0; index < 2; ++index) {
        auto button = std::make_unique<BevelButton>(content);
        button->setCaption(QString::fromLatin1(buttons[index].caption));
        button->setBounds(buttons[index].left, 2, buttons[index].width, 16);
        // Space is the game's own key; a focused button must not take it.
        button->widget()->setFocusPolicy(Qt::NoFocus);
        // The index is the button's place in the table above: 0 starts a game, 1 closes the
        // window. It is captured by value because the loop variable is gone by the time a button
        // is pressed.
        button->onAction = [this, index] { Button_Action(index); };
        setControlLocks(button->widget(), true, true, true, true);
        m_buttons[index] = std::move(button);
    }
    bindMenuHandler(QStringLiteral("EditUndo"), [this](int) { return _EditUndo_Action(); });
}

C4Window::~C4Window() = default;

int C4Window::canvasWidth() const
{
    return m_canvas->Width();
}

void C4Window::repaintBoard()
{
    m_canvas->Invalidate();
}

bool C4Window::GameCanvas_MouseDown(int x, int y)
{
    if (c4Dropping())
        return false;
    const int column = c4ColumnClick(x, y);
    if (column != kC4Empty && c4GameInProgress)
        c4PlayPiece(column);
    return false;
}

void C4Window::GameCanvas_Paint(Graphics &g)
{
    c4PaintBoard(g);
}

void C4Window::Button_Action(int index)
{
    if (index == 0)
        c4initGame();
    else
        Close();
}

bool C4Window::_EditUndo_Action()
{
    c4Undo();
    return false;
}

void C4Window::onOpen()
{
    c4initModule();
    c4initGame();
}

void C4Window::onClose()
{
    // A piece still falling lands nowhere once the window is gone.
    c4StopDropping();
}

bool C4Window::onKeyDown(const QString &key)
{
    // Command combinations end in this branch, so Command+N does not reach the test for N below
    // and start a new game.
    if (Keyboard::CommandKey()) {
        if (key.compare(QLatin1String("z"), Qt::CaseInsensitive) == 0) {
            _EditUndo_Action();
            return true;
        }
        return false;
    }
    if (c4Dropping() || key.isEmpty())
        return false;
    const char16_t code = key.at(0).unicode();
    // Only '1' to '7' pass, giving columns 0 to 6, the valid indexes of c4Board. Row 0 is the top,
    // so a piece there means the column is full.
    if (code > u'0' && code < u'8') {
        const int column = code - u'1';
        if (c4Board[column][0] == kC4Empty && c4GameInProgress)
            c4PlayPiece(column);
    }
    if (key.toUpper() == QLatin1String("N") || key == QLatin1String(" "))
        c4initGame();
    return false;
}

void C4Window::onResized()
{
    c4CalcCellSize();
}

void C4Window::onEnableMenuItems()
{
    if (c4TurnCount > 0 && !c4Dropping()) {
        if (MenuItem *undo = EditUndo())
            undo->setEnabled(true);
    }
}
