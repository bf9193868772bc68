#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/progressWindow.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MouseCursor.h"
#include "platform/MsgBox.h"
#include "platform/StyledText.h"
#include "platform/textFunctions.h"
#include "platform/ToolbarItem.h"
#include "text/FindDialog.h"
#include "text/findEngine.h"
#include "text/FindReplaceModule.h"
#include "text/textLoop.h"

#include <climits>
#include <optional>
#include <QScopeGuard>

using FindReplaceModule::doInStr;

namespace {

using ProgressWindow = class progressWindow;

// Searching beyond this never stops a pass.
constexpr int kNoLimit = INT_MAX;
bool findPressedIs(const QString &button)
{
    return gFindPressed.compare(button, Qt::CaseInsensitive) == 0;
}

// A stop leaves the shared progress window up with its flag set, so that
// every loop watching it ends too; the operation that owns it closes it.
void closeStoppedProgress()
{
    if (ProgressWindow *progress = ProgressWindow::current())
        progress->stopProgress();
}

} // namespace

// ---- The codes -----------------------------------------------------------

void docWindow::ConvertFind(bool toCharacters)
{
    FindReplaceModule::convertFindCodes(toCharacters);
}

// ---- One step in the text area -------------------------------------------

void docWindow::FindCurrent()
{
    // Past the selection's first character, so the occurrence selected now
    // is not found again.
    findFrom(wpText->SelStart() + 2);
}

void docWindow::findFrom(int start)
{
    if (gFind.isEmpty()) {
        notFound = true;
        return;
    }
    const WatchCursor busy;
    const QString text = wpText->Text();
    int pos = doInStr(start, text, gFind);
    if (pos == 0) {
        if (gFindLimit)
            pos = doInStr(1, text, gFind);
        else
            notFound = true;
    }
    if (pos == 0) {
        if (gFindLimit)
            MsgBox(QStringLiteral("Sorry, the text was not found."));
        return;
    }
    wpText->setSelStart(pos - 1);
    wpText->setSelLength(Len(gFind));
    wpText->setScrollPosition(wpText->LineNumAtCharPos(wpText->SelStart()));
    // The info line shows what was found, style and count, as a click
    // selecting it would.
    OkayToDrawInfo = true;
    updateStats();
}

void docWindow::ReplaceCurrent()
{
    if (gFind.isEmpty()) {
        notFound = true;
        return;
    }
    const WatchCursor busy;
    const QString text = wpText->Text();
    // The 0-based start read as a 1-based position: the search begins at the
    // character before the selection, so a selected occurrence is the one.
    int pos = doInStr(wpText->SelStart(), text, gFind);
    if (pos == 0) {
        if (gFindLimit)
            pos = doInStr(1, text, gFind);
        else
            notFound = true;
    }
    if (pos != 0) {
        wpText->setSelStart(pos - 1);
        wpText->setSelLength(Len(gFind));
        wpText->setSelText(gReplace);
        ++replaceCount;
        return;
    }
    if (gFindLimit) {
        if (gReplaceAll)
            notFound = true;
        else
            MsgBox(QStringLiteral("Sorry, the text was not found."));
    }
}

// ---- Through the sections ------------------------------------------------

int docWindow::nextFindRow(int row) const
{
    return row + 1 >= topicsList->ListCount() ? 0 : row + 1;
}

int docWindow::nextRowHolding(int from, int start, TextLoop &loop, bool &stopped) const
{
    // The stored texts are searched where they lie: a section is shown only
    // once it holds what is sought.
    for (int row = nextFindRow(from); row != start; row = nextFindRow(row)) {
        const TextClass *section = theText.value(row + 1).get();
        if (section && doInStr(1, section->shownText(), gFind) > 0)
            return row;
        if (loop.yieldShouldStop()) {
            stopped = true;
            return -1;
        }
    }
    return -1;
}

bool docWindow::searchOnThroughSections(int start, TextLoop &loop, const std::function<void()> &searchShown)
{
    bool stopped = false;
    int row = start;
    while (notFound) {
        row = nextRowHolding(row, start, loop, stopped);
        if (stopped)
            return false;
        if (row < 0)
            break;
        topicsList->setListIndex(row);
        wpText->setSelStart(0);
        notFound = false;
        searchShown();
    }
    if (!notFound)
        return false;
    // The search ends where it began; the last section searched stays shown.
    const int last = start == 0 ? topicsList->ListCount() - 1 : start - 1;
    if (last != start && topicsList->ListIndex() != last) {
        topicsList->setListIndex(last);
        wpText->setSelStart(0);
    }
    return true;
}

void docWindow::FindIt()
{
    if (gFind.isEmpty()) {
        Beep();
        return;
    }
    const int start = topicsList->ListIndex();
    if (start < 0 || start + 1 >= theText.size())
        return;
    ConvertFind(true);
    const auto restore = qScopeGuard([this] { ConvertFind(false); });

    if (gFindLimit) {
        FindCurrent();
        return;
    }
    // Messages wait until the document is free again.
    std::optional<TextLoop> held(std::in_place, this);
    TextLoop &loop = *held;
    notFound = false;
    FindCurrent();
    // From the first character: an occurrence that opens the section counts.
    if (!searchOnThroughSections(start, loop, [this] { findFrom(1); }))
        return;
    held.reset();
    MsgBox(QStringLiteral("Sorry, the text wasn't found in the document."));
}

void docWindow::FindAndReplaceIt(bool showMessages)
{
    if (gFind.isEmpty()) {
        Beep();
        return;
    }
    const int row = topicsList->ListIndex();
    if (row < 0 || row + 1 >= theText.size() || !theText.at(row + 1))
        return;
    ConvertFind(true);
    const bool all = findPressedIs(QStringLiteral("Replace All"));
    if (all)
        gReplaceAll = true;
    const auto restore = qScopeGuard([this] {
        ConvertFind(false);
        gReplaceAll = false;
    });
    // Styles count too: a word just made bold keeps its bold.
    storeShownSection();

    if (gFindLimit) {
        if (!all)
            ReplaceCurrent();
        else if (gFindFast)
            fastReplaceAllSection(showMessages);
        else
            slowReplaceAllSection(showMessages);
    } else {
        if (!all)
            replaceNextThroughSections(showMessages);
        else if (gFindFast)
            fastReplaceAllSections(showMessages);
        else
            slowReplaceAllSections(showMessages);
    }
    OkayToDrawInfo = true;
    updateDisplay();
}

// ---- The six ways of replacing -------------------------------------------

void docWindow::replaceInTextArea(const QList<int> &starts, int lastDone)
{
    const int findLength = Len(gFind);
    const int delta = Len(gReplace) - findLength;
    const StyledText replaced = FindEngine::replacedAt(wpText->StyledText(), starts, findLength, gReplace);
    const bool wasDoingUndo = doingUndo;
    doingUndo = true;
    // One edit of the whole text: the change handling marks the document.
    wpText->setStyledText(replaced);
    wpText->setSelStart(starts.at(lastDone) + lastDone * delta + Len(gReplace));
    doingUndo = wasDoingUndo;
}

void docWindow::fastReplaceAllSection(bool showMessages)
{
    const WatchCursor busy;
    saveUndo();
    doingUndo = true;
    const auto done = qScopeGuard([this] { doingUndo = false; });
    TextClass &section = *theText[topicsList->ListIndex() + 1];
    const int count = FindEngine::fastReplaceInSection(section, gFind, gReplace);
    if (count < 0) {
        // Stopped: nothing changed, and there is nothing to report.
        closeStoppedProgress();
        return;
    }
    QString message;
    if (count > 0) {
        // The reload is one change of the whole text, so the snapshot taken
        // above stays and Undo brings the text back.
        m_showingSection = true;
        wpText->setStyledText(*section.sText);
        const int length = wpText->TextLength();
        wpText->setSelStart(qBound(0, int(section.selStart), length));
        wpText->setSelLength(qBound(0, int(section.selLength), length - wpText->SelStart()));
        wpText->setScrollPosition(section.scrollPosition);
        m_showingSection = false;
        wpTextState.changed = true;
        textHasChanged(true);
        message = QString::number(count) + QStringLiteral(" occurrences replaced.");
    } else {
        message = QLatin1Char('"') + gFind + QStringLiteral("\" was not found in Section ") + section.name +
                  QLatin1Char('.');
    }
    if (showMessages) {
        Beep();
        MsgBox(message);
    }
}

void docWindow::slowReplaceAllSection(bool showMessages)
{
    // Messages wait until the document is free again.
    std::optional<TextLoop> held(std::in_place, this);
    TextLoop &loop = *held;
    replaceCount = 0;
    notFound = false;
    if (doInStr(gReplace, gFind) == 0) {
        const FindEngine::RepeatedReplace done =
            FindEngine::repeatedReplace(wpText->StyledText(), wpText->SelStart(), gFind, gReplace, loop);
        if (done.count > 0) {
            saveUndo();
            const bool wasDoingUndo = doingUndo;
            doingUndo = true;
            // One edit of the whole text: the change handling marks the document.
            wpText->setStyledText(done.styled);
            wpText->setSelStart(done.caret);
            doingUndo = wasDoingUndo;
        }
        replaceCount = done.count;
    } else {
        // Each occurrence of the text as it stands is replaced once, so what
        // a replacement brings in is never searched again: from the caret to
        // the end, then from the start up to where it began.
        const QString text = wpText->Text();
        const int from = qMax(wpText->SelStart() - 1, 0);
        bool stopped = false;
        const QList<int> tail =
            FindEngine::passOccurrences(text, gFind, from, kNoLimit, kNoLimit, loop, stopped);
        QList<int> head;
        if (!stopped)
            head = FindEngine::passOccurrences(text, gFind, 0, from, tail.isEmpty() ? kNoLimit : tail.first(),
                                               loop, stopped);
        if (!tail.isEmpty() || !head.isEmpty()) {
            saveUndo();
            replaceInTextArea(head + tail, head.isEmpty() ? int(tail.size()) - 1 : int(head.size()) - 1);
        }
        replaceCount = int(head.size() + tail.size());
    }
    held.reset();
    if (showMessages)
        MsgBox(QString::number(replaceCount) + QStringLiteral(" items were replaced."));
}

void docWindow::slowReplaceAllSections(bool showMessages)
{
    // Messages wait until the document is free again.
    std::optional<TextLoop> held(std::in_place, this);
    TextLoop &loop = *held;
    const int start = topicsList->ListIndex();
    replaceCount = 0;
    // Undo could take back only the shown section's part: it is not offered.
    const auto noUndo = qScopeGuard([this] {
        if (replaceCount > 0)
            dropUndo();
    });
    const int from = qMax(wpText->SelStart() - 1, 0);
    bool stopped = false;
    const QList<int> tail =
        FindEngine::passOccurrences(wpText->Text(), gFind, from, kNoLimit, kNoLimit, loop, stopped);
    const bool snapshot = !tail.isEmpty();
    if (snapshot) {
        saveUndo();
        replaceInTextArea(tail, int(tail.size()) - 1);
        replaceCount += int(tail.size());
    }
    const auto store = qScopeGuard([this] { storeShownSection(); });
    if (stopped)
        return;
    // The other sections change where they are stored, text and styles alike.
    for (int row = nextFindRow(start); row != start; row = nextFindRow(row)) {
        TextClass *section = theText.value(row + 1).get();
        if (section) {
            const QString text = section->shownText();
            const int replaced = FindEngine::replaceInSection(*section, text, gFind, gReplace, loop, stopped);
            if (replaced > 0) {
                replaceCount += replaced;
                textHasChanged(true);
            }
        }
        if (stopped || loop.yieldShouldStop())
            return;
    }
    // Last, the start of the first section, up to where the pass began.
    const QList<int> head = FindEngine::passOccurrences(
        wpText->Text(), gFind, 0, from, tail.isEmpty() ? kNoLimit : tail.first(), loop, stopped);
    if (!head.isEmpty()) {
        if (!snapshot)
            saveUndo();
        replaceInTextArea(head, int(head.size()) - 1);
        replaceCount += int(head.size());
    }
    held.reset();
    if (showMessages)
        MsgBox(QString::number(replaceCount) + QStringLiteral(" items were replaced."));
}

void docWindow::fastReplaceAllSections(bool showMessages)
{
    // Messages wait until the document is free again.
    std::optional<TextLoop> held(std::in_place, this);
    TextLoop &loop = *held;
    const int start = topicsList->ListIndex();
    const FindEngine::Replaced done = FindEngine::fastReplaceInSections(*this, gFind, gReplace, loop);
    if (done.sections > 0)
        textHasChanged(true);
    // Whatever way it ends, the shown section is loaded again from its
    // record; the other sections cannot be taken back, so Undo is not offered.
    auto reload = [this, start] {
        oldCategory = 0;
        topicsList->setListIndex(start);
        dropUndo();
    };
    if (done.stopped) {
        closeStoppedProgress();
        reload();
        return;
    }
    reload();
    if (done.progress)
        closeStoppedProgress();
    held.reset();
    if (showMessages) {
        Beep();
        MsgBox(QString::number(done.count) + QStringLiteral(" occurrences replaced."));
    }
}

void docWindow::replaceNextThroughSections(bool showMessages)
{
    // Messages wait until the document is free again.
    std::optional<TextLoop> held(std::in_place, this);
    TextLoop &loop = *held;
    const int start = topicsList->ListIndex();
    notFound = false;
    ReplaceCurrent();
    if (!searchOnThroughSections(start, loop, [this] { ReplaceCurrent(); }))
        return;
    if (!showMessages)
        return;
    held.reset();
    MsgBox(QStringLiteral("Sorry, the text wasn't found in the document."));
}

// ---- The commands that reach the engine ----------------------------------

void docWindow::runFindDialog()
{
    FindDialog::instance()->ShowModal();
    if (findPressedIs(QStringLiteral("Find")))
        FindIt();
    else if (findPressedIs(QStringLiteral("Replace")) || findPressedIs(QStringLiteral("Replace All")))
        FindAndReplaceIt(true);
}

void docWindow::runFindAgain()
{
    if (findPressedIs(QStringLiteral("Find")))
        FindIt();
    else if (findPressedIs(QStringLiteral("Replace")))
        FindAndReplaceIt(true);
    else
        Beep();
}

void docWindow::findButton_Action()
{
    if (topicsList->ListIndex() < 0)
        return;
    if (Keyboard::OptionGesture()) {
        runFindAgain();
        return;
    }
    runFindDialog();
}

void docWindow::updateFindButton()
{
    if (findButton)
        findButton->setEnabled(topicsList->ListIndex() != -1);
}
