#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "text/docWinModule.h"

#include <algorithm>

// Every scan here reads the field one character at a time: a key pressed in
// a book-length section looks at the characters near the caret, never at a
// copy of the whole text.

namespace {

const QChar kReturn(13);

// Where a word ends for Option-Delete and its forward twin.
bool isWordStop(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('?') || c == QLatin1Char('!') ||
           c == kReturn;
}

// The start of the line holding position p: just after the last return
// before it, or 0.
int startOfLine(const EditField &field, int p)
{
    while (p > 0 && field.CharacterAt(p - 1) != kReturn)
        --p;
    return p;
}

// Just after the first return at or after p (the next line's start), or the end.
int startOfNextLine(const EditField &field, int p)
{
    const int length = field.TextLength();
    for (int i = p; i < length; ++i) {
        if (field.CharacterAt(i) == kReturn)
            return i + 1;
    }
    return length;
}

// Blanks after p are skipped, then the word up to and including the stop
// that ends it.
int wordForward(const EditField &field, int p)
{
    const int length = field.TextLength();
    int i = p;
    while (i < length && field.CharacterAt(i) == QLatin1Char(' '))
        ++i;
    while (i < length && !isWordStop(field.CharacterAt(i)))
        ++i;
    return field.NextCharacterPos(i);
}

// The character just before p goes whatever it is, so a full stop or a
// one-letter word never leaves the caret where it was; then blanks, then the
// word back to the stop before it.
int wordBackward(const EditField &field, int p)
{
    int i = field.PreviousCharacterPos(p) - 1;
    while (i >= 0 && field.CharacterAt(i) == QLatin1Char(' '))
        --i;
    while (i >= 0 && !isWordStop(field.CharacterAt(i)))
        --i;
    return std::max(i + 1, 0);
}

} // namespace

// A position found from position in wpText's text: "startline",
// "endline", "wordforward" or "wordbackward"; any other kind gives the
// selection start. Changes nothing.
int docWindow::moveCursor(const QString &kind, int position)
{
    const EditField &field = *wpText;
    const int p = std::clamp(position, 0, field.TextLength());
    if (kind == QLatin1String("startline"))
        return startOfLine(field, p);
    if (kind == QLatin1String("endline"))
        return startOfNextLine(field, p);
    if (kind == QLatin1String("wordforward"))
        return wordForward(field, p);
    if (kind == QLatin1String("wordbackward"))
        return wordBackward(field, p);
    return field.SelStart();
}

void docWindow::selectCurrentParagraph()
{
    const EditField &field = *wpText;
    const int n = field.SelStart();
    const int next = startOfNextLine(field, n);
    // The paragraph's own return stays out of the selection.
    const int end = next > n && field.CharacterAt(next - 1) == kReturn ? next - 1 : next;
    const int start = startOfLine(field, n);
    wpText->setSelStart(start);
    wpText->setSelLength(end - start);
}

// Replaces length characters from the 1-based start by text; the change
// in the text's length.
int docWindow::changeWord(int start, int length, const QString &text)
{
    wpText->setSelStart(start - 1);
    wpText->setSelLength(length);
    wpText->setSelText(text);
    return int(text.size()) - length;
}

bool docWinModule::selectCurrentWord(EditField *field)
{
    if (!field)
        return false;
    const int length = field->TextLength();
    const int caret = field->SelStart();

    int back = caret - 1;
    while (back >= 0 && field->CharacterAt(back) != QLatin1Char(' ') && field->CharacterAt(back) != kReturn)
        --back;
    int start = back + 1;
    // A blank just after "<" belongs to the code it opens.
    if (back >= 1 && field->CharacterAt(back - 1) == QLatin1Char('<'))
        start = back;

    int ahead = std::max(caret - 1, 0);
    while (ahead < length && field->CharacterAt(ahead) != QLatin1Char('>') &&
           field->CharacterAt(ahead) != kReturn)
        ++ahead;
    const int end = std::min(ahead + 1, length);

    if (end <= start)
        return false;
    field->setSelStart(start);
    field->setSelLength(end - start);
    return true;
}
