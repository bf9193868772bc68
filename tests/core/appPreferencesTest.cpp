/*
 * Runs preferences through loadPrefs() and savePrefs() with real files under a TempHome, then
 * checks the globals, the directives in the store and the bytes on disk. Loading turns directive
 * text into globals and replaces values that are out of range or unusable; saving puts the globals
 * back into the store and writes the file. The store, the globals and scriptModule outlive a
 * single test, so the fixture resets them before and after each one. A test that loads several
 * files in turn also resets the store between them.
 */
#include "core/appPreferences.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_colors.h"
#include "core/prefsModule.h"
#include "core/PrintGlobals.h"
#include "core/scriptModuleSettings.h"
#include "platform/SpecialFolder.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include <functional>
#include <sys/stat.h>

namespace {

// The two file names must differ, because a load from the old name also replaces the stock divider
// text. The version given here is stored as lastrunversion; the version directive is separate and
// is saved as 1.5.
const PreferencesFiles kFiles{"test prefs.txt", "test prefs", "1.6.2"};

class AppPreferences : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetPrefsModule();
        resetGlobalsModule();
        scriptModule = {};
        // This comes last because it fills in the start-up values of the preferences, which a
        // reset after it could undo.
        assignPreferenceDefaults();
    }
    void TearDown() override
    {
        // SetUp() doesn't clear this callback, so one left installed here would go on supplying a
        // palette frame to the tests that follow.
        setScriptPaletteFrame({});
        resetPrefsModule();
        resetGlobalsModule();
        scriptModule = {};
    }

    QString path(const QString &name) const
    {
        return SpecialFolder::Preferences().Child(name).AbsolutePath();
    }
    void writeFile(const QByteArray &bytes, const QString &name = kFiles.prefFilename) const
    {
        QFile file(path(name));
        // A failed ASSERT in a helper leaves only the helper: the test is marked as failed, but
        // the caller carries on. The file is closed when the QFile goes out of scope, so the bytes
        // are on disk before the caller loads them.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray readFile() const
    {
        QFile file(path(kFiles.prefFilename));
        // A file that can't be opened gives the same empty result as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Saves, then starts a fresh run that reads the file back.
    void saveAndReload()
    {
        ASSERT_EQ(savePrefs(kFiles), "");
        // Both resets have to come between the save and the load. Otherwise values still in memory
        // could satisfy the checks without having passed through the file.
        resetPrefsModule();
        resetGlobalsModule();
        assignPreferenceDefaults();
        ASSERT_TRUE(loadPrefs(kFiles));
    }
    QStringList storeNames() const
    {
        // The names come in store order, with repeated keys listed each time and comment lines
        // appearing under the name "!".
        QStringList names;
        for (const directiveClass &d : pAllDirectives())
            names << d.name;
        return names;
    }

    TempHome home;
};

QString margins()
{
    // Left, right, top, bottom is also the order in the file: a stored "36,72.5" gives left 36 and
    // right 72.5, and the two missing numbers read as 0.
    return QStringLiteral("%1,%2,%3,%4")
        .arg(gPrintMargins->left)
        .arg(gPrintMargins->right)
        .arg(gPrintMargins->top)
        .arg(gPrintMargins->bottom);
}

TEST_F(AppPreferences, EachKeyReadsIntoItsSettingAndWritesBack)
{
    // The stored text goes into the file, expected is the setting after loading, and written is
    // the directive after saving. The last two can differ in form, as the setting may be blanks
    // where the file has a number: tabs 3 becomes three blanks and is saved as 3, while 13 stands
    // for the "<tab>" marker. Tabs 0 gives five blanks, and -2 gives none and is saved as 0.
    struct Case
    {
        const char *key;
        const char *stored;
        std::function<QString()> setting;
        const char *expected;
        const char *written;
    };
    // The inner lambdas hold a reference to the global itself, so a table built once still reads
    // the current value for each row. Pass only objects that outlive the table; a temporary would
    // leave a dangling reference.
    auto flag = [](const bool &b) { return [&b] { return bFullString(b); }; };
    auto number = [](const int &n) { return [&n] { return QString::number(n); }; };
    auto text = [](const QString &s) { return [&s] { return s; }; };
    // Flags don't all read alike. "on" and "TRUE" turn clock and smartquotes on, yet "yes" and "T"
    // read as false for buttonbar and savecopyfirst; alternatelinehighlight accepts "t", while
    // showinvisibles reads "true" as off. Numbers are held to their limits, so a defaultsize of
    // 2000000000 becomes 999. An address is kept as https plus a lower-case host; another scheme,
    // a path with a query or a user name brings back the built-in one. Two listed colours count as
    // 3 because Black is added.
    const Case cases[] = {
        {"clock", "on", flag(gSecondsClock), "true", "true"},
        {"smartquotes", "TRUE", flag(gSmartQuotes), "true", "true"},
        {"buttonbar", "yes", flag(gDefaultToolbar), "false", "false"},
        {"savecopyfirst", "T", flag(gSaveCopyFirst), "false", "false"},
        {"defaultsize", "14pt", number(gDefaultSize), "14", "14"},
        {"defaultsize", "2000000000", number(gDefaultSize), "999", "999"},
        {"openprefs", "Last", text(gDefaultOpen), "Last", "Last"},
        {"defaultsection", " Part ", text(gDefaultSectionName), " Part ", " Part "},
        {"tabs", "13", text(gTabWidth), "<tab>", "13"},
        {"tabs", "0", text(gTabWidth), "     ", "5"},
        {"tabs", "3", text(gTabWidth), "   ", "3"},
        {"tabs", "-2", text(gTabWidth), "", "0"},
        {"tabs", "2000000000", [] { return QString::number(gTabWidth.size()); }, "64", "64"},
        {"autosave", "999999999", number(gAutosave), "35791", "35791"},
        {"autobackup", "-3", number(gAutoBackup), "0", "0"},
        {"maxautobackup", "2000000000", number(gMaxAutoBackup), "999", "999"},
        {"displaylines", "0", number(gDisplayLines), "1", "1"},
        {"displaylines", "3", number(gDisplayLines), "3", "3"},
        {"wordsperpage", "0", number(gWordsPerPage), "250", "250"},
        {"wordsperpage", "-100", number(gWordsPerPage), "250", "250"},
        {"wordsperpage", "300", number(gWordsPerPage), "300", "300"},
        {"autoreduce", "-2", number(gAutoReduce), "-2", "-2"},
        {"leading", "1.5", [] { return QString::number(gTheLeading); }, "1.5", "1.5"},
        {"printmargins", "36,72.5", margins, "36,72.5,0,0", "36,72.5,0,0"},
        {"printmargins", "1e400,nan,-5,10", margins, "0,0,0,10", "0,0,0,10"},
        {"stylepalette", "T,10,20,300,400",
         [] { return bstr(gStylePaletteOpen) + "|" + gStylePalettePosition; }, "T|10,20,300,400",
         "T,10,20,300,400"},
        {"stylepalette", "F", [] { return bstr(gStylePaletteOpen) + "|" + gStylePalettePosition; }, "F|",
         "F,"},
        {"sectionlistfont", "Helvetica,11",
         [] { return gSectionListFont + "|" + QString::number(gSectionListFontSize); }, "Helvetica|11",
         "Helvetica,11"},
        {"alternatelinehighlight", "t", [] { return bstr(scriptModule.alternateLineHighlight); }, "T", "T"},
        {"ShowInvisibles", "true", [] { return bstr(scriptModule.showInvisibles); }, "F", "F"},
        {"scriptfontsize", "10", [] { return QString::number(scriptModule.fontSize); }, "10", "10"},
        {"displaystyleinfo", "off", flag(gDisplayStyleinfo), "false", "false"},
        {"colorlist", "Red#ff0000\tGrey#128,128,128", [] { return QString::number(gColorByName->Count()); },
         "3", "Red#FF0000\tGrey#808080"},
        {"dictionaryaddress", "https://Dict.Example.net/", text(gDictionaryAddress),
         "https://dict.example.net", "https://dict.example.net"},
        {"dictionaryaddress", "http://dict.example.net", text(gDictionaryAddress), "https://www.dict.org",
         "https://www.dict.org"},
        {"thesaurusaddress", "https://words.example.net/cgi-bin/x?y=1", text(gThesaurusAddress),
         "https://www.thesaurus.com", "https://www.thesaurus.com"},
        {"thesaurusaddress", "https://me@words.example.net", text(gThesaurusAddress),
         "https://www.thesaurus.com", "https://www.thesaurus.com"},
        {"thesaurusaddress", "javascript:alert(1)", text(gThesaurusAddress), "https://www.thesaurus.com",
         "https://www.thesaurus.com"},
    };
    for (const Case &c : cases) {
        // Each row starts from cleared state and a file of one line, so no row can pass on a value
        // left by the row before.
        resetPrefsModule();
        resetGlobalsModule();
        assignPreferenceDefaults();
        writeFile(QByteArray("#") + c.key + " " + c.stored + "\n");
        ASSERT_TRUE(loadPrefs(kFiles)) << c.key;
        EXPECT_EQ(c.setting(), c.expected) << c.key << " " << c.stored;
        ASSERT_EQ(savePrefs(kFiles), "");
        // This reads the store, which savePrefs() has just refreshed, not the file. The
        // ShowInvisibles row also shows that case doesn't matter in a key, since the program's own
        // spelling is all lower case.
        EXPECT_EQ(pGetDirective(c.key), c.written) << c.key << " " << c.stored;
    }
}

TEST_F(AppPreferences, AbsentKeysTakeTheirEmptyReadingButNoFileKeepsStartUpValues)
{
    // Without a file the load returns false and leaves the values from assignPreferenceDefaults()
    // alone, so autosave stays at 5.
    ASSERT_FALSE(loadPrefs(kFiles));
    EXPECT_EQ(gAutosave, 5);
    EXPECT_TRUE(gSmartQuotes);
    EXPECT_EQ(gDefaultFont, "Monaco");
    EXPECT_EQ(gSpellingWindowPosition, "");

    // A file without a single key still counts as loaded, and the missing keys then read as empty
    // text instead of keeping their defaults. Autosave falls from 5 to 0 and smart quotes go off,
    // but displaystyleinfo and the date clock read empty as on, and tabs and wordsperpage fall
    // back to 5 blanks and 250.
    writeFile("!nothing but a comment\n");
    ASSERT_TRUE(loadPrefs(kFiles));
    EXPECT_EQ(gAutosave, 0);
    EXPECT_FALSE(gSmartQuotes);
    EXPECT_TRUE(gDisplayStyleinfo);
    EXPECT_TRUE(gDateClockOn);
    EXPECT_EQ(gTabWidth, "     ");
    EXPECT_EQ(gWordsPerPage, 250);
    EXPECT_EQ(gDisplayLines, 1);
    EXPECT_EQ(gDefaultFont, "");
    EXPECT_EQ(gHTMLCreator, "");
    EXPECT_EQ(gColorByName->Key(0).toString(), "Black");
    EXPECT_GT(gColorByName->Count(), 10) << "an empty colour list is the built-in one";
    EXPECT_EQ(gHeadFoot[0]->fontName[0], "");
    EXPECT_FALSE(gHeadFoot[0]->line);
}

TEST_F(AppPreferences, AFirstStartStoresValuesTheWindowsOffer)
{
    ASSERT_FALSE(loadPrefs(kFiles));
    ASSERT_EQ(savePrefs(kFiles), "");
    // A load holds displaylines between 1 and 4, so the value stored on a first start is the
    // lowest one allowed.
    EXPECT_EQ(pGetDirective("displaylines"), "1");
    EXPECT_EQ(pGetDirective("openprefs"), "Nothing");
}

TEST_F(AppPreferences, HeaderAndFooterKeepNineFieldsAndTheirTabs)
{
    // Character 6 separates the nine fields, and character 5 stands for a tab inside the text. The
    // text of the footer therefore goes to the file as one field without a real tab, and the tabs
    // are put back on loading.
    const QChar six(6), five(5);
    gHeadFoot[1]->s[0] = "left\tcentre\tright";
    gHeadFoot[1]->fontColor[0] = RGB(10, 200, 30);
    ASSERT_EQ(savePrefs(kFiles), "");
    const QStringList footer = pGetDirective("footer").split(six);
    ASSERT_EQ(footer.size(), 9);
    EXPECT_EQ(footer, QStringList({"T", "10,200,30", "F", "Geneva", "12", "F",
                                   QString("left%1centre%1right").arg(five), "F", "1"}));
    EXPECT_FALSE(pGetDirective("footer").contains('\t'));

    saveAndReload();
    const pSnippetClass &header = *gHeadFoot[0];
    EXPECT_EQ(header.s[0], "A Quovelle Document\tSection: #s\t#d at #t");
    EXPECT_EQ(header.fontSize[0], 9);
    EXPECT_TRUE(header.line);
    EXPECT_EQ(gHeadFoot[1]->s[0], "left\tcentre\tright");
    EXPECT_EQ(gHeadFoot[1]->fontColor[0], RGB(10, 200, 30));
    EXPECT_TRUE(gHeadFoot[1]->fontBold[0]);

    // Only the store is reset. The header keeps its values from the reload, with the line switched
    // on, so the fields missing below must actively overwrite them.
    resetPrefsModule();
    // The blanks before 7 and 20 keep arg() from taking "%17" and "%12" as place markers; they
    // don't disturb the numbers when read. The directive has seven of the nine fields, and its
    // colour lacks the third part, which reads as 0.
    writeFile(QString("#header T%1 7,8%1F%1Times%1 20%1F%1a%2b\n").arg(six).arg(five).toUtf8());
    ASSERT_TRUE(loadPrefs(kFiles));
    EXPECT_TRUE(gHeadFoot[0]->fontBold[0]);
    EXPECT_EQ(gHeadFoot[0]->fontColor[0], RGB(7, 8, 0));
    EXPECT_EQ(gHeadFoot[0]->fontName[0], "Times");
    EXPECT_EQ(gHeadFoot[0]->fontSize[0], 20);
    EXPECT_EQ(gHeadFoot[0]->s[0], "a\tb");
    EXPECT_FALSE(gHeadFoot[0]->line) << "missing fields read empty";
    EXPECT_EQ(gHeadFoot[0]->lineWeight, 0);
}

TEST_F(AppPreferences, GlossaryEntriesOfOldFilesReadAsBeforeAndNewOnesKeepTheirTabs)
{
    // An entry is a name, a tab and a text. A third field is dropped, a name alone gets an empty
    // text, and character 7 is ordinary content.
    writeFile("#glossaryitem btw\tby the way\tdropped\n"
              "#glossaryitem lonely\n"
              "#glossaryitem sig\tYours,\x07Me\n");
    ASSERT_TRUE(loadPrefs(kFiles));
    // Three entries make a size of 4, because index 0 stays the empty element.
    ASSERT_EQ(gGlossaryItems.size(), 4);
    EXPECT_EQ(gGlossaryItems[0], nullptr);
    EXPECT_EQ(gGlossaryItems[1]->name, "btw");
    EXPECT_EQ(gGlossaryItems[1]->text, "by the way");
    EXPECT_EQ(gGlossaryItems[2]->name, "lonely");
    EXPECT_EQ(gGlossaryItems[2]->text, "");
    EXPECT_EQ(gGlossaryItems[3]->text, "Yours,\x07Me");
    EXPECT_EQ(pDirectiveCount("glossaryitem"), 0) << "loading takes the entries out of the store";

    // In the file a tab ends the name and a newline ends the directive, so these characters need
    // another form there. The backslash followed by a t is ordinary text and must not come back as
    // a tab.
    gGlossaryItems[1]->text = "by\tthe \\t way\nand\r";
    gGlossaryItems.append(std::make_shared<glossaryClass>(glossaryClass{"\\t", "x\ty"}));
    saveAndReload();
    ASSERT_EQ(gGlossaryItems.size(), 5);
    EXPECT_EQ(gGlossaryItems[1]->text, "by\tthe \\t way\nand\r");
    EXPECT_EQ(gGlossaryItems[3]->text, "Yours,\x07Me");
    EXPECT_EQ(gGlossaryItems[4]->name, "\\t");
    EXPECT_EQ(gGlossaryItems[4]->text, "x\ty");
    EXPECT_TRUE(readFile().contains("#glossaryitem sig\tYours,\x07Me\n")) << "plain entries stay plain";

    // Deleting an entry, also after an earlier save of the same run.
    ASSERT_EQ(savePrefs(kFiles), "");
    // Index 2 is the entry "lonely". Its directive is already in the store from the save above, so
    // the next save has to replace the stored entries, not add to them. Saving twice shows that
    // repeats don't pile up: four elements less the empty one give 3 directives both times.
    gGlossaryItems.removeAt(2);
    ASSERT_EQ(savePrefs(kFiles), "");
    ASSERT_EQ(savePrefs(kFiles), "");
    EXPECT_EQ(pDirectiveCount("glossaryitem"), 3);
    saveAndReload();
    ASSERT_EQ(gGlossaryItems.size(), 4);
    EXPECT_EQ(gGlossaryItems[2]->name, "sig");
}

TEST_F(AppPreferences, RememberedAndRecentPathsDropMissingAndRepeatedItems)
{
    const QString a = home.path() + "/a.qvx";
    const QString b = home.path() + "/b folder";
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement. The path called missing is never created.
    QFile(a).open(QIODevice::WriteOnly);
    QDir().mkpath(b);
    const QString missing = home.path() + "/gone.qvx";
    // Here %1 is the file, %2 the missing path and %3 the folder. Of the four remembered paths the
    // missing one and the second mention of the file drop out; of the three recent documents only
    // the folder remains, as the others are missing or empty.
    writeFile(QString("#rememberpath %1\n#rememberpath %2\n#rememberpath %1\n#rememberpath %3\n"
                      "#recentdoc %3\n#recentdoc %2\n#recentdoc \n#autobackupfolder %3\n")
                  .arg(a, missing, b)
                  .toUtf8());
    // The load must replace the list, not extend it, so this entry has to be gone afterwards.
    gRememberPath.append("stale");
    ASSERT_TRUE(loadPrefs(kFiles));
    EXPECT_EQ(gRememberPath, QStringList({"", a, b}));
    EXPECT_EQ(gRecentDocs, QStringList({"", b}));
    EXPECT_EQ(pDirectiveCount("rememberpath"), 0);
    EXPECT_EQ(pDirectiveCount("recentdoc"), 0);
    ASSERT_TRUE(gAutoBackupLocation.has_value());
    EXPECT_EQ(gAutoBackupLocation->AbsolutePath(), b);

    resetPrefsModule();
    // The globals are not reset, so the location still holds the folder from the first load. A
    // folder that doesn't exist must clear it.
    writeFile(QString("#autobackupfolder %1\n").arg(missing).toUtf8());
    ASSERT_TRUE(loadPrefs(kFiles));
    EXPECT_FALSE(gAutoBackupLocation.has_value());
}

TEST_F(AppPreferences, SavingKeepsTheFileOrderAndAppendsTheRestInTableOrder)
{
    writeFile("#zz unknown\n"
              "#recentdoc /nowhere\n"
              "!a note\n"
              "#htmlcreatoritem Browser (BRWS)\n"
              "#clock true\n"
              "#version 1.0\n");
    ASSERT_TRUE(loadPrefs(kFiles));
    EXPECT_EQ(gHTMLCreatorList, QStringList({"", "Browser (BRWS)"}));
    // The recentdoc line of the file named a missing path and left the store on loading, so its
    // old place is lost. The new entry goes where the key stands in the table, directly after
    // htmlcreator, and not back to second place.
    gRecentDocs.append("/kept/by/the/program");
    ASSERT_EQ(savePrefs(kFiles), "");
    const QStringList names = storeNames();
    ASSERT_GE(names.size(), 6);
    // Keys from the file keep their places, including the unknown one and the note, and version is
    // rewritten where it stands. The first key the file didn't have, defaulttemplate, follows
    // them.
    EXPECT_EQ(names.mid(0, 6),
              QStringList({"zz", "!", "htmlcreatoritem", "clock", "version", "defaulttemplate"}));
    EXPECT_EQ(names.indexOf("recentdoc"), names.indexOf("htmlcreator") + 1);
    EXPECT_EQ(pGetDirective("version"), "1.5");
    EXPECT_EQ(pGetDirective("lastrunversion"), "1.6.2");
    EXPECT_TRUE(
        readFile().startsWith("#zz unknown\n!a note\n#htmlcreatoritem Browser (BRWS)\n#clock true\n"));
}

TEST_F(AppPreferences, WithoutAFileTheKeysStandInTableOrder)
{
    gScriptPalette = true;
    // QRect takes left, top, width and height, but the directive puts top before left, so 10, 20
    // is stored as "20 10 300 400".
    setScriptPaletteFrame([] { return std::optional<QRect>(QRect(10, 20, 300, 400)); });
    ASSERT_EQ(savePrefs(kFiles), "");
    // Keys with one directive per list entry, such as glossaryitem, rememberpath, recentdoc and
    // htmlcreatoritem, don't appear because their lists hold no entries yet. A new preference
    // needs its key added here at its place in the table.
    const QStringList expected{"version",
                               "defaulttemplate",
                               "clock",
                               "smartquotes",
                               "buttonbar",
                               "datetimeglossaryitem",
                               "statswindowpos",
                               "openprefs",
                               "defaultsection",
                               "defaultfont",
                               "defaultsize",
                               "dateformats",
                               "automaticupdatechecking",
                               "savecopyfirst",
                               "printmargins",
                               "tabs",
                               "autosave",
                               "newsectionpage",
                               "useheader",
                               "usefooter",
                               "leading",
                               "autoreduce",
                               "header",
                               "footer",
                               "htmlcreator",
                               "autoexpandglossary",
                               "usexternalglossaries",
                               "stylepalette",
                               "autobackup",
                               "maxautobackup",
                               "autobackupfolder",
                               "displaylines",
                               "displaystyleinfo",
                               "displaystatsinfo",
                               "displaydateclock",
                               "defaultdividerstylesheet",
                               "wordsperpage",
                               "autoname",
                               "spellingwindowposition",
                               "spellingpaletteopen",
                               "scriptpalettelocation",
                               "scriptpalette",
                               "alternatelinehighlight",
                               "currentlinehighlight",
                               "showinvisibles",
                               "scriptfontname",
                               "scriptfontsize",
                               "lastrunversion",
                               "nosplashscreen",
                               "rtfcreator",
                               "sectiondividertext",
                               "fontmenufont",
                               "sectionlistfont",
                               "helpfont",
                               "clicksound",
                               "infowindowstaysopen",
                               "addsectionsatend",
                               "colorlist",
                               "dictionaryaddress",
                               "thesaurusaddress"};
    EXPECT_EQ(storeNames(), expected);
    EXPECT_EQ(pGetDirective("scriptpalettelocation"), "20 10 300 400");
    EXPECT_EQ(pGetDirective("printmargins"), "72,72,72,72");
    EXPECT_EQ(pGetDirective("tabs"), "5");
    EXPECT_FALSE(pGetDirective("colorlist").startsWith("Black")) << "Black is never written";

    saveAndReload();
    EXPECT_EQ(gTheLeading, 1.2);
    EXPECT_EQ(gSectionDividerText, "<r><r>Section: <name><r><r>");
    EXPECT_EQ(gSectionListFontSize, 9);
    // A missing autosave key would read as 0, so 5 shows that the start-up value was written and
    // read back.
    EXPECT_EQ(gAutosave, 5);
}

TEST_F(AppPreferences, OldFileNameBringsTheNewDividerText)
{
    struct Case
    {
        QString file;
        const char *divider;
        const char *expected;
    };
    // The divider is replaced only if both conditions hold: the file has the old name and the text
    // is the stock one. A text the user changed stays, and so does the stock text in a file with
    // the current name.
    const Case cases[] = {
        {kFiles.oldPrefName, "Section: <name><r>", "<r><r>Section: <name><r><r>"},
        {kFiles.oldPrefName, "Part: <name><r>", "Part: <name><r>"},
        {kFiles.prefFilename, "Section: <name><r>", "Section: <name><r>"},
    };
    for (const Case &c : cases) {
        // Both files go before each case, so that loadPrefs() can find only the one written for
        // it.
        QFile::remove(path(kFiles.prefFilename));
        QFile::remove(path(kFiles.oldPrefName));
        resetPrefsModule();
        writeFile(QByteArray("#sectiondividertext ") + c.divider + "\n", c.file);
        ASSERT_TRUE(loadPrefs(kFiles));
        EXPECT_EQ(gSectionDividerText, c.expected) << c.file.toStdString() << " " << c.divider;
    }
    ASSERT_EQ(savePrefs(kFiles), "");
    EXPECT_TRUE(QFile::exists(path(kFiles.prefFilename)));
}

TEST_F(AppPreferences, DamagedFileLoadsWhatItCan)
{
    // The bytes hold NULs, a lone E9 that is not valid UTF-8, lists with empty parts, numbers far
    // out of range and a last line without a newline. Each line must be read by itself, without
    // stopping those after it.
    const char bytes[] =
        "#tabs 2000000000\n\0\0\xFF\xFE\x01\n#defaultfont \xE9l\xE9gant\r\n#header T\x06\n"
        "#glossaryitem\n#glossaryitem \n#wordsperpage 9e99\n#printmargins ,,,,,,\n#defaultsize -5\n"
        "#colorlist A#B#C\t#\t\tRed#\n#displaylines 99\n#defaultsection cut off mid-li";
    // The length is given because a NUL inside the bytes would otherwise end the array early; the
    // 1 taken off is the literal's own terminator.
    writeFile(QByteArray(bytes, sizeof bytes - 1));
    ASSERT_TRUE(loadPrefs(kFiles));
    EXPECT_EQ(gTabWidth.size(), kMaxTabBlanks);
    EXPECT_EQ(gDefaultFont, QString::fromUtf8("\xC3\xA9l\xC3\xA9gant"));
    EXPECT_TRUE(gHeadFoot[0]->fontBold[0]);
    // The two glossaryitem lines without content add only one entry beside the empty element.
    EXPECT_EQ(gGlossaryItems.size(), 2);
    // 9e99 doesn't fit an int and stops at the largest one. The wordsperpage setting has no
    // smaller upper limit, unlike displaylines, where 99 becomes 4.
    EXPECT_EQ(gWordsPerPage, INT_MAX);
    EXPECT_EQ(margins(), "0,0,0,0");
    EXPECT_EQ(gDefaultSize, 0);
    EXPECT_EQ(gDisplayLines, 4);
    EXPECT_EQ(gDefaultSectionName, "cut off mid-li");
    EXPECT_EQ(gColorByName->Key(0).toString(), "Black");
    EXPECT_EQ(returnColorName(0), "Red") << "an empty colour text is black, and the later name wins";
    EXPECT_EQ(savePrefs(kFiles), "");
}

TEST_F(AppPreferences, FailedSaveIsReportedOnceAndLeavesTheOldFile)
{
    ASSERT_EQ(savePrefs(kFiles), "");
    const QByteArray before = readFile();
    const QByteArray folder = QFile::encodeName(SpecialFolder::Preferences().AbsolutePath());
    // Without write permission on the folder the save can't put a new file there. Root ignores
    // these permission bits, so the test needs an ordinary user.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    gDefaultFont = "Changed";
    // Both results are collected first and checked only after the folder is writable again, so
    // that a failed check can't leave it locked.
    const QString first = savePrefs(kFiles);
    const QString again = savePrefs(kFiles);
    ::chmod(folder.constData(), 0755);
    EXPECT_TRUE(first.startsWith("Couldn't save the preferences: ")) << first.toStdString();
    EXPECT_EQ(again, "") << "the same failure is not told twice";
    EXPECT_EQ(readFile(), before);

    // A good save also clears the memory of the last failure, which is why the same message is
    // expected once more below.
    ASSERT_EQ(savePrefs(kFiles), "");
    EXPECT_TRUE(readFile().contains("#defaultfont Changed\n"));
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    const QString afterSuccess = savePrefs(kFiles);
    ::chmod(folder.constData(), 0755);
    EXPECT_EQ(afterSuccess, first) << "a new failure after a good save is told again";
}

} // namespace
