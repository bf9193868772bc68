/*
 * Renders a document window as line-based text: window settings first, then HTML and print
 * settings, header and footer, styles, and last the sections with their style runs and counts. One
 * routine walks the window and feeds a sink, so the string form and the file form carry the same
 * text. The sink gathers characters in a single buffer, which is either handed back whole at the
 * end or encoded and written out whenever it grows past a limit. In the file form the tail is
 * written only when the sink is destroyed, so the file must stay open until then.
 */
#include "documentDump.h"

#include "core/docPrintingClass.h"
#include "core/HTMLPrefsClass.h"
#include "core/infoClass.h"
#include "core/prefsModule.h"
#include "core/pSnippetClass.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/StyleRun.h"
#include "platform/textFunctions.h"
#include "storage/fileModule.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// Where the dump goes: a string for tests, or a file written in pieces of
// UTF-8, so a novel's text never stands in memory a second and third time.
class DumpSink
{
public:
    explicit DumpSink(std::FILE *file = nullptr) : m_file(file) { m_pending.reserve(kPiece + 64); }
    // Writes out the last partial piece. Copying is ruled out because two sinks holding the same
    // pending text would both write it here.
    ~DumpSink() { flush(); }
    DumpSink(const DumpSink &) = delete;
    DumpSink &operator=(const DumpSink &) = delete;

    // In file mode the limit is checked after each append, so the buffer may pass it for a moment.
    // With 10 units pending and 100,000 arriving, 65,536 are taken, the 65,546 pending are
    // written, and the other 34,464 wait for a later call.
    void put(QStringView text)
    {
        if (!m_file) {
            m_pending += text;
            return;
        }
        // Whole pieces of a long value, so the buffer stays small.
        while (!text.isEmpty()) {
            qsizetype take = std::min<qsizetype>(text.size(), kPiece);
            // A pair of surrogates stays in one piece to encode whole.
            if (take < text.size() && text.at(take - 1).isHighSurrogate())
                --take;
            m_pending += text.first(take);
            text = text.sliced(take);
            if (m_pending.size() >= kPiece)
                flush();
        }
    }
    // Does not check the limit: a lone character waits for the next text or for the destructor.
    void put(QChar c) { m_pending += c; }
    void putLine(QStringView line)
    {
        put(line);
        put(QChar(u'\n'));
    }

    // The value in quotes: the preferences file's escapes, and quotes and
    // the other control characters besides, so every value reads on one line.
    void putEscaped(QStringView text)
    {
        put(QChar(u'"'));
        // Start of the stretch not yet sent. Ordinary characters go out as whole slices, not one
        // by one. For a"b, the quote at index 1 sends "a", then its escape, and moves this to 2;
        // the call after the loop sends "b".
        qsizetype plainFrom = 0;
        const auto flushPlain = [&](qsizetype to) {
            if (to > plainFrom)
                put(text.sliced(plainFrom, to - plainFrom));
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (c >= 32 && c != u'\\' && c != u'"')
                continue;
            flushPlain(i);
            plainFrom = i + 1;
            switch (c) {
            case u'\\':
                put(QStringView(u"\\\\"));
                break;
            case u'"':
                put(QStringView(u"\\\""));
                break;
            case u'\r':
                put(QStringView(u"\\r"));
                break;
            case u'\n':
                put(QStringView(u"\\n"));
                break;
            case u'\t':
                put(QStringView(u"\\t"));
                break;
            default:
                // Two hex digits are enough, since only codes below 32 get here: 1 becomes \x01
                // and 31 becomes \x1f.
                put(QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0')));
            }
        }
        flushPlain(text.size());
        put(QChar(u'"'));
    }

    // Meant for a sink without a file. With one, this would return only what has not yet been
    // written.
    QString taken() { return std::exchange(m_pending, QString()); }

private:
    static constexpr qsizetype kPiece = 64 * 1024;

    // Does nothing without a file, so in string mode the text stays pending until taken() collects
    // it.
    void flush()
    {
        if (!m_file || m_pending.isEmpty())
            return;
        const QByteArray bytes = m_pending.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_file);
        m_pending.clear();
    }

    // Null selects string mode. The sink never closes the file; that stays with the caller.
    std::FILE *m_file;
    QString m_pending;
};

// Builds the whole quoted value in memory, which suits names and other short values. Section and
// run texts go straight to putEscaped() instead.
QString escaped(const QString &text)
{
    DumpSink sink;
    sink.putEscaped(text);
    return sink.taken();
}

QString flag(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

// Decimal components, such as 255,0,16, whereas the background, tag and run colours are printed
// through ToHex().
QString rgb(const Color &color)
{
    return QStringLiteral("%1,%2,%3").arg(color.Red()).arg(color.Green()).arg(color.Blue());
}

// Reads only the first entry of each list in the snippet; value(0) gives a default value when a
// list is empty, so an empty part still produces a full line.
QString headFoot(const char *which, const std::shared_ptr<pSnippetClass> &part)
{
    QString line = QLatin1String(which) + QLatin1String(":");
    if (!part)
        return line + QLatin1String(" none");
    return line + QStringLiteral(
                      " bold=%1 color=%2 italic=%3 font=%4 size=%5 underline=%6 text=%7 line=%8 weight=%9")
                      .arg(flag(part->fontBold.value(0)), rgb(part->fontColor.value(0)),
                           flag(part->fontItalic.value(0)), escaped(part->fontName.value(0)),
                           QString::number(part->fontSize.value(0)), flag(part->fontUnderline.value(0)),
                           escaped(part->s.value(0)), flag(part->line))
                      .arg(part->lineWeight);
}

// The order of the lines is fixed, and missing HTML or print settings still get a "none" line, so
// two dumps can be compared line by line. Both wpText and topicsList must exist, as they are used
// without a check.
void writeDump(const docWindow &w, DumpSink &out)
{
    out.putLine(QStringLiteral("defaultStyle: ") + escaped(w.defaultStyle));
    out.putLine(QStringLiteral("sectionRange: ") + escaped(w.theSectionRange));
    out.putLine(QStringLiteral("misc: background=%1 toolbar=%2 view=%3 width=%4 height=%5 column=%6 row=%7")
                    .arg(w.wpText->BackColor().ToHex(), flag(w.gToolbar))
                    .arg(w.toolbarCanvasView())
                    .arg(w.Width())
                    .arg(w.Height())
                    .arg(w.oldColumn)
                    .arg(w.topicsList->ListIndex()));
    if (const auto &html = w.HTMLPrefs)
        out.putLine(QStringLiteral("html: oneFile=%1 generateTOC=%2 lcase=%3 keepFonts=%4 template=%5")
                        .arg(flag(html->oneFile), flag(html->generateTOC), flag(html->lcase),
                             flag(html->keepFonts), escaped(html->templateName)));
    else
        out.putLine(QStringLiteral("html: none"));
    if (const auto &p = w.docPrint)
        out.putLine(
            QStringLiteral("print: top=%1 bottom=%2 left=%3 right=%4 autoResize=%5 lineSpacing=%6 "
                           "newPage=%7 footer=%8 header=%9")
                .arg(p->topMargin)
                .arg(p->bottomMargin)
                .arg(p->leftMargin)
                .arg(p->rightMargin)
                .arg(p->autoResize)
                .arg(Str(p->lineSpacing), flag(p->sectionsNewPage), flag(p->useFooter), flag(p->useHeader)));
    else
        out.putLine(QStringLiteral("print: none"));
    out.putLine(headFoot("header", w.docHeadFoot[0]));
    out.putLine(headFoot("footer", w.docHeadFoot[1]));

    // Entry 0 is left out. A null style prints nothing, but the others keep their list index, so a
    // gap in the numbers marks an empty slot.
    for (qsizetype i = 1; i < w.theStylesheet.size(); ++i) {
        const auto &style = w.theStylesheet.at(i);
        if (!style)
            continue;
        out.putLine(
            QStringLiteral("style %1 %2: font=%3 size=%4 color=%5 bold=%6 italic=%7 underline=%8 key=%9")
                .arg(QString::number(i), escaped(style->name), escaped(style->textFont),
                     QString::number(style->textSize), rgb(style->textColor), flag(style->bold),
                     flag(style->italic), flag(style->underline))
                .arg(style->fkey));
    }

    // Also starts at 1, but an empty slot here gets a line of its own.
    for (qsizetype i = 1; i < w.theText.size(); ++i) {
        const auto &section = w.theText.at(i);
        if (!section) {
            out.putLine(QStringLiteral("section %1: none").arg(i));
            continue;
        }
        // The values go in through one arg() call, which fills the markers in a single pass, so a
        // section name containing %1 is printed as it stands.
        out.put(QStringLiteral("section %1 %2: sel=%3+%4 scroll=%5 tag=%6 text=")
                    .arg(QString::number(i), escaped(section->name), QString::number(section->selStart),
                         QString::number(section->selLength), QString::number(section->scrollPosition),
                         section->bgColor.ToHex()));
        out.putEscaped(section->text);
        out.put(QChar(u'\n'));
        if (section->sText) {
            const StyledText &runs = *section->sText;
            // Must outlive the loop below, because the slices taken there are views into this
            // string.
            const QString text = runs.Text();
            for (int j = 0; j < runs.StyleRunCount(); ++j) {
                // The run's text is read in place: a copy of each would
                // double what a long section costs.
                const StyleRun run = runs.StyleRunStyle(j);
                // The three flags are printed together: bold and italic without underline reads
                // biu=TTF.
                out.put(QStringLiteral("  run %1: font=%2 size=%3 color=%4 biu=%5%6%7 text=")
                            .arg(QString::number(j), escaped(run.Font()), QString::number(run.Size()),
                                 run.TextColor().ToHex(), flag(run.Bold()), flag(run.Italic()),
                                 flag(run.Underline())));
                const Range range = runs.StyleRunRange(j);
                // The range counts from zero and must lie within the text, as sliced() does not
                // clamp: a start of 5 and a length of 3 give characters 5 to 7.
                out.putEscaped(QStringView(text).sliced(range.StartPos, range.Length));
                out.put(QChar(u'\n'));
            }
        }
        if (const auto &info = section->info)
            out.putLine(QStringLiteral("  info: characters=%1 words=%2 paragraphs=%3 sentences=%4 pages=%5")
                            .arg(info->characterQuantity)
                            .arg(info->wordQuantity)
                            .arg(info->paragraphQuantity)
                            .arg(info->sentenceQuantity)
                            .arg(info->pageQuantity));
    }
}

} // namespace

QString dumpDocument(const docWindow &w)
{
    DumpSink sink;
    writeDump(w, sink);
    return sink.taken();
}

// Returning destroys the sink, which writes the remaining text. A null file would put the sink in
// string mode, and the dump would be built and dropped.
void writeDocumentDump(const docWindow &w, std::FILE *file)
{
    DumpSink sink(file);
    writeDump(w, sink);
}
