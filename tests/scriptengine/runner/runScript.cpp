// run-script FILE: runs a script through the engine with the test host and prints
// the transcript. run-script --check FILE.rbs compares it with FILE.expected.
#include "scriptHarness.h"

#include <cstdio>
#include <QFile>

static bool readText(const QString &path, QString *text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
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
    QString source;
    if (!readText(path, &source)) {
        std::fprintf(stderr, "cannot read %s\n", argv[argc - 1]);
        return 2;
    }
    ScriptHarness harness;
    const QString transcript = harness.run(source);
    if (!check) {
        std::fputs(transcript.toUtf8().constData(), stdout);
        return 0;
    }
    QString expectedPath = path;
    expectedPath.replace(QRegularExpression(QStringLiteral("\\.rbs$")), QStringLiteral(".expected"));
    QString expected;
    if (!readText(expectedPath, &expected)) {
        std::fprintf(stderr, "cannot read %s\n", expectedPath.toLocal8Bit().constData());
        return 2;
    }
    if (transcript == expected)
        return 0;
    std::printf("--- expected\n%s--- got\n%s", expected.toUtf8().constData(),
                transcript.toUtf8().constData());
    return 1;
}
