#pragma once

// What the parts of the edit field share: the field's private side, its
// text widget, and the marks both homes put in the text widget's document.

#include "platform/EditField.h"

#include <QFont>
#include <QHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCharFormat>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

class QTextBlock;
class QTextCursor;
class QTimer;

constexpr QChar kCR = QChar(0x0D);
constexpr QChar kLF = QChar(0x0A);

// The stored font name and size ride along in each character format, so a
// run reads back as it was written whatever font this desktop draws it with.
constexpr int kStoredFont = QTextFormat::UserProperty + 1;
constexpr int kStoredSize = QTextFormat::UserProperty + 2;
// A character the text widget would turn into a paragraph break (LF, a
// literal paragraph separator, the frame markers) goes in as a line separator
// marked with its own code, and comes back as that code.
constexpr int kOriginalChar = QTextFormat::UserProperty + 3;
constexpr QChar kStandIn = QChar::LineSeparator;

inline bool needsStandIn(QChar c)
{
    return c == kLF || c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
}

// A paragraph longer than this is laid out by the field's own layout of the
// text widget's document, which lays out a line that starts in a word wider
// than the line in one pass over that line (EditField_display.cpp).
constexpr int kLongestLaidOutByTheWidget = 2048;

// The widget lays a paragraph out again whole on each change of it, and
// cannot lay out one of more than some 68 million glyphs at all. A paragraph
// of the text longer than kLongestShownParagraph is therefore shown as
// paragraphs of the widget of about kShownParagraph characters each, split
// by display breaks: paragraph breaks of the widget's document that stand
// for no character, marked by kDisplayBreakMark in the character format of
// the paragraph they start. Text, runs and positions never see one; a line
// of the paragraph ends early where one is.
constexpr int kLongestShownParagraph = 16384;
constexpr int kShownParagraph = 8192;
constexpr int kDisplayBreakMark = QTextFormat::UserProperty + 4;

::StyledText styledFromStyleData(const QString &text, const QByteArray &styleData, const StyleRun &fallback);
QByteArray styleDataOf(const ::StyledText &styled);

// What the shown home and the work home both compute for a selection.
struct SelectionStyle
{
    StyleRun first;
    bool mixedFont = false;
    bool mixedSize = false;
    bool allBold = true;
    bool allItalic = true;
    bool allUnderline = true;
    bool any = false;

    void add(const StyleRun &style)
    {
        if (!any) {
            first = style;
            any = true;
        } else {
            mixedFont = mixedFont || style.Font() != first.Font();
            mixedSize = mixedSize || style.Size() != first.Size();
        }
        allBold = allBold && style.Bold();
        allItalic = allItalic && style.Italic();
        allUnderline = allUnderline && style.Underline();
    }
    static SelectionStyle of(const StyleRun &style)
    {
        SelectionStyle s;
        s.add(style);
        return s;
    }
};

class FieldTextEdit;

struct EditField::Private
{
    EditField *q = nullptr;

    // The shown home.
    QPointer<FieldTextEdit> edit;

    // The work home.
    ::StyledText text;
    int selStart = 0;
    int selLength = 0;
    // The style an empty selection was given, until the caret moves or the
    // text changes.
    std::optional<StyleRun> caretStyle;
    // The shown home's twin: the widget keeps the style itself, this says
    // that the program gave it.
    bool caretStyled = false;
    int scrollPosition = 0;
    bool visible = true;
    bool enabled = true;
    bool readOnly = false;

    QString textFont = QStringLiteral("System");
    int textSize = 0;
    Color textColor;
    Color backColor = RGB(255, 255, 255);
    bool multiLine = true;
    std::optional<bool> acceptTabs;
    bool takesTabs() const { return acceptTabs.value_or(multiLine); }
    // The pointer's press, for the drag of selected text.
    bool mouseHeld = false;
    bool pressInSelection = false;
    int limitText = 0;

    // The snapshot. A shown field keeps it as the document's own record of
    // the edits made since (lazy), until something asks for the copy
    // (taken); a work field copies at once, as its text is no widget's.
    enum class Snapshot { None, Lazy, Taken };
    Snapshot snapshot = Snapshot::None;
    int snapshotLength = 0;
    ::StyledText snapshotText;
    // Steps back to the snapshot and forward again around read, all out of
    // sight: no event fires and the caret stays.
    template <typename Read> void readAtSnapshot(Read read);
    // Turns a lazy snapshot into a copy; before the document forgets its edits.
    void takeSnapshotCopy();
    void forgetEdits();

    // The runs of the shown text as StyledText() last made them, until the
    // document changes: storing a section and keeping its snapshot before
    // the next one is shown read them once.
    mutable std::optional<::StyledText> shownRuns;
    // The style of the shown home's selection from start to end, until the
    // document or the field's style changes: the info line asks for each of
    // its parts in turn, and a book-length selection has many fragments.
    mutable std::optional<SelectionStyle> shownSelectionStyle;
    mutable int shownSelectionStart = -1;
    mutable int shownSelectionEnd = -1;

    // Characters changed since the snapshot was taken; putting back a
    // snapshot of restyled text alone changes none.
    bool charsEditedSinceSnapshot = false;

    QHash<QString, std::function<bool(int)>> menuHandlers;

    // Events wait while the program edits, so each operation reports once.
    int busy = 0;
    int styleOnly = 0;
    // Surrogate pairs in the shown home's text, kept as the text changes so
    // that a count of characters costs no pass over a field without any.
    mutable int pairs = 0;
    mutable bool pairsKnown = true;
    void notePairsChange(int position, int removed, int added);
    int pairsIn(int start, int end) const;
    int shownPairsIn(int docStart, int docEnd) const;
    bool textPending = false;
    int lastSelStart = 0;
    int lastSelLength = 0;

    struct Busy
    {
        explicit Busy(Private &p, bool styleOnly = false) : p(p), style(styleOnly)
        {
            ++p.busy;
            if (style)
                ++p.styleOnly;
        }
        ~Busy()
        {
            --p.busy;
            if (style)
                --p.styleOnly;
        }
        Private &p;
        bool style;
    };

    void charactersChanged()
    {
        textPending = true;
        charsEditedSinceSnapshot = true;
    }
    // Called after an operation, outside any Busy scope: fires what changed.
    void settle()
    {
        if (busy > 0)
            return;
        if (textPending) {
            textPending = false;
            if (q->onTextChange)
                q->onTextChange();
        }
        checkSelection();
    }
    void checkSelection()
    {
        if (busy > 0)
            return;
        const int start = q->SelStart();
        const int length = q->SelLength();
        if (start == lastSelStart && length == lastSelLength)
            return;
        caretStyled = false;
        lastSelStart = start;
        lastSelLength = length;
        if (q->onSelChange)
            q->onSelChange();
    }
    // From the widget: the user's edits fire at once, the program's wait.
    void documentChanged()
    {
        if (styleOnly > 0)
            return;
        caretStyled = false;
        charactersChanged();
        settle();
    }

    // Gives the shown home's widget a document laid out by the field's own
    // layout, which wraps a long run as the widget does, in one pass.
    void useFieldLayout();

    // The display breaks of the shown home: their positions in the widget's
    // document, in order, kept as the document changes. None was made in
    // the present text while displayBreaksMade is false.
    std::vector<int> displayBreaks;
    bool displayBreaksMade = false;
    void noteDisplayBreaksChange(int position, int removed, int added);
    bool isDisplayBreak(int docPos) const
    {
        return std::binary_search(displayBreaks.begin(), displayBreaks.end(), docPos);
    }
    // Positions of the text and of the widget's document. The two sides of a
    // display break are one position of the text; a position of the text
    // goes to the side after it, where its character is.
    int toText(int docPos) const
    {
        return docPos - int(std::lower_bound(displayBreaks.begin(), displayBreaks.end(), docPos) -
                            displayBreaks.begin());
    }
    int toDoc(int textPos) const
    {
        if (displayBreaks.empty())
            return textPos;
        // The i-th break stands between characters textPos - 1 and textPos of
        // the text when its position less i is textPos.
        int low = 0;
        int high = int(displayBreaks.size());
        while (low < high) {
            const int mid = (low + high) / 2;
            if (displayBreaks[size_t(mid)] - mid <= textPos)
                low = mid + 1;
            else
                high = mid;
        }
        return textPos + low;
    }
    // Splits the paragraphs of the document in [from, to] that are longer
    // than kLongestShownParagraph; the widget's cursor and every other keep
    // their places in the text, and no change is reported.
    void splitLongBlocks(int from, int to);
    // After the widget's own edit of the text (a key typed or deleted).
    void splitLongBlocksEdited();
    int editedFrom = -1;
    int editedTo = -1;
    // A key that steps or deletes across a display break takes the break
    // along, so that no key seems to do nothing.
    void stepOverDisplayBreak(const QKeyEvent *event);

    // A text too long to go into the shown home's document at once goes in
    // a piece at a time: the first piece with the text, so that it shows at
    // once, the rest from the event loop. The field answers as if it held the
    // whole text meanwhile; a key or an edit of the pieces in goes in there
    // at once, and the pieces after it follow it; whatever reads the whole
    // text, or needs a position past the pieces in, puts the rest in first.
    // The document records no edit while pieces wait (a snapshot taken
    // meanwhile is a copy, see TakeSnapshot), so none is recorded between
    // them and none is lost when one goes in.
    std::optional<::StyledText> unfilled;
    // Where in unfilled the pieces in end: the rest follows the document's
    // end, however the pieces in were edited since.
    int filledTo = 0;
    bool filling = false;
    QTimer *fillTimer = nullptr;
    int unfilledLength() const { return unfilled ? unfilled->Length() - filledTo : 0; }
    // While set, StyledText reads the pieces in and the rest that waits as
    // they will read once the rest is in, and puts none of it in.
    bool readingWithRest = false;
    // The characters of the text the document holds.
    int filledLength() const;
    // Puts the text in from filledTo through the paragraph that reaches upTo.
    void fillPiece(QTextCursor &cursor, int upTo);
    void fillNextPiece();
    void fillRest();
    void fillThrough(int textPos)
    {
        if (unfilled && textPos >= filledLength())
            fillRest();
    }

    int length() const;
    // Whether putting added characters over the selection would pass the
    // field's limit; the user is told by a beep.
    bool refusesOverLimit(int added) const;
    QTextDocument *document() const;

    // Formats of the shown home.
    int effectiveSize(int size) const { return size > 0 ? size : textSize; }
    QString effectiveFont(const QString &font) const { return font.isEmpty() ? textFont : font; }
    // Mapping a name asks the font database, so a field filled with many
    // runs asks once per name and size.
    mutable QHash<QPair<QString, int>, QPair<QStringList, qreal>> drawnFonts;
    const QPair<QStringList, qreal> &drawn(const QString &font, int size) const
    {
        const auto key = qMakePair(font, size);
        auto it = drawnFonts.find(key);
        if (it == drawnFonts.end()) {
            const QFont f = drawingFont(font, size);
            const qreal points = f.pointSizeF() > 0 ? f.pointSizeF() : 12;
            it = drawnFonts.insert(
                key, qMakePair(f.families().isEmpty() ? QStringList{f.family()} : f.families(), points));
        }
        return *it;
    }
    QTextCharFormat formatOf(const StyleRun &style) const
    {
        QTextCharFormat format;
        const auto &font = drawn(effectiveFont(style.Font()), effectiveSize(style.Size()));
        format.setFontFamilies(font.first);
        format.setFontPointSize(font.second);
        format.setFontWeight(style.Bold() ? QFont::Bold : QFont::Normal);
        format.setFontItalic(style.Italic());
        format.setFontUnderline(style.Underline());
        format.setForeground(style.TextColor().ToQColor());
        format.setProperty(kStoredFont, style.Font());
        format.setProperty(kStoredSize, style.Size());
        return format;
    }
    StyleRun styleOf(const QTextCharFormat &format) const
    {
        StyleRun style;
        style.setFont(format.hasProperty(kStoredFont) ? format.stringProperty(kStoredFont) : textFont);
        style.setSize(format.hasProperty(kStoredSize) ? format.intProperty(kStoredSize) : textSize);
        style.setBold(format.fontWeight() > QFont::Medium);
        style.setItalic(format.fontItalic());
        style.setUnderline(format.fontUnderline());
        style.setTextColor(format.hasProperty(QTextFormat::ForegroundBrush)
                               ? Color::FromQColor(format.foreground().color())
                               : Color());
        return style;
    }
    StyleRun fieldStyle() const
    {
        StyleRun style;
        style.setFont(textFont);
        style.setSize(textSize);
        style.setTextColor(textColor);
        return style;
    }
    // The format of the character at pos of the shown text (a paragraph
    // break's own format included).
    QTextCharFormat formatAt(int pos) const;
    // The work home's twin of the widget's typing rule: at the start of a paragraph
    // that has text, the first character's style; else the one before.
    StyleRun insertionStyleAt(int pos) const
    {
        const QString &t = text.Text();
        const int p = std::clamp(pos, 0, int(t.size()));
        const bool paragraphStart = p == 0 || t.at(p - 1) == kCR;
        if ((paragraphStart && p < t.size() && t.at(p) != kCR) || p == 0)
            return text.styleAt(p);
        return text.styleAt(p - 1);
    }
    // Inserts system text at the cursor in one format.
    static void insertSystemText(QTextCursor &cursor, const QString &systemText,
                                 const QTextCharFormat &format);
    // Appends at the end of the shown text; a caret there stays where it was.
    template <typename Fill> void appendShown(Fill fill);
    // The system text of [from, to) of the shown text.
    QString shownText(int from, int to) const;
    // Puts the characters that stand-ins hold back into raw, the widget's
    // text of [from, to) of its document.
    void restoreStandIns(QString &raw, int from, int to) const;
    // Inserts the runs at the cursor, each in its own format; from and to
    // are positions of styled.
    void insertRuns(QTextCursor &cursor, const ::StyledText &styled, int from = 0,
                    int to = std::numeric_limits<int>::max()) const;
    SelectionStyle selectionStyle() const;
    template <typename Apply> void applyToSelection(Apply apply, const QTextCharFormat &delta);
    // Typed (and pasted or dropped) text with nothing selected takes the
    // style the widget types in; the program's text takes the style of the
    // character before the caret.
    enum class Source { Typed, Program };
    void replaceSelection(const QString &systemText, Source source = Source::Typed);
    // Pastes what the field's paste filter keeps of text.
    void pasteFiltered(const QString &text);
    void fieldStyleChanged();
    void beforeUserEdit()
    {
        if (q->onBeforeUserEdit)
            q->onBeforeUserEdit();
    }
};

// The plain-text widget still draws every character format; its layout
// touches only the paragraphs an edit changes, where the rich-text one moves
// every paragraph after the caret on each key, which a book-length section
// feels.
class FieldTextEdit : public QPlainTextEdit
{
public:
    FieldTextEdit(EditField::Private &field, QWidget *parent) : QPlainTextEdit(parent), m_field(field) {}

    EditField &field() const { return *m_field.q; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool takenByMouseDown(QMouseEvent *event);
    void fillRestUnlessPlacing(QMouseEvent *event);
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    static bool mayEdit(QKeyEvent *event);

private:
    EditField::Private &m_field;
};
