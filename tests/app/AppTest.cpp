// The application object: the start-up sequence behind the splash, the
// documents handed over meanwhile, the error report, quitting, and the
// enabling of the application's menu items.
#include "app/App.h"
#include "app/AboutBox.h"
#include "app/Menu.h"
#include "app/menuItemAccess.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "docwindow/docWindow.h"
#include "platform/ApplicationWindow.h"
#include "platform/Clipboard.h"
#include "platform/Dictionary.h"
#include "platform/Keyboard.h"
#include "platform/MenuBar.h"
#include "platform/ModalAnswers.h"
#include "platform/RuntimeException.h"
#include "platform/Screen.h"
#include "platform/StyledText.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Replaces the opening of files, new documents and the error report with records, while the
// start-up steps and status texts still run the real code. A test that wants the real version of a
// replaced method calls it with the class name in front, as in app->QuovelleApp::openFile(), which
// bypasses the override.
class RecordingApp : public QuovelleApp
{
public:
    QStringList steps;
    QStringList statuses;
    QStringList opened;
    int newDocs = 0;
    int reports = 0;
    QString reportedMessage;
    QString failAt;
    // Runs after the real step has finished, so a test can overwrite what that step set before the
    // next one reads it. A step that throws never gets here.
    std::function<void(const QString &step)> afterStep;

    using QuovelleApp::bind;

    void openFile(const std::optional<FolderItem> &item) override
    {
        // A call without an item leaves a visible marker, so it breaks a list comparison instead
        // of going unnoticed.
        opened.append(item ? item->Name() : QStringLiteral("<nil>"));
    }
    void newDoc() override { ++newDocs; }
    bool onUnhandledException(const RuntimeException &error) override
    {
        ++reports;
        reportedMessage = error.Message();
        // True tells the caller to carry on, so a failed step does not end the application.
        return true;
    }

protected:
    void runStartUpStep(const StartUpStep &step) override
    {
        // The name goes in before the throw, so a failed step still shows in the list. The throw
        // comes before the base call, so none of the step's real work is done.
        steps.append(step.name);
        if (step.name == failAt)
            throw NilObjectException(QStringLiteral("broken ") + step.name);
        QuovelleApp::runStartUpStep(step);
        if (afterStep)
            afterStep(step.name);
    }
    void showStatus(const QString &text) override
    {
        QuovelleApp::showStatus(text);
        // What the splash shows, not only what was asked for.
        AboutBox *box = AboutBox::existing();
        statuses.append(box ? box->statusText() : QStringLiteral("<no splash>"));
    }
};

// The first run of a fresh home opens the sample document from the support
// files as well; the launch rules speak of the documents besides it.
const QString kSampleDocument = QStringLiteral("The Great American Novel (Sample Document).qvx");

class AppTest : public ::testing::Test
{
protected:
    // The fixture opens each start-up in a fresh home, so the sample would otherwise turn up in
    // each list. The other names keep their order.
    QStringList documentsOpened() const
    {
        QStringList opened = app->opened;
        opened.removeAll(kSampleDocument);
        return opened;
    }

    void SetUp() override
    {
        // Each case has a home of its own: a preferences file written by one
        // start-up must not reach the next.
        home = std::make_unique<TempHome>();
        // Answers queued or alerts recorded by an earlier test would otherwise be taken for this
        // one's.
        ModalAnswers::clear();
        app = std::make_unique<RecordingApp>();
        Menu();
        app->addMenuHandlers();
    }
    // The application goes first, while its home and the globals still stand, and the home goes
    // last. Tests that loop over cases call TearDown() and SetUp() themselves, always in that
    // order, so that the framework's own TearDown() at the end still finds a set-up fixture.
    void TearDown() override
    {
        app.reset();
        // Hooks, globals and test modifiers are not members of the application object, so
        // destroying it does not put them back.
        resetPaletteHooks();
        resetGlobalsModule();
        Keyboard::clearTestModifiers();
        ModalAnswers::clear();
        home.reset();
    }
    // The single byte is no real document. That is enough where the recording openFile() takes
    // down just the name. The file is closed, and so written out, when the QFile goes out of
    // scope.
    QString makeFile(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        return path;
    }

    std::unique_ptr<TempHome> home;
    // Belongs to the fixture and is not renewed by a TearDown() and SetUp() inside a test, so
    // paths made before a loop stay good for all its cases.
    QTemporaryDir dir;
    std::unique_ptr<RecordingApp> app;
};

// Start-up comes in two halves: after onOpen() the splash is up and the start is unfinished, and
// finishStartUp() takes it to the end. The checks between the two see the splash as the user
// would.
TEST_F(AppTest, StartUpRunsItsStepsInOrderBehindTheSplash)
{
    app->onOpen();
    AboutBox *splash = AboutBox::existing();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(app->splash);
    EXPECT_EQ(app->prefFilename, "Quovelle Prefs.txt");
    EXPECT_EQ(app->oldPrefName, "Quovelle Prefs");
    EXPECT_TRUE(creditString.startsWith("Special thanks to "));
    // The splash stands still and keys and clicks leave it up.
    EXPECT_EQ(splash->creditTimer()->Mode(), Timer::ModeOff);
    EXPECT_FALSE(splash->onKeyDown("x"));
    EXPECT_FALSE(splash->onMouseDown(5, 5));
    EXPECT_EQ(AboutBox::existing(), splash);

    app->finishStartUp();
    const QStringList expectedSteps = {"defaults",      "fontMenu",         "icons",          "htmlTable",
                                       "preferences",   "htmlApplications", "statistics",     "glossaries",
                                       "supportFolder", "spelling",         "template",       "closeSplash",
                                       "updateCheck",   "palettes",         "sampleDocument", "documents"};
    EXPECT_EQ(app->steps, expectedSteps);
    // Sixteen steps give six messages; the rest are silent. As showStatus() records what the
    // splash displays, this list also proves that the splash was still up at each message.
    const QStringList expectedStatuses = {"Loading defaults...",
                                          "Building font menu...",
                                          "Loading preferences...",
                                          "Loading glossaries...",
                                          "Installing critical resources...",
                                          "Loading spelling dictionaries..."};
    EXPECT_EQ(app->statuses, expectedStatuses);
    EXPECT_FALSE(app->splash);
    EXPECT_TRUE(app->readyToOpen);
    EXPECT_EQ(AboutBox::existing(), nullptr);
    EXPECT_EQ(app->reports, 0);
    // What the steps leave behind.
    EXPECT_EQ(gHTMLCreatorList.size(), 5);
    // Counting starts at 0, so this is the third of the five entries.
    EXPECT_EQ(gHTMLCreatorList.at(2), "Netscape (MOSS)");
    EXPECT_EQ(gStats.size(), 4);
    EXPECT_NE(gStats.at(0), nullptr);
    EXPECT_GT(gHTMLSpecialCharTable.size(), 1);
    EXPECT_NE(iSectionIconPushed.value(5), nullptr);
    EXPECT_TRUE(gTemplate.endsWith("Default Template.qvx"));
    EXPECT_FALSE(TypeFontFont(0)->Text().isEmpty());

    // Once started, the About box scrolls and a key closes it.
    AboutBox *about = AboutBox::instance();
    // The same window class serves as splash and as About box. Here it is made anew after the
    // splash has gone, and now the timer repeats and a key is taken (true) where the splash let it
    // pass (false).
    EXPECT_EQ(about->creditTimer()->Mode(), Timer::ModeMultiple);
    EXPECT_EQ(about->creditTimer()->Period(), AboutBox::kCreditPeriod);
    EXPECT_EQ(about->versionText(), "Version " + QuovelleApp::LongVersion());
    EXPECT_TRUE(about->onKeyDown("x"));
    EXPECT_EQ(AboutBox::existing(), nullptr);
}

// The home is empty before this start, so the abbreviation can come only from what the start
// itself installed. Finding it without a second start shows that the files are loaded in the same
// run.
TEST_F(AppTest, TheGlossariesAFirstStartInstallsExpandAtOnce)
{
    app->onOpen();
    app->finishStartUp();
    ASSERT_NE(gGlobalGlossaryDictionary, nullptr);
    EXPECT_EQ(gGlobalGlossaryDictionary->Lookup(QStringLiteral("btw"), QString()).toString(), "by the way");
}

// A first start that cannot make the support folder still takes the
// template's path from the folder's layout, so that a later start, which
// can, finds the template it installs there.
TEST_F(AppTest, AStartWithoutASupportFolderKeepsTheTemplatesPlaceInTheLayout)
{
    const QString data = home->dataHome();
    // The folder has to go first: a file cannot be created at a path where a directory stands.
    ASSERT_TRUE(QDir(data).removeRecursively());
    {
        // An ordinary file in the folder's place makes any attempt to create something below it
        // fail. Unlike withdrawn permissions, this also holds for a user who may write everywhere.
        QFile blocker(data);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // Answers for the alerts that the failed installation may raise. The test does not depend on
    // how many of the eight are used.
    for (int i = 0; i < 8; ++i)
        ModalAnswers::pushAcknowledge();
    app->onOpen();
    app->finishStartUp();
    EXPECT_EQ(gTemplate, data + QStringLiteral("/Quovelle/templates/Default Template.qvx"));
}

TEST_F(AppTest, DocumentsHandedOverDuringStartUpWaitForItsEnd)
{
    const QString a = makeFile("a.qvx");
    const QString b = makeFile("b.qvx");
    const QString c = makeFile("c.qvx");
    // One launch: the option in force, the documents handed over while the splash is up, those
    // remembered from the last session, and what must come of them. The remembered list is given
    // without the unused first element, which is put in front when the case is set up.
    struct Case
    {
        const char *launchOption;
        QStringList handedOver;
        QStringList remembered;
        QStringList expectedOpened;
        int expectedNewDocs;
    };
    // Documents handed over win over the launch option: "Blank" with two of them opens both and
    // makes no new document, while "Blank" alone makes one. "Last" takes the final remembered
    // path, so {a, b} opens b, and with nothing remembered it opens nothing. "all" opens them in
    // order. An option that is not known, such as "Sometimes", behaves like "Nothing".
    const Case cases[] = {
        {"Blank", {a, b}, {}, {"a.qvx", "b.qvx"}, 0},
        {"Blank", {}, {}, {}, 1},
        {"Nothing", {}, {a}, {}, 0},
        {"Last", {}, {a, b}, {"b.qvx"}, 0},
        {"Last", {}, {}, {}, 0},
        {"all", {}, {a, b, c}, {"a.qvx", "b.qvx", "c.qvx"}, 0},
        {"Sometimes", {}, {a}, {}, 0},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(std::string(test.launchOption) + " with " + std::to_string(test.handedOver.size()));
        TearDown();
        SetUp();
        // Set from inside the start-up because the "preferences" step would overwrite values set
        // earlier. The "documents" step, which acts on them, comes later in the order.
        app->afterStep = [&](const QString &step) {
            if (step != "preferences")
                return;
            gDefaultOpen = QString::fromLatin1(test.launchOption);
            gRememberPath = QStringList{QString()} + test.remembered;
        };
        app->onOpen();
        for (const QString &path : test.handedOver)
            app->onOpenDocument(path);
        // The documents are held back, not opened behind the splash.
        EXPECT_TRUE(app->opened.isEmpty());
        app->finishStartUp();
        // The sample comes first because its step runs just before "documents".
        EXPECT_EQ(app->opened.value(0), kSampleDocument);
        EXPECT_EQ(documentsOpened(), test.expectedOpened);
        EXPECT_EQ(app->newDocs, test.expectedNewDocs);
    }

    // After start-up a document opens at once; while quitting it is ignored.
    app->opened.clear();
    app->onOpenDocument(a);
    EXPECT_EQ(documentsOpened(), QStringList{"a.qvx"});
    gQuitting = true;
    app->onOpenDocument(b);
    EXPECT_EQ(documentsOpened(), QStringList{"a.qvx"});
}

TEST_F(AppTest, AFailingStepStillEndsTheStartUp)
{
    const QString a = makeFile("a.qvx");
    // Each named step fails in a start-up of its own, so one failure cannot hide another.
    for (const char *step : {"defaults", "fontMenu", "icons", "preferences", "glossaries", "spelling",
                             "template", "closeSplash", "updateCheck", "palettes"}) {
        SCOPED_TRACE(step);
        TearDown();
        SetUp();
        // Set after SetUp(), which has just made a new application with no failing step.
        app->failAt = QString::fromLatin1(step);
        app->onOpen();
        app->onOpenDocument(a);
        app->finishStartUp();
        // This must hold even when "closeSplash" is the step that fails. Its real work is then
        // skipped, so the splash has to be taken down some other way.
        EXPECT_EQ(AboutBox::existing(), nullptr);
        EXPECT_FALSE(app->splash);
        EXPECT_TRUE(app->readyToOpen);
        EXPECT_EQ(documentsOpened(), QStringList{"a.qvx"});
        // One failure gives one report, and the steps after it run on to "documents", which opens
        // the file handed over meanwhile.
        EXPECT_EQ(app->reports, 1);
        EXPECT_EQ(app->reportedMessage, QStringLiteral("broken ") + step);
        EXPECT_EQ(app->steps.last(), "documents");
    }
}

TEST_F(AppTest, AQuitThatAWindowRefusesLeavesDocumentsWelcome)
{
    // Stands for a window whose user cancels the closing: true from onCancelClose() stops the
    // quit.
    class Refusing : public Window
    {
    public:
        bool refuse = true;
        bool onCancelClose(bool) override { return refuse; }
    };
    app->onOpen();
    app->finishStartUp();
    Refusing *window = Window::create<Refusing>();
    window->Show();

    app->_FileQuit_Action();
    EXPECT_FALSE(app->quitRequested());
    // The flag has to be down again after a refusal. Left up, it would make onOpenDocument()
    // ignore each document from then on, though the application is still running.
    EXPECT_FALSE(gQuitting);
    const QString a = makeFile("a.qvx");
    app->onOpenDocument(a);
    EXPECT_EQ(documentsOpened(), QStringList{"a.qvx"});

    window->refuse = false;
    app->_FileQuit_Action();
    EXPECT_TRUE(app->quitRequested());
    EXPECT_TRUE(gQuitting);
    EXPECT_TRUE(QFile::exists(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                              "/Quovelle Prefs.txt"));
}

TEST_F(AppTest, TheSevereErrorReportAnswersByItsButtons)
{
    // The error is thrown and caught, not just built, so the handler receives it by base reference
    // with its real type intact, as it would in use.
    struct Case
    {
        ModalAnswers::Button button;
        std::function<void()> raise;
        QString kind;
        bool expectedCarryOn;
        bool expectedMail;
    };
    // The action button mails a report and carries on, Cancel carries on without mail, and the
    // alternate button answers false, which ends the application. The wording follows the
    // exception's type: the XML one adds its line and node, and a plain RuntimeException, having
    // no kind of its own, is called unknown.
    const Case cases[] = {
        {ModalAnswers::ActionButton, [] { throw NilObjectException("gone", 7); }, "NilObject exception.",
         true, true},
        {ModalAnswers::CancelButton, [] { throw OutOfBoundsException("past", 8); }, "OutOfBounds exception.",
         true, false},
        {ModalAnswers::AlternateActionButton, [] { throw XmlException("bad", 12, "para"); },
         "XML exception Line (12) Node (para)", false, false},
        {ModalAnswers::CancelButton, [] { throw RuntimeException("odd"); }, "Unknown exception.", true,
         false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.kind.toStdString());
        ModalAnswers::clear();
        QuovelleApp plain;
        QList<QUrl> mailed;
        // Takes the link instead of the desktop. True means it was opened, so no further alert
        // about a missing mail program follows, and the report stays the last one shown.
        plain.openUrl = [&](const QUrl &url) {
            mailed.append(url);
            return true;
        };
        // Queued before the handler runs, because its alert takes the answer as it is shown.
        ModalAnswers::push(test.button);
        bool carryOn = false;
        try {
            test.raise();
        } catch (const RuntimeException &error) {
            carryOn = plain.QuovelleApp::onUnhandledException(error);
        }
        EXPECT_EQ(carryOn, test.expectedCarryOn);
        EXPECT_EQ(ModalAnswers::beeps(), 1);
        ASSERT_FALSE(ModalAnswers::shown().isEmpty());
        EXPECT_EQ(ModalAnswers::shown().last().text, "Severe Error Encountered!");
        const QString details = "Version: " + QuovelleApp::LongVersion() + "\nThe Error: " + test.kind;
        EXPECT_TRUE(ModalAnswers::shown().last().detail.contains(details));
        // The clipboard copy separates its lines with a carriage return where the alert uses a
        // line feed, so the expected text is converted before comparing. Only the beginning is
        // compared, as more may follow.
        EXPECT_TRUE(Clipboard().Text().startsWith(QString(details).replace('\n', '\r')));
        // Stops the test here if the count is wrong; otherwise first() below could be called on an
        // empty list.
        ASSERT_EQ(mailed.size(), test.expectedMail ? 1 : 0);
        if (test.expectedMail) {
            EXPECT_EQ(mailed.first().scheme(), "mailto");
            // Compared in encoded form, as the mail program gets it: %27 is an apostrophe and %20
            // a space, so the subject stands in single quotes.
            EXPECT_TRUE(mailed.first().toEncoded().endsWith("?Subject=%27Quovelle%20Bug%20Report%27"));
        }
    }
}

TEST_F(AppTest, MenuEnablingFollowsTheWindowsAndTheSettings)
{
    struct Case
    {
        int documents;
        bool option;
        bool scriptPalette;
        bool expectedCycle;
        QString expectedManual;
        QString expectedScripts;
    };
    // Cycling needs two document windows: with 0 or 1 it is off, with 2 it is on. The Option key,
    // which is Alt here, switches the manual's entry to the PDF version. The palette's entry names
    // what choosing it would do, so a palette that is showing gives "Hide".
    const Case cases[] = {
        {0, false, false, false, "Quovelle Manual...", "Show Script Palette"},
        {1, true, true, false, "Quovelle Manual (PDF version)...", "Hide Script Palette"},
        {2, false, false, true, "Quovelle Manual...", "Show Script Palette"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.documents);
        TearDown();
        SetUp();
        QList<Window *> windows;
        for (int i = 0; i < test.documents; ++i) {
            windows.append(Window::create<docWindow>());
            windows.last()->Show();
        }
        // Modifier and palette flag are set after SetUp(), since the TearDown() before it clears
        // them.
        Keyboard::setTestModifiers(test.option ? Qt::AltModifier : Qt::NoModifier);
        gScriptPalette = test.scriptPalette;
        app->EnableMenuItems();
        EXPECT_TRUE(AppleAbout()->Enabled());
        EXPECT_TRUE(HelpShowSupportFolder()->Enabled());
        EXPECT_TRUE(HelpEmailBugReport()->Enabled());
        EXPECT_EQ(WindowCycleThroughWindows()->Enabled(), test.expectedCycle);
        EXPECT_EQ(HelpInstructions()->Text(), test.expectedManual);
        EXPECT_EQ(WindowShowScriptsPalette()->Text(), test.expectedScripts);
        EXPECT_TRUE(FileNew()->Enabled());
        EXPECT_TRUE(HelpCheckWebsiteforUpdates()->Enabled());
        EXPECT_TRUE(WindowShowScriptsPalette()->Enabled());
        // A window left open would be counted in the next case and could turn cycling on there.
        for (Window *window : windows)
            window->closeWithoutAsking();
    }
}

TEST_F(AppTest, NewDocumentsStopAtThirtyThreeWindows)
{
    // The window that carries the menu bar while no document is shown does
    // not count, whether it is up or hidden behind a document.
    for (const char *menuBarWindow : {"none", "shown", "hidden"}) {
        SCOPED_TRACE(menuBarWindow);
        TearDown();
        SetUp();
        // Compared as std::string because two character pointers would be compared by address, not
        // by content.
        if (menuBarWindow != std::string("none"))
            app->applicationWindow()->Show();
        if (menuBarWindow == std::string("hidden"))
            app->applicationWindow()->Hide();
        app->bind("FileNew", [](int) { return false; });
        QList<Window *> windows;
        // With 32 windows New is still allowed, and the next one, the 33rd, turns it off. Palettes
        // are used to show that the limit counts windows of other kinds than documents. Were the
        // menu-bar window counted too, the 32 would already make 33 and the first check would
        // fail.
        for (int i = 0; i < 32; ++i)
            windows.append(Window::create<Window>(Window::Kind::FloatingPalette));
        app->EnableMenuItems();
        EXPECT_TRUE(FileNew()->Enabled());
        windows.append(Window::create<Window>(Window::Kind::FloatingPalette));
        app->EnableMenuItems();
        EXPECT_FALSE(FileNew()->Enabled());
        // The limit switches off New but leaves the Open Recent menu usable.
        EXPECT_TRUE(FileOpenRecent()->Enabled());
        for (Window *window : windows)
            window->closeWithoutAsking();
    }
}

TEST_F(AppTest, TheWindowAndRecentListsAreRebuiltAtEachShowing)
{
    app->EnableMenuItems();
    // Item 0 is the placeholder for an empty list: shown but not to be chosen. Real entries start
    // at 1, and the placeholder hides once there is one.
    EXPECT_TRUE(windowMenuItem(0)->Visible());
    EXPECT_FALSE(windowMenuItem(0)->Enabled());
    EXPECT_TRUE(RecentMenuItem(0)->Visible());

    Window *first = Window::create<Window>();
    first->setTitle("Novel");
    addWindowMenu(first);
    const QString kept = makeFile("Kept.qvx");
    // Element 0 is unused, as in the other lists. "Gone.qvx" is never created, so its entry is
    // left out and the menu ends after item 1.
    gRecentDocs = QStringList{QString(), kept, dir.filePath("Gone.qvx")};
    app->EnableMenuItems();
    EXPECT_FALSE(windowMenuItem(0)->Visible());
    ASSERT_NE(windowMenuItem(1), nullptr);
    EXPECT_EQ(windowMenuItem(1)->Text(), "Novel");
    EXPECT_TRUE(windowMenuItem(1)->Enabled());
    EXPECT_FALSE(RecentMenuItem(0)->Visible());
    ASSERT_NE(RecentMenuItem(1), nullptr);
    EXPECT_EQ(RecentMenuItem(1)->Text(), "Kept.qvx");
    EXPECT_EQ(RecentMenuItem(2), nullptr);

    // The new title appears at the next refresh, and in the same entry: item 2 stays null, so the
    // window was not added a second time.
    first->setTitle("Novel, revised");
    app->EnableMenuItems();
    EXPECT_EQ(windowMenuItem(1)->Text(), "Novel, revised");
    EXPECT_EQ(windowMenuItem(2), nullptr);
    removeWindowMenu(first);
    first->closeWithoutAsking();
}

// What a click on an entry does once its menu has opened: the menu was
// brought up to date as it opened, and that is what the user chose from.
void chooseFromOpenMenu(MenuItem *entry)
{
    // A failed assertion in a helper leaves only the helper. The calling test goes on and fails at
    // its own checks, because nothing was chosen.
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->Enabled());
    entry->action()->trigger();
}

TEST_F(AppTest, AWindowMenuEntryBringsItsWindowToTheFront)
{
    QList<Window *> windows;
    // Document windows, because returnFrontDoc() is what the test asks for the result. The last
    // one shown, "Third", starts in front.
    for (const char *title : {"First", "Second", "Third"}) {
        windows.append(Window::create<docWindow>());
        windows.last()->setTitle(title);
        addWindowMenu(windows.last());
        windows.last()->Show();
    }
    // In this order each choice is a window that is not already in front: First while Third leads,
    // then Third, then Second. A command that did nothing would fail every time.
    for (int entry : {1, 3, 2}) {
        SCOPED_TRACE(entry);
        app->EnableMenuItems();
        // Entries stand in the order the windows were added, whichever is in front, and count from
        // 1, so entry 3 is windows.at(2).
        EXPECT_EQ(windowMenuItem(entry)->Text(), windows.at(entry - 1)->Title());
        chooseFromOpenMenu(windowMenuItem(entry));
        EXPECT_EQ(QuovelleApp::returnFrontDoc(), windows.at(entry - 1));
    }
    for (Window *window : windows) {
        removeWindowMenu(window);
        window->closeWithoutAsking();
    }
}

TEST_F(AppTest, AnOpenRecentEntryOpensItsDocumentOrSaysItIsGone)
{
    // The menu has to work both from a document's window and from the one that carries the menu
    // bar when no document is open.
    for (const bool fromDocument : {true, false}) {
        SCOPED_TRACE(fromDocument ? "from a document window" : "from the menu-bar window");
        TearDown();
        SetUp();
        Window *document = nullptr;
        if (fromDocument) {
            document = Window::create<docWindow>();
            document->Show();
        } else {
            app->applicationWindow()->Show();
        }
        // Both files are made again in each pass, since the first pass deletes "Gone.qvx" and the
        // directory is shared by both.
        const QString kept = makeFile("Kept.qvx");
        const QString gone = makeFile("Gone.qvx");
        // The unused element 0 makes the positions agree with the menu: "Gone.qvx" is entry 1 and
        // "Kept.qvx" entry 2.
        gRecentDocs = QStringList{QString(), gone, kept};

        app->EnableMenuItems();
        chooseFromOpenMenu(RecentMenuItem(2));
        EXPECT_EQ(app->opened, QStringList{"Kept.qvx"});

        // The file went after the menu opened.
        app->EnableMenuItems();
        // Deleted after the refresh, so the entry is still there and enabled. Deleted before it,
        // the file would have been dropped from the menu and the message never reached.
        QFile::remove(gone);
        ModalAnswers::pushAcknowledge();
        chooseFromOpenMenu(RecentMenuItem(1));
        EXPECT_EQ(app->opened, QStringList{"Kept.qvx"});
        EXPECT_EQ(ModalAnswers::beeps(), 1);
        // The message gives the full path, not just the name shown in the menu.
        EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{QStringLiteral("Can't find the document \u201C") +
                                                          gone + QStringLiteral("\u201D.")});
        if (document)
            document->closeWithoutAsking();
    }
}

TEST_F(AppTest, ADocumentThatCannotBeReadIsNamedInTheMessage)
{
    struct Case
    {
        const char *file;
        QByteArray content;
        bool asTemplate;
        const char *expectedReason;
    };
    const Case cases[] = {
        {"Damaged.qvx", "<root>\n<Misc>\n</root>", false, "Sorry, can't open this file. Bad XML in Line (3)"},
        {"Damaged form.qvx", "<root>\n<Misc>\n</root>", true, "Sorry, can't open this file. Bad XML"},
        {"Damaged.qv", "no volume in here", false, ""},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.file);
        ModalAnswers::clear();
        const QString path = dir.filePath(test.file);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test.content);
        // Closing writes out the buffered content before the application opens the same file.
        file.close();
        // The code under test is the real one, called past the recording override, so it shows an
        // alert that needs an answer.
        ModalAnswers::pushAcknowledge();
        if (test.asTemplate)
            app->QuovelleApp::openTemplate(FolderItem(path));
        else
            app->QuovelleApp::openFile(FolderItem(path));
        // A failed reading must not leave an empty or half-filled document window behind.
        EXPECT_TRUE(QuovelleApp::returnDocWindows().isEmpty());
        EXPECT_GE(ModalAnswers::beeps(), 1);
        ASSERT_EQ(ModalAnswers::shownTexts().size(), 1);
        const QString shown = ModalAnswers::shownTexts().first();
        EXPECT_TRUE(
            shown.startsWith(QStringLiteral("Can't open \u201C") + test.file + QStringLiteral("\u201D.")))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(test.expectedReason)) << shown.toStdString();
    }
}

TEST_F(AppTest, ADesktopWithNoProgramForALinkOrFolderIsReported)
{
    const QString support = home->dataHome() + "/Quovelle";
    // The folder is there beforehand, so a complaint can come only from the failed opening and not
    // from a missing folder.
    ASSERT_TRUE(QDir().mkpath(support));
    struct Case
    {
        const char *command;
        std::function<bool()> run;
        QString expectedHandedOver;
        QString expectedNamed;
        bool fromErrorReport = false;
    };
    // Each entry gives what must reach the desktop and what the complaint must name. For mail the
    // two differ: the whole link is handed over, but the message needs to contain just the
    // address.
    const Case cases[] = {
        {"Show Support Folder", [this] { return app->_HelpShowSupportFolder_Action(); },
         QUrl::fromLocalFile(support).toString(), support},
        {"Email Bug Report", [this] { return app->_helpEmailBugReport_Action(); },
         "mailto:support@quovelle.example", "support@quovelle.example"},
        {"Go to Website", [this] { return app->_helpGotoVDSWebsite_Action(); },
         "https://quovelle.example/support.html", "https://quovelle.example/support.html"},
        {"the error report's Email Bug Report",
         [this] { return app->QuovelleApp::onUnhandledException(NilObjectException("gone")); },
         QuovelleApp::bugReportLink().toString(), "bugs@quovelle.example", true},
    };
    for (const bool desktopOpens : {true, false}) {
        for (const Case &test : cases) {
            SCOPED_TRACE(std::string(test.command) + (desktopOpens ? " opened" : " with no opener"));
            ModalAnswers::clear();
            QStringList handedOver;
            // Both hooks record the request and answer for the desktop: false stands for a desktop
            // with no program for it. A launched folder is turned into a file URL, so that one
            // list can hold both kinds.
            app->openUrl = [&](const QUrl &url) {
                handedOver.append(url.toString());
                return desktopOpens;
            };
            app->launchItem = [&](const FolderItem &item) {
                handedOver.append(QUrl::fromLocalFile(item.NativePath()).toString());
                return desktopOpens;
            };
            // The order of the answers matters: the error report's own alert comes first and needs
            // the action button to send mail at all. The complaint follows it and takes the
            // acknowledgment.
            if (test.fromErrorReport)
                ModalAnswers::push(ModalAnswers::ActionButton);
            if (!desktopOpens)
                ModalAnswers::pushAcknowledge();
            test.run();
            EXPECT_EQ(handedOver, QStringList{test.expectedHandedOver});
            const QStringList shown = ModalAnswers::shownTexts();
            // The error report shows an alert even when all goes well, so the complaints are
            // picked out by their wording instead of by counting all alerts.
            const QStringList complaints = shown.filter("couldn't");
            if (desktopOpens) {
                EXPECT_TRUE(complaints.isEmpty()) << shown.join('|').toStdString();
                continue;
            }
            // At least one, because the error report beeps for its own alert as well.
            EXPECT_GE(ModalAnswers::beeps(), 1);
            ASSERT_EQ(complaints.size(), 1) << shown.join('|').toStdString();
            EXPECT_EQ(shown.last(), complaints.first());
            EXPECT_TRUE(complaints.first().contains(test.expectedNamed)) << complaints.first().toStdString();
        }
    }
}

TEST_F(AppTest, DeactivationHandsTheLastCopyToTheClipboardOnce)
{
    // Puts plain text on the clipboard as another program would, so any RTF found there later came
    // from onDeactivate(). An empty text empties the clipboard outright, which lets the test check
    // that no text becomes available.
    const auto putOnClipboard = [](const QString &text) {
        if (text.isEmpty()) {
            QGuiApplication::clipboard()->clear();
            return;
        }
        Clipboard clipboard;
        clipboard.setText(text);
        clipboard.Close();
    };
    struct Case
    {
        const char *what;
        bool rtfClipboard;
        bool styled;
        QString copiedText;
        QString clipboardBefore;
        bool expectedHandedOver;
    };
    // RTF is handed over when it is wanted, a styled copy is kept, and the clipboard still holds
    // that copy's text. The second case differs only in line ends, carriage return against line
    // feed, and must count as the same text. "copied" against "earlier" means that something else
    // was copied since, and that must stay untouched.
    const Case cases[] = {
        {"our copy still there", true, true, "copied", "copied", true},
        {"our copy of paragraphs", true, true, "line one\rline two", "line one\nline two", true},
        {"copied elsewhere since", true, true, "copied", "earlier", false},
        {"nothing copied yet", true, true, "", "the user's", false},
        {"empty clipboard", true, true, "", "", false},
        {"no styled copy", true, false, "copied", "copied", false},
        {"no RTF wanted", false, true, "copied", "copied", false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        // A fixed result, so the test is about when RTF is handed over and not about how it is
        // made.
        app->rtfForLastCopy = [](const StyledText &) { return QByteArray("{\\rtf0\\mac}"); };
        putOnClipboard(test.clipboardBefore);
        const QString before = Clipboard().Text();
        gRTFClipboard = test.rtfClipboard;
        gLastCopyText = test.copiedText;
        gLastCopyStyle = test.styled ? std::make_shared<StyledText>() : nullptr;
        app->onDeactivate();
        EXPECT_FALSE(isActive);
        // The RTF is added beside the plain text: other programs must still be able to paste the
        // same words as before.
        EXPECT_EQ(Clipboard().Text(), before);
        EXPECT_EQ(Clipboard().TextAvailable(), !test.clipboardBefore.isEmpty());
        EXPECT_EQ(Clipboard().RawDataAvailable("RTF "), test.expectedHandedOver);
        if (!test.expectedHandedOver)
            continue;
        // Handing over also lets go of the styled copy. That is what makes it happen once: the
        // second switch away finds nothing to hand over and leaves the newer text alone.
        EXPECT_EQ(gLastCopyStyle, nullptr);
        putOnClipboard("elsewhere");
        app->onDeactivate();
        EXPECT_EQ(Clipboard().Text(), "elsewhere");
    }

    // The first switch away after start-up finds the user's own clipboard.
    TearDown();
    SetUp();
    app->onOpen();
    app->finishStartUp();
    putOnClipboard("the user's");
    app->onDeactivate();
    EXPECT_EQ(Clipboard().Text(), "the user's");
    EXPECT_FALSE(Clipboard().RawDataAvailable("RTF "));
}

TEST_F(AppTest, AdjustWindowSizeKeepsWindowsOnTheScreen)
{
    const Screen main(0);
    const int w = main.AvailableWidth();
    const int h = main.AvailableHeight();
    const Window::Kind document = Window::Kind::Document;
    const Window::Kind palette = Window::Kind::FloatingPalette;
    struct Case
    {
        Window::Kind kind;
        int left, top, width, height;
        int expectedLeft, expectedTop, expectedWidth, expectedHeight;
    };
    // The first window fits and stays. The second is too near the top and moves to 10, 50 with its
    // size kept. The next two mark the size limit: on a working area of 1000 by 800, a document of
    // 1000 by 770 is left alone, while 1001 by 771 shrinks to 980 by 750 without moving. The last
    // palette, 300 by 200 placed at 900, 750 of that area, moves to 700, 600, so that its right
    // and bottom edges meet the area's.
    const Case cases[] = {
        {document, main.Left() + 5, main.Top() + 40, 200, 150, main.Left() + 5, main.Top() + 40, 200, 150},
        {document, main.Left() + 5, main.Top() + 10, 200, 150, main.Left() + 10, main.Top() + 50, 200, 150},
        {document, main.Left() + 5, main.Top() + 40, w, h - 30, main.Left() + 5, main.Top() + 40, w, h - 30},
        {document, main.Left() + 5, main.Top() + 40, w + 1, h - 29, main.Left() + 5, main.Top() + 40, w - 20,
         h - 50},
        // A palette reaching past the working area's right and bottom edges
        // moves back onto it, its title bar inside.
        {palette, main.Left() + 5, main.Top() + 40, w, h - 30, main.AvailableLeft(), main.AvailableTop() + 30,
         w, h - 30},
        {palette, main.AvailableLeft() + w - 100, main.AvailableTop() + h - 50, 300, 200,
         main.AvailableLeft() + w - 300, main.AvailableTop() + h - 200, 300, 200},
    };
    // Expected places are worked out from the screen's own figures, so the cases hold on whatever
    // screen the tests run on.
    for (const Case &test : cases) {
        SCOPED_TRACE(std::to_string(test.left) + "," + std::to_string(test.top) + "/" +
                     std::to_string(test.width) + (test.kind == palette ? " palette" : ""));
        Window *window = Window::create<Window>(test.kind);
        window->setLeft(test.left);
        window->setTop(test.top);
        window->setWidth(test.width);
        window->setHeight(test.height);
        QuovelleApp::adjustWindowSize(window);
        EXPECT_EQ(window->Left(), test.expectedLeft);
        EXPECT_EQ(window->Top(), test.expectedTop);
        EXPECT_EQ(window->Width(), test.expectedWidth);
        EXPECT_EQ(window->Height(), test.expectedHeight);
        window->closeWithoutAsking();
    }
}

} // namespace
