/*
 * Builds the help window's controls, connects their events to the window's methods, and handles
 * the splitter, the arrow keys and closing. The constructor sizes the window before it places the
 * controls. Splitter drags are limited in the drag handler and then laid out by helpAdjustColumns,
 * which also records the divider's position for the mouse release. An event filter lets the window
 * see arrow keys before the list, the page or the Find button does.
 */
#include "help/helpWindowWeb.h"

#include "core/menuItems.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/EditField.h"
#include "platform/Graphics.h"
#include "platform/GroupBox.h"
#include "platform/HTMLViewer.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"
#include "platform/MouseCursor.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QPalette>
#include <QTextBrowser>
#include <QWidget>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int kDesignWidth = 600;
constexpr int kDesignHeight = 400;
constexpr int kMinWidth = 400;
constexpr int kMinHeight = 300;
constexpr int kMaxSize = 32000;
// The divider never goes left of this, nor nearer the right edge than
// kRightRoom, while it is dragged; the right limit wins where they cross.
constexpr int kMinColumn = 100;
constexpr int kRightRoom = 300;
// The list's left edge, and the room between the divider and the page, and
// between the page and the window's right edge.
constexpr int kListLeft = 13;
constexpr int kListGap = 2;
// Counted from the splitter's left edge, so it covers the splitter's own 12 pixels and a gap of 3.
constexpr int kViewerOffset = 15;
constexpr int kViewerRightMargin = 15;
// The grip: three light-and-dark line pairs this long, centred on the splitter.
constexpr int kGripLength = 20;

// Makes the one-character string in which a key arrives; the find field uses it for codes 13 and 3
// too.
QString arrowKey(int code)
{
    return QString(QChar(code));
}

// The size is tested first because at(0) may not be called on an empty string.
bool isArrowKey(const QString &key)
{
    return key.size() == 1 && key.at(0).unicode() >= 28 && key.at(0).unicode() <= 31;
}

} // namespace

helpWindowWeb::helpWindowWeb() : Window(Kind::Document)
{
    setTitle(QStringLiteral("Help Window"));
    // The part of the window's height that is not content. The height limits and the design height
    // include it, so with a bar of 22 the window is made 422 high and the content gets its full
    // 400.
    const int bar = Height() - contentHeight();
    setMinWidth(kMinWidth);
    setMinHeight(kMinHeight + bar);
    setMaxWidth(kMaxSize);
    setMaxHeight(kMaxSize + bar);
    setWidth(kDesignWidth);
    setHeight(kDesignHeight + bar);
    // The bounds in here are written for a content area of 600 by 400, so the size has to be set
    // first. The search box, for one, ends at 13 + 575 = 588 and 333 + 55 = 388, leaving 12 pixels
    // on both sides.
    _CreateControls0();
}

helpWindowWeb::~helpWindowWeb() = default;

void helpWindowWeb::_CreateControls0()
{
    QWidget *content = contentWidget();

    topicsList = std::make_unique<Listbox>(content);
    topicsList->widget()->setGeometry(kListLeft, 30, 140, 285);
    setControlLocks(topicsList->widget(), true, true, false, true);
    topicsList->setTextFont(QStringLiteral("Geneva"));
    topicsList->setTextSize(0);
    topicsList->setRequiresSelection(true);
    topicsList->onDoubleClick = [this] { topicsList_DoubleClick(); };
    topicsList->onChange = [this] { topicsList_Change(); };
    topicsList->onExpandRow = [this](int row) { topicsList_ExpandRow(row); };

    GroupBox1 = std::make_unique<GroupBox>(content);
    GroupBox1->widget()->setGeometry(13, 333, 575, 55);
    setControlLocks(GroupBox1->widget(), true, false, true, true);
    GroupBox1->setCaption(QStringLiteral("Search Help"));
    // The find field and button are children of the content and not of this box, so they do not
    // inherit its bold font. They are created after it and therefore lie above it.
    QFont bold = GroupBox1->widget()->font();
    bold.setBold(true);
    GroupBox1->widget()->setFont(bold);

    findEdit = std::make_unique<EditField>(content);
    findEdit->widget()->setGeometry(20, 356, 425, 22);
    setControlLocks(findEdit->widget(), true, false, true, true);
    findEdit->setTextFont(QStringLiteral("Geneva"));
    findEdit->setTextSize(0);
    findEdit->setMultiLine(false);
    findEdit->onTextChange = [this] { findEdit_TextChange(); };
    findEdit->onGotFocus = [this] { findEdit_GotFocus(); };
    findEdit->onLostFocus = [this] { findEdit_LostFocus(); };
    // Return in the field presses Find, as in a dialog.
    findEdit->onKeyDown = [this](const QString &key) {
        if (key != arrowKey(13) && key != arrowKey(3))
            return false;
        // The button is created further down; the lambda reads the member only when a key arrives,
        // by which time it exists.
        findButton->Push();
        return true;
    };

    findButton = std::make_unique<PushButton>(content);
    findButton->widget()->setGeometry(458, 356, 118, 20);
    setControlLocks(findButton->widget(), false, false, true, true);
    findButton->setCaption(QStringLiteral("Find"));
    findButton->setDefault(true);
    findButton->onAction = [this] { findButton_Action(); };

    moveBar = std::make_unique<Canvas>(content);
    moveBar->setBounds(154, 30, 12, 285);
    setControlLocks(moveBar->widget(), true, true, false, true);
    moveBar->widget()->setFocusPolicy(Qt::NoFocus);
    moveBar->setEraseBackground(true);
    moveBar->onMouseDrag = [this](int x, int y) { moveBar_MouseDrag(x, y); };
    moveBar->onMouseUp = [this](int x, int y) { moveBar_MouseUp(x, y); };
    moveBar->onMouseEnter = [this] { moveBar_MouseEnter(); };
    moveBar->onMouseExit = [this] { moveBar_MouseExit(); };
    moveBar->onMouseDown = [this](int x, int y) { return moveBar_MouseDown(x, y); };
    moveBar->onPaint = [this](Graphics &g) { moveBar_Paint(g); };

    const auto makeLabel = [content](int index, const QString &caption) {
        auto label = std::make_unique<Label>(content, index);
        label->setCaption(caption);
        label->widget()->setFocusPolicy(Qt::NoFocus);
        return label;
    };
    label0 = makeLabel(0, QStringLiteral("Topics"));
    label0->setBounds(13, 4, 140, 22);
    setControlLocks(label0->widget(), true, true, false, false);

    hViewer = std::make_unique<HTMLViewer>(content);
    hViewer->widget()->setGeometry(168, 30, 420, 285);
    setControlLocks(hViewer->widget(), true, true, true, true);
    hViewer->onStatusChanged = [this](const QString &text) { hViewer_StatusChanged(text); };
    hViewer->onTitleChanged = [this](const QString &title) { hViewer_TitleChanged(title); };
    // Reads the viewer's widget, so it has to come after the viewer is created.
    bindViewerMenus();
    // Close hides the window, as its close box does.
    bindMenuHandler(QStringLiteral("FileClose"), [this](int) {
        Close();
        return true;
    });

    status = std::make_unique<StaticText>(content);
    status->widget()->setGeometry(168, 320, 420, 16);
    setControlLocks(status->widget(), true, false, true, true);
    status->setTextFont(QStringLiteral("SmallSystem"));
    status->setTextSize(0);
    status->setTextColor(Color());

    label1 = makeLabel(1, QStringLiteral("Help Text"));
    label1->setBounds(168, 4, 420, 22);
    setControlLocks(label1->widget(), true, true, true, false);

    // The arrow keys move through the topics wherever the focus is, the find
    // field alone keeping them for itself; the controls would otherwise take
    // them first.
    for (QWidget *control : {topicsList->widget(), hViewer->widget(), findButton->widget()})
        control->installEventFilter(this);
}

void helpWindowWeb::bindViewerMenus()
{
    QWidget *viewer = hViewer->widget();
    bindControlMenuHandler(viewer, QStringLiteral("EditCopy"), [this](int) {
        hViewer->Copy();
        return true;
    });
    bindControlMenuHandler(viewer, QStringLiteral("EditSelectAll"), [this](int) {
        hViewer->SelectAll();
        return true;
    });
    // Copy is offered only while part of the page is selected; Select All needs no selection.
    setControlEnableMenuItems(viewer, [this] {
        EditCopy()->setEnabled(hViewer->hasSelection());
        EditSelectAll()->setEnabled(true);
    });
    // A page cannot be changed: these take the command and do nothing.
    for (const char *name : {"EditCut", "EditPaste", "EditClear"})
        bindControlMenuHandler(viewer, QString::fromLatin1(name), [](int) { return true; });
}

void helpWindowWeb::onEnableMenuItems()
{
    FileClose()->setEnabled(true);
}

void helpWindowWeb::onOpen()
{
    moveBar_Open();
}

bool helpWindowWeb::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses on the watched controls are decided here: an arrow key goes to Event_KeyDown,
    // whose result says whether the control still gets it, and other keys go on to the control.
    // Keys sent to the window's own widget are left to the base class.
    if (event->type() == QEvent::KeyPress && watched != widget()) {
        const QString key = Keyboard::keyText(*static_cast<QKeyEvent *>(event));
        if (isArrowKey(key))
            return Event_KeyDown(key);
        return false;
    }
    return Window::eventFilter(watched, event);
}

bool helpWindowWeb::onKeyDown(const QString &key)
{
    return Event_KeyDown(key);
}

// Returning true refuses the close, so the window object survives, merely hidden. When the program
// quits, false lets it close for good and nothing needs releasing first.
bool helpWindowWeb::onCancelClose(bool appQuitting)
{
    if (appQuitting)
        return false;
    // The window keeps its topics and page for the next time it is shown;
    // the search texts, which are most of what a folder of pages costs, go
    // until someone searches again.
    Hide();
    // This has to come before malloc_trim, which can hand back only memory that is already free.
    m_pages.releaseSearchTexts();
#ifdef __GLIBC__
    // Texts of a few megabytes come from the heap, which keeps what is freed
    // for the next allocation unless asked to hand it back.
    malloc_trim(0);
#endif
    return true;
}

// ---- Splitter ---------------------------------------------------------

void helpWindowWeb::moveBar_Open()
{
    // A press and release without a drag lays the columns out at m_oldColumn. If that were still
    // 0, the list's width would come out as 0 - 13 - 2 = -15.
    m_oldColumn = m_oldX = moveBar->Left();
}

void helpWindowWeb::moveBar_MouseEnter()
{
    moveBar->setMouseCursor(std::make_shared<MouseCursor>(Qt::SplitHCursor));
}

void helpWindowWeb::moveBar_MouseExit()
{
    moveBar->setMouseCursor(MouseCursor::Arrow());
}

bool helpWindowWeb::moveBar_MouseDown(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    return true;
}

// x is measured from the splitter's left edge, so adding Left() gives the pointer's place in the
// content, and the splitter's edge moves there. With the splitter at 154 and x at -80, the sum 74
// is raised to 100. In a content 600 wide the right limit is 300; at 400 wide both limits are 100
// and the divider cannot move.
void helpWindowWeb::moveBar_MouseDrag(int x, int y)
{
    Q_UNUSED(y)
    int d = moveBar->Left() + x;
    if (d < kMinColumn)
        d = kMinColumn;
    if (d > contentWidth() - kRightRoom)
        d = contentWidth() - kRightRoom;
    m_oldColumn = m_oldX = d;
    helpAdjustColumns(d);
}

// The release point is ignored because it has not been limited; m_oldColumn holds the last
// position the drag allowed.
void helpWindowWeb::moveBar_MouseUp(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    helpAdjustColumns(m_oldColumn);
}

void helpWindowWeb::moveBar_Paint(Graphics &g)
{
    const QPalette palette = moveBar->widget()->palette();
    const Color light = Color::FromQColor(palette.color(QPalette::Light));
    const Color dark = Color::FromQColor(palette.color(QPalette::Dark));
    // For a height of 285 this is 142 - 10 = 132, so the lines run from 132 to 152. The light ones
    // stand at 2, 4 and 6, with a dark one directly right of each.
    const int m = g.Height() / 2 - kGripLength / 2;
    for (int i = 1; i <= 3; ++i) {
        g.setForeColor(light);
        g.DrawLine(2 * i, m, 2 * i, m + kGripLength);
        g.setForeColor(dark);
        g.DrawLine(2 * i + 1, m, 2 * i + 1, m + kGripLength);
    }
}

// Takes x as it is, so a caller has to limit it first. Only left edges and widths change; tops and
// heights stay. With x at 200 in a content 600 wide, the list becomes 200 - 13 - 2 = 185 wide, and
// the page starts at 215 and is 600 - 215 - 15 = 370 wide.
void helpWindowWeb::helpAdjustColumns(int x)
{
    QWidget *list = topicsList->widget();
    list->resize(x - list->x() - kListGap, list->height());
    label0->widget()->resize(list->width(), label0->widget()->height());
    moveBar->setLeft(x);
    QWidget *viewer = hViewer->widget();
    const int viewerLeft = x + kViewerOffset;
    viewer->setGeometry(viewerLeft, viewer->y(), contentWidth() - viewerLeft - kViewerRightMargin,
                        viewer->height());
    // The caption and the status line copy the page's new left edge and width, so the page has to
    // be placed before them.
    for (QWidget *below : {label1->widget(), status->widget()})
        below->setGeometry(viewer->x(), below->y(), viewer->width(), below->height());
    // Kept here as well as in the drag handler, so that a call from elsewhere is not undone by the
    // next mouse release.
    m_oldColumn = x;
    Refresh();
}
