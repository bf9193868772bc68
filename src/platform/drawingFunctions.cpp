#include "platform/drawingFunctions.h"

#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QStringList>
#include <QStyle>

namespace {

constexpr int kCautionIconSize = 32;

// The lines of one paragraph, each as many whole words as fit.
QStringList wrapParagraph(const QString &paragraph, const QFontMetrics &metrics, int wrapWidth)
{
    QStringList lines;
    QString line;
    for (const QString &word : paragraph.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > wrapWidth) {
            lines.append(line);
            line = word;
        } else {
            line = longer;
        }
    }
    lines.append(line);
    return lines;
}

} // namespace

void DrawWrappedString(Graphics &g, const QString &text, int x, int baselineY, int wrapWidth)
{
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(g.font());
    int baseline = baselineY;
    for (const QString &paragraph : text.split(QChar(13))) {
        for (const QString &line : wrapParagraph(paragraph, metrics, wrapWidth)) {
            g.DrawString(line, x, baseline);
            baseline += metrics.lineSpacing();
        }
    }
}

void DrawCautionIcon(Graphics &g, int x, int y)
{
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const Picture picture(icon.pixmap(kCautionIconSize, kCautionIconSize).toImage());
    if (picture.Width() > 0)
        g.DrawPicture(picture, x, y, kCautionIconSize, kCautionIconSize);
}
