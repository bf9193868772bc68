/*
 * Gives the print preview a page to draw on: a white picture measured in points but holding the
 * screen's pixels, and a PrintSurface that paints text and rules into it. newPagePicture makes the
 * picture and makePictureSurface wraps it; the style given to setStyle stays in the surface and
 * applies to each drawString until the next setStyle.
 */
#include "printing/PrintDialog.h"

#include "platform/Picture.h"
#include "printing/PrintSurface.h"

#include <QPainter>

namespace {

// Draws on the preview's page picture in points; the picture's pixel ratio
// makes the painter scale them to the screen's pixels.
class PagePictureSurface : public PrintSurface
{
public:
    explicit PagePictureSurface(Picture &picture) : m_picture(picture) {}

    int Width() const override { return int(m_picture.colorPlane().deviceIndependentSize().width()); }
    int Height() const override { return int(m_picture.colorPlane().deviceIndependentSize().height()); }

    void setStyle(const QString &font, int size, bool bold, bool italic, bool underline,
                  const Color &color) override
    {
        m_font = printFont(font, size, bold, italic, underline);
        m_color = color;
    }

    void drawString(const QString &text, int x, int baselineY) override
    {
        QString shown = text;
        shown.remove(QChar(13));
        shown.replace(QChar(9), QStringLiteral("    "));
        if (shown.isEmpty())
            return;
        // The painter ends with this call, so none is still open on the image when the next call
        // starts its own.
        QPainter painter(&m_picture.colorPlane());
        painter.setFont(m_font);
        painter.setPen(m_color.ToQColor());
        painter.drawText(QPointF(x, baselineY), shown);
    }

    void drawRule(int x1, int x2, int y, int weight, const Color &color) override
    {
        QPainter painter(&m_picture.colorPlane());
        const int thickness = weight < 1 ? 1 : weight;
        // The width runs one thickness past x2: from 72 to 540 at weight 2 the bar is 470 wide and
        // 2 high.
        painter.fillRect(QRect(x1, y, x2 - x1 + thickness, thickness), color.ToQColor());
    }

    void clear() override { m_picture.colorPlane().fill(Qt::white); }

private:
    // Not owned: the picture has to outlive the surface.
    Picture &m_picture;
    QFont m_font;
    Color m_color;
};

} // namespace

std::shared_ptr<Picture> PrintDialog::newPagePicture(int width, int height, double pixelRatio)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    // 612 by 792 at a ratio of 2 gives 1224 by 1584 pixels, which measure 612 by 792 again once
    // the ratio is set.
    QImage plane(int(width * pixelRatio), int(height * pixelRatio), QImage::Format_RGB16);
    if (plane.isNull())
        return nullptr;
    plane.setDevicePixelRatio(pixelRatio);
    plane.fill(Qt::white);
    auto picture = std::make_shared<Picture>(1, 1, 16);
    picture->colorPlane() = std::move(plane);
    return picture;
}

std::unique_ptr<PrintSurface> PrintDialog::makePictureSurface(Picture &picture)
{
    return std::make_unique<PagePictureSurface>(picture);
}
