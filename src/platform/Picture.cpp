/*
 * Keeps a picture as an opaque RGB32 colour plane plus an optional mask, which is another Picture.
 * An image with real transparency is split into the two on construction, and ToQImage joins them
 * again; the pixmap and icon conversions both go through it. The mask runs opposite to alpha:
 * black is fully shown, white fully hidden.
 */
#include "platform/Picture.h"

#include "platform/Graphics.h"
#include "platform/RuntimeException.h"

#include <QIcon>
#include <QPixmap>

namespace {

constexpr int kSmallIconSize = 16;

bool usableDepth(int depth)
{
    switch (depth) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// Many files carry an alpha channel that hides nothing; such a picture needs no mask.
bool hidesSomething(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    // ARGB32 stores each pixel as an unpremultiplied QRgb, which is what the cast on the scan line
    // relies on.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return true;
    }
    return false;
}

QImage whitePlane(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // QImage is null when the size is invalid or the allocation fails; NewPicture looks for that
    // afterwards.
    if (!image.isNull())
        image.fill(Qt::white);
    return image;
}

} // namespace

Picture::Picture(int width, int height, int depth) : m_image(whitePlane(width, height)), m_depth(depth)
{
}

Picture::Picture(const QImage &image) : m_depth(32)
{
    if (!hidesSomething(image)) {
        m_image = image.convertToFormat(QImage::Format_RGB32);
        return;
    }
    // Hidden pixels become white, so the colour plane reads as the picture
    // would look on a page; the colours under partial cover stay true.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    m_image = whitePlane(source.width(), source.height());
    // The mask starts white, but the loop below writes every one of its pixels, so none keeps that
    // value.
    m_mask = std::make_unique<Picture>(source.width(), source.height(), 8);
    QImage &mask = m_mask->m_image;
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *colour = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        auto *cover = reinterpret_cast<QRgb *>(mask.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            // At alpha 0 the pixel keeps the white that whitePlane gave it.
            if (alpha > 0)
                colour[x] = qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
            // Alpha turned round into a mask grey: 255 gives 0 (shown), 0 gives 255 (hidden), 64
            // gives 191.
            const int level = 255 - alpha;
            cover[x] = qRgb(level, level, level);
        }
    }
}

// Defined here because destroying the unique_ptr needs the full Graphics type, which the header
// only declares. Members go in reverse order, so the Graphics is gone before the image it points
// to.
Picture::~Picture() = default;

::Graphics *Picture::Graphics()
{
    if (!m_graphics)
        m_graphics = std::make_unique<::Graphics>(&m_image);
    return m_graphics.get();
}

Picture *Picture::Mask()
{
    if (!m_mask) {
        m_mask = std::make_unique<Picture>(Width(), Height(), 8);
        // A new picture is white, which as a mask would hide everything; black keeps the picture
        // looking as it did.
        m_mask->m_image.fill(Qt::black);
    }
    return m_mask.get();
}

void Picture::checkBounds(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        throw OutOfBoundsException(QStringLiteral("Pixel (%1, %2) lies outside a picture of %3 by %4.")
                                       .arg(x)
                                       .arg(y)
                                       .arg(Width())
                                       .arg(Height()));
}

Color Picture::Pixel(int x, int y) const
{
    checkBounds(x, y);
    const QRgb rgb = m_image.pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

void Picture::setPixel(int x, int y, const Color &color)
{
    checkBounds(x, y);
    m_image.setPixel(x, y, qRgb(color.Red(), color.Green(), color.Blue()));
}

QImage Picture::ToQImage() const
{
    if (!m_mask)
        return m_image;
    QImage out = m_image.convertToFormat(QImage::Format_ARGB32);
    const QImage &mask = m_mask->m_image;
    // The mask's plane can be replaced through colorPlane(), so its size may differ. Only the
    // shared area is masked; pixels beyond it stay opaque.
    const int width = std::min(out.width(), mask.width());
    const int height = std::min(out.height(), mask.height());
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const auto *cover = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        // Swaps the alpha byte and keeps the colour: grey 191 becomes alpha 64, undoing the
        // constructor's step. The cast to quint32 comes before the shift because 255 << 24 does
        // not fit a signed int.
        for (int x = 0; x < width; ++x)
            line[x] = (line[x] & 0x00FFFFFFu) | (quint32(255 - qGray(cover[x])) << 24);
    }
    return out;
}

QPixmap Picture::ToQPixmap() const
{
    return QPixmap::fromImage(ToQImage());
}

QIcon Picture::ToQIcon() const
{
    const QImage image = ToQImage();
    QIcon icon(QPixmap::fromImage(image));
    // A small form wins over scaling. Otherwise a larger image is shrunk with its proportions
    // kept, 48 by 24 becoming 16 by 8; one already within 16 by 16 gets no second size.
    if (m_smallForm)
        icon.addPixmap(m_smallForm->ToQPixmap());
    else if (image.width() > kSmallIconSize || image.height() > kSmallIconSize)
        icon.addPixmap(QPixmap::fromImage(
            image.scaled(kSmallIconSize, kSmallIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

std::shared_ptr<Picture> NewPicture(int width, int height, int depth)
{
    // The constructor checks neither size nor depth, so unusable values are turned away here.
    if (width <= 0 || height <= 0 || !usableDepth(depth))
        return nullptr;
    auto picture = std::make_shared<Picture>(width, height, depth);
    if (picture->colorPlane().isNull())
        return nullptr;
    return picture;
}
