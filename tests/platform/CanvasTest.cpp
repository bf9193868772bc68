/*
 * Drives a canvas without a user: it grabs the widget as an image, sends it made-up mouse and
 * enter events, and simulates drops. Callbacks write what they receive into local traces, which
 * are then compared with the expected lists. Events are delivered directly and handled before the
 * call returns, so a trace can be checked at once. Cases build a fresh parent and canvas, so a
 * held mouse or an accepted drop type does not carry over.
 */
#include "platform/Canvas.h"

#include "platform/DragItem.h"
#include "platform/Graphics.h"
#include "platform/MouseCursor.h"
#include "platform/Picture.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace {

constexpr quint32 kRed = 0xFF0000;
constexpr quint32 kBlue = 0x0000FF;

// Drops the alpha byte, so that an opaque pixel compares equal to a plain 24-bit colour such as
// kRed.
QRgb rgbAt(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

void send(QWidget *widget, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF at(x, y);
    // Qt lists the buttons still down after the event, so a release reports none. A move reports
    // the button as held even after a release, so the canvas must decide between drag and move
    // from its own record of the press.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(Canvas, PaintDrawsOverTheBackdropOverTheBackground)
{
    QWidget parent;
    parent.resize(100, 100);
    Canvas canvas(&parent);
    canvas.setBounds(10, 5, 40, 20);
    // The backdrop is half as wide as the 40-pixel canvas, which leaves the right half showing the
    // background.
    auto backdrop = std::make_shared<Picture>(20, 20);
    backdrop->Graphics()->setForeColor(Color::FromInteger(kBlue));
    backdrop->Graphics()->FillRect(0, 0, 20, 20);
    canvas.setBackdrop(backdrop);
    int paints = 0;
    QSize seen;
    canvas.onPaint = [&](Graphics &g) {
        ++paints;
        seen = QSize(g.Width(), g.Height());
        g.setForeColor(Color::FromInteger(kRed));
        g.FillRect(0, 0, 5, 5);
    };

    const QImage drawn = canvas.widget()->grab().toImage();
    ASSERT_EQ(drawn.size(), QSize(40, 20));
    EXPECT_EQ(seen, QSize(40, 20));
    // One point for each layer: 2,2 lies in the red 5 by 5 square, 10,10 only in the backdrop, and
    // 30,10 beyond both.
    EXPECT_EQ(rgbAt(drawn, 2, 2), kRed);
    EXPECT_EQ(rgbAt(drawn, 10, 10), kBlue);
    EXPECT_EQ(rgbAt(drawn, 30, 10), canvas.widget()->palette().window().color().rgb() & 0xFFFFFF);

    // Refresh draws before it returns; no event has to run first.
    parent.show();
    // Lets the paints caused by showing the window happen before the count is taken, so that the
    // extra one can only come from Refresh.
    QApplication::processEvents();
    const int before = paints;
    canvas.Refresh();
    EXPECT_EQ(paints, before + 1);
}

// The result of onMouseDown decides what follows. A taken press turns moves into drags and
// delivers the release. A declined one leaves moves as plain moves and drops the release, and a
// disabled canvas reports nothing.
TEST(Canvas, APressTakenByMouseDownHoldsTheMouseUntilRelease)
{
    struct Case
    {
        const char *name;
        bool takePress;
        bool enabled;
        QStringList expected;
    };
    const Case cases[] = {
        {"taken", true, true, {"down 3,4", "drag 7,8", "up 9,1", "move 2,2"}},
        {"declined", false, true, {"down 3,4", "move 7,8", "move 2,2"}},
        {"disabled", true, false, {}},
    };
    for (const Case &c : cases) {
        QWidget parent;
        Canvas canvas(&parent);
        // The offset from the parent shows that handlers get positions relative to the canvas: a
        // press at 3,4 arrives as 3,4.
        canvas.setBounds(20, 30, 50, 50);
        canvas.setEnabled(c.enabled);
        QStringList trace;
        auto at = [](const char *what, int x, int y) {
            return QStringLiteral("%1 %2,%3").arg(what).arg(x).arg(y);
        };
        canvas.onMouseDown = [&](int x, int y) {
            trace << at("down", x, y);
            return c.takePress;
        };
        canvas.onMouseDrag = [&](int x, int y) { trace << at("drag", x, y); };
        canvas.onMouseUp = [&](int x, int y) { trace << at("up", x, y); };
        canvas.onMouseMove = [&](int x, int y) { trace << at("move", x, y); };

        QWidget *w = canvas.widget();
        send(w, QEvent::MouseButtonPress, 3, 4);
        send(w, QEvent::MouseMove, 7, 8);
        send(w, QEvent::MouseButtonRelease, 9, 1);
        send(w, QEvent::MouseMove, 2, 2);
        // Only the left button presses.
        send(w, QEvent::MouseButtonPress, 5, 5, Qt::RightButton);
        EXPECT_EQ(trace, c.expected) << c.name << ": " << trace.join(" | ").toStdString();
    }
}

TEST(Canvas, EnterExitAndCursor)
{
    QWidget parent;
    Canvas canvas(&parent);
    QStringList trace;
    canvas.onMouseEnter = [&] { trace << "enter"; };
    canvas.onMouseExit = [&] { trace << "exit"; };
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(canvas.widget(), &enter);
    QApplication::sendEvent(canvas.widget(), &leave);
    EXPECT_EQ(trace, (QStringList{"enter", "exit"}));

    canvas.setMouseCursor(std::make_shared<MouseCursor>(Qt::SplitHCursor));
    EXPECT_EQ(canvas.widget()->cursor().shape(), Qt::SplitHCursor);
    canvas.setMouseCursor(nullptr);
    // A null cursor must clear the widget's own setting, not just set an arrow, so that it follows
    // its parent's cursor again.
    EXPECT_FALSE(canvas.widget()->testAttribute(Qt::WA_SetCursor));
}

TEST(Canvas, DropsReachDropObjectOnlyForAcceptedTypes)
{
    DragItem section;
    section.setPrivateMacData("dragSection", "Intro");
    // The section carries text as well, but that alone must not get it accepted: from outside the
    // program its private data does not count, and this canvas has not asked for text.
    section.setText("<link Intro>");
    DragItem publicSection;
    publicSection.setMacData("dragSection", "Intro");
    DragItem text;
    text.setText("plain");
    struct Case
    {
        const char *name;
        bool acceptText;
        // Held by reference, so the drag items above must outlive the table.
        const DragItem &drag;
        bool withinProgram;
        bool expected;
    };
    const Case cases[] = {
        {"private section from within", false, section, true, true},
        {"private data does not leave the program", false, section, false, false},
        {"public section from outside", false, publicSection, false, true},
        {"text while only sections are taken", false, text, true, false},
        {"text once text is taken", true, text, false, true},
    };
    for (const Case &c : cases) {
        QWidget parent;
        Canvas canvas(&parent);
        canvas.setBounds(0, 0, 40, 40);
        canvas.AcceptMacDataDrop("dragSection");
        if (c.acceptText)
            canvas.AcceptTextDrop();
        QStringList drops;
        canvas.onDropObject = [&](DragItem &obj, int action) {
            drops << QStringLiteral("%1 at %2,%3 action %4")
                         .arg(obj.TextAvailable()
                                  ? obj.Text()
                                  : obj.MacData("dragSection") + obj.PrivateMacData("dragSection"))
                         .arg(obj.DropLeft())
                         .arg(obj.DropTop())
                         .arg(action);
        };
        // The point must arrive as DropLeft 7 and DropTop 9, and the move action as 2.
        const bool taken = DragItem::simulateDrop(canvas.widget(), c.drag, QPoint(7, 9),
                                                  DragItem::DragActionMove, c.withinProgram);
        // The answer given to the drag source and the number of callback runs must agree, so a
        // refused drop never reaches onDropObject.
        EXPECT_EQ(taken, c.expected) << c.name;
        EXPECT_EQ(drops.size(), c.expected ? 1 : 0) << c.name;
        if (c.expected && !drops.isEmpty()) {
            EXPECT_TRUE(drops[0].endsWith(" at 7,9 action 2")) << drops[0].toStdString();
        }
    }
}

} // namespace
