// The test runner's own output: the transcript line by line as the run goes,
// byte for byte.
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// Starts the run-script program as a child process and checks the bytes it writes and, where the
// run ends by itself, its exit code. Scripts go into a temporary directory owned by the test,
// which has to stay in scope until the child is done. writeScript's file object closes as it
// returns, so the source is flushed to disk before the child opens it.
QString writeScript(const QTemporaryDir &dir, const QByteArray &source)
{
    const QString path = dir.filePath(QStringLiteral("script.rbs"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(source);
    return path;
}

} // namespace

TEST(RunScript, PrintsTheTranscriptByteForByteWithACharacterZeroInside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = writeScript(
        dir, "Print \"a\" + Chr(0) + \"b\"\nPrint \"caf\xC3\xA9\"\nPrint Chr(0)\nPrint \"end\"\n");
    QProcess runner;
    runner.start(QStringLiteral(QV_RUN_SCRIPT), {script});
    ASSERT_TRUE(runner.waitForFinished(-1));
    EXPECT_EQ(runner.exitCode(), 0);
    // The length is explicit because a plain literal would end at the first zero byte: 4 bytes for
    // the first line, 6 for the second with its two-byte letter, 2 for the third and 4 for the
    // last make 16.
    EXPECT_EQ(runner.readAllStandardOutput(), QByteArray("a\0b\ncaf\xC3\xA9\n\0\nend\n", 16));
}

TEST(RunScript, ShowsEachLineBeforeTheRunEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = writeScript(dir, "Print \"first\"\nWhile True\nWend\n");
    QProcess runner;
    runner.start(QStringLiteral(QV_RUN_SCRIPT), {script});
    ASSERT_TRUE(runner.waitForStarted());
    QByteArray seen;
    // The script never ends, so this stops at the first line end, or when the child exits and
    // waitForReadyRead returns false.
    while (!seen.contains('\n') && runner.waitForReadyRead(-1))
        seen += runner.readAllStandardOutput();
    runner.kill();
    runner.waitForFinished();
    EXPECT_EQ(seen, QByteArray("first\n"));
}

TEST(RunScript, RefusesAPipeAndADeviceAsTheProgramsScriptReadersDo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("script.rbs"));
    // Nobody opens this pipe for writing, so a plain open for reading would block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct
    {
        QString path;
        QByteArray refusal;
    } cases[] = {
        {pipe, "\xE2\x80\x9Cscript.rbs\xE2\x80\x9D is a pipe, not a file.\n"},
        {QStringLiteral("/dev/zero"), "\xE2\x80\x9C"
                                      "zero\xE2\x80\x9D is a device, not a file.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QProcess runner;
        runner.start(QStringLiteral(QV_RUN_SCRIPT), {c.path});
        // A runner that waits on the pipe or reads the device is stopped here.
        ASSERT_TRUE(runner.waitForFinished(60000));
        EXPECT_EQ(runner.exitCode(), 2);
        EXPECT_EQ(runner.readAllStandardOutput(), QByteArray());
        EXPECT_EQ(runner.readAllStandardError(), c.refusal);
    }
}
