/*
 * Draws shapes, text and pictures with the current colour, pen and font, onto an image or through
 * a lent painter. The shape, text and picture calls check for empty input where it matters and
 * then hand a lambda to paint, which supplies the painter and cleans up after it. Text drawing and
 * text measuring both build their font from the same state, so a width measured before a change of
 * size or emphasis no longer fits what is drawn after it.
 */
#include "platform/Graphics.h"

#include "platform/EditField.h"
#include "platform/Picture.h"
#include "platform/wordWrap.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

// The image is held by pointer, not copied or owned, so it must outlive this object.
Graphics::Graphics(QImage *image) : m_image(image)
{
}

Graphics::Graphics(QPainter *painter, int width, int height)
    : m_painter(painter), m_width(width), m_height(height)
{
}

Graphics::~Graphics() = default;

int Graphics::Width() const
{
    // Without an image the size is the one given with the painter.
    return m_image ? m_image->width() : m_width;
}

int Graphics::Height() const
{
    return m_image ? m_image->height() : m_height;
}

// A painter per drawing on a picture: between drawings the picture's pixels
// can be read and written directly, with no painter holding them.
template <typename Draw> void Graphics::paint(Draw &&draw)
{
    // A lent painter may arrive with antialiasing on, so it is switched off for hard pixel edges;
    // save and restore keep that and the lambda's own changes from reaching the lender.
    if (m_painter) {
        m_painter->save();
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        draw(*m_painter);
        m_painter->restore();
        return;
    }
    if (!m_image || m_image->isNull())
        return;
    // The painter ends with this scope, which releases the image for direct access.
    QPainter painter(m_image);
    draw(painter);
}

QFont Graphics::font() const
{
    // Built afresh on each call, so a changed setting counts from the next drawing or measurement.
    QFont f = drawingFont(m_textFont, m_textSize);
    f.setBold(m_bold);
    f.setItalic(m_italic);
    f.setUnderline(m_underline);
    return f;
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    paint([&](QPainter &p) { p.fillRect(x, y, width, height, m_foreColor.ToQColor()); });
}

void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // Four bands of the pen's width, so a wide pen still stays inside.
    const int pen = std::min({m_penWidth, (width + 1) / 2, (height + 1) / 2});
    // The pen is capped at half the side, rounded up: for 5 by 9 and a pen of 10 it is 3, so the
    // left and right bands overlap and fill the box without leaving it.
    paint([&](QPainter &p) {
        const QColor c = m_foreColor.ToQColor();
        p.fillRect(x, y, width, pen, c);
        p.fillRect(x, y + height - pen, width, pen, c);
        p.fillRect(x, y, pen, height, c);
        p.fillRect(x + width - pen, y, pen, height, c);
    });
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    paint([&](QPainter &p) {
        QPen pen(m_foreColor.ToQColor());
        pen.setWidth(m_penWidth);
        // Square caps carry the line half a pen width past both ends, so the end points are
        // covered too.
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        p.drawLine(x1, y1, x2, y2);
    });
}

void Graphics::FillOval(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    paint([&](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        // With a pen the outline would reach beyond the rectangle.
        p.setPen(Qt::NoPen);
        p.setBrush(m_foreColor.ToQColor());
        p.drawEllipse(QRectF(x, y, width, height));
    });
}

void Graphics::ClearRect(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // Paints opaque white whatever the fore colour is; it does not make pixels transparent.
    paint([&](QPainter &p) { p.fillRect(x, y, width, height, Qt::white); });
}

void Graphics::DrawString(const QString &text, int x, int baselineY)
{
    if (text.isEmpty())
        return;
    paint([&](QPainter &p) {
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font());
        p.setPen(m_foreColor.ToQColor());
        p.drawText(x, baselineY, text);
    });
}

void Graphics::DrawString(const QString &text, int x, int baselineY, const QFont &font)
{
    if (text.isEmpty())
        return;
    paint([&](QPainter &p) {
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font);
        // The colour still comes from the drawing state; size and emphasis come from the given
        // font.
        p.setPen(m_foreColor.ToQColor());
        p.drawText(x, baselineY, text);
    });
}

void Graphics::DrawString(const QString &text, int x, int baselineY, int wrapWidth)
{
    if (text.isEmpty())
        return;
    const QFontMetricsF metrics(font());
    const QStringList lines = wrapWords(text, metrics, wrapWidth);
    // The fractional step is multiplied before it is cut to whole pixels, so rounding does not add
    // up: with 14.4 the fourth line lies 43 pixels down, not 42.
    const double step = metrics.lineSpacing();
    for (int i = 0; i < lines.size(); ++i)
        DrawString(lines.at(i), x, baselineY + int(i * step));
}

double Graphics::StringWidthF(const QString &text) const
{
    return QFontMetricsF(font()).horizontalAdvance(text);
}

int Graphics::StringWidth(const QString &text) const
{
    return QFontMetrics(font()).horizontalAdvance(text);
}

int Graphics::TextHeight() const
{
    return QFontMetrics(font()).height();
}

int Graphics::TextAscent() const
{
    return QFontMetrics(font()).ascent();
}

void Graphics::DrawPicture(const Picture &picture, int x, int y)
{
    // Converted before paint opens a painter of its own on the image.
    const QImage image = picture.ToQImage();
    paint([&](QPainter &p) { p.drawImage(QPoint(x, y), image); });
}

void Graphics::DrawPicture(const Picture &picture, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const QImage image = picture.ToQImage();
    paint([&](QPainter &p) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(x, y, width, height), image);
    });
}
