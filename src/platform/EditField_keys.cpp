#include "platform/EditField_p.h"

#include "platform/Clipboard.h"
#include "platform/MsgBox.h"
#include "platform/textFunctions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Line ends from outside (the clipboard) become the system's paragraph break.
QString toSystemLineEnds(QString text)
{
    // The pair goes first: were the lone line feed replaced before it, one Windows line end would
    // become two paragraph breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(kLF, kCR);
    text.replace(QChar::ParagraphSeparator, kCR);
    return text;
}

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
    // The same bytes go out under each name that Clipboard lists for the type, and styledFromMime
    // takes the first of those names it finds.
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
        // selectionMimeData wrote the breaks as line feeds; they are turned back one for one, so
        // the text has its copied length again when the styles are laid on it.
        if (source->hasFormat(mime))
            return styledFromStyleData(toSystemLineEnds(source->text()), source->data(mime), fallback);
    }
    return std::nullopt;
}

// Gives the string that onKeyDown hears. Keys without a character of their own, such as the
// arrows, get a fixed control character, so Left is 28. The result is empty for a key that has no
// text, such as Shift alone, and keyPressEvent then skips the callback.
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
        // With Ctrl the period gives the same character as Escape; without it the plain text of
        // the event is used.
        if (ctrl)
            return QString(QChar(27));
        break;
    default:
        break;
    }
    // In this range Qt's key codes are the ASCII characters, with letters in upper case. Going by
    // the code keeps Ctrl+A apart from Home: the event's own text for Ctrl+A would be character 1
    // too. Ctrl+A gives "a", and with Shift "A".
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
    // Return, Tab and Backspace may carry control characters as their text, so a text that is not
    // empty is not enough to count as typing.
    return !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
}

// Whether the key edits or moves the text at the selection alone, by a
// character or a paragraph break.
bool staysAtSelection(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return isTyping(event);
    }
}

} // namespace

bool FieldTextEdit::event(QEvent *event)
{
    // Command keys belong to the menus: the field takes none of them
    // before the menu bar has had its chance.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            // The widget would accept the override for keys such as Ctrl+C and so keep them from
            // the shortcuts. Returning true with the event ignored skips the widget's handling and
            // leaves the key to them.
            event->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

// The order of the checks matters. A plain Tab that the field does not take is turned away before
// onKeyDown, which then hears the key ahead of the undo, one-line, read-only and limit checks, so
// it is told of keys in a read-only field too. An ignored event goes on to the parent widget.
void FieldTextEdit::keyPressEvent(QKeyEvent *event)
{
    // Keys may reach anywhere in the text, and edit it; one that types,
    // deletes or steps a character at a selection that ends inside the
    // pieces of the text in stays there, and the rest may follow it.
    const int selEnd = m_field.q->SelStart() + m_field.q->SelLength();
    // The end of what is filled counts as outside: Delete or Right pressed there needs the next
    // character, which the document does not hold yet.
    if (!staysAtSelection(event) || selEnd >= m_field.filledLength())
        m_field.fillRest();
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
    // Left to the parent, so that a dialog can press its default button.
    if (isReturn && !m_field.multiLine) {
        event->ignore();
        return;
    }
    // The widget still moves the caret, scrolls and copies here; leaving now keeps beforeUserEdit
    // for fields that can change.
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // isTyping turns Return down because its text is a control character, so it is added here.
    const bool typing = isTyping(event) || (isReturn && !(event->modifiers() & Qt::ControlModifier));
    if (typing || mayEdit(event))
        m_field.beforeUserEdit();
    if (typing) {
        const QString typed = isReturn ? QString(kCR) : event->text();
        // The selection is about to go, so it does not count. With a limit of 10, a full field and
        // 3 characters selected, one more character makes 10 - 3 + 1 = 8 and fits. A limit of zero
        // or less means none.
        if (m_field.limitText > 0 &&
            m_field.length() - q.SelLength() + int(typed.size()) > m_field.limitText) {
            QApplication::beep();
            event->accept();
            return;
        }
        // Typing over a selection takes the style of its first character;
        // Return always makes a paragraph, never a line break.
        if (textCursor().hasSelection() || isReturn) {
            // This path returns before the steps below, since replaceSelection splits long
            // paragraphs itself.
            m_field.replaceSelection(typed);
            ensureCursorVisible();
            event->accept();
            return;
        }
    }
    // A display break is in the document but not in the text. With the caret beside one, Backspace
    // or an arrow key would spend itself on the break, so the caret crosses it first and the
    // widget then acts on a real character.
    m_field.stepOverDisplayBreak(event);
    QPlainTextEdit::keyPressEvent(event);
    // The widget's insertion may have made a paragraph too long to show whole; only the stretch
    // noted as edited is looked at.
    m_field.splitLongBlocksEdited();
}

// A press may drag the selected text away, or extend it; a plain one that
// places the caret inside the pieces of the text in stays there, and the
// rest may follow it.
void FieldTextEdit::fillRestUnlessPlacing(QMouseEvent *event)
{
    if (!m_field.unfilled)
        return;
    // characterCount also counts the closing paragraph separator, so with 5000 characters in, the
    // end is position 5000. A press landing there may be meant for text that has not come in yet,
    // and is not taken as placing.
    const bool placing =
        event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
        !textCursor().hasSelection() &&
        cursorForPosition(event->position().toPoint()).position() < document()->characterCount() - 1;
    if (!placing)
        m_field.fillRest();
}

void FieldTextEdit::mousePressEvent(QMouseEvent *event)
{
    fillRestUnlessPlacing(event);
    m_field.mouseHeld = true;
    m_field.pressInSelection = false;
    // Worked out before the widget sees the press, which may drop the selection, and before
    // onMouseDown, so that DraggingSelection already answers for this press inside the callback.
    if (event->button() == Qt::LeftButton && textCursor().hasSelection()) {
        const int at = cursorForPosition(event->position().toPoint()).position();
        // The end is outside: with 3 to 7 selected, a press at 7 is not in the selection.
        m_field.pressInSelection = at >= textCursor().selectionStart() && at < textCursor().selectionEnd();
    }
    if (!takenByMouseDown(event))
        QPlainTextEdit::mousePressEvent(event);
}

// The second press of a double click is a mouse-down too, as the first
// was: whoever watches the presses hears of both.
void FieldTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    fillRestUnlessPlacing(event);
    m_field.mouseHeld = true;
    // A double click selects anew, so it does not count as taking hold of the selected text.
    m_field.pressInSelection = false;
    if (!takenByMouseDown(event))
        QPlainTextEdit::mouseDoubleClickEvent(event);
}

// The field's owner hears of a press first; true when it took it.
bool FieldTextEdit::takenByMouseDown(QMouseEvent *event)
{
    EditField &q = *m_field.q;
    if (!q.onMouseDown)
        return false;
    // The event is in the viewport's coordinates; the callbacks get the whole field's, the same
    // that CharPosAtXY takes.
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    if (!q.onMouseDown(at.x(), at.y()))
        return false;
    event->accept();
    return true;
}

void FieldTextEdit::mouseMoveEvent(QMouseEvent *event)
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

void FieldTextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before the widget handles the release, so that whatever it sets off finds the button
    // up.
    m_field.mouseHeld = m_field.pressInSelection = false;
    QPlainTextEdit::mouseReleaseEvent(event);
}

void FieldTextEdit::enterEvent(QEnterEvent *event)
{
    QPlainTextEdit::enterEvent(event);
    EditField &q = *m_field.q;
    if (q.onMouseEnter)
        q.onMouseEnter();
}

void FieldTextEdit::focusInEvent(QFocusEvent *event)
{
    // The widget goes first, so a selection that onGotFocus sets is not undone by the widget's own
    // handling.
    QPlainTextEdit::focusInEvent(event);
    if (m_field.q->onGotFocus)
        m_field.q->onGotFocus();
}

void FieldTextEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (m_field.q->onLostFocus)
        m_field.q->onLostFocus();
}

// What leaves the field, dragged or copied by the widget, is the text
// without the display breaks, with its style runs.
QMimeData *FieldTextEdit::createMimeDataFromSelection() const
{
    // Qt takes over the object returned here, hence the release.
    return selectionMimeData(*m_field.q).release();
}

// Only characters come in from outside, styled as typing would be;
// text with our own style runs keeps them.
void FieldTextEdit::insertFromMimeData(const QMimeData *source)
{
    // Data without text, such as a bare picture, inserts nothing.
    if (source->hasText()) {
        // The filter gets characters alone, so any style runs that came with them are dropped;
        // pasteFiltered checks the limit itself.
        if (m_field.q->pasteFilter) {
            m_field.pasteFiltered(source->text());
            return;
        }
        const auto styled = styledFromMime(source, m_field.fieldStyle());
        const QString plain = styled ? QString() : toSystemLineEnds(source->text());
        // Checked before beforeUserEdit, so a refused paste leaves the field as it was, selection
        // included.
        if (m_field.refusesOverLimit(styled ? styled->Length() : int(plain.size())))
            return;
        m_field.beforeUserEdit();
        if (styled)
            m_field.q->InsertStyledText(*styled);
        else
            m_field.replaceSelection(plain);
    }
}

void FieldTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    m_field.fillRest();
    // Text still being composed is only shown at the caret; a commit string is what enters the
    // text.
    if (!isReadOnly() && !event->commitString().isEmpty())
        m_field.beforeUserEdit();
    QPlainTextEdit::inputMethodEvent(event);
}

// The document's record of edits keeps the field's snapshot; the user's
// undo is the program's own command, never the widget's.
void FieldTextEdit::contextMenuEvent(QContextMenuEvent *event)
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
            // Both ends count as inside here, unlike in mousePressEvent: with 3 to 7 selected, a
            // right click at 7 keeps the selection. Without a selection the caret goes to the
            // pointer.
            if (q.SelLength() == 0 || at < q.SelStart() || at > q.SelStart() + q.SelLength())
                q.setSelStart(at);
        }
        m_field.q->contextualClick(event->pos().x(), event->pos().y());
        return;
    }
    // The menu belongs to the caller, and exec returns only once it has closed, so it can be freed
    // at the end of this function.
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    for (QAction *action : menu->actions()) {
        // The actions are found by object name because their titles are translated.
        if (action->objectName() == QLatin1String("edit-undo") ||
            action->objectName() == QLatin1String("edit-redo"))
            action->setVisible(false);
    }
    menu->exec(event->globalPos());
}

// Keys that delete or move text without typing a character.
bool FieldTextEdit::mayEdit(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    for (QKeySequence::StandardKey standard :
         {QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
          QKeySequence::DeleteCompleteLine}) {
        // Matching against the standard keys follows the bindings of the platform, which differ
        // from one system to the next.
        if (event->matches(standard))
            return true;
    }
    return false;
}

void EditField::Private::pasteFiltered(const QString &text)
{
    // The filter sees the system's paragraph breaks. The limit is applied to what it keeps, so a
    // paste that is too long can still fit once filtered; an empty result leaves the selection
    // alone.
    const QString kept = q->pasteFilter(toSystemLineEnds(text));
    if (kept.isEmpty() || refusesOverLimit(int(kept.size())))
        return;
    beforeUserEdit();
    replaceSelection(kept);
}

bool EditField::Private::refusesOverLimit(int added) const
{
    // An insertion is taken whole or not at all. With a limit of 20, 18 characters and 5 of them
    // selected, 7 more make exactly 20 and pass, while 8 are refused with a beep.
    if (limitText <= 0 || length() - q->SelLength() + added <= limitText)
        return false;
    Beep();
    return true;
}

// Keeps the count of surrogate pairs that CodePointCount relies on in step with each change, in
// document positions. While the count is not known there is nothing to keep.
void EditField::Private::notePairsChange(int position, int removed, int added)
{
    if (!pairsKnown)
        return;
    // What was removed is gone already: with pairs about, the count is
    // made again when next asked. A large insertion is counted then too.
    constexpr int kScanLimit = 4096;
    // Removing from a text without pairs leaves the count at zero, so only a removal with pairs
    // about makes it unknown.
    if ((removed > 0 && pairs > 0) || added > kScanLimit) {
        pairsKnown = false;
        return;
    }
    pairs += shownPairsIn(position, position + added);
}

// Takes text positions and clamps them to the text. A pair counts only when both halves lie in the
// range, so a range that ends between them leaves it out.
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
                // The low half is used up with its high half.
                ++i;
            }
        }
        return found;
    }
    return shownPairsIn(toDoc(start), toDoc(end));
}

// Works in document positions, which is why notePairsChange can call it with what the document
// reports, while pairsIn converts first.
int EditField::Private::shownPairsIn(int docStart, int docEnd) const
{
    int found = 0;
    // Paragraph by paragraph: a pair never spans a paragraph's end.
    for (QTextBlock block = document()->findBlock(docStart); block.isValid() && block.position() < docEnd;
         block = block.next()) {
        const QString part = block.text();
        // Offsets are within the paragraph: for one at 100 and a start of 103, the scan begins at
        // 3; for later paragraphs it begins at 0.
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

// Sums up the styles in the selection for the Sel getters. With nothing selected it is the style
// at the caret: one set there by a style command comes before the one insertion would take.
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
        // Each getter asks for the whole summary, so it is kept to save walking a long selection
        // again for every one. It is matched by the two ends alone, so a change of characters or
        // styles between them has to drop it.
        if (shownSelectionStyle && shownSelectionStart == start && shownSelectionEnd == end)
            return *shownSelectionStyle;
        const int docStart = toDoc(start);
        const int docEnd = toDoc(end);
        for (QTextBlock block = document()->findBlock(docStart); block.isValid() && block.position() < docEnd;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Fragments hold no paragraph ends, so the style of a break does not make a
                // selection look mixed.
                if (fragment.position() + fragment.length() > docStart && fragment.position() < docEnd)
                    result.add(effective(styleOf(fragment.charFormat())));
            }
        }
        // A selection of breaks alone meets no fragment and takes the style at its start.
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
        // Stretches made only of paragraph breaks are passed over, so that this branch answers as
        // the widget's does.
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

// Takes the same change in two forms: delta is merged into the widget's formats, apply runs on the
// stored text. Both touch only the one attribute, so the others in a mixed selection stay as they
// are.
template <typename Apply> void EditField::Private::applyToSelection(Apply apply, const QTextCharFormat &delta)
{
    {
        Busy busyScope(*this, true);
        if (edit) {
            fillRest();
            QTextCursor cursor = edit->textCursor();
            if (cursor.hasSelection()) {
                cursor.mergeCharFormat(delta);
            } else {
                edit->mergeCurrentCharFormat(delta);
                // Tells replaceSelection that the caret's format was chosen on purpose, so it is
                // not replaced by that of the character before.
                caretStyled = true;
            }
        } else if (selLength > 0) {
            apply(text, selStart, selLength);
        } else {
            StyleRun style = caretStyle ? *caretStyle : insertionStyleAt(selStart);
            ::StyledText one;
            // The setters work on styled text only, so the caret's style goes through a scratch
            // text of one run and is read back.
            one.AppendStyleRun(style);
            apply(one, 0, 1);
            caretStyle = one.styleAt(0);
        }
    }
    // Called after the inner block, so that busyScope has ended by then; replaceSelection does the
    // same.
    settle();
}

void EditField::Private::replaceSelection(const QString &systemText, Source source)
{
    const int start = q->SelStart();
    const int removed = q->SelLength();
    // Text the program inserts at a bare caret takes the style of the character before it: at 5,
    // that of character 4. At 0 there is none, and the caret's style is used.
    const bool styleBefore = removed == 0 && source == Source::Program && start > 0;
    {
        Busy busyScope(*this);
        if (edit) {
            fillThrough(start + removed);
            QTextCursor cursor = edit->textCursor();
            QTextCharFormat format;
            // Read while the selected text is still there, since its first character gives the
            // style.
            if (removed > 0)
                format = formatAt(start);
            else if (styleBefore && !caretStyled)
                format = formatAt(start - 1);
            else
                format = cursor.charFormat();
            // Removal and insertion form one edit block, so the document reports them as a single
            // change and the position bookkeeping runs once.
            cursor.beginEditBlock();
            cursor.removeSelectedText();
            const int from = cursor.position();
            insertSystemText(cursor, systemText, format);
            cursor.endEditBlock();
            // Splitting puts breaks in before the cursor, which moves along with them, so it still
            // stands after the inserted text when it becomes the widget's.
            splitLongBlocks(from, cursor.position());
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
        // Replacing nothing with nothing is not reported as a change.
        if (removed > 0 || !systemText.isEmpty())
            charactersChanged();
    }
    settle();
}

int EditField::CodePointCount(int start, int length) const
{
    const int last = d->length();
    start = qBound(0, start, last);
    // Lengths are in UTF-16 units, and each pair is two units but one code point: a letter, a pair
    // and a letter are 4 units, less 1 pair, 3 code points. A negative length counts as zero.
    const int end = qBound(start, start + qMax(0, length), last);
    if (d->edit) {
        d->fillRest();
        if (!d->pairsKnown) {
            d->pairs = d->pairsIn(0, last);
            d->pairsKnown = true;
        }
        // A text without pairs is answered from the kept count, without reading the range.
        if (d->pairs == 0)
            return end - start;
    }
    return end - start - d->pairsIn(start, end);
}

// The characters around pos, as far as a grapheme boundary near it depends
// on them: a key in a book-length text reads a few dozen, never the whole.
static QString textAround(const EditField &field, int pos, int *from)
{
    constexpr int kReach = int(kGraphemeReach) + 1;
    *from = qMax(0, pos - kReach);
    const int to = qMin(field.TextLength(), pos + kReach);
    QString near;
    near.reserve(to - *from);
    // The first character read goes back through from, so pos is at index pos - from in the
    // result, also near the start of the text where less can be read before it.
    for (int i = *from; i < to; ++i)
        near += field.CharacterAt(i);
    return near;
}

int EditField::NextCharacterPos(int pos) const
{
    const int last = d->length();
    if (pos >= last)
        return last;
    // A position before the text moves to its start, not past its first character.
    if (pos < 0)
        return 0;
    int from = 0;
    const QString near = textAround(*this, pos, &from);
    // The index found is local to the stretch read: if that begins at 60, a boundary at index 42
    // is position 102.
    return from + int(nextGraphemeIndex(near, pos - from));
}

int EditField::PreviousCharacterPos(int pos) const
{
    if (pos <= 0)
        return 0;
    pos = qMin(pos, d->length());
    int from = 0;
    const QString near = textAround(*this, pos, &from);
    return from + int(previousGraphemeIndex(near, pos - from));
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
        // Each end is converted before subtracting, since display breaks inside the selection
        // would otherwise be counted as characters.
        return d->toText(cursor.selectionEnd()) - d->toText(cursor.selectionStart());
    }
    return d->selLength;
}

void EditField::setSelStart(int start)
{
    const int at = std::clamp(start, 0, d->length());
    if (d->edit) {
        d->fillThrough(at);
        QTextCursor cursor = d->edit->textCursor();
        // This moves the anchor too, so any selection collapses to a caret.
        cursor.setPosition(d->toDoc(at));
        d->edit->setTextCursor(cursor);
    } else {
        d->selStart = at;
        d->selLength = 0;
        // A style chosen for the caret holds for the place it was chosen at, and goes when the
        // caret is set.
        d->caretStyle.reset();
    }
    d->checkSelection();
}

void EditField::setSelLength(int length)
{
    const int start = SelStart();
    // Added up in 64 bits: a caller may pass the largest int to mean "to the end", which would
    // overflow with a start above 0. A negative length gives an empty selection.
    const int end = int(std::clamp<qint64>(qint64(start) + std::max(0, length), start, d->length()));
    if (d->edit) {
        d->fillThrough(end);
        QTextCursor cursor = d->edit->textCursor();
        cursor.setPosition(d->toDoc(start));
        // The anchor stays at the start and the caret stands at the end.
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
        // Runs are cut to the selection: for 4 to 10 over runs 0 to 6 and 6 to 12, the parts are 4
        // to 6 and 6 to 10, each in its own style.
        if (to > from)
            part.AppendStyleRun(whole.styleAt(range.StartPos).withText(text.mid(from, to - from)));
    }
    // An empty selection still gives one run, so the style at the caret is not lost.
    if (part.StyleRunCount() == 0)
        part.AppendStyleRun(whole.styleAt(start));
    return part;
}

void EditField::setSelText(const QString &text)
{
    d->replaceSelection(text, Private::Source::Program);
}

void EditField::SelectAll()
{
    // In this order, because setSelLength measures from the start of the selection as it then is.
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
    // A mix of colours is not reported: the first style's colour stands for the whole selection,
    // unlike font and size below.
    return d->selectionStyle().first.TextColor();
}

QString EditField::SelTextFont() const
{
    const SelectionStyle s = d->selectionStyle();
    // An empty name means mixed fonts. setSelTextFont ignores an empty name, so writing a mixed
    // reading back changes nothing; -1 and setSelTextSize work the same way for sizes.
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
    // The format carries the families to draw with and, beside them, the name as it was given, as
    // the two need not be the same.
    delta.setProperty(kStoredFont, value);
    d->applyToSelection([&value](::StyledText &t, int s, int n) { t.setFont(s, n, value); }, delta);
}

void EditField::setSelTextSize(int value)
{
    if (value < 0)
        return;
    QTextCharFormat delta;
    // Zero gets past the check above: it is stored as given, while the text is drawn at the size
    // effectiveSize makes of it.
    delta.setFontPointSize(d->drawn(d->textFont, d->effectiveSize(value)).second);
    delta.setProperty(kStoredSize, value);
    d->applyToSelection([value](::StyledText &t, int s, int n) { t.setSize(s, n, value); }, delta);
}

void EditField::ToggleSelectionBold()
{
    // SelBold is true only when all of the selection is bold, so a mixed one turns bold throughout
    // first and plain on the next call. Italic and underline go the same way.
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

int EditField::CharPosAtXY(int x, int y) const
{
    if (!d->edit)
        return 0;
    const QPoint inViewport = d->edit->viewport()->mapFrom(d->edit.data(), QPoint(x, y));
    // The widget picks the nearest place in what it shows, so a point below the text still gives a
    // position within it. Without a widget there is nothing to hit and the answer is 0.
    return std::clamp(d->toText(d->edit->cursorForPosition(inViewport).position()), 0, d->length());
}

bool EditField::MouseHeld() const
{
    return d->mouseHeld;
}

bool EditField::DraggingSelection() const
{
    // True from a left press inside the selection until the release, or until a move arrives with
    // no button down.
    return d->mouseHeld && d->pressInSelection;
}

void EditField::Copy()
{
    if (SelLength() == 0)
        return;
    // The clipboard takes ownership of the data. With nothing selected it is left as it was.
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
    // The filter comes first, then our own styled text, then plain characters, in the same order
    // as insertFromMimeData.
    if (pasteFilter) {
        d->pasteFiltered(QApplication::clipboard()->text());
        return;
    }
    if (const auto styled = styledFromMime(QApplication::clipboard()->mimeData(), d->fieldStyle())) {
        if (styled->Length() > 0 && !d->refusesOverLimit(styled->Length()))
            InsertStyledText(*styled);
        // Styled text that is empty or over the limit ends here too, and is not tried again as
        // plain characters.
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
