// The Palm DOC export of every section of a manuscript of 1,000 sections of
// 1,000 words (combining and code stripping included), and the import of
// what it wrote, stored as we write it and compressed as other writers do.
// Where calibre is installed, its time for the same text is a row of its own
// ("peer/..."), run once.
#include "support/documentBench.h"

#include "export/palmDoc.h"
#include "platform/FolderItem.h"
#include "platform/Listbox.h"
#include "sections/RangeDialog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int kSections = 1000;

QTemporaryDir *gFolder = nullptr;

QString storedPath()
{
    return gFolder->filePath(QStringLiteral("Manuscript.doc"));
}

QString compressedPath()
{
    return gFolder->filePath(QStringLiteral("Compressed.pdb"));
}

uint32_t u16(const QByteArray &b, qsizetype at)
{
    return uint32_t(uchar(b[at])) << 8 | uchar(b[at + 1]);
}

uint32_t u32(const QByteArray &b, qsizetype at)
{
    return u16(b, at) << 16 | u16(b, at + 2);
}

void put32(QByteArray &b, qsizetype at, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + k] = char(v >> (24 - 8 * k));
}

// A small greedy compressor of one record: back-references of 3 to 10 bytes
// found through a hash of three bytes, a space and a letter in one byte, and
// the bytes a record cannot hold bare in runs of one.
QByteArray compressRecord(const QByteArray &record)
{
    const auto *in = reinterpret_cast<const unsigned char *>(record.constData());
    const qsizetype n = record.size();
    std::array<qsizetype, 4096> last;
    last.fill(-1);
    QByteArray out;
    qsizetype i = 0;
    while (i < n) {
        if (i + 3 <= n) {
            const unsigned h = (in[i] * 33u * 33u + in[i + 1] * 33u + in[i + 2]) & 4095u;
            const qsizetype candidate = last[h];
            last[h] = i;
            if (candidate >= 0 && i - candidate <= 2047) {
                qsizetype length = 0;
                while (length < 10 && i + length < n && in[candidate + length] == in[i + length])
                    ++length;
                if (length >= 3) {
                    const unsigned value = 0x8000u | unsigned(i - candidate) << 3 | unsigned(length - 3);
                    out.append(char(value >> 8)).append(char(value & 0xFF));
                    i += length;
                    continue;
                }
            }
        }
        const unsigned char b = in[i];
        if (b == ' ' && i + 1 < n && in[i + 1] >= 0x40 && in[i + 1] < 0x80) {
            out.append(char(in[i + 1] ^ 0x80));
            i += 2;
        } else if ((b >= 1 && b <= 8) || b >= 0x80) {
            out.append(char(1)).append(char(b));
            ++i;
        } else {
            out.append(char(b));
            ++i;
        }
    }
    return out;
}

// The stored database made compressed: each record on its own, record 0
// saying so and the record list moved to the new sizes.
QByteArray compressDatabase(const QByteArray &stored)
{
    const qsizetype count = u16(stored, 76);
    QByteArray out = stored.left(78 + 8 * count);
    QList<qsizetype> offsets;
    for (qsizetype r = 0; r < count; ++r)
        offsets.append(u32(stored, 78 + 8 * r));
    offsets.append(stored.size());
    for (qsizetype r = 0; r < count; ++r) {
        const QByteArray record = stored.mid(offsets[r], offsets[r + 1] - offsets[r]);
        put32(out, 78 + 8 * r, uint32_t(out.size()));
        if (r == 0) {
            QByteArray zero = record;
            zero[0] = 0;
            zero[1] = 2;
            out.append(zero);
        } else {
            out.append(compressRecord(record));
        }
    }
    return out;
}

void answerAllSections(const QString &path)
{
    answerRangeWithEverySection();
    ModalAnswers::pushPath(path);
}

void BM_PalmDocExport(benchmark::State &state)
{
    docWindow *w = benchManuscript(kSections);
    w->topicsList->setListIndex(0);
    for (auto _ : state) {
        answerAllSections(storedPath());
        w->_ExportasPalmDOC_Action();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(storedPath()).size());
    w->closeWithoutAsking();
}
BENCHMARK(BM_PalmDocExport)->Unit(benchmark::kMillisecond);

void importFile(benchmark::State &state, const QString &path, int64_t expected)
{
    qsizetype length = 0;
    for (auto _ : state) {
        const PalmDocContents read = readPalmDocFile(FolderItem(path));
        length = read.text.size();
        benchmark::DoNotOptimize(read.text.constData());
    }
    if (length != expected)
        state.SkipWithError("the import lost text");
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}

int64_t gTextLength = 0;

void BM_PalmDocImportStored(benchmark::State &state)
{
    importFile(state, storedPath(), gTextLength);
}
BENCHMARK(BM_PalmDocImportStored)->Unit(benchmark::kMillisecond);

void BM_PalmDocImportCompressed(benchmark::State &state)
{
    importFile(state, compressedPath(), gTextLength);
}
BENCHMARK(BM_PalmDocImportCompressed)->Unit(benchmark::kMillisecond);

// calibre's time for converting the file once.
void timeCalibre(benchmark::State &state, const QStringList &arguments)
{
    const QString calibre = QStandardPaths::findExecutable(QStringLiteral("ebook-convert"));
    if (calibre.isEmpty()) {
        state.SkipWithError("calibre is not installed");
        return;
    }
    for (auto _ : state) {
        QProcess peer;
        QElapsedTimer clock;
        clock.start();
        peer.start(calibre, arguments);
        if (!peer.waitForFinished(600000) || peer.exitCode() != 0) {
            peer.kill();
            const QByteArray said =
                peer.readAllStandardError().right(300) + peer.readAllStandardOutput().right(300);
            state.SkipWithError(("calibre failed: " + said).constData());
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

void registerPeers()
{
    const QString text = gFolder->filePath(QStringLiteral("Manuscript.txt"));
    const auto add = [](const char *name, const QStringList &arguments) {
        benchmark::RegisterBenchmark(name, [=](benchmark::State &state) { timeCalibre(state, arguments); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    add("peer/calibre_PalmDocExport",
        {text, gFolder->filePath(QStringLiteral("calibre.pdb")), QStringLiteral("--format=doc")});
    // calibre knows a database by the extension ".pdb" alone.
    const QString stored = gFolder->filePath(QStringLiteral("Stored.pdb"));
    QFile::copy(storedPath(), stored);
    add("peer/calibre_PalmDocImportStored",
        {stored, gFolder->filePath(QStringLiteral("calibre-stored.txt"))});
    add("peer/calibre_PalmDocImportCompressed",
        {compressedPath(), gFolder->filePath(QStringLiteral("calibre-compressed.txt"))});
}

// The files the imports read, written once by the export itself, and the
// text calibre's export starts from.
void prepareFiles()
{
    gFolder = new QTemporaryDir;
    docWindow *w = benchManuscript(kSections);
    w->topicsList->setListIndex(0);
    answerAllSections(storedPath());
    w->_ExportasPalmDOC_Action();
    w->closeWithoutAsking();
    QFile stored(storedPath());
    if (!stored.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = stored.readAll();
    gTextLength = u32(bytes, u32(bytes, 78) + 4);
    QFile compressed(compressedPath());
    if (compressed.open(QIODevice::WriteOnly))
        compressed.write(compressDatabase(bytes));
    QFile text(gFolder->filePath(QStringLiteral("Manuscript.txt")));
    if (text.open(QIODevice::WriteOnly))
        text.write(parsePalmDoc(bytes).text.replace(QLatin1Char('\r'), QLatin1Char('\n')).toUtf8());
    registerPeers();
}

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv, prepareFiles, [] { delete gFolder; });
}
