#include "platform/roundRects.h"

#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QImage>
#include <QPainter>

namespace {

// The shape is drawn on a clear picture of its own and laid over the
// graphics, whose painter is not lent out.
void drawRounded(Graphics &g, int x, int y, int width, int height, int ovalWidth, int ovalHeight, bool fill)
{
    if (width <= 0 || height <= 0)
        return;
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor colour = g.ForeColor().ToQColor();
        // A one-pixel outline runs through the middle of its pixels.
        const QRectF shape = fill ? QRectF(0, 0, width, height) : QRectF(0.5, 0.5, width - 1, height - 1);
        if (fill) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
        } else {
            p.setPen(QPen(colour, 1));
            p.setBrush(Qt::NoBrush);
        }
        p.drawRoundedRect(shape, ovalWidth / 2.0, ovalHeight / 2.0);
    }
    g.DrawPicture(Picture(image), x, y);
}

} // namespace

void FillRoundRect(Graphics &g, int x, int y, int width, int height, int ovalWidth, int ovalHeight)
{
    drawRounded(g, x, y, width, height, ovalWidth, ovalHeight, true);
}

void DrawRoundRect(Graphics &g, int x, int y, int width, int height, int ovalWidth, int ovalHeight)
{
    drawRounded(g, x, y, width, height, ovalWidth, ovalHeight, false);
}
