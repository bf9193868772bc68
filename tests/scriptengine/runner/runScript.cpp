// run-script FILE: runs a script through the engine with the test host and prints
// the transcript. run-script --check FILE.rbs compares it with FILE.expected.
#include "scriptHarness.h"

#include "platform/regularFile.h"

#include <cstdio>
#include <QFile>

// Writes the text's UTF-8 bytes whole, a character 0 included.
static void writeText(const QString &text, FILE *to)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

static bool readText(const QString &path, QString *text)
{
    QFile f(path);
    if (!openRegularFile(f))
        return false;
    *text = QString::fromUtf8(f.readAll());
    return true;
}

int main(int argc, char **argv)
{
    const bool check = argc == 3 && QLatin1String(argv[1]) == QLatin1String("--check");
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: run-script [--check] FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    // A pipe or a device is refused as the program's own script readers
    // refuse it, so a run never waits on a pipe or reads a device without end.
    if (const QString refusal = notRegularFileMessage(path); !refusal.isEmpty()) {
        std::fprintf(stderr, "%s\n", refusal.toUtf8().constData());
        return 2;
    }
    QString source;
    if (!readText(path, &source)) {
        std::fprintf(stderr, "cannot read %s\n", argv[argc - 1]);
        return 2;
    }
    ScriptHarness harness;
    if (!check) {
        // Each line goes out as it happens, so a run that hangs or dies still shows how far it got.
        harness.onLine = [](const QString &line) {
            writeText(line + QLatin1Char('\n'), stdout);
            std::fflush(stdout);
        };
        harness.run(source);
        if (harness.out.isEmpty())
            writeText(QStringLiteral("\n"), stdout);
        return 0;
    }
    const QString transcript = harness.run(source);
    QString expectedPath = path;
    expectedPath.replace(QRegularExpression(QStringLiteral("\\.rbs$")), QStringLiteral(".expected"));
    QString expected;
    if (!readText(expectedPath, &expected)) {
        std::fprintf(stderr, "cannot read %s\n", expectedPath.toLocal8Bit().constData());
        return 2;
    }
    if (transcript == expected)
        return 0;
    writeText(QStringLiteral("--- expected\n") + expected + QStringLiteral("--- got\n") + transcript, stdout);
    return 1;
}
