// The Preferences command from a document window and from the application:
// the window opens on the current settings, and what "Save" stored takes
// effect and reaches the preferences file; "Don't Save" changes nothing.
#include "docwindow/docWindowFixture.h"

#include "core/styleClass.h"
#include "platform/CheckBox.h"
#include "platform/FontAvailability.h"
#include "platform/MenuBar.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Timer.h"
#include "prefs/applicationPrefs.h"

#include <QCoreApplication>

namespace {

// Builds on the document window fixture, whose w is the document window and app the application.
// The window is shown with a fixed pair of installed fonts, so results do not depend on the fonts
// of the machine.
class PreferencesCommandsTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        setInstalledFontsForTesting({QStringLiteral("Courier"), QStringLiteral("Helvetica")});
        w->Show();
    }

    void TearDown() override
    {
        // The font list is set by a free function and would outlive the fixture, so it is emptied
        // again here.
        setInstalledFontsForTesting({});
        DocWindowTest::TearDown();
    }

    // The next opening of the window is answered by answer, on the window.
    static void answer(std::function<void(applicationPrefs &)> act)
    {
        // Nothing checks the type in this cast: the next modal window to open must be an
        // applicationPrefs.
        ModalAnswers::push([act](Window &window) { act(static_cast<applicationPrefs &>(window)); });
    }

    bool choosePreferences() { return app->MenuBar()->invoke(app->MenuBar()->Lookup("filePreferences")); }
};

TEST_F(PreferencesCommandsTest, SavedSettingsTakeEffectInTheDocumentWindowAndTheFile)
{
    gInfoDisplay = true;
    gSectionListFontSize = 9;
    // The mark is cleared first, so that finding it set later can only come from the command.
    w->textHasChanged(false);
    answer([](applicationPrefs &p) {
        p.sectionSizePopup->setListIndex(applicationPrefs::getIndexNumber(*p.sectionSizePopup, "14"));
        p.infoDisplayCheck->setValue(false);
        p.ButtonOK->Push();
    });
    EXPECT_TRUE(choosePreferences());
    // No answer left over proves that the window really opened and ran it.
    EXPECT_EQ(ModalAnswers::pending(), 0);
    EXPECT_EQ(gSectionListFontSize, 14);
    EXPECT_EQ(w->topicsList->TextSize(), 14);
    EXPECT_EQ(w->statsTimer->Mode(), Timer::ModeOff);
    EXPECT_TRUE(w->textHasChanged());
    // The file holds the new settings.
    gSectionListFontSize = 9;
    // The global was put back to 9 just before, so 14 can now come only from the file.
    ASSERT_TRUE(loadPrefs());
    EXPECT_EQ(gSectionListFontSize, 14);
}

TEST_F(PreferencesCommandsTest, DontSaveLeavesTheDocumentWindowAsItWas)
{
    gSectionListFontSize = 9;
    w->topicsList->setTextSize(9);
    w->textHasChanged(false);
    answer([](applicationPrefs &p) {
        p.sectionSizePopup->setListIndex(0);
        p.ButtonCancel->Push();
    });
    EXPECT_TRUE(choosePreferences());
    EXPECT_EQ(gSectionListFontSize, 9);
    EXPECT_EQ(w->topicsList->TextSize(), 9);
    EXPECT_FALSE(w->textHasChanged());
}

TEST_F(PreferencesCommandsTest, WithNoDocumentTheApplicationsCommandOpensTheWindow)
{
    w->closeWithoutAsking();
    // No event loop runs here, so the deferred deletion of the closed window is carried out by
    // hand before the command is called.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gAutosave = 5;
    answer([](applicationPrefs &p) {
        p.savePopup->setListIndex(applicationPrefs::getIndexNumber(*p.savePopup, "20"));
        p.ButtonOK->Push();
    });
    app->_filePreferences_Action();
    EXPECT_EQ(ModalAnswers::pending(), 0);
    EXPECT_EQ(gAutosave, 20);
    gAutosave = 5;
    ASSERT_TRUE(loadPrefs());
    EXPECT_EQ(gAutosave, 20);
}

TEST_F(PreferencesCommandsTest, TheFrontDocumentsStylesOfferTheDividerStyle)
{
    const auto style = [](const QString &name) {
        auto made = std::make_shared<styleClass>();
        made->name = name;
        return made;
    };
    // The null entry must be passed over: Body is expected at row 3 and Heading at row 4
    // regardless.
    w->theStylesheet = {nullptr, style("Body"), style("Heading")};
    struct Case
    {
        QString stored;
        int row;
        QString storedUntouched;
        int pick;
        QString storedPicked;
    };
    // "heading" finds row 4 whatever its case and is saved back as "Heading". "Gone" names no
    // style of the document, so it gets row 5 after the last style and survives an untouched Save.
    const Case cases[] = {
        {"Heading", 4, "Heading", 3, "Body"}, {"heading", 4, "Heading", 1, "<None>"},
        {"Gone", 5, "Gone", 4, "Heading"},    {"", 0, "", 3, "Body"},
        {"<None>", 1, "<None>", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        for (bool pick : {false, true}) {
            gCurrentDoc = w;
            // Save overwrites this setting, so it is stored anew before each opening, as the
            // window reads it when it opens.
            gDefaultDividerStyle = c.stored;
            applicationPrefs *prefs = applicationPrefs::instance();
            PopupMenu &popup = *prefs->dividerStylePopup;
            EXPECT_EQ(popup.List(0), "Default Stylesheet");
            EXPECT_EQ(popup.List(1), "No Stylesheet");
            EXPECT_EQ(popup.List(3), "Body");
            EXPECT_EQ(popup.List(4), "Heading");
            EXPECT_EQ(popup.ListIndex(), c.row);
            if (pick)
                popup.setListIndex(c.pick);
            prefs->ButtonOK->Push();
            EXPECT_EQ(gDefaultDividerStyle, pick ? c.storedPicked : c.storedUntouched);
        }
    }
}

} // namespace
