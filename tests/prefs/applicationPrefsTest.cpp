// The application preferences window: every control at its place, on its
// page, with its caption; each setting from its global into its control and
// back on "Save", a value no row offers kept as it was; "Don't Save" leaving
// every global; the controls that act at once; and the help line.
#include "prefs/applicationPrefs.h"
#include "app/roomWiring.h"
#include "core/appPreferences.h"
#include "core/GlobalsModule.h"
#include "core/glossaryClass.h"
#include "core/styleClass.h"
#include "help/updateWindow.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Date.h"
#include "platform/EditField.h"
#include "platform/FontAvailability.h"
#include "platform/ModalAnswers.h"
#include "platform/Placard.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/StaticText.h"
#include "platform/TabPanel.h"
#include "support/tempHome.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The entry of an application the platform gives no creator code.
const QString kPageWriter = QStringLiteral("Page Writer (") + QString(4, QLatin1Char('?')) + QLatin1Char(')');
// SetUp reports these as the installed fonts, so the rows of the section font popup don't depend
// on the machine. "Helvetica" is SetUp's own setting, while "Geneva" is left out and serves below
// as a font that isn't installed.
const QStringList kFonts{QStringLiteral("Courier"), QStringLiteral("Helvetica"), QStringLiteral("Times")};

// Several tests run a table of cases in one test body and call SetUp and TearDown by hand around
// each case, on top of the calls the framework makes. Both therefore have to bear being run twice
// in a row, and neither may rely on what the last case left behind.
class ApplicationPrefsTest : public ::testing::Test
{
protected:
    // Resetting the globals comes before the assignments, which it would otherwise undo. A test
    // that wants other values sets them after SetUp and before open(), since the window fills its
    // controls from the globals as it opens.
    void SetUp() override
    {
        ModalAnswers::clear();
        resetGlobalsModule();
        // Check Now asks the application for its web site.
        wireRooms();
        setInstalledFontsForTesting(kFonts);
        // The creator is one of the entries in the list, so the window opens with a listed row.
        // The list starts with an empty entry that the popup doesn't show: list entry 1 is popup
        // row 0, and entry 2 is row 1.
        gHTMLCreator = QStringLiteral("Safari.app (MACS)");
        gHTMLCreatorList = {QString(), QStringLiteral("Safari.app (MACS)"), QStringLiteral("iCab (iCAB)")};
        gSectionListFont = QStringLiteral("Helvetica");
        // Size 9 and the 5 backups below are both values their popups offer, so a test that leaves
        // these controls alone meets no special case.
        gSectionListFontSize = 9;
        gMaxAutoBackup = 5;
        // The tab width is kept as the text to insert, not as a number: a setting of 5 is a string
        // of five spaces.
        gTabWidth = QString(5, QLatin1Char(' '));
    }

    // The windows go first, so that none is still open while the fonts and globals are put back.
    // They are closed without asking, because no answer is queued for a question at this point.
    void TearDown() override
    {
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        setInstalledFontsForTesting({});
        resetGlobalsModule();
        ModalAnswers::clear();
    }

    // Gets the window from instance(), which hands back the window already open or builds a new
    // one after the last was closed. It also points prefs at it, and control() and save() work
    // through prefs, so call open() before either of them.
    applicationPrefs *open()
    {
        prefs = applicationPrefs::instance();
        return prefs;
    }

    // Looks the control up by the name it has in the window's own list, including array names such
    // as "label(19)". An unknown name gives null, and several callers use the result without a
    // check, so a control renamed in the window must be renamed in the tables here too.
    QWidget *control(const QString &name) const
    {
        for (const auto &[shown, widget] : prefs->controls()) {
            if (shown == name)
                return widget;
        }
        return nullptr;
    }

    // Presses the real button, so the test takes the same path as a user. The window closes on it;
    // read the globals afterwards, and call open() again before using further controls.
    void save() { prefs->ButtonOK->Push(); }

    // As the desktop tells it.
    static void hover(QWidget *control, QEvent::Type type)
    {
        // Qt hands an Enter event to its receiver as a QEnterEvent, which carries positions. A
        // plain QEvent with this type would be read as an object it isn't, so Enter needs its own
        // class while Leave can go out as a bare QEvent.
        if (type == QEvent::Enter) {
            QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QCoreApplication::sendEvent(control, &event);
            return;
        }
        QEvent event(type);
        QCoreApplication::sendEvent(control, &event);
    }

    // Picks a row by its text, so that a case needn't know its number. When the row is missing,
    // the assertion leaves just this function: the failure is recorded, but the calling test goes
    // on with the row that was chosen before.
    static void choose(PopupMenu &popup, const QString &row)
    {
        const int index = applicationPrefs::getIndexNumber(popup, row);
        ASSERT_GE(index, 0) << qPrintable(row);
        popup.setListIndex(index);
    }

    // Copies the popup's rows from the top down, so one comparison checks their number, texts and
    // order.
    static QStringList rows(const PopupMenu &popup)
    {
        QStringList shown;
        for (int row = 0; row < popup.ListCount(); ++row)
            shown.append(popup.List(row));
        return shown;
    }

    // Becomes null by itself when Qt deletes the window, so the fixture doesn't keep a dangling
    // pointer after a window has been closed and removed.
    QPointer<applicationPrefs> prefs;
};

// Reads the caption through the Qt base classes: push buttons, check boxes, radio buttons and tool
// buttons all answer as QAbstractButton. The tab panel gives its page titles joined by commas.
// Widgets of other kinds, such as popups and edit fields, give an empty string, which is what the
// table holds for them.
QString captionOf(const QWidget *w)
{
    if (auto *tabs = qobject_cast<const QTabWidget *>(w)) {
        QStringList captions;
        for (int page = 0; page < tabs->count(); ++page)
            captions.append(tabs->tabText(page));
        return captions.join(QLatin1Char(','));
    }
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (auto *box = qobject_cast<const QGroupBox *>(w))
        return box->title();
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    return {};
}

TEST_F(ApplicationPrefsTest, EveryControlStandsAtItsPlaceOnItsPageWithItsCaption)
{
    // One row for each control. The position and size are those within the window's content area,
    // whichever page the control sits on.
    struct Case
    {
        // Counted from 1, so order 7 is entry 6 of controls().
        int order;
        const char *name;
        // The tab page counted from 1, or 0 for a control outside the tab panel. The panel itself
        // counts from 0, hence the "page - 1" when switching pages below.
        int page;
        const char *caption;
        int left, top, width, height;
    };
    const Case cases[] = {
        {1, "TabPanel1", 0, "General,Section,Launch,Saving,HTML", 15, 14, 565, 314},
        {2, "updateGroupBox", 3, "Software Update", 293, 59, 269, 94},
        {3, "nullGroup(0)", 0, "", 15, 335, 368, 65},
        {4, "TabGroupBox", 1, "Tab Key Inserts", 28, 56, 140, 60},
        {5, "AutosaveGroupBox", 4, "Automatic Document Save", 34, 59, 375, 60},
        {6, "hotHelp", 0, "", 19, 338, 361, 59},
        {7, "ButtonOK", 0, "Save", 510, 377, 72, 20},
        {8, "ButtonCancel", 0, "Don't Save", 408, 377, 90, 20},
        {9, "tabPopup", 1, "", 42, 85, 50, 20},
        {10, "label(1)", 1, "spaces", 109, 87, 40, 16},
        {11, "secondsCheck", 1, "Clock with Seconds", 418, 109, 130, 20},
        {12, "label(16)", 4, "minutes.", 334, 88, 60, 16},
        {13, "savePopup", 4, "", 219, 86, 100, 20},
        {14, "openGroup", 3, "When Quovelle opens:", 34, 59, 233, 151},
        {15, "doNothingRadio", 3, "Do nothing", 47, 88, 200, 20},
        {16, "doBlankRadio", 3, "Open blank document", 47, 113, 200, 20},
        {17, "doLastFileRadio", 3, "Open last frontmost file", 47, 140, 200, 20},
        {18, "specialGroup", 1, "Special Features", 183, 56, 200, 138},
        {19, "quoteCheck", 1, "Automatic \"Smart\" Quotes", 199, 85, 170, 20},
        {20, "dateGroup", 1, "Date and Time Formats", 27, 213, 355, 95},
        {21, "label(11)", 1, "Primary:", 32, 245, 65, 16},
        {22, "label(12)", 1, "Secondary:", 32, 276, 65, 16},
        {23, "datePopup(0)", 1, "", 105, 243, 125, 22},
        {24, "datePopup(1)", 1, "", 105, 276, 125, 22},
        {25, "timePopup(0)", 1, "", 243, 243, 125, 22},
        {26, "timePopup(1)", 1, "", 243, 276, 125, 22},
        {27, "GroupBox2", 5, "Export File Creator", 28, 62, 260, 75},
        {28, "HTMLFileTypePopup", 5, "", 44, 97, 225, 22},
        {29, "AutoGlossaryCheck", 1, "Auto-Expand Glossary", 199, 111, 170, 20},
        {30, "AutoBackGroup", 4, "Automatic Document Backup", 34, 143, 377, 172},
        {31, "autoBakPopup", 4, "", 234, 172, 100, 20},
        {32, "Placard1", 4, "", 49, 269, 350, 40},
        {33, "AutoBackLocButton", 4, "Select Backup Folder:", 50, 237, 160, 20},
        {34, "label(15)", 4, "Maximum number of Backups:", 49, 206, 165, 16},
        {35, "AutoBackMaxPopup", 4, "", 227, 204, 100, 20},
        {36, "autoBackFolderLabel", 4, "", 53, 271, 340, 36},
        {37, "label(17)", 4, "Save current document every", 48, 88, 160, 16},
        {38, "label(18)", 4, "minutes.", 345, 174, 60, 16},
        {39, "label(19)", 4, "Backup current document every", 49, 174, 175, 16},
        {40, "displayLinesCheck", 2, "Display Lines", 50, 89, 170, 20},
        {41, "linesGroup", 2, "Section List Divider Lines", 34, 59, 200, 135},
        {42, "thinDotRadio", 2, "Thin Dotted", 69, 115, 140, 20},
        {43, "thinSolidRadio", 2, "Thin Solid", 69, 139, 140, 20},
        {44, "thickSolidRadio", 2, "Thick Solid", 69, 163, 140, 20},
        {45, "sectionTextDividerGroupBox", 2, "Section Text Divider", 264, 59, 301, 251},
        {46, "sectionDividerEdit", 2, "", 280, 189, 270, 22},
        {47, "StaticText3", 2,
         "This is the text that separates Sections when Sections are combined when exporting. Leave blank "
         "for no "
         "text between Sections. Use <Name> for the current Section name and <r> to insert blank lines.",
         280, 89, 269, 70},
        {48, "doAllRadio", 3, "Open all previously open files", 47, 167, 200, 20},
        {49, "splashCheck", 0, "Don't Display Splash Screen", 669, 69, 220, 20},
        {50, "sectionFontSizeGroupBox", 2, "Section List Font/Size", 34, 210, 200, 100},
        {51, "label(8)", 2, "Font:", 43, 240, 50, 20},
        {52, "label(9)", 2, "Size:", 43, 278, 50, 20},
        {53, "sectionFontPopup", 2, "", 90, 240, 130, 20},
        {54, "sectionSizePopup", 2, "", 90, 277, 130, 20},
        {55, "dateClockCheck", 1, "Date/Clock", 418, 84, 130, 20},
        {56, "GroupBox6", 1, "Display", 402, 56, 165, 138},
        {57, "styleInfoCheck", 1, "Text Styling Info", 418, 135, 130, 20},
        {58, "infoDisplayCheck", 1, "Live Stats", 418, 161, 130, 20},
        {59, "externalGlossariesCheck", 1, "Use External Glossaries", 199, 137, 170, 20},
        {60, "label(10)", 2, "Format Divider Using Stylesheet:", 280, 220, 270, 20},
        {61, "dividerStylePopup", 2, "", 280, 245, 270, 20},
        {62, "label(20)", 2,
         "(If this is set to a stylesheet that isn't in your document, the Default Stylesheet is used.)", 280,
         273, 270, 28},
        {63, "pageGroupBox", 1, "Page Calculations", 402, 210, 165, 100},
        {64, "label(0)", 1, "Words Per Page:", 418, 240, 130, 16},
        {65, "pageEdit", 1, "", 418, 261, 130, 22},
        {66, "label(2)", 1, "(250 is standard)", 418, 287, 130, 16},
        {67, "autoNameCheck", 1, "Auto-Name New Sections", 199, 163, 170, 20},
        {68, "autoUpdateCheck", 3, "Automatically check for updates", 306, 87, 242, 20},
        {69, "checkNowButton", 3, "Check Now", 377, 119, 100, 20},
        {70, "GroupBox1", 0, "Misc", 645, 28, 269, 140},
        {71, "sectionInsertVariableButton", 2, "Insert Variable:", 439, 161, 110, 22},
        {72, "docSaveGroup", 4, "On Document Save", 421, 59, 144, 60},
        {73, "saveCopyCheck", 4, "Save Copy", 432, 86, 117, 18},
    };
    open();
    EXPECT_EQ(prefs->Title(), "Application Preferences");
    EXPECT_EQ(prefs->contentWidth(), 600);
    EXPECT_EQ(prefs->contentHeight(), 420);
    QWidget *content = prefs->contentWidget();
    // Stops the test when the numbers differ, because the loop below indexes controls() by the
    // table's order and would otherwise run past its end.
    ASSERT_EQ(prefs->controls().size(), std::size(cases));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prefs->controls().at(c.order - 1).first, c.name);
        QWidget *w = control(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr);
        // Asks for the position relative to the content area, because a widget's own position is
        // relative to its direct parent, which needn't be the content area. The table can so use
        // one coordinate system for all pages.
        EXPECT_EQ(QRect(w->mapTo(content, QPoint(0, 0)), w->size()), QRect(c.left, c.top, c.width, c.height));
        // The text of this label is the path of the backup folder and not a fixed caption. It is
        // checked in the test about the backup folder.
        if (std::string_view(c.name) != "autoBackFolderLabel") {
            EXPECT_EQ(captionOf(w), QString::fromUtf8(c.caption));
        }
        EXPECT_EQ(prefs->pageOf(w), c.page);
    }
    // Each page shows its own controls and those outside the panel; the two
    // beyond the right edge show on none.
    for (int page = 1; page <= 5; ++page) {
        prefs->TabPanel1->setValue(page - 1);
        for (const Case &c : cases) {
            // These two start at 669 and 645, while the content is 600 wide. They are expected to
            // be hidden on each page, although their page is 0 like that of the Save button, which
            // shows on all five.
            const bool hidden =
                std::string_view(c.name) == "splashCheck" || std::string_view(c.name) == "GroupBox1";
            // isVisibleTo() asks whether the control would show if the content area did, so the
            // answer depends on the chosen page and not on whether the window is really on screen.
            EXPECT_EQ(control(QString::fromLatin1(c.name))->isVisibleTo(content),
                      !hidden && (c.page == 0 || c.page == page))
                << c.name << " on page " << page;
        }
    }
    // The labels are one array with gaps.
    for (int index : {3, 4, 5, 6, 7, 13, 14})
        EXPECT_EQ(prefs->labelAt(index), nullptr) << index;
    // Labels keep the index they have in their array, not their place among those that exist: with
    // indexes 3 to 7, 13 and 14 absent, the array still runs up to 20.
    EXPECT_EQ(prefs->labelAt(19)->Index(), 19);
    EXPECT_EQ(prefs->datePopups[1]->Index(), 1);
    EXPECT_TRUE(prefs->ButtonOK->Default());
    EXPECT_TRUE(prefs->ButtonCancel->Cancel());
    EXPECT_FALSE(prefs->Placard1->Enabled());
    // The button inserts into the divider field at its selection, so clicking it must not draw the
    // keyboard focus to itself.
    EXPECT_EQ(prefs->sectionInsertVariableButton->widget()->focusPolicy(), Qt::NoFocus);
    // The group boxes lie beneath the controls they frame.
    prefs->TabPanel1->setValue(1);
    // The point (60, 99) lies both in linesGroup, which spans 34 to 233 across and 59 to 193 down,
    // and in displayLinesCheck, which spans 50 to 219 and 89 to 108. childAt() returns the topmost
    // widget, so a group box stacked above its contents would be found here instead and would
    // swallow the clicks.
    EXPECT_EQ(content->childAt(60, 99), prefs->displayLinesCheck->widget());
}

// Fixes the rows and their order, on which other tests rely when they choose by number: row 12 of
// tabPopup is "<tab>", row 4 of autoBakPopup is 60, and row 20 of sectionSizePopup is size 28.
TEST_F(ApplicationPrefsTest, PopupsOfferTheirRows)
{
    // The first slot of the glossary list is null and gets no row. The first real entry follows
    // the fixed rows, so "mydate" is row 3 in the date popup, after three formats, but row 2 in
    // the time popup, after two.
    gGlossaryItems = {nullptr, std::make_shared<glossaryClass>(glossaryClass{QStringLiteral("mydate"), {}}),
                      std::make_shared<glossaryClass>(glossaryClass{QStringLiteral("mytime"), {}})};
    open();
    EXPECT_EQ(rows(*prefs->tabPopup), QString("1,2,3,4,5,6,7,8,9,10,11,12,<tab>").split(QLatin1Char(',')));
    EXPECT_EQ(rows(*prefs->savePopup), QString("0,1,2,3,4,5,8,10,12,15,20,25,30").split(QLatin1Char(',')));
    EXPECT_EQ(rows(*prefs->autoBakPopup), QString("0,15,30,45,60").split(QLatin1Char(',')));
    EXPECT_EQ(rows(*prefs->AutoBackMaxPopup),
              QString("1,2,3,4,5,6,7,8,9,10,20,50,100").split(QLatin1Char(',')));
    EXPECT_EQ(rows(*prefs->sectionFontPopup), kFonts);
    QStringList sizes;
    // Row 0 is size 8, so a row's size is its number plus 8, up to row 24 for size 32.
    for (int size = 8; size <= 32; ++size)
        sizes.append(QString::number(size));
    EXPECT_EQ(rows(*prefs->sectionSizePopup), sizes);
    // The rows show today's date and the present time written in each format, so the expected
    // texts have to be made from the clock as well. Their order matters, because the stored format
    // codes are derived from the row numbers.
    const Date now;
    EXPECT_EQ(rows(*prefs->datePopups[0]),
              (QStringList{now.AbbreviatedDate(), now.LongDate(), now.ShortDate()}));
    EXPECT_EQ(rows(*prefs->timePopups[0]), (QStringList{now.LongTime(), now.ShortTime()}));
    // Only the secondary popups list the glossary.
    EXPECT_EQ(rows(*prefs->datePopups[1]).mid(3), (QStringList{"mydate", "mytime"}));
    EXPECT_EQ(rows(*prefs->timePopups[1]).mid(2), (QStringList{"mydate", "mytime"}));
    EXPECT_EQ(prefs->sectionInsertVariableButton->MenuCount(), 2);
    EXPECT_EQ(prefs->sectionInsertVariableButton->MenuRow(0), "Name of the next Section");
    EXPECT_EQ(prefs->sectionInsertVariableButton->MenuRow(1), "Return (blank line)");
    // The empty first entry of the list is dropped, and a blank row and the row that opens a file
    // dialog are added at the end. That last row is always ListCount() - 1, however many editors
    // are listed.
    EXPECT_EQ(rows(*prefs->HTMLFileTypePopup),
              (QStringList{"Safari.app (MACS)", "iCab (iCAB)", "", "Select an HTML Editor..."}));
}

// Each case: the global set, what its control shows on opening, and the
// global after "Save" with the control left alone, then after the user
// picked another row where a pick is given.
TEST_F(ApplicationPrefsTest, SaveStoresWhatTheControlsShowAndKeepsWhatNoRowOffers)
{
    // The table holds functions rather than values where something must wait: the global is set
    // after SetUp, the popup is looked up in a window that doesn't exist yet, and the stored value
    // is read after saving.
    struct Case
    {
        const char *what;
        std::function<void()> set;
        std::function<PopupMenu &(applicationPrefs &)> popup;
        // The popup's text on opening. It can be a value that the popup's usual rows lack, such as
        // "7" for autosave.
        QString shown;
        std::function<QString()> stored;
        QString storedUntouched;
        // Left empty where there is no other row to pick; the second run of that case is then
        // skipped.
        QString pick = {};
        QString storedPicked = {};
    };
    // Writes the tab width as its length, followed by the text itself unless it is blank. Five
    // spaces become "5" and "<tab>", which is also five characters long, becomes "5<tab>"; by
    // length alone the two could not be told apart.
    const auto tab = [] {
        return QString::number(gTabWidth.size()) + (gTabWidth.trimmed().isEmpty() ? "" : gTabWidth);
    };
    // Most values come back unchanged when the control isn't touched, even without a row of their
    // own. Two do change: a backup count of 0 shows and is stored as 1, and the font "times"
    // matches without regard to case and is stored as the installed "Times". For the divider
    // style, an empty string stands for "Default Stylesheet" and "<None>" for "No Stylesheet".
    const Case cases[] = {
        {"five spaces", [] { gTabWidth = QString(5, ' '); },
         [](applicationPrefs &p) -> PopupMenu & { return *p.tabPopup; }, "5", tab, "5", "1", "1"},
        {"a tab", [] { gTabWidth = "<tab>"; }, [](applicationPrefs &p) -> PopupMenu & { return *p.tabPopup; },
         "<tab>", tab, "5<tab>", "12", "12"},
        {"twenty spaces", [] { gTabWidth = QString(20, ' '); },
         [](applicationPrefs &p) -> PopupMenu & { return *p.tabPopup; }, "20", tab, "20", "<tab>", "5<tab>"},
        {"no tab width", [] { gTabWidth.clear(); },
         [](applicationPrefs &p) -> PopupMenu & { return *p.tabPopup; }, "0", tab, "0", "3", "3"},
        {"autosave 5", [] { gAutosave = 5; }, [](applicationPrefs &p) -> PopupMenu & { return *p.savePopup; },
         "5", [] { return QString::number(gAutosave); }, "5", "30", "30"},
        {"autosave 7", [] { gAutosave = 7; }, [](applicationPrefs &p) -> PopupMenu & { return *p.savePopup; },
         "7", [] { return QString::number(gAutosave); }, "7", "8", "8"},
        {"backup 20", [] { gAutoBackup = 20; },
         [](applicationPrefs &p) -> PopupMenu & { return *p.autoBakPopup; }, "20",
         [] { return QString::number(gAutoBackup); }, "20", "45", "45"},
        {"backups kept 0", [] { gMaxAutoBackup = 0; },
         [](applicationPrefs &p) -> PopupMenu & { return *p.AutoBackMaxPopup; }, "1",
         [] { return QString::number(gMaxAutoBackup); }, "1", "100", "100"},
        {"backups kept 15", [] { gMaxAutoBackup = 15; },
         [](applicationPrefs &p) -> PopupMenu & { return *p.AutoBackMaxPopup; }, "15",
         [] { return QString::number(gMaxAutoBackup); }, "15", "2", "2"},
        {"installed font", [] { gSectionListFont = "times"; },
         [](applicationPrefs &p) -> PopupMenu & { return *p.sectionFontPopup; }, "Times",
         [] { return gSectionListFont; }, "Times", "Courier", "Courier"},
        {"font not installed", [] { gSectionListFont = "Geneva"; },
         [](applicationPrefs &p) -> PopupMenu & { return *p.sectionFontPopup; }, "Geneva",
         [] { return gSectionListFont; }, "Geneva", "Helvetica", "Helvetica"},
        {"size 12", [] { gSectionListFontSize = 12; },
         [](applicationPrefs &p) -> PopupMenu & { return *p.sectionSizePopup; }, "12",
         [] { return QString::number(gSectionListFontSize); }, "12", "32", "32"},
        {"size 33", [] { gSectionListFontSize = 33; },
         [](applicationPrefs &p) -> PopupMenu & { return *p.sectionSizePopup; }, "33",
         [] { return QString::number(gSectionListFontSize); }, "33", "8", "8"},
        {"default divider style", [] { gDefaultDividerStyle.clear(); },
         [](applicationPrefs &p) -> PopupMenu & { return *p.dividerStylePopup; }, "Default Stylesheet",
         [] { return gDefaultDividerStyle; }, "", "No Stylesheet", "<None>"},
        {"no divider style", [] { gDefaultDividerStyle = "<None>"; },
         [](applicationPrefs &p) -> PopupMenu & { return *p.dividerStylePopup; }, "No Stylesheet",
         [] { return gDefaultDividerStyle; }, "<None>", "Default Stylesheet", ""},
        {"divider style and no document", [] { gDefaultDividerStyle = "Heading"; },
         [](applicationPrefs &p) -> PopupMenu & { return *p.dividerStylePopup; }, "Heading",
         [] { return gDefaultDividerStyle; }, "Heading", "No Stylesheet", "<None>"},
        {"listed creator", [] { gHTMLCreator = "iCab (iCAB)"; },
         [](applicationPrefs &p) -> PopupMenu & { return *p.HTMLFileTypePopup; }, "iCab (iCAB)",
         [] { return gHTMLCreator; }, "iCab (iCAB)", "Safari.app (MACS)", "Safari.app (MACS)"},
        {"creator not listed", [] { gHTMLCreator = "Netscape (MOSS)"; },
         [](applicationPrefs &p) -> PopupMenu & { return *p.HTMLFileTypePopup; }, "Netscape (MOSS)",
         [] { return gHTMLCreator; }, "Netscape (MOSS)", "iCab (iCAB)", "iCab (iCAB)"},
        {"empty creator list",
         [] {
             // Just the empty first entry, so no editor from the list can be offered. The current
             // creator must still be shown and survive saving.
             gHTMLCreatorList = {QString()};
             gHTMLCreator = "Safari.app (MACS)";
         },
         [](applicationPrefs &p) -> PopupMenu & { return *p.HTMLFileTypePopup; }, "Safari.app (MACS)",
         [] { return gHTMLCreator; }, "Safari.app (MACS)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs twice from a fresh start: first saving with the control untouched, then
        // after picking another row.
        for (bool pick : {false, true}) {
            if (pick && c.pick.isEmpty())
                continue;
            // The order counts here: SetUp resets the globals, the case then sets its own, and
            // open() reads them into the controls. The stored value is compared before TearDown
            // resets the globals again.
            SetUp();
            c.set();
            open();
            PopupMenu &popup = c.popup(*prefs);
            EXPECT_EQ(popup.Text(), c.shown);
            if (pick)
                choose(popup, c.pick);
            save();
            EXPECT_TRUE(gDialogReturn);
            EXPECT_EQ(c.stored(), pick ? c.storedPicked : c.storedUntouched);
            TearDown();
        }
    }
}

// A setting holds four codes in the order date 0, date 1, time 0, time 1. The codes 0 to 2 are the
// three date rows, and 3 and 4 are the two time rows, so a time code is the row plus 3. Code 7
// means a glossary entry as the secondary date and 8 one as the secondary time.
TEST_F(ApplicationPrefsTest, DateAndTimeCodesComeBackAsTheyWereUnlessChosenAnew)
{
    // Builds the list with its null first slot, as the window expects it; the names start at index
    // 1.
    const auto glossary = [](const QStringList &names) {
        gGlossaryItems = {nullptr};
        for (const QString &name : names)
            gGlossaryItems.append(std::make_shared<glossaryClass>(glossaryClass{name, {}}));
    };
    struct Case
    {
        const char *what;
        QStringList entries;
        QString formats;
        // Two glossary names with a tab between them: first the one for the secondary date, then
        // the one for the secondary time.
        QString item;
        // A -1 stands for a popup with no row chosen, which happens when the stored code has no
        // row to show.
        std::array<int, 4> opened; // rows of date 0, date 1, time 0, time 1
        std::function<void(applicationPrefs &)> choose;
        QString storedFormats;
        QString storedItem;
    };
    // Makes a function that picks rows in the two secondary popups; a negative number leaves that
    // popup alone. The primary popups are not touched by it.
    const auto pick = [](int date1, int time1) {
        return [date1, time1](applicationPrefs &p) {
            if (date1 >= 0)
                p.datePopups[1]->setListIndex(date1);
            if (time1 >= 0)
                p.timePopups[1]->setListIndex(time1);
        };
    };
    // A code without a row leaves its popup empty and is written back as it was, even when another
    // popup has been changed: with "1,7,4,8" and the entries gone, choosing date row 2 gives
    // "2,7,4,8". In "x,,99", the first two read as 0 and show date row 0, while 99 and the missing
    // fourth code show nothing; saved untouched, the text stays "x,,99".
    const Case cases[] = {
        {"defaults", {}, "1,2,4,3", "", {1, 2, 1, 0}, pick(-1, -1), "1,2,4,3", ""},
        {"new fixed formats",
         {},
         "1,2,4,3",
         "",
         {1, 2, 1, 0},
         [](applicationPrefs &p) {
             // Date row 0 gives code 0, and time rows 0 and 1 give 0 + 3 and 1 + 3. The secondary
             // date keeps its 2, so the result is "0,2,3,4".
             p.datePopups[0]->setListIndex(0);
             p.timePopups[0]->setListIndex(0);
             p.timePopups[1]->setListIndex(1);
         },
         "0,2,3,4",
         ""},
        {"glossary entries chosen",
         {"mydate", "mytime"},
         "1,2,4,3",
         "",
         {1, 2, 1, 0},
         pick(3, 3),
         "1,7,4,8",
         "mydate\tmytime"},
        {"glossary entries kept",
         {"mydate", "mytime"},
         "1,7,4,8",
         "mydate\tmytime",
         {1, 3, 1, 3},
         pick(-1, -1),
         "1,7,4,8",
         "mydate\tmytime"},
        {"time entry changed",
         {"mydate", "mytime", "othertime"},
         "1,7,4,8",
         "mydate\tmytime",
         {1, 3, 1, 3},
         pick(1, 4),
         "1,1,4,8",
         "mydate\tothertime"},
        {"entries gone", {}, "1,7,4,8", "gone\tgone", {1, -1, 1, -1}, pick(-1, -1), "1,7,4,8", "gone\tgone"},
        {"entries gone, a date chosen",
         {},
         "1,7,4,8",
         "gone\tgone",
         {1, -1, 1, -1},
         [](applicationPrefs &p) { p.datePopups[0]->setListIndex(2); },
         "2,7,4,8",
         "gone\tgone"},
        {"codes of the primary slots",
         {"mydate"},
         "5,2,6,3",
         "mydate\tmytime",
         {-1, 2, -1, 0},
         pick(-1, -1),
         "5,2,6,3",
         "mydate\tmytime"},
        {"codes that are no codes", {}, "x,,99", "", {0, 0, -1, -1}, pick(-1, -1), "x,,99", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        glossary(c.entries);
        gDefaultDateFormats = c.formats;
        gDateTimeGlossaryItem = c.item;
        open();
        // Glossary entries come after the three date rows or the two time rows. With "mydate",
        // "mytime" and "othertime", time row 4 is 2 + 2, the third name. Picking it changes the
        // second stored name, while "mydate" stays in the first place although the date has gone
        // back to code 1.
        EXPECT_EQ(prefs->datePopups[1]->ListCount(), 3 + c.entries.size());
        EXPECT_EQ(prefs->timePopups[1]->ListCount(), 2 + c.entries.size());
        EXPECT_EQ((std::array<int, 4>{prefs->datePopups[0]->ListIndex(), prefs->datePopups[1]->ListIndex(),
                                      prefs->timePopups[0]->ListIndex(), prefs->timePopups[1]->ListIndex()}),
                  c.opened);
        c.choose(*prefs);
        save();
        EXPECT_EQ(gDefaultDateFormats, c.storedFormats);
        EXPECT_EQ(gDateTimeGlossaryItem, c.storedItem);
        // Reopened, the chosen rows are chosen again.
        if (c.storedFormats == "1,7,4,8" && !c.entries.isEmpty()) {
            // Saving has closed the first window, so this builds a new one from what was just
            // stored. It shows that the codes and names written are also the ones the window can
            // read.
            open();
            EXPECT_EQ(prefs->datePopups[1]->Text(), "mydate");
            EXPECT_EQ(prefs->timePopups[1]->Text(), "mytime");
            prefs->ButtonCancel->Push();
        }
        TearDown();
    }
}

// The tests of the lines and of the launch choice share one body, because both are radio groups in
// the same window and each must leave the other alone.
TEST_F(ApplicationPrefsTest, DividerLinesAndLaunchChoicesComeBackUnlessChosenAnew)
{
    struct Case
    {
        // 1 means no lines; 2, 3 and 4 are the thin dotted, thin solid and thick solid styles.
        int lines;
        bool checked;
        QString radios; // thin dotted, thin solid, thick solid
    };
    // With lines off, the first style is still marked, so that switching them on has a style to
    // store. The value 9 counts as on but marks no radio, and it must come back as 9 when nothing
    // is chosen.
    const Case lineCases[] = {
        {1, false, "x--"}, {2, true, "x--"}, {3, true, "-x-"}, {4, true, "--x"}, {9, true, "---"},
    };
    for (const Case &c : lineCases) {
        SCOPED_TRACE(c.lines);
        SetUp();
        gDisplayLines = c.lines;
        open();
        EXPECT_EQ(prefs->displayLinesCheck->Value(), c.checked);
        QString radios;
        for (const RadioButton *radio :
             {prefs->thinDotRadio.get(), prefs->thinSolidRadio.get(), prefs->thickSolidRadio.get()}) {
            radios += radio->Value() ? 'x' : '-';
            // The radios follow their box from the start.
            EXPECT_EQ(radio->Enabled(), c.checked);
        }
        EXPECT_EQ(radios, c.radios);
        save();
        EXPECT_EQ(gDisplayLines, c.lines);
        TearDown();
    }

    SetUp();
    // Starts with lines off, so the style radios are disabled until the box is pushed. Choosing
    // the thick style then has to clear the thin dotted one, and saving gives 4.
    gDisplayLines = 1;
    open();
    prefs->displayLinesCheck->Push();
    EXPECT_TRUE(prefs->thickSolidRadio->Enabled());
    prefs->thickSolidRadio->Push();
    EXPECT_FALSE(prefs->thinDotRadio->Value());
    save();
    EXPECT_EQ(gDisplayLines, 4);
    // Opens again with the stored 4, so this time the push switches the lines off. The global has
    // one number for both the switch and the style: saving writes 1, and the thick style, though
    // still marked in this window, is not remembered after it.
    open();
    prefs->displayLinesCheck->Push();
    // Disabled, the radios keep their choice.
    EXPECT_FALSE(prefs->thickSolidRadio->Enabled());
    EXPECT_TRUE(prefs->thickSolidRadio->Value());
    save();
    EXPECT_EQ(gDisplayLines, 1);
    TearDown();

    struct Launch
    {
        QString stored;
        // Null when the stored text belongs to none of the four radios; no radio is then expected
        // to be marked.
        const char *on;
        const char *pick;
        QString storedPicked;
    };
    // "Sometimes" matches no choice. Left alone, it must be saved back unchanged, and a pick
    // replaces it like a normal value.
    const Launch launchCases[] = {
        {"Nothing", "doNothingRadio", "doAllRadio", "All"},
        {"Blank", "doBlankRadio", "doNothingRadio", "Nothing"},
        {"Last", "doLastFileRadio", "doBlankRadio", "Blank"},
        {"All", "doAllRadio", "doLastFileRadio", "Last"},
        {"Sometimes", nullptr, "doAllRadio", "All"},
    };
    for (const Launch &c : launchCases) {
        SCOPED_TRACE(c.stored.toStdString());
        for (bool pick : {false, true}) {
            SetUp();
            gDefaultOpen = c.stored;
            // Marks the thin solid style, so that the check after the click would notice if
            // choosing a launch option cleared a radio on the other page.
            gDisplayLines = 3;
            open();
            for (const char *name : {"doNothingRadio", "doBlankRadio", "doLastFileRadio", "doAllRadio"}) {
                // The null check has to come first, because a string_view must not be made from a
                // null pointer.
                EXPECT_EQ(static_cast<QAbstractButton *>(control(name))->isChecked(),
                          c.on && std::string_view(name) == c.on)
                    << name;
            }
            if (pick)
                static_cast<QAbstractButton *>(control(c.pick))->click();
            // The launch choices and the line styles are groups of their own.
            EXPECT_TRUE(prefs->thinSolidRadio->Value());
            save();
            EXPECT_EQ(gDefaultOpen, pick ? c.storedPicked : c.stored);
            EXPECT_EQ(gDisplayLines, 3);
            TearDown();
        }
    }
}

// Starts from the program's own defaults. The 1 and "Nothing" that are saved each have a control
// to show them, unlike the 9 and "Sometimes" of the test above, so the next opening finds a marked
// choice in both groups.
TEST_F(ApplicationPrefsTest, AFirstStartShowsAndStoresValidChoices)
{
    assignPreferenceDefaults();
    open();
    EXPECT_FALSE(prefs->displayLinesCheck->Value());
    EXPECT_TRUE(prefs->thinDotRadio->Value());
    EXPECT_TRUE(static_cast<QAbstractButton *>(control("doNothingRadio"))->isChecked());
    save();
    EXPECT_EQ(gDisplayLines, 1);
    EXPECT_EQ(gDefaultOpen, "Nothing");
}

// Covers the plain on-off settings by table, then the words-per-page field with its conversion
// from text to number, and last the divider text.
TEST_F(ApplicationPrefsTest, CheckBoxesAndTextsComeBackAsTheyWereOrAsEdited)
{
    using Flag = bool *;
    struct Case
    {
        const char *name;
        // The address of the global, so that the loop can both set it and read it back after
        // saving.
        Flag global;
    };
    const Case cases[] = {
        {"quoteCheck", &gSmartQuotes},
        {"AutoGlossaryCheck", &gAutoExpandGlossary},
        {"externalGlossariesCheck", &gGlobalGlossaryExpand},
        {"autoNameCheck", &gAutoName},
        {"dateClockCheck", &gDateClockOn},
        {"secondsCheck", &gSecondsClock},
        {"styleInfoCheck", &gDisplayStyleinfo},
        {"infoDisplayCheck", &gInfoDisplay},
        {"autoUpdateCheck", &gAutomaticUpdate},
        {"saveCopyCheck", &gSaveCopyFirst},
        {"splashCheck", &gNoSplashScreen},
    };
    // Gives one flag a value and all the others the opposite. A box tied to the wrong global would
    // then show the wrong state, which would go unnoticed if they were all equal.
    for (bool value : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            SetUp();
            for (const Case &each : cases)
                *each.global = !value;
            *c.global = value;
            open();
            auto *box = static_cast<QAbstractButton *>(control(c.name));
            EXPECT_EQ(box->isChecked(), *c.global);
            // Sets the state directly instead of clicking, because Qt ignores click() on a
            // disabled button. That matters for secondsCheck: while it is the one set to true, the
            // clock flag is false and the box is disabled.
            box->setChecked(!box->isChecked());
            // Taken before saving, because the window closes then and the box belongs to it.
            const bool expected = box->isChecked();
            save();
            EXPECT_EQ(*c.global, expected);
            TearDown();
        }
    }

    struct Words
    {
        int stored;
        // A null string means that nothing is typed; an empty one means that the field is cleared.
        QString typed;
        QString shown;
        int storedAfter;
    };
    // The number is read from the start of the text: "12.7" gives 12 and "400 words" gives 400,
    // while "abc" gives 0. A cleared field gives 250, the same value a stored 0 is shown as.
    const Words words[] = {
        {300, {}, "300", 300}, {0, {}, "250", 250},    {300, "12.7", "300", 12},
        {300, "", "300", 250}, {300, "abc", "300", 0}, {300, "400 words", "300", 400},
    };
    for (const Words &c : words) {
        SCOPED_TRACE(c.typed.toStdString());
        SetUp();
        gWordsPerPage = c.stored;
        open();
        EXPECT_EQ(prefs->pageEdit->Text(), c.shown);
        // The whole number is selected on opening, so typing replaces it.
        EXPECT_EQ(prefs->pageEdit->SelLength(), c.shown.size());
        // Tests isNull() and not isEmpty(), because "" is a real case here: it clears the field
        // and must lead to 250.
        if (!c.typed.isNull())
            prefs->pageEdit->setText(c.typed);
        save();
        EXPECT_EQ(gWordsPerPage, c.storedAfter);
        TearDown();
    }

    // The loop above ended with a TearDown, so the globals have to be set up again before a window
    // is opened.
    SetUp();
    gSectionDividerText = "<r>--<name>--<r>";
    open();
    EXPECT_EQ(prefs->sectionDividerEdit->Text(), "<r>--<name>--<r>");
    // The cursor stands at the end of the text: 3 + 2 + 6 + 2 + 3 characters make 16.
    EXPECT_EQ(prefs->sectionDividerEdit->SelStart(), 16);
    prefs->sectionDividerEdit->setText("* * *");
    save();
    EXPECT_EQ(gSectionDividerText, "* * *");
}

// Sets globals to known values, changes the matching controls to something else, and compares the
// globals before and after "Don't Save". A control left at its old value would prove nothing, so
// each pick below has to differ from the setting above it.
TEST_F(ApplicationPrefsTest, DontSaveLeavesEveryGlobal)
{
    gWordsPerPage = 0;
    gTabWidth = QString(3, ' ');
    gDefaultOpen = "Last";
    gDisplayLines = 2;
    gAutosave = 10;
    gAutoBackup = 15;
    gMaxAutoBackup = 4;
    gSectionDividerText = "--";
    gDefaultDateFormats = "1,2,4,3";
    gAutoBackupLocation = FolderItem(QDir::tempPath());
    // Turns the globals into a list of strings, so that one comparison covers them and a failure
    // shows both lists. It reads them anew on each call. A setting added to the window must be
    // added here to be covered.
    const auto snapshot = [] {
        return QStringList{gTabWidth,
                           gDefaultOpen,
                           QString::number(gDisplayLines),
                           QString::number(gAutosave),
                           QString::number(gAutoBackup),
                           QString::number(gMaxAutoBackup),
                           gSectionDividerText,
                           gDefaultDateFormats,
                           gDateTimeGlossaryItem,
                           gSectionListFont,
                           QString::number(gSectionListFontSize),
                           gDefaultDividerStyle,
                           gHTMLCreator,
                           gAutoBackupLocation ? gAutoBackupLocation->AbsolutePath() : QString(),
                           QString::number(gSmartQuotes),
                           QString::number(gAutoExpandGlossary),
                           QString::number(gSaveCopyFirst),
                           QString::number(gNoSplashScreen),
                           QString::number(gWordsPerPage)};
    };
    open();
    // A words-per-page of 0 is 250 from the opening on.
    EXPECT_EQ(gWordsPerPage, 250);
    // Taken after opening, because opening itself already turns a words-per-page of 0 into 250. A
    // snapshot from before would differ for that reason alone.
    const QStringList before = snapshot();
    // Row 12 is "<tab>", against the three spaces set above. In the same way, the rows below mean
    // 1 minute against 10 for autosave, 60 against 15 for the backup interval, and 100 against 4
    // for the number of backups.
    prefs->tabPopup->setListIndex(12);
    prefs->doAllRadio->Push();
    prefs->displayLinesCheck->Push();
    prefs->savePopup->setListIndex(1);
    prefs->autoBakPopup->setListIndex(4);
    prefs->AutoBackMaxPopup->setListIndex(12);
    prefs->sectionDividerEdit->setText("changed");
    prefs->datePopups[0]->setListIndex(0);
    prefs->sectionFontPopup->setListIndex(0);
    prefs->sectionSizePopup->setListIndex(20);
    prefs->dividerStylePopup->setListIndex(1);
    prefs->HTMLFileTypePopup->setListIndex(1);
    prefs->quoteCheck->Push();
    prefs->AutoGlossaryCheck->Push();
    prefs->saveCopyCheck->Push();
    prefs->splashCheck->setValue(!prefs->splashCheck->Value());
    prefs->pageEdit->setText("1");
    // Queues the answer the folder dialog will give, so it has to come before the button is
    // pushed. The home folder differs from the temporary folder set above.
    ModalAnswers::pushPath(QDir::homePath());
    prefs->AutoBackLocButton->Push();
    // Set to true first, so that the check for false proves that the button wrote it.
    gDialogReturn = true;
    prefs->ButtonCancel->Push();
    EXPECT_FALSE(gDialogReturn);
    EXPECT_EQ(snapshot(), before);
}

// Follows the editor popup through a cancelled and a successful file dialog. The list global grows
// as soon as an application is chosen, while the creator itself changes on "Save" alone.
TEST_F(ApplicationPrefsTest, TheHtmlEditorListGrowsByTheChosenApplication)
{
    TempHome home;
    const QString entry = home.path() + "/writer.desktop";
    {
        // The inner block closes the file at its end, so that the entry is fully written before it
        // is copied and read.
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The second section has a Name too. The expected "Page Writer" shows that the name is
        // taken from the main section and that the later "Other" doesn't override it.
        file.write("[Desktop Entry]\nType=Application\nName=Page Writer\n[Desktop Action x]\nName=Other\n");
    }
    // The same editor stands at entries 1 and 3, which are popup rows 0 and 2 because the empty
    // first entry has no row.
    gHTMLCreatorList = {QString(), "a (AAAA)", "b (BBBB)", "a (AAAA)"};
    gHTMLCreator = "a (AAAA)";
    open();
    // The later of two equal entries is the one chosen.
    EXPECT_EQ(prefs->HTMLFileTypePopup->ListIndex(), 2);
    // Moves away from the row chosen on opening, so that the cancelled dialog must return to the
    // latest choice and not to the stored setting.
    prefs->HTMLFileTypePopup->setListIndex(1);
    // An empty path stands for a cancelled dialog.
    ModalAnswers::pushPath(QString());
    // Choosing the last row opens the file dialog at once, within this call, so the answer has to
    // be queued beforehand.
    prefs->HTMLFileTypePopup->setListIndex(prefs->HTMLFileTypePopup->ListCount() - 1);
    // Cancelled: the row chosen before is chosen again, and nothing is added.
    EXPECT_EQ(prefs->HTMLFileTypePopup->Text(), "b (BBBB)");
    EXPECT_EQ(gHTMLCreatorList.size(), 4);

    // The dialog opens where the desktop keeps its applications' entries.
    const QString applications = QDir(home.dataHome()).filePath("applications");
    // The folder is created before the dialog is opened again, since the test expects it as the
    // starting place.
    ASSERT_TRUE(QDir().mkpath(applications));
    QFile::copy(entry, applications + "/writer.desktop");
    ModalAnswers::pushPath(entry);
    prefs->HTMLFileTypePopup->setListIndex(prefs->HTMLFileTypePopup->ListCount() - 1);
    // For a file dialog, the recorded detail is the folder it started in. The chosen file itself
    // lies elsewhere, in the home folder.
    EXPECT_EQ(ModalAnswers::shown().last().detail, applications);
    EXPECT_EQ(gHTMLCreatorList.last(), kPageWriter);
    EXPECT_EQ(rows(*prefs->HTMLFileTypePopup),
              (QStringList{"a (AAAA)", "b (BBBB)", "a (AAAA)", kPageWriter, "", "Select an HTML Editor..."}));
    // The new editor is entry 4 of the list and so row 3 of the popup, and it is chosen straight
    // away.
    EXPECT_EQ(prefs->HTMLFileTypePopup->ListIndex(), 3);
    // The list keeps the new entry even when the window is left unsaved.
    prefs->ButtonCancel->Push();
    // Leaving without saving keeps the old creator, although its popup already showed the new one.
    EXPECT_EQ(gHTMLCreator, "a (AAAA)");
    open();
    EXPECT_EQ(prefs->HTMLFileTypePopup->List(3), kPageWriter);
    prefs->HTMLFileTypePopup->setListIndex(3);
    save();
    EXPECT_EQ(gHTMLCreator, kPageWriter);
}

// Goes through the states of the setting in turn: a folder that no longer exists, a cancelled
// dialog, no folder at all, and a folder newly chosen. The label follows the choice at once and
// the global follows on saving.
TEST_F(ApplicationPrefsTest, TheBackupFolderIsChosenShownAndStored)
{
    TempHome home;
    const QString vanished = home.path() + "/gone";
    gAutoBackupLocation = FolderItem(vanished);
    open();
    // A folder that is no longer there still shows, and stays the setting.
    EXPECT_EQ(prefs->autoBackFolderLabel->Text(), vanished);
    ModalAnswers::pushPath(QString());
    prefs->AutoBackLocButton->Push();
    EXPECT_EQ(prefs->autoBackFolderLabel->Text(), vanished);
    save();
    // Has to hold before the next line looks into the folder, which may be unset.
    ASSERT_TRUE(gAutoBackupLocation);
    EXPECT_EQ(gAutoBackupLocation->AbsolutePath(), vanished);

    // With no folder set, the label is empty, and a cancelled dialog must leave it so.
    gAutoBackupLocation.reset();
    open();
    EXPECT_EQ(prefs->autoBackFolderLabel->Text(), "");
    ModalAnswers::pushPath(QString());
    prefs->AutoBackLocButton->Push();
    EXPECT_EQ(prefs->autoBackFolderLabel->Text(), "");
    ModalAnswers::pushPath(home.path());
    prefs->AutoBackLocButton->Push();
    EXPECT_EQ(prefs->autoBackFolderLabel->Text(), home.path());
    save();
    ASSERT_TRUE(gAutoBackupLocation);
    EXPECT_EQ(gAutoBackupLocation->AbsolutePath(), home.path());
}

// Codes go into the text where a line break or a name is meant, so that the setting remains a
// single line.
TEST_F(ApplicationPrefsTest, TheDividerFieldTakesReturnAndTheVariablesAsCodes)
{
    open();
    EditField &field = *prefs->sectionDividerEdit;
    // Sends the key straight to the field's widget, so the result doesn't depend on which control
    // has the keyboard focus.
    const auto press = [&](int key, const QString &text, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(field.widget(), &event);
    };
    struct Case
    {
        const char *what;
        std::function<void()> act;
        QString text;
    };
    // Each case starts with "abcdef" and "cd" selected, so what is inserted stands between "ab"
    // and "ef". The menu has rows 0 and 1; row 2 doesn't exist and must leave text and selection
    // alone.
    const Case cases[] = {
        {"Return over a selection", [&] { press(Qt::Key_Return, "\r"); }, "ab<r>ef"},
        {"a typed key", [&] { press(Qt::Key_X, "x"); }, "abxef"},
        {"the section's name", [&] { prefs->sectionInsertVariableButton->chooseMenuRow(0); }, "ab<Name>ef"},
        {"a blank line", [&] { prefs->sectionInsertVariableButton->chooseMenuRow(1); }, "ab<r>ef"},
        {"no row", [&] { prefs->sectionInsertVariableButton->chooseMenuRow(2); }, "abcdef"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The text is set before the selection, which would not survive a new text. Start 2 and
        // length 2 select "cd".
        field.setText("abcdef");
        field.setSelStart(2);
        field.setSelLength(2);
        // The focus stays where it is.
        prefs->pageEdit->SetFocus();
        c.act();
        EXPECT_EQ(field.Text(), c.text);
    }
    // Shortcuts reach the field.
    field.setText("abc");
    field.setSelStart(0);
    // The event carries the text "a" along with the Control key. The field must treat it as Select
    // All, giving a selection of 3, and not type the letter.
    press(Qt::Key_A, "a", Qt::ControlModifier);
    EXPECT_EQ(field.SelLength(), 3);
    EXPECT_EQ(field.Text(), "abc");
}

// The seconds box must be right both on opening and after the clock box is pushed, so each
// starting state is tried with one push.
TEST_F(ApplicationPrefsTest, DependentsFollowTheirBoxes)
{
    for (bool clock : {false, true}) {
        SetUp();
        gDateClockOn = clock;
        open();
        EXPECT_EQ(prefs->secondsCheck->Enabled(), clock);
        prefs->dateClockCheck->Push();
        EXPECT_EQ(prefs->secondsCheck->Enabled(), !clock);
        TearDown();
    }
    open();
    // Check Now shows the update window over the preferences, setting
    // nothing on it.
    ASSERT_TRUE(prefs->checkNowButton->Enabled());
    QString shown;
    // Starts as true, so the check for false at the end holds only if the update window was really
    // shown and read.
    bool automatic = true;
    // Queues a function to run in place of the user when the next modal window shows. It must be
    // queued before the button is pushed, and it has to close the window so that the push can
    // return.
    ModalAnswers::push([&](Window &window) {
        shown = window.Title();
        // The cast relies on the window shown being the update window, whose title is checked
        // below.
        automatic = static_cast<updateWindow &>(window).automaticCheck;
        window.Close();
    });
    prefs->checkNowButton->Push();
    EXPECT_EQ(shown, "Update");
    EXPECT_FALSE(automatic);
}

// Sends the pointer over each control and away again, comparing the help line both times. Controls
// without a text are checked separately at the end, because they must not even clear the line.
TEST_F(ApplicationPrefsTest, EachExplainedControlPutsItsTextInTheHelpLine)
{
    struct Case
    {
        const char *name;
        const char *text;
        // False for the two popups whose text stays when the pointer leaves them; the others blank
        // the line.
        bool blanksOnLeaving = true;
    };
    const Case cases[] = {
        {"TabGroupBox", "Set the number of spaces inserted when you press the \"tab\" key."},
        {"quoteCheck",
         "Turns automatic generation of smart (curly) quotes on or off. If on, quotes will be converted "
         "as you type."},
        {"AutoGlossaryCheck",
         "Checking this will cause glossary items to expand automatically as you type them. "
         "Enabling can slow typing."},
        {"externalGlossariesCheck",
         "Checking this enables any glossary files in your Glossaries Folder. You must "
         "restart Quovelle for new files to function."},
        {"autoNameCheck",
         "If checked, Quovelle will automatically name new Sections. Otherwise, it will prompt you "
         "for the name."},
        {"dateClockCheck",
         "Check to display the date and clock items in the lower right corner of document windows."},
        {"styleInfoCheck",
         "This displays the font, size, and other characteristics of the selected text at the "
         "bottom of document windows."},
        {"infoDisplayCheck",
         "This displays character, word, and paragraph count of the current text at the bottom "
         "of document windows when you pause typing."},
        {"dateGroup",
         "The date/time insert commands use the primary format by default. You may use a glossary "
         "entry as a secondary date or time format."},
        {"pageGroupBox",
         "For page count estimates, Quovelle divides the number of words in your document by the "
         "number of words per page you enter here."},
        {"pageEdit",
         "Enter how many words (on average) are on a page. A typical letter-size page has about 250 "
         "words."},
        {"linesGroup", "Use this to display lines between items in the Section List."},
        {"displayLinesCheck", "Displays dotted divider lines between Sections in List."},
        {"sectionFontSizeGroupBox", "This sets the font and text size of the Section List."},
        {"sectionTextDividerGroupBox",
         "This is where you control what text Quovelle inserts between Sections when "
         "you merge them during exporting."},
        {"sectionInsertVariableButton", "Use this menu to insert blank lines or the Section Name."},
        {"sectionDividerEdit",
         "This is the text that will appear between Sections when they are merged for export. "
         "Leave blank for no division."},
        {"dividerStylePopup",
         "Select a stylesheet that will be used to format the divider text. If you set this to "
         "a stylesheet that isn't in the current document, the document's default style will "
         "be used."},
        {"doNothingRadio", "With this checked, Quovelle opens no blank or default document upon launch."},
        {"doBlankRadio", "This option opens a blank, untitled document when you launch Quovelle."},
        {"doLastFileRadio",
         "This option allows Quovelle to reopen the last used file the next time you launch the "
         "program."},
        {"doAllRadio",
         "With this checked, Quovelle reopens every document that was open when you last quit."},
        {"updateGroupBox",
         "Controls automatic checking the VDS website for Quovelle updates. No information about "
         "your machine is transferred. This feature requires an Internet connection."},
        {"autoUpdateCheck",
         "If checked, Quovelle checks for updates on launch. You should only enable this if you "
         "have a full-time Internet connection. You can manually check for updates via the "
         "'Check for Updates' command on the Help menu."},
        {"checkNowButton", "This will check for new versions right now."},
        {"AutosaveGroupBox",
         "Set the number of minutes between automatic saves. If set to zero, autosave is off."},
        {"docSaveGroup",
         "For security, saves a backup copy of the file before each save. The drawback is saving "
         "files takes longer."},
        {"AutoBackGroup",
         "Quovelle can automatically save backups of your documents to a particular folder. Set "
         "frequency to 0 to turn off this feature."},
        {"autoBakPopup",
         "Set the number of minutes between automatic backups. If set to zero, autobackup is off.", false},
        {"AutoBackMaxPopup",
         "This will save this many backup versions of each document before overwriting the "
         "oldest backup.",
         false},
        {"AutoBackLocButton", "Click to choose a folder where backup documents will be saved."},
        {"Placard1", "The backup folder location."},
        {"GroupBox2", "This sets the Creator type used for documents exported as HTML. You may add your own "
                      "applications to the list."},
        {"HTMLFileTypePopup", "Choose an existing type or add a type of your own (by specifying the creating "
                              "application)."},
        {"TabPanel1",
         "The tab panel allows you to choose between several sets of Preferences. Click the tab name "
         "to switch between sets."},
        {"hotHelp", "Point at items to learn about what they do."},
        {"ButtonOK", "Save all changes made within this dialog."},
        {"ButtonCancel", "Don't save any changes made within this dialog."},
        {"splashCheck", "Turns off Quovelle's opening 'splash' screen during launch."},
    };
    open();
    EXPECT_EQ(prefs->helpText, "Point at items to learn about what they do.");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *w = control(c.name);
        ASSERT_NE(w, nullptr);
        // A text that no control sets, so that a control which does nothing on Enter can't pass
        // with the text of the one before.
        prefs->helpText = "before";
        hover(w, QEvent::Enter);
        EXPECT_EQ(prefs->helpText, c.text);
        hover(w, QEvent::Leave);
        // Compares with the control's own text where the line isn't blanked, so it also fails if
        // leaving puts some other text there.
        EXPECT_EQ(prefs->helpText, c.blanksOnLeaving ? "" : c.text);
    }
    // The clock's text tells the time of the pointer's coming.
    hover(prefs->secondsCheck->widget(), QEvent::Enter);
    // The present time stands in the middle of this text, so just the fixed beginning and end are
    // compared.
    EXPECT_TRUE(
        prefs->helpText.startsWith("Check this box if you want the on-screen clock to show seconds: "));
    EXPECT_TRUE(prefs->helpText.endsWith(". (Updating the clock every second can slow down slower Macs.)"));
    hover(prefs->secondsCheck->widget(), QEvent::Leave);
    EXPECT_EQ(prefs->helpText, "");
    // Controls without a text leave the line as it is.
    for (const char *name :
         {"tabPopup", "savePopup", "datePopup(0)", "timePopup(1)", "sectionFontPopup", "sectionSizePopup",
          "thinDotRadio", "saveCopyCheck", "openGroup", "specialGroup", "GroupBox6", "GroupBox1",
          "nullGroup(0)", "label(1)", "StaticText3", "autoBackFolderLabel"}) {
        // Set anew for each control, so that one that writes or clears the line is reported by its
        // own name.
        prefs->helpText = "stays";
        hover(control(name), QEvent::Enter);
        hover(control(name), QEvent::Leave);
        EXPECT_EQ(prefs->helpText, "stays") << name;
    }
    // With the clock, the 40 controls that explain themselves.
    EXPECT_EQ(std::size(cases) + 1, 40u);
}

// Checks the drawing itself by looking for dark pixels in a picture of the help canvas, since a
// text that fails to wrap would still be right in helpText.
TEST_F(ApplicationPrefsTest, TheHelpLineWrapsWithinTheCanvas)
{
    open();
    // This text is far too long for one line of the 361-pixel canvas, so it has to wrap.
    hover(prefs->autoUpdateCheck->widget(), QEvent::Enter);
    const QImage shot = prefs->hotHelp->widget()->grab().toImage();
    // Tells whether the rows from "from" up to but not including "to" hold a pixel darker than 100
    // on the scale of 0 to 255. The range is cut off at the bottom of the picture.
    const auto inkInRows = [&](int from, int to) {
        for (int y = from; y < to && y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (qGray(shot.pixel(x, y)) < 100)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inkInRows(0, 18));
    // Dark pixels from row 22 down belong to a later line, as the first one was found in rows 0 to
    // 17.
    EXPECT_TRUE(inkInRows(22, shot.height()));
    // Nothing is drawn in the 5-pixel margin at the left.
    for (int y = 0; y < shot.height(); ++y) {
        // Looks at columns 0 to 3 over the full height, so that a wrapped line starting further
        // left than the first would be noticed too.
        for (int x = 0; x < 4; ++x)
            ASSERT_GE(qGray(shot.pixel(x, y)), 100) << x << "," << y;
    }
}

// Presses each key once with a changed popup: Return has to act like "Save" and store 10, while
// Escape has to act like "Don't Save" and keep the 5.
TEST_F(ApplicationPrefsTest, ReturnSavesAndEscapeLeavesEverySetting)
{
    struct Case
    {
        int key;
        QString text;
        bool saved;
    };
    const Case cases[] = {{Qt::Key_Return, "\r", true}, {Qt::Key_Escape, QString(QChar(27)), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        SetUp();
        gAutosave = 5;
        open();
        choose(*prefs->savePopup, "10");
        QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        // The key goes to the window and not to a control, so it is the window that must pass it
        // on to its default or cancel button.
        QCoreApplication::sendEvent(prefs->widget(), &event);
        // The window can still be asked after closing, because its deletion waits for the event
        // loop.
        EXPECT_TRUE(prefs->isClosed());
        EXPECT_EQ(gDialogReturn, c.saved);
        EXPECT_EQ(gAutosave, c.saved ? 10 : 5);
        TearDown();
    }
}

TEST_F(ApplicationPrefsTest, TheWindowIsBuiltAnewForEachOpening)
{
    // Held in a pointer of its own, as open() points prefs at the latest window.
    QPointer<applicationPrefs> first = open();
    EXPECT_EQ(applicationPrefs::instance(), first.data());
    prefs->ButtonCancel->Push();
    // Carries out the pending deletion of the closed window. No event loop is running in the test,
    // so without this call the old window would still exist at the second opening.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    applicationPrefs *second = open();
    // Comparing the address with that of the first window would prove little, because a new object
    // may get the memory of a deleted one. The checks ask instead that the window is open and
    // starts with its first help text.
    EXPECT_NE(second, nullptr);
    EXPECT_FALSE(second->isClosed());
    EXPECT_EQ(second->helpText, "Point at items to learn about what they do.");
}

} // namespace
