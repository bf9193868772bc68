/*
 * Turns print text into running advances, either from real fonts or from one fixed advance per
 * character. The style set last applies to all text measured after it; with none set, the font
 * version takes a plain 12 point one. Both versions feed the same walker, and a width is simply
 * the last of its running sums. Font advances are learnt once per style and character, with a
 * search through the installed families when the style's font has no glyph.
 */
#include "printing/printMeasure.h"

#include "platform/EditField.h"

#include <cmath>
#include <QFontDatabase>
#include <QFontMetricsF>

namespace {

constexpr char16_t kReturn = 13;
constexpr char16_t kTab = 9;

// Runs over the characters of text, a surrogate pair as one character whose
// advance goes to its second unit (the first gets none).
template <typename Advance> void walkAdvances(QStringView text, std::vector<double> &out, Advance advance)
{
    out.resize(size_t(text.size()));
    double sum = 0;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c.isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate()) {
            // At 6 per character, the text a, a pair, b gives 6, 6, 12, 18. A surrogate without
            // its partner takes the other branch and counts as a character of its own.
            out[size_t(k)] = sum;
            sum += advance(QChar::surrogateToUcs4(c, text[k + 1]));
            ++k;
        } else {
            sum += advance(char32_t(c.unicode()));
        }
        out[size_t(k)] = sum;
    }
}

} // namespace

FontMeasurer::FontMeasurer() = default;

FontMeasurer::~FontMeasurer()
{
    qDeleteAll(m_styles);
}

void FontMeasurer::setStyle(const QString &font, int size, bool bold, bool italic)
{
    m_widened = bold || italic;
    const int measured = size < 1 ? 1 : size;
    // The size before clamping is part of the key, so 5000 and 6000 get separate entries, each
    // with its own scale.
    const QString key =
        QString::number(measured) + QLatin1Char(bold ? 'b' : '-') + QLatin1Char(italic ? 'i' : '-') + font;
    // Entries are heap objects owned by the map until the destructor, so m_style stays valid when
    // the hash grows.
    Style *&style = m_styles[key];
    if (!style) {
        style = new Style;
        const int fontSize = measured > kLargestMeasuredSize ? kLargestMeasuredSize : measured;
        style->font = printFont(font, fontSize, bold, italic, false);
        style->raw = QRawFont::fromFont(style->font);
        // A size of 8192 is measured at 4096 and gets scale 2.
        style->scale = double(measured) / double(fontSize);
        // -1 marks an advance not yet learnt; stored ones are never below 0.
        for (double &a : style->latin)
            a = -1;
    }
    m_style = style;
}

double FontMeasurer::advance(Style &style, char32_t c)
{
    if (c == kReturn)
        return 0;
    // The blank's advance comes back already scaled, so it must not be scaled again here.
    if (c == kTab)
        return 4 * advance(style, U' ');
    if (c < 32)
        return 0;
    if (c < 256) {
        if (style.latin[c] >= 0)
            return style.latin[c];
    } else if (auto known = style.others.constFind(c); known != style.others.constEnd()) {
        return *known;
    }
    double a = 0;
    // Room for a glyph per unit, as the font asks, though a pair is one.
    quint32 glyph[2] = {};
    int glyphs = 2;
    const QString text = QString::fromUcs4(&c, 1);
    // Glyph 0 means the font has no such character, which sends it on to the fallback search.
    if (style.raw.isValid() &&
        style.raw.glyphIndexesForChars(text.constData(), int(text.size()), glyph, &glyphs) && glyphs == 1 &&
        glyph[0] != 0) {
        QPointF point;
        if (style.raw.advancesForGlyphIndexes(glyph, &point, 1, QRawFont::UseDesignMetrics))
            a = point.x();
    } else if (const QRawFont fallback = printFallbackFont(style.font, c); fallback.isValid()) {
        quint32 indexes[2] = {};
        int count = 2;
        QPointF point;
        if (fallback.glyphIndexesForChars(text.constData(), int(text.size()), indexes, &count) &&
            count == 1 && fallback.advancesForGlyphIndexes(indexes, &point, 1, QRawFont::UseDesignMetrics))
            a = point.x();
    } else {
        // A character the font lacks is drawn from a fallback font.
        a = QFontMetricsF(style.font).horizontalAdvance(text);
    }
    // Advances never shrink a width, so a longer text is never narrower.
    if (!(a > 0))
        a = 0;
    // Fallback fonts are made from the same clamped font, so one scale fits all three ways of
    // measuring.
    a *= style.scale;
    if (c < 256)
        style.latin[c] = a;
    else
        style.others.insert(c, a);
    return a;
}

double FontMeasurer::width(QStringView text)
{
    // back() needs at least one element, so empty text leaves early.
    if (text.isEmpty())
        return 0;
    std::vector<double> advances;
    prefixAdvances(text, advances);
    return advances.back();
}

void FontMeasurer::prefixAdvances(QStringView text, std::vector<double> &out)
{
    if (!m_style)
        setStyle(QString(), 12, false, false);
    Style &style = *m_style;
    walkAdvances(text, out, [&](char32_t c) { return advance(style, c); });
}

double FontMeasurer::descent()
{
    if (!m_style)
        setStyle(QString(), 12, false, false);
    return m_style->raw.isValid() ? m_style->raw.descent() * m_style->scale : 0;
}

FixedAdvanceMeasurer::FixedAdvanceMeasurer(double advancePerPoint) : m_perPoint(advancePerPoint)
{
}

void FixedAdvanceMeasurer::setStyle(const QString &, int size, bool bold, bool italic)
{
    m_widened = bold || italic;
    // With the default factor, size 12 gives an advance of 6 and a descent of 3; the font name
    // plays no part.
    m_advance = (size < 1 ? 1 : size) * m_perPoint;
    m_descent = (size < 1 ? 1 : size) / 4.0;
}

double FixedAdvanceMeasurer::descent()
{
    return m_descent;
}

double FixedAdvanceMeasurer::width(QStringView text)
{
    if (text.isEmpty())
        return 0;
    std::vector<double> advances;
    prefixAdvances(text, advances);
    return advances.back();
}

void FixedAdvanceMeasurer::prefixAdvances(QStringView text, std::vector<double> &out)
{
    const double advance = m_advance;
    walkAdvances(text, out, [advance](char32_t c) {
        // Unlike in the font version, control characters other than CR and TAB count in full here.
        if (c == kReturn)
            return 0.0;
        return c == kTab ? 4 * advance : advance;
    });
}

namespace {

bool drawnInColour(const QRawFont &raw)
{
    for (const char *table : {"CBDT", "COLR", "sbix", "SVG "})
        if (!raw.fontTable(table).isEmpty())
            return true;
    return false;
}

QRawFont rawOf(const QFont &style, const QString &family)
{
    QFont font = style;
    // Replacing the family list keeps the style's size, weight and slant.
    font.setFamilies({family});
    return QRawFont::fromFont(font);
}

} // namespace

QRawFont printFallbackFont(const QFont &style, char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
        return {};
    default:
        break;
    }
    // Which family holds a character, learnt once for every style: the
    // families are many, and each look costs a font.
    static QHash<char32_t, QString> familyOf;
    auto known = familyOf.constFind(c);
    if (known == familyOf.constEnd()) {
        QString found;
        for (const QString &family : QFontDatabase::families()) {
            const QRawFont raw = rawOf(style, family);
            // Qt may substitute another font for the family asked for, so the name is compared
            // before its characters count.
            if (raw.isValid() && raw.familyName() == family && raw.supportsCharacter(c) &&
                !drawnInColour(raw)) {
                found = family;
                break;
            }
        }
        // A failed search is stored too, as an empty name, so the families are not walked again
        // for that character.
        known = familyOf.insert(c, found);
    }
    if (known->isEmpty())
        return {};
    return rawOf(style, *known);
}

QFont printFont(const QString &name, int size, bool bold, bool italic, bool underline)
{
    QFont font = drawingFont(name, 0);
    // Sizes are held between 1 and 4096, so 0 becomes 1 and 5000 becomes 4096; FontMeasurer makes
    // up for the upper limit with its scale.
    font.setPixelSize(size < 1                                    ? 1
                      : size > FontMeasurer::kLargestMeasuredSize ? FontMeasurer::kLargestMeasuredSize
                                                                  : size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Drawn glyph by glyph at their own advances, as they were measured.
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}
