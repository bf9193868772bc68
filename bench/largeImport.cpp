// Import File on the largest files a writer brings: 200 MB of plain text and
// 100 MB of RTF shaped as word processors write it (a group per run that
// resets and sets its formatting, "\u" with substitutes, bookmarks, fields,
// a paragraph every ten runs). Each row imports its file once into a new
// document, as the menu command does, the section shown. Both must stay
// linear in the file's size.
//
// Memory is measured from outside, on the same files: with
// QV_LARGE_IMPORT_DIR set, the files are written there and kept, and
//   /usr/bin/time -v build/tests/doc-dump --import $QV_LARGE_IMPORT_DIR/large.rtf
// gives the peak resident size of the whole import (within four times the
// file's size).
#include "support/documentBench.h"

#include "core/GlobalsModule.h"
#include "platform/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kTextBytes = 200LL * 1024 * 1024;
constexpr qint64 kRtfBytes = 100LL * 1024 * 1024;

QTemporaryDir *gTemporary = nullptr;
QString gFolder;

QString filePath(const char *name)
{
    return QDir(gFolder).filePath(QString::fromLatin1(name));
}

const char *const kWords[] = {"the",  "manuscript", "grows", "word",    "by",
                              "word", "until",      "a",     "chapter", "ends."};

void writeText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray line;
    qint64 written = 0;
    for (int n = 0; written < kTextBytes; ++n) {
        line.clear();
        for (int i = 0; i < 12; ++i) {
            line += kWords[(n + i) % 10];
            line += i == 11 ? '\n' : ' ';
        }
        if (n % 40 == 0)
            line += "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D\n";
        file.write(line);
        written += line.size();
    }
}

void writeRtf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\\deflang1033\n"
               "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}{\\f1\\fswiss\\fcharset0\\fprq2 "
               "Arial;}{\\f2\\fmodern\\fcharset0\\fprq1 Courier New;}}\n"
               "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green0\\blue255;}\n");
    qint64 written = 0;
    QByteArray chunk;
    for (int s = 1; written < kRtfBytes; ++s) {
        const QByteArray number = QByteArray::number(s);
        chunk = "{\\pard\\plain\\s1\\ql\\f1\\fs32\\b {\\*\\bkmkstart _Toc" + number + "}Chapter " + number +
                "{\\*\\bkmkend _Toc" + number + "}\\par}\n\\pard\\plain\\s0\\ql\\f0\\fs24 ";
        for (int r = 0; r < 100; ++r) {
            QByteArray text;
            for (int i = 0; i < 10; ++i) {
                const char *word = kWords[(r + i) % 10];
                text += i == 3 ? "\\u8220\\'93" + QByteArray(word) + "\\u8221\\'94 " : QByteArray(word) + ' ';
            }
            QByteArray format =
                "\\f" + QByteArray::number(r % 3) + "\\fs" + QByteArray::number(20 + 2 * (r % 5));
            if (r % 3 == 0)
                format += "\\b";
            if (r % 7 == 0)
                format += "\\i";
            format += "\\cf" + QByteArray::number(1 + r % 3);
            const QByteArray run = "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 " + format + " " + text + "}";
            if (r % 25 == 12)
                chunk += "{\\field{\\*\\fldinst {HYPERLINK \"https://example.org/" + QByteArray::number(r) +
                         "\" }}{\\fldrslt {\\cs15\\ul\\cf3 " + text + "}}}";
            else if (r % 20 == 5)
                chunk += "{\\*\\bkmkstart m" + QByteArray::number(r) + "}" + run + "{\\*\\bkmkend m" +
                         QByteArray::number(r) + "}";
            else
                chunk += run;
            if (r % 10 == 9)
                chunk += "\\par\n";
        }
        file.write(chunk);
        written += chunk.size();
    }
    file.write("}");
}

// Import File into a new document, the file chosen as the dialog gives it.
void importInto(benchmark::State &state, const QString &path)
{
    const qint64 bytes = QFileInfo(path).size();
    for (auto _ : state) {
        state.PauseTiming();
        docWindow *w = Window::create<docWindow>();
        state.ResumeTiming();
        const docWindow::ImportEnd end = w->importFile(FolderItem(path));
        state.PauseTiming();
        if (end != docWindow::ImportEnd::Added)
            state.SkipWithError("the file was not imported");
        w->closeWithoutAsking();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_ImportFileOf200MBOfText(benchmark::State &state)
{
    importInto(state, filePath("large.txt"));
}
BENCHMARK(BM_ImportFileOf200MBOfText)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportFileOf100MBOfRtf(benchmark::State &state)
{
    importInto(state, filePath("large.rtf"));
}
BENCHMARK(BM_ImportFileOf100MBOfRtf)->Unit(benchmark::kMillisecond)->Iterations(1);

void prepareFiles()
{
    gFolder = qEnvironmentVariable("QV_LARGE_IMPORT_DIR");
    if (gFolder.isEmpty()) {
        gTemporary = new QTemporaryDir;
        gFolder = gTemporary->path();
    }
    QDir().mkpath(gFolder);
    writeText(filePath("large.txt"));
    writeRtf(filePath("large.rtf"));
    gAutoName = true;
}

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv, prepareFiles, [] { delete gTemporary; });
}
