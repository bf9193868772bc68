#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Date.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/ShowURL.h"
#include "platform/textFunctions.h"
#include "platform/Timer.h"
#include "text/canvasIconClass.h"
#include "text/docWinModule.h"

namespace {

// Typing takes at most one undo snapshot a second.
constexpr qint64 kSnapshotTicks = 60;
// The info line is left alone this long after a backup began, so the
// backup's own message stays readable.
constexpr qint64 kBackupMessageTicks = 3;
constexpr int kClockPeriod = 1000;

} // namespace

// The address a clicked word stands for: the word up to its first blank,
// "mailto:" before one with "@", without "<" and ">". The opener decides
// whether it may go out.
QString docWindow::addressOfClickedWord(const QString &word)
{
    QString address = word;
    const int blank = InStr(address, QStringLiteral(" "));
    if (blank > 0)
        address = ::Left(address, blank - 1);
    if (InStr(address, QStringLiteral("@")) > 0 && InStr(address, QStringLiteral("mailto:")) == 0)
        address = QStringLiteral("mailto:") + address;
    address.remove(QLatin1Char('<'));
    address.remove(QLatin1Char('>'));
    return address;
}

// A Ctrl+click on a link, a section's name or an address follows it;
// true when the click was taken.
bool docWindow::wpText_MouseDown(int x, int y)
{
    OkayToDrawInfo = true;
    if (!Keyboard::CommandKey())
        return false;
    m_clickingWord = true;
    wpText->setSelStart(wpText->CharPosAtXY(x, y));
    const bool found = docWinModule::selectCurrentWord(wpText.get());
    m_clickingWord = false;
    if (!found)
        return false;
    const QString word = wpText->SelText();
    // Only web and mail addresses go out; anything else beeps.
    if (!isHotLink(word))
        ShowURL(addressOfClickedWord(word));
    return true;
}

void docWindow::wpText_MouseMove(int, int)
{
    // What the section list makes of a drop depends on whether it is text
    // from here.
    if (wpText->DraggingSelection() && wpText->SelLength() > 0)
        clipDragging = true;
}

void docWindow::wpText_MouseEnter()
{
    if (!wpText->Enabled()) {
        drawInfo(QStringLiteral("Click on a Section name to edit its text."));
        return;
    }
    OkayToDrawInfo = true;
    if (Application::Ticks() - suspendInfoDraw > kBackupMessageTicks)
        updateStats();
}

// Runs for every selection change, the arrow keys' too: nothing here reads
// more of the text than the selection's length, unless Ctrl is held.
void docWindow::wpText_SelChange()
{
    const int selected = wpText->SelLength();
    if (selected != wpTextState.oldSelSize)
        wpTextState.changed = true;
    updateDisplay();
    if (selected > 0 && !doingUndo)
        typingTime = Application::Ticks();
    // A link code selected with the mouse and Ctrl held is followed. Only the
    // mouse's: Ctrl+Shift+arrow selects words on this desktop and jumps nowhere.
    if (selected > 0 && !m_clickingWord && Keyboard::CommandKey() && wpText->MouseHeld())
        isHotLink(wpText->SelText());
    // Selected text may be dragged from here; a drop elsewhere asks whose it was.
    if (wpText->SelLength() > 0) {
        if (!gDragClassItem)
            gDragClassItem = std::make_shared<dragClass>();
        gDragClassItem->theDoc = this;
        gDragClassItem->theItem = topicsList->ListIndex() + 1;
    }
    wpTextState.oldSelSize = wpText->SelLength();
}

// The rest of a keystroke's road: the document is modified, and a typing
// burst keeps one undo snapshot a second, none while an undo or a command
// that took its own snapshot is editing.
void docWindow::wpText_TextChange()
{
    if (m_showingSection)
        return;
    wpTextState.changed = true;
    textHasChanged(true);
    if (Application::Ticks() - typingTime > kSnapshotTicks && !doingUndo)
        saveUndo();
    updateDisplay();
    // A section's link or insert code dropped here ends its drag.
    if (dragging) {
        topicsList->setListIndex(theOriginalDragSection);
        theOriginalDragSection = -1;
        dragging = false;
        for (const int index : {2, 5})
            sectionCanvas[size_t(index)]->Invalidate();
    }
}

// The user's own typing, deleting, pasting or dropping keeps the text as it
// was before the first change of a burst, so Undo takes the whole burst
// back; the change handler then finds the snapshot fresh and takes none.
void docWindow::wpText_BeforeUserEdit()
{
    if (Application::Ticks() - typingTime > kSnapshotTicks && !doingUndo)
        saveUndo();
}

void docWindow::wpText_Open()
{
    const Date now;
    theDate = now.ShortDate();
    drawDate(theDate);
    drawTime(now.LongTime());
    clockTimer->setMode(Timer::ModeMultiple);
    clockTimer->setPeriod(kClockPeriod);
    typingTime = Application::Ticks();
}
