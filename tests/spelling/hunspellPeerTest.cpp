/*
 * Runs the external hunspell over a prose sample and asks our checker, with the lists the
 * installer puts in place, about each word hunspell accepted. The test is skipped where hunspell
 * or its en_US dictionary is absent, and passes while fewer than 2% of the distinct words are
 * rejected.
 */
#include "core/GlobalsModule_support.h"
#include "platform/ModalAnswers.h"
#include "spelling/spellingModule.h"
#include "storage/installModule.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

namespace {

// The words of the committed prose sample that hunspell's en_US accepts are
// nearly all accepted by our checker with the shipped lists too, so the
// generated list has kept its inflections and possessives.
TEST(HunspellPeerTest, TheShippedListsAcceptWhatHunspellAccepts)
{
    const QString hunspell = QStandardPaths::findExecutable("hunspell");
    if (hunspell.isEmpty() || !QFile::exists("/usr/share/hunspell/en_US.dic"))
        GTEST_SKIP() << "hunspell with en_US is not installed";
    QFile sample(QStringLiteral(QV_SPELLING_DATA "/prose.txt"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray text = sample.readAll();

    QProcess process;
    process.start(hunspell, {"-d", "en_US", "-i", "utf-8", "-G"});
    ASSERT_TRUE(process.waitForStarted());
    process.write(text);
    // hunspell reads until its input ends; without this the unlimited wait below would never
    // return.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(-1));
    QSet<QString> accepted;
    for (const QString &word :
         QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        accepted.insert(word.trimmed());
    ASSERT_GT(accepted.size(), 150) << "the sample is a few hundred words of prose";

    TempHome home;
    ModalAnswers::setTestMode(true);
    runInstaller(QString(), QString(), true);
    spellingModule::registerSpellingStart();
    initSpelling();
    setSpellingStart({});
    // Without lists nearly every word would be rejected, and the count would say nothing about
    // their content.
    ASSERT_TRUE(spellingModule::mainListsLoaded());
    QStringList rejected;
    for (const QString &word : std::as_const(accepted)) {
        if (!spellingModule::checkWord(word, false, false))
            rejected << word;
    }
    spellingModule::resetSpelling();
    // With 200 accepted words 3 may be rejected, as 150 is below 200; 4 would fail.
    EXPECT_LT(rejected.size() * 50, accepted.size()) << "rejected: " << rejected.join(' ').toStdString();
}

} // namespace
