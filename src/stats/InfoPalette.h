#pragma once

#include "platform/Color.h"
#include "platform/Window.h"

#include <memory>
#include <QString>
#include <vector>

class Canvas;
class Graphics;

// A small floating palette of labelled values, one a line: a bold label
// ending at a fixed column, its value beside it, the second value wrapped
// and a colour swatch behind the fifth. Whoever fills it sets the whole
// content and the swatch colour; the palette fits its height to the lines.
class InfoPalette : public Window
{
    Q_OBJECT
public:
    InfoPalette();
    ~InfoPalette() override;

    // The one palette, made hidden and empty on first use.
    static InfoPalette *instance();
    static bool exists();

    static constexpr int kWidth = 220;
    static constexpr int kLabelEnd = 85;
    static constexpr int kValueLeft = 90;
    static constexpr int kSwatchWidth = 48;

    // Lines separated by CR, each a label and a value separated by TAB.
    // Setting it lays the lines out, sizes the palette and redraws it; an
    // empty content draws nothing and leaves the size as it was.
    QString s() const { return m_s; }
    void setS(const QString &content);
    // The swatch colour of line 5; black at first.
    Color c() const { return m_c; }
    void setC(const Color &color);

    Canvas &infoCanvas() const { return *m_infoCanvas; }

    // One piece of the layout, in the canvas's coordinates.
    struct Piece
    {
        enum class Kind { Label, Value, Swatch } kind;
        QString text;
        int x = 0;
        int y = 0; // the baseline; a swatch's top
        int width = 0;
        int height = 0;
    };
    const std::vector<Piece> &layout() const { return m_layout; }
    // The height of a line: the text height of the palette's font plus one.
    int lineHeight() const;
    // The room a wrapped value has: the width less the label column.
    int wrapWidth() const { return kWidth - 5 - kValueLeft; }

    void infoCanvas_Paint(Graphics &g);

private:
    void layOut();
    void setUpText(Graphics &g, bool bold) const;

    std::unique_ptr<Canvas> m_infoCanvas;
    QString m_s;
    Color m_c;
    std::vector<Piece> m_layout;
};
