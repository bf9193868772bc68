/*
 * Runs a program's windows on top of Qt widgets. Each Window owns one top-level widget and watches
 * it through an event filter, which turns Qt's events into handler calls made by runGuarded.
 * Show() runs onOpen once, before the first showing; Close() asks onCancelClose, then hides the
 * window, runs onClose and takes it out of the shared registry. That registry, ordered by Show()
 * and activation, decides the front window and which document owns the palettes, but a stack of
 * modal windows comes before it. A modal window waits in a nested event loop, which hiding,
 * closing or destroying the window ends.
 */
#include "platform/Window.h"

#include "platform/textFunctions.h"

#include "platform/Application.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/MenuBar.h"
#include "platform/Mnemonics.h"
#include "platform/ModalAnswers.h"
#include "platform/PushButton.h"
#include "platform/Timer.h"

#include <algorithm>
#include <cstdlib>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMargins>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QtGui/qguiapplication_platform.h>
#include <QTimer>
#include <QWindow>
#include <xcb/xcb.h>

namespace {

// Front (first) to back, as activation left them.
std::vector<Window *> &registry()
{
    static std::vector<Window *> windows;
    return windows;
}

// Innermost last.
std::vector<Window *> &modalStack()
{
    static std::vector<Window *> windows;
    return windows;
}

// A window that is not in the list leaves it as it was; the destructor counts on this, since a
// closed window has already left the registry.
void forget(std::vector<Window *> &list, Window *window)
{
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

// The kind settles the widget's class, and mainWindow() casts on the strength of it: Document must
// stay the one kind that gets a QMainWindow.
std::unique_ptr<QWidget> makeWidget(Window::Kind kind)
{
    switch (kind) {
    case Window::Kind::Document: {
        auto main = std::make_unique<QMainWindow>();
        main->setCentralWidget(new QWidget(main.get()));
        return main;
    }
    case Window::Kind::MovableModal:
    case Window::Kind::Sheet: {
        auto dialog =
            std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        // Dialogs are modal from the start, so showModal() has to switch modality on and off for
        // the other kinds only.
        dialog->setWindowModality(Qt::ApplicationModal);
        return dialog;
    }
    case Window::Kind::FloatingPalette: {
        // A palette beside the document must not take its keys when it appears.
        auto palette = std::make_unique<QWidget>(nullptr, Qt::Tool);
        palette->setAttribute(Qt::WA_ShowWithoutActivating);
        return palette;
    }
    case Window::Kind::PlainBox:
        return std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    }
    return std::make_unique<QWidget>();
}

// Shift and the keypad do not count as a chord: Shift+Return and the keypad's Enter pass,
// Ctrl+Return does not.
bool isReturnKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers chord = event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && chord == Qt::NoModifier;
}

// Set while a dialog stands where Show put it over the front window, so it
// opens over the front window again next time; a place the program gives it
// clears it.
const char *const kPlacedOverFront = "qvPlacedOverFront";

bool isDialogKind(Window::Kind kind)
{
    return kind == Window::Kind::MovableModal || kind == Window::Kind::Sheet;
}

} // namespace

// A new window joins the registry at the back and moves to the front when it is shown or
// activated.
Window::Window(Kind kind) : m_kind(kind), m_widget(makeWidget(kind))
{
    registry().push_back(this);
    m_widget->installEventFilter(this);
    if (QMainWindow *main = mainWindow()) {
        // No menu bar has been set on the window yet, so MenuBar() gives the application's here,
        // or null when there is no application.
        if (::MenuBar *bar = MenuBar())
            bar->attach(main->menuBar());
    }
}

// The window leaves both lists first, so that nothing run by the widget's end can find it there.
// Quitting the loop lets a waiting showModal() return; it then sees that the window is gone and
// touches no member. The filter comes off before the widget goes, so the widget's last events call
// no handler.
Window::~Window()
{
    forget(registry(), this);
    forget(modalStack(), this);
    if (m_modalLoop)
        m_modalLoop->quit();
    m_widget->removeEventFilter(this);
    m_widget.reset();
    Application::windowsChanged();
}

// Ownership passes to the application object. The parent set here is also what makes
// closeWithoutAsking() delete the window once it is closed.
void Window::adopt(std::unique_ptr<Window> window)
{
    QObject *owner = Application::instance();
    if (!owner)
        owner = QCoreApplication::instance();
    window.release()->setParent(owner);
}

QMainWindow *Window::mainWindow() const
{
    return m_kind == Kind::Document ? static_cast<QMainWindow *>(m_widget.get()) : nullptr;
}

// For a document this is the central widget, which lies below the menu bar; for the other kinds it
// is the window's widget itself.
QWidget *Window::contentWidget() const
{
    if (QMainWindow *main = mainWindow())
        return main->centralWidget();
    return m_widget.get();
}

void Window::setTitle(const QString &title)
{
    m_title = title;
    // "[*]" is where Qt puts the modified mark; a literal one is doubled.
    QString shown = title;
    // A title of "a[*]b" becomes "a[*][*]b[*]": Qt shows the doubled mark as a literal "[*]" and
    // keeps the last one for the modified state.
    shown.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    m_widget->setWindowTitle(shown + QLatin1String("[*]"));
}

int Window::Left() const
{
    return m_widget->geometry().left();
}

int Window::Top() const
{
    return m_widget->geometry().top();
}

int Window::Width() const
{
    return m_widget->geometry().width();
}

int Window::Height() const
{
    return m_widget->geometry().height();
}

// The setters for position and size and cascade() all come through here, which is how a place
// given by the program takes away the mark of a dialog put over the front window. The size is read
// back afterwards because Qt may have held it to the widget's minimum or maximum.
void Window::setGeometryPart(int left, int top, int width, int height)
{
    m_widget->setProperty(kPlacedOverFront, false);
    const QRect before = m_widget->geometry();
    m_widget->setGeometry(left, top, width, height);
    // A hidden widget hears of its new size only when shown; the handlers
    // lay out at once, so they are told now.
    if (!m_widget->isVisible() && m_widget->geometry().size() != before.size())
        resized();
}

namespace {
std::optional<bool> gTestCanPlaceWindows;
std::optional<QMargins> gTestFrameMargins;
} // namespace

// A Wayland client cannot choose where its windows stand. The prefix test also takes in platform
// names such as "wayland-egl".
bool Window::canPlaceWindows()
{
    if (gTestCanPlaceWindows)
        return *gTestCanPlaceWindows;
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"), Qt::CaseInsensitive);
}

void Window::setTestCanPlaceWindows(std::optional<bool> can)
{
    gTestCanPlaceWindows = can;
}

void Window::setTestFrameMargins(std::optional<QMargins> frame)
{
    gTestFrameMargins = frame;
}

void Window::setLeft(int left)
{
    setGeometryPart(left, Top(), Width(), Height());
}

void Window::setTop(int top)
{
    setGeometryPart(Left(), top, Width(), Height());
}

void Window::setWidth(int width)
{
    setGeometryPart(Left(), Top(), width, Height());
}

void Window::setHeight(int height)
{
    setGeometryPart(Left(), Top(), Width(), height);
}

// Moves the window to the first free step of a diagonal. Column and row advance together and wrap
// separately: with 5 across and 3 down, step 2 is column 2, row 2; step 3 is column 3, row 0; step
// 5 is column 0, row 2.
void Window::cascade()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The first step leaves room for the frame's title bar above the window.
    const QPoint origin = area.topLeft() + QPoint(10, 50);
    // How many steps fit before the window would leave the area; at least one.
    const int across = std::max(1, (area.right() - origin.x() - Width()) / kCascadeStep + 1);
    const int down = std::max(1, (area.bottom() - origin.y() - Height()) / kCascadeStep + 1);
    // Only listed, open windows of the same kind hold a step; hidden ones among them count too.
    std::vector<QPoint> taken;
    for (const Window *other : frontToBack()) {
        if (other != this && other->m_kind == m_kind && !other->m_closed)
            taken.push_back(QPoint(other->Left(), other->Top()));
    }
    // A step counts as taken when a window's corner is less than half a step away in both
    // directions, so a window shifted by a few pixels still holds its place.
    const auto isTaken = [&taken](const QPoint &slot) {
        return std::any_of(taken.begin(), taken.end(), [&slot](const QPoint &corner) {
            return std::abs(corner.x() - slot.x()) < kCascadeStep / 2 &&
                   std::abs(corner.y() - slot.y()) < kCascadeStep / 2;
        });
    };
    // Down and right until the bottom is reached, then on to the right from
    // the top again; when every step is taken, the one after the last window.
    const int steps = int(std::min<qsizetype>(qsizetype(across) * down, 4096));
    // Stands only when the loop finds no free step: with 6 steps and 7 windows in the way, step 1
    // is used again.
    int chosen = int(taken.size() % size_t(steps));
    for (int k = 0; k < steps; ++k) {
        const QPoint slot = origin + QPoint((k % across) * kCascadeStep, (k % down) * kCascadeStep);
        if (!isTaken(slot)) {
            chosen = k;
            break;
        }
    }
    setGeometryPart(origin.x() + (chosen % across) * kCascadeStep,
                    origin.y() + (chosen % down) * kCascadeStep, Width(), Height());
}

int Window::contentWidth() const
{
    return Width();
}

// A menu bar drawn inside the window takes its height from the content; a native or hidden one
// takes none. The size hint is used because the bar may not have been laid out yet.
int Window::contentHeight() const
{
    int height = Height();
    if (QMainWindow *main = mainWindow()) {
        QMenuBar *bar = main->menuBar();
        if (bar && !bar->isNativeMenuBar() && !bar->isHidden())
            height -= bar->sizeHint().height();
    }
    return height;
}

// The first lock records the content size that the controls are placed for. From then on resized()
// moves that size along, so a control added later must be placed for the window's size at that
// time.
void Window::setControlLocks(QWidget *control, bool left, bool top, bool right, bool bottom)
{
    if (m_laidOutSize.isEmpty())
        m_laidOutSize = QSize(contentWidth(), contentHeight());
    m_locks.push_back({control, left, top, right, bottom});
}

// Applies the change in content size to the locked controls. If the width goes from 400 to 450, a
// control locked left and right grows by 50, one locked only on the right moves 50 to the right,
// and one without a right lock keeps its left edge and width. Height works the same way with top
// and bottom.
void Window::resized()
{
    const QSize now(contentWidth(), contentHeight());
    // A hidden window is told of its size by setGeometryPart() and may hear of it again from Qt
    // when shown; the second time the size is unchanged and no control moves.
    if (!m_laidOutSize.isEmpty() && now != m_laidOutSize) {
        const int dw = now.width() - m_laidOutSize.width();
        const int dh = now.height() - m_laidOutSize.height();
        for (const ControlLocks &locks : m_locks) {
            if (!locks.control)
                continue;
            QRect r = locks.control->geometry();
            if (locks.right && locks.left)
                r.setWidth(r.width() + dw);
            else if (locks.right)
                r.moveLeft(r.left() + dw);
            if (locks.bottom && locks.top)
                r.setHeight(r.height() + dh);
            else if (locks.bottom)
                r.moveTop(r.top() + dh);
            locks.control->setGeometry(r);
        }
    }
    // Without locks no size is recorded, so the first setControlLocks() starts from the size the
    // window has then.
    if (!m_locks.empty())
        m_laidOutSize = now;
    // The handler runs after the locked controls have moved and may rely on their new geometry.
    runGuarded([this] { onResized(); });
}

int Window::MinWidth() const
{
    return m_widget->minimumWidth();
}

int Window::MinHeight() const
{
    return m_widget->minimumHeight();
}

int Window::MaxWidth() const
{
    return m_widget->maximumWidth();
}

int Window::MaxHeight() const
{
    return m_widget->maximumHeight();
}

namespace {

// The number at the start of one field of a stored frame; 0 when there is none.
int frameField(const QString &frame, int n)
{
    return valInteger(NthField(frame, QStringLiteral(","), n));
}

} // namespace

// Where windows cannot be placed, the position Qt reports means nothing, so the stored one is
// carried over. With "100,80,600,400" stored and the window now 700 by 500, the result is
// "100,80,700,500".
QString Window::frameText(const QString &stored) const
{
    int left = Left();
    int top = Top();
    if (!canPlaceWindows() && !stored.isEmpty()) {
        left = frameField(stored, 1);
        top = frameField(stored, 2);
    }
    return QStringLiteral("%1,%2,%3,%4").arg(left).arg(top).arg(Width()).arg(Height());
}

// Takes a frame in the form frameText() writes. A missing field reads as 0, so "100,80" alone
// gives the minimum width and height. The position is not checked here; Show() brings the frame
// into the working area.
void Window::applyFrameText(const QString &frame)
{
    if (frame.isEmpty())
        return;
    const int width = qBound(MinWidth(), frameField(frame, 3), MaxWidth());
    const int height = qBound(MinHeight(), frameField(frame, 4), MaxHeight());
    if (canPlaceWindows()) {
        setLeft(frameField(frame, 1));
        setTop(frameField(frame, 2));
    }
    setWidth(width);
    setHeight(height);
}

void Window::setMinWidth(int width)
{
    m_widget->setMinimumWidth(width);
}

void Window::setMinHeight(int height)
{
    m_widget->setMinimumHeight(height);
}

// QWIDGETSIZE_MAX is the largest size Qt accepts for a widget; a greater value means no limit and
// is cut to it.
void Window::setMaxWidth(int width)
{
    m_widget->setMaximumWidth(qMin(width, QWIDGETSIZE_MAX));
}

void Window::setMaxHeight(int height)
{
    m_widget->setMaximumHeight(qMin(height, QWIDGETSIZE_MAX));
}

// The limits are set before the size because Qt holds a new geometry to the limits in force at
// that moment.
void Window::setFixedSize(int width, int height)
{
    setMinWidth(width);
    setMinHeight(height);
    setMaxWidth(width);
    setMaxHeight(height);
    setWidth(width);
    setHeight(height);
}

bool Window::Visible() const
{
    return m_widget->isVisible();
}

void Window::setVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

bool Window::Modified() const
{
    return m_widget->isWindowModified();
}

void Window::setModified(bool modified)
{
    m_widget->setWindowModified(modified);
}

// The flag is set before the handler runs, so an onOpen that calls Show() does not start itself
// again.
void Window::runOpen()
{
    if (m_opened)
        return;
    m_opened = true;
    runGuarded([this] { onOpen(); });
}

void Window::Show()
{
    runOpen();
    // onOpen may have closed the window, and a closed window must not come up.
    if (m_closed)
        return;
    if (!m_widget->isVisible()) {
        // A dialog that does not wait for an answer (a progress window)
        // and has no place of its own opens over the window whose command
        // brought it up.
        const bool placeOfItsOwn =
            m_widget->testAttribute(Qt::WA_Moved) && !m_widget->property(kPlacedOverFront).toBool();
        // Qt sets WA_Moved for any placing, including the one done here on an earlier showing; the
        // property tells that one from a place the program chose. A modal window is left out,
        // since showModal() has already placed it.
        if (isDialogKind(m_kind) && !m_modalLoop && !placeOfItsOwn) {
            if (const Window *front = frontWindow(); front && front != this)
                placeOver(*front);
        }
        // This may go through setGeometryPart(), which clears the mark. The mark is therefore set
        // after it, from the answer worked out before.
        keepFrameInsideWorkingArea();
        if (isDialogKind(m_kind) && !m_modalLoop && !placeOfItsOwn)
            m_widget->setProperty(kPlacedOverFront, true);
        // A document window's Alt letters open its menus.
        if (m_kind != Kind::Document)
            Mnemonics::assignToButtons(m_widget.get());
    }
    m_widget->show();
    m_widget->raise();
    if (m_kind != Kind::FloatingPalette)
        m_widget->activateWindow();
    // The order is changed now and not left to the activation event, which may come later or not
    // at all, so frontWindow() is right as soon as Show() returns.
    bringToFront();
    if (m_kind == Kind::Document || m_kind == Kind::FloatingPalette)
        keepPalettesOverFrontDocument();
}

namespace {

// Qt hands a window's owner to an X desktop only as the window is shown; a
// palette already on the screen is given its new owner here.
void tellDesktopOwner(QWindow &window, QWindow *owner)
{
    // There is no such interface on other platforms; the connection is then null and nothing is
    // done.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window.handle())
        return;
    const auto id = xcb_window_t(window.winId());
    if (owner) {
        const auto ownerId = xcb_window_t(owner->winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                            32, 1, &ownerId);
    } else {
        xcb_delete_property(connection, id, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    // xcb only queues requests; without the flush the change could wait until something else is
    // sent.
    xcb_flush(connection);
}

} // namespace

// Gives a palette its owner, or none when document is null or has no native window yet. A hidden
// palette only has the owner noted, and Qt passes it on when the palette is shown.
void Window::belongTo(const Window *document)
{
    QWindow *owner = document ? document->m_widget->windowHandle() : nullptr;
    if (!m_widget->windowHandle()) {
        if (!owner)
            return;
        // Asking for the id makes Qt create the native window, and with it the window handle used
        // below.
        m_widget->winId();
    }
    QWindow &palette = *m_widget->windowHandle();
    if (palette.transientParent() == owner)
        return;
    palette.setTransientParent(owner);
    if (palette.isVisible())
        tellDesktopOwner(palette, owner);
}

void Window::keepPalettesOverFrontDocument()
{
    // A palette that belonged to no window in particular would sink behind
    // the document as soon as the text is clicked.
    const Window *front = nullptr;
    // The registry runs from front to back, so the first visible document found is the front one.
    for (const Window *window : registry()) {
        if (window->m_kind == Kind::Document && window->isListed() && !window->m_closed &&
            window->Visible()) {
            front = window;
            break;
        }
    }
    for (Window *window : registry()) {
        if (window->m_kind == Kind::FloatingPalette && !window->m_closed)
            window->belongTo(front);
    }
}

// Only dialog kinds are placed over the front window; a document or plain box shown modally keeps
// its own place.
void Window::ShowModal()
{
    Window *front = frontWindow();
    showModal(isDialogKind(m_kind) && front != this ? front : nullptr);
}

void Window::ShowModalWithin(Window *parent)
{
    showModal(parent);
}

// Goes straight to the widget's geometry and not through setGeometryPart(), so placing a dialog
// this way does not count as a place given by the program.
void Window::placeOver(const Window &parent)
{
    placeDialog(m_widget.get(), parent.widget());
}

namespace {

// The frame round a window as the desktop reports it; none before the
// window is shown, or where the desktop reports no frame.
QMargins reportedFrame(const QWidget &window)
{
    const QRect inside = window.geometry();
    const QRect outside = window.frameGeometry();
    return QMargins(inside.left() - outside.left(), inside.top() - outside.top(),
                    outside.right() - inside.right(), outside.bottom() - inside.bottom());
}

// A frame moved onto the area, as far as its size lets it.
QRect movedInside(QRect outside, const QRect &area)
{
    // With an area 1000 wide starting at 0, a frame 300 wide may start at 700 at the latest. For
    // one 1200 wide the limit would be -200; max() raises it to 0, which keeps the bounds of
    // std::clamp in order and the left edge, like the top one, in view.
    const int lastLeft = std::max(area.left(), area.left() + area.width() - outside.width());
    const int lastTop = std::max(area.top(), area.top() + area.height() - outside.height());
    outside.moveLeft(std::clamp(outside.left(), area.left(), lastLeft));
    outside.moveTop(std::clamp(outside.top(), area.top(), lastTop));
    return outside;
}

// The frame the desktop will put round window: the one it has, else the one
// another window of ours has; where the desktop draws frames and none is
// known yet, a title bar as the style draws one.
QMargins expectedFrame(const QWidget &window)
{
    if (gTestFrameMargins)
        return *gTestFrameMargins;
    QMargins frame = reportedFrame(window);
    if (!frame.isNull())
        return frame;
    for (const Window *other : registry()) {
        if (other->widget() != &window && other->Visible()) {
            frame = reportedFrame(*other->widget());
            if (!frame.isNull())
                return frame;
        }
    }
    // Only under X11 is a title bar assumed; on other platforms an unknown frame stays at zero
    // margins.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        frame.setTop(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    return frame;
}

} // namespace

void Window::keepFrameInsideWorkingArea()
{
    if (!canPlaceWindows())
        return;
    const QRect inside = m_widget->geometry();
    // A window whose centre lies on no screen, for instance after a monitor was unplugged, falls
    // back to the widget's screen and then to the primary one.
    const QScreen *screen = QGuiApplication::screenAt(inside.center());
    if (!screen)
        screen = m_widget->screen() ? m_widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = expectedFrame(*m_widget);
    // Fitting is done on the rectangle with the frame, so the title bar stays within reach too;
    // the margins come off again before the window is placed.
    QRect outside = inside.marginsAdded(frame);
    // Too large for the area: as large as it lets, never below the window's minimum.
    outside.setWidth(
        std::min(outside.width(), std::max(area.width(), MinWidth() + frame.left() + frame.right())));
    outside.setHeight(
        std::min(outside.height(), std::max(area.height(), MinHeight() + frame.top() + frame.bottom())));
    const QRect placed = movedInside(outside, area).marginsRemoved(frame);
    // A window that already fits is not touched, as setGeometryPart() would clear the mark of a
    // dialog over the front window.
    if (placed != inside)
        setGeometryPart(placed.left(), placed.top(), placed.width(), placed.height());
}

QWidget *Window::dialogOwner()
{
    if (Window *front = frontWindow())
        return front->widget();
    return QApplication::activeWindow();
}

// Centres the dialog across its owner and lines up the top of its frame with the top of the
// owner's inside, then moves it onto the owner's screen. The owner may be any widget; its
// top-level window is what counts.
void Window::placeDialog(QWidget *dialog, const QWidget *owner)
{
    if (!dialog || !owner)
        return;
    const QWidget &over = *owner->window();
    // A dialog not shown yet has the frame its owner has; where the desktop
    // tells of no title bar, the style's stands in.
    QMargins frame = reportedFrame(*dialog);
    if (frame.isNull())
        frame = reportedFrame(over);
    if (frame.top() <= 0)
        frame.setTop(dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog));
    const QRect covered = over.geometry();
    QRect mine = dialog->geometry();
    mine.moveCenter(covered.center());
    // With the owner's inside at 200 and a title bar of 30, the dialog's inside starts at 230 and
    // its frame at 200.
    mine.moveTop(covered.top() + frame.top());
    QRect outside = mine.marginsAdded(frame);
    if (const QScreen *screen = over.screen())
        outside = movedInside(outside, screen->availableGeometry());
    dialog->setGeometry(outside.marginsRemoved(frame));
}

// Returns only when the modal window has been hidden, closed or destroyed. Other events run
// meanwhile, so the window, its parent and the front order may all have changed by the time the
// loop ends.
void Window::showModal(Window *parent)
{
    if (parent == this || (parent && parent->m_closed))
        parent = nullptr;
    runOpen();
    // onOpen may have closed the window or shown it modally itself; a second loop on the same
    // window is not started.
    if (m_closed || m_modalLoop)
        return;
    // Asked before anything shows, so a test with no answer leaves no window up.
    const std::function<void(Window &)> answer = ModalAnswers::takeWindowAnswer(m_title);

    // Held weakly because the parent's native window may go while the loop runs.
    QPointer<QWindow> transientParent;
    if (parent && !m_widget->isVisible()) {
        placeOver(*parent);
        transientParent = parent->widget()->windowHandle();
        if (transientParent) {
            m_widget->winId();
            m_widget->windowHandle()->setTransientParent(transientParent);
        }
    }

    // Qt takes up a new modality only when a window is next shown, so a visible one is hidden
    // first. That happens before m_modalLoop is set, so this hiding ends no loop.
    const bool modalKind = m_widget->windowModality() != Qt::NonModal;
    if (!modalKind) {
        m_widget->hide();
        m_widget->setWindowModality(Qt::ApplicationModal);
    }
    QEventLoop loop;
    // Both are in place before Show(): it sees the loop and leaves the placing alone, a handler
    // that hides the window finds the loop to quit, and frontWindow() already names this window.
    m_modalLoop = &loop;
    modalStack().push_back(this);
    const QPointer<Window> self(this);
    bool answerLeftItOpen = false;
    Show();
    if (answer) {
        // The answer is given from inside the running loop, as a user's would be. With the loop as
        // its context, the call is dropped if the loop ends first, so the locals it refers to are
        // still there whenever it runs.
        QTimer::singleShot(0, &loop, [&] {
            if (self)
                runGuarded([&] { answer(*self); });
            if (self && self->Visible() && !self->m_closed) {
                answerLeftItOpen = true;
                self->Hide();
            }
        });
    }
    // A handler run by Show() may already have hidden the window. A quit() made before exec() has
    // no effect on it, so the loop would then wait with nothing left to end it.
    if (m_widget->isVisible())
        loop.exec(QEventLoop::DialogExec);
    // The window was destroyed during the loop; its destructor has cleared the lists, and no
    // member may be used from here on.
    if (!self)
        return;
    if (transientParent && m_widget->windowHandle())
        m_widget->windowHandle()->setTransientParent(nullptr);
    forget(modalStack(), this);
    m_modalLoop = nullptr;
    // A window still visible stays modal, as the change would not take effect on it.
    if (!modalKind && !m_widget->isVisible())
        m_widget->setWindowModality(Qt::NonModal);
    // Thrown last, once the stack, the loop pointer and the modality are back in order, so the
    // failure does not leave the window standing as the front one.
    if (answerLeftItOpen)
        throw UnansweredModal(
            QStringLiteral("The answer to the modal window \"%1\" left it open").arg(m_title).toStdString());
}

// The loop is quit here as well as on the Hide event, because a widget that is already hidden
// sends no such event.
void Window::Hide()
{
    m_widget->hide();
    if (m_modalLoop)
        m_modalLoop->quit();
}

// True means the window is closed, also when it was closed before; false means onCancelClose
// refused and the window stays as it was.
bool Window::Close()
{
    if (m_closed)
        return true;
    if (runGuarded([this] { return onCancelClose(false); }))
        return false;
    closeWithoutAsking();
    return true;
}

void Window::closeWithoutAsking()
{
    if (m_closed)
        return;
    // Set before any handler runs, so an onClose that closes the window again returns at once.
    // onClose finds the window hidden but still in the registry.
    m_closed = true;
    m_widget->hide();
    if (m_modalLoop)
        m_modalLoop->quit();
    runGuarded([this] { onClose(); });
    // Its timers end with it even while the object lives on.
    for (Timer *timer : findChildren<Timer *>())
        timer->setMode(Timer::ModeOff);
    forget(registry(), this);
    if (m_kind == Kind::Document)
        keepPalettesOverFrontDocument();
    Application::windowsChanged();
    // Only a window with a parent, such as one given to adopt(), is deleted here; otherwise its
    // holder does that. The deletion is put off because a handler, the event filter or showModal()
    // may still be running on this object.
    if (parent())
        deleteLater();
}

void Window::Refresh()
{
    m_widget->update();
}

// Paints before returning, for code that keeps the event loop waiting; Refresh() only asks for a
// paint when events are next handled.
void Window::UpdateNow()
{
    m_widget->repaint();
}

::MenuBar *Window::MenuBar() const
{
    if (m_menuBar)
        return m_menuBar;
    Application *app = Application::instance();
    return app ? app->MenuBar() : nullptr;
}

// MenuBar() is asked once before and once after the change, so the old bar is detached and the new
// one attached. A null bar brings back the application's.
void Window::setMenuBar(::MenuBar *bar)
{
    QMainWindow *main = mainWindow();
    if (main && MenuBar())
        MenuBar()->detach(main->menuBar());
    m_menuBar = bar;
    if (main && MenuBar())
        MenuBar()->attach(main->menuBar());
}

// Names are matched without regard to case: "FileOpen" and "fileopen" are one handler, and a later
// binding replaces an earlier one.
void Window::bindMenuHandler(const QString &name, MenuHandler handler)
{
    m_handlers.insert(name.toCaseFolded(), std::move(handler));
}

bool Window::hasMenuHandler(const QString &name) const
{
    return m_handlers.contains(name.toCaseFolded());
}

// Finds or makes a control's entry, first dropping those of destroyed controls. The reference
// holds only until the next call, which may move the list.
Window::ControlBinding &Window::bindingFor(QWidget *control)
{
    m_controls.erase(std::remove_if(m_controls.begin(), m_controls.end(),
                                    [](const ControlBinding &b) { return b.control.isNull(); }),
                     m_controls.end());
    for (ControlBinding &binding : m_controls) {
        if (binding.control == control)
            return binding;
    }
    m_controls.push_back({control, {}, {}});
    return m_controls.back();
}

void Window::bindControlMenuHandler(QWidget *control, const QString &name, MenuHandler handler)
{
    bindingFor(control).handlers.insert(name.toCaseFolded(), std::move(handler));
}

void Window::setControlEnableMenuItems(QWidget *control, std::function<void()> rule)
{
    bindingFor(control).enableRule = std::move(rule);
}

// False means either that no handler has this name or that the handler returned false.
bool Window::runMenuHandler(const QString &name, int index)
{
    const auto found = m_handlers.constFind(name.toCaseFolded());
    if (found == m_handlers.constEnd())
        return false;
    // A copy is run, so a handler that rebinds its own name does not destroy the function it is
    // running in.
    const MenuHandler handler = *found;
    return runGuarded([&] { return handler(index); });
}

// Runs from the focused widget outwards and stops short of the window's own widget; empty when
// nothing has the focus.
std::vector<QWidget *> Window::controlsAroundFocus() const
{
    std::vector<QWidget *> found;
    for (QWidget *w = QApplication::focusWidget(); w && w != m_widget.get(); w = w->parentWidget())
        found.push_back(w);
    return found;
}

const Window::ControlBinding *Window::bindingOf(const QWidget *control) const
{
    for (const ControlBinding &binding : m_controls) {
        if (binding.control == control)
            return &binding;
    }
    return nullptr;
}

// Offers the command to the focused control and then to each one around it. A handler that returns
// false passes it outwards; the first true ends the search.
bool Window::runControlMenuHandler(const QString &name, int index)
{
    const QString key = name.toCaseFolded();
    // A text field's own handlers come before those its window bound for it.
    for (QWidget *control : controlsAroundFocus()) {
        // A handler may destroy its control, and the rest of the list may have gone with it, so
        // the search ends there.
        const QPointer<QWidget> alive(control);
        if (EditField *field = EditField::fromWidget(control); field && field->HasMenuHandler(key)) {
            if (runGuarded([&] { return field->RunMenuHandler(key, index); }))
                return true;
            if (!alive)
                return false;
        }
        const ControlBinding *binding = bindingOf(control);
        if (!binding)
            continue;
        const auto found = binding->handlers.constFind(key);
        if (found == binding->handlers.constEnd())
            continue;
        const MenuHandler handler = *found;
        if (runGuarded([&] { return handler(index); }))
            return true;
        if (!alive)
            return false;
    }
    return false;
}

// Tells only that a handler is bound; when run, it may still return false and let the command
// pass.
bool Window::focusedControlHandles(const QString &name) const
{
    const QString key = name.toCaseFolded();
    for (QWidget *control : controlsAroundFocus()) {
        if (const EditField *field = EditField::fromWidget(control); field && field->HasMenuHandler(key))
            return true;
        if (const ControlBinding *binding = bindingOf(control); binding && binding->handlers.contains(key))
            return true;
    }
    return false;
}

void Window::runControlEnableMenuItems()
{
    // The innermost control with a rule speaks for the focus.
    for (QWidget *control : controlsAroundFocus()) {
        if (EditField *field = EditField::fromWidget(control); field && field->onEnableMenuItems) {
            // Copied before it runs, so a rule that replaces itself or destroys its control stays
            // whole until it returns.
            const auto rule = field->onEnableMenuItems;
            runGuarded(rule);
            return;
        }
        if (const ControlBinding *binding = bindingOf(control); binding && binding->enableRule) {
            const auto rule = binding->enableRule;
            runGuarded(rule);
            return;
        }
    }
}

// Hidden windows are included and unlisted ones left out; closed windows are gone from the
// registry by the end of their closing.
QList<Window *> Window::frontToBack()
{
    QList<Window *> windows;
    for (Window *window : registry()) {
        if (window->isListed())
            windows.append(window);
    }
    return windows;
}

// The innermost modal window comes first whatever its kind or visibility. After that comes the
// first visible listed window that is not a palette; null when there is none.
Window *Window::frontWindow()
{
    if (!modalStack().empty())
        return modalStack().back();
    for (Window *window : registry()) {
        if (window->isListed() && window->m_kind != Kind::FloatingPalette && window->Visible())
            return window;
    }
    return nullptr;
}

Window *Window::fromWidget(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    const QWidget *top = widget->window();
    for (Window *window : registry()) {
        if (window->m_widget.get() == top)
            return window;
    }
    return nullptr;
}

// A copy, unlisted windows included, so the caller may close windows while walking it.
QList<Window *> Window::allWindows()
{
    return QList<Window *>(registry().begin(), registry().end());
}

void Window::bringToFront()
{
    std::vector<Window *> &windows = registry();
    const auto found = std::find(windows.begin(), windows.end(), this);
    // Only the windows ahead of this one move back a place: with A, B, C and C brought forward,
    // the order becomes C, A, B.
    if (found != windows.end())
        std::rotate(windows.begin(), found, found + 1);
}

// Returning true keeps the event from the widget; false lets Qt handle it as usual after the
// window's handlers have run.
bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_widget.get())
        return false;
    switch (event->type()) {
    case QEvent::WindowActivate:
        bringToFront();
        if (m_kind == Kind::Document)
            keepPalettesOverFrontDocument();
        runGuarded([this] { onActivate(); });
        break;
    case QEvent::WindowDeactivate:
        runGuarded([this] { onDeactivate(); });
        break;
    case QEvent::Resize:
        resized();
        break;
    case QEvent::Move:
        runGuarded([this] { onMoved(); });
        break;
    case QEvent::Show:
        // A spontaneous show comes from the desktop, as when a minimised window is restored;
        // onShown is kept for shows made by the program.
        if (!event->spontaneous())
            runGuarded([this] { onShown(); });
        Application::windowsChanged();
        break;
    case QEvent::Hide:
        // Catches a widget hidden by something other than Hide(), so the modal loop cannot outlast
        // the window on the screen.
        if (m_modalLoop)
            m_modalLoop->quit();
        Application::windowsChanged();
        break;
    case QEvent::Close:
        // The window's own close sequence, which may refuse; the widget is
        // hidden by it rather than closed by Qt.
        event->ignore();
        // Closing a dialog that asks is answering Cancel, so whoever asked
        // never reads an answer that was not given. A Cancel that cannot be
        // pushed now leaves the dialog open.
        if (isModal() && isDialogKind(m_kind)) {
            if (QPushButton *cancel = cancelButtonIn(m_widget.get())) {
                if (cancel->isEnabled())
                    cancel->click();
                return true;
            }
        }
        Close();
        return true;
    case QEvent::KeyPress: {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        // The window's own key handler comes first; when it returns true, neither the default
        // button nor Qt sees the key.
        const QString key = Keyboard::keyText(*keyEvent);
        if (!key.isEmpty() && runGuarded([&] { return onKeyDown(key); }))
            return true;
        // A palette's default button answers Return, as a dialog's does; a
        // key its focused control takes never gets this far.
        if (m_kind == Kind::FloatingPalette && isReturnKey(*keyEvent)) {
            if (QPushButton *button = defaultButtonIn(m_widget.get())) {
                if (button->isEnabled())
                    button->click();
                return true;
            }
        }
        // A dialog ends through its buttons, not through Qt's Escape.
        return isDialogKind(m_kind) && keyEvent->key() == Qt::Key_Escape;
    }
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Handlers get positions within the content: under a menu bar 24 high, a press at 100 from
        // the window's top arrives as 76.
        const QPoint at = contentWidget()->mapFrom(m_widget.get(), mouse->position().toPoint());
        return runGuarded([&] { return onMouseDown(at.x(), at.y()); });
    }
    default:
        break;
    }
    return false;
}
