#include "scripting/scriptWindowWidth.h"

#include <QFontMetrics>
#include <QStringView>

namespace {

// Far more units than any screen holds at any size; a longer line is
// measured by this much of its start.
constexpr qsizetype kMeasuredUnits = 4096;

} // namespace

int scriptWindowWidth(int widestLine, int available)
{
    const int width = widestLine + kWidthMargin;
    return available - 50 < width ? available - 100 : width;
}

int widestLineWidth(const QString &text, const QFontMetrics &metrics, int enough)
{
    int widest = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start <= n) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = n;
        QStringView line = QStringView(text).mid(start, end - start);
        if (line.size() > kMeasuredUnits)
            line = line.left(kMeasuredUnits);
        widest = qMax(widest, metrics.horizontalAdvance(line.toString()));
        if (widest > enough)
            return widest;
        start = end + 1;
    }
    return widest;
}
