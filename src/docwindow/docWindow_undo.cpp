#include "docwindow/docWindow.h"

#include "platform/Application.h"
#include "spelling/EFSpellingClass.h"

// The snapshot is the whole text area, never a difference: one copy of its
// text and one of its runs, so Undo needs no history of what happened.
void docWindow::saveUndo()
{
    if (doingUndo)
        return;
    undoSelStart = wpText->SelStart();
    undoSelLength = wpText->SelLength();
    undoText = wpText->Text();
    undoStyle = std::make_shared<StyledText>(wpText->StyledText());
    typingTime = Application::Ticks();
}

// Undo exchanges the snapshot with the text area, so a second Undo is the Redo.
void docWindow::doUndo()
{
    doingUndo = true;
    QString presentText = wpText->Text();
    const int presentSelStart = wpText->SelStart();
    const int presentSelLength = wpText->SelLength();
    auto presentStyle = std::make_shared<StyledText>(wpText->StyledText());

    if (undoStyle)
        wpText->setStyledText(*undoStyle);
    wpText->setSelStart(undoSelStart);
    wpText->setSelLength(undoSelLength);

    undoText = std::move(presentText);
    undoStyle = std::move(presentStyle);
    undoSelStart = presentSelStart;
    undoSelLength = presentSelLength;
    textHasChanged(true);
    doingUndo = false;
}

// A snapshot of an empty section is still worth offering once the section
// has text: it is what typing into a new section takes back.
bool docWindow::undoOffered() const
{
    return !undoText.isEmpty() || !wpText->Text().isEmpty();
}
