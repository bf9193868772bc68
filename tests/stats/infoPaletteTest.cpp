/*
 * Checks how the floating palette lays out and paints lines of label and value. Tests hand it one
 * string through setS, with a CR between lines and a TAB between label and value, then read the
 * pieces from layout, the resulting size, or a grabbed image. Expected positions are built from
 * the palette's own line height and from widths measured here in the same font, so they do not
 * depend on the fonts of one machine.
 */
#include "stats/InfoPalette.h"
#include "docwindow/docWindowFixture.h"
#include "platform/Graphics.h"
#include "platform/MenuBar.h"

#include <QImage>
#include <QWidget>

namespace {

using Piece = InfoPalette::Piece;

class InfoPaletteTest : public DocWindowTest
{
protected:
    static InfoPalette &palette() { return *InfoPalette::instance(); }

    static std::vector<Piece> pieces(Piece::Kind kind)
    {
        // Keeps the order of the layout, so index 0 is the topmost piece of its kind.
        std::vector<Piece> found;
        for (const Piece &piece : palette().layout()) {
            if (piece.kind == kind)
                found.push_back(piece);
        }
        return found;
    }

    // The palette's font as it measures the labels (bold) or the values.
    static int widthOf(const QString &text, bool bold)
    {
        // Nothing is drawn on this image; a Graphics just needs a surface before it can measure.
        // Font, size and weight must match the palette's, or the expected positions drift.
        QImage scratch(1, 1, QImage::Format_RGB32);
        Graphics g(&scratch);
        g.setTextFont(QStringLiteral("Geneva"));
        g.setTextSize(9);
        g.setBold(bold);
        return g.StringWidth(text);
    }

    // Words enough for one and a half widths of the wrapped value.
    static QString longValue(int width)
    {
        QString value = QStringLiteral("word");
        // Whole words are added until the width reaches at least 1.5 times the wrap width, which
        // is too wide for one line and fits on two.
        while (widthOf(value, false) < width * 3 / 2)
            value += QStringLiteral(" word");
        return value;
    }

    static QImage painted() { return palette().infoCanvas().widget()->grab().toImage(); }
};

} // namespace

TEST_F(InfoPaletteTest, IsMadeHiddenAndEmptyAndDrawsNothingWhileEmpty)
{
    EXPECT_FALSE(palette().Visible());
    EXPECT_EQ(palette().Title(), QStringLiteral("Info Palette"));
    EXPECT_TRUE(palette().s().isEmpty());
    // An empty string must leave the size as it was, so it is noted before the call.
    const int width = palette().Width();
    const int height = palette().Height();
    palette().setS(QString());
    EXPECT_TRUE(palette().layout().empty());
    EXPECT_EQ(palette().Width(), width);
    EXPECT_EQ(palette().Height(), height);
}

TEST_F(InfoPaletteTest, LabelsEndAtTheirColumnAndValuesStartBesideThem)
{
    const int lh = palette().lineHeight();
    palette().setS(QStringLiteral("Name\tChapter 1"));
    const auto labels = pieces(Piece::Kind::Label);
    const auto values = pieces(Piece::Kind::Value);
    ASSERT_EQ(labels.size(), 1u);
    ASSERT_EQ(values.size(), 1u);
    // Labels are aligned right: the start plus the measured bold width lands on the shared column,
    // whatever the label's length.
    EXPECT_EQ(labels[0].x + widthOf(QStringLiteral("Name"), true), InfoPalette::kLabelEnd);
    EXPECT_EQ(labels[0].y, lh + 3);
    EXPECT_EQ(values[0].x, InfoPalette::kValueLeft);
    EXPECT_EQ(values[0].text, QStringLiteral("Chapter 1"));
    EXPECT_EQ(palette().Width(), InfoPalette::kWidth);
    // The first line stands at lh + 3, one line height follows it, and 3 are left below.
    EXPECT_EQ(palette().Height(), 2 * lh + 6);
    EXPECT_TRUE(pieces(Piece::Kind::Swatch).empty());

    // A line without a TAB is a label alone.
    palette().setS(QStringLiteral("Alone"));
    EXPECT_EQ(pieces(Piece::Kind::Label)[0].text, QStringLiteral("Alone"));
    // The value piece is still there for such a line, with empty text.
    EXPECT_TRUE(pieces(Piece::Kind::Value)[0].text.isEmpty());
}

TEST_F(InfoPaletteTest, TheHeightFollowsTheLinesAndTheWrappedSecondValue)
{
    const int lh = palette().lineHeight();
    const QString wide = longValue(palette().wrapWidth());
    struct Case
    {
        const char *what;
        QString s;
        int height; // y after the lines, plus 3
    };
    // Were lh 12, three plain lines would give 15 + 36 + 1 + 3 = 55. An empty second value shrinks
    // its line to the single point, 15 + 24 + 1 + 3 = 43, and a trailing CR adds a full line, 67.
    const Case cases[] = {
        // The second line takes a point more than a line.
        {"three lines", QStringLiteral("A\ta\rB\tb\rC\tc"), lh + 3 + 3 * lh + 1 + 3},
        {"an empty second value takes one point", QStringLiteral("A\ta\rB\t\rC\tc"), lh + 3 + 2 * lh + 1 + 3},
        {"a second value of 1.5 widths takes two lines and a point", QStringLiteral("A\ta\rB\t") + wide,
         lh + 3 + lh + 2 * lh + 1 + 3},
        {"a trailing CR is one more line", QStringLiteral("A\ta\rB\tb\rC\tc\r"), lh + 3 + 4 * lh + 1 + 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        palette().setS(c.s);
        EXPECT_EQ(palette().Height(), c.height);
        EXPECT_EQ(palette().Width(), InfoPalette::kWidth);
    }
    // The wide value is drawn on two lines, one text height apart.
    palette().setS(QStringLiteral("A\ta\rB\t") + wide);
    const auto values = pieces(Piece::Kind::Value);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[2].y - values[1].y, lh - 1);
    // The wrap takes the place of one space, so joining both parts with a space must give the
    // whole value back.
    EXPECT_EQ(values[1].text + QLatin1Char(' ') + values[2].text, wide);
}

TEST_F(InfoPaletteTest, TheFifthLineHasTheSwatchInTheColourGiven)
{
    const int lh = palette().lineHeight();
    palette().setC(Color::FromInteger(0xFF0000));
    // Four filled lines come first because the swatch belongs to the line's position, the fifth,
    // and not to its label.
    palette().setS(QStringLiteral("A\ta\rB\tb\rC\tc\rD\td\rColour\t"));
    const auto swatches = pieces(Piece::Kind::Swatch);
    ASSERT_EQ(swatches.size(), 1u);
    const int y5 = lh + 3 + 4 * lh + 1; // after lines 1 to 4, line 2 one line high
    EXPECT_EQ(swatches[0].x, InfoPalette::kValueLeft);
    EXPECT_EQ(swatches[0].width, InfoPalette::kSwatchWidth);
    EXPECT_EQ(swatches[0].height, lh - 2);
    // The swatch reaches from y5 - lh + 4 down to y5 + 2, so it sits around the line's own y.
    EXPECT_EQ(swatches[0].y, y5 - lh + 4);

    palette().Show();
    EXPECT_EQ(palette().infoCanvas().Width(), InfoPalette::kWidth);
    EXPECT_EQ(palette().infoCanvas().Height(), palette().Height());
    const QImage image = painted();
    // A point well inside the swatch, so that its edges cannot affect the colour read.
    const QPoint middle(swatches[0].x + 24, swatches[0].y + swatches[0].height / 2);
    EXPECT_EQ(image.pixelColor(middle), QColor(255, 0, 0));

    // Emptied, nothing is drawn and the palette keeps its size.
    const int height = palette().Height();
    palette().setS(QString());
    // The kept height also means that the point tested next still lies within the image.
    EXPECT_EQ(palette().Height(), height);
    EXPECT_NE(painted().pixelColor(middle), QColor(255, 0, 0));
}

TEST_F(InfoPaletteTest, TheSectionListEmptiesItAndWindowInfoShowsAndHidesIt)
{
    palette().setS(QStringLiteral("A\ta"));
    // Called directly in place of a real mouse movement.
    w->topicsList->onMouseExit();
    EXPECT_TRUE(palette().s().isEmpty());

    ASSERT_TRUE(app->MenuBar()->dispatch(QStringLiteral("WindowInfo")));
    EXPECT_TRUE(palette().Visible());
    // The same command a second time hides the palette again, so it works as a toggle.
    ASSERT_TRUE(app->MenuBar()->dispatch(QStringLiteral("WindowInfo")));
    EXPECT_FALSE(palette().Visible());
}
