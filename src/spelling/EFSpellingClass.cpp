#include "spelling/EFSpellingClass.h"

#include "core/GlobalsModule.h"
#include "docwindow/docWindow.h"

#include <memory>

bool EFSpellingClass::beforeEdit()
{
    if (w) {
        w->saveUndo();
        w->textHasChanged(true);
    }
    return false;
}

void EFSpellingClass::recordLastCopy()
{
    // Copying nothing forgets the last copy, so deactivating does not put
    // an old text on the clipboard again.
    if (SelLength() == 0) {
        gLastCopyText.clear();
        gLastCopyStyle.reset();
        return;
    }
    // Other programs get the selection in its styles, as RTF, once the
    // program goes to the background.
    if (gRTFClipboard) {
        gLastCopyText = SelText();
        gLastCopyStyle = std::make_shared<::StyledText>(SelStyledText());
    }
}

bool EFSpellingClass::_EditCut_Action()
{
    recordLastCopy();
    return beforeEdit();
}

bool EFSpellingClass::_EditCopy_Action()
{
    recordLastCopy();
    return false;
}

bool EFSpellingClass::_EditPaste_Action()
{
    return beforeEdit();
}

bool EFSpellingClass::_EditClear_Action()
{
    return beforeEdit();
}

namespace {

// Letters, digits and the apostrophes inside words such as "don't".
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('\'') || c == QChar(0x2019);
}

} // namespace

bool EFSpellingClass::selectWordAtInsertionPoint()
{
    const int caret = SelStart();
    int start = caret;
    while (start > 0 && isWordCharacter(CharacterAt(start - 1)))
        --start;
    int end = caret;
    const int length = TextLength();
    while (end < length && isWordCharacter(CharacterAt(end)))
        ++end;
    // Quotes around a word are no part of it.
    auto isQuote = [this](int pos) {
        const QChar c = CharacterAt(pos);
        return c == QLatin1Char('\'') || c == QChar(0x2019);
    };
    while (start < end && isQuote(start))
        ++start;
    while (end > start && isQuote(end - 1))
        --end;
    if (end <= start)
        return false;
    setSelStart(start);
    setSelLength(end - start);
    return true;
}

bool EFSpellingClass::ConstructContextualMenu(MenuItem &base, int x, int y)
{
    setSelLength(0);
    if (selectWordAtInsertionPoint()) {
        // TODO(subsystem 19): the spelling checker's items for SelText(),
        // then a separator, go into base here.
    }
    return EditField::ConstructContextualMenu(base, x, y);
}

bool EFSpellingClass::ContextualMenuAction(MenuItem &hitItem)
{
    // TODO(subsystem 19): the spelling items added above are carried out
    // here and go no further.
    return EditField::ContextualMenuAction(hitItem);
}
