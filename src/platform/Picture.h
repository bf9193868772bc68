#pragma once

#include "platform/Color.h"

#include <memory>
#include <QImage>

class Graphics;
class QIcon;
class QPixmap;

// A bitmap of the program: a colour plane and, once asked for, a mask. The
// mask is a picture of its own, drawn like any other: black shows the
// picture, white hides it, greys let it through in part. A picture without a
// mask is opaque.
//
// Every picture holds 24-bit colour whatever depth it was made with; the
// depth is kept only for whoever asks, so greys and lightened colours of an
// 8-bit picture read back exactly as written.
//
// Pictures are shared: whoever holds one holds a std::shared_ptr, and a
// picture that could not be made is a null pointer.
class Picture
{
public:
    // A new picture is white all over and has no mask.
    Picture(int width, int height, int depth = 32);
    // The image's alpha, if it has any, becomes the mask.
    explicit Picture(const QImage &image);
    ~Picture();
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;

    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    int Depth() const { return m_depth; }

    // The drawing surface of the colour plane; it lives as long as the picture.
    ::Graphics *Graphics();
    // The mask, made black (all showing) on first use, so asking for it alone
    // changes nothing.
    Picture *Mask();
    bool hasMask() const { return m_mask != nullptr; }

    // The colour of one pixel. Outside the picture: OutOfBoundsException.
    Color Pixel(int x, int y) const;
    void setPixel(int x, int y, const Color &color);

    // The colour plane as it stands, opaque.
    const QImage &colorPlane() const { return m_image; }
    QImage &colorPlane() { return m_image; }
    // Colour and mask together, the mask as alpha.
    QImage ToQImage() const;
    QPixmap ToQPixmap() const;
    // A form of the same picture drawn for 16 pixels, where the picture is
    // larger; null when it has none.
    std::shared_ptr<Picture> SmallForm() const { return m_smallForm; }
    void setSmallForm(std::shared_ptr<Picture> small) { m_smallForm = std::move(small); }
    // The picture at its own size and at 16 pixels: its small form, else
    // itself scaled down.
    QIcon ToQIcon() const;

private:
    void checkBounds(int x, int y) const;

    QImage m_image;
    int m_depth;
    std::unique_ptr<::Graphics> m_graphics;
    std::unique_ptr<Picture> m_mask;
    std::shared_ptr<Picture> m_smallForm;
};

// Nil when the size or depth is of no use (a side of 0 or less, a depth other
// than 1, 2, 4, 8, 16, 24 or 32) or the memory is not there.
std::shared_ptr<Picture> NewPicture(int width, int height, int depth);
