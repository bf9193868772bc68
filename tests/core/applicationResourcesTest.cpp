/*
 * Checks the accessors that hand out pictures, cursors, a sound and texts from the resource file.
 * An accessor reads its resource when first called and then returns what it holds until
 * releaseApplicationResources() drops it; resourceReadCount() shows the tests how many reads took
 * place. setResourceRoot() switches between the compiled-in resources, chosen by an empty path,
 * and a folder. What is already held survives such a switch, so the fixture both restores the root
 * and releases the resources around each test.
 */
#include "core/applicationResources.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_colors.h"
#include "platform/Dictionary.h"
#include "platform/MouseCursor.h"
#include "platform/Picture.h"
#include "platform/Resources.h"
#include "platform/RuntimeException.h"
#include "platform/Sound.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class ApplicationResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setResourceRoot({});
        releaseApplicationResources();
    }
    void TearDown() override
    {
        setResourceRoot({});
        releaseApplicationResources();
    }

    // A resource file of its own, holding only what the test writes.
    QString makeRoot(const QHash<QString, QByteArray> &files)
    {
        // The keys are paths relative to the root, such as "text/1004.txt". The folders come first
        // because QFile doesn't create them when it opens a file.
        for (auto it = files.begin(); it != files.end(); ++it) {
            const QString path = m_dir.filePath(it.key());
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            // An ASSERT can't be used here, since it returns without a value and this function
            // returns a QString.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(it.value());
        }
        QDir().mkpath(m_dir.path());
        return m_dir.path();
    }

    // The folder is deleted with the fixture, and each test gets a fixture of its own, so files
    // written by one test don't reach another.
    QTemporaryDir m_dir;
};

using PictureAccessor = std::shared_ptr<Picture> (*)();

TEST_F(ApplicationResources, TheProgramCarriesEveryResourceCompiledIn)
{
    // The test stops here if there is no resource file, because the accessors below would then
    // throw instead of returning nil.
    ASSERT_TRUE(hasResourceFile()) << "the compiled-in resources were not linked";
    const PictureAccessor pictures[] = {
        saveIcon,
        saveIconMask,
        openIcon,
        openIconMask,
        printIcon,
        printIconMask,
        capitalsIcon,
        capitalsIconMask,
        bulletsIcon,
        bulletsIconMask,
        statsIcon,
        statsIconMask,
        findIcon,
        findIconMask,
        bookmarkIcon,
        bookmarkIconMask,
        glossaryIcon,
        glossaryIconMask,
        textColorIcon,
        textColorIconMask,
        z1icon,
        z1iconmask,
        z2icon,
        z2iconmask,
        z3icon,
        z3iconmask,
        z4icon,
        z4iconmask,
        arrow,
        arrowmask,
        subarrow,
        subarrowmask,
        section1icon,
        section2icon,
        section3icon,
        section4icon,
        section5icon,
        section6icon,
        sectionIconMask,
        sectionBlueIconMask,
        AboutBoxNew,
        errordata,
        blockStartMarker,
        blockEndMarker,
        blockFoldedMarker,
        blockFoldedTrailMarker,
        bookmarksimg,
        plasticBack,
    };
    // A function pointer carries no readable name, so a failure reports the position in the table,
    // counted from 0: 2 means openIcon.
    for (size_t i = 0; i < std::size(pictures); ++i)
        EXPECT_NE(pictures[i](), nullptr) << "picture accessor " << i;
    EXPECT_NE(Click(), nullptr);
    EXPECT_NE(fingerCursor(), nullptr);
    EXPECT_NE(moveColumnCursor(), nullptr);
    EXPECT_TRUE(defaultdoc().contains(QLatin1String("{sectiontext}")));
    EXPECT_TRUE(defaulttoc().contains(QLatin1String("{section}")));
    // Colour icons and the HTML table are read without an accessor, from the same file.
    EXPECT_NE(resourceColorIcon(137), nullptr);
    EXPECT_FALSE(resourceText(QStringLiteral("TEXT"), 300).isEmpty());
}

TEST_F(ApplicationResources, TheColourListResourceBuildsTheColourTable)
{
    // With an empty list the colours come from text resource 1005, whose entries are separated by
    // tabs and have the name before the "#".
    buildColorList(QString());
    const QStringList entries = heldResourceText(1005).split(QLatin1Char('\t'));
    // Black is always first and never listed; every listed colour follows it.
    ASSERT_NE(gColorByName, nullptr);
    // This holds only while the names in the resource differ, as a dictionary keeps one entry for
    // each key.
    EXPECT_EQ(gColorByName->Count(), entries.size() + 1);
    EXPECT_EQ(gColorByName->Key(0).toString(), QStringLiteral("Black"));
    EXPECT_TRUE(gColorByName->HasKey(entries.first().section(QLatin1Char('#'), 0, 0)));
}

TEST_F(ApplicationResources, EachResourceIsReadOnceAndShared)
{
    struct Case
    {
        const char *name;
        std::function<const void *()> call;
    } cases[] = {
        {"saveIcon", [] { return static_cast<const void *>(saveIcon().get()); }},
        {"sectionBlueIconMask", [] { return static_cast<const void *>(sectionBlueIconMask().get()); }},
        {"fingerCursor", [] { return static_cast<const void *>(fingerCursor().get()); }},
        {"Click", [] { return static_cast<const void *>(Click().get()); }},
    };
    for (const Case &c : cases) {
        // Only the difference matters, so reads made earlier don't disturb the count. One call and
        // five repeats must add exactly 1.
        const int before = resourceReadCount();
        const void *first = c.call();
        ASSERT_NE(first, nullptr) << c.name;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.call(), first) << c.name;
        EXPECT_EQ(resourceReadCount(), before + 1) << c.name;
    }
    EXPECT_NE(saveIcon(), saveIconMask()) << "each accessor holds its own resource";
    const int before = resourceReadCount();
    releaseApplicationResources();
    saveIcon();
    EXPECT_EQ(resourceReadCount(), before + 1) << "after the finaliser the next call loads again";
}

TEST_F(ApplicationResources, AnEmptyTextIsHeldButAMissingPictureIsLookedUpAgain)
{
    // Text 1004 exists but is empty. Three calls cost one read, so whether a text is loaded can't
    // be judged by whether it is empty.
    setResourceRoot(makeRoot({{QStringLiteral("text/1004.txt"), QByteArray()}}));
    int before = resourceReadCount();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(laugh().isEmpty());
    EXPECT_EQ(resourceReadCount(), before + 1);

    // This root has no picture for openIcon(). Nil is not held, so each of the three calls looks
    // again and the count rises by 3.
    before = resourceReadCount();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(openIcon(), nullptr);
    EXPECT_EQ(resourceReadCount(), before + 3);
}

TEST_F(ApplicationResources, WithoutAResourceFileOnlyWhatIsHeldComesBack)
{
    // These two are loaded while the compiled-in resources are still in place; the accessors
    // expected to throw below must not have been called before the switch.
    const auto held = findIcon();
    const QString page = defaultdoc();
    ASSERT_NE(held, nullptr);
    // A root that doesn't exist counts as having no resource file. A held resource is returned
    // without needing one, while a first read throws, unlike a picture merely missing from an
    // existing root, which gives nil.
    setResourceRoot(m_dir.filePath(QStringLiteral("no such folder")));
    ASSERT_FALSE(hasResourceFile());
    EXPECT_EQ(findIcon(), held);
    EXPECT_EQ(defaultdoc(), page);
    EXPECT_THROW(printIcon(), NilObjectException);
    EXPECT_THROW(moveColumnCursor(), NilObjectException);
    EXPECT_THROW(Click(), NilObjectException);
    EXPECT_THROW(defaulttoc(), NilObjectException);
    // The failed text was not marked as loaded: with the file back it is read.
    setResourceRoot({});
    EXPECT_FALSE(defaulttoc().isEmpty());
}

} // namespace
