/*
 * Runs the installer on small packages built in memory and on the package the program ships, and
 * compares the support folder with what should be there. A list of items becomes a volume, then
 * Base64 text, which the installer unpacks below a temporary home. Most expectations turn on the
 * "#" before a name, which marks an item to be replaced and is dropped on installation, and on
 * whether the installation is full or partial. The later tests cover links, the temporary folder,
 * damaged packages and how long the shipped package is held.
 */
#include "storage/installModule.h"

#include "core/applicationResources.h"
#include "core/DocumentModel.h"
#include "core/GlobalsModule_support.h"
#include "core/styleClass.h"
#include "core/TextClass.h"
#include "platform/Base64.h"
#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"
#include "platform/Resources.h"
#include "platform/RuntimeException.h"
#include "platform/VirtualVolume.h"
#include "storage/documentHost.h"
#include "storage/fileModule.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// One item of a test package: a path below the root ("/" between folders),
// a folder when it ends in "/".
struct Packed
{
    // Read as UTF-8, so names outside ASCII can be given as escaped bytes.
    const char *path;
    // Not used for a folder. The text ends at its first zero byte, so binary content cannot be
    // given this way.
    const char *bytes;
    // Null leaves the creator unset.
    const char *creator = nullptr;
};

// Builds the volume as a real file in a temporary folder and returns its bytes in the Base64 form
// that runInstaller takes. The folder vanishes on return, by which time the bytes are already in
// the result.
QString packageOf(const std::vector<Packed> &items)
{
    QTemporaryDir dir;
    const std::shared_ptr<VirtualVolume> volume = VirtualVolume::create(dir.filePath("package.vv"));
    EXPECT_NE(volume, nullptr);
    for (const Packed &packed : items) {
        const QString path = QString::fromUtf8(packed.path);
        FolderItem item = volume->Root();
        // Skipping empty parts keeps the slash at the end of "Documentation/" from yielding a
        // nameless child.
        const QStringList parts = path.split('/', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            item = item.Child(parts.at(i));
            // All parts but the last are folders, and the last is one too if the path ends in a
            // slash. "Scripts/#library.qvsc" makes the folder Scripts and leaves the file to the
            // code below; "Scripts/Unused Scripts/" makes two folders. Scripts is asked for again
            // by several items, so making a folder that exists must succeed.
            if (i + 1 < parts.size() || path.endsWith('/')) {
                EXPECT_TRUE(item.CreateAsFolder()) << packed.path;
            }
        }
        if (!path.endsWith('/')) {
            std::unique_ptr<BinaryStream> out = item.CreateBinaryFile();
            EXPECT_NE(out, nullptr) << packed.path;
            out->Write(QByteArray(packed.bytes));
            // The stream is closed before the creator is set and before the volume's bytes are
            // taken, so the content is complete by then.
            EXPECT_TRUE(out->Close());
            if (packed.creator) {
                EXPECT_TRUE(item.setMacCreator(QString::fromLatin1(packed.creator)));
            }
        }
    }
    // Lines of 76 characters, so the installer's decoder also has to cope with line breaks.
    return EncodeBase64(volume->toBytes(), 76);
}

// Nothing means that the file could not be opened; an empty file gives empty bytes, which is a
// different result.
std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Makes the folders on the way and replaces whatever the file held, so a test can plant a file
// anywhere.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    file.write(bytes);
}

// The support folder's state: the bytes of a file, or nothing.
std::optional<QByteArray> state(const QString &path)
{
    // A folder counts as nothing, so tests that expect one ask for it directly. Links are
    // followed, so a link to a file gives the bytes of the file it names.
    if (!QFileInfo::exists(path) || QFileInfo(path).isDir())
        return std::nullopt;
    return readFile(path);
}

// Has an item for each rule: marked files in folders, a marked folder, a file with two marks at
// the root, empty folders, hidden files at both levels and plain files. The tests name these paths
// without their first "#".
const std::vector<Packed> kPackage = {
    {"Dictionaries/#EnglishUS.txt", "words"},
    {"Documentation/", ""},
    {"Glossaries/Common.txt", "#glossaryitem btw\tby the way"},
    {"HTML Templates/default-doc.html", "<html>"},
    {"Scripts/#library.qvsc", "library v1"},
    {"Scripts/.hidden.qvsc", "hidden"},
    {"Scripts/Unused Scripts/", ""},
    {"templates/Default Template.qvx", "template v1"},
    {"templates/other.qvx", "other v1"},
    {"#Extras/x.txt", "x"},
    {"##odd.txt", "odd"},
    {".hidden", "hidden"},
};

class InstallerTest : public ::testing::Test
{
protected:
    // The flag is global and runInstaller sets it, so it is reset here lest one test see the value
    // another left.
    void SetUp() override { isFullinstall = false; }

    // The support folder lies in the data folder of the temporary home. Without a path this is the
    // folder itself, with no slash at the end.
    QString support(const QString &path = {}) const
    {
        const QString root = home.dataHome() + "/Quovelle";
        return path.isEmpty() ? root : root + '/' + path;
    }
    // full says whether folders that already exist are gone through; a partial installation passes
    // over them unless they are marked.
    void install(bool full, const std::vector<Packed> &items = kPackage)
    {
        runInstaller(packageOf(items), QStringLiteral("Quovelle"), full);
    }

    // Belongs to the fixture, so each test begins with a home of its own and no support folder.
    TempHome home;
};

TEST_F(InstallerTest, AFirstInstallationUnpacksTheVisibleTreeWithoutTheMarks)
{
    install(true);

    EXPECT_TRUE(isFullinstall);
    EXPECT_FALSE(isMissingSupport());
    struct Case
    {
        const char *path;
        const char *bytes; // nullptr: absent
    };
    // Absent names matter as much as present ones: a file left under its marked name, or stripped
    // of both marks, would otherwise go unnoticed. "##odd.txt" has to arrive as "#odd.txt", not as
    // "odd.txt".
    const Case cases[] = {
        {"Dictionaries/EnglishUS.txt", "words"},
        {"Glossaries/Common.txt", "#glossaryitem btw\tby the way"},
        {"HTML Templates/default-doc.html", "<html>"},
        {"Scripts/library.qvsc", "library v1"},
        {"templates/Default Template.qvx", "template v1"},
        {"Extras/x.txt", "x"},
        // Only the first "#" is the mark.
        {"#odd.txt", "odd"},
        {"odd.txt", nullptr},
        {"Scripts/#library.qvsc", nullptr},
        {"Dictionaries/#EnglishUS.txt", nullptr},
        // Hidden items are no part of the package.
        {"Scripts/.hidden.qvsc", nullptr},
        {".hidden", nullptr},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.path);
        const std::optional<QByteArray> found = state(support(test.path));
        if (test.bytes)
            EXPECT_EQ(found, QByteArray(test.bytes));
        else
            EXPECT_EQ(found, std::nullopt);
    }
    // Empty folders are installed too. Since state gives nothing for a folder, they are checked by
    // themselves.
    EXPECT_TRUE(QFileInfo(support("Scripts/Unused Scripts")).isDir());
    EXPECT_TRUE(QFileInfo(support("Documentation")).isDir());
    EXPECT_TRUE(QDir(support("Documentation")).isEmpty());
}

TEST_F(InstallerTest, InstalledFilesKeepTheirCreatorAndLeaveNoTemporariesBehind)
{
    std::vector<Packed> items = kPackage;
    items.push_back({"Scripts/#Word Count.qvsc", "count v1", "QVLE"});
    // The emoji takes four bytes in UTF-8 and two code units in a QString, so a name or content
    // cut or converted by single characters would show here.
    items.push_back({"Glossaries/Emoji \xF0\x9F\x98\x80.txt", "#glossaryitem ok\t\xF0\x9F\x91\x8D", "TEXT"});
    // A fresh install, then a refresh that replaces the marked script.
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "first" : "refresh");
        install(full, items);
        EXPECT_EQ(FolderItem(support("Scripts/Word Count.qvsc")).MacCreator(), "QVLE");
        const QString emoji = support(QString::fromUtf8("Glossaries/Emoji \xF0\x9F\x98\x80.txt"));
        // A .txt file without a stored creator would take ttxt from its extension, so TEXT can
        // only come from the package.
        EXPECT_EQ(FolderItem(emoji).MacCreator(), "TEXT");
        EXPECT_EQ(state(emoji), QByteArray("#glossaryitem ok\t\xF0\x9F\x91\x8D"));
        EXPECT_EQ(state(support("templates/other.qvx")), QByteArray("other v1"));
        // Every file was written whole beside its name and then renamed.
        QStringList leftovers;
        // Hidden and system entries are included so that a temporary file with a dot before its
        // name would be found as well.
        for (QDirIterator it(support(), QDir::Files | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            if (path.endsWith(".tmp"))
                leftovers << path;
        }
        EXPECT_TRUE(leftovers.isEmpty()) << qPrintable(leftovers.join('\n'));
    }
}

TEST_F(InstallerTest, ARefreshKeepsTheUsersFilesAndReplacesOnlyMarkedItems)
{
    // The full installation gives a known state, and the lines after it make the changes a user
    // might: edited files, files added and removed, and a whole folder deleted.
    install(true);
    writeFile(support("Scripts/user.qvsc"), "mine");
    writeFile(support("Scripts/library.qvsc"), "edited library");
    writeFile(support("Extras/user.txt"), "mine");
    writeFile(support("templates/Default Template.qvx"), "edited template");
    writeFile(support("Glossaries/mine.txt"), "mine");
    writeFile(support("#odd.txt"), "edited odd");
    QFile::remove(support("templates/other.qvx"));
    QDir(support("Dictionaries")).removeRecursively();
    // The deleted Dictionaries folder is what makes support count as missing.
    ASSERT_TRUE(isMissingSupport());

    struct Case
    {
        const char *path;
        const char *afterPartial; // nullptr: absent
        const char *afterFull;
    };
    // The second column builds on the first, as the full installation runs on what the partial one
    // left. templates/other.qvx is still absent after the partial run, because its folder exists
    // and is passed over, and comes back with the full one.
    const Case cases[] = {
        // The missing folder comes back whole.
        {"Dictionaries/EnglishUS.txt", "words", "words"},
        // A folder that is there is gone through in full installations only.
        {"Scripts/library.qvsc", "edited library", "library v1"},
        {"templates/other.qvx", nullptr, "other v1"},
        // Unmarked items of the user's are never replaced.
        {"templates/Default Template.qvx", "edited template", "edited template"},
        {"Scripts/user.qvsc", "mine", "mine"},
        {"Glossaries/mine.txt", "mine", "mine"},
        // A marked folder is replaced whole every time, with what the user
        // put in it; a marked file at the root whenever the installer runs.
        {"Extras/user.txt", nullptr, nullptr},
        {"Extras/x.txt", "x", "x"},
        {"#odd.txt", "odd", "odd"},
    };
    install(false);
    EXPECT_FALSE(isFullinstall);
    // Support counts as complete although templates/other.qvx is still absent, so this check does
    // not look for every file of the package.
    EXPECT_FALSE(isMissingSupport());
    for (const Case &test : cases) {
        SCOPED_TRACE(std::string("partial: ") + test.path);
        // A null pointer has to become nothing here, since a QByteArray made from it would be
        // empty bytes and stand for an existing empty file.
        const std::optional<QByteArray> expected =
            test.afterPartial ? std::optional(QByteArray(test.afterPartial)) : std::nullopt;
        EXPECT_EQ(state(support(test.path)), expected);
    }
    install(true);
    for (const Case &test : cases) {
        SCOPED_TRACE(std::string("full: ") + test.path);
        const std::optional<QByteArray> expected =
            test.afterFull ? std::optional(QByteArray(test.afterFull)) : std::nullopt;
        EXPECT_EQ(state(support(test.path)), expected);
    }
}

// Were a link followed when its item is replaced, the deletion or the new content would land in
// the outside folder. The test therefore checks both sides: what lies outside is unchanged, and
// the support folder holds real items again.
TEST_F(InstallerTest, ReplacingAMarkedItemRemovesALinkNeverWhatItNames)
{
    install(true);
    QTemporaryDir outside;
    writeFile(outside.filePath("keep.txt"), "keep");
    writeFile(outside.filePath("folder/keep.txt"), "keep");
    // A marked folder that is a link, a link inside a marked folder and a
    // marked file that is a link.
    QDir(support("Extras")).removeRecursively();
    // The first argument is the target and the second the link. A link cannot be made over an
    // existing name, so the real folder was removed first.
    ASSERT_TRUE(QFile::link(outside.filePath("folder"), support("Extras")));
    QFile::remove(support("Scripts/library.qvsc"));
    ASSERT_TRUE(QFile::link(outside.filePath("keep.txt"), support("Scripts/library.qvsc")));
    const std::vector<Packed> withLinkInside = [] {
        std::vector<Packed> items = kPackage;
        items.push_back({"#Help/page.html", "help"});
        return items;
    }();
    // This run replaces the first two links and brings in the Help folder, which must exist before
    // a link can be put inside it. The next run then meets that link while it replaces Help whole.
    install(true, withLinkInside);
    ASSERT_TRUE(QFile::link(outside.path(), support("Help/outside")));

    install(true, withLinkInside);

    EXPECT_EQ(readFile(outside.filePath("keep.txt")), QByteArray("keep"));
    EXPECT_EQ(readFile(outside.filePath("folder/keep.txt")), QByteArray("keep"));
    // The listing would also show an item added at the top of the outside folder, which the two
    // content checks cannot.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList({"folder", "keep.txt"}));
    // The content is read through links, so it alone could not prove that the link is gone.
    EXPECT_FALSE(QFileInfo(support("Extras")).isSymLink());
    EXPECT_EQ(state(support("Extras/x.txt")), QByteArray("x"));
    EXPECT_FALSE(QFileInfo(support("Scripts/library.qvsc")).isSymLink());
    EXPECT_EQ(state(support("Scripts/library.qvsc")), QByteArray("library v1"));
    EXPECT_FALSE(QFileInfo::exists(support("Help/outside")));
    EXPECT_EQ(state(support("Help/page.html")), QByteArray("help"));
}

TEST_F(InstallerTest, TheSharedTemporaryFolderIsNeitherReadNorCleared)
{
    // Names another user could plant in the shared temporary folder.
    QTemporaryDir shared;
    // Null if the variable was not set, which differs from set but empty; the restoring code below
    // relies on this.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    // Qt takes its temporary folder from this variable on Unix. The folder in which packageOf
    // builds the volume lies in here too, and must be gone again when the listing is made.
    qputenv("TMPDIR", shared.path().toLocal8Bit());
    writeFile(shared.filePath("Quovelle/Scripts/planted.qvsc"), "planted");
    writeFile(shared.filePath("Quovelle install files.vv"), "planted");

    install(true);
    // Restored before the checks, as the environment belongs to the whole process and later tests
    // would otherwise use a folder that no longer exists.
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);

    EXPECT_EQ(readFile(shared.filePath("Quovelle/Scripts/planted.qvsc")), QByteArray("planted"));
    EXPECT_EQ(readFile(shared.filePath("Quovelle install files.vv")), QByteArray("planted"));
    // The installer's own work folder is gone again.
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList({"Quovelle", "Quovelle install files.vv"}));
    // Had the installer unpacked into the planted folder and copied from there, the planted script
    // would have come along.
    EXPECT_FALSE(QFileInfo::exists(support("Scripts/planted.qvsc")));
    EXPECT_EQ(state(support("Scripts/library.qvsc")), QByteArray("library v1"));
}

TEST_F(InstallerTest, ADamagedPackageStopsBeforeTheSupportFolderIsTouched)
{
    // The first text decodes well and then proves to be no volume; the second fails as Base64.
    // Both must end in the same exception.
    const QString broken = EncodeBase64(QByteArray("VFSv not a volume"));
    for (const QString &package : {broken, QStringLiteral("*** not Base64 ***")}) {
        SCOPED_TRACE(qPrintable(package));
        EXPECT_THROW(runInstaller(package, QStringLiteral("Quovelle"), true), NilObjectException);
        // The home is new, so the folder can exist only if the installer made it. Package and
        // volume are thus checked before the first write.
        EXPECT_FALSE(QFileInfo::exists(support()));
    }
}

// Checks the shipped package first as a volume and then as installed files. None of its top names
// bears the mark, so no folder at the top is replaced whole over a user's files.
TEST_F(InstallerTest, TheProgramsPackageHoldsTheSupportFolder)
{
    bool ok = false;
    const QByteArray bytes = DecodeBase64(installationpackagebin(), &ok);
    ASSERT_TRUE(ok);
    QString error;
    const std::shared_ptr<VirtualVolume> volume = VirtualVolume::fromBytes(bytes, &error);
    ASSERT_NE(volume, nullptr) << qPrintable(error);
    const FolderItem root = volume->Root();
    QStringList names;
    // Items count from 1 up to and including Count.
    for (int i = 1; i <= root.Count(); ++i)
        names << root.Item(i)->Name();
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, QStringList({"Dictionaries", "Documentation", "Extras", "Glossaries", "HTML Templates",
                                  "Scripts", "templates"}));
    EXPECT_TRUE(root.Child("Scripts").Child("Unused Scripts").Directory());

    // Installed, it is what the rest of the program looks for.
    runInstaller(QString(), QString(), true);
    EXPECT_FALSE(isMissingSupport());
    // The program holds the same page as a text of its own, and the two must agree byte for byte:
    // a change to one has to be made to the other.
    EXPECT_EQ(readFile(support("HTML Templates/default-doc.html")), defaultdoc().toUtf8());
    EXPECT_EQ(readFile(support("HTML Templates/default-toc.html")), defaulttoc().toUtf8());
    // The dictionary is found by its bare name, without folder or extension.
    const std::optional<QByteArray> words = readFile(returnSupportFileLocation("EnglishUS")->NativePath());
    ASSERT_TRUE(words);
    // A lower bound, not the exact number, so words may be added while a truncated list still
    // fails.
    EXPECT_GT(words->count('\n'), 50000);
    // A word and its phonetic code a line, each word once whatever its case,
    // in lower case where the source has that spelling.
    EXPECT_TRUE(words->contains("\nwriter\tW969\n"));
    // The line break before and the tab after tie the search to a whole entry; a longer word that
    // contains "bill" does not count.
    EXPECT_TRUE(words->contains("\nbill\tB7\n"));
    EXPECT_FALSE(words->contains("\nBill\t"));
    EXPECT_FALSE(words->contains('\r'));
    // The index goes the other way, from a phonetic code to its words, which are divided by "|". A
    // new code or word in the list has to appear here as well.
    const std::optional<QByteArray> index = readFile(returnSupportFileLocation("EnglishUSdx")->NativePath());
    ASSERT_TRUE(index);
    EXPECT_TRUE(index->contains("\nW969\t"));
    EXPECT_TRUE(index->contains("|writer\n"));
    // These two are not support files and must not be packed.
    EXPECT_FALSE(QFileInfo::exists(support("README.md")));
    EXPECT_FALSE(QFileInfo::exists(support("Extras/.gitkeep")));
    EXPECT_TRUE(QFileInfo::exists(support("Glossaries/Common Abbreviations.txt")));
}

// The package is some megabytes of text, needed only while it is unpacked.
TEST_F(InstallerTest, TheShippedPackageIsNotKeptOnceInstalled)
{
    runInstaller(QString(), QString(), true);
    // Counted after the installation, so that only the next call is measured. If the package were
    // still held, that call would be served from memory and the count would not rise.
    const int reads = resourceReadCount();
    EXPECT_FALSE(installationpackagebin().isEmpty());
    EXPECT_EQ(resourceReadCount(), reads + 1) << "read anew: nothing held it";
    // Only a full installation goes through the existing Dictionaries folder and can bring the
    // file back, which also shows that the package can be had again after its release.
    QFile::remove(returnSupportFileLocation("EnglishUS")->NativePath());
    runInstaller(QString(), QString(), true);
    EXPECT_TRUE(returnSupportFileLocation("EnglishUS")->Exists()) << "a second install still has it";
}

// An install reads the package where the program holds it: the same bytes
// at every call, which are the package's text.
TEST_F(InstallerTest, ThePackageBytesAreThoseThatTheProgramHolds)
{
    const QByteArray bytes = installationPackageBytes();
    ASSERT_FALSE(bytes.isEmpty());
    // Comparing addresses shows that both calls share one buffer; equal content would not rule out
    // a copy. constData is needed, as data on a shared array that is not const could detach it and
    // change the address.
    EXPECT_EQ(installationPackageBytes().constData(), bytes.constData()) << "not copied";
    EXPECT_EQ(bytes, installationpackagebin().toUtf8());
    // Comes after the last use of bytes, which shares its buffer with the held package.
    releaseInstallationPackage();
}

TEST_F(InstallerTest, TheInstalledDefaultTemplateOpensAsADocument)
{
    runInstaller(QString(), QString(), true);
    const FolderItem templateFile(support("templates/Default Template.qvx"));
    ASSERT_TRUE(templateFile.Exists());

    DocumentModel doc;
    // The template is loaded into a bare model through this host, so the test needs no window.
    modelOnlyHost host(doc);
    EXPECT_EQ(loadTheDocumentXML(&doc, &host, templateFile, true), QString());
    // Sections and styles are counted from 1, so a size of 2 means a single one of each: an empty
    // section and the style Normal.
    ASSERT_EQ(doc.theText.size(), 2);
    EXPECT_EQ(doc.theText[1]->text, QString());
    ASSERT_EQ(doc.theStylesheet.size(), 2);
    EXPECT_EQ(doc.theStylesheet[1]->name, "Normal");
}

} // namespace
