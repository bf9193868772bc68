/*
 * Loads the text's style runs into a bank and supplies the measuring and line-advance arithmetic
 * that layout and drawing share. The measurer keeps the style set last, so setRunStyle or
 * setMeasureStyle must come before myStringWidth or drawnExtent. Sizes enter the bank with the
 * print offset already added, and setRunStyle, getMaxPointSize and advancedY carry them on to the
 * pen position.
 */
#include "printing/printJob.h"

#include "core/GlobalsModule.h"
#include "core/PrintGlobals.h"
#include "core/progressWindow.h"
#include "platform/MsgBox.h"
#include "platform/StyledText.h"
#include "printing/printMeasure.h"
#include "printing/PrintSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Far beyond any paper, yet far from overflowing an int when added to.
constexpr int kFarPoints = 1 << 30;

int clampedInt(qint64 value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(value);
}

// A run's size as the bank holds it: the print size offset added.
int bankedSize(int size)
{
    // Added in 64 bits, so the sum cannot overflow before it is clamped; size 12 with an offset of
    // -2 gives 10.
    return clampedInt(qint64(size) + gAutoReduce);
}

} // namespace

PrintJob::PrintJob(PrintMeasurer &measurer) : m_measurer(measurer)
{
}

bool PrintJob::buildStyleBank2()
{
    if (!gTheStyledText) {
        MsgBox(QStringLiteral("Can't preview."));
        return false;
    }
    const StyledText &styled = *gTheStyledText;
    const int n = styled.StyleRunCount();
    std::optional<ProgressScope> progress;
    if (n > 250) {
        progress.emplace(QStringLiteral("Loading styleruns..."), QString(), n);
        if (progressTrace)
            *progressTrace << QStringLiteral("start Loading styleruns... %1").arg(n);
    }
    // One slot more than there are runs, since slot 0 is unused. layOut takes its run count from
    // the size of STBold, so a shorter text must also shrink the lists.
    STBold.resize(n + 1);
    STItalic.resize(n + 1);
    STUnderline.resize(n + 1);
    STFont.resize(n + 1);
    STSize.resize(n + 1);
    STColor.resize(n + 1);
    STStartChar.resize(n + 1);
    for (int k = 1; k <= n; ++k) {
        if (progress && k % 250 == 0) {
            const QString label = QStringLiteral("Stylerun: ") + QString::number(k);
            progress->update(label, 250);
            if (progressTrace)
                *progressTrace << QStringLiteral("step ") + label;
            // Stop only sets the flag: the loop still fills the bank, and layOut reads the flag
            // afterwards and lays out no run.
            if (progress->stopRequested())
                stopped = true;
        }
        const StyleRun run = styled.StyleRun(k - 1);
        STStartChar[k] = styled.StyleRunRange(k - 1).StartPos;
        STFont[k] = run.Font();
        STUnderline[k] = run.Underline();
        STItalic[k] = run.Italic();
        STBold[k] = run.Bold();
        STSize[k] = bankedSize(run.Size());
        STColor[k] = run.TextColor();
    }
    if (progress) {
        progress->stop();
        if (progressTrace)
            *progressTrace << QStringLiteral("stop");
    }
    return true;
}

int PrintJob::pointsOf(double width) const
{
    double whole = std::floor(width);
    // Written as a negation so that NaN, as well as a negative width, becomes 0.
    if (!(whole >= 0))
        whole = 0;
    if (whole > kFarPoints)
        whole = kFarPoints;
    int w = int(whole);
    // The 2% is added after the fraction is dropped: 60.9 becomes 60, then 61.2, then 61.
    // drawnExtent widens first and rounds up, giving 63.
    if (m_measurer.widened())
        w = int(double(w) + double(w) * 0.02);
    return w;
}

int PrintJob::myStringWidth(QStringView text)
{
    return pointsOf(m_measurer.width(text));
}

int PrintJob::drawnExtent(QStringView text)
{
    double width = m_measurer.width(text);
    if (m_measurer.widened())
        width *= 1.02;
    const double whole = std::ceil(width);
    if (!(whole >= 0))
        return 0;
    return whole > kFarPoints ? kFarPoints : int(whole);
}

int PrintJob::getMaxPointSize(int pageIndex, int lineIndex) const
{
    // Slot 0 and missing pages or lines count as size 0, which moves the pen by nothing.
    if (pageIndex < 1 || pageIndex >= pages.size() || !pages[pageIndex])
        return 0;
    const auto &lines = pages[pageIndex]->lines;
    if (lineIndex < 1 || lineIndex >= lines.size() || !lines[lineIndex])
        return 0;
    const QList<int> &sizes = lines[lineIndex]->fontSize;
    int m = 0;
    for (qsizetype k = 1; k < sizes.size(); ++k) {
        // A piece below 1 point is drawn, and so advanced, as 1 point.
        const int size = sizes[k] < 1 ? 1 : sizes[k];
        if (size > m)
            m = size;
    }
    return m;
}

QString PrintJob::nthFieldFast(QString &text, QChar separator)
{
    const qsizetype p = text.indexOf(separator);
    // Without a separator the text is returned but not removed, so a caller cannot wait for it to
    // become empty: "a,b" yields "a", then "b" on every later call.
    if (p < 0)
        return text;
    QString field = text.left(p);
    text.remove(0, p + 1);
    return field;
}

void PrintJob::setRunStyle(int run, PrintSurface *surface)
{
    // A run outside the bank leaves the previous style in force.
    if (run < 1 || run >= STBold.size())
        return;
    setMeasureStyle(STFont[run], STSize[run], STBold[run], STItalic[run], STUnderline[run], STColor[run],
                    surface);
}

void PrintJob::setMeasureStyle(const QString &font, int size, bool bold, bool italic, bool underline,
                               const Color &color, PrintSurface *surface)
{
    m_measurer.setStyle(font, size, bold, italic);
    if (surface)
        surface->setStyle(font, size, bold, italic, underline, color);
}

double PrintJob::lineLeading()
{
    const double leading = gTheLeading;
    return leading >= 0.5 && leading <= 5 ? leading : 1.2;
}

int PrintJob::advancedY(int y, int maxSize)
{
    // The fraction is lost on each line: y 72 with size 12 and spacing 1.2 gives 86.4, hence 86.
    double moved = std::floor(double(y) + double(maxSize) * lineLeading());
    if (moved > kFarPoints)
        moved = kFarPoints;
    if (moved < -kFarPoints)
        moved = -kFarPoints;
    return int(moved);
}

int PrintJob::largestPrintSize()
{
    // Reads the styled text itself, so it works before the bank is built.
    if (!gTheStyledText)
        return 0;
    const int n = gTheStyledText->StyleRunCount();
    int largest = 0;
    for (int k = 0; k < n; ++k)
        largest = std::max(largest, bankedSize(gTheStyledText->StyleRun(k).Size()));
    return largest;
}
