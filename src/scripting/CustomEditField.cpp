/*
 * A script editor on QScintilla that speaks to its callers in UTF-16 positions while Scintilla
 * works in UTF-8 bytes. bytePos and unitPos convert between the two, and the text, selection and
 * line methods are built on them. The dirty state joins Scintilla's save point with a forced flag,
 * and dirtyChanged follows changes of the two together. Tab completes words from m_words, and a
 * choice from the list returns through userListActivated. Lines on screen are shaded from two
 * callbacks each time Scintilla reports a view update.
 */
#include "scripting/CustomEditField.h"

#include "platform/MsgBox.h"
#include "platform/Picture.h"
#include "scripting/PaTrie.h"
#include "scripting/scriptSyntaxLexer.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPixmap>

namespace {

constexpr int kNumberMargin = 0;
constexpr int kIconMargin = 1;
constexpr int kIconMarker = 0;
// Background markers take the numbers from here up, one per colour.
constexpr int kFirstBackgroundMarker = 2;
// Numbers 2 to 20 give 19 colours; markerForColour refuses further ones.
constexpr int kLastBackgroundMarker = 20;
constexpr int kCompletionList = 1;
// Must stay outside the background range, since markers are cleared by number.
constexpr int kRuleMarker = 1;
const QColor kRuleColour(0xCC, 0xCC, 0xCC);

bool isWordChar(QChar c)
{
    // Looks at single UTF-16 units, so a character made of a surrogate pair ends a word.
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

CustomEditField::CustomEditField(QWidget *parent)
    : QsciScintilla(parent), m_lexer(new scriptSyntaxLexer(this))
{
    setUtf8(true);
    // bytePos, unitPos and the line methods ask for UTF-16 line indexes, which Scintilla keeps
    // only once they are allocated.
    SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
    setEolMode(EolUnix);
    setLexer(m_lexer);
    setMarginType(kNumberMargin, NumberMargin);
    setMarginLineNumbers(kNumberMargin, true);
    setMarginsForegroundColor(QColor(0x88, 0x88, 0x88));
    setMarginsBackgroundColor(QColor(0xEE, 0xEE, 0xEE));
    setMarginWidth(kNumberMargin, QStringLiteral("00000"));
    setMarginType(kIconMargin, SymbolMargin);
    setMarginWidth(kIconMargin, 16);
    // The mask has one bit per marker number, so this margin shows the line icon and neither rules
    // nor backgrounds.
    setMarginMarkerMask(kIconMargin, 1 << kIconMarker);
    markerDefine(Underline, kRuleMarker);
    setMarkerBackgroundColor(kRuleColour, kRuleMarker);
    // No markers in the number margin: rules and backgrounds belong to the text area.
    setMarginMarkerMask(kNumberMargin, 0);
    setMarginSensitivity(kNumberMargin, true);
    setMarginSensitivity(kIconMargin, true);
    SendScintilla(SCI_SETMARGINLEFT, 0, 8);
    setTabWidth(3);
    setIndentationsUseTabs(false);
    setAutoIndent(true);
    setBraceMatching(SloppyBraceMatch);
    setMatchedBraceBackgroundColor(QColor(0xFF, 0xFF, 0x00));
    setCaretWidth(2);
    setSelectionBackgroundColor(QColor(0xB5, 0xD5, 0xFF));
    setAutoCompletionSource(AcsNone);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);

    connect(this, &QsciScintilla::marginClicked, this, [this](int, int line, Qt::KeyboardModifiers) {
        SelectLine(line, true);
        emit gutterClicked(line);
    });
    connect(this, &QsciScintilla::modificationChanged, this, [this](bool) {
        // The signal's own argument is ignored because it knows nothing of the forced flag:
        // undoing back to the save point does not make a forced-dirty text clean. Comparing with
        // m_lastDirty keeps repeated signals from being passed on.
        const bool dirty = IsDirty();
        if (dirty != m_lastDirty) {
            m_lastDirty = dirty;
            emit dirtyChanged(dirty);
        }
    });
    // Both signals are needed, as the caret can move while the selection stays empty.
    connect(this, &QsciScintilla::selectionChanged, this, &CustomEditField::reportSelection);
    connect(this, &QsciScintilla::cursorPositionChanged, this, &CustomEditField::reportSelection);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { refreshLineBackgrounds(); });
    connect(this, &QsciScintilla::userListActivated, this, [this](int id, const QString &word) {
        if (id != kCompletionList || m_completionStart < 0)
            return;
        // Replaces from the start of the word up to the caret as it is now, so letters typed while
        // the list was open are replaced too.
        SendScintilla(SCI_SETSEL, m_completionStart, SendScintilla(SCI_GETCURRENTPOS));
        setSelText(word);
        m_completionStart = -1;
    });
}

CustomEditField::~CustomEditField() = default;

long CustomEditField::bytePos(int position) const
{
    if (position <= 0)
        return 0;
    const long line = SendScintilla(SCI_LINEFROMINDEXPOSITION, position, SC_LINECHARACTERINDEX_UTF16);
    const long lineUnits = SendScintilla(SCI_INDEXPOSITIONFROMLINE, line, SC_LINECHARACTERINDEX_UTF16);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long at = SendScintilla(SCI_POSITIONRELATIVECODEUNITS, lineStart, position - lineUnits);
    // Past the end, Scintilla answers 0: the end it is.
    return at == 0 && position > 0 ? length() : at;
}

int CustomEditField::unitPos(long bytePosition) const
{
    const long line = SendScintilla(SCI_LINEFROMPOSITION, bytePosition);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    return int(SendScintilla(SCI_INDEXPOSITIONFROMLINE, line, SC_LINECHARACTERINDEX_UTF16) +
               SendScintilla(SCI_COUNTCODEUNITS, lineStart, bytePosition));
}

void CustomEditField::putWholeText(const QString &text)
{
    // By length, not as a C string, so a NUL in the text is kept.
    const QByteArray utf8 = text.toUtf8();
    // Both steps enter the undo history and move the text off its save point; the callers reset
    // both afterwards.
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, utf8.size(), utf8.constData());
}

QString CustomEditField::Text() const
{
    const long size = SendScintilla(SCI_GETLENGTH);
    // The extra byte takes the closing NUL. Decoding by size leaves that one out and keeps NULs
    // that belong to the text.
    QByteArray bytes(size + 1, '\0');
    SendScintilla(SCI_GETTEXT, size + 1, bytes.data());
    return QString::fromUtf8(bytes.constData(), size);
}

void CustomEditField::setText(const QString &text)
{
    putWholeText(text);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    m_forcedDirty = false;
    // If the text was forced dirty, the save point's signal above still found IsDirty() true and
    // reported nothing, so the change to clean is reported here. If that signal already reported
    // it, m_lastDirty is false and nothing is sent twice.
    const bool was = m_lastDirty;
    m_lastDirty = false;
    if (was)
        emit dirtyChanged(false);
}

void CustomEditField::replaceAllTextKeepingDirty(const QString &text)
{
    putWholeText(text);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    // The save point says unmodified, so this flag alone keeps the text dirty, until setText or
    // clearDirty drops it. The emptied undo history means the former text cannot be brought back
    // by undo.
    m_forcedDirty = true;
    if (!m_lastDirty) {
        m_lastDirty = true;
        emit dirtyChanged(true);
    }
}

int CustomEditField::SelStart() const
{
    return unitPos(SendScintilla(SCI_GETSELECTIONSTART));
}

int CustomEditField::SelLength() const
{
    // Both ends are converted before subtracting, because a difference of bytes would count "é" as
    // 2.
    return unitPos(SendScintilla(SCI_GETSELECTIONEND)) - SelStart();
}

void CustomEditField::setSelStart(int start)
{
    // Collapses the selection to a caret, so a caller setting both must set the start before the
    // length.
    const long at = bytePos(start);
    SendScintilla(SCI_SETSEL, at, at);
}

void CustomEditField::setSelLength(int length)
{
    const int start = SelStart();
    // A negative length counts as 0, and an end beyond the text is brought back to its end by
    // bytePos.
    SendScintilla(SCI_SETSEL, bytePos(start), bytePos(start + qMax(0, length)));
}

QString CustomEditField::SelText() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    return textRange(start, end);
}

// Takes byte positions, end not included, unlike the public methods. An empty or reversed range
// gives an empty string.
QString CustomEditField::textRange(long start, long end) const
{
    if (end <= start)
        return {};
    QByteArray bytes(end - start + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, start, end, bytes.data());
    return QString::fromUtf8(bytes.constData(), end - start);
}

void CustomEditField::setSelText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // Groups the replacement into one undo step. The text goes in by length, so a NUL survives,
    // and the caret ends up behind it with nothing selected.
    beginUndoAction();
    SendScintilla(SCI_TARGETFROMSELECTION);
    SendScintilla(SCI_REPLACETARGET, utf8.size(), utf8.constData());
    const long end = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_SETSEL, end, end);
    endUndoAction();
}

int CustomEditField::LineNumAtCharPos(int position) const
{
    return int(SendScintilla(SCI_LINEFROMINDEXPOSITION, qMax(0, position), SC_LINECHARACTERINDEX_UTF16));
}

int CustomEditField::CharPosAtLineNum(int line) const
{
    if (line >= lines())
        return Text().size();
    return int(SendScintilla(SCI_INDEXPOSITIONFROMLINE, qMax(0, line), SC_LINECHARACTERINDEX_UTF16));
}

int CustomEditField::CharPosAtXY(int x, int y) const
{
    return unitPos(SendScintilla(SCI_POSITIONFROMPOINT, x, y));
}

QString CustomEditField::GetLine(int line) const
{
    if (line < 0 || line >= lines())
        return {};
    // Runs to the start of the next line, so the line feed is part of the result, except on the
    // last line, which has none.
    const long end = line + 1 < lines() ? SendScintilla(SCI_POSITIONFROMLINE, line + 1) : length();
    return textRange(SendScintilla(SCI_POSITIONFROMLINE, line), end);
}

void CustomEditField::SelectLine(int line, bool redraw)
{
    if (line < 0 || line >= lines()) {
        Beep();
        return;
    }
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    // Stops before the line end, so the selection leaves out the line feed that GetLine includes.
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    SendScintilla(SCI_SETSEL, start, end);
    if (redraw)
        viewport()->update();
}

int CustomEditField::CaretLine() const
{
    return int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS)));
}

void CustomEditField::LineIcon(int line, const QPixmap &picture)
{
    if (line < 0 || line >= lines())
        return;
    // Icons share a single marker number, so a new picture also replaces the one shown on lines
    // marked earlier.
    markerDefine(picture, kIconMarker);
    markerAdd(line, kIconMarker);
}

void CustomEditField::LineIcon(int line, const Picture &picture)
{
    LineIcon(line, picture.ToQPixmap());
}

bool CustomEditField::hasLineIcon(int line) const
{
    // The marker set has one bit per marker number.
    return (const_cast<CustomEditField *>(this)->markersAtLine(line) & (1 << kIconMarker)) != 0;
}

void CustomEditField::ClearLineIcons()
{
    markerDeleteAll(kIconMarker);
}

void CustomEditField::InvalidateAllLines()
{
    // Without forgetting the last view, refreshLineBackgrounds would return early when neither the
    // scroll position, the caret line nor the line count had changed, and new answers from the
    // callbacks would not show.
    m_shaded = {};
    refreshLineBackgrounds();
    recolor();
    viewport()->update();
}

bool CustomEditField::IsDirty() const
{
    return m_forcedDirty || isModified();
}

void CustomEditField::clearDirty()
{
    // Cleared before the save point is set, so a modificationChanged it brings already finds the
    // text clean. The block below reports the change only if that handler has not done so.
    m_forcedDirty = false;
    SendScintilla(SCI_SETSAVEPOINT);
    if (m_lastDirty) {
        m_lastDirty = false;
        emit dirtyChanged(false);
    }
}

void CustomEditField::setTextFont(const QString &family, int size)
{
    // No family, or "System" in any case, means the platform's fixed-width font. A size of 0 or
    // less keeps the font's own size.
    QFont font = family.isEmpty() || family.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0
                     ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                     : QFont(family);
    if (size > 0)
        font.setPointSize(size);
    // The lexer's styles carry their own fonts, so setting the widget's font is not enough for
    // highlighted text.
    m_lexer->setFont(font);
    setFont(font);
    QFont numbers = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    numbers.setPointSize(9);
    setMarginsFont(numbers);
}

void CustomEditField::setDisplayInvisibleCharacters(bool show)
{
    setWhitespaceVisibility(show ? WsVisible : WsInvisible);
    setEolVisibility(show);
}

void CustomEditField::setSyntaxDefinition(const HighlightDefinition &definition)
{
    m_lexer->setDefinition(definition);
    // Text already styled under the former definition has to be styled again.
    recolor();
}

QString CustomEditField::prefixAtCaret() const
{
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    const QString text = GetLine(line);
    // index counts characters; walk the line by code points to find the unit.
    int unit = 0;
    // A surrogate pair counts as one character but two units: if the line starts with a pair and
    // then "x", index 2 gives unit 3.
    for (int k = 0; k < index && unit < text.size(); ++k)
        unit += text.at(unit).isHighSurrogate() && unit + 1 < text.size() ? 2 : 1;
    int start = unit;
    // Looks back from the caret only, so letters behind it are not part of the prefix.
    while (start > 0 && isWordChar(text.at(start - 1)))
        --start;
    return text.mid(start, unit - start);
}

bool CustomEditField::completeAtCaret()
{
    // Returning false tells keyPressEvent to type a tab instead, which with a selection replaces
    // the selected text.
    if (!m_words || hasSelectedText())
        return false;
    const QString prefix = prefixAtCaret();
    if (prefix.isEmpty())
        return false;
    QString common;
    const QStringList options = m_words->wordsForPrefix(prefix, common);
    if (options.isEmpty())
        return false;
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    // The prefix length is in UTF-16 units, so it is subtracted in units and then turned back into
    // bytes; taken from the byte position it would be wrong after a non-ASCII letter.
    m_completionStart = bytePos(unitPos(caret) - int(prefix.size()));
    if (options.size() == 1) {
        SendScintilla(SCI_SETSEL, m_completionStart, caret);
        setSelText(options.front());
        // No list is open, so no start may be left over for the userListActivated handler.
        m_completionStart = -1;
        return true;
    }
    // The text first grows to what the options share, then the list opens. The insertion begins at
    // m_completionStart, so that position still marks the start of the word when a choice is made.
    if (common.size() > prefix.size()) {
        SendScintilla(SCI_SETSEL, m_completionStart, caret);
        setSelText(common);
    }
    showUserList(kCompletionList, options);
    return true;
}

void CustomEditField::insertLiteralTab()
{
    // Goes in as text, so it stays a tab character although indentation is set to use spaces.
    setSelText(QStringLiteral("\t"));
}

void CustomEditField::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is dropped so that it does not spoil the exact comparisons below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Space && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        insertLiteralTab();
        return;
    }
    // Tab completes the word before the caret; with nothing to complete it
    // types a tab, as it does in every text field.
    if (event->key() == Qt::Key_Tab && mods == Qt::NoModifier && !isListActive()) {
        if (!completeAtCaret())
            insertLiteralTab();
        return;
    }
    // Includes Tab while a list is open, which leaves the key to the list.
    QsciScintilla::keyPressEvent(event);
}

void CustomEditField::mouseMoveEvent(QMouseEvent *event)
{
    QsciScintilla::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    emit mouseMovedAt(at.x(), at.y());
}

void CustomEditField::reportSelection()
{
    const int start = SelStart();
    const int length = SelLength();
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    // The column is in UTF-16 units from the line start and counts from 0, while the reported line
    // counts from 1: a caret behind the first letter of the third line is reported as 3, 1.
    const int column = unitPos(caret) - CharPosAtLineNum(int(line));
    Q_UNUSED(start)
    emit selChanged(int(line) + 1, column, length);
}

int CustomEditField::markerForColour(const QColor &colour)
{
    // rgb() leaves out transparency, so colours differing only in that share a marker.
    const auto found = m_backgroundMarkers.constFind(colour.rgb());
    if (found != m_backgroundMarkers.constEnd())
        return *found;
    // Numbers follow the size of the map, so entries must not be removed singly or a number would
    // be given out twice. The first colour gets 2, the nineteenth 20, and the twentieth gets -1
    // and its lines stay unshaded.
    const int marker = kFirstBackgroundMarker + int(m_backgroundMarkers.size());
    if (marker > kLastBackgroundMarker)
        return -1;
    markerDefine(Background, marker);
    setMarkerBackgroundColor(colour, marker);
    m_backgroundMarkers.insert(colour.rgb(), marker);
    return marker;
}

void CustomEditField::refreshLineBackgrounds()
{
    const int first = firstVisibleLine();
    // One line more than fits whole, for a line cut off at the bottom edge, but never past the
    // last line.
    const int last = qMin(lines() - 1, first + int(SendScintilla(SCI_LINESONSCREEN)) + 1);
    // The caret line and line count are part of the view, so moving to another line or adding one
    // shades again even without scrolling.
    const ShadedView view{first, last, CaretLine(), lines()};
    // Markers set here tell Scintilla the view changed; a pass over the same
    // view is skipped so that never loops.
    if (view == m_shaded)
        return;
    // Stored before the first marker changes, so an update caused by those changes already
    // compares equal.
    m_shaded = view;
    // Cleared in the whole text, not just on screen, so lines scrolled out of view keep no old
    // shading.
    for (const int marker : std::as_const(m_backgroundMarkers))
        markerDeleteAll(marker);
    markerDeleteAll(kRuleMarker);
    // Only the lines on screen are shaded, so a long script costs no more
    // per keystroke than a short one.
    for (int line = first; line <= last; ++line) {
        // The rule below the line above is the line's top rule.
        if (ruleBelowLine && ruleBelowLine(line)) {
            markerAdd(line, kRuleMarker);
            if (line > 0)
                markerAdd(line - 1, kRuleMarker);
        }
        QColor colour;
        // Either callback may be unset. The colour is used only when the callback returns true.
        if (backgroundForLine && backgroundForLine(line, colour)) {
            const int marker = markerForColour(colour);
            if (marker >= 0)
                markerAdd(line, marker);
        }
    }
}
