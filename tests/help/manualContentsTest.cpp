// The manual's table of contents, as the help window lists it and the PDF
// manual prints it: the committed tree of titles is what the folder's order
// of file names must give, and the PDF holds every page.

#include "manualFolder.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kManual = manual::folderPath(QStringLiteral("qvmanual_html"));

// One title a line, a child's indented by two blanks.
QString contentsTree(const std::vector<manual::Topic> &topics)
{
    QString tree;
    for (const manual::Topic &topic : topics)
        tree += (topic.child ? QLatin1String("  ") : QLatin1String("")) + topic.title + QLatin1Char('\n');
    return tree;
}

TEST(ManualContents, FolderGivesTheIntendedTopicTree)
{
    const QString expected = manual::readUtf8(QStringLiteral(QV_MANUAL_DATA "/manual-contents.txt"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(contentsTree(manual::topicsOf(kManual)).toStdString(), expected.toStdString());
}

TEST(ManualContents, EachPdfManualHoldsEveryPageTitle)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const struct
    {
        const char *folder, *title;
    } manuals[] = {{"qvmanual_html", "Quovelle Manual"}, {"qvscripting_html", "Quovelle Scripting Manual"}};
    for (const auto &m : manuals) {
        SCOPED_TRACE(m.title);
        const QString pdf =
            QStringLiteral(QV_PACKAGED_DIR "/") + QString::fromLatin1(m.title) + QStringLiteral(".pdf");
        ASSERT_TRUE(QFileInfo::exists(pdf)) << "the build makes " << pdf.toStdString();
        QProcess run;
        run.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(run.waitForFinished(-1));
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        // Ligatures the PDF font draws (fi, fl) come back as one character.
        const QString output =
            QString::fromUtf8(run.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        const std::vector<manual::Topic> topics =
            manual::topicsOf(manual::folderPath(QString::fromLatin1(m.folder)));

        // The first sheet is the contents: the manual's name, then the titles in
        // topic order.
        QStringList contents;
        for (const QString &line : output.section(QLatin1Char('\f'), 0, 0).split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                contents << line.trimmed();
        }
        QStringList expected = {QString::fromLatin1(m.title), QStringLiteral("Contents")};
        for (const manual::Topic &topic : topics)
            expected << topic.title;
        // A page number may end the sheet.
        if (contents.size() == expected.size() + 1)
            contents.removeLast();
        EXPECT_EQ(contents.join(QLatin1Char('\n')).toStdString(),
                  expected.join(QLatin1Char('\n')).toStdString());

        // Then every page under its own title.
        const QString pages = output.section(QLatin1Char('\f'), 1).simplified();
        for (const manual::Topic &topic : topics)
            EXPECT_TRUE(pages.contains(topic.title)) << topic.title.toStdString();
    }
}

} // namespace
