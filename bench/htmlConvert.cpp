// The HTML converter on one section of 250,000 to 1,000,000 words in 100
// style runs per 1,000 words, with entities throughout, a web or mail
// address every 100 words and a link, centre and page-break code every
// 1,000: codes, entities, run walk, links and raw passages, as an export of
// that one section pays for them. The entity pass alone is measured beside,
// and the whole export of a manuscript of 250 to 1,000 sections of 1,000
// words each, into one file and as separate pages with a contents page:
// plain chapters, and chapters as a writer fills them, with entities
// throughout, ten web and mail addresses and a link code to the next
// chapter in each.
//
// Opening that manuscript is measured as well, as the route pays for it.
//
// The whole program is timed from outside on the same document: with
// QV_HTML_BENCH_DIR set, the 1,000-chapter document is saved there as
// "linked.qvx" and kept, and
//   build/tests/doc-dump $QV_HTML_BENCH_DIR/linked.qvx --export-html OUT [--separate]
// opens and exports it as File > Export as HTML does.
#include "support/documentBench.h"

#include "app/htmlCharacterTable.h"
#include "core/GlobalsModule.h"
#include "platform/EditField.h"
#include "platform/FolderItem.h"
#include "platform/Resources.h"
#include "storage/fileModule.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

StyledText benchHTMLSection(int thousands)
{
    static const QStringList words{"the",   "caf\u00E9", "grows", "word",       "&",
                                   "words", "<until>",   "a",     "na\u00EFve", "end\u2014"};
    StyledText styled;
    for (int r = 0; r < thousands * kRunsPerSection; ++r) {
        QString text;
        for (int i = 0; i < kWordsPerSection / kRunsPerSection; ++i)
            text += words.at((r + i) % words.size()) + QLatin1Char(' ');
        text += r % 2 ? QStringLiteral("http://example.org/page ") : QStringLiteral("writer@example.org ");
        if (r % 10 == 9)
            text += QLatin1Char('\r');
        if (r % 100 == 50)
            text += QStringLiteral("<C>Centred<link Chapter 2><N>\r");
        StyleRun run;
        run.setText(text);
        run.setSize(10 + r % 5);
        run.setBold(r % 3 == 0);
        run.setItalic(r % 7 == 0);
        styled.AppendStyleRun(run);
    }
    return styled;
}

// benchManuscript with entities throughout, a web or mail address every
// ten runs and a link code to the next chapter in the middle of each.
docWindow *benchLinkedManuscript(int sections)
{
    static const QStringList words{"the",   "caf\u00E9", "grows", "word",       "&",
                                   "words", "<until>",   "a",     "na\u00EFve", "end\u2014"};
    return benchManuscript(sections, words, [sections](int s, int r) {
        QString text;
        if (r % 10 == 4)
            text += r % 20 == 4 ? QStringLiteral("http://example.org/page ")
                                : QStringLiteral("writer@example.org ");
        if (r == kRunsPerSection / 2)
            text += QStringLiteral("<link Chapter %1> ").arg((s + 1) % sections + 1);
        return text;
    });
}

void readCharacterTable()
{
    gHTMLSpecialCharTable =
        parseHTMLSpecialChars(resourceText(QStringLiteral("TEXT"), kHTMLSpecialCharsResource));
}

void BM_ConvertOneSectionToHTML(benchmark::State &state)
{
    readCharacterTable();
    docWindow *w = Window::create<docWindow>();
    const StyledText section = benchHTMLSection(int(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state) {
        w->hiddenEdit->setStyledText(section);
        bytes = w->exportHTMLnew(true, true, false).value_or(QString()).size();
    }
    state.SetComplexityN(state.range(0));
    state.counters["characters"] = double(bytes);
    w->closeWithoutAsking();
}
BENCHMARK(BM_ConvertOneSectionToHTML)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_WriteEntitiesOverOneSection(benchmark::State &state)
{
    readCharacterTable();
    const StyledText section = benchHTMLSection(int(state.range(0)));
    for (auto _ : state) {
        StyledText styled = section;
        docWindow::replaceSpecialChars(styled);
        benchmark::DoNotOptimize(styled);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteEntitiesOverOneSection)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// oneFile "T": one page; "F": a page each, linked, with the contents page.
void exportManuscript(benchmark::State &state, const QString &oneFile,
                      docWindow *(*make)(int) = benchManuscript)
{
    readCharacterTable();
    docWindow *w = make(int(state.range(0)));
    QStringList names;
    for (int i = 1; i < w->theText.size(); ++i)
        names << w->theText.at(i)->name;
    QTemporaryDir out;
    for (auto _ : state) {
        gSectionRange = names.join(QLatin1Char('\t'));
        gHTMLExport = oneFile + QStringLiteral(",F,T,T,");
        ModalAnswers::pushPath(QDir(out.path()).filePath(QStringLiteral("book.html")));
        w->exportHTMLRoutine();
    }
    state.SetComplexityN(state.range(0));
    w->closeWithoutAsking();
}

void BM_ExportManuscriptAsOneHTMLFile(benchmark::State &state)
{
    exportManuscript(state, QStringLiteral("T"));
}
BENCHMARK(BM_ExportManuscriptAsOneHTMLFile)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ExportManuscriptAsHTMLPages(benchmark::State &state)
{
    exportManuscript(state, QStringLiteral("F"));
}
BENCHMARK(BM_ExportManuscriptAsHTMLPages)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ExportLinkedManuscriptAsOneHTMLFile(benchmark::State &state)
{
    exportManuscript(state, QStringLiteral("T"), benchLinkedManuscript);
}
BENCHMARK(BM_ExportLinkedManuscriptAsOneHTMLFile)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ExportLinkedManuscriptAsHTMLPages(benchmark::State &state)
{
    exportManuscript(state, QStringLiteral("F"), benchLinkedManuscript);
}
BENCHMARK(BM_ExportLinkedManuscriptAsHTMLPages)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Opening the manuscript the route exports: its runs hold returns and "&",
// which the reading of every run has to look at.
void BM_OpenLinkedManuscript(benchmark::State &state)
{
    QTemporaryDir folder;
    const FolderItem file(QDir(folder.path()).filePath(QStringLiteral("linked.qvx")));
    docWindow *source = benchLinkedManuscript(int(state.range(0)));
    saveTheDocumentXML(source, &source->storageHost(), file, QString());
    source->closeWithoutAsking();
    timeOpening(state, file);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenLinkedManuscript)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void saveLinkedManuscript()
{
    const QString folder = qEnvironmentVariable("QV_HTML_BENCH_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    docWindow *w = benchLinkedManuscript(1000);
    const QString answer =
        saveTheDocumentXML(w, &w->storageHost(), FolderItem(QDir(folder).filePath(QStringLiteral("linked.qvx"))), QString());
    if (!answer.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(answer));
    w->closeWithoutAsking();
}

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv, saveLinkedManuscript);
}
