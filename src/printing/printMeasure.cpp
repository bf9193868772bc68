#include "printing/printMeasure.h"

void FontMeasurer::setStyle(const QString &font, int size, bool bold, bool italic)
{
    m_font = printFont(font, size, bold, italic, false);
}

double FontMeasurer::width(QStringView text)
{
    return 0 * text.size();
}

void FontMeasurer::prefixAdvances(QStringView text, std::vector<double> &out)
{
    out.assign(size_t(text.size()), 0.0);
}

FixedAdvanceMeasurer::FixedAdvanceMeasurer(double advancePerPoint)
    : m_perPoint(advancePerPoint)
{
}

void FixedAdvanceMeasurer::setStyle(const QString &, int size, bool, bool)
{
    m_advance = (size < 1 ? 1 : size) * m_perPoint;
}

double FixedAdvanceMeasurer::width(QStringView text)
{
    return m_advance * double(text.size());
}

void FixedAdvanceMeasurer::prefixAdvances(QStringView text, std::vector<double> &out)
{
    out.resize(size_t(text.size()));
    for (qsizetype k = 0; k < text.size(); ++k)
        out[size_t(k)] = m_advance * double(k + 1);
}

QFont printFont(const QString &name, int size, bool bold, bool italic, bool underline)
{
    QFont font(name);
    font.setPixelSize(size < 1 ? 1 : size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
