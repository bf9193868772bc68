// The manual as the program installs it: where the Help menu looks for the
// pages and the PDF, and brought up to date by every full installation,
// whatever an older copy left there.

#include "core/GlobalsModule_support.h"
#include "storage/installModule.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ManualInstall, AFullInstallationPutsTheCurrentManualWhereHelpLooks)
{
    TempHome home;
    runInstaller(QString(), QString(), true);

    const std::optional<FolderItem> pages = returnSupportFileLocation(QStringLiteral("qvmanual_html"));
    ASSERT_TRUE(pages && pages->Directory());
    const QString welcome = pages->NativePath() + QStringLiteral("/01-welcome.html");
    const QByteArray shipped = contentsOf(welcome);
    EXPECT_TRUE(shipped.contains("<title>Welcome to Quovelle</title>"));
    const std::optional<FolderItem> pdf = returnSupportFileLocation(QStringLiteral("Quovelle Manual.pdf"));
    ASSERT_TRUE(pdf && pdf->Exists());
    const QByteArray shippedPdf = contentsOf(pdf->NativePath());
    EXPECT_TRUE(shippedPdf.startsWith("%PDF"));

    // An older manual: a changed page, a page since dropped, an older PDF.
    const QString dropped = pages->NativePath() + QStringLiteral("/99-dropped.html");
    for (const QString &path : {welcome, dropped, pdf->NativePath()}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("old");
    }
    runInstaller(QString(), QString(), true);

    EXPECT_EQ(contentsOf(welcome), shipped);
    EXPECT_FALSE(QFileInfo::exists(dropped)) << "a page the manual no longer has would stay in its topics";
    EXPECT_EQ(contentsOf(pdf->NativePath()), shippedPdf);
}

} // namespace
