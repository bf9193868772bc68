/*
 * Converts between styled text and the binary style scrap. Decoding first turns the records into a
 * list of runs with rising start offsets, then cuts the text at those offsets, each run reaching
 * to the start of the next. Encoding writes one record per run in the same byte layout, so the
 * offsets used in one direction must match the order of writes in the other. Both share the face
 * bits and the font table.
 */
#include "storage/styleScrap.h"

#include "platform/Color.h"
#include "platform/StyleRun.h"

#include <array>
#include <QList>
#include <QtEndian>
#include <utility>

namespace {

// Bytes per record: 4 for the offset, 2 each for line height, ascent and font, 1 for the face, 1
// filler, 2 for the size and 6 for the colour.
constexpr qsizetype kRunSize = 20;
// The face byte is a sum of these bits: 5 is bold and underlined.
constexpr int kBold = 1;
constexpr int kItalic = 2;
constexpr int kUnderline = 4;
// The application font, Geneva on every classic system.
constexpr int kApplicationFont = 1;

// Geneva stands twice, so family numbers 1 and 3 both decode to it.
const std::array<std::pair<int, const char *>, 24> kFonts = {{
    {0, "System"},         {1, "Geneva"},         {2, "New York"},
    {3, "Geneva"},         {4, "Monaco"},         {5, "Venice"},
    {6, "London"},         {7, "Athens"},         {8, "San Francisco"},
    {9, "Toronto"},        {11, "Cairo"},         {12, "Los Angeles"},
    {13, "Zapf Dingbats"}, {14, "Bookman"},       {15, "Helvetica Narrow"},
    {16, "Palatino"},      {18, "Zapf Chancery"}, {20, "Times"},
    {21, "Helvetica"},     {22, "Courier"},       {23, "Symbol"},
    {24, "Taliesin"},      {33, "Avant Garde"},   {34, "New Century Schoolbook"},
}};

// Does no bounds check: the caller must know that two bytes are there. decodeStyleScrap makes sure
// by testing the count against the scrap's size.
quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint16>(b.constData() + at);
}

void put16(QByteArray &b, quint16 v)
{
    char bytes[2];
    qToBigEndian(v, bytes);
    b.append(bytes, 2);
}

void put32(QByteArray &b, quint32 v)
{
    char bytes[4];
    qToBigEndian(v, bytes);
    b.append(bytes, 4);
}

struct ScrapRun
{
    qint64 start = 0;
    StyleRun style;
};

StyleRun plainRun(const QString &font, int size)
{
    StyleRun run;
    run.setFont(font);
    run.setSize(size);
    return run;
}

} // namespace

QString classicFontName(int familyNumber)
{
    for (const auto &[number, name] : kFonts) {
        if (number == familyNumber)
            return QString::fromLatin1(name);
    }
    return {};
}

// Number 0 is passed over, so System is written as the application font, just like a name the
// table lacks; such a name does not survive a round trip.
int classicFontNumber(const QString &name)
{
    for (const auto &[number, font] : kFonts) {
        // Geneva is written as the application font, as TextEdit did.
        if (number > 0 && name.compare(QLatin1String(font), Qt::CaseInsensitive) == 0)
            return number == 3 ? kApplicationFont : number;
    }
    return kApplicationFont;
}

StyledText decodeStyleScrap(const QString &text, const QByteArray &scrap, const QString &defaultFont,
                            int defaultSize)
{
    const qint64 length = text.size();
    QList<ScrapRun> runs;
    if (scrap.size() >= 2) {
        // Three runs, for example, need 2 + 3 * 20 = 62 bytes; with fewer, no run is read and the
        // whole text takes the default style.
        const int count = u16(scrap, 0);
        // A count that the scrap cannot hold marks it as damaged.
        if (count > 0 && 2 + qsizetype(count) * kRunSize <= scrap.size()) {
            qint64 previous = 0;
            for (int i = 0; i < count; ++i) {
                const qsizetype at = 2 + qsizetype(i) * kRunSize;
                // The offset is signed and held between the previous start and the text's length.
                // For a text of 10 characters, offsets 0, 7, 4 and 30 become 0, 7, 7 and 10: the
                // third run replaces the second's style, and the last covers nothing and is
                // dropped below.
                const qint64 start =
                    qBound<qint64>(previous, qint32(qFromBigEndian<quint32>(scrap.constData() + at)), length);
                const int family = qint16(u16(scrap, at + 8));
                const int face = uchar(scrap.at(at + 10));
                const int size = qint16(u16(scrap, at + 12));
                StyleRun style;
                const QString font = classicFontName(family);
                style.setFont(font.isEmpty() ? defaultFont : font);
                style.setSize(size > 0 ? size : defaultSize);
                style.setBold(face & kBold);
                style.setItalic(face & kItalic);
                style.setUnderline(face & kUnderline);
                // Components are 16 bits; the high byte is the 8-bit value.
                style.setTextColor(
                    RGB(u16(scrap, at + 14) >> 8, u16(scrap, at + 16) >> 8, u16(scrap, at + 18) >> 8));
                // A later run at the same offset replaces the earlier one.
                if (!runs.isEmpty() && runs.last().start == start)
                    runs.last().style = style;
                else
                    runs.append({start, style});
                previous = start;
            }
        }
    }

    StyledText styled;
    if (runs.isEmpty()) {
        StyleRun run = plainRun(defaultFont, defaultSize);
        run.setText(text);
        styled.AppendStyleRun(run);
        return styled;
    }
    // Moves the first run back to the text's beginning, so a first offset of 3 does not lose
    // characters 0 to 2. The starts still rise, as the next one is larger.
    runs.first().start = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const qint64 end = i + 1 < runs.size() ? runs.at(i + 1).start : length;
        // Runs past the text's end hold nothing; one empty run keeps the style
        // of an empty text.
        if (end <= runs.at(i).start && !(length == 0 && i == 0))
            continue;
        StyleRun run = runs.at(i).style;
        run.setText(text.mid(runs.at(i).start, end - runs.at(i).start));
        styled.AppendStyleRun(run);
    }
    return styled;
}

QByteArray encodeStyleScrap(const StyledText &styled)
{
    QByteArray scrap;
    const int count = styled.StyleRunCount();
    put16(scrap, quint16(count));
    for (int i = 0; i < count; ++i) {
        const StyleRun run = styled.StyleRun(i);
        put32(scrap, quint32(styled.StyleRunRange(i).StartPos));
        // The line height is the size plus a quarter in whole numbers, 15 for size 12.
        // decodeStyleScrap reads neither this nor the ascent.
        put16(scrap, quint16(run.Size() + run.Size() / 4)); // line height
        put16(scrap, quint16(run.Size()));                  // ascent
        put16(scrap, quint16(classicFontNumber(run.Font())));
        scrap.append(char((run.Bold() ? kBold : 0) | (run.Italic() ? kItalic : 0) |
                          (run.Underline() ? kUnderline : 0)));
        // The filler keeps the size at byte 12 of the record, where decodeStyleScrap looks for it.
        scrap.append(char(0));
        put16(scrap, quint16(run.Size()));
        const Color color = run.TextColor();
        // Times 257 repeats the byte in both halves: 255 becomes 65535 and 128 becomes 32896,
        // whose high byte is 128 again when decoded.
        put16(scrap, quint16(color.Red() * 257));
        put16(scrap, quint16(color.Green() * 257));
        put16(scrap, quint16(color.Blue() * 257));
    }
    return scrap;
}
