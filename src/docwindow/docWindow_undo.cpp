#include "docwindow/docWindow.h"

#include "platform/Application.h"
#include "platform/EditField.h"

// The snapshot is the whole text area, never a difference: its text and its
// runs, so Undo needs no history of what happened. Taking it copies nothing:
// the text area keeps the way back from the present, so a keystroke in a
// book-length section that takes one costs what the keystroke costs.
void docWindow::saveUndo()
{
    if (doingUndo)
        return;
    undoSelStart = wpText->SelStart();
    undoSelLength = wpText->SelLength();
    wpText->TakeSnapshot();
    m_undoText.clear();
    m_undoStyle.reset();
    typingTime = Application::Ticks();
}

QString docWindow::undoText() const
{
    return wpText->HasSnapshot() ? wpText->SnapshotText() : m_undoText;
}

std::shared_ptr<StyledText> docWindow::undoStyle() const
{
    if (wpText->HasSnapshot())
        return std::make_shared<StyledText>(wpText->SnapshotStyledText());
    return m_undoStyle;
}

// Undo exchanges the snapshot with the text area, so a second Undo is the Redo.
void docWindow::doUndo()
{
    if (!wpText->HasSnapshot() && !m_undoStyle)
        return;
    doingUndo = true;
    const int presentSelStart = wpText->SelStart();
    const int presentSelLength = wpText->SelLength();
    auto presentStyle = std::make_shared<StyledText>(wpText->StyledText());

    if (wpText->HasSnapshot())
        wpText->RestoreSnapshot();
    else if (m_undoStyle)
        wpText->setStyledText(*m_undoStyle);
    wpText->setSelStart(undoSelStart);
    wpText->setSelLength(undoSelLength);

    m_undoText = presentStyle->Text();
    m_undoStyle = std::move(presentStyle);
    undoSelStart = presentSelStart;
    undoSelLength = presentSelLength;
    textHasChanged(true);
    doingUndo = false;
}

// Work that cannot be taken back as a whole leaves nothing to undo, rather
// than an Undo that would take back a part of it, or nothing.
void docWindow::dropUndo()
{
    wpText->DropSnapshot();
    m_undoText.clear();
    m_undoStyle.reset();
}

// A snapshot of an empty section is still worth offering once the section
// has text: it is what typing into a new section takes back.
bool docWindow::undoOffered() const
{
    if (!wpText->HasSnapshot() && !m_undoStyle)
        return false;
    const int snapshotLength = wpText->HasSnapshot() ? wpText->SnapshotLength() : int(m_undoText.size());
    return snapshotLength > 0 || wpText->TextLength() > 0;
}
