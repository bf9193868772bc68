#include "export/RTFexporter.h"

#include "core/GlobalsModule.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "platform/TextEncoding.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace RTFexporter {

namespace {

constexpr char kCR = 13;
// What a run's own header costs at most, beside its characters.
constexpr qsizetype kRunHeaderBytes = 48;

void appendNumber(QByteArray &out, qint64 value)
{
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    quint64 rest = negative ? quint64(-(value + 1)) + 1 : quint64(value);
    do {
        digits[n++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        out += '-';
    while (n > 0)
        out += digits[--n];
}

// One UTF-16 unit that is not plain ASCII: the Unicode escape, then for
// readers that know no Unicode the character's Mac Roman byte in hex, or a
// "?" where it has none. A character beyond the BMP goes as its two
// surrogates, which readers join. The blank ends the escape's number before
// a "?", which some readers would otherwise take with the number and then
// skip the character after it as the substitute.
void appendWide(QByteArray &out, char16_t unit)
{
    static const char kHex[] = "0123456789ABCDEF";
    const int code = QChar::isSurrogate(unit) ? -1 : singleByteCode(unit, TextEncoding::MacRoman);
    out += "\\u";
    // RTF's parameter is a signed 16-bit number.
    appendNumber(out, unit > 32767 ? int(unit) - 65536 : int(unit));
    if (code < 0) {
        out += " ?";
        return;
    }
    out += "\\'";
    out += kHex[code >> 4];
    out += kHex[code & 15];
}

// Whether the character goes into RTF as itself.
bool plainCharacter(char16_t c)
{
    return c < 128 && c != 13 && c != '\\' && c != '{' && c != '}';
}

void appendText(QByteArray &out, const char16_t *chars, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i) {
        if (plainCharacter(chars[i])) {
            // A stretch of plain characters goes in whole.
            qsizetype end = i + 1;
            while (end < length && plainCharacter(chars[end]))
                ++end;
            appendUnitsAsBytes(out, chars, i, end);
            i = end - 1;
            continue;
        }
        const char16_t c = chars[i];
        if (c < 128) {
            switch (c) {
            case 13:
                out += "\\par ";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '{':
                out += "\\{";
                break;
            case '}':
                out += "\\}";
                break;
            default:
                out += char(c);
            }
        } else {
            appendWide(out, c);
        }
    }
}

// A font name inside the font table, where ";" ends the entry and braces
// and backslashes would end the table or start a word.
void appendFontName(QByteArray &out, const QString &name)
{
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c == ';')
            out += ' ';
        else if (c == 13)
            out += ' ';
        else
            appendText(out, &c, 1);
    }
}

struct RunEntry
{
    int start = 0;
    int font = 0;
    int color = 0;
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

} // namespace

QByteArray convertToRTFBytes(const QString &text, const StyledText &styles)
{
    const int runCount = styles.StyleRunCount();
    std::vector<RunEntry> runs;
    runs.reserve(size_t(runCount));
    QStringList fonts;
    QHash<QString, int> fontIndex;
    std::vector<Color> colors;
    QHash<quint32, int> colorIndex;
    for (int i = 0; i < runCount; ++i) {
        const StyleRun style = styles.StyleRun(i);
        RunEntry entry;
        entry.start = styles.StyleRunRange(i).StartPos;
        // A run without a font is in the default font wherever it is shown.
        const QString font = style.Font().isEmpty() ? gDefaultFont : style.Font();
        const auto f = fontIndex.constFind(font);
        if (f == fontIndex.constEnd()) {
            entry.font = int(fonts.size());
            fontIndex.insert(font, entry.font);
            fonts.append(font);
        } else {
            entry.font = f.value();
        }
        const Color color = style.TextColor();
        const auto k = colorIndex.constFind(color.ToInteger());
        if (k == colorIndex.constEnd()) {
            entry.color = int(colors.size());
            colorIndex.insert(color.ToInteger(), entry.color);
            colors.push_back(color);
        } else {
            entry.color = k.value();
        }
        // A run of size 0 is in the default size wherever it is shown.
        const int size = style.Size() > 0 ? style.Size() : (gDefaultSize > 0 ? gDefaultSize : 12);
        entry.size = size + gAutoReduce;
        entry.bold = style.Bold();
        entry.italic = style.Italic();
        entry.underline = style.Underline();
        runs.push_back(entry);
    }

    QByteArray out;
    out.reserve(text.size() + qsizetype(runCount) * kRunHeaderBytes + 512);
    out += "{\\rtf0\\mac\\deff21\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        out += "{\\f";
        appendNumber(out, i + 1);
        out += " \\fnil ";
        appendFontName(out, fonts.at(i));
        out += ";}";
    }
    out += '}';
    out += kCR;
    out += "{\\colortbl";
    for (const Color &color : colors) {
        out += "\\red";
        appendNumber(out, color.Red());
        out += "\\green";
        appendNumber(out, color.Green());
        out += "\\blue";
        appendNumber(out, color.Blue());
        out += ';';
    }
    out += '}';
    out += kCR;
    out += "{\\stylesheet{\\sbasedon222\\snext Normal;}}";
    out += kCR;
    out += "\\paperw12240\\paperh15840\\margt1160\\margb1160\\margl1160\\margr1160\\widowctrl\\ftnbj"
           "\\ftnrestart\\ftnstart1\\pgnstart1\\deftab720\\sectd\\linemod0\\linex0\\cols1\\colsx0";
    out += kCR;
    out += "\\pard\\plain";

    const auto *chars = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype textLength = text.size();
    for (int i = 0; i < runCount; ++i) {
        const RunEntry &run = runs[size_t(i)];
        const bool last = i + 1 == runCount;
        out += "\\pard\\ql{\\plain\\f";
        appendNumber(out, run.font + 1);
        out += "\\fs";
        // Under a point no reader shows anything: the smallest size stands in.
        appendNumber(out, run.size < 1 ? 2 : 2 * qint64(run.size));
        out += "\\cf";
        appendNumber(out, run.color);
        if (run.bold)
            out += "\\b";
        if (run.italic)
            out += "\\i";
        if (run.underline)
            out += "\\ul";
        out += ' ';
        const qsizetype from = std::clamp<qsizetype>(run.start, 0, textLength);
        const qsizetype to =
            last ? textLength : std::clamp<qsizetype>(runs[size_t(i) + 1].start, from, textLength);
        appendText(out, chars + from, to - from);
        if (!last)
            out += '}';
        out += kCR;
    }
    out += runCount > 0 ? "}}" : "}";
    return out;
}

QString convertToRTF(const QString &text, const StyledText &styles)
{
    return QString::fromLatin1(convertToRTFBytes(text, styles));
}

QString NumToFont2(int fontNumber)
{
    Q_UNUSED(fontNumber);
    return {};
}

int normalizeColor(int component)
{
    const int value = component < 0 ? component + 65536 : component;
    return std::clamp(value / 256, 0, 255);
}

} // namespace RTFexporter
