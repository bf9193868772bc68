#pragma once

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <vector>

// Widths of print text in points. One measure serves the layout, the preview
// and the printer, so a printout breaks where the preview does.
class PrintMeasurer
{
public:
    virtual ~PrintMeasurer() = default;
    // The style every later width is taken in. Sizes below 1 measure as 1.
    virtual void setStyle(const QString &font, int size, bool bold, bool italic) = 0;
    // The advance of text: a CR has none, a TAB is four blanks.
    virtual double width(QStringView text) = 0;
    // out[k] = the advance of the first k + 1 characters of text; one pass,
    // so a segment is measured once however often it is cut.
    virtual void prefixAdvances(QStringView text, std::vector<double> &out) = 0;
    // How far the style set last reaches below its baseline.
    virtual double descent() = 0;
    // The style set last is bold or italic: its widths are taken 2% wider.
    bool widened() const { return m_widened; }

protected:
    bool m_widened = false;
};

// The desktop's fonts at 72 dpi with hinting off, names mapped as drawing
// maps them.
class FontMeasurer : public PrintMeasurer
{
public:
    FontMeasurer();
    ~FontMeasurer() override;
    void setStyle(const QString &font, int size, bool bold, bool italic) override;
    double width(QStringView text) override;
    void prefixAdvances(QStringView text, std::vector<double> &out) override;
    double descent() override;

    // Past this size a font is measured at it and its advances scaled.
    static constexpr int kLargestMeasuredSize = 4096;

private:
    // The advances of one style, learnt character by character.
    struct Style
    {
        QFont font;
        QRawFont raw;
        double scale = 1;
        double latin[256];
        QHash<char32_t, double> others;
    };
    double advance(Style &style, char32_t c);

    QHash<QString, Style *> m_styles;
    Style *m_style = nullptr;
};

// Every character the same advance (the size times a factor): layouts whose
// lines and pages can be worked out by hand.
class FixedAdvanceMeasurer : public PrintMeasurer
{
public:
    explicit FixedAdvanceMeasurer(double advancePerPoint = 0.5);
    void setStyle(const QString &font, int size, bool bold, bool italic) override;
    double width(QStringView text) override;
    void prefixAdvances(QStringView text, std::vector<double> &out) override;
    // A quarter of the size.
    double descent() override;

private:
    double m_perPoint;
    double m_advance = 6;
    double m_descent = 3;
};

// The font a printed character is drawn and measured in when the style's
// font lacks it: the first installed font (by name) that has it in
// outlines, at the style's size, since a PDF cannot hold a colour font's
// bitmaps. Invalid when no such font has it, or for a mark, a control or
// a format character, which are left to text drawing.
QRawFont printFallbackFont(const QFont &style, char32_t c);

// The font printing draws and measures a style in: the stored name mapped to
// a font of this desktop, a pixel size of the points (at least 1), no hinting.
QFont printFont(const QString &name, int size, bool bold, bool italic, bool underline);
