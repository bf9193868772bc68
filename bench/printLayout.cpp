// The print layout of a book-length preview on the desktop's fonts, of one
// long paragraph without a return, and of one run of letters with no break
// at all, each of which must cost in line with its length.
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "core/PrintGlobals.h"
#include "printing/printJob.h"
#include "printing/printMeasure.h"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

const QStringList kWords{"the", "letter",  "arrived", "on",      "a",         "grey",    "morning,", "and",
                         "she", "read",    "it",      "twice",   "before",    "folding", "it",       "into",
                         "her", "pocket.", "Nobody",  "in",      "the",       "village", "knew",     "what",
                         "it",  "said;",   "they",    "guessed", "(wrongly)", "and",     "talked",   "about"};

// Paragraphs of 40 to 160 words in runs of two to three fonts, sizes 10 to
// 14, some bold, some italic: about `words` words in all.
std::shared_ptr<StyledText> manuscript(int words)
{
    auto styled = std::make_shared<StyledText>();
    int w = 0;
    int paragraph = 0;
    static const QStringList fonts{"Geneva", "Monaco", "Times"};
    while (w < words) {
        const int paragraphWords = 40 + (paragraph * 37) % 121;
        int inParagraph = 0;
        int r = 0;
        while (inParagraph < paragraphWords) {
            const int runWords = 5 + (paragraph + r) % 20;
            QString text;
            for (int i = 0; i < runWords && inParagraph < paragraphWords; ++i, ++inParagraph, ++w)
                text += kWords.at(w % kWords.size()) + QLatin1Char(' ');
            if (inParagraph >= paragraphWords)
                text += QChar(13);
            StyleRun run;
            run.setText(text);
            run.setFont(fonts.at((paragraph + r) % fonts.size()));
            run.setSize(10 + (paragraph + r) % 5);
            run.setBold(r % 4 == 1);
            run.setItalic(r % 5 == 2);
            styled->AppendStyleRun(run);
            ++r;
        }
        ++paragraph;
    }
    return styled;
}

// Lays gTheStyledText and gTheText out as the preview does, on a letter page
// with inch margins, once per iteration; answers the pages.
int layOutPreview(benchmark::State &state)
{
    gTheLeading = 1.2;
    gPrintPreview = true;
    FontMeasurer measurer;
    PrintJob job(measurer);
    job.leftMargin = 72;
    job.topMargin = 72;
    job.pageWidth = 468;
    job.pageHeight = 648;
    for (auto _ : state)
        job.buildDoc();
    return job.totalPages;
}

void BM_PreviewLayout(benchmark::State &state)
{
    gTheStyledText = manuscript(110000);
    gTheText = gTheStyledText->Text() + QChar(13);
    state.counters["pages"] = layOutPreview(state);
    state.counters["characters"] = double(gTheText.size());
}
BENCHMARK(BM_PreviewLayout)->Unit(benchmark::kMillisecond);

// Lays text out as one paragraph of one 12-point run, against its length.
void layOutParagraph(benchmark::State &state, const QString &text)
{
    auto styled = std::make_shared<StyledText>();
    StyleRun run;
    run.setText(text);
    run.setFont(QStringLiteral("Geneva"));
    run.setSize(12);
    styled->AppendStyleRun(run);
    gTheStyledText = styled;
    gTheText = text + QChar(13);
    state.counters["pages"] = layOutPreview(state);
    state.SetComplexityN(state.range(0));
}

void BM_LongParagraph(benchmark::State &state)
{
    QString text;
    for (int w = 0; text.size() < state.range(0); ++w)
        text += kWords.at(w % kWords.size()) + QLatin1Char(' ');
    text.truncate(qsizetype(state.range(0)));
    layOutParagraph(state, text);
}
BENCHMARK(BM_LongParagraph)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

QString unbrokenLetters(qsizetype length)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += letters;
    text.truncate(length);
    return text;
}

// One paragraph of letters with nothing to break at: every line is a hard
// cut of the same run.
void BM_UnbrokenRun(benchmark::State &state)
{
    layOutParagraph(state, unbrokenLetters(qsizetype(state.range(0))));
}
BENCHMARK(BM_UnbrokenRun)
    ->Arg(100000)
    ->Arg(400000)
    ->Arg(2000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The same run wrapped line by line through wrapText, each line taken off
// the front of what is left, as the layout rules describe the wrapping.
void BM_WrapUnbrokenRun(benchmark::State &state)
{
    const QString text = unbrokenLetters(qsizetype(state.range(0)));
    FontMeasurer measurer;
    PrintJob job(measurer);
    job.leftMargin = 72;
    job.pageWidth = 468;
    job.setMeasureStyle(QStringLiteral("Geneva"), 12, false, false, false, Color());
    int lines = 0;
    for (auto _ : state) {
        lines = 0;
        QStringView rest(text);
        while (!rest.isEmpty()) {
            job.x = job.leftMargin;
            const QString piece = job.wrapText(rest);
            rest = rest.sliced(std::min(rest.size(), piece.size() - 1));
            ++lines;
        }
    }
    state.counters["lines"] = lines;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WrapUnbrokenRun)
    ->Arg(100000)
    ->Arg(400000)
    ->Arg(2000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv);
}
