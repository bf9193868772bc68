/*
 * Handles an edit field's paste and copy menu commands: paste first notifies the window, while
 * copy keeps the selection's text and styles in a pair of globals that are set or cleared
 * together.
 */
#include "text/myEditClass.h"

#include "core/GlobalsModule.h"
#include "core/styledTextModule.h"
#include "platform/EditField.h"
#include "text/TextHost.h"

#include <memory>

void myEditClass::bindMenuHandlers()
{
    AddMenuHandler(QStringLiteral("EditPaste"), [this](int) { return _EditPaste_Action(); });
    AddMenuHandler(QStringLiteral("EditCopy"), [this](int) { return _EditCopy_Action(); });
}

bool myEditClass::_EditPaste_Action()
{
    if (w)
        w->beforePaste();
    return false;
}

bool myEditClass::_EditCopy_Action()
{
    // These early exits leave the globals of an earlier copy untouched.
    if (!gRTFClipboard || SelLength() == 0)
        return false;
    EditField *area = w ? &w->hostTextArea() : nullptr;
    // Selecting the whole text also lands here, dropping the earlier copy.
    if (!area || !w->scratchField() || area->SelLength() >= area->TextLength()) {
        gLastCopyText.clear();
        gLastCopyStyle.reset();
        return false;
    }
    // The window's scratch field cuts the selection out of the whole text,
    // so the copy keeps the runs exactly as the text area has them.
    const int start = area->SelStart();
    const int end = start + area->SelLength();
    const int length = area->TextLength();
    myEditClass &scratch = *w->scratchField();
    assignStyledText(&scratch, std::make_shared<::StyledText>(area->StyledText()));
    // The tail is cut first so that start stays valid: with 3 to 7 selected of 10 characters, 7
    // remain, then 4.
    scratch.setSelStart(end);
    scratch.setSelLength(length);
    scratch.setSelText(QString());
    scratch.setSelStart(0);
    scratch.setSelLength(start);
    scratch.setSelText(QString());
    gLastCopyText = scratch.Text();
    gLastCopyStyle = std::make_shared<::StyledText>(scratch.StyledText());
    return false;
}
