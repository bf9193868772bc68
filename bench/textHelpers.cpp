// Loading a document decodes about a megabyte of wrapped Base64 and turns
// its line ends into paragraph ends, so both helpers are measured on 1 MB.
#include "platform/Base64.h"
#include "platform/textFunctions.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kInputSize = 1 << 20;

QByteArray sampleBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = char(state >> 16);
    }
    return bytes;
}

void BM_DecodeBase64Wrapped(benchmark::State &state)
{
    // 1 MB of Base64 text, wrapped as files store it.
    const QString text = EncodeBase64(sampleBytes(kInputSize / 4 * 3), 76);
    for (auto _ : state) {
        bool ok = false;
        benchmark::DoNotOptimize(DecodeBase64(text, &ok));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_DecodeBase64Wrapped)->Unit(benchmark::kMillisecond);

QString sampleLines()
{
    const QString endings[] = {"\r\n", "\n", "\r", "\n\r"};
    QString text;
    text.reserve(kInputSize + 2);
    int line = 0;
    while (text.size() < kInputSize) {
        text.append(QStringLiteral("The quick brown fox jumps over the lazy dog, again"));
        text.append(endings[line++ % 4]);
    }
    return text;
}

void BM_ReplaceLineEndings(benchmark::State &state)
{
    const QString text = sampleLines();
    const QString lineEnd = state.range(0) == 1 ? QStringLiteral("\r") : QStringLiteral("\r\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReplaceLineEndings(text, lineEnd));
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_ReplaceLineEndings)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
