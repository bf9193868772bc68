#include "core/applicationResources.h"
#include "core/appServices.h"
#include "core/GlobalsModule.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"

// The text area's keys, tried in one fixed order before the field acts on
// a key. Everything here reads the characters near the caret through
// CharacterAt: a key in a book-length section never copies the text.
//
// The Mac Control chords have no free twin on this desktop, so they come
// as: Ctrl+Up/Down for the start of this and of the next paragraph,
// Ctrl+Home/End for the start and end of the text, Alt+digit for the
// glossary's first ten entries and Ctrl+' for straightening a curly quote.
// Option-Delete is Alt+ or Ctrl+Backspace, its forward twin Alt+Shift+
// Backspace or Ctrl+Delete, deleting the section Ctrl+Shift+Backspace, the
// forward delete Shift+Backspace (Shift+Delete stays Cut), the manual
// glossary expansion Ctrl+Shift+Space (Alt+Tab is the desktop's).

namespace {

constexpr char16_t kHome = 1;
constexpr char16_t kHelp = 5;
constexpr char16_t kBackspace = 8;
constexpr char16_t kTab = 9;
constexpr char16_t kReturn = 13;
constexpr char16_t kEscape = 27;
constexpr char16_t kLeft = 28;
constexpr char16_t kUp = 30;
constexpr char16_t kDown = 31;
constexpr char16_t kEnd = 4;
constexpr char16_t kForwardDelete = 127;

const QChar kOpenDouble(0x201C);
const QChar kCloseDouble(0x201D);
const QChar kOpenSingle(0x2018);
const QChar kCloseSingle(0x2019);
const QChar kStraightDouble(u'"');
const QChar kStraightSingle(u'\'');

// Return in a section holding only this, in any letter case, tells the story.
const QString kStoryTrigger = QStringLiteral("Mqsf hpssp");

// The story's title line and the subtitle after it.
constexpr int kStoryTitleSize = 18;
constexpr int kStoryTitleLength = 59;
constexpr int kStorySubtitleStart = 60;
constexpr int kStorySubtitleLength = 28;

bool holdsOnly(const EditField &field, const QString &text)
{
    if (field.TextLength() != text.size())
        return false;
    for (int i = 0; i < text.size(); ++i) {
        if (field.CharacterAt(i).toCaseFolded() != text.at(i).toCaseFolded())
            return false;
    }
    return true;
}

// The character just before the selection; QChar() at the start of the text.
QChar characterBefore(const EditField &field)
{
    return field.CharacterAt(field.SelStart() - 1);
}

// A key's edit is the user's: it follows the typing undo rules, so the first
// edit after a pause keeps the text as it was before it.
void replaceSelection(docWindow &w, const QString &text)
{
    w.wpText_BeforeUserEdit();
    w.wpText->setSelText(text);
}

// The snapshot comes before the span is selected: selecting counts as
// activity and would otherwise pass for typing just done.
void replaceSpan(docWindow &w, int start, int length, const QString &text)
{
    w.wpText_BeforeUserEdit();
    w.wpText->setSelStart(start);
    w.wpText->setSelLength(length);
    w.wpText->setSelText(text);
}

// The character before the selection becomes c; the selection itself stays
// and the caret ends just after c.
void replaceCharacterBefore(docWindow &w, QChar c)
{
    replaceSpan(w, w.wpText->SelStart() - 1, 1, QString(c));
}

void select(EditField &field, int from, int to)
{
    field.setSelStart(from);
    field.setSelLength(to - from);
}

// Typing a quote: after an opening or straight one it closes, after a
// closing one it opens again, so pressing the key over and over toggles
// the quote in place; otherwise it opens at the start of a word and
// closes anywhere else.
void typeSmartQuote(docWindow &w, bool isDouble)
{
    const QChar open = isDouble ? kOpenDouble : kOpenSingle;
    const QChar close = isDouble ? kCloseDouble : kCloseSingle;
    const QChar straight = isDouble ? kStraightDouble : kStraightSingle;
    const QChar before = characterBefore(*w.wpText);
    if (before == open || before == straight)
        replaceCharacterBefore(w, close);
    else if (before == close)
        replaceCharacterBefore(w, open);
    else if (before.isNull() || before == QLatin1Char(' ') || before == QChar(kReturn))
        replaceSelection(w, QString(open));
    else
        replaceSelection(w, QString(close));
}

// A curly quote just before the selection turns straight; false when there
// is none.
bool straightenQuoteBefore(docWindow &w)
{
    const QChar before = characterBefore(*w.wpText);
    if (before == kOpenDouble || before == kCloseDouble) {
        replaceCharacterBefore(w, kStraightDouble);
        return true;
    }
    if (before == kOpenSingle || before == kCloseSingle) {
        replaceCharacterBefore(w, kStraightSingle);
        return true;
    }
    return false;
}

void showStory(docWindow &w)
{
    EditField &field = *w.wpText;
    w.wpText_BeforeUserEdit();
    field.setVisible(false);
    field.setText(laugh());
    select(field, 0, kStoryTitleLength);
    field.setSelTextSize(kStoryTitleSize);
    field.setSelBold(true);
    select(field, 1, 1 + kStoryTitleLength);
    field.setSelItalic(true);
    select(field, kStorySubtitleStart, kStorySubtitleStart + kStorySubtitleLength);
    field.setSelItalic(true);
    field.setSelStart(0);
    field.setVisible(true);
}

// Option-Up and Option-Down go round the section list.
void selectNeighbourSection(docWindow &w, int step)
{
    Listbox &list = *w.topicsList;
    const int count = list.ListCount();
    if (count == 0)
        return;
    int row = list.ListIndex() + step;
    if (row < 0)
        row = count - 1;
    else if (row >= count)
        row = 0;
    list.setListIndex(row);
}

} // namespace

bool docWindow::wpText_KeyDown(const QString &key)
{
    if (key.isEmpty())
        return false;
    EditField &field = *wpText;
    const char16_t code = key.at(0).unicode();
    const bool command = Keyboard::CommandKey();
    const bool option = Keyboard::OptionKey();
    const bool shift = Keyboard::ShiftKey();
    const bool isQuote = key.at(0) == kStraightDouble || key.at(0) == kStraightSingle;
    const bool isDigit = code >= u'0' && code <= u'9';
    const bool noSelection = field.SelLength() == 0;

    // Ordinary typing goes straight to the field.
    if (code > 32 && !isQuote && !(option && isDigit) && !(command && code == kForwardDelete)) {
        wpTextState.changed = true;
        return false;
    }

    if (code == kReturn && holdsOnly(field, kStoryTrigger)) {
        showStory(*this);
        return true;
    }

    wpTextState.changed = false;

    if (command && shift && code == kBackspace) {
        menuDeleteSection(false);
        return true;
    }

    // Escape goes back to the section shown before, and again back. A row
    // that a deletion took away leaves the key to the field.
    if (code == kEscape && previousSection >= 0 && previousSection < topicsList->ListCount()) {
        const int shown = topicsList->ListIndex();
        topicsList->setListIndex(previousSection);
        previousSection = shown;
        return true;
    }

    if (code == kHelp) {
        appServices().showHelp(false);
        return true;
    }

    if (gAutoExpandGlossary && (code == kReturn || key == QLatin1String(" ")) && !shift) {
        // The key is then typed after the expansion, or after the word.
        processGlossaryItem();
    }

    const bool isArrow = (code >= kLeft && code <= kDown) || (command && (code == kHome || code == kEnd));
    if (isArrow)
        OkayToDrawInfo = true;

    // The word deletes; with a selection they delete it, as Backspace does.
    const bool wordBackward = code == kBackspace && !shift && (option || command);
    const bool wordForward = (code == kBackspace && shift && option && !command) ||
                             (code == kForwardDelete && command && !shift && !option);
    if (wordBackward || wordForward) {
        if (!noSelection) {
            replaceSelection(*this, QString());
        } else {
            const int caret = field.SelStart();
            const int from = wordBackward ? moveCursor(QStringLiteral("wordbackward"), caret) : caret;
            const int to = wordBackward ? caret : moveCursor(QStringLiteral("wordforward"), caret);
            replaceSpan(*this, from, to - from, QString());
        }
        return true;
    }

    if (option && !command && code == kUp) {
        selectNeighbourSection(*this, -1);
        return true;
    }
    if (option && !command && code == kDown) {
        selectNeighbourSection(*this, 1);
        return true;
    }

    if (command && shift && !option && key == QLatin1String(" ")) {
        // The manual expansion, whether automatic expansion is on or off.
        processGlossaryItem();
        return true;
    }

    // Forward delete; at the end of the text there is nothing to delete.
    if (shift && !command && !option && code == kBackspace && noSelection) {
        const int caret = field.SelStart();
        if (caret < field.TextLength())
            replaceSpan(*this, caret, field.NextCharacterPos(caret) - caret, QString());
        return true;
    }

    // Backspace takes the whole character before the caret, as a reader sees
    // it: no accent or skin tone stays behind without its letter or emoji.
    if (!shift && !command && !option && code == kBackspace && noSelection) {
        const int caret = field.SelStart();
        const int from = field.PreviousCharacterPos(caret);
        if (from < caret)
            replaceSpan(*this, from, caret - from, QString());
        return true;
    }

    if (gSmartQuotes && command && isQuote && straightenQuoteBefore(*this))
        return true;

    if (command && !option) {
        const int start = field.SelStart();
        const int end = start + field.SelLength();
        if (code == kUp) {
            const int to = moveCursor(QStringLiteral("startline"), start);
            if (shift)
                select(field, to, end);
            else
                field.setSelStart(to);
            return true;
        }
        if (code == kDown) {
            field.setSelStart(start);
            const int to = moveCursor(QStringLiteral("endline"), end);
            if (shift)
                select(field, start, to);
            else
                field.setSelStart(to);
            return true;
        }
        if (code == kHome) {
            if (shift)
                select(field, 0, start);
            else
                field.setSelStart(0);
            return true;
        }
        if (code == kEnd) {
            if (shift)
                select(field, start, field.TextLength());
            else
                field.setSelStart(field.TextLength());
            return true;
        }
    }
    if (option && !command && isDigit) {
        // Entry n of the application glossary, 0 standing for 10; the key
        // is consumed either way.
        doGlossaryItem(code == u'0' ? 10 : code - u'0');
        return true;
    }

    if (code == kTab) {
        replaceSelection(*this, gTabWidth);
        return true;
    }

    if (isArrow)
        updateDisplay();

    if (gSmartQuotes && isQuote) {
        typeSmartQuote(*this, key.at(0) == kStraightDouble);
        return true;
    }

    wpTextState.changed = true;
    return false;
}
