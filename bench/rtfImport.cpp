// RTF and text import and export on a manuscript of 1,000 sections of 1,000
// words in 100 runs each (1,000,000 words, 100,000 runs):
// - RTF import of what our writer makes of it, of what LibreOffice writes for
//   the same text (when it is installed), and of a file shaped as word
//   processors write RTF: a group per run, "\u" with substitutes, fields,
//   bookmarks, a stylesheet and an information group;
// - Export as Text of every section, and the import of what it wrote.
// Where a peer is installed, its time for the same file is a row of its own
// ("peer/..."), run once.
#include "support/documentBench.h"

#include "export/fileImport.h"
#include "platform/FolderItem.h"
#include "platform/Listbox.h"
#include "sections/RangeDialog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSections = 1000;

QTemporaryDir *gFolder = nullptr;
docWindow *gWindow = nullptr; // the document the imports read into
QByteArray gOurRtf;
QByteArray gWordProcessorRtf;
QByteArray gLibreOfficeRtf;
QString gOurWords;           // the words of the manuscript, as our text export has them
QString gWordProcessorWords; // the words of the generated file

QString filePath(const char *name)
{
    return gFolder->filePath(QString::fromLatin1(name));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void answerAllSections(const QString &path)
{
    answerRangeWithEverySection();
    ModalAnswers::pushPath(path);
}

// A file as word processors write one: every run a group of its own that
// sets its character formatting after resetting it, curly quotes as "\u"
// with a "\'hh" substitute under "\uc1", paragraphs in the "Normal" style of
// a stylesheet, a bookmark round every twentieth run and a hyperlink field
// for every twenty-fifth. The words are those of the bench manuscript.
QByteArray wordProcessorRtf(QString *plainWords)
{
    static const char *const words[] = {"the",  "manuscript", "grows", "word",    "by",
                                        "word", "until",      "a",     "chapter", "ends."};
    QByteArray rtf;
    rtf.reserve(40 * 1024 * 1024);
    QString plain;
    plain.reserve(7 * 1024 * 1024);
    rtf += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\\deflang1033\n"
           "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}{\\f1\\fswiss\\fcharset0\\fprq2 "
           "Arial;}{\\f2\\fmodern\\fcharset0\\fprq1 Courier New;}}\n"
           "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green0\\blue255;}\n"
           "{\\stylesheet{\\ql\\f0\\fs24 \\snext0 Normal;}{\\s1\\ql\\sb240\\sa60\\keepn\\f1\\fs32\\b "
           "\\sbasedon0\\snext0 heading 1;}{\\*\\cs10\\additive Default Paragraph Font;}{\\*\\cs15"
           "\\additive\\ul\\cf3\\sbasedon10 Hyperlink;}}\n"
           "{\\info{\\title The Manuscript}{\\author A. Writer}{\\creatim\\yr2026\\mo12\\dy27}}\n"
           "{\\*\\generator Bench Writer 1.0;}\\paperw12240\\paperh15840\\margl1440\\margr1440\\widowctrl\n";
    for (int s = 0; s < kSections; ++s) {
        const QByteArray number = QByteArray::number(s + 1);
        rtf += "{\\pard\\plain\\s1\\ql\\f1\\fs32\\b {\\*\\bkmkstart _Toc" + number + "}Chapter " + number +
               "{\\*\\bkmkend _Toc" + number + "}\\par}\n\\pard\\plain\\s0\\ql\\f0\\fs24 ";
        plain += QStringLiteral("Chapter %1\r").arg(s + 1);
        for (int r = 0; r < kRunsPerSection; ++r) {
            QByteArray text;
            QString textPlain;
            for (int i = 0; i < kWordsPerSection / kRunsPerSection; ++i) {
                const char *word = words[(r + i) % 10];
                if (i == 3) {
                    text += "\\u8220\\'93";
                    text += word;
                    text += "\\u8221\\'94 ";
                    textPlain += QStringLiteral("\u201C%1\u201D ").arg(QLatin1String(word));
                } else {
                    text += word;
                    text += ' ';
                    textPlain += QLatin1String(word) + QLatin1Char(' ');
                }
            }
            QByteArray format =
                "\\f" + QByteArray::number(r % 3) + "\\fs" + QByteArray::number(20 + 2 * (r % 5));
            if (r % 3 == 0)
                format += "\\b";
            if (r % 7 == 0)
                format += "\\i";
            format += "\\cf" + QByteArray::number(1 + r % 3) + "\\insrsid" + QByteArray::number(1000000 + r);
            const QByteArray run = "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 " + format + " " + text + "}";
            if (r % 25 == 12) {
                rtf += "{\\field{\\*\\fldinst {\\rtlch\\fcs1 \\af0 HYPERLINK \"https://example.org/" +
                       QByteArray::number(r) + "\" }}{\\fldrslt {\\cs15\\ul\\cf3 " + text + "}}}";
            } else if (r % 20 == 5) {
                const QByteArray mark = "mark" + number + "_" + QByteArray::number(r);
                rtf += "{\\*\\bkmkstart " + mark + "}" + run + "{\\*\\bkmkend " + mark + "}";
            } else {
                rtf += run;
            }
            plain += textPlain;
            if (r % 10 == 9) {
                rtf += "\\par\n";
                plain += QLatin1Char('\r');
            }
        }
    }
    rtf += "}";
    *plainWords = plain.simplified();
    return rtf;
}

// Reads RTF as Import File does, into the document's hidden field.
void importRtf(benchmark::State &state, const QByteArray &rtf, const QString &words)
{
    if (rtf.isEmpty()) {
        state.SkipWithError("no file to read");
        return;
    }
    StyledText read;
    for (auto _ : state) {
        read = readRtfInto(*gWindow, rtf);
        benchmark::DoNotOptimize(read.Length());
    }
    if (!words.isEmpty() && read.Text().simplified() != words)
        state.SkipWithError("the import lost text");
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
    state.counters["characters"] = double(read.Length());
}

void BM_RtfImportOfOurExport(benchmark::State &state)
{
    importRtf(state, gOurRtf, gOurWords);
}
BENCHMARK(BM_RtfImportOfOurExport)->Unit(benchmark::kMillisecond);

void BM_RtfImportOfWordProcessorShapedRtf(benchmark::State &state)
{
    importRtf(state, gWordProcessorRtf, gWordProcessorWords);
}
BENCHMARK(BM_RtfImportOfWordProcessorShapedRtf)->Unit(benchmark::kMillisecond);

void BM_RtfImportOfLibreOfficeRtf(benchmark::State &state)
{
    if (gLibreOfficeRtf.isEmpty()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    // Its text is its own: only that nothing fails is checked here.
    importRtf(state, gLibreOfficeRtf, {});
}
BENCHMARK(BM_RtfImportOfLibreOfficeRtf)->Unit(benchmark::kMillisecond);

void BM_TextExportOfAllSections(benchmark::State &state)
{
    docWindow *w = benchManuscript(kSections);
    w->topicsList->setListIndex(0);
    const QString path = filePath("export.txt");
    for (auto _ : state) {
        answerAllSections(path);
        w->_ExportasText_Action();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
    w->closeWithoutAsking();
}
BENCHMARK(BM_TextExportOfAllSections)->Unit(benchmark::kMillisecond);

void BM_TextImport(benchmark::State &state)
{
    const FolderItem file(filePath("ours.txt"));
    QString text;
    for (auto _ : state) {
        const ImportedText read = readNonRtfFile(file, QStringLiteral("Times"), 12);
        text = read.styled.Text();
        benchmark::DoNotOptimize(text.constData());
    }
    if (text.simplified() != gOurWords)
        state.SkipWithError("the import lost text");
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file.NativePath()).size());
}
BENCHMARK(BM_TextImport)->Unit(benchmark::kMillisecond);

// ---- The peers, each timed once on the same files.

QString gSoffice;
QString gAbiword;

bool runPeer(const QString &program, const QStringList &arguments, double *seconds = nullptr)
{
    QProcess peer;
    peer.setWorkingDirectory(gFolder->path());
    QElapsedTimer clock;
    clock.start();
    peer.start(program, arguments);
    const bool finished = peer.waitForFinished(600000);
    if (seconds)
        *seconds = double(clock.nsecsElapsed()) / 1e9;
    if (!finished)
        peer.kill();
    return finished && peer.exitStatus() == QProcess::NormalExit && peer.exitCode() == 0;
}

QStringList libreOfficeArguments(const QString &filter, const QString &file, const char *outdir)
{
    const QString profile = QUrl::fromLocalFile(filePath("lo-profile")).toString();
    return {"-env:UserInstallation=" + profile,
            QStringLiteral("--headless"),
            QStringLiteral("--convert-to"),
            filter,
            QStringLiteral("--outdir"),
            filePath(outdir),
            file};
}

void timePeer(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    if (program.isEmpty()) {
        state.SkipWithError("not installed");
        return;
    }
    for (auto _ : state) {
        double seconds = 0;
        if (!runPeer(program, arguments, &seconds)) {
            state.SkipWithError("the peer failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void registerPeers()
{
    const auto add = [](const char *name, const QString &program, const QStringList &arguments) {
        benchmark::RegisterBenchmark(name,
                                     [=](benchmark::State &state) { timePeer(state, program, arguments); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    add("peer/soffice_RtfImportOfOurExport", gSoffice,
        libreOfficeArguments(QStringLiteral("odt"), filePath("ours.rtf"), "peer-rtf"));
    add("peer/soffice_RtfImportOfWordProcessorShapedRtf", gSoffice,
        libreOfficeArguments(QStringLiteral("odt"), filePath("wordprocessor.rtf"), "peer-wp"));
    add("peer/soffice_RtfImportOfLibreOfficeRtf", gSoffice,
        libreOfficeArguments(QStringLiteral("odt"), filePath("lo/ours.rtf"), "peer-lo"));
    add("peer/soffice_RtfExport", gSoffice,
        libreOfficeArguments(QStringLiteral("rtf"), filePath("lo/ours.odt"), "peer-export"));
    add("peer/soffice_TextExport", gSoffice,
        libreOfficeArguments(QStringLiteral("txt:Text (encoded):UTF8"), filePath("lo/ours.odt"),
                             "peer-export"));
    add("peer/soffice_TextImport", gSoffice,
        libreOfficeArguments(QStringLiteral("odt"), filePath("ours.txt"), "peer-text"));
    add("peer/abiword_RtfImportOfOurExport", gAbiword,
        {QStringLiteral("--to=txt"), QStringLiteral("-o"), filePath("abiword.txt"), filePath("ours.rtf")});
}

// The files the benchmarks read, written once: our exports of the manuscript,
// the generated word-processor file, and LibreOffice's RTF of the same text.
void prepareFiles()
{
    gFolder = new QTemporaryDir;
    docWindow *w = benchManuscript(kSections);
    w->topicsList->setListIndex(0);
    answerAllSections(filePath("ours.rtf"));
    w->_ExportasRTFMenu_Action();
    answerAllSections(filePath("ours.txt"));
    w->_ExportasText_Action();
    w->closeWithoutAsking();
    gOurRtf = readAll(filePath("ours.rtf"));
    gOurWords = QString::fromUtf8(readAll(filePath("ours.txt"))).simplified();
    gWordProcessorRtf = wordProcessorRtf(&gWordProcessorWords);
    QFile generated(filePath("wordprocessor.rtf"));
    if (generated.open(QIODevice::WriteOnly))
        generated.write(gWordProcessorRtf);
    generated.close();
    gWindow = Window::create<docWindow>();

    gSoffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    gAbiword = QStandardPaths::findExecutable(QStringLiteral("abiword"));
    if (!gSoffice.isEmpty()) {
        // Its own RTF of our text, by way of its own format, which the
        // export row reads too; the profile is made here, outside the timing.
        if (runPeer(gSoffice, libreOfficeArguments(QStringLiteral("odt"), filePath("ours.rtf"), "lo")) &&
            runPeer(gSoffice, libreOfficeArguments(QStringLiteral("rtf"), filePath("lo/ours.odt"), "lo")))
            gLibreOfficeRtf = readAll(filePath("lo/ours.rtf"));
    }
    registerPeers();
}

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv, prepareFiles, [] {
        if (gWindow)
            gWindow->closeWithoutAsking();
        delete gFolder;
    });
}
