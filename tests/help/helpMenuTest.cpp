// The Help menu's two manuals: the printable one with Alt held when it is
// installed, else the help window on the installed pages, else a message.
#include "helpFixture.h"
#include "manualFolder.h"

#include "app/App.h"
#include "app/Menu.h"
#include "app/menuItemAccess.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "help/helpWindowWebQVHelp.h"
#include "help/helpWindowWebScriptHelp.h"
#include "platform/HTMLViewer.h"
#include "platform/Keyboard.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"
#include "platform/ModalAnswers.h"
#include "platform/SpecialFolder.h"
#include "support/tempHome.h"
#include <QTextBrowser>

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTextDocumentFragment>

namespace {

// Both callers make their TempHome before they ask for this path, and they ask again in each case
// instead of keeping the answer from an earlier home.
QString documentationFolder()
{
    return SpecialFolder::ApplicationData().Child(QStringLiteral("Quovelle")).NativePath() + "/Documentation";
}

// The program with its menus; the printable manuals it hands to the desktop
// land in launched.
struct ManualsApp
{
    // The application exists before Menu builds the menus, and the handlers are added last. The
    // other tests that make an application keep the same order.
    ManualsApp()
    {
        Menu();
        app.addMenuHandlers();
        // The lambda holds this object's address, so a ManualsApp must stay where it was made. It
        // returns true to report a successful launch, though nothing leaves the test.
        app.launchItem = [this](const FolderItem &item) {
            launched << item.Name();
            return true;
        };
    }
    QuovelleApp app;
    QStringList launched;
};

} // namespace

TEST(HelpMenuTest, EachManualOpensItsPdfItsWindowOrSaysThePagesAreMissing)
{
    struct Case
    {
        const char *item;
        bool alt;
        bool pdf;
        bool pages;
        const char *launched; // the printable manual handed to the desktop
        const char *shown;    // the page the help window shows
        bool missing;         // the message that the pages are not there
    };
    // The PDF opens only with Alt held and the file there. With Alt but no PDF the item falls back
    // to the window, as in the third row, and the message comes only when the pages are not there
    // either, as in the last.
    const Case cases[] = {
        {"HelpInstructions", false, true, true, nullptr, "Manual start", false},
        {"HelpInstructions", true, true, true, "Quovelle Manual.pdf", nullptr, false},
        {"HelpInstructions", true, false, true, nullptr, "Manual start", false},
        {"HelpInstructions", false, false, false, nullptr, nullptr, true},
        {"HelpZEZavureingManual", false, true, true, nullptr, "Scripting start", false},
        {"HelpZEZavureingManual", true, true, true, "Quovelle Scripting Manual.pdf", nullptr, false},
        {"HelpZEZavureingManual", true, false, false, nullptr, nullptr, true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(std::string(test.item) + (test.alt ? " with Alt" : "") + (test.pdf ? " pdf" : "") +
                     (test.pages ? " pages" : ""));
        // Cases without a PDF follow cases that wrote one, so each round needs a home of its own.
        TempHome home;
        ModalAnswers::clear();
        const QString docs = documentationFolder();
        QDir().mkpath(docs);
        // Both manuals are written whenever one is wanted, so a menu item that opened the other
        // manual's file or pages would be noticed by its name or title.
        if (test.pdf) {
            writeHelpFile(docs + "/Quovelle Manual.pdf", "%PDF");
            writeHelpFile(docs + "/Quovelle Scripting Manual.pdf", "%PDF");
        }
        if (test.pages) {
            writeHelpFile(docs + "/qvmanual_html/index.html", "<title>Manual start</title>");
            writeHelpFile(docs + "/qvscripting_html/index.html", "<title>Scripting start</title>");
        }
        {
            // The inner block ends the application before the palette hooks and the globals are
            // reset below.
            ManualsApp manuals;
            QuovelleApp &app = manuals.app;
            const QStringList &launched = manuals.launched;
            Keyboard::setTestModifiers(test.alt ? Qt::AltModifier : Qt::NoModifier);
            // The answer has to be queued before the command runs, because the message is shown
            // and answered inside invoke.
            if (test.missing)
                ModalAnswers::pushAcknowledge();
            EXPECT_TRUE(app.MenuBar()->invoke(app.MenuBar()->Lookup(QString::fromLatin1(test.item))));
            Keyboard::clearTestModifiers();
            EXPECT_EQ(launched, test.launched ? QStringList{test.launched} : QStringList{});
            helpWindowWeb *window = nullptr;
            if (QString(test.item) == "HelpInstructions")
                window = helpWindowWebQVHelp::instance();
            else
                window = helpWindowWebScriptHelp::instance();
            // The window must stay hidden both when the PDF was launched and when only the message
            // was shown.
            EXPECT_EQ(window->Visible(), test.shown != nullptr);
            if (test.shown) {
                EXPECT_EQ(window->hViewer->Title(), test.shown);
            }
            EXPECT_EQ(ModalAnswers::shownTexts(),
                      test.missing ? QStringList{"Sorry, I couldn't find the help files."} : QStringList{});
            // Each manual has one window that is shared between cases. An ordinary Close would
            // only hide it, with its index of this round's folder still in place.
            helpWindowWebQVHelp::instance()->closeWithoutAsking();
            helpWindowWebScriptHelp::instance()->closeWithoutAsking();
        }
        resetPaletteHooks();
        resetGlobalsModule();
        ModalAnswers::clear();
    }
}

// The manual chosen in the open menu is the one its caption offered as the
// menu opened: the keys are read once, for the caption and the command alike.
TEST(HelpMenuTest, TheManualChosenFromTheOpenMenuIsTheOneItsCaptionOffered)
{
    struct Case
    {
        const char *what;
        Qt::KeyboardModifiers opening;  // held as the menu opens by the mouse
        Qt::KeyboardModifiers choosing; // held as the item is clicked
        const char *caption;
        bool pdf;
    };
    // The expected manual follows the keys held at opening, never those held at the click.
    // Ctrl+Shift let go in between still opens the PDF, and Alt pressed only for the click still
    // opens the window.
    const Case cases[] = {
        {"nothing held", Qt::NoModifier, Qt::NoModifier, "Quovelle Manual...", false},
        {"Alt held throughout", Qt::AltModifier, Qt::AltModifier, "Quovelle Manual (PDF version)...", true},
        {"Ctrl+Shift, where the desktop takes Alt-click", Qt::ControlModifier | Qt::ShiftModifier,
         Qt::ControlModifier | Qt::ShiftModifier, "Quovelle Manual (PDF version)...", true},
        {"Ctrl+Shift let go before the click", Qt::ControlModifier | Qt::ShiftModifier, Qt::NoModifier,
         "Quovelle Manual (PDF version)...", true},
        {"Alt pressed only for the click", Qt::NoModifier, Qt::AltModifier, "Quovelle Manual...", false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        TempHome home;
        ModalAnswers::clear();
        const QString docs = documentationFolder();
        // Both forms of the manual are installed, so the keys alone decide which one opens.
        writeHelpFile(docs + "/Quovelle Manual.pdf", "%PDF");
        writeHelpFile(docs + "/qvmanual_html/index.html", "<title>Manual start</title>");
        {
            ManualsApp manuals;
            QuovelleApp &app = manuals.app;
            const QStringList &launched = manuals.launched;
            MenuItem *item = app.MenuBar()->Lookup(QStringLiteral("HelpInstructions"));
            ASSERT_TRUE(item && item->parentItem() && item->parentItem()->menu());
            Keyboard::setTestModifiers(test.opening);
            // Sending the signal by hand does what opening the menu with the mouse would do: the
            // modifiers are read and the caption is set. The keys are then changed before the item
            // is triggered.
            emit item->parentItem()->menu()->aboutToShow();
            EXPECT_EQ(item->Text(), test.caption);
            Keyboard::setTestModifiers(test.choosing);
            // Triggering the action takes the way of a click on the item, past any second opening
            // of the menu.
            item->action()->trigger();
            Keyboard::clearTestModifiers();
            EXPECT_EQ(launched, test.pdf ? QStringList{"Quovelle Manual.pdf"} : QStringList{});
            EXPECT_EQ(helpWindowWebQVHelp::instance()->Visible(), !test.pdf);
            helpWindowWebQVHelp::instance()->closeWithoutAsking();
        }
        resetPaletteHooks();
        resetGlobalsModule();
        ModalAnswers::clear();
    }
}

// What the pages promise of the Help menu and of a first start is what the
// program shows: the captions with the modifier and its stand-in named, and
// the sample document it opens.
TEST(HelpMenuTest, TheManualQuotesTheCaptionsAndTheSampleTheProgramShows)
{
    // Compares what a reader sees: the tags are taken out, and simplified turns line breaks and
    // runs of blanks into single blanks, so a caption wrapped in the page's source is still found.
    const auto page = [](const char *name) {
        return QTextDocumentFragment::fromHtml(
                   manual::readUtf8(manual::folderPath(QStringLiteral("qvmanual_html")) + "/" + name))
            .toPlainText()
            .simplified();
    };
    const QString helpMenu = page("05-menus/08-help-menu.html");
    EXPECT_TRUE(helpMenu.contains(QLatin1String("Ctrl+Shift"))) << "the stand-in for Alt is named";
    TempHome home;
    {
        QuovelleApp app;
        Menu();
        app.addMenuHandlers();
        for (const char *name : {"HelpInstructions", "HelpZEZavureingManual"}) {
            MenuItem *item = app.MenuBar()->Lookup(QString::fromLatin1(name));
            ASSERT_TRUE(item && item->parentItem() && item->parentItem()->menu());
            // Each item is read in both states, so the page has to quote four captions in all. The
            // menu is only opened here and no manual is started.
            for (const Qt::KeyboardModifiers held :
                 {Qt::KeyboardModifiers(Qt::NoModifier),
                  Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
                Keyboard::setTestModifiers(held);
                emit item->parentItem()->menu()->aboutToShow();
                // The quotation marks are part of the text looked for, so the page has to give the
                // caption whole, with its closing dots.
                EXPECT_TRUE(helpMenu.contains("\"" + item->Text() + "\"")) << item->Text().toStdString();
            }
            Keyboard::clearTestModifiers();
        }
    }
    resetPaletteHooks();
    resetGlobalsModule();

    const QString firstDocument = page("02-first-document.html");
    const QString sample = QStringLiteral("The Great American Novel (Sample Document)");
    EXPECT_TRUE(firstDocument.contains("opens its sample document, \"" + sample + "\""));
    // The quoted name must also be that of a real file, so renaming the sample without changing
    // the page fails here, and so does the reverse.
    EXPECT_TRUE(QFile::exists(QStringLiteral(QV_SUPPORT_DIR) + "/Extras/" + sample + ".qvx"));
}

TEST(HelpMenuTest, TheEditMenuCopiesAndSelectsAllOfAPageAndChangesNothing)
{
    TempHome home;
    ModalAnswers::clear();
    const QString pages = SpecialFolder::ApplicationData().Child(QStringLiteral("Quovelle")).NativePath() +
                          "/Documentation/qvmanual_html";
    writeHelpFile(pages + "/index.html", "<title>Start</title><p>Words to copy</p>");
    {
        QuovelleApp app;
        Menu();
        app.addMenuHandlers();
        app.showHelp(false);
        helpWindowWebQVHelp *window = helpWindowWebQVHelp::instance();
        // The Edit commands act on the widget with the keyboard focus. Some platforms give a test
        // window none, and the test is then skipped, since its result would say nothing about the
        // menu.
        window->widget()->activateWindow();
        window->hViewer->widget()->setFocus();
        QApplication::processEvents();
        if (QApplication::focusWidget() != window->hViewer->widget())
            GTEST_SKIP() << "no keyboard focus under this platform";
        MenuBar *bar = app.MenuBar();
        // A known text on the clipboard shows later that Copy really replaced it. Nothing is
        // selected yet, so Copy has to be disabled at this point.
        QGuiApplication::clipboard()->setText("before");
        bar->EnableMenuItems();
        EXPECT_FALSE(EditCopy()->Enabled());
        EXPECT_TRUE(bar->invoke(EditSelectAll()));
        EXPECT_TRUE(window->hViewer->hasSelection());
        EXPECT_TRUE(bar->invoke(EditCopy()));
        // The title is no part of the body, so selecting all copies the paragraph alone.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Words to copy");
        // Whether these commands are taken does not matter, so their results are dropped. What
        // counts is that the page and the clipboard are the same afterwards, even with the whole
        // page selected.
        for (MenuItem *change : {EditCut(), EditPaste(), EditClear()})
            bar->invoke(change);
        EXPECT_EQ(window->hViewer->browser()->toPlainText(), "Words to copy");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Words to copy");
        window->closeWithoutAsking();
    }
    resetPaletteHooks();
    resetGlobalsModule();
}
