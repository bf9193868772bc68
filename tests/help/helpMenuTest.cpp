// The Help menu's two manuals: the printable one with Alt held when it is
// installed, else the help window on the installed pages, else a message.
#include "helpFixture.h"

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
        TempHome home;
        ModalAnswers::clear();
        const QString docs = SpecialFolder::ApplicationData().Child(QStringLiteral("Quovelle")).NativePath() +
                             "/Documentation";
        QDir().mkpath(docs);
        if (test.pdf) {
            writeHelpFile(docs + "/Quovelle Manual.pdf", "%PDF");
            writeHelpFile(docs + "/Quovelle Scripting Manual.pdf", "%PDF");
        }
        if (test.pages) {
            writeHelpFile(docs + "/qvmanual_html/index.html", "<title>Manual start</title>");
            writeHelpFile(docs + "/qvscripting_html/index.html", "<title>Scripting start</title>");
        }
        {
            QuovelleApp app;
            Menu();
            app.addMenuHandlers();
            QStringList launched;
            app.launchItem = [&](const FolderItem &item) {
                launched << item.Name();
                return true;
            };
            Keyboard::setTestModifiers(test.alt ? Qt::AltModifier : Qt::NoModifier);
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
            EXPECT_EQ(window->Visible(), test.shown != nullptr);
            if (test.shown) {
                EXPECT_EQ(window->hViewer->Title(), test.shown);
            }
            EXPECT_EQ(ModalAnswers::shownTexts(),
                      test.missing ? QStringList{"Sorry, I couldn't find the help files."} : QStringList{});
            helpWindowWebQVHelp::instance()->closeWithoutAsking();
            helpWindowWebScriptHelp::instance()->closeWithoutAsking();
        }
        resetPaletteHooks();
        resetGlobalsModule();
        ModalAnswers::clear();
    }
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
        window->widget()->activateWindow();
        window->hViewer->widget()->setFocus();
        QApplication::processEvents();
        if (QApplication::focusWidget() != window->hViewer->widget())
            GTEST_SKIP() << "no keyboard focus under this platform";
        MenuBar *bar = app.MenuBar();
        QGuiApplication::clipboard()->setText("before");
        bar->EnableMenuItems();
        EXPECT_FALSE(EditCopy()->Enabled());
        EXPECT_TRUE(bar->invoke(EditSelectAll()));
        EXPECT_TRUE(window->hViewer->hasSelection());
        EXPECT_TRUE(bar->invoke(EditCopy()));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Words to copy");
        for (MenuItem *change : {EditCut(), EditPaste(), EditClear()})
            bar->invoke(change);
        EXPECT_EQ(window->hViewer->browser()->toPlainText(), "Words to copy");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Words to copy");
        window->closeWithoutAsking();
    }
    resetPaletteHooks();
    resetGlobalsModule();
}
