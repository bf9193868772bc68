/*
 * Paints wrapped text and the warning icon through the Graphics it is given.
 */
#include "platform/drawingFunctions.h"

#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/wordWrap.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QStringList>
#include <QStyle>

namespace {

constexpr int kCautionIconSize = 32;

} // namespace

void DrawWrappedString(Graphics &g, const QString &text, int x, int baselineY, int wrapWidth)
{
    if (text.isEmpty())
        return;
    // The widths come from the font set in g when the call is made, so the caller sets the font
    // first.
    const QFontMetrics metrics(g.font());
    int baseline = baselineY;
    for (const QString &paragraph : text.split(QChar(13))) {
        for (const QString &line : wrapWords(paragraph, metrics, wrapWidth)) {
            g.DrawString(line, x, baseline);
            baseline += metrics.lineSpacing();
        }
    }
}

void DrawCautionIcon(Graphics &g, int x, int y)
{
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const Picture picture(icon.pixmap(kCautionIconSize, kCautionIconSize).toImage());
    // A style without such an icon gives an empty pixmap, and then nothing is drawn.
    if (picture.Width() > 0)
        g.DrawPicture(picture, x, y, kCautionIconSize, kCautionIconSize);
}
