/*
 * Runs one layout routine either to print or only to count, and handles the turn from one page to
 * the next. A page turn draws the footer of the page being left, moves on the section and number,
 * asks the surface for a new sheet, then draws the header. Numbers and sections advance in both
 * modes, while sheets and edges need the print sink and a page in range.
 */
#include "printing/printJob.h"

#include "core/GlobalsModule.h"
#include "core/PrintGlobals.h"
#include "printing/PrintSurface.h"

#include <QElapsedTimer>

namespace {

bool definitionShows(int which)
{
    const auto &definition = gPrintHeadFoot.value(which);
    return definition && !definition->s.value(0).isEmpty();
}

} // namespace

namespace {

std::function<qint64()> &testClock()
{
    static std::function<qint64()> clock;
    return clock;
}

} // namespace

qint64 PrintJob::clockMilliseconds()
{
    if (testClock())
        return testClock()();
    // Shared by all calls and started by the first, so only differences between readings mean
    // anything.
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

void PrintJob::setTestClock(std::function<qint64()> clock)
{
    testClock() = std::move(clock);
}

void PrintJob::printDoc(PrintSurface &g, bool reallyPrint)
{
    layOut(reallyPrint ? Sink::Print : Sink::Count, &g);
}

bool PrintJob::withinPageRange(int page, const PrintSurface &g) const
{
    return g.FirstPage() <= page && page <= g.LastPage();
}

void PrintJob::beginPrintedPage()
{
    // Drawing the footer and the header moves the pen.
    const int keptX = x;
    const int keptY = y;
    // The footer comes before the two updates below because it still needs the old page's number
    // and section.
    drawPageEdge(false, m_pageNumber, m_pageSection);
    m_pageSection = m_waitingSections.takeFirst();
    ++m_pageNumber;
    // When printing pages 2 to 3, reaching page 4 asks for no sheet, draws no header and sets
    // m_done below.
    if (m_sink == Sink::Print && withinPageRange(m_pageNumber, *m_g)) {
        if (printTrace)
            *printTrace << QStringLiteral("sheet %1").arg(m_pageNumber);
        m_g->NextPage();
    }
    drawPageEdge(true, m_pageNumber, m_pageSection);
    x = keptX;
    y = keptY;
    m_pageHasText = false;
    // Nothing after the range's last page is drawn.
    if (m_sink == Sink::Print && m_pageNumber > m_g->LastPage())
        m_done = true;
}

void PrintJob::drawPageEdge(bool header, int page, const QString &section)
{
    if (!definitionShows(header ? 0 : 1) || !(header ? gUseHeader : gUseFooter) || m_sink != Sink::Print ||
        !withinPageRange(page, *m_g))
        return;
    // "#s" names the section in which the page began.
    const QString current = defaultSection;
    defaultSection = section;
    if (printTrace)
        *printTrace << QStringLiteral("%1 %2 %3").arg(header ? u"header" : u"footer").arg(page).arg(section);
    header ? drawHeader(*m_g, page) : drawFooter(*m_g, page);
    defaultSection = current;
    restoreRunStyle();
}
