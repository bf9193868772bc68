#include "printing/printJob.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_dates.h"
#include "core/PrintGlobals.h"
#include "platform/Date.h"
#include "platform/textFunctions.h"
#include "printing/headFootParts.h"
#include "printing/printMeasure.h"
#include "printing/PrintSurface.h"

#include <algorithm>

namespace {

// The rows of the header and footer dialog's line sizes, in points.
constexpr int kLeastRuleWeight = 1;
constexpr int kMostRuleWeight = 4;

// A header's date or time in the form of one "dateformats" field; a field
// naming no form shows the fallback form rather than an error text.
QString headerDateOrTime(int field, int fallbackCode, const Date &now)
{
    const int code = dateFormatCode(gDefaultDateFormats, field);
    return returnDateOrTime(code >= 0 && code <= 4 ? code : fallbackCode, now);
}

std::shared_ptr<pSnippetClass> definition(int index)
{
    return index < gPrintHeadFoot.size() ? gPrintHeadFoot.at(index) : nullptr;
}

bool showsTotal(int index, bool used)
{
    const auto d = definition(index);
    return used && d && !d->s.isEmpty() && d->s.at(0).contains(QLatin1String("##"));
}

bool isLetterToken(QChar c)
{
    switch (c.unicode()) {
    case 'd':
    case 'D':
    case 't':
    case 'T':
    case 'p':
    case 'P':
        return true;
    default:
        return false;
    }
}

} // namespace

// The tokens are read in one pass over the definition's own text. A "#"
// before a date, time or page token is only a "#" (the token takes the sign
// after it), so "##p" on page 3 reads "#3"; any other pair of signs is the
// page total; "#s" comes last in rank, so "##s" is the total and an "s".
QString PrintJob::expandTokens(const QString &text, int page, bool header, const Date &now) const
{
    const QString date = header ? headerDateOrTime(1, 2, now) : now.ShortDate();
    const QString time = header ? headerDateOrTime(3, 4, now) : now.ShortTime();

    QString out;
    out.reserve(text.size() + 32);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('#') || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar next = text.at(i + 1);
        switch (next.unicode()) {
        case 'd':
        case 'D':
            out += date;
            break;
        case 't':
        case 'T':
            out += time;
            break;
        case 'p':
        case 'P':
            out += QString::number(page);
            break;
        case 's':
        case 'S':
            out += defaultSection;
            break;
        case '#':
            if (i + 2 < n && isLetterToken(text.at(i + 2))) {
                out += c;
                continue;
            }
            out += QString::number(totalPages);
            break;
        default:
            out += c;
            continue;
        }
        ++i;
    }
    return out;
}

int PrintJob::ruleWeight(int lineWeight)
{
    return std::clamp(lineWeight, kLeastRuleWeight, kMostRuleWeight);
}

namespace {

void drawHeadOrFoot(PrintJob &job, PrintSurface &g, int page, bool header)
{
    const auto d = definition(header ? 0 : 1);
    job.x = job.leftMargin;
    if (!d)
        return;
    // A size below 1 point is drawn as 1 point, and placed as it is drawn.
    const int size = std::max(d->fontSize.value(0), 1);
    job.setMeasureStyle(d->fontName.value(0), size, d->fontBold.value(0), d->fontItalic.value(0),
                        d->fontUnderline.value(0), d->fontColor.value(0), &g);

    // One line of the definition's size centred in its margin.
    job.y = header ? (job.topMargin - size) / 2 + size
                   : job.topMargin + job.pageHeight + (job.bottomMargin - size) / 2 + size;

    const QString text = job.expandTokens(d->s.value(0), page, header, Date());
    if (!text.isEmpty()) {
        // Widths taken up to whole points, so that parts a blank apart on the
        // layout are at least a blank apart on the page.
        const auto measure = [&job](QStringView part) { return job.drawnExtent(part); };
        for (const PlacedPart &part :
             placeHeadFootParts(text.split(QLatin1Char('\t')), job.pageWidth, measure))
            g.drawString(part.text, job.leftMargin + part.x, job.y);
    }

    if (d->line) {
        const int weight = PrintJob::ruleWeight(d->lineWeight);
        const int ruleY = header ? job.y + weight + 2 : job.y - size - weight - 2;
        g.drawRule(job.leftMargin, job.leftMargin + job.pageWidth, ruleY, weight, Color());
    }
    job.x = job.leftMargin;
}

} // namespace

void PrintJob::drawHeader(PrintSurface &g, int page)
{
    drawHeadOrFoot(*this, g, page, true);
}

void PrintJob::drawFooter(PrintSurface &g, int page)
{
    drawHeadOrFoot(*this, g, page, false);
}

bool PrintJob::needTwoLoops()
{
    return showsTotal(0, gUseHeader) || showsTotal(1, gUseFooter);
}

void PrintJob::drawLine(PrintSurface &g, int pageIndex, int lineIndex)
{
    x = leftMargin;
    if (pageIndex < 1 || pageIndex >= pages.size() || !pages.at(pageIndex))
        return;
    const auto &lines = pages.at(pageIndex)->lines;
    if (lineIndex < 1 || lineIndex >= lines.size() || !lines.at(lineIndex))
        return;
    pSnippetClass &line = *lines.at(lineIndex);
    const int n = int(line.fontBold.size()) - 1;
    // A line whose runs disagree in length is drawn as far as all of them go.
    const int runs = std::min({n, int(line.fontName.size()) - 1, int(line.fontSize.size()) - 1,
                               int(line.fontColor.size()) - 1, int(line.fontItalic.size()) - 1,
                               int(line.fontUnderline.size()) - 1, int(line.s.size()) - 1});
    if (runs < 1)
        return;

    auto style = [&](int j) {
        setMeasureStyle(line.fontName.at(j), line.fontSize.at(j), line.fontBold.at(j), line.fontItalic.at(j),
                        line.fontUnderline.at(j), line.fontColor.at(j), &g);
    };

    // The first run that begins with the centring code centres the whole
    // line; the code itself is neither measured nor drawn.
    int centred = 0;
    for (int i = 1; i <= runs; ++i) {
        if (line.s.at(i).left(3).toUpper() == QLatin1String("<C>")) {
            centred = i;
            break;
        }
    }
    auto runText = [&](int j) {
        return j == centred ? QStringView(line.s.at(j)).mid(3) : QStringView(line.s.at(j));
    };
    if (centred > 0) {
        int total = 0;
        for (int j = 1; j <= runs; ++j) {
            style(j);
            total += myStringWidth(runText(j));
        }
        x = leftMargin + (pageWidth - total) / 2;
    }

    // The same advance the layout gave the line, so it lands on the
    // baseline the pagination assumed.
    y = advancedY(y, getMaxPointSize(pageIndex, lineIndex));

    for (int j = 1; j <= runs; ++j) {
        style(j);
        const QStringView text = runText(j);
        if (!text.isEmpty())
            g.drawString(text.toString(), x, y);
        x += myStringWidth(text);
    }

    // The code reads in capitals once drawn, as a repaint finds it.
    if (centred > 0)
        line.s[centred].replace(0, 3, QStringLiteral("<C>"));
}
