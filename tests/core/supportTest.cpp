/*
 * Checks where support files are looked for, which default template is chosen, when a version
 * counts as newer, and what the spelling start receives. The tests on files work in a TempHome,
 * make or remove folders below its Quovelle folder, and compare the paths that come back. A
 * returned path says where an item belongs and does not prove that it exists. Folders made in a
 * test stay for its later steps, so the order of those steps matters.
 */
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_support.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// The support folder's path below the data home, as returnSupportFileLocation
// should give it; "" for no item.
QString relative(const TempHome &home, const QString &key)
{
    const std::optional<FolderItem> item = returnSupportFileLocation(key);
    // A missing item becomes a text that no path in the tables equals, so it shows up as a failed
    // comparison.
    if (!item)
        return QStringLiteral("<nil>");
    // Relative to the data home, so the expected paths do not depend on where the temporary folder
    // lies.
    return QDir(home.dataHome()).relativeFilePath(item->NativePath());
}

TEST(support, LocationsFollowTheLayoutAndFallBackToAMissingParent)
{
    TempHome home;
    // No support folder: every key names the folder itself.
    for (const char *key : {"", "templates", "EnglishUS", "Extras"})
        EXPECT_EQ(relative(home, QString::fromUtf8(key)), QStringLiteral("Quovelle")) << key;
    EXPECT_TRUE(isMissingSupport());

    const QString root = home.dataHome() + QStringLiteral("/Quovelle");
    QDir().mkpath(root + QStringLiteral("/Dictionaries"));
    QDir().mkpath(root + QStringLiteral("/templates"));
    struct Case
    {
        const char *key;
        const char *expected;
    };
    // Just Dictionaries and templates exist here. An item in one of them gets its full path
    // although the file is absent; an item whose folder is missing gets that folder's path, as the
    // manual gives "Quovelle/Documentation". The dictionary keys gain ".txt", "default template"
    // matches in any case, and an unknown name is placed directly under the support folder.
    const Case cases[] = {
        {"", "Quovelle"},
        {"HTML Templates", "Quovelle/HTML Templates"},
        {"Glossaries", "Quovelle/Glossaries"},
        {"Default Template", "Quovelle/templates/Default Template"},
        {"default template", "Quovelle/templates/Default Template"},
        {"Unused Scripts", "Quovelle/Scripts"}, // Scripts is missing
        {"Quovelle Manual.pdf", "Quovelle/Documentation"},
        {"qvmanual_html", "Quovelle/Documentation"},
        {"EnglishUS", "Quovelle/Dictionaries/EnglishUS.txt"},
        {"EnglishUSdx", "Quovelle/Dictionaries/EnglishUSdx.txt"},
        {"userdictionary.txt", "Quovelle/Dictionaries/userdictionary.txt"},
        {"Extras", "Quovelle/Extras"},
        {"Nothing Here", "Quovelle/Nothing Here"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(relative(home, QString::fromUtf8(c.key)), QString::fromUtf8(c.expected)) << c.key;

    // With the folder made, a manual's key leads to the file itself and no longer stops at
    // Documentation.
    QDir().mkpath(root + QStringLiteral("/Documentation"));
    EXPECT_EQ(relative(home, QStringLiteral("Quovelle Scripting Manual.pdf")),
              QStringLiteral("Quovelle/Documentation/Quovelle Scripting Manual.pdf"));
    // Nothing was made on the way.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Extras")));
}

// The default template comes from the support folder's layout at every
// start: a path that a start without the folder left inside it gives way,
// a template the user chose elsewhere stays.
TEST(support, TheDefaultTemplateFollowsTheLayoutUnlessTheUserChoseOne)
{
    TempHome home;
    const QString root = home.dataHome() + QStringLiteral("/Quovelle");
    const QString layout = root + QStringLiteral("/templates/Default Template.qvx");
    // No folder exists yet, but the whole path is given, without the fallback that
    // returnSupportFileLocation makes.
    EXPECT_EQ(defaultTemplatePath(), layout);
    const QString chosenElsewhere = home.path() + QStringLiteral("/Mine.qvx");
    const QString chosenInside = root + QStringLiteral("/templates/Mine.qvx");

    struct Case
    {
        QString stored;
        bool supportMade;
        QString expected;
    };
    // The case without a support folder must come first, because the folders and Mine.qvx made for
    // the second case remain. Inside the support folder a stored path has to exist: Gone.qvx gives
    // way, Mine.qvx stays. The path elsewhere stays even though no file is made there.
    const Case cases[] = {
        {QString(), false, layout},
        {QString(), true, layout},
        {root + QStringLiteral("/Default Template.qvx"), true, layout},
        {root + QStringLiteral("/templates/Gone.qvx"), true, layout},
        {chosenElsewhere, true, chosenElsewhere},
        {chosenInside, true, chosenInside},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        if (c.supportMade) {
            QDir().mkpath(root + QStringLiteral("/templates"));
            // Opening for writing creates an empty file, which is enough as its presence is what
            // counts; the destructor closes it.
            QFile mine(chosenInside);
            ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        }
        gTemplate = c.stored;
        chooseDefaultTemplate();
        EXPECT_EQ(gTemplate, c.expected);
    }
    // The setting is global, so it is emptied for the tests that follow.
    gTemplate.clear();
}

TEST(support, MissingSupportLooksAtEveryMainFolderButExtras)
{
    TempHome home;
    const QString root = home.dataHome() + QStringLiteral("/Quovelle/");
    // Extras is left out, so the first check also shows that its absence does not count.
    const QStringList folders = {"Documentation", "Dictionaries", "HTML Templates",
                                 "templates",     "Glossaries",   "Scripts"};
    for (const QString &folder : folders)
        QDir().mkpath(root + folder);
    EXPECT_FALSE(isMissingSupport());
    for (const QString &folder : folders) {
        // One folder is taken away at a time and put back afterwards, so each answer depends on
        // that folder alone.
        QDir(root + folder).removeRecursively();
        EXPECT_TRUE(isMissingSupport()) << folder.toStdString();
        QDir().mkpath(root + folder);
    }
}

TEST(support, NewerVersionComparesMajorMinorBugInOrder)
{
    struct Case
    {
        const char *lastRun;
        int major, minor, bug;
        bool newer;
    };
    // Parts compare as numbers, so 10 is newer than 9, and the first differing part decides:
    // "1.6.0" is not older than 1.5.3 despite the smaller last part. A missing or unreadable part
    // counts as 0, which makes "1.x.2" equal to 1.0.2, and a fourth part is ignored.
    const Case cases[] = {
        {"1.5.3", 1, 5, 3, false}, {"1.5.2", 1, 5, 3, true},  {"1.4.9", 1, 5, 0, true},
        {"1.5.3", 1, 6, 0, true},  {"1.6.0", 1, 5, 3, false}, {"2.0.0", 1, 5, 3, false},
        {"1.5.3", 2, 0, 0, true},  {"1.5.9", 1, 5, 10, true}, {"1.5.10", 1, 5, 9, false},
        {"", 0, 0, 1, true},       {"", 0, 0, 0, false},      {"1", 1, 0, 1, true},
        {"1.x.2", 1, 0, 3, true},  {"junk", 0, 1, 0, true},   {"3.0.0.7", 3, 0, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isNewerVersion(QString::fromUtf8(c.lastRun), c.major, c.minor, c.bug), c.newer)
            << c.lastRun << " vs " << c.major << "." << c.minor << "." << c.bug;

    // The form without arguments compares two values shared by the whole process, so both are
    // saved here and put back at the end.
    const QString savedVersion = QCoreApplication::applicationVersion();
    const QString savedLast = gLastRunVersion;
    QCoreApplication::setApplicationVersion(QStringLiteral("1.6.0"));
    gLastRunVersion = QStringLiteral("1.5.3");
    EXPECT_TRUE(isNewerVersion());
    gLastRunVersion = QStringLiteral("1.6.0");
    EXPECT_FALSE(isNewerVersion());
    QCoreApplication::setApplicationVersion(savedVersion);
    gLastRunVersion = savedLast;
}

TEST(support, SpellingStartGetsTheThreeListsInOrder)
{
    TempHome home;
    // Without this folder the three keys would fall back to a folder, and the names below would
    // not be file names.
    QDir().mkpath(home.dataHome() + QStringLiteral("/Quovelle/Dictionaries"));
    QStringList seen;
    setSpellingStart([&](const SpellingFiles &files) {
        for (const auto &file : {files.wordList, files.phoneticIndex, files.userDictionary})
            seen << (file ? file->Name() : QStringLiteral("<nil>"));
    });
    const SpellingFiles files = initSpelling();
    // Drops the function that refers to the local list, and lets the last check run with no start
    // set.
    setSpellingStart({});
    EXPECT_EQ(seen, QStringList({"EnglishUS.txt", "EnglishUSdx.txt", "userdictionary.txt"}));
    ASSERT_TRUE(files.userDictionary);
    EXPECT_EQ(files.userDictionary->Name(), QStringLiteral("userdictionary.txt"));
    // Without a start handed over, the files are still found.
    EXPECT_TRUE(initSpelling().wordList.has_value());
}

TEST(support, DefaultTemplatesAndMemory)
{
    const QString toc = returnDefaultTemplate(QStringLiteral("TOC Template"));
    const QString page = returnDefaultTemplate(QStringLiteral("DOC Template"));
    // The closing brace counts: "{section}" is not found within "{sectiontext}", so the two checks
    // tell the templates apart.
    EXPECT_TRUE(toc.contains(QStringLiteral("{section}")));
    EXPECT_TRUE(page.contains(QStringLiteral("{sectiontext}")));
    // An unknown name gets the page template, not an empty text.
    EXPECT_EQ(returnDefaultTemplate(QStringLiteral("anything")), page);
    EXPECT_TRUE(enoughRAM(0, 0));
    EXPECT_TRUE(enoughRAM(2000000000, 192));
}

} // namespace
