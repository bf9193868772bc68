#include "platform/EditField.h"

#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/ContextualMenu.h"
#include "platform/MenuItem.h"
#include "platform/MsgBox.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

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

bool needsStandIn(QChar c)
{
    return c == kLF || c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
}

// A line with no place to break costs the text widget a pass over the rest
// of its run, for each line of the run. A run with no place to break longer
// than kLongestUnbrokenRun is therefore shown with a display break, a
// zero-width space that stands for no character, between each two of its
// characters after the first kLongestUnbrokenRun: the widget then fills each
// line as it would fill it anyway, in one pass. The run's first stretch,
// wider than any line, still starts the run on a line of its own, as the
// text alone does. Text, runs, positions and lines never see one; a
// zero-width space of the text goes in marked with its own code.
constexpr int kLongestUnbrokenRun = 2048;
constexpr QChar kDisplayBreak = QChar(0x200B);
// More display breaks to add or take than this, and the fragments they lie
// in are written again whole: a fragment for each break would cost the
// layout more than the breaks save.
constexpr size_t kMostSingleBreakEdits = 64;

// Where display breaks go in a paragraph of the text: before each character,
// by its position, that they stand in front of.
std::vector<int> displayBreaksIn(const QString &paragraph)
{
    std::vector<int> breaks;
    if (paragraph.size() <= kLongestUnbrokenRun)
        return breaks;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, paragraph);
    int runStart = 0;
    for (qsizetype next = lines.toNextBoundary(); next > 0; next = lines.toNextBoundary()) {
        int runEnd = int(next);
        // Blanks hang at a line's end, where the text alone keeps them.
        while (runEnd > runStart && paragraph.at(runEnd - 1).isSpace())
            --runEnd;
        if (runEnd - runStart > kLongestUnbrokenRun) {
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, paragraph.constData() + runStart,
                                           runEnd - runStart);
            characters.setPosition(kLongestUnbrokenRun);
            qsizetype at = characters.isAtBoundary() ? kLongestUnbrokenRun : characters.toNextBoundary();
            for (; at > 0 && at < runEnd - runStart; at = characters.toNextBoundary())
                breaks.push_back(runStart + int(at));
        }
        runStart = int(next);
    }
    return breaks;
}

// Line ends from outside (the clipboard) become the system's paragraph break.
QString toSystemLineEnds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(kLF, kCR);
    text.replace(QChar::ParagraphSeparator, kCR);
    return text;
}

::StyledText styledFromStyleData(const QString &text, const QByteArray &styleData, const StyleRun &fallback);
QByteArray styleDataOf(const ::StyledText &styled);

// What a copy of the selection puts on the clipboard: its characters, and
// its runs for our own fields, so it pastes back in the styles it had. A
// one-line field holds a name or a word to find, set in the dialog's face:
// what is copied from it takes the style where it lands.
std::unique_ptr<QMimeData> selectionMimeData(const EditField &field)
{
    auto data = std::make_unique<QMimeData>();
    QString text = field.SelText();
    data->setText(text.replace(kCR, kLF));
    if (!field.MultiLine())
        return data;
    const QByteArray styles = styleDataOf(field.SelStyledText());
    for (const QString &mime : Clipboard::mimeTypesFor(QStringLiteral("styl")))
        data->setData(mime, styles);
    return data;
}

// Text that our own fields put on the clipboard with its style runs comes
// back in its styles; anything else comes in as characters alone.
std::optional<::StyledText> styledFromMime(const QMimeData *source, const StyleRun &fallback)
{
    if (!source || !source->hasText())
        return std::nullopt;
    for (const QString &mime : Clipboard::mimeTypesFor(QStringLiteral("styl"))) {
        if (source->hasFormat(mime))
            return styledFromStyleData(toSystemLineEnds(source->text()), source->data(mime), fallback);
    }
    return std::nullopt;
}

QString keyText(const QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(QChar(9));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Delete:
        return QString(QChar(127));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    case Qt::Key_Home:
        return QString(QChar(1));
    case Qt::Key_End:
        return QString(QChar(4));
    case Qt::Key_PageUp:
        return QString(QChar(11));
    case Qt::Key_PageDown:
        return QString(QChar(12));
    case Qt::Key_Help:
    case Qt::Key_F1:
        return QString(QChar(5));
    case Qt::Key_Period:
        if (ctrl)
            return QString(QChar(27));
        break;
    default:
        break;
    }
    if (ctrl && event->key() >= 0x20 && event->key() <= 0x7E) {
        const QChar c(event->key());
        return QString(event->modifiers() & Qt::ShiftModifier ? c : c.toLower());
    }
    return event->text();
}

bool isTyping(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
}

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

} // namespace

namespace {

std::optional<QFont> gTestGeneralFont;
std::optional<QFont> gTestSmallestFont;

QFont desktopGeneralFont()
{
    return gTestGeneralFont ? *gTestGeneralFont : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

QFont desktopSmallestFont()
{
    return gTestSmallestFont ? *gTestSmallestFont
                             : QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
}

// What the windows leave a small caption, in pixels: letters of this size
// on a line of this height, as the labels beside and under controls and the
// About box's four-line notice were laid out for.
constexpr int kSmallCaptionEm = 10;
constexpr int kSmallCaptionLine = 13;

bool outgrowsSmallCaption(const QFont &font)
{
    return QFontInfo(font).pixelSize() > kSmallCaptionEm || QFontMetrics(font).height() > kSmallCaptionLine;
}

// The desktop's small font is meant for labels under and beside controls,
// but some desktops give a "smallest readable" font larger than the general
// one (the generic theme: 12 points against 9). A small label is then drawn
// a step below the general font, as small and system fonts relate. Whatever
// the desktop's sizes, the small font keeps to the line the windows leave it,
// or its captions lose their lower part.
QFont smallSystemFont()
{
    constexpr qreal kSmallToGeneral = 10.0 / 12.0;
    const QFont general = desktopGeneralFont();
    QFont small = desktopSmallestFont();
    if (general.pointSizeF() > 0 && small.pointSizeF() > 0) {
        if (small.pointSizeF() >= general.pointSizeF()) {
            small = general;
            small.setPointSizeF(general.pointSizeF() * kSmallToGeneral);
        }
        while (small.pointSizeF() > 1 && outgrowsSmallCaption(small))
            small.setPointSizeF(small.pointSizeF() - 0.5);
    } else if (general.pixelSize() > 0) {
        small = general;
        small.setPixelSize(qMax(1, qRound(general.pixelSize() * kSmallToGeneral)));
        while (small.pixelSize() > 1 && outgrowsSmallCaption(small))
            small.setPixelSize(small.pixelSize() - 1);
    }
    return small;
}

} // namespace

void setTestDesktopFonts(const QFont &general, const QFont &smallest)
{
    gTestGeneralFont = general;
    gTestSmallestFont = smallest;
}

void clearTestDesktopFonts()
{
    gTestGeneralFont.reset();
    gTestSmallestFont.reset();
}

QFont drawingFont(const QString &storedName, int size)
{
    QFont font;
    if (storedName.isEmpty() || storedName.compare(QLatin1String("Geneva"), Qt::CaseInsensitive) == 0 ||
        storedName.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0) {
        font = desktopGeneralFont();
    } else if (storedName.compare(QLatin1String("Monaco"), Qt::CaseInsensitive) == 0) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else if (storedName.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0) {
        font = smallSystemFont();
    } else {
        font = desktopGeneralFont();
        font.setFamilies({storedName});
    }
    if (size > 0)
        font.setPointSize(size);
    return font;
}

namespace {
class FieldTextEdit;
}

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
    // Gives the paragraphs in [from, to] of the document the display breaks
    // their text asks for, and takes those it no longer asks for; inside an
    // edit block, its one change then reports them.
    // A cursor of the caller's, in keep, and the widget's own stay at their
    // places in the text.
    void breakLongBlocks(int from, int to, QTextCursor *keep = nullptr);
    void breakLongRunsOf(const QTextBlock &block, QTextCursor *keep);
    // After the widget's own edit of the text (a key typed or deleted).
    void breakLongBlocksEdited();
    int editedFrom = -1;
    int editedTo = -1;
    // A key that steps or deletes across a display break takes the break
    // along, so that no key seems to do nothing.
    void stepOverDisplayBreak(const QKeyEvent *event);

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
    // Inserts the runs at the cursor, each in its own format.
    void insertRuns(QTextCursor &cursor, const ::StyledText &styled) const;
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

namespace {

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
    bool event(QEvent *event) override
    {
        // Command keys belong to the menus: the field takes none of them
        // before the menu bar has had its chance.
        if (event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
                event->ignore();
                return true;
            }
        }
        return QPlainTextEdit::event(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // A field that does not take Tab never types one, even where there
        // is no other control to move to.
        const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
        if (tab && !m_field.takesTabs() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            event->ignore();
            return;
        }
        EditField &q = *m_field.q;
        const QString key = keyText(event);
        if (!key.isEmpty() && q.onKeyDown && q.onKeyDown(key)) {
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
            event->ignore();
            return;
        }
        const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (isReturn && !m_field.multiLine) {
            event->ignore();
            return;
        }
        if (isReadOnly()) {
            QPlainTextEdit::keyPressEvent(event);
            return;
        }
        const bool typing = isTyping(event) || (isReturn && !(event->modifiers() & Qt::ControlModifier));
        if (typing || mayEdit(event))
            m_field.beforeUserEdit();
        if (typing) {
            const QString typed = isReturn ? QString(kCR) : event->text();
            if (m_field.limitText > 0 &&
                m_field.length() - q.SelLength() + int(typed.size()) > m_field.limitText) {
                QApplication::beep();
                event->accept();
                return;
            }
            // Typing over a selection takes the style of its first character;
            // Return always makes a paragraph, never a line break.
            if (textCursor().hasSelection() || isReturn) {
                m_field.replaceSelection(typed);
                ensureCursorVisible();
                event->accept();
                return;
            }
        }
        m_field.stepOverDisplayBreak(event);
        QPlainTextEdit::keyPressEvent(event);
        m_field.breakLongBlocksEdited();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        m_field.mouseHeld = true;
        m_field.pressInSelection = false;
        if (event->button() == Qt::LeftButton && textCursor().hasSelection()) {
            const int at = cursorForPosition(event->position().toPoint()).position();
            m_field.pressInSelection =
                at >= textCursor().selectionStart() && at < textCursor().selectionEnd();
        }
        if (!takenByMouseDown(event))
            QPlainTextEdit::mousePressEvent(event);
    }

    // The second press of a double click is a mouse-down too, as the first
    // was: whoever watches the presses hears of both.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        m_field.mouseHeld = true;
        m_field.pressInSelection = false;
        if (!takenByMouseDown(event))
            QPlainTextEdit::mouseDoubleClickEvent(event);
    }

    // The field's owner hears of a press first; true when it took it.
    bool takenByMouseDown(QMouseEvent *event)
    {
        EditField &q = *m_field.q;
        if (!q.onMouseDown)
            return false;
        const QPoint at = viewport()->mapTo(this, event->position().toPoint());
        if (!q.onMouseDown(at.x(), at.y()))
            return false;
        event->accept();
        return true;
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // A drag that carried text away ends without a release here.
        if (event->buttons() == Qt::NoButton)
            m_field.mouseHeld = m_field.pressInSelection = false;
        EditField &q = *m_field.q;
        if (q.onMouseMove) {
            const QPoint at = viewport()->mapTo(this, event->position().toPoint());
            q.onMouseMove(at.x(), at.y());
        }
        QPlainTextEdit::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_field.mouseHeld = m_field.pressInSelection = false;
        QPlainTextEdit::mouseReleaseEvent(event);
    }

    void enterEvent(QEnterEvent *event) override
    {
        QPlainTextEdit::enterEvent(event);
        EditField &q = *m_field.q;
        if (q.onMouseEnter)
            q.onMouseEnter();
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QPlainTextEdit::focusInEvent(event);
        if (m_field.q->onGotFocus)
            m_field.q->onGotFocus();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        if (m_field.q->onLostFocus)
            m_field.q->onLostFocus();
    }

    // What leaves the field, dragged or copied by the widget, is the text
    // without the display breaks, with its style runs.
    QMimeData *createMimeDataFromSelection() const override
    {
        return selectionMimeData(*m_field.q).release();
    }

    // Only characters come in from outside, styled as typing would be;
    // text with our own style runs keeps them.
    void insertFromMimeData(const QMimeData *source) override
    {
        if (source->hasText()) {
            if (m_field.q->pasteFilter) {
                m_field.pasteFiltered(source->text());
                return;
            }
            const auto styled = styledFromMime(source, m_field.fieldStyle());
            const QString plain = styled ? QString() : toSystemLineEnds(source->text());
            if (m_field.refusesOverLimit(styled ? styled->Length() : int(plain.size())))
                return;
            m_field.beforeUserEdit();
            if (styled)
                m_field.q->InsertStyledText(*styled);
            else
                m_field.replaceSelection(plain);
        }
    }

    void inputMethodEvent(QInputMethodEvent *event) override
    {
        if (!isReadOnly() && !event->commitString().isEmpty())
            m_field.beforeUserEdit();
        QPlainTextEdit::inputMethodEvent(event);
    }

    // The document's record of edits keeps the field's snapshot; the user's
    // undo is the program's own command, never the widget's.
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (m_field.q->onConstructContextualMenu) {
            event->accept();
            // A right click does not move the caret by itself: outside the
            // selection it puts the insertion point under the pointer, so
            // the menu is about what was clicked.
            if (event->reason() == QContextMenuEvent::Mouse) {
                EditField &q = *m_field.q;
                const QPoint point = viewport()->mapTo(this, event->pos());
                const int at = q.CharPosAtXY(point.x(), point.y());
                if (q.SelLength() == 0 || at < q.SelStart() || at > q.SelStart() + q.SelLength())
                    q.setSelStart(at);
            }
            m_field.q->contextualClick(event->pos().x(), event->pos().y());
            return;
        }
        std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String("edit-undo") ||
                action->objectName() == QLatin1String("edit-redo"))
                action->setVisible(false);
        }
        menu->exec(event->globalPos());
    }

private:
    // Keys that delete or move text without typing a character.
    static bool mayEdit(QKeyEvent *event)
    {
        if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
            return true;
        for (QKeySequence::StandardKey standard :
             {QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo,
              QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
              QKeySequence::DeleteCompleteLine}) {
            if (event->matches(standard))
                return true;
        }
        return false;
    }

private:
    EditField::Private &m_field;
};

} // namespace

void EditField::Private::pasteFiltered(const QString &text)
{
    const QString kept = q->pasteFilter(toSystemLineEnds(text));
    if (kept.isEmpty() || refusesOverLimit(int(kept.size())))
        return;
    beforeUserEdit();
    replaceSelection(kept);
}

bool EditField::Private::refusesOverLimit(int added) const
{
    if (limitText <= 0 || length() - q->SelLength() + added <= limitText)
        return false;
    Beep();
    return true;
}

int EditField::Private::length() const
{
    return edit ? document()->characterCount() - 1 - int(displayBreaks.size()) : text.Length();
}

QTextDocument *EditField::Private::document() const
{
    return edit->document();
}

void EditField::Private::notePairsChange(int position, int removed, int added)
{
    if (!pairsKnown)
        return;
    // What was removed is gone already: with pairs about, the count is
    // made again when next asked. A large insertion is counted then too.
    constexpr int kScanLimit = 4096;
    if ((removed > 0 && pairs > 0) || added > kScanLimit) {
        pairsKnown = false;
        return;
    }
    pairs += shownPairsIn(position, position + added);
}

void EditField::Private::noteDisplayBreaksChange(int position, int removed, int added)
{
    editedFrom = editedFrom < 0 ? position : std::min(editedFrom, position);
    editedTo = std::max(editedTo, position + added);
    if (!displayBreaksMade)
        return;
    // Those in the changed stretch are found again in what it holds now;
    // those after it move with it.
    const auto first = std::lower_bound(displayBreaks.begin(), displayBreaks.end(), position);
    const auto last = std::lower_bound(first, displayBreaks.end(), position + removed);
    const auto after = displayBreaks.erase(first, last);
    for (auto it = after; it != displayBreaks.end(); ++it)
        *it += added - removed;
    std::vector<int> found;
    const int end = position + added;
    for (QTextBlock block = document()->findBlock(position); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(position, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to || fragment.charFormat().hasProperty(kOriginalChar))
                continue;
            const QString chars = fragment.text();
            for (int i = from; i < to; ++i) {
                if (chars.at(i - fragment.position()) == kDisplayBreak)
                    found.push_back(i);
            }
        }
    }
    const auto at = std::lower_bound(displayBreaks.begin(), displayBreaks.end(), position);
    displayBreaks.insert(at, found.begin(), found.end());
}

void EditField::Private::breakLongBlocks(int from, int to, QTextCursor *keep)
{
    // A one-line field wraps nothing.
    if (!multiLine)
        return;
    QTextDocument *doc = document();
    const int firstBlock = doc->findBlock(from).blockNumber();
    const int lastBlock = doc->findBlock(to).blockNumber();
    for (int n = firstBlock; n >= 0 && n <= lastBlock; ++n)
        breakLongRunsOf(doc->findBlockByNumber(n), keep);
}

void EditField::Private::breakLongBlocksEdited()
{
    const int from = std::exchange(editedFrom, -1);
    const int to = std::exchange(editedTo, -1);
    if (from < 0 || !multiLine)
        return;
    const QTextBlock block = document()->findBlock(from);
    const bool marked = std::lower_bound(displayBreaks.begin(), displayBreaks.end(), block.position()) !=
                        std::lower_bound(displayBreaks.begin(), displayBreaks.end(), to);
    if (block.length() > kLongestUnbrokenRun || marked ||
        block.blockNumber() != document()->findBlock(to).blockNumber())
        breakLongBlocks(from, to);
    editedFrom = editedTo = -1;
}

void EditField::Private::breakLongRunsOf(const QTextBlock &block, QTextCursor *keep)
{
    if (!block.isValid() || (block.length() - 1 <= kLongestUnbrokenRun && !displayBreaksMade))
        return;
    const int start = block.position();
    const QString shown = block.text();
    // The text's own zero-width spaces are in fragments of their own.
    std::vector<std::pair<int, int>> own;
    if (shown.contains(kDisplayBreak)) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().hasProperty(kOriginalChar))
                own.emplace_back(fragment.position() - start,
                                 fragment.position() - start + fragment.length());
        }
    }
    auto isBreak = [&shown, &own](int i) {
        if (shown.at(i) != kDisplayBreak)
            return false;
        for (const auto &[from, to] : own) {
            if (i >= from && i < to)
                return false;
        }
        return true;
    };
    // The block's text, and the positions in it of the breaks it has.
    QString plain;
    plain.reserve(shown.size());
    std::vector<int> have;
    for (int i = 0; i < int(shown.size()); ++i) {
        if (isBreak(i))
            have.push_back(int(plain.size()));
        else
            plain += shown.at(i);
    }
    if (have.empty() && plain.size() <= kLongestUnbrokenRun)
        return;
    const std::vector<int> wanted = displayBreaksIn(plain);
    if (have == wanted)
        return;
    displayBreaksMade = true;
    std::vector<int> extra;
    std::vector<int> missing;
    std::set_difference(have.begin(), have.end(), wanted.begin(), wanted.end(), std::back_inserter(extra));
    std::set_difference(wanted.begin(), wanted.end(), have.begin(), have.end(), std::back_inserter(missing));
    QTextCursor cursor(document());
    // The block's position of the character at textPos, after any breaks before it.
    auto shownAt = [&have](int textPos) {
        return textPos + int(std::upper_bound(have.begin(), have.end(), textPos) - have.begin());
    };
    auto breakFormat = [](QTextCharFormat format) {
        format.clearProperty(kOriginalChar);
        return format;
    };
    if (extra.size() + missing.size() <= kMostSingleBreakEdits) {
        // From the last, so that each position still holds when its turn
        // comes; one by one, so that every cursor keeps its place.
        std::vector<std::pair<int, bool>> edits;
        // The second break of one place is the one before the first.
        for (size_t i = 0, same = 0; i < extra.size(); ++i) {
            same = i > 0 && extra[i] == extra[i - 1] ? same + 1 : 0;
            edits.emplace_back(shownAt(extra[i]) - 1 - int(same), false);
        }
        for (int textPos : missing)
            edits.emplace_back(shownAt(textPos), true);
        std::sort(edits.begin(), edits.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        cursor.beginEditBlock();
        for (const auto &[at, adds] : edits) {
            cursor.setPosition(start + at);
            if (adds) {
                cursor.insertText(QString(kDisplayBreak), breakFormat(cursor.charFormat()));
            } else {
                cursor.setPosition(start + at + 1, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            }
        }
        cursor.endEditBlock();
        return;
    }

    // Many: each fragment is written again whole with the breaks it should
    // hold, a break going with the character before it, and the cursors in
    // the paragraph are put back at their places in the text.
    const int end = start + int(shown.size());
    auto textAt = [&](int docPos) {
        const int at = docPos - start;
        int breaks = 0;
        for (int i = 0; i < at; ++i)
            breaks += isBreak(i) ? 1 : 0;
        return at - breaks;
    };
    auto shownAfter = [&wanted, start](int textPos) {
        return start + textPos +
               int(std::upper_bound(wanted.begin(), wanted.end(), textPos) - wanted.begin());
    };
    struct Kept
    {
        QTextCursor *cursor;
        std::optional<int> anchor, position;
    };
    QTextCursor widgetCursor = edit ? edit->textCursor() : QTextCursor();
    std::vector<Kept> kept;
    for (QTextCursor *c : {keep, &widgetCursor}) {
        if (!c || c->isNull())
            continue;
        Kept k{c, {}, {}};
        if (c->anchor() >= start && c->anchor() <= end)
            k.anchor = textAt(c->anchor());
        if (c->position() >= start && c->position() <= end)
            k.position = textAt(c->position());
        if (k.anchor || k.position)
            kept.push_back(k);
    }

    struct Piece
    {
        int position, length, textStart;
        QTextCharFormat format;
        bool own;
    };
    std::vector<Piece> pieces;
    int textPos = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const bool isOwn = fragment.charFormat().hasProperty(kOriginalChar);
        pieces.push_back({fragment.position(), fragment.length(), textPos, fragment.charFormat(), isOwn});
        for (int i = fragment.position() - start; i < fragment.position() - start + fragment.length(); ++i)
            textPos += isBreak(i) ? 0 : 1;
    }
    cursor.beginEditBlock();
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if (it->own)
            continue;
        const int from = it->position - start;
        QString rewritten;
        rewritten.reserve(it->length);
        auto next = std::upper_bound(wanted.begin(), wanted.end(), it->textStart);
        int at = it->textStart;
        for (int i = from; i < from + it->length; ++i) {
            if (isBreak(i))
                continue;
            rewritten += shown.at(i);
            ++at;
            if (next != wanted.end() && *next == at) {
                rewritten += kDisplayBreak;
                ++next;
            }
        }
        if (QStringView(rewritten) == QStringView(shown).mid(from, it->length))
            continue;
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        cursor.insertText(rewritten, breakFormat(it->format));
    }
    cursor.endEditBlock();
    for (const Kept &k : kept) {
        const int anchor = k.anchor ? shownAfter(*k.anchor) : k.cursor->anchor();
        const int position = k.position ? shownAfter(*k.position) : k.cursor->position();
        k.cursor->setPosition(anchor);
        k.cursor->setPosition(position, QTextCursor::KeepAnchor);
    }
    if (!widgetCursor.isNull() &&
        std::any_of(kept.begin(), kept.end(), [&](const Kept &k) { return k.cursor == &widgetCursor; }))
        edit->setTextCursor(widgetCursor);
}

void EditField::Private::stepOverDisplayBreak(const QKeyEvent *event)
{
    if (displayBreaks.empty() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return;
    const int key = event->key();
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool deletes = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    const bool back = key == Qt::Key_Left || key == Qt::Key_Backspace;
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Delete;
    QTextCursor cursor = edit->textCursor();
    // A selection is deleted, or collapsed, whole; Shift only extends it.
    if ((!back && !forward) || (deletes && extend) || (cursor.hasSelection() && (deletes || !extend)))
        return;
    const int at = cursor.position();
    if (!isDisplayBreak(back ? at - 1 : at))
        return;
    cursor.setPosition(back ? at - 1 : at + 1, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    edit->setTextCursor(cursor);
}

int EditField::Private::pairsIn(int start, int end) const
{
    const int last = length();
    start = qBound(0, start, last);
    end = qBound(start, end, last);
    int found = 0;
    if (!edit) {
        const QString all = text.Text();
        for (int i = start; i + 1 < end; ++i) {
            if (all.at(i).isHighSurrogate() && all.at(i + 1).isLowSurrogate()) {
                ++found;
                ++i;
            }
        }
        return found;
    }
    return shownPairsIn(toDoc(start), toDoc(end));
}

int EditField::Private::shownPairsIn(int docStart, int docEnd) const
{
    int found = 0;
    // Paragraph by paragraph: a pair never spans a paragraph's end.
    for (QTextBlock block = document()->findBlock(docStart); block.isValid() && block.position() < docEnd;
         block = block.next()) {
        const QString part = block.text();
        const int from = qMax(0, docStart - block.position());
        const int to = qMin<int>(int(part.size()), docEnd - block.position());
        for (int i = from; i + 1 < to; ++i) {
            if (part.at(i).isHighSurrogate() && part.at(i + 1).isLowSurrogate()) {
                ++found;
                ++i;
            }
        }
    }
    return found;
}

QTextCharFormat EditField::Private::formatAt(int pos) const
{
    const int at = toDoc(pos);
    const QTextBlock block = document()->findBlock(at);
    if (!block.isValid())
        return {};
    if (at == block.position() + block.length() - 1)
        return block.next().isValid() ? block.next().charFormat() : block.charFormat();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (at < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    return block.charFormat();
}

void EditField::Private::insertSystemText(QTextCursor &cursor, const QString &systemText,
                                          const QTextCharFormat &format)
{
    qsizetype from = 0;
    const qsizetype n = systemText.size();
    // The widget's own insertion makes a paragraph of each CR, in the
    // paragraph format of the cursor's block, so whole paragraphs go in at once.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = systemText.at(i);
        if (c != kDisplayBreak && !needsStandIn(c))
            continue;
        if (i > from)
            cursor.insertText(systemText.mid(from, i - from), format);
        QTextCharFormat marked = format;
        marked.setProperty(kOriginalChar, int(c.unicode()));
        cursor.insertText(QString(c == kDisplayBreak ? c : kStandIn), marked);
        from = i + 1;
    }
    if (n > from)
        cursor.insertText(from == 0 ? systemText : systemText.mid(from), format);
}

template <typename Fill> void EditField::Private::appendShown(Fill fill)
{
    // Copies of a cursor share its position, so the numbers are kept, as
    // positions of the text: display breaks may come before them.
    const int anchor = toText(edit->textCursor().anchor());
    const int position = toText(edit->textCursor().position());
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    const int from = cursor.position();
    cursor.beginEditBlock();
    fill(cursor);
    breakLongBlocks(from, cursor.position());
    cursor.endEditBlock();
    QTextCursor now = edit->textCursor();
    if (toText(now.anchor()) != anchor || toText(now.position()) != position) {
        now.setPosition(toDoc(anchor));
        now.setPosition(toDoc(position), QTextCursor::KeepAnchor);
        edit->setTextCursor(now);
    }
}

QString EditField::Private::shownText(int textFrom, int textTo) const
{
    QTextDocument *doc = document();
    const int from = toDoc(textFrom);
    const int to = toDoc(textTo);
    QString raw;
    if (textFrom == 0 && textTo == length()) {
        raw = doc->toRawText();
    } else {
        QTextCursor cursor(doc);
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        raw = cursor.selectedText();
    }
    raw.replace(QChar::ParagraphSeparator, kCR);
    restoreStandIns(raw, from, to);
    // The display breaks go; they are at their places in raw until then.
    const auto first = std::lower_bound(displayBreaks.begin(), displayBreaks.end(), from);
    const auto last = std::lower_bound(first, displayBreaks.end(), to);
    if (first != last) {
        QString kept;
        kept.reserve(raw.size() - (last - first));
        int start = 0;
        for (auto it = first; it != last; ++it) {
            kept.append(QStringView(raw).mid(start, *it - from - start));
            start = *it - from + 1;
        }
        kept.append(QStringView(raw).mid(start));
        raw = std::move(kept);
    }
    return raw;
}

void EditField::Private::restoreStandIns(QString &raw, int from, int to) const
{
    if (!raw.contains(kStandIn))
        return;
    QTextDocument *doc = document();
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(kOriginalChar))
                continue;
            const QChar original(format.intProperty(kOriginalChar));
            const int first = std::max(fragment.position(), from);
            const int last = std::min(fragment.position() + fragment.length(), to);
            for (int i = first; i < last; ++i) {
                if (raw.at(i - from) == kStandIn)
                    raw[i - from] = original;
            }
        }
    }
}

void EditField::Private::insertRuns(QTextCursor &cursor, const ::StyledText &styled) const
{
    const QString &all = styled.Text();
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const Range range = styled.StyleRunRange(i);
        if (range.Length > 0)
            insertSystemText(cursor, all.mid(range.StartPos, range.Length),
                             formatOf(styled.styleAt(range.StartPos)));
    }
}

SelectionStyle EditField::Private::selectionStyle() const
{
    const int start = q->SelStart();
    const int end = start + q->SelLength();
    // A run without a font or size has the field's, and is compared so.
    auto effective = [this](StyleRun style) {
        style.setFont(effectiveFont(style.Font()));
        style.setSize(effectiveSize(style.Size()));
        return style;
    };
    if (start == end) {
        if (edit)
            return SelectionStyle::of(effective(styleOf(edit->currentCharFormat())));
        return SelectionStyle::of(effective(caretStyle ? *caretStyle : insertionStyleAt(start)));
    }
    SelectionStyle result;
    if (edit) {
        if (shownSelectionStyle && shownSelectionStart == start && shownSelectionEnd == end)
            return *shownSelectionStyle;
        const int docStart = toDoc(start);
        const int docEnd = toDoc(end);
        for (QTextBlock block = document()->findBlock(docStart); block.isValid() && block.position() < docEnd;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.position() + fragment.length() > docStart && fragment.position() < docEnd)
                    result.add(effective(styleOf(fragment.charFormat())));
            }
        }
        if (!result.any)
            result.add(effective(styleOf(formatAt(start))));
        shownSelectionStyle = result;
        shownSelectionStart = start;
        shownSelectionEnd = end;
        return result;
    }
    const QString &t = text.Text();
    for (int i = text.RunIndexAt(start); i >= 0 && i < text.StyleRunCount(); ++i) {
        const Range range = text.StyleRunRange(i);
        if (range.StartPos >= end)
            break;
        const int from = std::max(range.StartPos, start);
        const int to = std::min(range.EndPos(), end);
        bool onlyBreaks = true;
        for (int k = from; k < to && onlyBreaks; ++k)
            onlyBreaks = t.at(k) == kCR;
        if (from < to && !onlyBreaks)
            result.add(effective(text.styleAt(from)));
    }
    if (!result.any)
        result.add(effective(text.styleAt(start)));
    return result;
}

template <typename Apply> void EditField::Private::applyToSelection(Apply apply, const QTextCharFormat &delta)
{
    {
        Busy busyScope(*this, true);
        if (edit) {
            QTextCursor cursor = edit->textCursor();
            if (cursor.hasSelection()) {
                cursor.mergeCharFormat(delta);
            } else {
                edit->mergeCurrentCharFormat(delta);
                caretStyled = true;
            }
        } else if (selLength > 0) {
            apply(text, selStart, selLength);
        } else {
            StyleRun style = caretStyle ? *caretStyle : insertionStyleAt(selStart);
            ::StyledText one;
            one.AppendStyleRun(style);
            apply(one, 0, 1);
            caretStyle = one.styleAt(0);
        }
    }
    settle();
}

void EditField::Private::replaceSelection(const QString &systemText, Source source)
{
    const int start = q->SelStart();
    const int removed = q->SelLength();
    const bool styleBefore = removed == 0 && source == Source::Program && start > 0;
    {
        Busy busyScope(*this);
        if (edit) {
            QTextCursor cursor = edit->textCursor();
            QTextCharFormat format;
            if (removed > 0)
                format = formatAt(start);
            else if (styleBefore && !caretStyled)
                format = formatAt(start - 1);
            else
                format = cursor.charFormat();
            cursor.beginEditBlock();
            cursor.removeSelectedText();
            const int from = cursor.position();
            insertSystemText(cursor, systemText, format);
            breakLongBlocks(from, cursor.position(), &cursor);
            cursor.endEditBlock();
            edit->setTextCursor(cursor);
        } else {
            StyleRun style;
            if (removed > 0)
                style = text.styleAt(start);
            else if (caretStyle)
                style = *caretStyle;
            else
                style = styleBefore ? text.styleAt(start - 1) : insertionStyleAt(start);
            text.replaceText(start, removed, systemText, style);
            selStart = start + int(systemText.size());
            selLength = 0;
            caretStyle.reset();
        }
        if (removed > 0 || !systemText.isEmpty())
            charactersChanged();
    }
    settle();
}

EditField::EditField() : d(std::make_unique<Private>())
{
    d->q = this;
    d->fieldStyleChanged();
}

EditField::EditField(QWidget *parent) : d(std::make_unique<Private>())
{
    d->q = this;
    auto *edit = new FieldTextEdit(*d, parent);
    d->edit = edit;
    edit->setTabChangesFocus(!d->takesTabs());
    edit->viewport()->setMouseTracking(true);
    QTextDocument *doc = edit->document();
    doc->setUndoRedoEnabled(false);
    d->fieldStyleChanged();
    QObject::connect(doc, &QTextDocument::contentsChange, edit, [this](int position, int removed, int added) {
        d->noteDisplayBreaksChange(position, removed, added);
        d->notePairsChange(position, removed, added);
        d->shownRuns.reset();
        d->shownSelectionStyle.reset();
        d->documentChanged();
    });
    QObject::connect(edit, &QPlainTextEdit::cursorPositionChanged, edit, [this] { d->checkSelection(); });
    QObject::connect(edit, &QPlainTextEdit::selectionChanged, edit, [this] { d->checkSelection(); });
}

EditField::~EditField()
{
    // The widget's handlers point back here, so it goes first.
    delete d->edit.data();
}

QWidget *EditField::widget() const
{
    return d->edit.data();
}

void EditField::contextualClick(int x, int y)
{
    if (!onConstructContextualMenu)
        return;
    MenuItem base;
    runGuarded([this, &base, x, y] { return ConstructContextualMenu(base, x, y); });
    if (base.Count() == 0)
        return;
    QWidget *parent = d->edit ? d->edit->viewport() : nullptr;
    const QPoint global = parent ? parent->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    MenuItem *chosen =
        runGuarded([&base, parent, global] { return ContextualMenu::Popup(base, parent, global); });
    if (chosen)
        runGuarded([this, chosen] { return ContextualMenuAction(*chosen); });
}

bool EditField::ConstructContextualMenu(MenuItem &base, int x, int y)
{
    if (m_hook)
        m_hook->AddContextualItems(base, x, y);
    return onConstructContextualMenu ? onConstructContextualMenu(base, x, y) : false;
}

bool EditField::ContextualMenuAction(MenuItem &hitItem)
{
    if (m_hook && m_hook->ContextualItemChosen(hitItem))
        return true;
    return onContextualMenuAction ? onContextualMenuAction(hitItem) : false;
}

QString EditField::Text() const
{
    if (!d->edit)
        return d->text.Text();
    if (d->shownRuns)
        return d->shownRuns->Text();
    return d->shownText(0, d->length());
}

template <typename Read> void EditField::Private::readAtSnapshot(Read read)
{
    QTextDocument *doc = document();
    Busy busyScope(*this, true);
    const bool updates = edit->updatesEnabled();
    edit->setUpdatesEnabled(false);
    const QTextCursor now = edit->textCursor();
    const int anchor = now.anchor();
    const int position = now.position();
    int steps = 0;
    while (doc->isUndoAvailable()) {
        doc->undo();
        ++steps;
    }
    read();
    for (; steps > 0; --steps)
        doc->redo();
    QTextCursor back(doc);
    back.setPosition(anchor);
    back.setPosition(position, QTextCursor::KeepAnchor);
    edit->setTextCursor(back);
    edit->setUpdatesEnabled(updates);
}

void EditField::Private::forgetEdits()
{
    // Off and on again empties the record.
    document()->setUndoRedoEnabled(false);
}

void EditField::Private::takeSnapshotCopy()
{
    if (snapshot != Snapshot::Lazy)
        return;
    if (document()->isUndoAvailable())
        readAtSnapshot([this] { snapshotText = q->StyledText(); });
    else
        snapshotText = q->StyledText();
    snapshot = Snapshot::Taken;
    forgetEdits();
}

void EditField::TakeSnapshot()
{
    d->charsEditedSinceSnapshot = false;
    d->snapshotLength = d->length();
    d->snapshotText = ::StyledText();
    if (!d->edit) {
        d->snapshotText = d->text;
        d->snapshot = Private::Snapshot::Taken;
        return;
    }
    QTextDocument *doc = d->document();
    d->forgetEdits();
    doc->setUndoRedoEnabled(true);
    d->snapshot = Private::Snapshot::Lazy;
}

void EditField::DropSnapshot()
{
    if (d->edit && d->snapshot == Private::Snapshot::Lazy)
        d->forgetEdits();
    d->snapshot = Private::Snapshot::None;
    d->snapshotText = ::StyledText();
}

bool EditField::HasSnapshot() const
{
    return d->snapshot != Private::Snapshot::None;
}

int EditField::SnapshotLength() const
{
    return HasSnapshot() ? d->snapshotLength : d->length();
}

::StyledText EditField::SnapshotStyledText() const
{
    switch (d->snapshot) {
    case Private::Snapshot::None:
        return StyledText();
    case Private::Snapshot::Taken:
        return d->snapshotText;
    case Private::Snapshot::Lazy:
        break;
    }
    if (!d->document()->isUndoAvailable())
        return StyledText();
    ::StyledText result;
    d->readAtSnapshot([&] { result = StyledText(); });
    return result;
}

QString EditField::SnapshotText() const
{
    if (d->snapshot == Private::Snapshot::Lazy && d->document()->isUndoAvailable()) {
        QString result;
        d->readAtSnapshot([&] { result = Text(); });
        return result;
    }
    return SnapshotStyledText().Text();
}

void EditField::RestoreSnapshot()
{
    if (d->snapshot == Private::Snapshot::None)
        return;
    if (d->snapshot == Private::Snapshot::Taken) {
        const ::StyledText back = d->snapshotText;
        DropSnapshot();
        setStyledText(back);
        return;
    }
    // Stepping back through the edits costs what they cost, not the text;
    // with none made, the text is the snapshot's already.
    {
        // Stepping back reports as one change, and as none when only styles
        // were changed since.
        Private::Busy busy(*d, true);
        QTextDocument *doc = d->document();
        while (doc->isUndoAvailable())
            doc->undo();
        DropSnapshot();
        d->edit->setTextCursor(QTextCursor(doc));
        d->caretStyled = false;
        d->textPending = d->charsEditedSinceSnapshot;
    }
    d->settle();
}

int EditField::TextLength() const
{
    return d->length();
}

int EditField::CodePointCount(int start, int length) const
{
    const int last = d->length();
    start = qBound(0, start, last);
    const int end = qBound(start, start + qMax(0, length), last);
    if (d->edit) {
        if (!d->pairsKnown) {
            d->pairs = d->pairsIn(0, last);
            d->pairsKnown = true;
        }
        if (d->pairs == 0)
            return end - start;
    }
    return end - start - d->pairsIn(start, end);
}

int EditField::NextCharacterPos(int pos) const
{
    const int last = d->length();
    if (pos >= last)
        return last;
    if (pos < 0)
        return 0;
    return CharacterAt(pos).isHighSurrogate() && CharacterAt(pos + 1).isLowSurrogate() ? pos + 2 : pos + 1;
}

int EditField::PreviousCharacterPos(int pos) const
{
    if (pos <= 0)
        return 0;
    pos = qMin(pos, d->length());
    return pos >= 2 && CharacterAt(pos - 1).isLowSurrogate() && CharacterAt(pos - 2).isHighSurrogate()
               ? pos - 2
               : pos - 1;
}

QChar EditField::CharacterAt(int pos) const
{
    if (pos < 0 || pos >= d->length())
        return {};
    if (!d->edit)
        return d->text.Text().at(pos);
    const QChar c = d->document()->characterAt(d->toDoc(pos));
    if (c == QChar::ParagraphSeparator)
        return kCR;
    if (c == kStandIn) {
        const QTextCharFormat format = d->formatAt(pos);
        if (format.hasProperty(kOriginalChar))
            return QChar(format.intProperty(kOriginalChar));
    }
    return c;
}

void EditField::setText(const QString &text)
{
    ::StyledText styled;
    styled.AppendStyleRun(d->fieldStyle().withText(text));
    {
        // Setting the text is a change of the text to its listeners, the
        // same text included, as windows re-check what they hold on it.
        Private::Busy busy(*d);
        setStyledText(styled);
        d->textPending = true;
    }
    d->settle();
}

namespace {

// Whether the runs are already as reading them back would make them: none
// empty, none holding text of its own, no two neighbours of one style.
bool compactRuns(const ::StyledText &styled)
{
    const int count = styled.StyleRunCount();
    if (count == 0)
        return false;
    StyleRun previous;
    for (int i = 0; i < count; ++i) {
        const Range range = styled.StyleRunRange(i);
        if (range.Length <= 0)
            return false;
        // A run with characters holds its own first one.
        StyleRun style = styled.StyleRunStyle(i);
        if (!style.Text().isEmpty() || (i > 0 && style.sameStyle(previous)))
            return false;
        previous = std::move(style);
    }
    return true;
}

} // namespace

::StyledText EditField::StyledText() const
{
    if (d->edit && d->shownRuns)
        return *d->shownRuns;
    if (!d->edit && compactRuns(d->text))
        return d->text;
    ::StyledText result;
    StyleRun current;
    QString pending;
    bool have = false;
    auto add = [&](const QString &chars, const StyleRun &style) {
        if (have && !style.sameStyle(current)) {
            result.AppendStyleRun(current.withText(pending));
            pending.clear();
        }
        if (!have || !style.sameStyle(current))
            current = style;
        have = true;
        pending += chars;
    };
    if (!d->edit) {
        for (int i = 0; i < d->text.StyleRunCount(); ++i) {
            const Range range = d->text.StyleRunRange(i);
            if (range.Length > 0)
                add(d->text.Text().mid(range.StartPos, range.Length), d->text.styleAt(range.StartPos));
        }
        if (!have)
            add(QString(), d->text.styleAt(0));
    } else {
        QTextDocument *doc = d->document();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                QString chars = fragment.text();
                if (format.hasProperty(kOriginalChar))
                    chars.replace(kStandIn, QChar(format.intProperty(kOriginalChar)));
                else if (d->displayBreaksMade)
                    chars.remove(kDisplayBreak);
                add(chars, d->styleOf(format));
            }
            if (block.next().isValid())
                add(QString(kCR), d->styleOf(block.next().charFormat()));
        }
        if (!have)
            add(QString(), d->styleOf(doc->begin().charFormat()));
    }
    result.AppendStyleRun(current.withText(pending));
    if (d->edit)
        d->shownRuns = result;
    return result;
}

void EditField::setStyledText(const ::StyledText &styled)
{
    // Restyling the same characters is no change of the text.
    const bool sameCharacters = d->length() == styled.Length() && Text() == styled.Text();
    {
        Private::Busy busy(*d, sameCharacters);
        if (d->edit) {
            FieldTextEdit *edit = d->edit;
            // Clearing forgets the edits, and with them the way back.
            d->takeSnapshotCopy();
            const bool updates = edit->updatesEnabled();
            edit->setUpdatesEnabled(false);
            QTextDocument *doc = d->document();
            QTextCursor cursor(doc);
            // A document cleared and filled in one edit is a new text to the
            // layout, which then lays it out lazily, a screenful at a time,
            // instead of all at once; a change after the filling, while that
            // goes on, may leave a paragraph unlaid. The widget's own cursor
            // is set aside meanwhile: left in the text it would ride to the
            // end, and moving it back from there lays out the whole text.
            edit->setTextCursor(QTextCursor());
            d->caretStyled = false;
            cursor.beginEditBlock();
            doc->clear();
            d->displayBreaks.clear();
            d->displayBreaksMade = false;
            // Typing into an empty first paragraph takes this format.
            const QTextCharFormat first = d->formatOf(styled.styleAt(0));
            cursor.setBlockCharFormat(first);
            d->insertRuns(cursor, styled);
            d->breakLongBlocks(0, cursor.position());
            cursor.endEditBlock();
            edit->setTextCursor(QTextCursor(doc));
            if (styled.Length() == 0)
                edit->setCurrentCharFormat(first);
            edit->setUpdatesEnabled(updates);
            // Runs as reading them back would make them are what the field
            // now holds: kept, they answer Text and StyledText until the
            // next change, so a novel is not read back out of the widget.
            if (compactRuns(styled))
                d->shownRuns = styled;
        } else {
            d->text = styled;
            if (d->text.StyleRunCount() == 0)
                d->text.setText(QString());
            d->selStart = 0;
            d->selLength = 0;
            d->caretStyle.reset();
        }
        if (!sameCharacters)
            d->charactersChanged();
    }
    d->settle();
}

void EditField::AppendText(const QString &text)
{
    if (text.isEmpty())
        return;
    {
        Private::Busy busy(*d);
        if (d->edit) {
            d->appendShown([&text](QTextCursor &cursor) {
                const QTextCharFormat format = cursor.charFormat();
                Private::insertSystemText(cursor, text, format);
            });
        } else {
            const int end = d->text.Length();
            d->text.replaceText(end, 0, text, d->insertionStyleAt(end));
        }
        d->charactersChanged();
    }
    d->settle();
}

void EditField::AppendStyleRun(const StyleRun &run)
{
    ::StyledText one;
    one.AppendStyleRun(run);
    AppendStyledText(one);
}

void EditField::AppendStyledText(const ::StyledText &styled)
{
    if (styled.StyleRunCount() == 0)
        return;
    {
        Private::Busy busy(*d);
        if (d->edit) {
            d->appendShown([this, &styled](QTextCursor &cursor) { d->insertRuns(cursor, styled); });
        } else {
            if (d->text.Length() == 0)
                d->text = styled;
            else
                d->text.AppendStyledText(styled);
        }
        if (styled.Length() > 0)
            d->charactersChanged();
    }
    d->settle();
}

int EditField::SelStart() const
{
    if (d->edit)
        return d->toText(d->edit->textCursor().selectionStart());
    return d->selStart;
}

int EditField::SelLength() const
{
    if (d->edit) {
        const QTextCursor cursor = d->edit->textCursor();
        return d->toText(cursor.selectionEnd()) - d->toText(cursor.selectionStart());
    }
    return d->selLength;
}

void EditField::setSelStart(int start)
{
    const int at = std::clamp(start, 0, d->length());
    if (d->edit) {
        QTextCursor cursor = d->edit->textCursor();
        cursor.setPosition(d->toDoc(at));
        d->edit->setTextCursor(cursor);
    } else {
        d->selStart = at;
        d->selLength = 0;
        d->caretStyle.reset();
    }
    d->checkSelection();
}

void EditField::setSelLength(int length)
{
    const int start = SelStart();
    const int end = int(std::clamp<qint64>(qint64(start) + std::max(0, length), start, d->length()));
    if (d->edit) {
        QTextCursor cursor = d->edit->textCursor();
        cursor.setPosition(d->toDoc(start));
        cursor.setPosition(d->toDoc(end), QTextCursor::KeepAnchor);
        d->edit->setTextCursor(cursor);
    } else {
        d->selLength = end - start;
        d->caretStyle.reset();
    }
    d->checkSelection();
}

QString EditField::SelText() const
{
    const int start = SelStart();
    const int length = SelLength();
    if (length == 0)
        return {};
    if (!d->edit)
        return d->text.Text().mid(start, length);
    return d->shownText(start, start + length);
}

::StyledText EditField::SelStyledText() const
{
    const int start = SelStart();
    const int end = start + SelLength();
    const ::StyledText whole = StyledText();
    const QString text = whole.Text();
    ::StyledText part;
    for (int i = whole.RunIndexAt(start); i >= 0 && i < whole.StyleRunCount(); ++i) {
        const Range range = whole.StyleRunRange(i);
        if (range.StartPos >= end)
            break;
        const int from = std::max(start, range.StartPos);
        const int to = std::min(end, range.EndPos());
        if (to > from)
            part.AppendStyleRun(whole.styleAt(range.StartPos).withText(text.mid(from, to - from)));
    }
    if (part.StyleRunCount() == 0)
        part.AppendStyleRun(whole.styleAt(start));
    return part;
}

void EditField::setSelText(const QString &text)
{
    d->replaceSelection(text, Private::Source::Program);
}

void EditField::InsertStyledText(const ::StyledText &styled)
{
    const int start = SelStart();
    const int removed = SelLength();
    {
        Private::Busy busy(*d);
        if (d->edit) {
            QTextCursor cursor = d->edit->textCursor();
            cursor.beginEditBlock();
            cursor.removeSelectedText();
            const int from = cursor.position();
            d->insertRuns(cursor, styled);
            d->breakLongBlocks(from, cursor.position(), &cursor);
            cursor.endEditBlock();
            d->edit->setTextCursor(cursor);
        } else {
            if (removed > 0)
                d->text.replaceText(start, removed, QString(), d->text.styleAt(start));
            d->text.insertStyledText(start, styled);
            d->selStart = start + styled.Length();
            d->selLength = 0;
            d->caretStyle.reset();
        }
        if (removed > 0 || styled.Length() > 0)
            d->charactersChanged();
    }
    d->settle();
}

void EditField::SelectAll()
{
    setSelStart(0);
    setSelLength(d->length());
}

bool EditField::SelBold() const
{
    return d->selectionStyle().allBold;
}

bool EditField::SelItalic() const
{
    return d->selectionStyle().allItalic;
}

bool EditField::SelUnderline() const
{
    return d->selectionStyle().allUnderline;
}

Color EditField::SelTextColor() const
{
    return d->selectionStyle().first.TextColor();
}

QString EditField::SelTextFont() const
{
    const SelectionStyle s = d->selectionStyle();
    return s.mixedFont ? QString() : s.first.Font();
}

int EditField::SelTextSize() const
{
    const SelectionStyle s = d->selectionStyle();
    return s.mixedSize ? -1 : s.first.Size();
}

void EditField::setSelBold(bool value)
{
    QTextCharFormat delta;
    delta.setFontWeight(value ? QFont::Bold : QFont::Normal);
    d->applyToSelection([value](::StyledText &t, int s, int n) { t.setBold(s, n, value); }, delta);
}

void EditField::setSelItalic(bool value)
{
    QTextCharFormat delta;
    delta.setFontItalic(value);
    d->applyToSelection([value](::StyledText &t, int s, int n) { t.setItalic(s, n, value); }, delta);
}

void EditField::setSelUnderline(bool value)
{
    QTextCharFormat delta;
    delta.setFontUnderline(value);
    d->applyToSelection([value](::StyledText &t, int s, int n) { t.setUnderline(s, n, value); }, delta);
}

void EditField::setSelTextColor(const Color &value)
{
    QTextCharFormat delta;
    delta.setForeground(value.ToQColor());
    d->applyToSelection([value](::StyledText &t, int s, int n) { t.setTextColor(s, n, value); }, delta);
}

void EditField::setSelTextFont(const QString &value)
{
    if (value.isEmpty())
        return;
    QTextCharFormat delta;
    delta.setFontFamilies(d->drawn(value, 0).first);
    delta.setProperty(kStoredFont, value);
    d->applyToSelection([&value](::StyledText &t, int s, int n) { t.setFont(s, n, value); }, delta);
}

void EditField::setSelTextSize(int value)
{
    if (value < 0)
        return;
    QTextCharFormat delta;
    delta.setFontPointSize(d->drawn(d->textFont, d->effectiveSize(value)).second);
    delta.setProperty(kStoredSize, value);
    d->applyToSelection([value](::StyledText &t, int s, int n) { t.setSize(s, n, value); }, delta);
}

void EditField::ToggleSelectionBold()
{
    setSelBold(!SelBold());
}

void EditField::ToggleSelectionItalic()
{
    setSelItalic(!SelItalic());
}

void EditField::ToggleSelectionUnderline()
{
    setSelUnderline(!SelUnderline());
}

void EditField::Private::fieldStyleChanged()
{
    // Runs without a stored font or size read as the field's.
    shownRuns.reset();
    shownSelectionStyle.reset();
    if (edit)
        document()->setDefaultFont(drawingFont(textFont, textSize));
    if (length() > 0)
        return;
    // An empty field types in its own style.
    Busy busyScope(*this, true);
    if (edit) {
        const QTextCharFormat format = formatOf(fieldStyle());
        QTextCursor cursor(document());
        cursor.setBlockCharFormat(format);
        edit->setCurrentCharFormat(format);
    } else {
        text = ::StyledText();
        text.AppendStyleRun(fieldStyle());
        caretStyle.reset();
    }
}

QString EditField::TextFont() const
{
    return d->textFont;
}

void EditField::setTextFont(const QString &font)
{
    d->textFont = font;
    d->fieldStyleChanged();
}

int EditField::TextSize() const
{
    return d->textSize;
}

void EditField::setTextSize(int size)
{
    d->textSize = std::max(0, size);
    d->fieldStyleChanged();
}

Color EditField::TextColor() const
{
    return d->textColor;
}

void EditField::setTextColor(const Color &color)
{
    d->textColor = color;
    d->fieldStyleChanged();
}

bool EditField::ReadOnly() const
{
    return d->edit ? d->edit->isReadOnly() : d->readOnly;
}

void EditField::setReadOnly(bool readOnly)
{
    d->readOnly = readOnly;
    if (d->edit)
        d->edit->setReadOnly(readOnly);
}

Color EditField::BackColor() const
{
    return d->backColor;
}

void EditField::setBackColor(const Color &color)
{
    d->backColor = color;
    if (d->edit) {
        QPalette palette = d->edit->palette();
        palette.setColor(QPalette::Base, color.ToQColor());
        d->edit->setPalette(palette);
    }
}

bool EditField::Visible() const
{
    return d->edit ? !d->edit->isHidden() : d->visible;
}

void EditField::setVisible(bool visible)
{
    d->visible = visible;
    if (d->edit)
        d->edit->setVisible(visible);
}

int EditField::CharPosAtXY(int x, int y) const
{
    if (!d->edit)
        return 0;
    const QPoint inViewport = d->edit->viewport()->mapFrom(d->edit.data(), QPoint(x, y));
    return std::clamp(d->toText(d->edit->cursorForPosition(inViewport).position()), 0, d->length());
}

bool EditField::MouseHeld() const
{
    return d->mouseHeld;
}

bool EditField::DraggingSelection() const
{
    return d->mouseHeld && d->pressInSelection;
}

bool EditField::Enabled() const
{
    return d->edit ? d->edit->isEnabled() : d->enabled;
}

void EditField::setEnabled(bool enabled)
{
    d->enabled = enabled;
    if (d->edit)
        d->edit->setEnabled(enabled);
}

bool EditField::MultiLine() const
{
    return d->multiLine;
}

void EditField::setMultiLine(bool multiLine)
{
    d->multiLine = multiLine;
    if (d->edit) {
        d->edit->setLineWrapMode(multiLine ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        d->edit->setVerticalScrollBarPolicy(multiLine ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        d->edit->setHorizontalScrollBarPolicy(multiLine ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        d->edit->setTabChangesFocus(!d->takesTabs());
    }
}

bool EditField::AcceptTabs() const
{
    return d->takesTabs();
}

void EditField::setAcceptTabs(bool accept)
{
    d->acceptTabs = accept;
    if (d->edit)
        d->edit->setTabChangesFocus(!accept);
}

int EditField::LimitText() const
{
    return d->limitText;
}

void EditField::setLimitText(int limit)
{
    d->limitText = std::max(0, limit);
}

void EditField::SetFocus()
{
    if (d->edit)
        d->edit->setFocus(Qt::OtherFocusReason);
}

void EditField::Refresh()
{
    if (d->edit)
        d->edit->viewport()->update();
}

void EditField::Copy()
{
    if (SelLength() == 0)
        return;
    QApplication::clipboard()->setMimeData(selectionMimeData(*this).release());
}

void EditField::Cut()
{
    if (SelLength() == 0 || ReadOnly())
        return;
    Copy();
    Clear();
}

void EditField::Paste()
{
    if (ReadOnly())
        return;
    if (pasteFilter) {
        d->pasteFiltered(QApplication::clipboard()->text());
        return;
    }
    if (const auto styled = styledFromMime(QApplication::clipboard()->mimeData(), d->fieldStyle())) {
        if (styled->Length() > 0 && !d->refusesOverLimit(styled->Length()))
            InsertStyledText(*styled);
        return;
    }
    const QString text = toSystemLineEnds(QApplication::clipboard()->text());
    if (!text.isEmpty() && !d->refusesOverLimit(int(text.size())))
        d->replaceSelection(text);
}

void EditField::Clear()
{
    if (SelLength() > 0 && !ReadOnly())
        d->replaceSelection(QString());
}

int EditField::LineNumAtCharPos(int pos) const
{
    const int at = std::clamp(pos, 0, d->length());
    if (!d->edit) {
        const QString &t = d->text.Text();
        return int(std::count(t.begin(), t.begin() + at, kCR));
    }
    QTextDocument *doc = d->document();
    const int docAt = d->toDoc(at);
    const QTextBlock block = doc->findBlock(docAt);
    doc->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(docAt - block.position());
    return block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
}

int EditField::CharPosAtLineNum(int line) const
{
    if (line <= 0)
        return 0;
    if (!d->edit) {
        const QString &t = d->text.Text();
        int seen = 0;
        for (int i = 0; i < t.size(); ++i) {
            if (t.at(i) == kCR && ++seen == line)
                return i + 1;
        }
        return int(t.size());
    }
    // Lines are numbered as the scroll bar numbers them: a paragraph not
    // laid out yet counts one line, so nothing above the line is laid out
    // to find it, however long the text.
    QTextDocument *doc = d->document();
    const QTextBlock block = doc->findBlockByLineNumber(line);
    if (!block.isValid())
        return d->length();
    doc->documentLayout()->blockBoundingRect(block);
    const int count = block.layout()->lineCount();
    if (count == 0)
        return d->toText(block.position());
    const int within = std::min(line - block.firstLineNumber(), count - 1);
    return d->toText(block.position() + block.layout()->lineAt(within).textStart());
}

int EditField::ScrollPosition() const
{
    if (!d->edit)
        return d->scrollPosition;
    // A line scrolled exactly to the top still owns the pixel row above its
    // first one, so the test point lies a little inside it.
    const QTextCursor top = d->edit->cursorForPosition(QPoint(0, 2));
    return LineNumAtCharPos(d->toText(top.position()));
}

void EditField::setScrollPosition(int line)
{
    d->scrollPosition = std::max(0, line);
    if (!d->edit)
        return;
    // The scroll bar counts lines, so the lines above are laid out first.
    const int pos = CharPosAtLineNum(d->scrollPosition);
    d->edit->verticalScrollBar()->setValue(LineNumAtCharPos(pos));
}

namespace {

// The serialised runs: a tag and a count, then per run its offset, font
// name, size, face bits and colour, big-endian.
constexpr quint32 kStyleDataTag = 0x51565354; // "QVST"
constexpr quint8 kFaceBold = 1;
constexpr quint8 kFaceItalic = 2;
constexpr quint8 kFaceUnderline = 4;

QByteArray styleDataOf(const ::StyledText &styled)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kStyleDataTag << quint32(styled.StyleRunCount());
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const StyleRun run = styled.styleAt(styled.StyleRunRange(i).StartPos);
        const quint8 face = (run.Bold() ? kFaceBold : 0) | (run.Italic() ? kFaceItalic : 0) |
                            (run.Underline() ? kFaceUnderline : 0);
        out << qint32(styled.StyleRunRange(i).StartPos) << run.Font() << qint32(run.Size()) << face
            << run.TextColor().ToInteger();
    }
    return data;
}

// The runs of style data laid over text by offset (see TextStyleData);
// fallback styles text that data which cannot be read leaves unstyled.
::StyledText styledFromStyleData(const QString &text, const QByteArray &styleData, const StyleRun &fallback)
{
    struct Placed
    {
        qint32 start;
        StyleRun style;
    };
    std::vector<Placed> runs;
    QDataStream in(styleData);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 tag = 0;
    quint32 count = 0;
    in >> tag >> count;
    // Each run takes at least 17 bytes, so a count the data cannot hold
    // marks it as damaged before anything is reserved for it.
    constexpr qsizetype kSmallestRun = 17;
    if (in.status() == QDataStream::Ok && tag == kStyleDataTag && count > 0 &&
        qsizetype(count) <= (styleData.size() - 8) / kSmallestRun) {
        for (quint32 i = 0; i < count; ++i) {
            qint32 start = 0;
            QString font;
            qint32 size = 0;
            quint8 face = 0;
            quint32 color = 0;
            in >> start >> font >> size >> face >> color;
            if (in.status() != QDataStream::Ok) {
                runs.clear();
                break;
            }
            StyleRun style;
            style.setFont(font);
            style.setSize(std::max(0, int(size)));
            style.setBold(face & kFaceBold);
            style.setItalic(face & kFaceItalic);
            style.setUnderline(face & kFaceUnderline);
            style.setTextColor(Color::FromInteger(color));
            // Offsets only go forward; a later run at one offset wins.
            const qint32 previous = runs.empty() ? 0 : runs.back().start;
            start = std::clamp<qint32>(start, previous, qint32(text.size()));
            if (!runs.empty() && runs.back().start == start)
                runs.back().style = style;
            else
                runs.push_back({start, style});
        }
    }
    if (runs.empty())
        runs.push_back({0, fallback});
    runs.front().start = 0;
    ::StyledText styled;
    for (size_t i = 0; i < runs.size(); ++i) {
        const qint32 end = i + 1 < runs.size() ? runs[i + 1].start : qint32(text.size());
        if (end > runs[i].start || (text.isEmpty() && i == 0))
            styled.AppendStyleRun(runs[i].style.withText(text.mid(runs[i].start, end - runs[i].start)));
    }
    return styled;
}

} // namespace

QByteArray EditField::TextStyleData() const
{
    return styleDataOf(StyledText());
}

void EditField::SetTextAndStyle(const QString &text, const QByteArray &styleData)
{
    const ::StyledText styled = styledFromStyleData(text, styleData, d->fieldStyle());
    // The selection stays where it was, as far as the new text reaches.
    const int selStart = SelStart();
    const int selLength = SelLength();
    {
        Private::Busy busy(*d);
        setStyledText(styled);
        setSelStart(selStart);
        setSelLength(selLength);
    }
    d->settle();
}

void EditField::AddMenuHandler(const QString &name, std::function<bool(int index)> handler)
{
    d->menuHandlers.insert(name.toCaseFolded(), std::move(handler));
}

bool EditField::HasMenuHandler(const QString &name) const
{
    return d->menuHandlers.contains(name.toCaseFolded());
}

bool EditField::RunMenuHandler(const QString &name, int index)
{
    const auto found = d->menuHandlers.constFind(name.toCaseFolded());
    if (found == d->menuHandlers.constEnd())
        return false;
    // A handler may replace the field's handlers while it runs.
    const std::function<bool(int)> handler = *found;
    return handler(index);
}

EditField *EditField::fromWidget(const QWidget *widget)
{
    const auto *edit = dynamic_cast<const FieldTextEdit *>(widget);
    return edit ? &edit->field() : nullptr;
}
