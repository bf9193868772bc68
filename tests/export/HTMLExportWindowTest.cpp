// The "HTML Export" options window: its controls as the option string and
// the templates folder set them, what Export... and Cancel hand back, the
// help strip, and template names that could reach outside the folder.
#include "export/HTMLExportWindow.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_support.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/GroupBox.h"
#include "platform/HotHelpArea.h"
#include "platform/ModalAnswers.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/StaticText.h"
#include "support/tempHome.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QWidget>

namespace {

// The names in a range are parted by tabs, so this one holds two sections and leaves the window's
// file options enabled. Cases for a single section use "One", with no tab.
const QString kTwoSections = QStringLiteral("One\tTwo");

// The globals are the window's input and its result: a test sets gHTMLExport and gSectionRange,
// calls instance(), works the controls, then reads gHTMLExport and gDialogReturn. Template files
// have to be made before instance() if the popup is to list them.
class HTMLExportWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = std::make_unique<TempHome>();
        gHTMLExport.clear();
        gSectionRange = kTwoSections;
        gDialogReturn = true;
    }
    void TearDown() override
    {
        // Windows are closed while the globals and the home still stand, and the home goes last.
        // Clearing the answers keeps one that no modal window used from being given to a window of
        // the next test.
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        ModalAnswers::clear();
        resetGlobalsModule();
        home.reset();
    }

    // The support folder's "HTML Templates", made with the files named.
    static void makeTemplates(const QStringList &files, const QStringList &folders = {})
    {
        // The folder is looked up at each call, since it depends on the home that SetUp has just
        // made.
        const QString support = returnSupportFileLocation(QString())->NativePath();
        const QString templates = support + QStringLiteral("/HTML Templates");
        // A failed ASSERT_TRUE returns from this helper alone, not from the test that called it,
        // and it compiles here because the helper returns void.
        ASSERT_TRUE(QDir().mkpath(templates));
        for (const QString &name : files) {
            QFile file(templates + QLatin1Char('/') + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
            file.write("<html>{sectiontext}</html>");
        }
        for (const QString &name : folders)
            ASSERT_TRUE(QDir().mkpath(templates + QLatin1Char('/') + name));
    }

    static QStringList rows(const HTMLExportWindow &window)
    {
        // Rows count from 0, and their order is kept, so callers check the sorting as well as the
        // names.
        QStringList out;
        for (int row = 0; row < window.templatePopup().ListCount(); ++row)
            out << window.templatePopup().List(row);
        return out;
    }

    std::unique_ptr<TempHome> home;
};

TEST_F(HTMLExportWindowTest, OffersEachPairOnceAndNothingOutsideTheFolder)
{
    // This has to come before makeTemplates, which creates the folder: a missing folder gives an
    // empty list, not an error.
    EXPECT_TRUE(htmlTemplateNames().isEmpty()) << "no support folder";
    // The three Novel files with ".html" endings fold into one "Novel", and "sub-doc.html.html"
    // loses both endings and its "-doc" to leave "sub". "-doc.html" leaves no name at all, so it
    // gives no row. The hidden name, the one with "..", the one with a backslash, the ".txt" and
    // ".htm" files and the directory "folder.html" are left out. The result is sorted without
    // regard to case, which puts "lone" ahead of "My, Book".
    makeTemplates({"Novel-doc.html", "Novel-toc.html", "Novel-TOC.HTML", "lone.html", "My, Book-doc.html",
                   "sub-doc.html.html", ".hidden-doc.html", "a..b-doc.html", "back\\slash-doc.html",
                   "-doc.html", "notes.txt", "Novel-doc.htm"},
                  {"folder.html"});
    // Every ".html", "-toc" and "-doc" goes, wherever it stands.
    EXPECT_EQ(htmlTemplateNames(), QStringList({"lone", "My, Book", "Novel", "sub"}));
}

TEST_F(HTMLExportWindowTest, ControlsStartFromTheOptionStringAndTheSectionCount)
{
    makeTemplates({"Novel-doc.html", "Novel-toc.html", "My, Book-doc.html"});
    struct Case
    {
        // Four flags and a name, parted by commas. The flags stand in the order of the four bools
        // below: one file, contents, fonts, lower case.
        const char *options;
        QString range;
        bool oneFile, generate, fonts, lowercase;
        // The text the popup should show, in the spelling of the file's name; empty when no row is
        // selected.
        const char *row;
        // fileGroup, onefileRadio, separateRadio, GenerateCheck, templatePopup
        bool fileOptions, contentsAndTemplate;
    };
    // Flags and names are matched without regard to case: "f,t,F,t,novel" reads as F,T,F,T and
    // selects the row "Novel". Splitting at every comma would cut "My, Book" to "My", which no row
    // has.
    const Case cases[] = {
        // A new document's options, several sections: one file, no template.
        {"T,F,F,T,", kTwoSections, true, false, false, true, "", true, false},
        {"F,T,T,F,Novel", kTwoSections, false, true, true, false, "Novel", true, true},
        {"f,t,F,t,novel", kTwoSections, false, true, false, true, "Novel", true, true},
        // The name is all after the fourth comma.
        {"F,F,F,F,My, Book", kTwoSections, false, false, false, false, "My, Book", true, true},
        // A name no row has: no row is selected.
        {"F,T,F,T,Gone", kTwoSections, false, true, false, true, "", true, true},
        // One section: the file options are of no use; the HTML ones stay.
        {"F,T,T,T,Novel", QStringLiteral("One"), false, true, true, true, "Novel", false, false},
        // No options: the layout's own state.
        {"", kTwoSections, true, false, false, false, "", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        // Both globals are set before instance(), because the controls take their state from them
        // as the window is made. The close at the end of the turn lets the next case start with a
        // window filled from its own options.
        gHTMLExport = QString::fromUtf8(c.options);
        gSectionRange = c.range;
        HTMLExportWindow *window = HTMLExportWindow::instance();
        EXPECT_EQ(window->Title(), "HTML Export");
        EXPECT_EQ(rows(*window), QStringList({"My, Book", "Novel"}));
        EXPECT_EQ(window->onefileRadio().Value(), c.oneFile);
        EXPECT_EQ(window->separateRadio().Value(), !c.oneFile);
        EXPECT_EQ(window->GenerateCheck().Value(), c.generate);
        EXPECT_EQ(window->fontCheck().Value(), c.fonts);
        EXPECT_EQ(window->caseCheck().Value(), c.lowercase);
        EXPECT_EQ(window->templatePopup().Text(), c.row);
        EXPECT_EQ(window->fileGroup().widget()->isEnabled(), c.fileOptions);
        EXPECT_EQ(window->onefileRadio().Enabled(), c.fileOptions);
        EXPECT_EQ(window->separateRadio().Enabled(), c.fileOptions);
        // These two need several sections and separate files together. "T,F,F,T," with two
        // sections fails on the second condition, "F,T,T,T,Novel" with one section on the first,
        // and there the values still show although the controls are disabled.
        EXPECT_EQ(window->GenerateCheck().Enabled(), c.contentsAndTemplate);
        EXPECT_EQ(window->templatePopup().Enabled(), c.contentsAndTemplate);
        EXPECT_TRUE(window->fontCheck().Enabled());
        EXPECT_TRUE(window->caseCheck().Enabled());
        // The lookup goes by the templates in the folder, not by the selected row, so the answers
        // are the same for each case. "NOVEL" finds "Novel".
        EXPECT_TRUE(window->doesExist(QStringLiteral("NOVEL")));
        EXPECT_FALSE(window->doesExist(QStringLiteral("Gone")));
        window->closeWithoutAsking();
    }
}

TEST_F(HTMLExportWindowTest, TheFileChoiceEnablesContentsAndTemplateOnlyForSeparateFiles)
{
    gHTMLExport = QStringLiteral("T,F,F,T,");
    HTMLExportWindow *window = HTMLExportWindow::instance();
    // Push has to act as a click does: it sets this button, clears the other and updates the
    // controls that depend on the choice. No templates are made here, so the popup is enabled by
    // the file choice even when it has no rows.
    window->separateRadio().Push();
    EXPECT_FALSE(window->onefileRadio().Value());
    EXPECT_TRUE(window->GenerateCheck().Enabled());
    EXPECT_TRUE(window->templatePopup().Enabled());
    window->onefileRadio().Push();
    EXPECT_FALSE(window->separateRadio().Value());
    EXPECT_FALSE(window->GenerateCheck().Enabled());
    EXPECT_FALSE(window->templatePopup().Enabled());
}

TEST_F(HTMLExportWindowTest, ExportWritesTheOptionsInTheirOrderAndCancelLeavesThem)
{
    makeTemplates({"Novel-doc.html", "My, Book-toc.html"});
    struct Case
    {
        const char *options;
        QString range;
        // Run on the window before it is shown; nullptr means the controls are left as the options
        // set them.
        std::function<void(HTMLExportWindow &)> change;
        const char *expected;
    };
    const Case cases[] = {
        // Unchanged, a new document's options come back as they went.
        {"T,F,F,T,", kTwoSections, nullptr, "T,F,F,T,"},
        // oneFile, generateTOC, keepFonts, lcase, then the name.
        {"T,F,F,T,", kTwoSections,
         [](HTMLExportWindow &w) {
             // The file choice goes first, since the contents check and the popup are disabled
             // while one file is chosen. Each check then flips: contents F to T, fonts F to T,
             // lower case T to F. Row 0 is "My, Book", so index 1 picks "Novel", which gives
             // "F,T,T,F,Novel".
             w.separateRadio().Push();
             w.GenerateCheck().Push();
             w.fontCheck().Push();
             w.caseCheck().Push();
             w.templatePopup().setListIndex(1);
         },
         "F,T,T,F,Novel"},
        {"F,F,T,F,my, book", kTwoSections, nullptr, "F,F,T,F,My, Book"},
        // A name no row has is not kept.
        {"F,T,F,T,Gone", kTwoSections, nullptr, "F,T,F,T,"},
        // Disabled controls are written as they stand.
        {"F,T,F,T,Novel", QStringLiteral("One"), nullptr, "F,T,F,T,Novel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        // Each case runs twice from the same options, once ended by Export and once by Cancel,
        // with the same changes made to the controls.
        for (const bool exporting : {true, false}) {
            gHTMLExport = QString::fromUtf8(c.options);
            gSectionRange = c.range;
            // Starts as the opposite of the expected answer, so a window that never sets it fails
            // the check below.
            gDialogReturn = !exporting;
            // Closing may delete the window. QPointer then turns null, which the check after
            // ShowModal accepts as closed; a plain pointer would dangle there.
            QPointer<HTMLExportWindow> window = HTMLExportWindow::instance();
            if (c.change)
                c.change(*window);
            // The answer is queued first because ShowModal does not return until the window is
            // done. It is handed the window on show and pushes one of its buttons.
            ModalAnswers::push([exporting](Window &shown) {
                auto &dialog = static_cast<HTMLExportWindow &>(shown);
                (exporting ? dialog.okButton() : dialog.cancelButton()).Push();
            });
            window->ShowModal();
            EXPECT_TRUE(!window || window->isClosed());
            EXPECT_EQ(gDialogReturn, exporting);
            // Cancel must leave the string exactly as it was: "my, book" keeps its small letters,
            // where Export would write "My, Book".
            EXPECT_EQ(gHTMLExport, exporting ? c.expected : c.options);
        }
    }
}

TEST_F(HTMLExportWindowTest, ReturnAndEnterExportWhileEscapeLeavesTheWindowOpen)
{
    // 13 is Return, 3 is Enter on the keypad, and 27 below is Escape. onKeyDown tells whether the
    // window used the key, so Escape gives false and the window stays open for the next key.
    for (const QChar key : {QChar(13), QChar(3)}) {
        gHTMLExport = QStringLiteral("F,T,F,T,");
        QPointer<HTMLExportWindow> window = HTMLExportWindow::instance();
        // Turns fonts from F to T, so the string written by the key differs from the one that went
        // in: "F,T,F,T," becomes "F,T,T,T,".
        window->fontCheck().Push();
        EXPECT_FALSE(window->onKeyDown(QString(QChar(27))));
        EXPECT_FALSE(window->isClosed());
        EXPECT_TRUE(window->onKeyDown(QString(key)));
        EXPECT_TRUE(!window || window->isClosed());
        EXPECT_TRUE(gDialogReturn);
        EXPECT_EQ(gHTMLExport, "F,T,T,T,");
    }
}

TEST_F(HTMLExportWindowTest, TemplateNamesThatLeaveTheFolderAreNeverHandedOn)
{
    makeTemplates({"Novel-doc.html", "Novel-toc.html"});
    // "Novel" does exist as a template, so a name that was trimmed or resolved as a path could
    // still find it. The last literal is in two pieces because a hex escape takes as many hex
    // digits as follow: "\x01el" would read the "e" as part of the number.
    const char *const names[] = {"../Novel",
                                 "/Novel",
                                 "HTML Templates/Novel",
                                 "..\\Novel",
                                 ".Novel",
                                 "Nov\x01"
                                 "el"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        gHTMLExport = QStringLiteral("F,F,F,T,") + QString::fromUtf8(name);
        HTMLExportWindow *window = HTMLExportWindow::instance();
        EXPECT_EQ(window->templatePopup().ListIndex(), -1);
        // Runs the button's action directly, with no modal loop to answer. With no row selected
        // the name is written empty, and the four flags come back unchanged.
        window->okButton_Action();
        EXPECT_EQ(gHTMLExport, "F,F,F,T,");
    }
}

TEST_F(HTMLExportWindowTest, TheHelpStripExplainsTheControlUnderThePointer)
{
    HTMLExportWindow *window = HTMLExportWindow::instance();
    window->Show();
    // The table holds widgets of this window, so it is built after the window exists. An empty
    // help text marks a control that shows nothing in the strip.
    const struct
    {
        QWidget *control;
        const char *help;
    } cases[] = {
        {window->HTMLPrefsGroup().widget(), "Control the appearance of the HTML generated."},
        {window->fontCheck().widget(),
         "If you want Quovelle to include font tags in the HTML markup, check this option."},
        {window->caseCheck().widget(),
         "The exported HTML codes can be either uppercase or lowercase, as you "
         "prefer. This only affects readability of the HTML, not the performance."},
        {window->okButton().widget(),
         "This button will export the text as HTML according to the options you've set."},
        {window->fileGroup().widget(), "Specify if you want one or more files."},
        {window->onefileRadio().widget(),
         "This will combine all your Sections into one large HTML file. "
         "Sections will be divided by horizontal rules with Section names as "
         "<H1> codes."},
        {window->separateRadio().widget(),
         "This will generate each Section as a separate HTML file. The title "
         "and names of the files generate will be the Section names."},
        {window->GenerateCheck().widget(), "This option will generate a Table-Of-Contents HTML file, with "
                                           "hot-links to each Section of your document."},
        {window->hotHelp().canvas().widget(), "Point at items to learn about what they do."},
        {window->cancelButton().widget(), ""},
        {window->templatePopup().widget(), ""},
        {window->Label().widget(), ""},
    };
    EXPECT_EQ(window->helpText(), "");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.help);
        // The event goes straight to the widget, so the place of the real pointer does not matter.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(c.control, &enter);
        EXPECT_EQ(window->helpText(), c.help);
        // Leaving must empty the strip; otherwise the text of one control would still stand when a
        // control without help is entered.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c.control, &leave);
        EXPECT_EQ(window->helpText(), "");
    }
    // The strip is grey, sunk into the window, with the text in black.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // The loop ended with an empty strip, so a control is entered again to have text in the
    // picture.
    QApplication::sendEvent(window->fontCheck().widget(), &enter);
    const QImage strip = window->hotHelp().canvas().widget()->grab().toImage();
    ASSERT_FALSE(strip.isNull());
    // Taken halfway across and near the bottom edge, where the background shows.
    EXPECT_EQ(strip.pixelColor(strip.width() / 2, strip.height() - 6), QColor(220, 220, 220));
    bool dark = false;
    // Looks along one row of pixels through the first line of text. The grey has a lightness of
    // 220, so a value under 80 can only come from something drawn over it. Starting at 5 keeps the
    // sunk left edge out of the search.
    for (int x = 5; x < strip.width() / 2 && !dark; ++x)
        dark = strip.pixelColor(x, 12).lightness() < 80;
    EXPECT_TRUE(dark) << "help text drawn";
}

} // namespace
