/*
 * Exercises script files from disk to window and back: opening, editing, saving, saving under a
 * new name and closing. Tests write bytes into a temporary folder, open them through scriptModule
 * and inspect the frontmost script window. Dialogs are answered from a queue that must be filled
 * before the action that asks, and the texts shown and beeps are read back afterwards. Further
 * tests cover untitled windows and their template text, and the last checks the width arithmetic
 * alone.
 */
#include "scriptTestWindows.h"

#include "core/scriptModuleSettings.h"
#include "platform/ModalAnswers.h"
#include "platform/Picture.h"
#include "scripting/scriptWindowWidth.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolButton>

#include <sys/stat.h>

namespace {

class ScriptFiles : public ScriptWindowsTest
{
protected:
    // The QFile is closed and flushed when it goes out of scope, so the bytes are on disk by the
    // time the caller opens the returned path. A folder within the name must already exist.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Reads without text mode, so line ends are compared exactly as stored.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Listed from front to back, leaving out windows of other kinds.
    static QList<ScriptWindow *> scriptWindows()
    {
        QList<ScriptWindow *> out;
        for (Window *w : Window::frontToBack())
            if (auto *s = qobject_cast<ScriptWindow *>(w))
                out.append(s);
        return out;
    }
    // The result is whichever script window is in front, so it is the file's own only because
    // opening brings that window forward. The true from openTheFile does not prove a window
    // opened: it is also returned for a missing file or a folder.
    ScriptWindow *open(const QString &path)
    {
        EXPECT_TRUE(scriptModule.openTheFile(FolderItem(path)));
        return scriptModule.frontmostWindow();
    }
    QTemporaryDir dir;
};

TEST_F(ScriptFiles, OpenShowsLfAndSaveWritesUtf8WithLf)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString shown;
    };
    // The UTF-16 row passes its length, 8, because the data holds zero bytes. The UTF-8 mark is a
    // separate literal since the c and a of "caf" are hex digits and would be read into the
    // escape.
    const Case cases[] = {
        {"cr.qvsc", "Print \"a\"\rPrint \"b\"\r", "Print \"a\"\nPrint \"b\"\n"},
        {"crlf.qvsc", "x = 1\r\ny = 2", "x = 1\ny = 2"},
        {"bom8.qvsc",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\n",
         "caf\u00E9\n"},
        {"bom16.rbs",
         QByteArray("\xFF\xFE"
                    "a\0\r\0b\0",
                    8),
         "a\nb"},
        {"empty.qvsc", "", ""},
    };
    for (const Case &c : cases) {
        ScriptWindow *w = open(write(QString::fromLatin1(c.name), c.bytes));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->Title(), c.name);
        EXPECT_TRUE(w->Visible()) << c.name;
        EXPECT_EQ(w->TestField->Text(), c.shown) << c.name;
        EXPECT_FALSE(w->TestField->IsDirty()) << c.name << ": a freshly opened script is clean";
        EXPECT_FALSE(w->TestField->CanUndo()) << c.name;
        EXPECT_TRUE(w->runScriptButton->isEnabled());
        // Inserting at the very start leaves the shown text intact behind it, and the é makes the
        // encoding visible: saved as UTF-8 it takes two bytes.
        w->TestField->setSelStart(0);
        w->TestField->setSelText(QStringLiteral("' \u00E9\n"));
        ASSERT_TRUE(w->save()) << c.name;
        // Whatever the file came in as, it is saved as UTF-8 with LF and without a mark; the
        // UTF-16 file changes its encoding here.
        EXPECT_EQ(read(w->document->NativePath()), (QStringLiteral("' \u00E9\n") + c.shown).toUtf8())
            << c.name;
        EXPECT_FALSE(w->TestField->IsDirty());
        EXPECT_FALSE(w->Modified());
        w->closeWithoutAsking();
    }
}

TEST_F(ScriptFiles, AnyBytesOpenInAWindow)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        qsizetype shownLength;
    };
    // The five UTF-16 bytes show 2 characters: the mark is dropped, 'a' is one and the leftover
    // byte gives another. The cut UTF-8 text falls back to one character per byte, so its 4 bytes
    // show as 4.
    const Case cases[] = {
        {"odd-utf16.qvsc", QByteArray("\xFE\xFF\x00\x61\x00", 5), 2},
        {"cut-utf8.qvsc", "ab\xE2\x82", 4},
        {"nul.qvsc", QByteArray("\0\0\xFF", 3), 3},
        {"one-long-line.qvsc", QByteArray(10 * 1024 * 1024, 'x'), 10 * 1024 * 1024},
    };
    for (const Case &c : cases) {
        ScriptWindow *w = open(write(QString::fromLatin1(c.name), c.bytes));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_TRUE(w->Visible()) << c.name;
        EXPECT_EQ(w->TestField->Text().size(), c.shownLength) << c.name;
        EXPECT_GE(w->Width(), 64) << c.name;
        w->closeWithoutAsking();
    }
}

TEST_F(ScriptFiles, OneWindowPerFileByCanonicalPath)
{
    const QString path = write(QStringLiteral("one.qvsc"), "x = 1\n");
    ASSERT_TRUE(QFile::link(path, dir.filePath(QStringLiteral("link.qvsc"))));
    ScriptWindow *first = open(path);
    // Puts another window in front, so that getting the first one back below proves it was brought
    // forward and not merely left there.
    scriptModule.NewDocument();
    ASSERT_NE(scriptModule.frontmostWindow(), first);
    EXPECT_EQ(open(dir.path() + QStringLiteral("/./one.qvsc")), first) << "the same file by another path";
    EXPECT_EQ(open(dir.filePath(QStringLiteral("link.qvsc"))), first) << "through a symlink";
    EXPECT_EQ(scriptWindows().size(), 2);
    EXPECT_TRUE(scriptModule.openTheFile(std::nullopt));
    // Neither no file nor a missing one counts as a failure: both return true and the window count
    // stays at 2.
    EXPECT_TRUE(scriptModule.openTheFile(FolderItem(dir.filePath(QStringLiteral("missing.qvsc")))));
    EXPECT_EQ(scriptWindows().size(), 2) << "nothing to open opens nothing";
}

// A pipe or a folder under a script's name opens no window: it is named in
// a message, and nothing waits on the pipe.
TEST_F(ScriptFiles, WhatIsNoFileIsRefusedByName)
{
    // Opening a pipe for reading blocks until someone writes to it, so code that simply opened it
    // would hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.qvsc"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.qvsc")));
    for (const char *name : {"pipe.qvsc", "folder.qvsc"}) {
        SCOPED_TRACE(name);
        // Resets the recorded texts and beeps, so the counts of 1 below hold for each name by
        // itself.
        ModalAnswers::clear();
        ModalAnswers::pushAcknowledge();
        EXPECT_TRUE(scriptModule.openTheFile(FolderItem(dir.filePath(QString::fromUtf8(name)))));
        EXPECT_TRUE(scriptWindows().isEmpty());
        const QStringList shown = ModalAnswers::shownTexts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().contains(QString::fromUtf8(name))) << shown.first().toStdString();
        EXPECT_EQ(ModalAnswers::beeps(), 1);
    }
}

// The whole file name decides: library.qvsc cannot be run, while the same base name with .rbs can.
TEST_F(ScriptFiles, LibraryOpensWithRunDisabled)
{
    EXPECT_FALSE(open(write(QStringLiteral("library.qvsc"), "x\n"))->runScriptButton->isEnabled());
    EXPECT_TRUE(open(write(QStringLiteral("library.rbs"), "x\n"))->runScriptButton->isEnabled());
}

TEST_F(ScriptFiles, FailedSaveBeepsNamesTheFileAndKeepsTheWindowModified)
{
    QDir(dir.path()).mkdir(QStringLiteral("gone"));
    const QString path = write(QStringLiteral("gone/kept.qvsc"), "old\n");
    ScriptWindow *w = open(path);
    w->TestField->setSelStart(0);
    w->TestField->setSelText(QStringLiteral("new "));
    QFile::remove(path);
    // The folder has to go as well as the file; with the folder still there, saving could simply
    // create the file again.
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("gone"))).removeRecursively());

    ModalAnswers::pushAcknowledge();
    EXPECT_FALSE(w->save());
    EXPECT_EQ(ModalAnswers::beeps(), 1);
    ASSERT_EQ(ModalAnswers::shownTexts().size(), 1);
    EXPECT_TRUE(ModalAnswers::shownTexts().front().contains(QStringLiteral("kept.qvsc")))
        << ModalAnswers::shownTexts().front().toStdString();
    // The edits now exist only in the window, so it has to stay marked as changed, or closing
    // would drop them without asking.
    EXPECT_TRUE(w->TestField->IsDirty());
    EXPECT_TRUE(w->Modified());

    // Closing asks; Save fails again and the window stays open.
    ModalAnswers::push(ModalAnswers::ActionButton);
    ModalAnswers::pushAcknowledge();
    EXPECT_FALSE(w->Close());
    EXPECT_FALSE(w->isClosed());
}

TEST_F(ScriptFiles, ClosingAsksOnlyWhenChanged)
{
    const QString path = write(QStringLiteral("ask.qvsc"), "old\n");
    ScriptWindow *clean = open(path);
    EXPECT_TRUE(clean->Close()) << "no question for an unchanged script";
    EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());

    ScriptWindow *w = open(path);
    w->TestField->setSelText(QStringLiteral("edit "));
    // Cancel leaves the window open with its edit, which is why the same window can be closed
    // again below with the other answer.
    ModalAnswers::push(ModalAnswers::CancelButton);
    EXPECT_FALSE(w->Close());
    EXPECT_EQ(ModalAnswers::shownTexts().front(),
              "Do you want to save changes to this document before closing?");
    ModalAnswers::push(ModalAnswers::AlternateActionButton);
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(read(path), "old\n") << "Don't Save drops the edits";

    scriptModule.NewDocument();
    ScriptWindow *untitled = scriptModule.frontmostWindow();
    untitled->TestField->setSelText(QStringLiteral("x"));
    ModalAnswers::push(ModalAnswers::ActionButton);
    // Choosing Save on an untitled script leads to the save dialog. Dismissing that must call off
    // the closing too, or the text would be lost.
    ModalAnswers::pushPath(QString()); // the save dialog dismissed
    EXPECT_FALSE(untitled->Close());
    EXPECT_TRUE(untitled->Modified());
}

TEST_F(ScriptFiles, SaveAsTakesTheNameAndSaveClearsTheErrorMarks)
{
    scriptModule.NewDocument();
    ScriptWindow *w = scriptModule.frontmostWindow();
    const QString title = w->Title();
    EXPECT_TRUE(
        w->TestField->Text().startsWith(QStringLiteral("// ZEZavure API=\"1.0\"\n//\n// Script Name\n")));
    EXPECT_TRUE(w->TestField->Text().endsWith(QStringLiteral("\n// \n\n")));
    EXPECT_TRUE(w->TestField->Text().contains(QString::number(QDate::currentDate().year())));
    EXPECT_FALSE(w->TestField->Text().contains(QLatin1Char('\r')));
    EXPECT_FALSE(w->TestField->IsDirty());

    const QPixmap mark(8, 8);
    w->TestField->LineIcon(1, mark);
    const QString target = dir.filePath(QStringLiteral("named.txt"));
    ModalAnswers::pushPath(target);
    EXPECT_TRUE(w->saveAs());
    // The recorded text of a save dialog ends with the name it proposed, which makes the proposal
    // testable.
    EXPECT_EQ(ModalAnswers::shownTexts().back(), "Save: " + title) << "the title is the proposed name";
    EXPECT_EQ(w->Title(), "named.txt");
    ASSERT_TRUE(w->document);
    EXPECT_EQ(w->document->NativePath(), target);
    EXPECT_TRUE(w->TestField->hasLineIcon(1)) << "Save As keeps the marks";
    EXPECT_NE(title, w->Title());

    EXPECT_TRUE(w->save());
    EXPECT_FALSE(w->TestField->hasLineIcon(1)) << "Save clears them";
}

TEST_F(ScriptFiles, TemplateWithoutAUserNamesNoAuthor)
{
    const QByteArray user = qgetenv("USER");
    // The template takes the author from this variable. It is restored before the comparison, so
    // later tests see it again even when the line is wrong.
    qunsetenv("USER");
    scriptModule.NewDocument();
    const QString line = scriptModule.frontmostWindow()->TestField->GetLine(4);
    qputenv("USER", user);
    EXPECT_EQ(line, QStringLiteral("// Copyright %1 by \n").arg(QDate::currentDate().year()));
}

TEST_F(ScriptFiles, OpenScriptDialogOpensOrBringsToFront)
{
    const QString path = write(QStringLiteral("dialog.qvsc"), "x\n");
    scriptModule.NewDocument();
    ScriptWindow *untitled = scriptModule.frontmostWindow();
    ModalAnswers::pushPath(QString());
    EXPECT_TRUE(untitled->_FileOpenFile_Action());
    EXPECT_EQ(scriptWindows().size(), 1) << "cancelling changes nothing";
    ModalAnswers::pushPath(path);
    untitled->_FileOpenFile_Action();
    ScriptWindow *opened = scriptModule.frontmostWindow();
    EXPECT_EQ(opened->Title(), "dialog.qvsc");
    EXPECT_TRUE(ModalAnswers::shownTexts().back().contains(QStringLiteral("*.qvsc")));
    // Brings the untitled window back to the front, so the next opening has to raise the existing
    // window and not just find it there.
    untitled->Show();
    ModalAnswers::pushPath(path);
    untitled->_FileOpenFile_Action();
    EXPECT_EQ(scriptModule.frontmostWindow(), opened) << "the window that shows it comes to the front";
    EXPECT_EQ(scriptWindows().size(), 2);
}

TEST_F(ScriptFiles, UntitledNumbersAreNeverReused)
{
    // The counter runs on through the whole process, so the test counts from its present value.
    // With a base of 0 the windows are 1 and 2; after 2 is closed the next must be 3, not 2 again.
    const int base = scriptModule.untitledWindowCount;
    scriptModule.NewDocument();
    scriptModule.NewDocument();
    ScriptWindow *second = scriptModule.frontmostWindow();
    EXPECT_EQ(second->Title(), QStringLiteral("Untitled Script %1.qvsc").arg(base + 2));
    second->closeWithoutAsking();
    scriptModule.NewDocument();
    EXPECT_EQ(scriptModule.frontmostWindow()->Title(),
              QStringLiteral("Untitled Script %1.qvsc").arg(base + 3));
}

TEST(ScriptWindowWidth, WidestLineKeptOnTheScreen)
{
    // Up to 899 the width is the line plus 75, so 899 gives 974 and 100 gives 175. At 900 that sum
    // would be 975, and the result becomes the screen width less 100 instead: 1024 - 100 = 924.
    EXPECT_EQ(scriptWindowWidth(899, 1024), 974);
    EXPECT_EQ(scriptWindowWidth(900, 1024), 924);
    EXPECT_EQ(scriptWindowWidth(100, 1024), 175);
    EXPECT_EQ(scriptModule.calcWidestLine(QString()), kScriptWindowWidth)
        << "an empty script opens full size";
}

} // namespace
