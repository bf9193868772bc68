// Any text, in any runs and with any selection, may meet the conversions of
// the text area and the quote commands. The first byte chooses the command
// and the tab text, the next two the selection, and each byte after them is
// one character of a small alphabet (low four bits) in one of four styles
// (the next two). Every command ends, gives the text that making its edits
// one at a time gives (the selection too, for those that set it), leaves
// runs that cover the text exactly, and one Undo brings the text back.
#include "documentWindowSetup.h"

#include "core/GlobalsModule.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/StyleRun.h"
#include "platform/textFunctions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QChar kCR(13);

// The order matters: the first input byte picks an entry by its index, and entries 5 to 8 are the
// line-break kinds that the selection check below treats apart. The same strings select the branch
// in convertSlowly and go to conversionFunctions.
const char *const kKinds[] = {"strip HTML", "email quotes",     "unindent",      "indent", "space runs",
                              "line feed",  "line feed delete", "double return", "return", "form paragraphs"};
// Must equal the number of entries in kKinds, since it bounds the index and the quote commands are
// numbered from it.
constexpr int kKindCount = 10;
// After the ten conversions: straight to curly, curly to straight.
constexpr int kCommandCount = kKindCount + 2;

// The alphabet holds a character outside the BMP and a combining mark, so
// that the edits and the runs meet surrogate pairs.
QString characterOf(uint8_t byte)
{
    // Entries are strings, not single units, because U+1F600 takes two UTF-16 units. One input
    // byte can therefore add two to the text's length.
    static const char16_t *const alphabet[16] = {
        u"a",      u" ",      u"\r",     u"\n",     u"<",      u">", u"\"",         u"'",
        u"\u201C", u"\u201D", u"\u2018", u"\u2019", u"\u0301", u"b", u"\U0001F600", u" "};
    return QString::fromUtf16(alphabet[byte & 0x0F]);
}

// Bits 4 and 5 choose the style and the top two bits are ignored. Byte 0x2D, for example, is the
// letter b (entry 13) in style 2, italic Monaco.
StyleRun styleOf(uint8_t byte)
{
    StyleRun run;
    switch ((byte >> 4) & 3) {
    case 1:
        run.setBold(true);
        break;
    case 2:
        run.setItalic(true);
        run.setFont(QStringLiteral("Monaco"));
        break;
    case 3:
        run.setTextColor(RGB(200, 0, 0));
        run.setSize(18);
        break;
    default:
        break;
    }
    return run;
}

// The text area's state as the reference keeps it.
struct Field
{
    QString text;
    int selStart = 0;
    int selLength = 0;

    // As the user selects: never between the halves of a surrogate pair.
    void select(int start, int length)
    {
        // Each end is clamped to the text and then moved to a character start, and the length is
        // taken from the moved ends. The text must already be edited when this is called, since
        // the limits come from its current size.
        const int from = std::clamp(start, 0, int(text.size()));
        const int to = std::clamp(from + std::max(0, length), from, int(text.size()));
        selStart = int(characterStartIndex(text, from));
        selLength = int(characterStartIndex(text, to)) - selStart;
    }
};

// Grows a selection to whole paragraphs: the start moves back to just after a return, the end
// forward to just past one, or to the end of the text. In "ab\rcd\re" with only the d selected
// (start 4, length 1) the result is start 3, length 3. An empty selection stays empty, which the
// callers read as the whole text.
void widen(Field &f)
{
    if (f.selLength == 0)
        return;
    int s = f.selStart;
    int e = f.selStart + f.selLength;
    while (s > 0 && f.text.at(s - 1) != kCR)
        --s;
    while (f.text.at(e - 1) != kCR && e < f.text.size())
        ++e;
    f.select(s, e - s);
}

// The conversions made the slow way: one edit at a time, the text searched
// again after each, the range's end moving with the edits.
void convertSlowly(const QString &kind, Field &f)
{
    widen(f);
    QString &t = f.text;
    const bool selection = f.selLength > 0;
    const int s = f.selStart;
    // The end of the range, exclusive. Edits inside the range move it, so the loops below test
    // against the current text.
    int e = selection ? s + f.selLength : int(t.size());
    // One character before the range is the return that precedes its first paragraph. Starting
    // there lets the searches for a return followed by something reach that paragraph too.
    const int from = selection ? std::max(0, s - 1) : 0;
    const int a = f.selStart;
    if (kind == u"strip HTML") {
        // Works on the whole text, whatever is selected. A tag runs from the first '<' to the next
        // '>', so "a<b<c>d" becomes "ad"; a '<' with no '>' after it ends the loop and stays.
        for (qsizetype i = t.indexOf(u'<'); i >= 0; i = t.indexOf(u'<')) {
            const qsizetype j = t.indexOf(u'>', i);
            if (j < 0)
                break;
            t.remove(i, j - i + 1);
            f.select(int(i), 0);
        }
    } else if (kind == u"email quotes") {
        // The first paragraph has no return before it, so its quote marks need a loop of their
        // own.
        while (t.startsWith(u'>')) {
            t.remove(0, 1);
            f.select(0, 0);
        }
        const QString pair = QString(kCR) + u'>';
        // The search resumes at i, on the return just put back, so a paragraph that starts with
        // several '>' loses them one by one.
        for (qsizetype i = t.indexOf(pair); i >= 0; i = t.indexOf(pair, i)) {
            t.replace(i, 2, kCR);
            f.select(int(i) + 1, 0);
        }
    } else if (kind == u"unindent") {
        if (!selection || s == 0) {
            while (t.startsWith(u' ')) {
                t.remove(0, 1);
                --e;
            }
        }
        const QString pair = QString(kCR) + u' ';
        // The test on i + 1 requires the space itself to lie in the range. A return that ends the
        // range therefore leaves the next paragraph's indent alone.
        for (qsizetype i = t.indexOf(pair, from); i >= 0 && i + 1 < e; i = t.indexOf(pair, i)) {
            t.replace(i, 2, kCR);
            --e;
        }
        // With no selection at the start, e is the length of the text, so what follows the caret
        // becomes selected. If removals have brought e below a, select() turns the negative length
        // into 0.
        f.select(a, e - a);
    } else if (kind == u"indent") {
        const int tab = int(gTabWidth.size());
        if (!selection || s == 0) {
            t.insert(0, gTabWidth);
            e += tab;
        }
        // With a tab of five spaces and nothing selected, "a\rb" starts with e = 3. The insertion
        // at 0 makes it 8, the return is found at 6, and the insertion at 7 makes it 13.
        for (qsizetype i = t.indexOf(kCR, from); i >= 0 && i + 1 < e; i = t.indexOf(kCR, i + 1)) {
            t.insert(i + 1, gTabWidth);
            e += tab;
        }
        f.select(a, e - a);
    } else if (kind == u"space runs") {
        // Resuming at i shortens a run to one space: "a   b" becomes "a  b", then "a b", and e
        // goes from 5 to 3.
        for (qsizetype i = t.indexOf(u"  ", from); i >= 0 && i + 1 < e; i = t.indexOf(u"  ", i)) {
            t.replace(i, 2, u' ');
            --e;
        }
        f.select(a, e - a);
    } else if (kind == u"form paragraphs") {
        for (qsizetype i = t.indexOf(kCR, from); i >= 0 && i < e;) {
            // A return at the start of the text or next to another return is kept as a paragraph
            // break; others are joined. "a\rb\r\rc" becomes "a b\r\rc". After a space the return
            // is removed instead, so that joining does not double the space.
            if (i == 0 || t.at(i - 1) == kCR || (i + 1 < t.size() && t.at(i + 1) == kCR)) {
                i = t.indexOf(kCR, i + 1);
            } else if (t.at(i - 1) == u' ') {
                t.remove(i, 1);
                --e;
                f.select(int(i), 0);
                i = t.indexOf(kCR, i);
            } else {
                t[i] = u' ';
                f.select(int(i) + 1, 0);
                i = t.indexOf(kCR, i + 1);
            }
        }
    } else {
        QString find;
        QString replacement;
        if (kind == u"line feed" || kind == u"line feed delete") {
            find = QChar(10);
            replacement = kind == u"line feed" ? QString(kCR) : QString();
        } else if (kind == u"double return") {
            find = QString(2, kCR);
            replacement = kCR;
        } else {
            find = kCR;
            replacement = QString(2, kCR);
        }
        // The whole text is replaced in one pass and the selection is left as it was, which is why
        // the caller does not compare it.
        if (!selection) {
            t.replace(find, replacement);
            return;
        }
        // The search resumes past the replacement. For "return" the replacement holds the searched
        // text, and resuming at i would never end.
        for (qsizetype i = t.indexOf(find, from); i >= 0 && i < e;
             i = t.indexOf(find, i + replacement.size())) {
            t.replace(i, find.size(), replacement);
            e += int(replacement.size() - find.size());
            f.select(int(i + replacement.size()), 0);
        }
    }
}

void quotesSlowly(bool toCurly, Field &f)
{
    QString &t = f.text;
    if (f.selLength == 0 || f.selLength == t.size()) {
        // The order matters: straight quotes first become closing ones, then those after a space,
        // after a return or at the start of the text are turned into opening ones. Closing quotes
        // already in such a place are turned as well.
        if (toCurly) {
            t.replace(u'"', u'\u201D');
            t.replace(QString::fromUtf16(u" \u201D"), QString::fromUtf16(u" \u201C"));
            t.replace(QString(kCR) + u'\u201D', QString(kCR) + u'\u201C');
            if (t.startsWith(u'\u201D'))
                t[0] = u'\u201C';
            t.replace(u'\'', u'\u2019');
            t.replace(QString::fromUtf16(u" \u2019"), QString::fromUtf16(u" \u2018"));
            t.replace(QString(kCR) + u'\u2019', QString(kCR) + u'\u2018');
            if (t.startsWith(u'\u2019'))
                t[0] = u'\u2018';
        } else {
            t.replace(u'\u201C', u'"');
            t.replace(u'\u201D', u'"');
            t.replace(u'\u2018', u'\'');
            t.replace(u'\u2019', u'\'');
        }
        return;
    }
    const int s = f.selStart;
    const int n = f.selLength;
    for (int i = 0; i < n; ++i) {
        const int p = s + i;
        const QChar c = t.at(p);
        // The first selected character counts as opening whatever stands before it, so selecting
        // only the quote in a"b gives an opening one. The test on i also comes first so that
        // position -1 is never read.
        const bool opening = i == 0 || t.at(p - 1) == u' ' || t.at(p - 1) == kCR;
        QChar q;
        if (toCurly && c == u'"')
            q = opening ? u'\u201C' : u'\u201D';
        else if (toCurly && c == u'\'')
            q = opening ? u'\u2018' : u'\u2019';
        else if (!toCurly && (c == u'\u201C' || c == u'\u201D'))
            q = u'"';
        else if (!toCurly && (c == u'\u2018' || c == u'\u2019'))
            q = u'\'';
        // A null q means no change. Replacements are one unit for one, so p and n stay valid, and
        // the caret ends after the last quote changed; if none changed, the selection stays.
        if (!q.isNull()) {
            t[p] = q;
            f.select(p + 1, 0);
        }
    }
}

// The runs tile the text, and none holds half a surrogate pair.
bool runsCoverTheText(const EditField &field)
{
    const StyledText styled = field.StyledText();
    if (styled.Text() != field.Text())
        return false;
    // Each run must start where the previous one ended, which rules out gaps and overlaps; empty
    // runs are allowed.
    int at = 0;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const Range range = styled.StyleRunRange(i);
        if (range.StartPos != at || range.Length < 0 || hasLoneSurrogate(styled.StyleRun(i).Text()))
            return false;
        at = range.EndPos();
    }
    return at == styled.Length();
}

// One window serves all inputs and is made anew only if the QPointer finds it gone. The section is
// appended before row 0 is selected, since the row has to exist first.
docWindow &theWindow()
{
    static QPointer<docWindow> window;
    if (!window) {
        window = Window::create<docWindow>();
        auto section = std::make_shared<TextClass>();
        section->name = QStringLiteral("Chapter");
        section->sText = std::make_shared<StyledText>();
        window->appendSection(section);
        window->topicsList->setListIndex(0);
    }
    return *window;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Three bytes are the header. The upper limit also bounds the reference, which searches the
    // text again after each edit.
    if (size < 3 || size > 1024)
        return 0;
    prepareDocumentReaders();
    docWindow &w = theWindow();
    // The command and the tab text share this byte: 0x87 is 135, and 135 % 12 = 3 gives "indent",
    // while its top bit gives "<tab>".
    const int command = data[0] % kCommandCount;
    gTabWidth = data[0] & 0x80 ? QStringLiteral("<tab>") : QString(5, u' ');

    StyledText styled;
    // Starting with the first character's style avoids an empty run in front. With only the header
    // there are no characters, and the append after the loop adds a single empty run.
    StyleRun run = styleOf(size > 3 ? data[3] : 0);
    QString pending;
    for (size_t i = 3; i < size; ++i) {
        const StyleRun style = styleOf(data[i]);
        if (!style.sameStyle(run)) {
            styled.AppendStyleRun(run.withText(pending));
            pending.clear();
            run = style;
        }
        pending += characterOf(data[i]);
    }
    styled.AppendStyleRun(run.withText(pending));

    Field expected;
    expected.text = styled.Text();
    const int length = int(expected.text.size());
    // The start is settled first because the length is limited by what remains after it. The + 1
    // permits the end of the text and avoids a modulo by zero. With length 4 and bytes 7 and 8,
    // the start is 7 % 5 = 2 and the length 8 % 3 = 2.
    expected.select(data[1] % (length + 1), 0);
    expected.select(expected.selStart, data[2] % (length - expected.selStart + 1));

    w.wpText->setStyledText(styled);
    w.wpText->setSelStart(expected.selStart);
    w.wpText->setSelLength(expected.selLength);
    // The whole-text paths leave the selection to the text area.
    const bool lineBreaks = command >= 5 && command <= 8;
    const bool wholeQuotes =
        command >= kKindCount && (expected.selLength == 0 || expected.selLength == length);
    const bool checksSelection = !(lineBreaks && expected.selLength == 0) && !wholeQuotes;
    if (command < kKindCount) {
        const QString kind = QString::fromLatin1(kKinds[command]);
        convertSlowly(kind, expected);
        w.conversionFunctions(kind);
    } else {
        const bool toCurly = command == kKindCount;
        quotesSlowly(toCurly, expected);
        if (toCurly)
            w._ConvertSmartQuotes_Action();
        else
            w._ConvertDumbQuotes_Action();
    }

    // doingUndo must be off again once the command has returned.
    if (w.wpText->Text() != expected.text || w.doingUndo || !runsCoverTheText(*w.wpText))
        std::abort();
    if (checksSelection &&
        (w.wpText->SelStart() != expected.selStart || w.wpText->SelLength() != expected.selLength))
        std::abort();
    // Only the text is compared after the undo, not the runs or the selection.
    w.doUndo();
    if (w.wpText->Text() != styled.Text())
        std::abort();
    // The window is shared, so events posted for this input are handled before the next one
    // begins.
    drainPostedEvents();
    return 0;
}
