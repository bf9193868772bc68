/*
 * Tests the list of recent documents, the entries for open windows in the Window menu, and the
 * hiding, showing and refreshing of palettes. All three keep their state in globals, so one base
 * fixture resets them around each test and the other fixtures build on it. Outside effects are
 * replaced by callbacks: saving the recent list only raises a counter, and palette actions write
 * words into a trace. Comparing that trace checks which actions ran and in what order, without
 * real palette windows.
 */
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "core/prefsModule.h"
#include "platform/Application.h"
#include "platform/MenuBar.h"
#include "platform/SpecialFolder.h"
#include "platform/Window.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Base for the other fixtures here, which call its SetUp first and, where they have their own
// TearDown, its TearDown last.
class Recent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetGlobalsModule();
        resetPaletteHooks();
        // Has to follow resetPaletteHooks, which also brings back the default saver and would undo
        // this one.
        setRecentFileSaver([this] { ++saves; });
    }
    void TearDown() override
    {
        // Drops the callbacks that captured this fixture before the object they point to is gone.
        resetPaletteHooks();
        resetGlobalsModule();
        resetPrefsModule();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Element 0 of the global list is an empty filler and the paths start at 1. These two helpers
    // add and remove it, so the tests can state plain lists.
    static void setRecent(const QStringList &paths) { gRecentDocs = QStringList{QString()} + paths; }
    static QStringList recent() { return gRecentDocs.mid(1); }

    int saves = 0;
};

QStringList numbered(int count)
{
    QStringList paths;
    for (int i = 1; i <= count; ++i)
        paths << QStringLiteral("/docs/%1.qvx").arg(i);
    return paths;
}

TEST_F(Recent, AddPutsThePathFirstOnceAndKeepsTen)
{
    struct Case
    {
        const char *name;
        QStringList before;
        QString added;
        QStringList after;
    };
    // With ten paths, adding number 5 gives 5, 1 to 4, 6 to 10. Adding a new path gives it
    // followed by 1 to 9, which keeps the length at ten. Adding /a to /a, /b, /a removes only the
    // first match before putting /a in front, so the later copy stays. Paths are compared with
    // case, so /A and /a are two files.
    const QStringList ten = numbered(10);
    QStringList fifthFirst = ten;
    fifthFirst.move(4, 0);
    const Case cases[] = {
        {"into an empty list", {}, "/a", {"/a"}},
        {"the fifth moves first", ten, ten.at(4), fifthFirst},
        {"an eleventh drops the tenth", ten, "/new", QStringList{"/new"} + ten.mid(0, 9)},
        {"the same path twice stays once", {"/a", "/b"}, "/a", {"/a", "/b"}},
        {"only one earlier copy goes", {"/a", "/b", "/a"}, "/a", {"/a", "/b", "/a"}},
        {"letter case names another file", {"/A"}, "/a", {"/a", "/A"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setRecent(c.before);
        // Counts per case: one add must save exactly once, even when the order does not change.
        saves = 0;
        addRecentFile(c.added);
        EXPECT_EQ(recent(), c.after);
        EXPECT_EQ(gRecentDocs.at(0), "");
        EXPECT_EQ(saves, 1);
    }
}

TEST_F(Recent, AddSavesThePreferencesFileByDefault)
{
    // Removes the counting saver set by the fixture, so that the default one runs and really
    // writes the preferences file.
    resetPaletteHooks();
    addRecentFile("/home/writer/Novel.qvx");
    QFile file(SpecialFolder::Preferences().Child("Quovelle Prefs.txt").AbsolutePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("#recentdoc /home/writer/Novel.qvx"));
}

TEST_F(Recent, TrimDropsMissingFilesAndKeepsTheOrder)
{
    QTemporaryDir dir;
    // Creates an empty file and returns its full path, since trimming looks only at whether a file
    // exists.
    const auto make = [&](const QString &name) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    };
    const QString a = make("a.qvx"), b = make("b.qvx"), c = make("c.qvx");
    const QString gone1 = dir.filePath("gone1.qvx"), gone2 = dir.filePath("gone2.qvx");
    // Mixes the kinds of entry that must go, at the start, in the middle and at the end: a missing
    // file, one in a missing folder, an empty path and a repeated missing path. Neighbouring ones
    // would be skipped by a loop that removes an element and still steps forward.
    setRecent({gone1, a, gone2, dir.filePath("nowhere/x.qvx"), b, "", c, gone1});
    trimRecentFiles();
    EXPECT_EQ(recent(), (QStringList{a, b, c}));
    // Trimming changes only the list in memory; saving is left to others.
    EXPECT_EQ(saves, 0);
}

// Builds the small part of the menu bar that the window list needs: a Window menu with one
// ordinary item and a placeholder.
class WindowMenu : public Recent
{
protected:
    void SetUp() override
    {
        Recent::SetUp();
        app = std::make_unique<Application>();
        MenuItem *windowMenu = app->MenuBar()->Append("WindowMenu", "Window");
        windowMenu->Append("WindowCycleThroughWindows", "Cycle Through Windows");
        MenuItem *placeholder = windowMenu->Append("windowMenuItem", "No Windows Open");
        // Index 0 makes the placeholder the first element of an array of items with the same name;
        // the entries for windows take the indexes from 1 up.
        placeholder->setIndex(0);
        menu = windowMenu;
    }
    void TearDown() override
    {
        // Cleared before the application goes, so that no record still refers to a menu item of a
        // menu bar that no longer exists.
        gWindowMenuItems.clear();
        app.reset();
        Recent::TearDown();
    }

    // The captions of the array's elements after the placeholder.
    QStringList listed() const
    {
        QStringList captions;
        for (int i = 0; i < menu->Count(); ++i) {
            const MenuItem *item = menu->Item(i);
            // The name leaves out the ordinary item, and the index above 0 leaves out the
            // placeholder.
            if (item->Name() == "windowMenuItem" && item->Index() > 0)
                captions << item->Text();
        }
        return captions;
    }

    std::unique_ptr<Application> app;
    MenuItem *menu = nullptr;
};

TEST_F(WindowMenu, WindowsAreListedAndRemovedByIdentity)
{
    // Two windows share a title on purpose: a search by caption would find the wrong one, so only
    // comparing the windows themselves can pass.
    Window first, second, other;
    first.setTitle("Chapter");
    second.setTitle("Chapter");
    other.setTitle("Notes");
    addWindowMenu(&first);
    addWindowMenu(&second);
    addWindowMenu(&other);
    // Four records for three windows, because element 0 belongs to the placeholder.
    ASSERT_EQ(gWindowMenuItems.size(), 4);
    EXPECT_EQ(listed(), (QStringList{"Chapter", "Chapter", "Notes"}));
    EXPECT_EQ(gWindowMenuItems.at(2)->theWindowRef, &second);
    EXPECT_EQ(gWindowMenuItems.at(2)->theWindowMenuItem->Index(), 2);
    MenuItem *firstItem = gWindowMenuItems.at(1)->theWindowMenuItem;

    Window stranger;
    stranger.setTitle("Chapter");
    // This window was never added. Its title matches two entries, yet nothing may be removed.
    removeWindowMenu(&stranger);
    EXPECT_EQ(gWindowMenuItems.size(), 4);

    // Takes out record 2, so the record of other moves from 3 to 2, while the first window keeps
    // both its record and its menu item.
    removeWindowMenu(&second);
    ASSERT_EQ(gWindowMenuItems.size(), 3);
    EXPECT_EQ(gWindowMenuItems.at(1)->theWindowRef, &first);
    EXPECT_EQ(gWindowMenuItems.at(1)->theWindowMenuItem, firstItem);
    EXPECT_EQ(gWindowMenuItems.at(2)->theWindowRef, &other);
    EXPECT_EQ(listed(), (QStringList{"Chapter", "Notes"}));
    EXPECT_GE(menu->indexOf(firstItem), 0);
}

TEST_F(Recent, WindowsAreListedBeforeTheMenusExist)
{
    Window lone;
    lone.setTitle("Draft");
    // This fixture makes no application, so there is no menu to append to. The window still gets a
    // record, with a null menu item, and removing it must cope with that null.
    addWindowMenu(&lone);
    ASSERT_EQ(gWindowMenuItems.size(), 2);
    EXPECT_EQ(gWindowMenuItems.at(1)->theWindowRef, &lone);
    EXPECT_EQ(gWindowMenuItems.at(1)->theWindowMenuItem, nullptr);
    removeWindowMenu(&lone);
    EXPECT_EQ(gWindowMenuItems.size(), 1);
}

// Stands in for the real palettes with callbacks that write to trace, and answers the questions of
// the palette code from two switches that a test can set.
class Palettes : public Recent
{
protected:
    void SetUp() override
    {
        Recent::SetUp();
        for (const char *name : kPaletteKeys) {
            const QString key = QLatin1String(name);
            // Both lambdas take key by value, since the loop variable is gone by the time they are
            // called.
            setPaletteWindow(
                key, {[this, key] { trace << "show " + key; }, [this, key] { trace << "hide " + key; }});
        }
        PaletteHooks hooks;
        hooks.spellingInitialized = [this] { return spellingStarted; };
        hooks.statsWindowIsOpen = [this] { return statsOpen; };
        hooks.setStatsTitle = [this](const QString &title) { trace << "title " + title; };
        // Reads the number of rows at the moment of the call, so the trace also proves that rows
        // were cut before the update and not after it.
        hooks.updateStats = [this] { trace << QStringLiteral("update %1").arg(gStats.size()); };
        hooks.documentTitle = [](docWindow *) { return QStringLiteral("Novel"); };
        hooks.gatherStats = [this](docWindow *, bool all) {
            trace << (all ? "gather all" : "gather current");
        };
        hooks.loadStyles = [this] { trace << "load styles"; };
        setPaletteHooks(hooks);
    }
    static void setOpen(bool styles, bool stats, bool scripts, bool spelling)
    {
        gStylePaletteOpen = styles;
        gStatsWindowOpen = stats;
        gScriptPalette = scripts;
        gSpellingPaletteOpen = spelling;
    }

    QStringList trace;
    bool spellingStarted = false;
    bool statsOpen = false;
};

TEST_F(Palettes, ShowBeforeAnyHideDoesNothing)
{
    // Every flag is open and the checker is started, so the missing record is the one thing that
    // can keep the palettes from being shown.
    setOpen(true, true, true, true);
    spellingStarted = true;
    showPalettes();
    EXPECT_EQ(trace, QStringList());
    EXPECT_EQ(gOpenPaletteList, nullptr);
}

TEST_F(Palettes, HideRecordsOpenPalettesAndShowRestoresOnlyThose)
{
    struct Case
    {
        const char *name;
        bool styles, stats, scripts, spelling;
        bool spellingStarted;
        QStringList hidden;
        QStringList shown;
    };
    // Palettes are handled in a fixed order: styles, stats, scripts, spelling. In the last row
    // both stats and spelling are hidden, but only stats returns, because spelling also needs a
    // started checker when it is shown.
    const Case cases[] = {
        {"none open", false, false, false, false, true, {}, {}},
        {"styles and scripts",
         true,
         false,
         true,
         false,
         true,
         {"hide styles", "hide scripts"},
         {"show styles", "show scripts"}},
        {"all, checker started",
         true,
         true,
         true,
         true,
         true,
         {"hide styles", "hide stats", "hide scripts", "hide spelling"},
         {"show styles", "show stats", "show scripts", "show spelling"}},
        {"spelling, checker not started",
         false,
         true,
         false,
         true,
         false,
         {"hide stats", "hide spelling"},
         {"show stats"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setOpen(c.styles, c.stats, c.scripts, c.spelling);
        spellingStarted = c.spellingStarted;
        trace.clear();
        hidePalettes();
        EXPECT_EQ(trace, c.hidden);
        // Hiding leaves the open flags to the palettes themselves.
        EXPECT_EQ(gStylePaletteOpen, c.styles);
        EXPECT_EQ(gSpellingPaletteOpen, c.spelling);

        // The record, not the flags at the time, decides what comes back.
        setOpen(true, true, true, true);
        trace.clear();
        showPalettes();
        EXPECT_EQ(trace, c.shown);
        trace.clear();
        // A second call shows the same palettes again, so showing reads the record without using
        // it up.
        showPalettes();
        EXPECT_EQ(trace, c.shown);
    }
}

TEST_F(Palettes, UpdateRefreshesStatisticsAndStyles)
{
    int someDocument = 0;
    // Only handed to the hooks, never looked into.
    docWindow *document = reinterpret_cast<docWindow *>(&someDocument);
    struct Case
    {
        const char *name;
        bool statsOpen;
        bool opening, closing;
        bool withDocument;
        int statsRows;
        bool styleOpen, dontHideStyle;
        QStringList expected;
        int rowsAfter;
    };
    // Statistics are refreshed only while their window is open and nothing is opening or closing;
    // the style list does not depend on those two flags. Without a document the six rows are cut
    // to one before the update, hence "update 1". With a document, 3 rows ask for the current
    // section only and 5 rows for all. The last row has the style palette open, but gDontHideStyle
    // keeps its list from being loaded.
    const Case cases[] = {
        {"statistics closed", false, false, false, true, 4, true, false, {"load styles"}, 4},
        {"while opening", true, true, false, true, 4, true, false, {"load styles"}, 4},
        {"while closing", true, false, true, false, 4, false, false, {}, 4},
        {"no document", true, false, false, false, 6, false, false, {"title Statistics", "update 1"}, 1},
        {"document, brief count",
         true,
         false,
         false,
         true,
         3,
         false,
         false,
         {"title \"Novel\" Statistics", "gather current"},
         3},
        {"document, every section",
         true,
         false,
         false,
         true,
         5,
         true,
         false,
         {"title \"Novel\" Statistics", "gather all", "load styles"},
         5},
        {"style palette in a sub-dialog", false, false, false, true, 4, true, true, {}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Sets every input in every round, since the globals keep the values of the case before.
        statsOpen = c.statsOpen;
        gIsOpening = c.opening;
        gIsClosing = c.closing;
        gCurrentDoc = c.withDocument ? document : nullptr;
        gStats.clear();
        for (int i = 0; i < c.statsRows; ++i)
            gStats.append(std::make_shared<StatsClass>());
        gStylePaletteOpen = c.styleOpen;
        gDontHideStyle = c.dontHideStyle;
        trace.clear();
        updatePalettes();
        EXPECT_EQ(trace, c.expected);
        EXPECT_EQ(gStats.size(), c.rowsAfter);
    }
    // The global points at a local variable of this test, so it has to be cleared before that
    // variable goes out of scope.
    gCurrentDoc = nullptr;
}

} // namespace
