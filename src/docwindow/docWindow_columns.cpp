#include "docwindow/docWindow.h"

#include "core/applicationResources.h"
#include "core/GlobalsModule.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/EditField.h"
#include "platform/Graphics.h"
#include "platform/Listbox.h"
#include "platform/MouseCursor.h"
#include "platform/Picture.h"
#include "platform/Sound.h"
#include "text/canvasIconClass.h"

#include <algorithm>
#include <QFrame>
#include <QPalette>

namespace {

// The section list never gets narrower than this.
constexpr int kMinColumn = 122;
// The text area never gets narrower than this, whatever column a document
// stored on a wider screen asks for: below it the text all but disappears.
constexpr int kMinTextWidth = 120;
// A release sooner than this after the press is a click, not a drag.
constexpr qint64 kClickTicks = 10;
// The text area starts this far right of the column and stops this far
// inside the window's right edge.
constexpr int kTextOffset = 15;
constexpr int kTextRightMargin = 5;
// The guides stand this far left and right of the column.
constexpr int kGuideLeft = -6;
constexpr int kGuideRight = 10;
constexpr int kGuideWidth = 2;

void moveLeftBy(QWidget *control, int d)
{
    control->move(control->x() + d, control->y());
}

// The two drag guides, shown over the other controls at column, or hidden
// when placed at none; guideColumn remembers where they stand.
void placeDragGuides(const docWindow &w, std::optional<int> &guideColumn,
                     const std::array<std::unique_ptr<QFrame>, 2> &guides, std::optional<int> column)
{
    guideColumn = column;
    const int offsets[] = {kGuideLeft, kGuideRight};
    for (size_t i = 0; i < guides.size(); ++i) {
        QFrame *guide = guides[i].get();
        if (!column) {
            guide->hide();
            continue;
        }
        guide->setGeometry(*column + offsets[i], w.moveBar->Top(), kGuideWidth, w.moveBar->Height() - 2);
        guide->raise();
        guide->show();
    }
}

} // namespace

void docWindow::createSplitter()
{
    moveBar = std::make_unique<Canvas>(contentWidget());
    moveBar->setBounds(139, 59, 12, 362);
    setControlLocks(moveBar->widget(), true, true, false, true);
    moveBar->onMouseEnter = [this] { moveBar_MouseEnter(); };
    moveBar->onMouseExit = [this] { moveBar_MouseExit(); };
    moveBar->onMouseUp = [this](int x, int y) { moveBar_MouseUp(x, y); };
    moveBar->onMouseDrag = [this](int x, int y) { moveBar_MouseDrag(x, y); };
    moveBar->onMouseDown = [this](int x, int y) { return moveBar_MouseDown(x, y); };
    moveBar->onPaint = [this](Graphics &g) {
        if (!iDragButton)
            return;
        g.DrawPicture(*iDragButton, -2, (moveBar->Height() - iDragButton->Height()) / 2);
    };

    // The guides are thin bars of the dark bevel colour over every control,
    // shown only while a drag wants them.
    for (std::unique_ptr<QFrame> &guide : m_guides) {
        guide = std::make_unique<QFrame>(contentWidget());
        guide->setFrameShape(QFrame::NoFrame);
        guide->setAutoFillBackground(true);
        QPalette palette = guide->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
        guide->setPalette(palette);
        guide->setAttribute(Qt::WA_TransparentForMouseEvents);
        guide->hide();
    }
}

void docWindow::adjustColumns(int column)
{
    if (!listCollapsed) {
        const int width = windowWidth();
        // The upper bound first, so the lower one wins in a window too narrow
        // for both; the smallest window leaves room for both.
        column = std::min(column, width - kTextRightMargin - kTextOffset - kMinTextWidth);
        column = std::max(column, kMinColumn);
        QWidget *list = topicsList->widget();
        list->resize(column - list->x() - 2, list->height());
        moveBar->setLeft(column);
        QWidget *text = wpText->widget();
        const int textLeft = column + kTextOffset;
        text->setGeometry(textLeft, text->y(), width - textLeft - kTextRightMargin, text->height());
        oldColumn = column;
    }
    Refresh();
}

void docWindow::changeCollapsedState()
{
    int d = topicsList->widget()->width();
    if (listCollapsed)
        d = -d;
    if (gClickSound) {
        if (const std::shared_ptr<Sound> click = Click())
            click->Play();
    }
    moveLeftBy(topicsList->widget(), d);
    for (const auto &button : sectionCanvas)
        moveLeftBy(button->widget(), d);
    moveLeftBy(moveBar->widget(), d);
    QWidget *text = wpText->widget();
    text->setGeometry(text->x() + d, text->y(), text->width() - d, text->height());
}

void docWindow::moveBar_Open()
{
    oldColumn = oldX = moveBar->Left();
}

void docWindow::moveBar_MouseEnter()
{
    if (listCollapsed) {
        moveBar->setMouseCursor(fingerCursor());
        drawInfo(QStringLiteral("Click to show the Section List."));
    } else {
        moveBar->setMouseCursor(moveColumnCursor());
        drawInfo(QStringLiteral("Drag to change width of section list. Click to hide the Section List."));
    }
}

void docWindow::moveBar_MouseExit()
{
    moveBar->setMouseCursor(MouseCursor::Arrow());
    drawInfo(QString());
}

bool docWindow::moveBar_MouseDown(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    clickTime = Application::Ticks();
    return true;
}

void docWindow::moveBar_MouseDrag(int x, int y)
{
    Q_UNUSED(y)
    // The column follows the pointer itself, wherever the splitter was grabbed.
    const int p = moveBar->Left() + x;
    if (p == oldX || listCollapsed)
        return;
    int c = std::max(p, kMinColumn);
    // Half an odd width rounds down, so the guides never pass the middle.
    const int half = windowWidth() / 2;
    if (c > half)
        c = half;
    placeDragGuides(*this, m_guideColumn, m_guides, c);
    oldColumn = oldX = c;
}

void docWindow::moveBar_MouseUp(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    const qint64 held = Application::Ticks() - clickTime;
    // Whatever the release does, the guides of the drag have done their work.
    placeDragGuides(*this, m_guideColumn, m_guides, std::nullopt);
    if (held < kClickTicks) {
        listCollapsed = !listCollapsed;
        changeCollapsedState();
        // The splitter moved with the list, under the pointer still, and
        // now does the other thing.
        moveBar_MouseEnter();
    } else if (!listCollapsed) {
        adjustColumns(oldColumn);
    }
}
