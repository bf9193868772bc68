#include "storage/qvFileFormatXMLSuper.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_colors.h"
#include "core/prefsModule.h"
#include "platform/Base64.h"
#include "platform/Listbox.h"
#include "platform/MsgBox.h"
#include "platform/RuntimeException.h"
#include "platform/StyleRun.h"
#include "platform/textFunctions.h"
#include "platform/XmlDocument.h"
#include "storage/documentHost.h"
#include "storage/documentValues.h"
#include "storage/fileModule.h"
#include "storage/loadedSections.h"

#include <QSet>

#include <charconv>
#include <optional>
#include <utility>

namespace {

const QString kCarriageReturnReference = QStringLiteral("&#013;");
constexpr QByteArrayView kCarriageReturnBytes("&#013;");

// A section kept without styled text is written from its plain text, so
// what the user wrote is never saved away.
StyledText runsToWrite(const TextClass &section)
{
    if (section.sText)
        return *section.sText;
    StyledText plain;
    StyleRun run;
    run.setFont(gDefaultFont);
    run.setSize(gDefaultSize);
    run.setText(section.text);
    plain.AppendStyleRun(run);
    return plain;
}

void appendNumber(QByteArray &out, int value)
{
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr - digits);
}

// As Color::ToHex writes it: upper case, six digits at least.
void appendHex(QByteArray &out, const Color &color)
{
    constexpr int kLeast = 6;
    char digits[8];
    int n = 0;
    for (quint32 v = color.ToInteger(); v != 0 || n < kLeast; v >>= 4)
        digits[n++] = "0123456789ABCDEF"[v & 0xF];
    while (n > 0)
        out.append(digits[--n]);
}

// The Base64 of the text's UTF-8, made a slice at a time, so a run of a
// novel's length is never held as UTF-8 whole besides its text. Whole
// triples of bytes go out as they come; the last one or two bytes of a
// slice wait for the next.
void appendUtf8Base64(QByteArray &out, QStringView text)
{
    constexpr qsizetype kSlice = 1 << 20;
    QByteArray pending;
    while (!text.isEmpty()) {
        qsizetype take = std::min(text.size(), kSlice);
        // A surrogate pair is encoded whole.
        if (take < text.size() && text.at(take - 1).isHighSurrogate())
            --take;
        pending += text.first(take).toUtf8();
        text = text.sliced(take);
        const qsizetype whole = text.isEmpty() ? pending.size() : pending.size() / 3 * 3;
        appendBase64(out, QByteArrayView(pending).first(whole));
        pending.remove(0, whole);
    }
}

// A section's element as the file holds it, cleaned and laid out: a line end before the section and
// before its end tag. A manuscript is mostly its sections, so they go
// straight into the file's bytes, without nodes, a second copy as text, or a copy of any run.
class SectionXmlWriter
{
public:
    explicit SectionXmlWriter(QByteArray lineEnd) : m_lineEnd(std::move(lineEnd)) {}

    void append(QByteArray &out, const TextClass &record)
    {
        const StyledText plain = record.sText ? StyledText() : runsToWrite(record);
        const StyledText &runs = record.sText ? *record.sText : plain;
        const QString text = runs.Text();
        const int start = filePosition(text, record.selStart);
        const int end = filePosition(text, record.selStart + qMax(0, record.selLength));
        out.append(m_lineEnd).append("<Section b64=\"T\" name=\"");
        const QByteArray name = record.name.toUtf8();
        appendBase64(out, name);
        out.append("\" cursorStart=\"");
        appendNumber(out, start);
        out.append("\" cursorEnd=\"");
        appendNumber(out, end - start);
        out.append("\" cursorScroll=\"");
        appendNumber(out, record.scrollPosition);
        out.append("\" contentType=\"text\" bgColor=\"");
        appendHex(out, record.bgColor);
        out.append('"');

        const int count = runs.StyleRunCount();
        if (count == 0) {
            out.append("/>");
            return;
        }
        out.append('>');
        const QStringView all(text);
        for (int j = 0; j < count; ++j) {
            const Range range = runs.StyleRunRange(j);
            // The run holding a run's first character is that run; an empty run holds none, and has
            // no text to copy.
            const StyleRun run = range.Length > 0 ? runs.styleAt(range.StartPos) : runs.StyleRun(j);
            const char flags[] = {run.Bold() ? 'T' : 'F', run.Italic() ? 'T' : 'F',
                                  run.Underline() ? 'T' : 'F'};
            out.append("<stylerun biu=\"").append(flags, 3).append("\" size=\"");
            appendNumber(out, run.Size());
            out.append("\" color=\"");
            appendHex(out, run.TextColor());
            out.append("\" font=\"").append(fontText(run.Font())).append("\"/>");
            appendUtf8Base64(out, all.sliced(range.StartPos, range.Length));
        }
        out.append(m_lineEnd).append("</Section>");
    }

private:
    // A document uses a few fonts over and over: their written forms are kept.
    const QByteArray &fontText(const QString &font)
    {
        for (const auto &[name, written] : m_fonts) {
            if (name == font)
                return written;
        }
        constexpr qsizetype kFontsKept = 8;
        if (m_fonts.size() == kFontsKept)
            m_fonts.removeFirst();
        m_fonts.append({font, xmlAttributeText(font).toUtf8()});
        return m_fonts.last().second;
    }

    QByteArray m_lineEnd;
    QList<std::pair<QString, QByteArray>> m_fonts;
};

bool isYes(const QString &flag)
{
    return isTrueFlag(flag) || flag.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// The flag at i of a "biu" attribute, as isTrueFlag reads that one letter.
bool flagAt(const QString &biu, qsizetype i)
{
    return biu[i] == u'T' || biu[i] == u't';
}

// Whether UTF-8 text is nothing but white space, as isBlank reads it.
bool isBlankUtf8(QByteArrayView text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return isBlank(QString::fromUtf8(text));
        if (!QChar::isSpace(char16_t(c)))
            return false;
    }
    return true;
}

// Line ends read as CR; a run that holds no LF, and no CR unless CR is what stays, is left as it is.
QString withLineEnds(const QString &text, const QString &lineEnd)
{
    if (text.contains(u'\n') || (lineEnd != QLatin1String("\r") && text.contains(u'\r')))
        return ReplaceLineEndings(text, lineEnd);
    return text;
}

} // namespace

void qvFileFormatXMLSuper::saveSections(XmlNode element)
{
    DocumentModel &w = currentDocument();
    const qsizetype last = w.theText.size() - 1;
    SectionXmlWriter writer(FileLineEnd().toUtf8());
    static const TextClass kEmptySection;
    // The sections go beside the tree, left with an empty element; the
    // file's writer puts them in its place.
    Q_UNUSED(element)
    if (!fileModule.sectionsBeside)
        fileModule.sectionsBeside.emplace();
    for (qsizetype i = 1; i <= last; ++i) {
        const auto &section = w.theText.at(i);
        try {
            writer.append(*fileModule.sectionsBeside, section ? *section : kEmptySection);
        } catch (const XmlException &e) {
            MsgBox(QStringLiteral("Line: ") + QString::number(e.Line()) + EndOfLine() +
                   QStringLiteral("Node: ") + e.Node());
            // A document missing a section must not pass for saved.
            throw;
        }
        checkProgress();
    }
}

void qvFileFormatXMLSuper::readSections(const NodeList &nodes)
{
    readSectionsIn(nodes, RunLayout::Channels);
}

void qvFileFormatXMLSuper::readSectionsIn(const NodeList &nodes, RunLayout layout)
{
    if (nodes.isEmpty())
        return;
    DocumentModel &w = currentDocument();
    const XmlNode sectionData = nodes.first();
    const QString lineEnd = EndOfLine();
    const bool crStays = lineEnd == QLatin1String("\r");

    QList<std::shared_ptr<TextClass>> sections;
    // A run's style carries over from one section to the next, so a text
    // that comes before any run element takes the last style read.
    std::optional<StyleRun> current;
    std::optional<std::pair<QString, Color>> lastColor;
    QByteArray scratch;
    QByteArray decoded;
    for (XmlNode c = sectionData.FirstChild(); c; c = c.NextSibling()) {
        if (!isNamed(c, QStringLiteral("Section")))
            continue;
        auto section = std::make_shared<TextClass>();
        const QString name = c.GetAttribute(QStringLiteral("name"));
        section->name =
            isYes(c.GetAttribute(QStringLiteral("b64"))) ? QString::fromUtf8(DecodeBase64(name)) : name;
        section->bgColor = convertColorString(c.GetAttribute(QStringLiteral("bgColor")));
        section->scrollPosition = qMax(0, wholeNumber(c.GetAttribute(QStringLiteral("cursorScroll"))));
        auto styled = std::make_shared<StyledText>();

        bool runPending = false;
        for (XmlNode d = c.FirstChild(); d; d = d.NextSibling()) {
            if (d.Type() == XmlNodeType::ELEMENT_NODE) {
                StyleRun run;
                if (layout == RunLayout::Packed) {
                    run.setSize(wholeNumber(d.GetAttribute(QStringLiteral("size"))));
                    const QString biu = d.GetAttribute(QStringLiteral("biu"));
                    if (biu.size() == 3) {
                        run.setBold(flagAt(biu, 0));
                        run.setItalic(flagAt(biu, 1));
                        run.setUnderline(flagAt(biu, 2));
                    }
                    // Runs mostly share one colour: the last one read is kept.
                    const QString color = d.GetAttribute(QStringLiteral("color"));
                    if (!lastColor || color != lastColor->first)
                        lastColor.emplace(color, convertColorString(color));
                    run.setTextColor(lastColor->second);
                } else {
                    run.setBold(isTrueFlag(d.GetAttribute(QStringLiteral("bold"))));
                    run.setItalic(isTrueFlag(d.GetAttribute(QStringLiteral("italic"))));
                    run.setUnderline(isTrueFlag(d.GetAttribute(QStringLiteral("underline"))));
                    run.setSize(wholeNumber(d.GetAttribute(QStringLiteral("size"))));
                    run.setTextColor(RGB(wholeNumber(d.GetAttribute(QStringLiteral("red"))),
                                         wholeNumber(d.GetAttribute(QStringLiteral("green"))),
                                         wholeNumber(d.GetAttribute(QStringLiteral("blue")))));
                }
                run.setFont(d.GetAttribute(QStringLiteral("font")));
                current = run;
                runPending = true;
            } else if (isTextNode(d)) {
                QString t;
                bool asRead = false;
                if (fileModule.isBase64) {
                    // Runs decode from the bytes the file holds, with no
                    // text made of the Base64 on the way.
                    const QByteArrayView encoded = d.Utf8Value(scratch);
                    // The line end the file puts before a section's end tag
                    // belongs to no run.
                    if (!runPending && isBlankUtf8(encoded))
                        continue;
                    decodeBase64Into(encoded, decoded);
                    t = QString::fromUtf8(decoded);
                    // Most runs hold nothing to change: no LF, no CR unless
                    // CR is what stays, no "&#013;". The bytes hold these
                    // exactly when the text does, and are searched faster.
                    asRead = !decoded.contains('\n') && (crStays || !decoded.contains('\r')) &&
                             (!decoded.contains('&') || !decoded.contains(kCarriageReturnBytes));
                } else {
                    t = d.Value();
                }
                // A run whose text reads as nothing (broken Base64) holds
                // nothing a save writes back; kept, it would only shift the
                // runs after it.
                if (t.isEmpty()) {
                    runPending = false;
                    continue;
                }
                if (!current)
                    current = StyleRun();
                if (!asRead) {
                    t = withLineEnds(t, lineEnd);
                    if (t.contains(u'&') && t.contains(kCarriageReturnReference))
                        t.replace(kCarriageReturnReference, lineEnd);
                }
                styled->AppendStyleRun(current->withText(t));
                runPending = false;
            }
        }

        section->sText = styled;
        section->text = styled->Text();
        setStoredSelection(*section, wholeNumber(c.GetAttribute(QStringLiteral("cursorStart"))),
                           wholeNumber(c.GetAttribute(QStringLiteral("cursorEnd"))));
        sections.append(section);
    }
    // The document read replaces whatever the window held.
    if (!sections.isEmpty())
        replaceSections(w, currentHost(), sections);
}
