#include "text/findEngine.h"

#include "core/DocumentModel.h"
#include "core/progressWindow.h"
#include "core/TextClass.h"
#include "platform/StyleRun.h"
#include "platform/textFunctions.h"
#include "text/FindReplaceModule.h"
#include "text/RunBuilder.h"
#include "text/textLoop.h"

#include <QStringView>

#include <climits>
#include <memory>

using FindReplaceModule::doInStr;

namespace {

using ProgressWindow = class progressWindow;

// Above this many characters in all, replacing through every section shows
// its progress.
constexpr qint64 kProgressThreshold = 32000;

bool progressStopRequested()
{
    const ProgressWindow *progress = ProgressWindow::current();
    return progress && progress->gPleaseStop;
}

// Searching beyond this never stops a pass.
constexpr int kNoLimit = INT_MAX;

} // namespace

namespace FindEngine {

QList<int> passOccurrences(const QString &text, const QString &find, int from, int startBefore, int endBy,
                           TextLoop &loop, bool &stopped)
{
    QList<int> starts;
    const int length = Len(find);
    int pos = doInStr(from + 1, text, find);
    while (pos > 0) {
        const int start = pos - 1;
        if (start >= startBefore || start > endBy - length)
            break;
        starts.append(start);
        if (loop.yieldShouldStop()) {
            stopped = true;
            break;
        }
        pos = doInStr(start + length + 1, text, find);
    }
    return starts;
}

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
            out.add(styleOf(run), QStringView(text).mid(from, end - from));
            from = end;
        }
    };
    int at = 0;
    for (const int start : starts) {
        copy(at, start);
        out.add(source.styleAt(start).withText(QString()), replacement);
        at = start + findLength;
    }
    copy(at, int(text.size()));
    // Nothing left: the empty text keeps the style its first character had.
    return out.finish(source.styleAt(0));
}

// The replacements that follow one another through the text make one pass,
// rebuilt once: the text is written afresh only when a search wraps to the
// start or meets an occurrence that reaches back into what the pass wrote.
RepeatedReplace repeatedReplace(const StyledText &source, int caret, const QString &find,
                                const QString &replacement, TextLoop &loop)
{
    const int findLength = Len(find);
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
        result.styled = replacedAt(result.styled, pass, findLength, replacement);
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
            start = doInStr(result.caret, base, find) - 1;
        } else if (done.isEmpty()) {
            start = doInStr(read + 1, base, find) - 1;
        } else {
            // The search begins at the last character the pass wrote; a
            // candidate there that differs in case is passed over whole.
            const QString window = done.right(1) + base.mid(read, findLength - 1);
            const bool candidate =
                window.size() == findLength && window.compare(find, Qt::CaseInsensitive) == 0;
            if (candidate && doInStr(1, window, find) == 1) {
                const int at = int(done.size()) - 1;
                endPass();
                start = at;
            } else {
                start = doInStr((candidate ? read + findLength - 1 : read) + 1, base, find) - 1;
            }
        }
        if (start < 0) {
            // On from the start of the section.
            endPass();
            start = doInStr(1, base, find) - 1;
            if (start < 0)
                break;
        }
        done += QStringView(base).mid(read, start - read);
        done += replacement;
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

int replaceInSection(TextClass &section, const QString &text, const QString &find, const QString &replacement,
                     TextLoop &loop, bool &stopped)
{
    const QList<int> starts = passOccurrences(text, find, 0, kNoLimit, kNoLimit, loop, stopped);
    if (starts.isEmpty())
        return 0;
    section.sText =
        std::make_shared<StyledText>(replacedAt(section.storedStyledText(), starts, Len(find), replacement));
    section.text = section.sText->Text();
    return int(starts.size());
}

int fastReplaceInSection(TextClass &section, const QString &find, const QString &replacement)
{
    if (!section.sText) {
        section.sText = std::make_shared<StyledText>();
        section.sText->setText(section.text);
    }
    const int count =
        FindReplaceModule::fastFindReplace(*section.sText, find, replacement, section.sText->Text(), false);
    if (count > 0)
        section.text = section.sText->Text();
    return count;
}

Replaced fastReplaceInSections(DocumentModel &model, const QString &find, const QString &replacement,
                               TextLoop &loop)
{
    Replaced result;
    const int sections = int(model.theText.size()) - 1;
    qint64 total = 0;
    for (int i = 1; i <= sections; ++i) {
        if (const TextClass *section = model.theText.at(i).get())
            total += section->text.size();
    }
    result.progress = total > kProgressThreshold;
    auto searching = [](const QString &name) {
        return QStringLiteral("Searching Section \"") + name + QStringLiteral("\"...");
    };
    if (result.progress)
        progressWindow()->startProgress(
            searching(model.theText.at(1) ? model.theText.at(1)->name : QString()), QString(), sections);

    for (int i = 1; i <= sections; ++i) {
        TextClass *section = model.theText.at(i).get();
        if (!section)
            continue;
        if (result.progress) {
            progressWindow()->updateProgress(searching(section->name), 1);
            if (progressStopRequested()) {
                result.stopped = true;
                return result;
            }
        }
        auto styled = std::make_shared<StyledText>(section->storedStyledText());
        const int found =
            FindReplaceModule::fastFindReplace(*styled, find, replacement, styled->Text(), result.progress);
        if (found < 0 || loop.yieldShouldStop()) {
            result.stopped = true;
            return result;
        }
        if (found > 0) {
            result.count += found;
            ++result.sections;
            section->sText = styled;
            section->text = styled->Text();
        }
    }
    return result;
}

} // namespace FindEngine
