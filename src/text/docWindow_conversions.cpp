// The conversions of the shown section and the quote conversions.
//
// Every conversion reads the text once, works out its changes on that copy
// and gives the text area the result in one step: each kept character in
// its own style, each new one in the style the text area gives to text that
// replaces a selection there. A book-length section so costs a pass or two
// over its text, not one pass per change, and one Undo takes it all back.
#include "core/GlobalsModule.h"
#include "core/progressWindow.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "text/FindReplaceModule.h"
#include "text/textLoop.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QChar kReturn(13);
const QChar kLineFeed(10);
const QChar kBlank(u' ');
const QChar kDoubleQuote(u'"');
const QChar kApostrophe(u'\'');
const QChar kLeftDouble(0x201C);
const QChar kRightDouble(0x201D);
const QChar kLeftSingle(0x2018);
const QChar kRightSingle(0x2019);

// [start, start + length) of the text as it was becomes text.
struct Edit
{
    int start = 0;
    int length = 0;
    QString text;
};

// The changes of one conversion, in the order of the text and never
// overlapping, with the long loop's turn-taking.
class Edits
{
public:
    explicit Edits(TextLoop &loop) : m_loop(loop) {}

    // False once the user asked to stop: the caller then gives up, and
    // nothing has been changed.
    bool add(int start, int length, const QString &text = {})
    {
        if (length > 0 || !text.isEmpty())
            m_list.push_back({start, length, text});
        if (!m_stopped && m_loop.yieldShouldStop())
            m_stopped = true;
        return !m_stopped;
    }
    bool stopped() const { return m_stopped; }
    const std::vector<Edit> &list() const { return m_list; }
    bool empty() const { return m_list.empty(); }
    // How much the text before position grows (or shrinks) under the edits
    // that lie wholly before it.
    int shiftBefore(int position) const
    {
        int shift = 0;
        for (const Edit &edit : m_list) {
            if (edit.start + edit.length > position)
                break;
            shift += int(edit.text.size()) - edit.length;
        }
        return shift;
    }

private:
    TextLoop &m_loop;
    std::vector<Edit> m_list;
    bool m_stopped = false;
};

// Collects characters into runs, joining neighbours of one style.
class RunWriter
{
public:
    void add(QStringView chars, const StyleRun &style)
    {
        if (chars.isEmpty())
            return;
        if (m_have && !style.sameStyle(m_style))
            flush();
        if (!m_have)
            m_style = style;
        m_have = true;
        m_pending += chars;
    }
    StyledText finish()
    {
        flush();
        return std::move(m_out);
    }

private:
    void flush()
    {
        if (m_have)
            m_out.AppendStyleRun(m_style.withText(m_pending));
        m_pending.clear();
        m_have = false;
    }

    StyledText m_out;
    StyleRun m_style;
    QString m_pending;
    bool m_have = false;
};

// The style the text area gives to the program's text inserted at pos with
// nothing selected: the character's before it (a return included), at the
// very start the first character's.
StyleRun insertionStyle(const StyledText &runs, int pos)
{
    return runs.styleAt(pos > 0 ? pos - 1 : 0);
}

// Appends the kept characters [from, to) of text in the styles they have.
void keep(RunWriter &writer, const QString &text, const StyledText &runs, int from, int to)
{
    while (from < to) {
        const int index = runs.RunIndexAt(from);
        const int end = index >= 0 ? std::min(to, runs.StyleRunRange(index).EndPos()) : to;
        writer.add(QStringView(text).mid(from, end - from), runs.styleAt(from));
        from = end;
    }
}

// Gives the text area the text that the edits make of text (its runs) in
// one step, the scroll position kept. The whole text is set rather than the
// stretch the edits touch replaced through a selection: selecting a long
// stretch costs the window a pass over its styles for the info line. Returns
// the position just after the last edit's new text, where the caret would
// stand after making the edits one by one.
int applyEdits(EditField &field, const QString &text, const StyledText &runs, const std::vector<Edit> &edits)
{
    RunWriter writer;
    int at = 0;
    int caret = 0;
    for (const Edit &edit : edits) {
        keep(writer, text, runs, at, edit.start);
        caret += edit.start - at;
        const StyleRun style = edit.length > 0 ? runs.styleAt(edit.start) : insertionStyle(runs, edit.start);
        writer.add(edit.text, style);
        caret += int(edit.text.size());
        at = edit.start + edit.length;
    }
    keep(writer, text, runs, at, int(text.size()));
    StyledText result = writer.finish();
    // An emptied text keeps the style of its first character.
    if (result.StyleRunCount() == 0)
        result.AppendStyleRun(runs.styleAt(0));
    const int line = field.ScrollPosition();
    field.setStyledText(result);
    field.setScrollPosition(line);
    return caret;
}

// The range [start, end) a conversion works on and where its search starts.
struct Scope
{
    int start = 0;
    int end = 0;
    int searchFrom = 0;
    bool selection = false;
};

Scope scopeOf(const EditField &field)
{
    Scope scope;
    scope.selection = field.SelLength() > 0;
    if (!scope.selection) {
        scope.end = field.TextLength();
        return scope;
    }
    scope.start = field.SelStart();
    scope.end = scope.start + field.SelLength();
    scope.searchFrom = std::max(0, scope.start - 1);
    return scope;
}

// Widens a selection to the whole paragraphs it touches, the closing return
// of the last one included.
void widenToParagraphs(EditField &field)
{
    if (field.SelLength() == 0)
        return;
    int start = field.SelStart();
    int end = start + field.SelLength();
    const int length = field.TextLength();
    while (start > 0 && field.CharacterAt(start - 1) != kReturn)
        --start;
    while (field.CharacterAt(end - 1) != kReturn && end < length)
        ++end;
    if (start == field.SelStart() && end - start == field.SelLength())
        return;
    field.setSelStart(start);
    field.setSelLength(end - start);
}

// Every "<" up to the next ">" goes. A "<" that no ">" follows, and the
// text after it, stay: there is no tag to end there.
void stripTags(const QString &text, Edits &edits)
{
    for (qsizetype open = text.indexOf(u'<'); open >= 0; open = text.indexOf(u'<', open)) {
        const qsizetype close = text.indexOf(u'>', open);
        if (close < 0)
            return;
        if (!edits.add(int(open), int(close - open + 1)))
            return;
        open = close + 1;
    }
}

// Runs of chars from pos on, within [pos, limit).
int runLength(const QString &text, int pos, QChar c, int limit)
{
    int end = pos;
    while (end < limit && text.at(end) == c)
        ++end;
    return end - pos;
}

// Every ">" at the start of a line goes, however often it repeats there.
void removeEmailQuotes(const QString &text, Edits &edits)
{
    const int length = int(text.size());
    if (!edits.add(0, runLength(text, 0, u'>', length)))
        return;
    for (qsizetype cr = text.indexOf(kReturn); cr >= 0; cr = text.indexOf(kReturn, cr + 1)) {
        if (!edits.add(int(cr) + 1, runLength(text, int(cr) + 1, u'>', length)))
            return;
    }
}

// Every blank at the start of each line of the range goes.
void unindent(const QString &text, const Scope &scope, Edits &edits)
{
    if (!scope.selection || scope.start == 0) {
        if (!edits.add(0, runLength(text, 0, kBlank, scope.end)))
            return;
    }
    for (qsizetype cr = text.indexOf(kReturn, scope.searchFrom); cr >= 0 && cr + 1 < scope.end;
         cr = text.indexOf(kReturn, cr + 1)) {
        if (!edits.add(int(cr) + 1, runLength(text, int(cr) + 1, kBlank, scope.end)))
            return;
    }
}

// The tab text opens each line of the range, an empty one too; a return
// that ends the range opens nothing after it.
void indent(const QString &text, const Scope &scope, Edits &edits)
{
    if (gTabWidth.isEmpty())
        return;
    if (!scope.selection || scope.start == 0) {
        if (!edits.add(0, 0, gTabWidth))
            return;
    }
    for (qsizetype cr = text.indexOf(kReturn, scope.searchFrom); cr >= 0 && cr + 1 < scope.end;
         cr = text.indexOf(kReturn, cr + 1)) {
        if (!edits.add(int(cr) + 1, 0, gTabWidth))
            return;
    }
}

// Each run of blanks in the range becomes its first blank.
void collapseSpaceRuns(const QString &text, const Scope &scope, Edits &edits)
{
    const QString pair(2, kBlank);
    for (qsizetype at = text.indexOf(pair, scope.searchFrom); at >= 0 && at + 1 < scope.end;
         at = text.indexOf(pair, at)) {
        const int extra = runLength(text, int(at) + 1, kBlank, scope.end);
        if (!edits.add(int(at) + 1, extra))
            return;
        at += 1 + extra;
    }
}

// Every find in the range, left to right and without overlap, becomes the
// replacement; what was inserted is never searched again.
void replaceInRange(const QString &text, const Scope &scope, const QString &find, const QString &replacement,
                    Edits &edits)
{
    for (qsizetype at = text.indexOf(find, scope.searchFrom); at >= 0 && at < scope.end;
         at = text.indexOf(find, at + find.size())) {
        if (!edits.add(int(at), int(find.size()), replacement))
            return;
    }
}

// Single line breaks in the range become blanks (none doubled), while the
// returns that separate paragraphs stay.
void formParagraphs(const QString &text, const Scope &scope, Edits &edits)
{
    const int length = int(text.size());
    for (qsizetype cr = text.indexOf(kReturn, scope.searchFrom); cr >= 0 && cr < scope.end;
         cr = text.indexOf(kReturn, cr + 1)) {
        const int i = int(cr);
        if (i == 0 || text.at(i - 1) == kReturn || (i + 1 < length && text.at(i + 1) == kReturn))
            continue;
        const bool joined = text.at(i - 1) == kBlank ? edits.add(i, 1) : edits.add(i, 1, QString(kBlank));
        if (!joined)
            return;
    }
}

// What a conversion that works through the styled replace-all finds and puts.
struct LineBreakKind
{
    const char16_t *keyword;
    QString find;
    QString replacement;
};

std::optional<LineBreakKind> lineBreakKind(const QString &kind)
{
    const LineBreakKind kinds[] = {
        {u"line feed", QString(kLineFeed), QString(kReturn)},
        {u"line feed delete", QString(kLineFeed), QString()},
        {u"double return", QString(2, kReturn), QString(kReturn)},
        {u"return", QString(kReturn), QString(2, kReturn)},
    };
    for (const LineBreakKind &one : kinds) {
        if (kind == QStringView(one.keyword))
            return one;
    }
    return std::nullopt;
}

// The styled replace-all over the whole text area, given back in one step,
// the scroll position kept.
// A stop leaves the text as it was and closes the progress window, which
// the replace-all leaves open for callers that watch it.
void replaceAllInField(EditField &field, const QString &find, const QString &replacement)
{
    StyledText styled = field.StyledText();
    const int count = FindReplaceModule::fastFindReplace(styled, find, replacement, styled.Text(), false);
    if (count < 0) {
        if (class progressWindow *window = progressWindow::current())
            window->stopProgress();
        return;
    }
    if (count > 0) {
        const int line = field.ScrollPosition();
        field.setStyledText(styled);
        field.setScrollPosition(line);
    }
}

// The curly form of the straight quote c at position i of text (c itself for
// other characters): opening at the start and after a blank or a return.
QChar curled(QChar c, bool opening)
{
    if (c == kDoubleQuote || c == kRightDouble)
        return opening ? kLeftDouble : kRightDouble;
    if (c == kApostrophe || c == kRightSingle)
        return opening ? kLeftSingle : kRightSingle;
    return c;
}

bool opensQuote(const QString &text, int i)
{
    return i == 0 || text.at(i - 1) == kBlank || text.at(i - 1) == kReturn;
}

QChar straightened(QChar c)
{
    if (c == kLeftDouble || c == kRightDouble)
        return kDoubleQuote;
    if (c == kLeftSingle || c == kRightSingle)
        return kApostrophe;
    return c;
}

// Turns each character of [from, to) that change gives a new form into it,
// in one replacement, each keeping its style. Returns whether anything
// changed; the caret then stands after the last changed character.
template <typename Change> bool convertCharacters(docWindow &w, int from, int to, Change change)
{
    EditField &field = *w.wpText;
    const QString text = field.Text();
    TextLoop loop(&w.textHost());
    Edits edits(loop);
    for (int i = from; i < to; ++i) {
        const QChar c = text.at(i);
        const QChar q = change(text, i, c);
        if (q != c && !edits.add(i, 1, QString(q)))
            return false;
    }
    if (edits.empty())
        return false;
    field.setSelStart(applyEdits(field, text, field.StyledText(), edits.list()));
    return true;
}

// The quote commands' own path, for part of the text. The first selected
// character counts as following a blank. Only the stretch from the first to
// the last converted quote is replaced, in one edit that keeps each
// character's style: the rest of a long section is left alone.
void convertSelectedQuotes(docWindow &w, bool toCurly)
{
    EditField &field = *w.wpText;
    const int start = field.SelStart();
    const int end = start + field.SelLength();
    const QString text = field.Text();
    QString converted;
    int first = -1;
    int last = -1;
    for (int i = start; i < end; ++i) {
        const QChar c = text.at(i);
        QChar q = c;
        if (toCurly) {
            if (c == kDoubleQuote || c == kApostrophe)
                q = curled(c, i == start || opensQuote(text, i));
        } else {
            q = straightened(c);
        }
        if (q == c)
            continue;
        if (first < 0) {
            first = i;
            converted = text.mid(start, end - start);
        }
        converted[i - start] = q;
        last = i;
    }
    // No quote of the kind: the selection stays as it was.
    if (first < 0)
        return;

    const StyledText runs = field.StyledText();
    StyledText span;
    for (int pos = first; pos <= last;) {
        const int index = runs.RunIndexAt(pos);
        const int runEnd = std::min(runs.StyleRunRange(index).EndPos(), last + 1);
        StyleRun run = runs.StyleRun(index);
        run.setText(converted.mid(pos - start, runEnd - pos));
        span.AppendStyleRun(run);
        pos = runEnd;
    }
    w.doingUndo = true;
    field.setSelStart(first);
    field.setSelLength(last + 1 - first);
    // The caret ends just after the last converted quote.
    field.InsertStyledText(span);
    w.doingUndo = false;
}

bool wholeTextSelected(const EditField &field)
{
    return field.SelLength() == 0 || field.SelLength() == field.TextLength();
}

} // namespace

// Reshapes the shown section by keyword: "strip HTML", "email quotes",
// "unindent", "indent", "space runs", "line feed", "line feed delete",
// "double return", "return" or "form paragraphs". A selection is first
// widened to whole paragraphs; the text changes in one edit, so one Undo
// brings back the text as it was.
void docWindow::conversionFunctions(const QString &kind)
{
    saveUndo();
    doingUndo = true;
    EditField &field = *wpText;
    widenToParagraphs(field);
    const Scope scope = scopeOf(field);
    const std::optional<LineBreakKind> lineBreaks = lineBreakKind(kind);
    if (lineBreaks && !scope.selection) {
        replaceAllInField(field, lineBreaks->find, lineBreaks->replacement);
        doingUndo = false;
        return;
    }

    const QString text = field.Text();
    TextLoop loop(&textHost());
    Edits edits(loop);
    // The conversions that end with the range selected, from where the
    // selection (or the caret) began.
    bool selectsRange = false;
    if (kind == u"strip HTML") {
        stripTags(text, edits);
    } else if (kind == u"email quotes") {
        removeEmailQuotes(text, edits);
    } else if (kind == u"unindent") {
        unindent(text, scope, edits);
        selectsRange = true;
    } else if (kind == u"indent") {
        indent(text, scope, edits);
        selectsRange = true;
    } else if (kind == u"space runs") {
        collapseSpaceRuns(text, scope, edits);
        selectsRange = true;
    } else if (lineBreaks) {
        replaceInRange(text, scope, lineBreaks->find, lineBreaks->replacement, edits);
    } else if (kind == u"form paragraphs") {
        formParagraphs(text, scope, edits);
    }

    if (!edits.stopped()) {
        int anchor = field.SelStart();
        const int rangeEnd = scope.end + edits.shiftBefore(scope.end);
        if (!edits.empty()) {
            const int caret = applyEdits(field, text, field.StyledText(), edits.list());
            if (!selectsRange)
                field.setSelStart(caret);
        }
        if (selectsRange) {
            // The range never starts inside a character that moved there.
            if (field.CharacterAt(anchor).isLowSurrogate() && field.CharacterAt(anchor - 1).isHighSurrogate())
                --anchor;
            field.setSelStart(anchor);
            field.setSelLength(rangeEnd - anchor);
        }
    }
    doingUndo = false;
}

// Every straight quote of the whole text area curly (opening at the start
// and after a blank or a return), or every curly quote straight; each
// character keeps its style. They take no undo snapshot of their own.
void docWindow::FastConvertSmartQuotes()
{
    convertCharacters(*this, 0, wpText->TextLength(),
                      [](const QString &text, int i, QChar c) { return curled(c, opensQuote(text, i)); });
}

void docWindow::fastConvertDumbQuotes()
{
    convertCharacters(*this, 0, wpText->TextLength(),
                      [](const QString &, int, QChar c) { return straightened(c); });
}

// The quote commands: the selection, or the whole text when nothing or
// everything is selected, undone in one step. Both return false.
bool docWindow::_ConvertSmartQuotes_Action()
{
    saveUndo();
    if (wholeTextSelected(*wpText))
        FastConvertSmartQuotes();
    else
        convertSelectedQuotes(*this, true);
    return false;
}

bool docWindow::_ConvertDumbQuotes_Action()
{
    saveUndo();
    if (wholeTextSelected(*wpText))
        fastConvertDumbQuotes();
    else
        convertSelectedQuotes(*this, false);
    return false;
}
