// Each conversion of the shown section and both quote conversions, on a
// section of 500,000 characters in about 11,000 style runs whose paragraphs
// give every conversion work: tags and inline codes, quoted mail, indented
// lines, runs of blanks, line feeds, empty lines and quotes. With nothing
// selected and with all but the first character selected, so that both the
// whole-text and the range paths are measured; each must stay linear in the
// text, one edit for the whole conversion, which the figures for half the
// length show.
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"

#include <benchmark/benchmark.h>
#include <QApplication>

namespace {

StyledText manuscript(int length)
{
    static const char16_t *paragraphs[] = {
        u"> \"Quoted,\" she wrote, <b>bold</b> and  two  blanks<N>.\r",
        u">> a reply's reply with <link http://example.org>a link</link>\r",
        u"   An indented line\nwith a line feed and 'single' quotes.\r\r",
        u"Plain words of a paragraph that runs on\rover a broken line     here.\r",
        u"“Curly” and ‘curly’ quotes<tab>after a tab code.\r\r\r",
    };
    StyledText styled;
    int n = 0;
    while (styled.Length() < length) {
        const QString text = QString::fromUtf16(paragraphs[n % 5]);
        // Two runs a paragraph: a small bold opening and the body.
        StyleRun opening;
        opening.setText(text.left(12));
        opening.setFont(QStringLiteral("Geneva"));
        opening.setSize(9);
        opening.setBold(true);
        StyleRun body;
        body.setText(text.mid(12));
        body.setFont(QStringLiteral("Geneva"));
        body.setSize(12);
        body.setItalic(n % 7 == 0);
        styled.AppendStyleRun(opening);
        styled.AppendStyleRun(body);
        ++n;
    }
    return styled;
}

docWindow *theWindow = nullptr;

// The section of that many thousand characters.
const StyledText &theText(int thousands)
{
    static const StyledText half = manuscript(250000);
    static const StyledText whole = manuscript(500000);
    return thousands == 250 ? half : whole;
}

// The long section back as it was, with the caret at its start or all but
// its first character selected.
void reset(docWindow &w, int thousands, bool selection)
{
    w.wpText->setStyledText(theText(thousands));
    if (selection) {
        w.wpText->setSelStart(1);
        w.wpText->setSelLength(w.wpText->TextLength() - 1);
    }
    QApplication::processEvents();
}

void BM_Conversion(benchmark::State &state, const QString &kind)
{
    docWindow &w = *theWindow;
    for (auto _ : state) {
        state.PauseTiming();
        reset(w, int(state.range(0)), state.range(1) != 0);
        state.ResumeTiming();
        w.conversionFunctions(kind);
    }
    state.counters["chars"] = double(theText(int(state.range(0))).Length());
    state.counters["after"] = double(w.wpText->TextLength());
}

void BM_Quotes(benchmark::State &state, bool toCurly)
{
    docWindow &w = *theWindow;
    for (auto _ : state) {
        state.PauseTiming();
        reset(w, int(state.range(0)), state.range(1) != 0);
        state.ResumeTiming();
        if (toCurly)
            w._ConvertSmartQuotes_Action();
        else
            w._ConvertDumbQuotes_Action();
    }
    state.counters["chars"] = double(theText(int(state.range(0))).Length());
}

// Both lengths with nothing selected, and the longer one selected.
benchmark::internal::Benchmark *sized(benchmark::internal::Benchmark *bench)
{
    return bench->ArgNames({"kchars", "selected"})
        ->Args({250, 0})
        ->Args({500, 0})
        ->Args({500, 1})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
}

void registerAll()
{
    const char *kinds[] = {"strip HTML", "email quotes",     "unindent",      "indent", "space runs",
                           "line feed",  "line feed delete", "double return", "return", "form paragraphs"};
    for (const char *kind : kinds) {
        const QString name = QString::fromLatin1(kind);
        sized(benchmark::RegisterBenchmark(("BM_Conversion/" + name.toStdString()).c_str(),
                                           [name](benchmark::State &state) { BM_Conversion(state, name); }));
    }
    sized(benchmark::RegisterBenchmark("BM_Quotes/straight to curly",
                                       [](benchmark::State &s) { BM_Quotes(s, true); }));
    sized(benchmark::RegisterBenchmark("BM_Quotes/curly to straight",
                                       [](benchmark::State &s) { BM_Quotes(s, false); }));
}

} // namespace

int main(int argc, char **argv)
{
    registerAll();
    return runDocumentBenchmarks(
        argc, argv,
        [] {
            isActive = true;
            theWindow = Window::create<docWindow>();
            auto section = std::make_shared<TextClass>();
            section->name = QStringLiteral("Long");
            section->sText = std::make_shared<StyledText>(theText(500));
            section->text = section->sText->Text();
            theWindow->appendSection(section);
            theWindow->Show();
            theWindow->topicsList->setListIndex(0);
            QApplication::processEvents();
        },
        [] { theWindow->closeWithoutAsking(); });
}
