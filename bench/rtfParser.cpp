// The RTF reader on a novel: 1,000,000 words in 100,000 runs, once in the
// shape our writer gives (a group per run) and once as word processors write
// it (a stylesheet, a group per run, Unicode escapes with substitutes,
// fields and bookmarks). Both must stay linear and well under 0.25 s.
#include "export/RtfParser.h"
#include "export/RtfState.h"
#include "export/RtfTarget.h"
#include "platform/FontAvailability.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

// Generates two RTF novels in memory and times RtfParser on each. The parser reports formatting
// and text to a CollectingTarget, which gathers the text in one string and counts the state
// changes. Each novel is built before its timing starts, and readInto runs the same loop over
// both, so their figures compare directly.
constexpr int kWords = 1000000;
constexpr int kRuns = 100000;
constexpr int kWordsPerRun = kWords / kRuns;

class CollectingTarget : public RtfTarget
{
public:
    void SetState(const RtfState &state) override
    {
        ++states;
        bold = state.bold;
    }
    void Write(const QString &text) override { collected += text; }
    // A run yields about 50 characters, some 5,000,000 in all, so room for 8,000,000 spares the
    // string from growing while it is being timed.
    bool Preprocess() override
    {
        collected.clear();
        collected.reserve(8 * kWords);
        return true;
    }
    bool Postprocess() override { return true; }
    void Export(RtfTarget *) override {}

    QString collected;
    // Not reset in Preprocess, so it adds up over all iterations that share the target.
    qint64 states = 0;
    bool bold = false;
};

// The run number shifts the escaped words: run 0 has them at w = 0 and 7, run 1 only at w = 6.
QByteArray words(int run)
{
    QByteArray out;
    for (int w = 0; w < kWordsPerRun; ++w)
        out += (w + run) % 7 == 0 ? "caf\\'e9 " : "word ";
    return out;
}

QByteArray ourShape()
{
    QByteArray rtf = "{\\rtf1\\mac\\deff0{\\fonttbl{\\f0\\fnil Times;}{\\f1\\fnil Helvetica;}}"
                     "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\n";
    for (int run = 0; run < kRuns; ++run) {
        // The space after the control words ends the last of them; without it "\b" and "word"
        // would read as the one control word "\bword". The closing brace ends the run's
        // formatting, and every tenth run ends a paragraph, which makes 100 words each.
        rtf += "{\\f" + QByteArray::number(run % 2) + "\\fs24\\cf" + QByteArray::number(run % 2) +
               (run % 3 == 0 ? "\\b" : "") + " " + words(run) + (run % 10 == 9 ? "\\par " : "") + "}\n";
    }
    return rtf + "}";
}

QByteArray wordProcessorShape()
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
        "{\\f1\\fswiss\\fcharset0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"
        "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\f0\\fs24\\lang1033 \\snext0 Normal;}"
        "{\\s1\\ql\\keepn\\b\\f1\\fs32\\sbasedon0\\snext0 heading 1;}{\\*\\cs10 \\additive Default;}}"
        "{\\info{\\title Novel}{\\author Writer}}\n";
    for (int run = 0; run < kRuns; ++run) {
        // Paragraphs open at runs 0, 10, 20 and so on, taking heading style 1 and style 0 in turn;
        // the "\par" after run 9, 19, 29 closes them.
        if (run % 10 == 0)
            rtf += "\\pard\\plain \\s" + QByteArray::number(run % 20 == 0 ? 1 : 0) + "\\ql\\f0\\fs24 ";
        rtf += "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\f0\\fs24\\insrsid1234567" +
               QByteArray(run % 3 == 0 ? "\\b" : "") + " " + words(run) + "\\u8212\\'97 }";
        if (run % 50 == 0)
            rtf += "{\\*\\bkmkstart b" + QByteArray::number(run) + "}{\\*\\bkmkend b" +
                   QByteArray::number(run) + "}";
        if (run % 100 == 0)
            rtf += "{\\field{\\*\\fldinst HYPERLINK \"http://example.org\"}{\\fldrslt link}}";
        if (run % 10 == 9)
            rtf += "\\par\n";
    }
    return rtf + "}";
}

void readInto(benchmark::State &state, const QByteArray &rtf)
{
    // A fixed list keeps the result independent of the fonts on the machine. "Times New Roman"
    // from the second novel's font table is not in it.
    setInstalledFontsForTesting(
        {QStringLiteral("Times"), QStringLiteral("Helvetica"), QStringLiteral("Arial")});
    CollectingTarget target;
    for (auto _ : state) {
        // A new parser for each pass, so nothing carries over from the previous one.
        RtfParser parser;
        parser.setStopCheck([] { return false; });
        parser.Parse(rtf, &target);
        benchmark::DoNotOptimize(target.collected.size());
    }
    state.counters["MB"] = double(rtf.size()) / 1e6;
    state.counters["states"] = double(target.states);
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

void BM_ReadOurShape(benchmark::State &state)
{
    // The library may call this function several times while it settles the iteration count;
    // static keeps the novel from being rebuilt each time.
    static const QByteArray rtf = ourShape();
    readInto(state, rtf);
}

void BM_ReadWordProcessorShape(benchmark::State &state)
{
    static const QByteArray rtf = wordProcessorShape();
    readInto(state, rtf);
}

} // namespace

BENCHMARK(BM_ReadOurShape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWordProcessorShape)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
