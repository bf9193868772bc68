// The Scripts palette on a Scripts folder of a temporary home: which files it
// lists, how folders open and are reopened after a rebuild, the selection's
// buttons and description, its commands and its frame.
#include "../docwindow/docWindowFixture.h"

#include "core/GlobalsModule_support.h"
#include "core/prefsModule.h"
#include "platform/BevelButton.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"
#include "platform/Screen.h"
#include "scripting/scriptPalette.h"
#include "scripting/scriptPalette_editor.h"
#include "scripting/ScriptWindow.h"
#include "text/styleDialog.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QWidget>

namespace {

// A script at the top level is listed only with such a line at its start; one in a subfolder needs
// none. The line break is part of it, so tests can append the script's text directly.
const QByteArray kHeader = "// ZEZavure API=\"1.0\"\n";

// Records each run instead of starting it, so a test sees exactly what name and source the palette
// passed on.
class WatchingApp : public QuovelleApp
{
public:
    struct Run
    {
        QString name;
        QString source;
    };
    QList<Run> runs;
    void runScript(const QString &name, const QString &source) override { runs.append({name, source}); }
};

// Takes the file URLs the palette hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // setUrlHandler finds this slot by its name in a string, so a rename here would pass the
    // compiler and break the call. The class is declared in this source file, which is why the moc
    // output is included at the end.
    void open(const QUrl &url) { opened.append(url); }
};

class ScriptPaletteTest : public DocWindowTest
{
protected:
    // The fixture below it owns the application; watching only borrows it, as the type with the
    // recorded runs.
    std::unique_ptr<QuovelleApp> makeApp() override
    {
        auto made = std::make_unique<WatchingApp>();
        watching = made.get();
        return made;
    }

    void SetUp() override
    {
        DocWindowTest::SetUp();
        // While the support folder is missing, every key names it.
        QDir().mkpath(returnSupportFileLocation(QString())->NativePath());
        scripts = returnSupportFileLocation(QStringLiteral("Scripts"))->NativePath();
        QDir().mkpath(scripts);
    }

    void TearDown() override { DocWindowTest::TearDown(); }

    // Writes a file below the Scripts folder, making the folders on the way.
    void write(const QString &path, const QByteArray &bytes)
    {
        const QString full = scripts + "/" + path;
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        // A file already there is emptied first. If the open fails, the assertion leaves this
        // helper only, and the test itself goes on with a failure recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void folder(const QString &path) { QDir().mkpath(scripts + "/" + path); }

    // The row and button helpers below come through here, so init runs again at each call with the
    // same folder. The tests rely on that leaving rows, open folders and selection as they are.
    scriptPalette *palette()
    {
        scriptPalette *p = scriptPalette::instance();
        p->init(FolderItem(scripts));
        return p;
    }
    Listbox &list() { return palette()->scriptLB(); }

    // Each row as "  " per level, "+" for a closed folder, "-" for an open
    // one, and the text.
    QStringList shown()
    {
        QStringList rows;
        Listbox &l = list();
        for (int r = 0; r < l.ListCount(); ++r) {
            QString mark;
            if (l.RowIsFolder(r))
                mark = l.Expanded(r) ? "-" : "+";
            rows << QString(l.RowDepth(r) * 2, ' ') + mark + l.List(r);
        }
        return rows;
    }
    // Gives the first row of that text, so for a name that occurs twice the upper one is found.
    // The -1 for a missing row makes select clear the selection.
    int rowOf(const QString &text)
    {
        for (int r = 0; r < list().ListCount(); ++r)
            if (list().List(r) == text)
                return r;
        ADD_FAILURE() << "no row " << text.toStdString();
        return -1;
    }
    void select(const QString &text) { list().setListIndex(rowOf(text)); }
    QString enabledButtons()
    {
        QString captions;
        // The indices are taken in the order the tests spell the captions: 4 is Run, then 0 New, 1
        // Edit, 2 Dup and 3 Hide.
        for (int i : {4, 0, 1, 2, 3})
            if (palette()->tinyButton(i).Enabled())
                captions += palette()->tinyButton(i).Caption() + " ";
        return captions.trimmed();
    }
    bool exists(const QString &path) { return QFileInfo::exists(scripts + "/" + path); }

    WatchingApp *watching = nullptr;
    QString scripts;
};

TEST_F(ScriptPaletteTest, ThePaletteOffersCloseAndMinimiseButNoMaximise)
{
    const Qt::WindowFlags flags = palette()->widget()->windowFlags();
    // The type shares its bits with the hints, so the mask has to cut those off before the
    // comparison.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    // Without it the window manager offers whatever buttons it likes.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    // A window manager that draws its own maximise button gets no maximised palette.
    palette()->Show();
    // The state is set on the widget directly, as a window manager would do it. The palette
    // answers through events, so they are processed before the state is read.
    palette()->widget()->setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    EXPECT_FALSE(palette()->widget()->isMaximized());
}

TEST_F(ScriptPaletteTest, TheTopLevelListsHeadedScriptsAndFoldersAndSubfoldersListEveryScript)
{
    // Letter case is free in both the ending and the header, and other words may stand around it.
    // Left out are a different API number, a missing or unquoted one, a header in the second line,
    // another ending, a name starting with a dot, and the top-level "Unused Scripts" folder.
    write("Good.qvsc", kHeader + "Print \"x\"\n");
    write("LOUD.QVSC", "// zezavure by someone API=\"1.0\" more\n");
    write("Newer.qvsc", "// ZEZavure API=\"1.1\"\n");
    write("NoDirective.qvsc", "// ZEZavure\n");
    write("Unquoted.qvsc", "// ZEZavure API=1.0\n");
    write("SecondLine.qvsc", "\n" + kHeader);
    write("Text.txt", kHeader);
    write(".Hidden.qvsc", kHeader);
    write("Unused Scripts/Old.qvsc", kHeader);
    write("Tools/Plain.qvsc", "no header\n");
    write("Tools/Notes.txt", kHeader);
    write("Tools/.Secret.qvsc", kHeader);
    write("Tools/Unused Scripts/Inner.qvsc", "");
    folder(".HiddenFolder");

    palette()->updateList();
    EXPECT_EQ(shown(), (QStringList{"Good.qvsc", "LOUD.QVSC", "+Tools"}));
    // Each row carries its file as a tag. The cast throws if the tag is of any other type.
    EXPECT_EQ(std::any_cast<FolderItem>(list().RowTag(0)), FolderItem(scripts + "/Good.qvsc"));

    list().setExpanded(rowOf("Tools"), true);
    // In a subfolder the header no longer matters, but ending and leading dot still do. An "Unused
    // Scripts" folder is listed here, unlike at the top.
    EXPECT_EQ(shown(),
              (QStringList{"Good.qvsc", "LOUD.QVSC", "-Tools", "  Plain.qvsc", "  +Unused Scripts"}));
    list().setExpanded(rowOf("Unused Scripts"), true);
    EXPECT_EQ(shown().last(), "    Inner.qvsc");

    // Closing drops the rows; opening reads the folder again.
    list().setExpanded(rowOf("Tools"), false);
    EXPECT_EQ(shown(), (QStringList{"Good.qvsc", "LOUD.QVSC", "+Tools"}));
    write("Tools/Added.qvsc", "");
    list().setExpanded(rowOf("Tools"), true);
    EXPECT_EQ(shown(), (QStringList{"Good.qvsc", "LOUD.QVSC", "-Tools", "  Added.qvsc", "  Plain.qvsc",
                                    "  +Unused Scripts"}));
}

TEST_F(ScriptPaletteTest, ARebuildReopensTheFoldersThatWereOpenByName)
{
    write("A/B/Deep.qvsc", "");
    write("A/C/Other.qvsc", "");
    write("B/Top.qvsc", "");
    write("Lone.qvsc", kHeader);
    palette()->updateList();
    list().setExpanded(rowOf("A"), true);
    // The top-level B stays closed, so if it is open after the rebuild, that can only come from
    // its name.
    list().setExpanded(rowOf("B"), true); // A's own B, the first row of that name

    palette()->updateList();
    // The open folders come back, and so does every folder of a name that
    // was open, here the top-level B.
    EXPECT_EQ(shown(), (QStringList{"-A", "  -B", "    Deep.qvsc", "  +C", "-B", "  Top.qvsc", "Lone.qvsc"}));
    EXPECT_EQ(list().ListIndex(), -1);

    // Activation rebuilds too, and follows the folder.
    write("Fresh.qvsc", kHeader);
    palette()->onActivate();
    // Rows are sorted by name with folders among the scripts, so Fresh comes just before Lone, the
    // last row.
    EXPECT_EQ(shown().at(shown().size() - 2), "Fresh.qvsc");
}

TEST_F(ScriptPaletteTest, ALinkBackUpTheTreeStaysClosedSoARebuildEnds)
{
    write("Loop/Inside.qvsc", "");
    write("Other/Deeper/Far.qvsc", "");
    ASSERT_TRUE(QFile::link(scripts + "/Loop", scripts + "/Loop/Loop"));
    ASSERT_TRUE(QFile::link(scripts, scripts + "/Other/Deeper/Up"));
    palette()->updateList();
    list().setExpanded(rowOf("Loop"), true);
    // The rows are Loop, Inside.qvsc and the inner Loop. rowOf finds the outer one at 0, so two
    // more is the inner.
    list().setExpanded(rowOf("Loop") + 2, true); // Loop inside Loop: a link is followed
    list().setExpanded(rowOf("Other"), true);
    list().setExpanded(rowOf("Deeper"), true);
    list().setExpanded(rowOf("Up"), true);
    // Opening by hand is not held back by the links; only the rebuild stops. This makes sure the
    // inner Loop was open before it.
    ASSERT_EQ(shown().at(2), "  -Loop");

    // The open names are now Loop, Other, Deeper and Up. Reopening by name alone would go round
    // without end, because Up leads back to the folder that holds Loop and Other.
    palette()->updateList();
    // Each folder opens again until its real path is open above it: the
    // Loop inside Loop, the Other below the link back to the Scripts folder.
    EXPECT_EQ(shown(), (QStringList{"-Loop", "  Inside.qvsc", "  +Loop", "-Other", "  -Deeper",
                                    "    Far.qvsc", "    -Up", "      -Loop", "        Inside.qvsc",
                                    "        +Loop", "      +Other"}));
}

TEST_F(ScriptPaletteTest, AMissingEmptyOrUnreadableFolderLeavesTheRowsAsTheyAre)
{
    write("Keep.qvsc", kHeader);
    palette()->updateList();
    const QStringList before = shown();
    ASSERT_EQ(before, QStringList{"Keep.qvsc"});

    // The folder is now there but empty, and the row of the removed file is expected to stay.
    QFile::remove(scripts + "/Keep.qvsc");
    palette()->updateList();
    EXPECT_EQ(shown(), before);

    // Unreadable (where permissions bind: not for the superuser).
    write("Keep.qvsc", kHeader);
    // With write permission alone the folder cannot be listed. The file was written again first,
    // so a superuser, who can still read it, gets the same single row and the test holds for both.
    QFile::setPermissions(scripts, QFileDevice::WriteOwner);
    palette()->updateList();
    EXPECT_EQ(shown(), before);
    // The permissions have to come back before the file can be removed and the folder taken away.
    QFile::setPermissions(scripts, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::remove(scripts + "/Keep.qvsc");

    QDir(scripts).removeRecursively();
    palette()->updateList();
    EXPECT_EQ(shown(), before);

    // A palette never given an existing folder lists nothing.
    palette()->closeWithoutAsking();
    scriptPalette *fresh = scriptPalette::instance();
    fresh->init(FolderItem(scripts));
    EXPECT_FALSE(fresh->sourceFolder);
    fresh->updateList();
    EXPECT_EQ(fresh->scriptLB().ListCount(), 0);
}

TEST_F(ScriptPaletteTest, TheDescriptionIsTheLeadingCommentBlock)
{
    struct Case
    {
        const char *text;
        const char *expected;
    };
    // A comment line starts with two slashes or a quote in its first column, and the two may be
    // mixed. The block ends at the first other line: an empty one, an indented comment or code. A
    // comment after that is not picked up, and a single slash is none.
    const Case cases[] = {
        {"// ZEZavure API=\"1.0\"\r// two\r' three\r\rPrint 1", "// ZEZavure API=\"1.0\"\r// two\r' three"},
        {"// head\r // indented\r// after", "// head"},
        {"// one\r' two", "// one\r' two"},
        {"Print 1\r// late", ""},
        {"/ single\r", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(scriptPalette::returnFirstCommentLines(c.text), c.expected);
    }
}

TEST_F(ScriptPaletteTest, TheSelectionSetsTheButtonsAndTheTooltip)
{
    write("Count.qvsc", kHeader + "// counts\r\nPrint 1\n");
    write("library.qvsc", kHeader + "' shared\n");
    write("Gone.qvsc", kHeader);
    folder("Folder");
    scriptPalette *p = palette();
    p->updateList();
    EXPECT_EQ(enabledButtons(), "New");

    select("Count.qvsc");
    EXPECT_EQ(enabledButtons(), "Run New Edit Dup Hide");
    // The file's carriage return and line feed pair reaches the tooltip as no extra character, and
    // the block stops before the Print.
    EXPECT_EQ(list().HelpTag(), "// ZEZavure API=\"1.0\"\n// counts");

    select("library.qvsc");
    // The library can be edited but not run, duplicated or hidden, so only two buttons remain.
    EXPECT_EQ(enabledButtons(), "New Edit");
    EXPECT_EQ(list().HelpTag(), "// ZEZavure API=\"1.0\"\n' shared");

    list().setListIndex(-1);
    EXPECT_EQ(enabledButtons(), "New");
    // Clearing the selection resets the buttons but leaves the last tooltip. Selecting a folder,
    // just below, is what empties it.
    EXPECT_EQ(list().HelpTag(), "// ZEZavure API=\"1.0\"\n' shared");

    select("Folder");
    EXPECT_EQ(enabledButtons(), "New");
    EXPECT_EQ(list().HelpTag(), "");

    select("Count.qvsc");
    // The row of the removed file stays in the list, so the palette finds out only on selecting
    // it. Count is selected beforehand so that all five buttons have to change.
    QFile::remove(scripts + "/Gone.qvsc");
    select("Gone.qvsc");
    EXPECT_EQ(enabledButtons(), "New");
    EXPECT_EQ(list().HelpTag(), "");

    w->closeWithoutAsking();
    select("Count.qvsc");
    // With no document open even New is off, though a script that could run is selected.
    EXPECT_EQ(enabledButtons(), "");
}

TEST_F(ScriptPaletteTest, RunPassesTheFileNameAndItsTextAndRefusesTheLibrary)
{
    write("Caf\xc3\xa9.qvsc", kHeader + "Print \"\xe2\x82\xac\"\r\n");
    write("library.qvsc", kHeader);
    folder("Folder");
    palette()->updateList();

    select("Caf\u00e9.qvsc");
    palette()->tinyButton(4).Push();
    ASSERT_EQ(watching->runs.size(), 1);
    EXPECT_EQ(watching->runs.first().name, "Caf\u00e9.qvsc");
    // The two UTF-8 sequences arrive as one character each, and the line end is a single line
    // feed.
    EXPECT_EQ(watching->runs.first().source, "// ZEZavure API=\"1.0\"\nPrint \"\u20ac\"\n");
    EXPECT_EQ(ModalAnswers::beeps(), 0);

    // A script runs as its window shows it: Mac Roman and UTF-16 decoded as
    // the editor guesses them.
    write("Old.qvsc", kHeader + "Print \"caf\x8e\"\r");
    // The two bytes are the UTF-16 mark for low byte first. The loop follows it: the accented e,
    // U+00E9, is written as E9 and then 00.
    QByteArray wide("\xff\xfe");
    for (const QChar c : QString::fromUtf8(kHeader + "Print \"caf\xc3\xa9\"\n"))
        wide.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    // A subfolder lists a script whatever its header reads as.
    write("Folder/Wide.qvsc", wide);
    palette()->updateList();
    list().setExpanded(rowOf("Folder"), true);
    for (const char *name : {"Old.qvsc", "Wide.qvsc"}) {
        SCOPED_TRACE(name);
        watching->runs.clear();
        select(name);
        palette()->doCommand("Run Script");
        ASSERT_EQ(watching->runs.size(), 1);
        // Both encodings have to give the same accented letter, and the old carriage return has to
        // come out as a line feed.
        EXPECT_TRUE(watching->runs.first().source.endsWith(QStringLiteral("Print \"caf\u00e9\"\n")))
            << watching->runs.first().source.toStdString();
    }
    watching->runs.clear();
    select("Caf\u00e9.qvsc");
    palette()->doCommand("Run Script");

    // The empty text stands for no selection. Each of the three refusals beeps once and records no
    // run, so the one run counted below is the script selected just before.
    for (const char *refused : {"library.qvsc", "Folder", ""}) {
        SCOPED_TRACE(refused);
        if (*refused)
            select(refused);
        else
            list().setListIndex(-1);
        palette()->doCommand("Run Script");
    }
    EXPECT_EQ(watching->runs.size(), 1);
    EXPECT_EQ(ModalAnswers::beeps(), 3);

    palette()->doCommand("Run");
    palette()->doCommand("Run Scripts");
    EXPECT_EQ(ModalAnswers::beeps(), 3) << "a text that names no command does nothing";
    // Nothing is selected at this point, so a recognised Run Script beeps. That is how the test
    // sees that the lower-case text was understood.
    palette()->doCommand("run script");
    EXPECT_EQ(ModalAnswers::beeps(), 4) << "command texts compare without regard to case";
}

TEST_F(ScriptPaletteTest, EditNewAndDoubleClickGoToTheEditor)
{
    write("Tool.qvsc", kHeader);
    write("library.qvsc", kHeader);
    folder("Folder");
    palette()->updateList();

    // The library is opened by the button and again by a double click, which has to find the
    // window already there. On a folder neither the double click nor the command opens anything.
    select("library.qvsc");
    palette()->tinyButton(1).Push();
    palette()->scriptLB_DoubleClick();
    select("Folder");
    palette()->scriptLB_DoubleClick();
    palette()->doCommand("Edit Script");
    select("Tool.qvsc");
    // New ignores the selected script: no window for Tool may turn up in the titles.
    palette()->tinyButton(0).Push();
    // One window for the library, opened twice, and one new script.
    QStringList titles;
    for (Window *window : Window::frontToBack()) {
        if (auto *editor = qobject_cast<ScriptWindow *>(window)) {
            titles << editor->Title();
            // The new script has no file yet, so only the library's window can be checked for its
            // path.
            if (editor->document) {
                EXPECT_EQ(editor->document->NativePath(), scripts + "/library.qvsc");
            }
        }
    }
    // The windows come in front to back order, which depends on what was opened last. The sort
    // sets capitals first, so "Untitled" stands before "library".
    titles.sort();
    ASSERT_EQ(titles.size(), 2) << titles.join(", ").toStdString();
    EXPECT_TRUE(titles.at(0).startsWith("Untitled Script ")) << titles.at(0).toStdString();
    EXPECT_EQ(titles.at(1), "library.qvsc");
}

TEST_F(ScriptPaletteTest, DuplicateWritesTheNextNumberedCopyBesideTheScript)
{
    write("Tally.qvsc", kHeader + "one\n");
    write("Tally1.qvsc", kHeader);
    write("Sub/Deep.qvsc.qvsc", "deep\n");
    palette()->updateList();

    select("Tally.qvsc");
    palette()->tinyButton(2).Push();
    // Tally1 is taken, so the copy gets 2, the first free number.
    ASSERT_TRUE(exists("Tally2.qvsc"));
    QFile copy(scripts + "/Tally2.qvsc");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), kHeader + "one\n");
    EXPECT_EQ(shown(), (QStringList{"+Sub", "Tally.qvsc", "Tally1.qvsc", "Tally2.qvsc"}));
    // The list is rebuilt to show the copy, and that drops the selection and with it all buttons
    // but New.
    EXPECT_EQ(list().ListIndex(), -1);
    EXPECT_EQ(enabledButtons(), "New");

    list().setExpanded(rowOf("Sub"), true);
    select("Deep.qvsc.qvsc");
    palette()->doCommand("Duplicate Script");
    // Both endings are cut off before the number is added, and one is put back. The copy stays in
    // the script's own folder, and the rebuild keeps Sub open.
    EXPECT_TRUE(exists("Sub/Deep1.qvsc"));
    EXPECT_EQ(shown(), (QStringList{"-Sub", "  Deep.qvsc.qvsc", "  Deep1.qvsc", "Tally.qvsc", "Tally1.qvsc",
                                    "Tally2.qvsc"}));

    // The ending is known whatever its letter case.
    write("Upper.QVSC", kHeader + "upper\n");
    palette()->updateList();
    select("Upper.QVSC");
    palette()->doCommand("Duplicate Script");
    // The copy is given the ending in small letters. If only that form were recognised, the name
    // would become Upper.QVSC1.qvsc.
    EXPECT_TRUE(exists("Upper1.qvsc"));
    EXPECT_FALSE(exists("Upper.QVSC1.qvsc"));
}

TEST_F(ScriptPaletteTest, HideMovesTheScriptIntoUnusedScriptsAndNeverReplacesOne)
{
    write("Box/Note.qvsc", "first\n");
    write("Note.qvsc", kHeader + "second\n");
    palette()->updateList();
    list().setExpanded(rowOf("Box"), true);

    select("Note.qvsc"); // the one in Box comes first
    // Both scripts show the same text, so the depth proves that the one inside Box is selected.
    ASSERT_EQ(list().RowDepth(list().ListIndex()), 1);
    palette()->tinyButton(3).Push();
    EXPECT_TRUE(exists("Unused Scripts/Note.qvsc"));
    EXPECT_FALSE(exists("Box/Note.qvsc"));
    // The new "Unused Scripts" folder gets no row at the top level, and Box stays open though it
    // is now empty.
    EXPECT_EQ(shown(), (QStringList{"-Box", "Note.qvsc"}));

    // The name is taken there now: the second takes a number.
    select("Note.qvsc");
    palette()->doCommand("Hide Script");
    EXPECT_EQ(QDir(scripts + "/Unused Scripts").entryList(QDir::Files),
              (QStringList{"Note.qvsc", "Note1.qvsc"}));
    QFile first(scripts + "/Unused Scripts/Note.qvsc");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The first file still has its own text, so the second was put beside it and did not replace
    // it.
    EXPECT_EQ(first.readAll(), "first\n");
    EXPECT_EQ(shown(), QStringList{"-Box"});
    EXPECT_EQ(ModalAnswers::beeps(), 0);
}

TEST_F(ScriptPaletteTest, AFailedCopyOrMoveBeepsSaysSoAndKeepsTheRow)
{
    // A link whose file has gone cannot be copied; a file standing where
    // the "Unused Scripts" folder belongs takes nothing in.
    folder("Sub");
    // The link points at a file that does not exist. It is listed all the same, so the failure
    // comes only with the copy.
    ASSERT_TRUE(QFile::link(scripts + "/Nowhere.qvsc", scripts + "/Sub/Broken.qvsc"));
    write("Sub/Held.qvsc", "");
    write("Unused Scripts", "not a folder");
    palette()->updateList();
    list().setExpanded(rowOf("Sub"), true);
    const QStringList before = shown();

    struct Case
    {
        const char *row;
        const char *command;
        const char *message;
    };
    const Case cases[] = {
        {"Broken.qvsc", "Duplicate Script", "The script \"Broken.qvsc\" could not be copied."},
        {"Held.qvsc", "Hide Script", "The script \"Held.qvsc\" could not be moved to \"Unused Scripts\"."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        // Both the beeps and the messages are counted for each case alone.
        ModalAnswers::clear();
        ModalAnswers::pushAcknowledge();
        select(c.row);
        palette()->doCommand(c.command);
        EXPECT_EQ(ModalAnswers::beeps(), 1);
        ASSERT_EQ(ModalAnswers::shown().size(), 1);
        // Only the beginning is compared, which leaves the message free to go on after it.
        EXPECT_TRUE(ModalAnswers::shown().first().text.startsWith(c.message))
            << ModalAnswers::shown().first().text.toStdString();
        EXPECT_EQ(shown(), before);
    }
    EXPECT_TRUE(exists("Sub/Held.qvsc"));
    // A failed copy must not leave a file under the new name.
    EXPECT_FALSE(exists("Sub/Broken1.qvsc"));
}

TEST_F(ScriptPaletteTest, TheContextualMenuOffersWhatTheSelectionAllows)
{
    write("Tool.qvsc", kHeader);
    write("library.qvsc", kHeader);
    folder("Folder");
    palette()->updateList();
    // Each call builds a new menu and gives its texts in one line, a dash for each separator. The
    // position passed is the same each time, so the differences below come from the selection
    // alone.
    const auto menu = [this] {
        MenuItem base;
        EXPECT_TRUE(palette()->scriptLB_ConstructContextualMenu(base, 0, 0));
        QStringList texts;
        for (int i = 0; i < base.Count(); ++i)
            texts << base.Item(i)->Text();
        return texts.join(",");
    };
    EXPECT_EQ(menu(), "New Script,-,Show on Disk");
    select("Tool.qvsc");
    EXPECT_EQ(menu(), "Run Script,-,New Script,Edit Script,Duplicate Script,Hide Script,-,Show on Disk");
    select("library.qvsc");
    // A right click on the library offers no New Script, though the New button stays enabled for
    // it.
    EXPECT_EQ(menu(), "Edit Script,-,Show on Disk");
    select("Folder");
    EXPECT_EQ(menu(), "-,Show on Disk");

    // The chosen item's text is the command.
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    MenuItem show(QString(), "Show on Disk");
    EXPECT_TRUE(palette()->scriptLB_ContextualMenuAction(show));
    // The handler is registered for the whole process by address, so it is removed before the
    // catcher goes out of scope.
    QDesktopServices::unsetUrlHandler("file");
    // The Scripts folder itself is opened, even though the row of a subfolder is selected.
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(scripts)});

    w->closeWithoutAsking();
    // Without a document the menu has no items, yet the method still returns true.
    EXPECT_EQ(menu(), "");
}

TEST_F(ScriptPaletteTest, TheWindowMenuShowsAndHidesThePaletteWhereItWasLeft)
{
    write("Tool.qvsc", kHeader);
    // Whether windows can be placed depends on the desktop, so the answer is set here and given
    // back with nullopt at the end.
    Window::setTestCanPlaceWindows(true);
    gScriptPaletteLocation = "40 100 200 300";
    app->EnableMenuItems();
    MenuItem *item = app->MenuBar()->Lookup("WindowShowScriptsPalette");
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->Enabled());
    EXPECT_EQ(item->Text(), "Show Script Palette");

    item->action()->trigger();
    // instance would make a palette if there were none, so exists has to be asked first.
    ASSERT_TRUE(scriptPalette::exists());
    scriptPalette *p = scriptPalette::instance();
    EXPECT_TRUE(gScriptPalette);
    EXPECT_TRUE(p->Visible());
    EXPECT_EQ(p->Title(), "Scripts");
    EXPECT_EQ(p->sourceFolder, FolderItem(scripts));
    // The stored text is in the order top, left, width, height, while QRect takes left before top:
    // "40 100" becomes 100, 40.
    EXPECT_EQ(QRect(p->Left(), p->Top(), p->Width(), p->Height()), QRect(100, 40, 200, 300));
    EXPECT_EQ(shown(), QStringList{"Tool.qvsc"}) << "listed as it shows, before any click";

    p->setTop(60);
    p->setWidth(250);
    // Moving or resizing stores the frame at once, without waiting for a close.
    EXPECT_EQ(gScriptPaletteLocation, "60 100 250 300");
    // Preferences written while the palette is open and no place is stored
    // take the palette's own.
    gScriptPaletteLocation.clear();
    ASSERT_EQ(savePrefs(), "");
    EXPECT_EQ(pGetDirective("scriptpalettelocation"), "60 100 250 300");
    // Where the desktop places windows itself, the stored place stays.
    Window::setTestCanPlaceWindows(false);
    gScriptPaletteLocation = "5 6 250 300";
    p->setHeight(320);
    // Only the last number follows the window. The place 5, 6 is kept although the palette itself
    // stands at 60, 100, because a position read there could not be relied on.
    EXPECT_EQ(gScriptPaletteLocation, "5 6 250 320");
    Window::setTestCanPlaceWindows(true);

    item->action()->trigger();
    EXPECT_FALSE(gScriptPalette);
    EXPECT_FALSE(p->Visible());
    // The menu item only hides the palette. The same window is shown again at the next trigger.
    EXPECT_TRUE(scriptPalette::exists());

    // Closed by the user the palette stays closed; quitting keeps it open
    // for the next start.
    item->action()->trigger();
    // The argument is true when the application quits. Both calls return false; what differs is
    // whether gScriptPalette survives for the next start.
    EXPECT_FALSE(p->onCancelClose(true));
    EXPECT_TRUE(gScriptPalette);
    EXPECT_FALSE(p->onCancelClose(false));
    EXPECT_FALSE(gScriptPalette);
    Window::setTestCanPlaceWindows(std::nullopt);
}

TEST_F(ScriptPaletteTest, StartUpReopensThePaletteThatWasOpenAtTheLastQuit)
{
    write("Tool.qvsc", kHeader);
    // The closed case has to come first, since a palette opened in one pass would still exist in
    // the next.
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        gScriptPalette = open;
        // Only the step named "palettes" is run, so nothing else of the start-up disturbs the
        // test.
        for (const QuovelleApp::StartUpStep &step : app->startUpSteps())
            if (step.name == "palettes")
                step.run();
        ASSERT_EQ(scriptPalette::exists(), open);
    }
    scriptPalette *p = scriptPalette::instance();
    EXPECT_TRUE(p->Visible());
    EXPECT_EQ(p->sourceFolder, FolderItem(scripts));
    EXPECT_EQ(shown(), QStringList{"Tool.qvsc"});
    // No place was stored before, so showing the palette has written one.
    EXPECT_FALSE(gScriptPaletteLocation.isEmpty());

    // Hidden and shown again, it lists what came meanwhile.
    write("Second.qvsc", kHeader);
    p->Hide();
    // Showing reads the folder again, with no call to updateList from the test.
    p->Show();
    EXPECT_EQ(shown(), (QStringList{"Second.qvsc", "Tool.qvsc"}));
}

// The palette open at the last quit comes back before any document does.
TEST_F(ScriptPaletteTest, AReopenedPaletteOffersItsCommandsOnceADocumentOpens)
{
    write("Tool.qvsc", kHeader);
    w->closeWithoutAsking();
    gScriptPalette = true;
    for (const QuovelleApp::StartUpStep &step : app->startUpSteps())
        if (step.name == "palettes")
            step.run();
    ASSERT_TRUE(scriptPalette::exists());
    // The palette was shown with no document open, so every button starts out disabled.
    EXPECT_EQ(enabledButtons(), "") << "no document to act on";

    app->newDoc();
    ASSERT_EQ(QuovelleApp::returnDocWindows().size(), 1);
    // As the desktop activates the window it shows.
    QuovelleApp::returnDocWindows().first()->onActivate();
    EXPECT_EQ(enabledButtons(), "New") << "before the palette is clicked";
    select("Tool.qvsc");
    EXPECT_EQ(enabledButtons(), "Run New Edit Dup Hide");

    // Closing the document has to reach the palette by itself, as nothing in the palette is
    // touched in between.
    QuovelleApp::returnDocWindows().first()->closeWithoutAsking();
    EXPECT_EQ(enabledButtons(), "") << "the last document closed";
}

TEST_F(ScriptPaletteTest, WithoutAStoredPlaceThePaletteOpensAtTheLowerRight)
{
    Window::setTestCanPlaceWindows(true);
    const Screen main(0);
    for (bool option : {false, true}) {
        SCOPED_TRACE(option);
        // The second pass has a stored place and holds the Option key, which makes the palette
        // ignore it and take the standard size and corner.
        gScriptPaletteLocation = option ? "5 5 220 220" : "";
        Keyboard::setTestModifiers(option ? Qt::AltModifier : Qt::NoModifier);
        app->showScriptPalette();
        scriptPalette *p = scriptPalette::instance();
        // The palette is 200 by 300 and keeps 25 from the lower edge and 5 from the right. On an
        // available area of 1920 by 1040 starting at 0, 0 that gives top 715 and left 1715.
        EXPECT_EQ(p->Top(), main.AvailableTop() + main.AvailableHeight() - 300 - 25);
        EXPECT_EQ(p->Left(), main.AvailableLeft() + main.AvailableWidth() - 200 - 5);
        EXPECT_EQ(gScriptPaletteLocation, QString("%1 %2 200 300").arg(p->Top()).arg(p->Left()));
        // The palette is closed so that the next pass opens a new one and has to choose its place
        // again.
        p->closeWithoutAsking();
    }
    Window::setTestCanPlaceWindows(std::nullopt);
}

// The frame with the title bar the desktop puts above a palette.
QRect coveredBy(const Window &palette)
{
    // Top does not include the title bar, so the area starts 25 higher and is 25 taller. A palette
    // at top 715 with height 300 covers 690 to 1015.
    return QRect(palette.Left(), palette.Top() - 25, palette.Width(), palette.Height() + 25);
}

TEST_F(ScriptPaletteTest, APaletteWithNoPlaceStepsAsideFromThePaletteAlreadyInTheCorner)
{
    Window::setTestCanPlaceWindows(true);
    const Screen main(0);
    const QRect area(main.AvailableLeft(), main.AvailableTop(), main.AvailableWidth(),
                     main.AvailableHeight());
    // Both orders are tried, because each palette has to look out for the other.
    for (bool scriptsFirst : {false, true}) {
        SCOPED_TRACE(scriptsFirst);
        gScriptPaletteLocation.clear();
        gStylePalettePosition.clear();
        if (scriptsFirst) {
            app->showScriptPalette();
            app->showStylePalette();
        } else {
            app->showStylePalette();
            app->showScriptPalette();
        }
        Window &scripts = *scriptPalette::instance();
        Window &styles = *styleDialog::instance();
        ASSERT_TRUE(scripts.Visible());
        ASSERT_TRUE(styles.Visible());
        EXPECT_FALSE(coveredBy(scripts).intersects(coveredBy(styles)));
        EXPECT_TRUE(area.contains(coveredBy(scripts)));
        EXPECT_TRUE(area.contains(coveredBy(styles)));
        // The one already there keeps the corner; the other stands beside it.
        Window &first = scriptsFirst ? scripts : styles;
        Window &second = scriptsFirst ? styles : scripts;
        // QRect's right is the last column inside, one less than left plus width, so 1 is added to
        // get the edge before the margin of 5 is taken off.
        EXPECT_EQ(first.Left() + first.Width(), area.right() + 1 - 5);
        EXPECT_LT(second.Left() + second.Width(), first.Left());
        // Each stores the place where it stands.
        EXPECT_EQ(gScriptPaletteLocation, QString("%1 %2 200 300").arg(scripts.Top()).arg(scripts.Left()));
        // The two palettes store their places differently: this one has left before top and
        // commas, the Scripts palette top before left and spaces.
        EXPECT_EQ(gStylePalettePosition, QString("%1,%2,200,300").arg(styles.Left()).arg(styles.Top()));
        scripts.closeWithoutAsking();
        styles.closeWithoutAsking();
    }

    // A place the user gave is kept, over another palette or not.
    app->showStylePalette();
    const QString stored = gStylePalettePosition;
    const Window &styles = *styleDialog::instance();
    // The Scripts palette is given the exact place of the style palette, in its own order with top
    // first. A stored place is taken as it is, even when that covers the other.
    gScriptPaletteLocation = QString("%1 %2 200 300").arg(styles.Top()).arg(styles.Left());
    app->showScriptPalette();
    EXPECT_EQ(scriptPalette::instance()->Left(), styles.Left());
    EXPECT_EQ(scriptPalette::instance()->Top(), styles.Top());
    // The palette that is covered does not move aside either, so its stored place is unchanged.
    EXPECT_EQ(gStylePalettePosition, stored);
    Window::setTestCanPlaceWindows(std::nullopt);
}

} // namespace

#include "scriptPaletteTest.moc"
