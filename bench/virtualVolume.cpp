// A container volume with 16,000 entries in one folder, as a long document
// in the container format keeps its sections. Reading the file and walking
// every entry (each found again by its name for its size and bytes) must
// stay linear in the number of entries.
#include "support/appBench.h"

#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"
#include "platform/VirtualVolume.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

constexpr int kEntries = 16000;

const QByteArray &containerBytes()
{
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        std::shared_ptr<VirtualVolume> volume = VirtualVolume::create(dir.filePath(QStringLiteral("big.qv")));
        const FolderItem folder = volume->Root().Child(QStringLiteral("section_texts"));
        folder.CreateAsFolder();
        for (int i = 1; i <= kEntries; ++i) {
            std::unique_ptr<BinaryStream> out =
                folder.Child(QStringLiteral("%1.bin").arg(i)).CreateBinaryFile();
            out->Write(QByteArray("section text ") + QByteArray::number(i));
            out->Close();
        }
        return volume->toBytes();
    }();
    return bytes;
}

void BM_ParseVolume(benchmark::State &state)
{
    const QByteArray &bytes = containerBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(VirtualVolume::fromBytes(bytes));
}
BENCHMARK(BM_ParseVolume)->Unit(benchmark::kMillisecond);

void BM_WalkVolume(benchmark::State &state)
{
    const std::shared_ptr<VirtualVolume> volume = VirtualVolume::fromBytes(containerBytes());
    const FolderItem folder = volume->Root().Child(QStringLiteral("section_texts"));
    for (auto _ : state) {
        qint64 total = 0;
        const int count = folder.Count();
        for (int i = 1; i <= count; ++i) {
            const FolderItem entry = folder.Child(folder.Item(i)->Name());
            total += entry.Length();
            std::unique_ptr<BinaryStream> in = entry.OpenAsBinaryFile();
            total += in ? in->Read(int(entry.Length())).size() : 0;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_WalkVolume)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runAppBenchmarks<QCoreApplication>(argc, argv);
}
