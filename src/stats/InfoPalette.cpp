/*
 * Shows labelled values in a small palette that sizes itself to its content. setS() and setC()
 * store what is given, layOut() turns it into positioned pieces and resizes window and canvas, and
 * the invalidated canvas then calls infoCanvas_Paint(), which draws the pieces in their stored
 * order. Measuring and painting both go through setUpText(), so the widths computed match the text
 * drawn.
 */
#include "stats/InfoPalette.h"

#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/textFunctions.h"

#include <cmath>
#include <QImage>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<InfoPalette> gInfoPalette;

constexpr int kDesignWidth = 150;
constexpr int kDesignHeight = 300;

// The words of text in lines no wider than width; a word wider than the
// whole width stands on a line of its own.
QStringList wrapped(const Graphics &g, const QString &text, int width)
{
    QStringList lines;
    QString line;
    // The first word of a line is taken without a width test, which is how an overlong word gets
    // its own line and why no empty line is put out before it. Empty text gives no lines.
    for (const QString &word : text.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && g.StringWidth(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace

InfoPalette *InfoPalette::instance()
{
    if (!gInfoPalette || gInfoPalette->isClosed())
        gInfoPalette = Window::create<InfoPalette>();
    return gInfoPalette;
}

bool InfoPalette::exists()
{
    return gInfoPalette && !gInfoPalette->isClosed();
}

InfoPalette::InfoPalette() : Window(Kind::FloatingPalette)
{
    setTitle(QStringLiteral("Info Palette"));
    // A provisional size; the first content that is not empty replaces it with kWidth and a
    // computed height.
    setFixedSize(kDesignWidth, kDesignHeight);
    m_infoCanvas = std::make_unique<Canvas>(contentWidget());
    m_infoCanvas->setBounds(0, 0, kDesignWidth, kDesignHeight);
    m_infoCanvas->onPaint = [this](Graphics &g) { infoCanvas_Paint(g); };
    // The user cannot resize the palette; the layout sizes the canvas with
    // the window, so it always fills it.
}

InfoPalette::~InfoPalette() = default;

void InfoPalette::setS(const QString &content)
{
    m_s = content;
    layOut();
    m_infoCanvas->Invalidate();
}

void InfoPalette::setC(const Color &color)
{
    m_c = color;
    layOut();
    m_infoCanvas->Invalidate();
}

void InfoPalette::setUpText(Graphics &g, bool bold) const
{
    g.setTextFont(QStringLiteral("Geneva"));
    g.setTextSize(9);
    g.setBold(bold);
}

int InfoPalette::lineHeight() const
{
    // The image is never shown; it only gives Graphics something to measure the font on outside a
    // paint.
    QImage scratch(1, 1, QImage::Format_RGB32);
    Graphics g(&scratch);
    setUpText(g, false);
    return g.TextHeight() + 1;
}

// The layout is made here, when the content changes, so that painting only
// paints and never resizes the window it paints in.
void InfoPalette::layOut()
{
    m_layout.clear();
    if (m_s.isEmpty())
        return;
    QImage scratch(1, 1, QImage::Format_RGB32);
    Graphics g(&scratch);
    setUpText(g, false);
    const int lh = g.TextHeight() + 1;
    const int w = wrapWidth();
    // The y of a text piece is its baseline, so the first one lies a line down. With a line height
    // of 12, a single line stands at 15, y moves on to 27 and the height becomes 30.
    int y = lh + 3;
    const QStringList lines = m_s.split(QChar(13));
    for (int i = 1; i <= lines.size(); ++i) {
        const QString &line = lines.at(i - 1);
        const QString label = NthField(line, QStringLiteral("\t"), 1);
        const QString value = NthField(line, QStringLiteral("\t"), 2);
        // Bold must be set before the label is measured, or its right edge would miss kLabelEnd;
        // plain is set again before the value is measured.
        setUpText(g, true);
        m_layout.push_back({Piece::Kind::Label, label, kLabelEnd - g.StringWidth(label), y, 0, 0});
        setUpText(g, false);
        // Pushed before the value so that the text is painted over it. With a line height of 12 it
        // runs from 8 above the baseline to 2 below.
        if (i == 5)
            m_layout.push_back({Piece::Kind::Swatch, {}, kValueLeft, y - lh + 4, kSwatchWidth, lh - 2});
        if (i == 2) {
            int baseline = y;
            for (const QString &part : wrapped(g, value, w)) {
                m_layout.push_back({Piece::Kind::Value, part, kValueLeft, baseline, 0, 0});
                baseline += g.TextHeight();
            }
            // Dividing as double keeps the fraction for ceil: a value 300 wide in a room of 125
            // gives 2.4, so 3 line heights.
            y += lh * int(std::ceil(double(g.StringWidth(value)) / w)) + 1;
        } else {
            m_layout.push_back({Piece::Kind::Value, value, kValueLeft, y, 0, 0});
            y += lh;
        }
    }
    const int height = y + 3;
    // Shrinking and growing alike: the bounds first, then the size.
    setMinWidth(0);
    setMinHeight(0);
    setMaxWidth(kWidth);
    setMaxHeight(height);
    setFixedSize(kWidth, height);
    m_infoCanvas->setBounds(0, 0, kWidth, height);
}

void InfoPalette::infoCanvas_Paint(Graphics &g)
{
    if (m_s.isEmpty())
        return;
    g.ClearRect(0, 0, g.Width(), g.Height());
    const Color black;
    for (const Piece &piece : m_layout) {
        switch (piece.kind) {
        case Piece::Kind::Label:
            g.setForeColor(black);
            setUpText(g, true);
            g.DrawString(piece.text, piece.x, piece.y);
            break;
        case Piece::Kind::Swatch:
            // The piece holds no colour; the current m_c is read at painting time.
            g.setForeColor(m_c);
            g.FillRect(piece.x, piece.y, piece.width, piece.height);
            break;
        case Piece::Kind::Value:
            g.setForeColor(black);
            setUpText(g, false);
            g.DrawString(piece.text, piece.x, piece.y);
            break;
        }
    }
}
