#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/progressWindow.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MouseCursor.h"
#include "platform/MsgBox.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "platform/textFunctions.h"
#include "platform/ToolbarItem.h"
#include "spelling/EFSpellingClass.h"
#include "text/FindDialog.h"
#include "text/FindReplaceModule.h"
#include "text/textLoop.h"

#include <climits>
#include <optional>
#include <QScopeGuard>

using FindReplaceModule::doInStr;

namespace {

using ProgressWindow = class progressWindow;

// Searching beyond these never stops a pass.
constexpr int kNoLimit = INT_MAX;
// Above this many characters in all, replacing through every section shows
// its progress.
constexpr qint64 kProgressThreshold = 32000;

bool findPressedIs(const QString &button)
{
    return gFindPressed.compare(button, Qt::CaseInsensitive) == 0;
}

// The text a section shows when the list selects it.
QString shownText(const TextClass &section)
{
    return section.shownText();
}

// A copy of what a section stores; a section kept as plain text comes with
// plain styles.
StyledText storedStyledText(const TextClass &section)
{
    StyledText styled;
    if (section.sText)
        styled = *section.sText;
    else
        styled.setText(section.text);
    return styled;
}

// A stop leaves the shared progress window up with its flag set, so that
// every loop watching it ends too; the operation that owns it closes it.
void closeStoppedProgress()
{
    if (ProgressWindow *progress = ProgressWindow::current())
        progress->stopProgress();
}

bool progressStopRequested()
{
    const ProgressWindow *progress = ProgressWindow::current();
    return progress && progress->gPleaseStop;
}

// The occurrences of gFind in text as one pass of single replacements meets
// them: from the 0-based from, each search resuming after the occurrence
// before it, so text a replacement brings in is never searched again. An
// occurrence is taken while it starts before startBefore and ends by endBy.
QList<int> passOccurrences(const QString &text, int from, int startBefore, int endBy, TextLoop &loop,
                           bool &stopped)
{
    QList<int> starts;
    const int length = Len(gFind);
    int pos = doInStr(from + 1, text, gFind);
    while (pos > 0) {
        const int start = pos - 1;
        if (start >= startBefore || start > endBy - length)
            break;
        starts.append(start);
        if (loop.yieldShouldStop()) {
            stopped = true;
            break;
        }
        pos = doInStr(start + length + 1, text, gFind);
    }
    return starts;
}

// Gathers runs, joining neighbours of one style, as a text is rebuilt.
class RunBuilder
{
public:
    void append(const QString &text, const StyleRun &style)
    {
        if (text.isEmpty())
            return;
        if (m_open && !m_style.sameStyle(style))
            flush();
        if (!m_open) {
            m_style = style;
            m_open = true;
        }
        m_text += text;
    }

    StyledText take()
    {
        flush();
        return std::move(m_result);
    }

private:
    void flush()
    {
        if (!m_open)
            return;
        m_style.setText(m_text);
        m_result.AppendStyleRun(m_style);
        m_text.clear();
        m_open = false;
    }

    StyledText m_result;
    StyleRun m_style;
    QString m_text;
    bool m_open = false;
};

// The styled text that single replacements at starts leave: each
// replacement takes the style of the first character it replaces, as a
// replacement typed over a selection does, and everything else keeps its own.
// One pass over the runs, however many occurrences there are.
StyledText replacedAt(const StyledText &source, const QList<int> &starts, int findLength,
                      const QString &replacement)
{
    const QString text = source.Text();
    RunBuilder out;
    int run = 0;
    const int runs = source.StyleRunCount();
    StyleRun runStyle;
    int cachedRun = -1;
    auto styleOf = [&](int index) {
        if (index != cachedRun) {
            runStyle = source.StyleRun(index).withText(QString());
            cachedRun = index;
        }
        return runStyle;
    };
    // Copies [from, to) run by run.
    auto copy = [&](int from, int to) {
        while (from < to && run < runs) {
            const Range range = source.StyleRunRange(run);
            if (range.EndPos() <= from) {
                ++run;
                continue;
            }
            const int end = qMin(to, range.EndPos());
            out.append(text.mid(from, end - from), styleOf(run));
            from = end;
        }
    };
    int at = 0;
    for (const int start : starts) {
        copy(at, start);
        out.append(replacement, source.styleAt(start).withText(QString()));
        at = start + findLength;
    }
    copy(at, int(text.size()));
    StyledText result = out.take();
    if (result.StyleRunCount() == 0) {
        // Nothing is left: the empty text keeps the style its first character had.
        StyleRun style = source.styleAt(0).withText(QString());
        result.AppendStyleRun(style);
    }
    return result;
}

// What replacing the occurrence at or after the character before the caret,
// again and again, each time from the caret the last replacement left and
// wrapping to the start, makes of a section: it ends once the section holds
// no occurrence at all. Only for a replacement that holds no occurrence
// itself, which would keep it going for ever.
//
// The replacements that follow one another through the text make one pass,
// rebuilt once: the text is written afresh only when a search wraps to the
// start or meets an occurrence that reaches back into what the pass wrote.
struct RepeatedReplace
{
    StyledText styled;
    int caret = 0;
    int count = 0;
};

RepeatedReplace repeatedReplace(const StyledText &source, int caret, TextLoop &loop)
{
    const int findLength = Len(gFind);
    RepeatedReplace result{source, caret, 0};
    // The text as the pass began, its first `read` characters become `done`
    // by the pass's replacements, which start at `pass` in it.
    QString base = source.Text();
    QString done;
    int read = 0;
    QList<int> pass;
    const auto endPass = [&] {
        if (pass.isEmpty())
            return;
        result.styled = replacedAt(result.styled, pass, findLength, gReplace);
        base = done + base.mid(read);
        done.clear();
        read = 0;
        pass.clear();
    };
    for (;;) {
        // Where in base the next single replacement meets an occurrence, -1
        // for none before the end.
        int start = -1;
        if (pass.isEmpty()) {
            start = doInStr(result.caret, base, gFind) - 1;
        } else if (done.isEmpty()) {
            start = doInStr(read + 1, base, gFind) - 1;
        } else {
            // The search begins at the last character the pass wrote; a
            // candidate there that differs in case is passed over whole.
            const QString window = done.right(1) + base.mid(read, findLength - 1);
            const bool candidate =
                window.size() == findLength && window.compare(gFind, Qt::CaseInsensitive) == 0;
            if (candidate && doInStr(1, window, gFind) == 1) {
                const int at = int(done.size()) - 1;
                endPass();
                start = at;
            } else {
                start = doInStr((candidate ? read + findLength - 1 : read) + 1, base, gFind) - 1;
            }
        }
        if (start < 0) {
            // On from the start of the section.
            endPass();
            start = doInStr(1, base, gFind) - 1;
            if (start < 0)
                break;
        }
        done += QStringView(base).mid(read, start - read);
        done += gReplace;
        read = start + findLength;
        pass.append(start);
        result.caret = int(done.size());
        ++result.count;
        if (loop.yieldShouldStop())
            break;
    }
    endPass();
    return result;
}

} // namespace

// ---- The codes -----------------------------------------------------------

void docWindow::ConvertFind(bool toCharacters)
{
    const QString paragraph = QStringLiteral("^p");
    const QString tab = QStringLiteral("^t");
    const QString cr(QChar(13));
    const QString tabCharacter(QChar(9));
    if (toCharacters) {
        gFind = ReplaceAll(gFind, paragraph, cr);
        gReplace = ReplaceAll(gReplace, paragraph, cr);
        gFind = ReplaceAll(gFind, tab, tabCharacter);
        gReplace = ReplaceAll(gReplace, tab, tabCharacter);
    } else {
        gFind = ReplaceAll(gFind, cr, paragraph);
        gReplace = ReplaceAll(gReplace, cr, paragraph);
        gFind = ReplaceAll(gFind, tabCharacter, tab);
        gReplace = ReplaceAll(gReplace, tabCharacter, tab);
    }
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
        if (section && doInStr(1, shownText(*section), gFind) > 0)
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
    const StyledText replaced = replacedAt(wpText->StyledText(), starts, findLength, gReplace);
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
    if (!section.sText) {
        section.sText = std::make_shared<StyledText>();
        section.sText->setText(section.text);
    }
    const int count =
        FindReplaceModule::fastFindReplace(*section.sText, gFind, gReplace, section.sText->Text(), false);
    if (count < 0) {
        // Stopped: nothing changed, and there is nothing to report.
        closeStoppedProgress();
        return;
    }
    QString message;
    if (count > 0) {
        section.text = section.sText->Text();
        // The reload is one change of the whole text, so the snapshot taken
        // above stays and Undo brings the text back.
        m_showingSection = true;
        wpText->setStyledText(*section.sText);
        const int length = wpText->TextLength();
        wpText->setSelStart(qBound(0, int(section.selStart), length));
        wpText->setSelLength(qBound(0, int(section.selLength), length - wpText->SelStart()));
        wpText->setScrollPosition(section.scrollPosition);
        m_showingSection = false;
        wpText->changed = true;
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
        const RepeatedReplace done = repeatedReplace(wpText->StyledText(), wpText->SelStart(), loop);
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
        const QList<int> tail = passOccurrences(text, from, kNoLimit, kNoLimit, loop, stopped);
        QList<int> head;
        if (!stopped)
            head = passOccurrences(text, 0, from, tail.isEmpty() ? kNoLimit : tail.first(), loop, stopped);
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
    const QList<int> tail = passOccurrences(wpText->Text(), from, kNoLimit, kNoLimit, loop, stopped);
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
            const QString text = shownText(*section);
            const QList<int> starts = passOccurrences(text, 0, kNoLimit, kNoLimit, loop, stopped);
            if (!starts.isEmpty()) {
                section->sText = std::make_shared<StyledText>(
                    replacedAt(storedStyledText(*section), starts, Len(gFind), gReplace));
                section->text = section->sText->Text();
                replaceCount += int(starts.size());
                textHasChanged(true);
            }
        }
        if (stopped || loop.yieldShouldStop())
            return;
    }
    // Last, the start of the first section, up to where the pass began.
    const QList<int> head =
        passOccurrences(wpText->Text(), 0, from, tail.isEmpty() ? kNoLimit : tail.first(), loop, stopped);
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
    const int sections = int(theText.size()) - 1;
    qint64 total = 0;
    for (int i = 1; i <= sections; ++i) {
        if (const TextClass *section = theText.at(i).get())
            total += section->text.size();
    }
    const bool progress = total > kProgressThreshold;
    auto searching = [](const QString &name) {
        return QStringLiteral("Searching Section \"") + name + QStringLiteral("\"...");
    };
    if (progress)
        progressWindow()->startProgress(searching(theText.at(1) ? theText.at(1)->name : QString()), QString(),
                                        sections);
    // Whatever way it ends, the shown section is loaded again from its
    // record; the other sections cannot be taken back, so Undo is not offered.
    auto reload = [this, start] {
        oldCategory = 0;
        topicsList->setListIndex(start);
        dropUndo();
    };

    int count = 0;
    for (int i = 1; i <= sections; ++i) {
        TextClass *section = theText.at(i).get();
        if (!section)
            continue;
        if (progress) {
            progressWindow()->updateProgress(searching(section->name), 1);
            if (progressStopRequested()) {
                closeStoppedProgress();
                reload();
                return;
            }
        }
        auto styled = std::make_shared<StyledText>(storedStyledText(*section));
        const int found =
            FindReplaceModule::fastFindReplace(*styled, gFind, gReplace, styled->Text(), progress);
        if (found < 0 || loop.yieldShouldStop()) {
            closeStoppedProgress();
            reload();
            return;
        }
        if (found > 0) {
            count += found;
            section->sText = styled;
            section->text = styled->Text();
            textHasChanged(true);
        }
    }
    reload();
    if (progress)
        closeStoppedProgress();
    held.reset();
    if (showMessages) {
        Beep();
        MsgBox(QString::number(count) + QStringLiteral(" occurrences replaced."));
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
