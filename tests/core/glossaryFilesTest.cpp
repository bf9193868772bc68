/*
 * Checks how glossary files in the data folder become a list of directives and a table of
 * abbreviations. loadGlossaries rebuilds both from the folder, while extractDirectives adds the
 * directives of one file to the list it is given. After a load the first place in the list is a
 * null pointer, so real directives start at index 1 and the size is one more than their number.
 */
#include "core/glossaryFiles.h"
#include "core/directiveClass.h"
#include "core/GlobalsModule.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

class glossaryFiles : public ::testing::Test
{
protected:
    void SetUp() override { QDir().mkpath(folder()); }
    QString folder() const { return home.dataHome() + QStringLiteral("/Quovelle/Glossaries"); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(folder() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The marker tells an abbreviation that is not in the table from one whose expansion is empty,
    // such as "bare".
    QString expansion(const QString &abbreviation) const
    {
        return gGlobalGlossaryDictionary->Lookup(abbreviation, QStringLiteral("<none>")).toString();
    }

    TempHome home;
    QList<std::shared_ptr<directiveClass>> directives;
};

TEST_F(glossaryFiles, ReadsDirectivesUntilTheFirstOtherLine)
{
    // CR, CR LF and LF all end a line here. The remark and "#nodirective", which has no value, are
    // passed over without ending the reading; the empty line ends it, so "hidden" is never
    // reached.
    write("a.txt", "! my remark\r"
                   "#GlossaryItem abc\tAlpha Beta\r\n"
                   "#glossaryitem  lead\tLeading blank\n"
                   "#glossaryitem two\tkept\tdropped\tand more\r"
                   "#glossaryitem bare\r"
                   "#nodirective\r"
                   "#author Ann Smith\r"
                   "\r"
                   "#glossaryitem hidden\tafter the empty line\r");
    loadGlossaries(directives);
    ASSERT_FALSE(directives.isEmpty());
    EXPECT_EQ(directives.first(), nullptr);
    QStringList names;
    // Starts at 1, as the null pointer in the first place has no name to read.
    for (qsizetype i = 1; i < directives.size(); ++i)
        names << directives[i]->name + QLatin1Char('=') + directives[i]->text;
    // Directive names come out in lower case. Just one blank separates name and text, so the
    // second blank before "lead" becomes part of the abbreviation.
    EXPECT_EQ(names, QStringList({"glossaryitem=abc\tAlpha Beta", "glossaryitem= lead\tLeading blank",
                                  "glossaryitem=two\tkept\tdropped\tand more", "glossaryitem=bare",
                                  "author=Ann Smith"}));
    struct Case
    {
        const char *abbreviation, *expansion;
    };
    // The expansion runs from the first tab to the second, so "two" gives only "kept" although its
    // directive holds the full text. Directives other than glossaryitem add nothing to the table.
    const Case cases[] = {
        {"abc", "Alpha Beta"}, {" lead", "Leading blank"}, {"two", "kept"},
        {"bare", ""},          {"hidden", "<none>"},       {"author", "<none>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(expansion(QString::fromUtf8(c.abbreviation)), QString::fromUtf8(c.expansion))
            << c.abbreviation;
    EXPECT_EQ(gGlobalGlossaryDictionary->Count(), 4);
}

TEST_F(glossaryFiles, LaterEntryWinsAndCaseDoesNotCount)
{
    write("1 first.txt", "#glossaryitem btw\tby the way\r#glossaryitem x\tone\r#glossaryitem X\ttwo\r");
    write("2 second.txt", "#glossaryitem BTW\tbetween the wars\r");
    // The first line is no directive, so reading stops there and the entry below it is lost.
    write("3 junk.txt", "junk first\r#glossaryitem lost\tnever read\r");
    // Not text files: ignored whatever they hold.
    write("picture.png", "#glossaryitem png\tno\r");
    // A folder whose name ends like a text file must be passed over as well.
    QDir().mkpath(folder() + QStringLiteral("/sub.txt"));
    loadGlossaries(directives);
    EXPECT_EQ(expansion(QStringLiteral("btw")), QStringLiteral("between the wars"));
    EXPECT_EQ(expansion(QStringLiteral("Btw")), QStringLiteral("between the wars"));
    EXPECT_EQ(expansion(QStringLiteral("x")), QStringLiteral("two"));
    EXPECT_EQ(expansion(QStringLiteral("lost")), QStringLiteral("<none>"));
    EXPECT_EQ(expansion(QStringLiteral("png")), QStringLiteral("<none>"));
    EXPECT_EQ(gGlobalGlossaryDictionary->Count(), 2);

    // A second load starts over.
    QFile::remove(folder() + QStringLiteral("/2 second.txt"));
    loadGlossaries(directives);
    EXPECT_EQ(expansion(QStringLiteral("btw")), QStringLiteral("by the way"));
    // The null pointer and three directives of the first file: the list keeps both "x" and "X",
    // which share one entry in the table.
    EXPECT_EQ(directives.size(), 4);
}

TEST_F(glossaryFiles, ExtractDirectivesTellsWhetherItRead)
{
    write("plain.txt", "#k v\r");
    write("mac.txt", "#glossaryitem cafe\tcaf\x8e\r"); // Mac Roman "é"
    write("doc.rtf", "#k v\r");
    // The function appends, so this null pointer stays in front and the two files that can be read
    // bring the size to 3.
    directives = {nullptr};
    EXPECT_TRUE(extractDirectives(folder() + QStringLiteral("/plain.txt"), directives));
    EXPECT_TRUE(extractDirectives(folder() + QStringLiteral("/mac.txt"), directives));
    EXPECT_FALSE(extractDirectives(folder() + QStringLiteral("/doc.rtf"), directives));
    EXPECT_FALSE(extractDirectives(folder() + QStringLiteral("/missing.txt"), directives));
    EXPECT_FALSE(extractDirectives(folder(), directives));
    ASSERT_EQ(directives.size(), 3);
    EXPECT_EQ(directives[2]->text, QStringLiteral("cafe\tcafé"));
}

TEST_F(glossaryFiles, NoGlossariesFolderGivesAnEmptyTable)
{
    QDir(folder()).removeRecursively();
    // The list starts with an old directive, and a load must clear it even when there is no folder
    // to read, which leaves only the null pointer.
    directives = {nullptr, std::make_shared<directiveClass>()};
    loadGlossaries(directives);
    ASSERT_TRUE(gGlobalGlossaryDictionary);
    EXPECT_EQ(gGlobalGlossaryDictionary->Count(), 0);
    EXPECT_EQ(directives.size(), 1);
}

} // namespace
