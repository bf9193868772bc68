/*
 * Runs the page preview: it draws one laid-out page into the picture p and shows that picture on
 * the canvas, centred or scrolled. The navigation buttons change job.currentPage and call
 * displayPage, which draws through the picture surface and then invalidates the canvas;
 * Preview_Paint just copies the finished picture. Scrolling therefore draws no page again, it
 * moves the origin at which the picture is painted.
 */
#include "printing/PrintDialog.h"

#include "core/GlobalsModule.h"
#include "core/PrintGlobals.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/Picture.h"
#include "platform/ScrollBar.h"
#include "platform/StaticText.h"
#include "printing/PrintSurface.h"

#include <algorithm>
#include <QImage>

namespace {

constexpr int kOptionStep = 10;
const Color kButtonGrey = Color::FromInteger(0xC8C8C8);
const Color kButtonHighlight = Color::FromInteger(0xFFFFFF);

// The text of element 0 of the pair's definition; empty when it has none.
QString definitionText(int which)
{
    if (which >= gPrintHeadFoot.size() || !gPrintHeadFoot[which] || gPrintHeadFoot[which]->s.isEmpty())
        return {};
    return gPrintHeadFoot[which]->s[0];
}

} // namespace

QSize PrintDialog::pictureSize() const
{
    // The size is in points, not pixels. Without a picture it is a default QSize, which Qt makes
    // -1 by -1.
    if (!p)
        return {};
    return p->colorPlane().deviceIndependentSize().toSize();
}

void PrintDialog::showCurrentPageLabel()
{
    LabelPage->setText(QStringLiteral("Page %1 of %2").arg(job.currentPage).arg(job.totalPages));
}

// Drawn whole, without a turn of the event loop between lines: nothing else
// may draw into the picture or move the pen while a page is drawn.
void PrintDialog::displayPage(PrintSurface &g, int n)
{
    if (!gPrintPreview)
        return;
    LabelPage->setText(QStringLiteral("Page %1 of %2").arg(n).arg(job.totalPages));
    g.clear();
    // Pages count from 1. A number with no page behind it leaves the surface blank, since clear
    // has already run.
    if (n < 1 || n >= job.pages.size() || !job.pages[n])
        return;
    if (n < job.sectionList.size())
        job.defaultSection = job.sectionList[n];
    if (!definitionText(0).isEmpty() && CheckHeader->Value())
        job.drawHeader(g, n);
    // Set after the header, so the body starts at the top margin wherever drawing the header left
    // y. In the loop x goes back to the margin for each line, but y does not.
    job.y = job.topMargin;
    for (int i = 1; i < job.pages[n]->lines.size(); ++i) {
        job.x = job.leftMargin;
        job.drawLine(g, n, i);
    }
    if (!definitionText(1).isEmpty() && CheckFooter->Value())
        job.drawFooter(g, n);
    Preview->Invalidate();
}

void PrintDialog::nextPage()
{
    const int was = job.currentPage;
    // On page 7 of 12 an option step gives 17, which is cut back to 12; on page 12 the number ends
    // up unchanged and nothing is redrawn.
    job.currentPage += Keyboard::OptionGesture() ? kOptionStep : 1;
    if (job.currentPage > job.totalPages)
        job.currentPage = job.totalPages;
    if (job.currentPage != was)
        displayPage(*pictureSurface(), job.currentPage);
}

void PrintDialog::previousPage()
{
    const int was = job.currentPage;
    job.currentPage -= Keyboard::OptionGesture() ? kOptionStep : 1;
    if (job.currentPage < 1)
        job.currentPage = 1;
    if (job.currentPage != was)
        displayPage(*pictureSurface(), job.currentPage);
}

bool PrintDialog::turnTo(int n)
{
    // Refusing the current page spares a redraw. With no pages at all, lastPage asks for 0 and is
    // refused as well.
    if (n < 1 || n > job.totalPages || n == job.currentPage)
        return false;
    job.currentPage = n;
    displayPage(*pictureSurface(), n);
    return true;
}

void PrintDialog::firstPage()
{
    turnTo(1);
}

void PrintDialog::lastPage()
{
    turnTo(job.totalPages);
}

// ---- The preview canvas -----------------------------------------------------

QPoint PrintDialog::pageOrigin() const
{
    // Each direction is settled on its own: a page 300 wide in a canvas of 400 starts at 50 and
    // ignores its scroll bar, while one 600 wide scrolled by 40 starts at -40.
    int h = -horzScrollBar->Value();
    int v = -vertScrollBar->Value();
    const QSize page = pictureSize();
    if (Preview->Width() - page.width() > 1)
        h = (Preview->Width() - page.width()) / 2;
    if (Preview->Height() - page.height() > 1)
        v = (Preview->Height() - page.height()) / 2;
    return {h, v};
}

void PrintDialog::Preview_Paint(Graphics &g)
{
    if (!p)
        return;
    const QPoint origin = pageOrigin();
    g.DrawPicture(*p, origin.x(), origin.y());
}

bool PrintDialog::Preview_MouseWheel(int deltaX, int deltaY)
{
    if (!p)
        return false;
    // A page too little to scroll by whole steps still moves a point a line.
    const auto scroll = [](ScrollBar &bar, int lines) {
        if (lines != 0)
            bar.setValue(bar.Value() + lines * std::max(bar.LineStep(), 1));
    };
    scroll(*horzScrollBar, deltaX);
    scroll(*vertScrollBar, deltaY);
    return true;
}

void PrintDialog::vertScrollBar_ValueChanged()
{
    Preview->Invalidate();
}

void PrintDialog::horzScrollBar_ValueChanged()
{
    Preview->Invalidate();
}

// ---- The navigation buttons -------------------------------------------------

bool PrintDialog::navCanvas_MouseDown(int index)
{
    // One flag serves all the buttons. navCanvas_Paint reads it, so it has to be set before the
    // refresh.
    pressed = true;
    navCanvas[size_t(index)]->Refresh();
    return true;
}

void PrintDialog::navCanvas_MouseUp(int index)
{
    // While a job draws, a click waits for nothing: the page stays as it is.
    if (p && !jobRunning()) {
        switch (index) {
        case 0:
            firstPage();
            break;
        case 1:
            previousPage();
            break;
        case 2:
            nextPage();
            break;
        case 3:
            lastPage();
            break;
        default:
            break;
        }
    }
    // Cleared after the page turn, so the button still counts as pressed while the new page is
    // drawn.
    pressed = false;
    navCanvas[size_t(index)]->Refresh();
}

void PrintDialog::navCanvas_Paint(int index, Graphics &g)
{
    const int w = g.Width();
    const int h = g.Height();
    if (pressed) {
        g.ClearRect(0, 0, w - 1, h - 1);
        g.setForeColor(kButtonGrey);
        g.FillRect(0, 0, w - 1, h - 1);
    } else {
        g.setForeColor(kButtonGrey);
        g.DrawRect(0, 0, w - 1, h - 1);
        g.setForeColor(kButtonHighlight);
        g.DrawLine(1, 1, w - 2, 1);
        g.DrawLine(1, 1, 1, h - 2);
    }
    // The order has to match the cases in navCanvas_MouseUp, or a button would show another one's
    // icon. A null icon leaves just the button's frame.
    const std::shared_ptr<Picture> icons[kNavButtons] = {iFirst, iPrevious, iNext, iLast};
    if (index >= 0 && index < kNavButtons && icons[index])
        g.DrawPicture(*icons[index], 3, 3);
}
