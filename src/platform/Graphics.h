#pragma once

#include "platform/Color.h"

#include <QString>

class Picture;
class QFont;
class QImage;
class QPainter;

// A drawing surface with the pen state the program sets before it draws:
// colour, font, size and emphasis. It draws on a picture's colour plane, or
// through a painter that a paint event lends for the event's length.
// Coordinates are pixels from the top left; a point is a pixel.
class Graphics
{
public:
    explicit Graphics(QImage *image);
    // Borrows the painter; its own state is saved around every drawing.
    explicit Graphics(QPainter *painter, int width, int height);
    ~Graphics();
    Graphics(const Graphics &) = delete;
    Graphics &operator=(const Graphics &) = delete;

    int Width() const;
    int Height() const;

    Color ForeColor() const { return m_foreColor; }
    void setForeColor(const Color &color) { m_foreColor = color; }
    // The stored font name; drawing maps it to a font of this desktop.
    QString TextFont() const { return m_textFont; }
    void setTextFont(const QString &font) { m_textFont = font; }
    // Points; 0 is the font's standard size.
    int TextSize() const { return m_textSize; }
    void setTextSize(int size) { m_textSize = size; }
    bool Bold() const { return m_bold; }
    void setBold(bool bold) { m_bold = bold; }
    bool Italic() const { return m_italic; }
    void setItalic(bool italic) { m_italic = italic; }
    bool Underline() const { return m_underline; }
    void setUnderline(bool underline) { m_underline = underline; }
    // The width of the pen lines are drawn with.
    int PenWidth() const { return m_penWidth; }
    void setPenWidth(int width) { m_penWidth = width < 1 ? 1 : width; }

    void FillRect(int x, int y, int width, int height);
    // The outline inside the rectangle, one pen wide.
    void DrawRect(int x, int y, int width, int height);
    void DrawLine(int x1, int y1, int x2, int y2);
    // The ellipse that fits the rectangle, filled.
    void FillOval(int x, int y, int width, int height);
    // Back to white.
    void ClearRect(int x, int y, int width, int height);
    // One line, never wrapped, its left edge at x and its baseline at y.
    void DrawString(const QString &text, int x, int baselineY);
    // The same in the given font instead of the text state's, for callers
    // that measured the text in that font themselves.
    void DrawString(const QString &text, int x, int baselineY, const QFont &font);
    int StringWidth(const QString &text) const;
    // The exact advance of text in the current font, fractions kept.
    double StringWidthF(const QString &text) const;
    // Breaks text between words so no line is wider than wrapWidth; each
    // further line one line height lower. A word wider than that stands alone.
    void DrawString(const QString &text, int x, int baselineY, int wrapWidth);
    int TextHeight() const;
    int TextAscent() const;

    // The picture's top left at (x, y), at its own size, through its mask.
    void DrawPicture(const Picture &picture, int x, int y);
    // Scaled into the given rectangle.
    void DrawPicture(const Picture &picture, int x, int y, int width, int height);

    // The font drawing uses for the current text state.
    QFont font() const;

private:
    template <typename Draw> void paint(Draw &&draw);

    QImage *m_image = nullptr;
    QPainter *m_painter = nullptr;
    int m_width = 0;
    int m_height = 0;
    Color m_foreColor;
    QString m_textFont = QStringLiteral("System");
    int m_textSize = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    int m_penWidth = 1;
};
