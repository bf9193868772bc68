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
#include <functional>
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

// true: "^p" and "^t" in gFind and gReplace become Return and Tab; false:
// back again.
void docWindow::ConvertFind(bool toCharacters)
{
    FindReplaceModule::convertFindCodes(toCharacters);
}

// ---- One step in the text area -------------------------------------------

namespace {

// The find step of FindCurrent from a 1-based position of wpText's text.
void findFrom(docWindow &w, int start)
{
    if (gFind.isEmpty()) {
        w.notFound = true;
        return;
    }
    const WatchCursor busy;
    const QString text = w.wpText->Text();
    int pos = doInStr(start, text, gFind);
    if (pos == 0) {
        if (gFindLimit)
            pos = doInStr(1, text, gFind);
        else
            w.notFound = true;
    }
    if (pos == 0) {
        if (gFindLimit)
            MsgBox(QStringLiteral("Sorry, the text was not found."));
        return;
    }
    w.wpText->setSelStart(pos - 1);
    w.wpText->setSelLength(Len(gFind));
    w.wpText->setScrollPosition(w.wpText->LineNumAtCharPos(w.wpText->SelStart()));
    // The info line shows what was found, style and count, as a click
    // selecting it would.
    w.OkayToDrawInfo = true;
    w.updateStats();
}

} // namespace

void docWindow::FindCurrent()
{
    // Past the selection's first character, so the occurrence selected now
    // is not found again.
    findFrom(*this, wpText->SelStart() + 2);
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

namespace {

// The row to search after row, wrapping to the first.
int nextFindRow(const docWindow &w, int row)
{
    return row + 1 >= w.topicsList->ListCount() ? 0 : row + 1;
}

// The first row after from, before coming round to start, whose stored
// text holds gFind; -1 when none does. Yields as it goes; a stop sets
// stopped.
int nextRowHolding(const docWindow &w, int from, int start, TextLoop &loop, bool &stopped)
{
    // The stored texts are searched where they lie: a section is shown only
    // once it holds what is sought.
    for (int row = nextFindRow(w, from); row != start; row = nextFindRow(w, row)) {
        const TextClass *section = w.theText.value(row + 1).get();
        if (section && doInStr(1, section->shownText(), gFind) > 0)
            return row;
        if (loop.yieldShouldStop()) {
            stopped = true;
            return -1;
        }
    }
    return -1;
}

// While notFound, shows each section after the shown one, round to the
// one before start, that holds gFind, and runs searchShown on it. True
// when no section had it (the last one searched is left shown); false
// once found or stopped.
bool searchOnThroughSections(docWindow &w, int start, TextLoop &loop,
                             const std::function<void()> &searchShown)
{
    bool stopped = false;
    int row = start;
    while (w.notFound) {
        row = nextRowHolding(w, row, start, loop, stopped);
        if (stopped)
            return false;
        if (row < 0)
            break;
        w.topicsList->setListIndex(row);
        w.wpText->setSelStart(0);
        w.notFound = false;
        searchShown();
    }
    if (!w.notFound)
        return false;
    // The search ends where it began; the last section searched stays shown.
    const int last = start == 0 ? w.topicsList->ListCount() - 1 : start - 1;
    if (last != start && w.topicsList->ListIndex() != last) {
        w.topicsList->setListIndex(last);
        w.wpText->setSelStart(0);
    }
    return true;
}

// ---- The six ways of replacing -------------------------------------------

// Replaces the occurrences that start at starts (0-based, in order) in
// the text area as one edit; the caret goes after the lastDone-th one.
void replaceInTextArea(docWindow &w, const QList<int> &starts, int lastDone)
{
    const int findLength = Len(gFind);
    const int delta = Len(gReplace) - findLength;
    const StyledText replaced = FindEngine::replacedAt(w.wpText->StyledText(), starts, findLength, gReplace);
    const bool wasDoingUndo = w.doingUndo;
    w.doingUndo = true;
    // One edit of the whole text: the change handling marks the document.
    w.wpText->setStyledText(replaced);
    w.wpText->setSelStart(starts.at(lastDone) + lastDone * delta + Len(gReplace));
    w.doingUndo = wasDoingUndo;
}

void fastReplaceAllSection(docWindow &w, bool &showingSection, bool showMessages)
{
    const WatchCursor busy;
    w.saveUndo();
    w.doingUndo = true;
    const auto done = qScopeGuard([&w] { w.doingUndo = false; });
    TextClass &section = *w.theText[w.topicsList->ListIndex() + 1];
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
        showingSection = true;
        w.wpText->setStyledText(*section.sText);
        const int length = w.wpText->TextLength();
        w.wpText->setSelStart(qBound(0, int(section.selStart), length));
        w.wpText->setSelLength(qBound(0, int(section.selLength), length - w.wpText->SelStart()));
        w.wpText->setScrollPosition(section.scrollPosition);
        showingSection = false;
        w.wpTextState.changed = true;
        w.textHasChanged(true);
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

void slowReplaceAllSection(docWindow &w, bool showMessages)
{
    // Messages wait until the document is free again.
    std::optional<TextLoop> held(std::in_place, &w.textHost());
    TextLoop &loop = *held;
    w.replaceCount = 0;
    w.notFound = false;
    if (doInStr(gReplace, gFind) == 0) {
        const FindEngine::RepeatedReplace done =
            FindEngine::repeatedReplace(w.wpText->StyledText(), w.wpText->SelStart(), gFind, gReplace, loop);
        if (done.count > 0) {
            w.saveUndo();
            const bool wasDoingUndo = w.doingUndo;
            w.doingUndo = true;
            // One edit of the whole text: the change handling marks the document.
            w.wpText->setStyledText(done.styled);
            w.wpText->setSelStart(done.caret);
            w.doingUndo = wasDoingUndo;
        }
        w.replaceCount = done.count;
    } else {
        // Each occurrence of the text as it stands is replaced once, so what
        // a replacement brings in is never searched again: from the caret to
        // the end, then from the start up to where it began.
        const QString text = w.wpText->Text();
        const int from = qMax(w.wpText->SelStart() - 1, 0);
        bool stopped = false;
        const QList<int> tail =
            FindEngine::passOccurrences(text, gFind, from, kNoLimit, kNoLimit, loop, stopped);
        QList<int> head;
        if (!stopped)
            head = FindEngine::passOccurrences(text, gFind, 0, from, tail.isEmpty() ? kNoLimit : tail.first(),
                                               loop, stopped);
        if (!tail.isEmpty() || !head.isEmpty()) {
            w.saveUndo();
            replaceInTextArea(w, head + tail, head.isEmpty() ? int(tail.size()) - 1 : int(head.size()) - 1);
        }
        w.replaceCount = int(head.size() + tail.size());
    }
    held.reset();
    if (showMessages)
        MsgBox(QString::number(w.replaceCount) + QStringLiteral(" items were replaced."));
}

void slowReplaceAllSections(docWindow &w, const std::function<void()> &dropUndo, bool showMessages)
{
    // Messages wait until the document is free again.
    std::optional<TextLoop> held(std::in_place, &w.textHost());
    TextLoop &loop = *held;
    const int start = w.topicsList->ListIndex();
    w.replaceCount = 0;
    // Undo could take back only the shown section's part: it is not offered.
    const auto noUndo = qScopeGuard([&w, &dropUndo] {
        if (w.replaceCount > 0)
            dropUndo();
    });
    const int from = qMax(w.wpText->SelStart() - 1, 0);
    bool stopped = false;
    const QList<int> tail =
        FindEngine::passOccurrences(w.wpText->Text(), gFind, from, kNoLimit, kNoLimit, loop, stopped);
    const bool snapshot = !tail.isEmpty();
    if (snapshot) {
        w.saveUndo();
        replaceInTextArea(w, tail, int(tail.size()) - 1);
        w.replaceCount += int(tail.size());
    }
    const auto store = qScopeGuard([&w] { w.storeShownSection(); });
    if (stopped)
        return;
    // The other sections change where they are stored, text and styles alike.
    for (int row = nextFindRow(w, start); row != start; row = nextFindRow(w, row)) {
        TextClass *section = w.theText.value(row + 1).get();
        if (section) {
            const QString text = section->shownText();
            const int replaced = FindEngine::replaceInSection(*section, text, gFind, gReplace, loop, stopped);
            if (replaced > 0) {
                w.replaceCount += replaced;
                w.textHasChanged(true);
            }
        }
        if (stopped || loop.yieldShouldStop())
            return;
    }
    // Last, the start of the first section, up to where the pass began.
    const QList<int> head = FindEngine::passOccurrences(
        w.wpText->Text(), gFind, 0, from, tail.isEmpty() ? kNoLimit : tail.first(), loop, stopped);
    if (!head.isEmpty()) {
        if (!snapshot)
            w.saveUndo();
        replaceInTextArea(w, head, int(head.size()) - 1);
        w.replaceCount += int(head.size());
    }
    held.reset();
    if (showMessages)
        MsgBox(QString::number(w.replaceCount) + QStringLiteral(" items were replaced."));
}

void fastReplaceAllSections(docWindow &w, const std::function<void()> &dropUndo, bool showMessages)
{
    // Messages wait until the document is free again.
    std::optional<TextLoop> held(std::in_place, &w.textHost());
    TextLoop &loop = *held;
    const int start = w.topicsList->ListIndex();
    const FindEngine::Replaced done = FindEngine::fastReplaceInSections(w, gFind, gReplace, loop);
    if (done.sections > 0)
        w.textHasChanged(true);
    // Whatever way it ends, the shown section is loaded again from its
    // record; the other sections cannot be taken back, so Undo is not offered.
    auto reload = [&w, &dropUndo, start] {
        w.oldCategory = 0;
        w.topicsList->setListIndex(start);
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

void replaceNextThroughSections(docWindow &w, bool showMessages)
{
    // Messages wait until the document is free again.
    std::optional<TextLoop> held(std::in_place, &w.textHost());
    TextLoop &loop = *held;
    const int start = w.topicsList->ListIndex();
    w.notFound = false;
    w.ReplaceCurrent();
    if (!searchOnThroughSections(w, start, loop, [&w] { w.ReplaceCurrent(); }))
        return;
    if (!showMessages)
        return;
    held.reset();
    MsgBox(QStringLiteral("Sorry, the text wasn't found in the document."));
}

} // namespace

// Selects the next occurrence after the selection, in this section or,
// unless limited, in the following ones.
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
    std::optional<TextLoop> held(std::in_place, &textHost());
    TextLoop &loop = *held;
    notFound = false;
    FindCurrent();
    // From the first character: an occurrence that opens the section counts.
    if (!searchOnThroughSections(*this, start, loop, [this] { findFrom(*this, 1); }))
        return;
    held.reset();
    MsgBox(QStringLiteral("Sorry, the text wasn't found in the document."));
}

// Replace All or the next replacement, as the globals ask; scripts pass
// false and get no message.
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
            fastReplaceAllSection(*this, m_showingSection, showMessages);
        else
            slowReplaceAllSection(*this, showMessages);
    } else {
        if (!all)
            replaceNextThroughSections(*this, showMessages);
        else if (gFindFast)
            fastReplaceAllSections(*this, [this] { dropUndo(); }, showMessages);
        else
            slowReplaceAllSections(*this, [this] { dropUndo(); }, showMessages);
    }
    OkayToDrawInfo = true;
    updateDisplay();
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

// Find Again or Replace Again, by the button that last closed the dialog;
// a beep when there is nothing to repeat.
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
