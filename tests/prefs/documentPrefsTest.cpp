/*
 * Checks the documentPrefs window itself: its layout, its settings, its key filters and its help
 * line. Most tests set globals such as gPrintMargins or gTheLeading, call open(), work the
 * controls and push ButtonOK or ButtonCancel, then read the same globals again. The globals must
 * therefore be set before open(), and gDialogReturn tells afterwards which way a window was
 * closed. The header and footer tests go further, through the menu handler or the nested
 * HeadFootDialog, with one queued ModalAnswers callback for each window that will open.
 */
#include "prefs/documentPrefs.h"

#include "core/GlobalsModule_colors.h"
#include "core/PrintGlobals.h"
#include "docwindow/docWindowFixture.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/EditField.h"
#include "platform/GroupBox.h"
#include "platform/Mnemonics.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/TabPanel.h"
#include "printing/HeadFootDialog.h"

#include <functional>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QPoint>
#include <QTest>
#include <QWidget>

namespace {

// Gives the document a header and footer of its own to start from, and offers short ways to open
// the window, set its margins and move the pointer over a control.
class DocumentPrefsTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        w->docHeadFoot[0] = std::make_shared<pSnippetClass>();
        w->docHeadFoot[0]->s[0] = QStringLiteral("Doc\theader");
        // Font and size are set beside the text so that tests can see whether the style survives
        // an edit or a restore of the words.
        w->docHeadFoot[0]->fontName[0] = QStringLiteral("Geneva");
        w->docHeadFoot[0]->fontSize[0] = 9;
        w->docHeadFoot[1] = std::make_shared<pSnippetClass>();
        w->docHeadFoot[1]->s[0] = QStringLiteral("Doc footer");
        w->textHasChanged(false);
    }
    void TearDown() override
    {
        // One test installs a picker that holds references to its local variables; it must be gone
        // once that test has returned.
        setColorPicker({});
        DocWindowTest::TearDown();
    }

    // The window as its caller opens it, over the globals as they stand.
    static documentPrefs &open()
    {
        // Saving or cancelling closes the window, after which the final test finds that exists()
        // is false. The reference is therefore good only while the window is open, and each round
        // of a table calls open() again.
        documentPrefs *prefs = documentPrefs::instance();
        prefs->Show();
        return *prefs;
    }

    // Takes points, in the order left, right, top, bottom. A new MarginClass replaces the old one,
    // so nothing an earlier round stored can linger.
    static void setMargins(double left, double right, double top, double bottom)
    {
        gPrintMargins = std::make_shared<MarginClass>(MarginClass{left, right, top, bottom});
    }

    // Delivers the event straight to the widget and returns once it is handled, so the help text
    // can be checked on the next line without a real pointer.
    static void hover(QWidget *control, QEvent::Type type)
    {
        QEvent event(type);
        QCoreApplication::sendEvent(control, &event);
    }

    // Document Preferences, then Edit Header/Footer..., where the dialog
    // gets editText typed into its header and is closed by OK or Cancel; the
    // preferences window then closes by OK or Cancel. The dialog opens 50
    // points right of and below the preferences window.
    void editThroughPrefs(const QString &editText, bool dialogOk, bool prefsOk)
    {
        // Both callbacks copy what they capture, so the place has to sit behind a shared pointer:
        // the first writes it and the second reads it. It must be written before
        // EditHeadFootButton is pushed, because the dialog opens inside that call.
        auto prefsPlace = std::make_shared<QPoint>();
        ModalAnswers::push([=](Window &prefs) {
            auto &p = dynamic_cast<documentPrefs &>(prefs);
            *prefsPlace = QPoint(p.Left(), p.Top());
            p.EditHeadFootButton->Push();
            (prefsOk ? p.ButtonOK : p.ButtonCancel)->Push();
        });
        // Queued second because it answers the second window to open. It runs while the first
        // callback is still waiting in its Push, and both must be queued before the menu handler
        // starts.
        ModalAnswers::push([=](Window &window) {
            auto &dialog = dynamic_cast<HeadFootDialog &>(window);
            EXPECT_EQ(QPoint(dialog.Left(), dialog.Top()), *prefsPlace + QPoint(50, 50));
            // The editor spells a tab character as <TAB>; on OK the spelling is turned back, so
            // "New<TAB>header" reaches the document as "New\theader".
            EXPECT_EQ(dialog.TextField[0]->Text(), "Doc<TAB>header");
            dialog.TextField[0]->setText(editText);
            (dialogOk ? dialog.ButtonOK : dialog.ButtonCancel)->Push();
        });
        EXPECT_TRUE(w->runMenuHandler(QStringLiteral("fileDocumentPreferences"), -1));
    }
};

TEST_F(DocumentPrefsTest, TheDocumentTakesTheEditedPairOnlyWhenBothWindowsSayOk)
{
    struct Case
    {
        bool dialogOk, prefsOk;
        QString header;
        bool changed;
    };
    // Only two OKs let the new text through. The middle row still expects a changed document,
    // since Save marks it so even when the editor was cancelled; cancelling the preferences leaves
    // the mark off.
    const Case cases[] = {
        {true, true, "New\theader", true},
        {false, true, "Doc\theader", true},
        {true, false, "Doc\theader", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header.toStdString() + (c.dialogOk ? " dialog OK" : " dialog Cancel"));
        // The first case really changes the document's header, so the starting text is put back
        // for each case.
        w->docHeadFoot[0]->s[0] = QStringLiteral("Doc\theader");
        w->textHasChanged(false);
        editThroughPrefs(QStringLiteral("New<TAB>header"), c.dialogOk, c.prefsOk);
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_EQ(w->docHeadFoot[0]->s[0], c.header);
        EXPECT_EQ(w->docHeadFoot[1]->s[0], "Doc footer");
        // Only the words were edited; the size set in SetUp has to survive the trip through both
        // windows.
        EXPECT_EQ(w->docHeadFoot[0]->fontSize[0], 9);
        EXPECT_EQ(w->textHasChanged(), c.changed);
    }
}

// A cancelled editor puts back the pair as it stood when the preferences
// opened, in the records that were there: whatever its reset button wrote
// at once, and an edit accepted in an earlier round of the editor.
TEST_F(DocumentPrefsTest, ACancelledEditorBringsBackThePairOfTheOpening)
{
    // Defaults that differ from the document's pair, so that a reset which isn't undone would be
    // seen in the final checks.
    gHeadFoot = {std::make_shared<pSnippetClass>(), std::make_shared<pSnippetClass>()};
    gHeadFoot[0]->s[0] = QStringLiteral("Default header");
    gHeadFoot[1]->s[0] = QStringLiteral("Default footer");
    struct Round
    {
        bool reset, ok;
    };
    struct Case
    {
        const char *name;
        std::vector<Round> rounds;
    };
    // The last round of each case is cancelled, which is why one set of expectations serves them
    // all. The earlier rounds decide only how much there is to undo.
    const Case cases[] = {
        {"reset, then Cancel", {{true, false}}},
        {"accepted, then cancelled", {{false, true}, {false, false}}},
        {"reset and accepted, then reset and cancelled", {{true, true}, {true, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Fills the working pair from the document before the window opens, as the opening is the
        // moment a cancelled editor goes back to. The copy also clears away what the previous case
        // left.
        w->copyDocHeadToPrintHead();
        documentPrefs &prefs = open();
        // Kept only to compare addresses, never to read through: a restore has to refill these
        // same records rather than put others in their place.
        const pSnippetClass *header = gPrintHeadFoot[0].get();
        const pSnippetClass *footer = gPrintHeadFoot[1].get();
        for (const Round &round : c.rounds) {
            ModalAnswers::push([round](Window &window) {
                auto &dialog = dynamic_cast<HeadFootDialog &>(window);
                // Typed before any reset, so each round has an edit pending whichever button
                // follows.
                dialog.TextField[1]->setText(QStringLiteral("Typed footer"));
                if (round.reset)
                    dialog.resetButton->Push();
                (round.ok ? dialog.ButtonOK : dialog.ButtonCancel)->Push();
            });
            prefs.EditHeadFootButton->Push();
            // The editor reports through gDialogReturn too, so between rounds it holds the
            // editor's answer and not yet that of the preferences window.
            EXPECT_EQ(gDialogReturn, round.ok);
        }
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_EQ(gPrintHeadFoot[0].get(), header);
        EXPECT_EQ(gPrintHeadFoot[1].get(), footer);
        EXPECT_EQ(gPrintHeadFoot[0]->s[0], "Doc\theader");
        EXPECT_EQ(gPrintHeadFoot[0]->fontSize[0], 9);
        EXPECT_EQ(gPrintHeadFoot[1]->s[0], "Doc footer");
        // The backup is the window's own: it shares no record with the pair.
        EXPECT_NE(prefs.headerBackup[0].get(), header);
        EXPECT_NE(prefs.headerBackup[1].get(), footer);
        prefs.ButtonCancel->Push();
    }
}

// An edit accepted in the editor and then "Don't Save" leave the document's
// own header and footer untouched: the working pair is a copy.
TEST_F(DocumentPrefsTest, DontSaveAfterAnAcceptedEditLeavesTheDocumentsPair)
{
    // The address is compared at the end: the document must keep its very record, not merely an
    // equal one.
    const pSnippetClass *docHeader = w->docHeadFoot[0].get();
    ModalAnswers::push([](Window &prefs) {
        auto &p = dynamic_cast<documentPrefs &>(prefs);
        p.EditHeadFootButton->Push();
        p.ButtonCancel->Push();
    });
    // Text is changed in both header and footer, so a leak of either record into the document
    // would be noticed.
    ModalAnswers::push([](Window &window) {
        auto &dialog = dynamic_cast<HeadFootDialog &>(window);
        dialog.TextField[0]->setText(QStringLiteral("Changed"));
        dialog.TextField[1]->setText(QStringLiteral("Changed too"));
        dialog.ButtonOK->Push();
    });
    EXPECT_TRUE(w->runMenuHandler(QStringLiteral("fileDocumentPreferences"), -1));
    EXPECT_EQ(ModalAnswers::pending(), 0);
    // OK in the editor came first, but Don't Save in the preferences came last, and the last
    // answer is what the caller must see.
    EXPECT_FALSE(gDialogReturn);
    EXPECT_EQ(w->docHeadFoot[0].get(), docHeader);
    EXPECT_EQ(w->docHeadFoot[0]->s[0], "Doc\theader");
    EXPECT_EQ(w->docHeadFoot[1]->s[0], "Doc footer");
    EXPECT_NE(gPrintHeadFoot[0].get(), w->docHeadFoot[0].get());
    EXPECT_FALSE(w->textHasChanged());
}

// ---- Layout -----------------------------------------------------------------

QString captionOf(QWidget *widget)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return Mnemonics::givenText(button);
    if (auto *box = qobject_cast<QGroupBox *>(widget))
        return box->title();
    return {};
}

TEST_F(DocumentPrefsTest, EveryControlStandsAtItsPlaceOnItsPage)
{
    // Nothing is set up beforehand, because this test looks at places, captions and visibility,
    // not at values.
    documentPrefs &p = open();
    EXPECT_EQ(p.Title(), "Document Preferences");
    EXPECT_EQ(p.contentWidth(), 600);
    EXPECT_EQ(p.contentHeight(), 420);

    struct Case
    {
        const char *name;
        QWidget *widget;
        int page; // 0 outside the tabs, else the page from 1
        QRect place;
        QString caption;
    };
    const QString inch = QStringLiteral("\"");
    // Frames and the controls in them use the same coordinates: MarginEdit(0) at 279, 82 lies
    // within MarginGroupBox, which starts at 240, 58. A control made a child of its frame would
    // need places counted from the frame, and these numbers would no longer hold. Fields 0 and 2
    // form the left column at x 279, fields 1 and 3 the right one at x 410.
    const Case cases[] = {
        {"nullGroup(0)", p.nullGroup(0)->widget(), 0, {17, 335, 373, 62}, ""},
        {"TabPanel1", p.TabPanel1->widget(), 0, {17, 14, 565, 314}, ""},
        {"hotHelp", p.hotHelp->widget(), 0, {23, 338, 361, 59}, ""},
        {"ButtonOK", p.ButtonOK->widget(), 0, {512, 377, 72, 20}, "Save"},
        {"ButtonCancel", p.ButtonCancel->widget(), 0, {409, 377, 90, 20}, "Don't Save"},
        {"printGroupBox", p.printGroupBox->widget(), 2, {30, 58, 194, 123}, "Header/Footer"},
        {"MarginGroupBox", p.MarginGroupBox->widget(), 2, {240, 58, 250, 90}, "Margins"},
        {"MarginEdit(0)", p.MarginEdit(0)->widget(), 2, {279, 82, 65, 22}, ""},
        {"MarginEdit(2)", p.MarginEdit(2)->widget(), 2, {279, 115, 65, 22}, ""},
        {"MarginEdit(1)", p.MarginEdit(1)->widget(), 2, {410, 82, 65, 22}, ""},
        {"MarginEdit(3)", p.MarginEdit(3)->widget(), 2, {410, 115, 65, 22}, ""},
        {"CheckAutoResize", p.CheckAutoResize->widget(), 2, {40, 222, 90, 20}, "Auto-Resize:"},
        {"CheckSectionNewPage",
         p.CheckSectionNewPage->widget(),
         2,
         {40, 248, 200, 20},
         "Sections Start On New Page"},
        {"GroupBox1", p.GroupBox1->widget(), 2, {30, 198, 376, 80}, "Printing Options"},
        {"AutoResizeEdit", p.AutoResizeEdit->widget(), 2, {134, 221, 50, 22}, ""},
        {"EditHeadFootButton", p.EditHeadFootButton->widget(), 2, {44, 89, 165, 20}, "Edit Header/Footer..."},
        {"CheckUseHeader", p.CheckUseHeader->widget(), 2, {43, 121, 100, 20}, "Use Header"},
        {"CheckUseFooter", p.CheckUseFooter->widget(), 2, {43, 147, 100, 20}, "Use Footer"},
        {"PopupLineSpacing", p.PopupLineSpacing->widget(), 2, {325, 224, 65, 20}, ""},
        {"GroupBox3", p.GroupBox3->widget(), 1, {30, 58, 305, 95}, "Text Background"},
        {"StaticText2", p.StaticText2->widget(), 1, {41, 85, 213, 59}, ""},
        {"bgColorCanvas", p.bgColorCanvas->widget(), 1, {271, 86, 48, 48}, ""},
    };
    struct LabelCase
    {
        int index;
        QString text;
        QRect place;
        int align;
    };
    // The indices jump from 7 to 13; the gap is part of what is checked, further down.
    const LabelCase labels[] = {
        {0, "Left:", {249, 85, 25, 16}, StaticText::AlignRight},
        {1, "Top:", {249, 118, 25, 16}, StaticText::AlignRight},
        {2, "Right:", {365, 85, 40, 16}, StaticText::AlignRight},
        {3, "Bottom:", {365, 118, 40, 16}, StaticText::AlignRight},
        {4, inch, {348, 83, 5, 16}, StaticText::AlignLeft},
        {5, inch, {478, 84, 5, 16}, StaticText::AlignLeft},
        {6, inch, {347, 116, 5, 16}, StaticText::AlignLeft},
        {7, inch, {477, 117, 5, 16}, StaticText::AlignLeft},
        {13, "pts", {190, 223, 20, 16}, StaticText::AlignLeft},
        {14, "Line Spacing:", {249, 225, 70, 16}, StaticText::AlignLeft},
    };

    // A new window shows "General"; each page shows its own controls and
    // those outside the tabs.
    EXPECT_EQ(p.TabPanel1->Value(), 0);
    EXPECT_EQ(p.TabPanel1->PanelCount(), 2);
    EXPECT_EQ(p.TabPanel1->Caption(0), "General");
    EXPECT_EQ(p.TabPanel1->Caption(1), "Printing");
    // Pages count from 1 in the table and from 0 in the tab panel, hence the page - 1. Both pages
    // are visited so that each control is seen shown and hidden as it should be.
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        p.TabPanel1->setValue(page - 1);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.widget->geometry(), c.place);
            EXPECT_EQ(captionOf(c.widget), c.caption);
            EXPECT_EQ(c.widget->isVisible(), c.page == 0 || c.page == page);
        }
        for (const LabelCase &c : labels) {
            SCOPED_TRACE(c.index);
            documentPrefsControls::Label *label = p.Label(c.index);
            // ASSERT rather than EXPECT: it leaves the test here, before a null label is used on
            // the lines that follow.
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->Index(), c.index);
            EXPECT_EQ(label->Text(), c.text);
            EXPECT_EQ(label->TextAlign(), c.align);
            EXPECT_EQ(label->widget()->geometry(), c.place);
            EXPECT_EQ(label->widget()->isVisible(), page == 2);
        }
    }
    // An index that belongs to no control gives a null pointer, in a gap as well as past the end.
    for (int missing = 8; missing <= 12; ++missing)
        EXPECT_EQ(p.Label(missing), nullptr) << missing;
    EXPECT_EQ(p.MarginEdit(4), nullptr);
    EXPECT_EQ(p.nullGroup(1), nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.MarginEdit(i)->Index(), i);
    EXPECT_TRUE(
        p.StaticText2->Text().startsWith("Click to select a text background color for this document."));
    // These two settings are what let Return save and Escape cancel. The editor's button must
    // claim neither key, or it would compete with them.
    EXPECT_TRUE(p.ButtonOK->Default());
    EXPECT_TRUE(p.ButtonCancel->Cancel());
    EXPECT_FALSE(p.EditHeadFootButton->Default());
    EXPECT_FALSE(p.EditHeadFootButton->Cancel());
    QStringList rows;
    for (int row = 0; row < p.PopupLineSpacing->ListCount(); ++row)
        rows << p.PopupLineSpacing->List(row);
    EXPECT_EQ(rows, (QStringList{"1", "1.5", "2", "3"}));
    EXPECT_EQ(documentPrefs::getIndexNumber(*p.PopupLineSpacing, "1.5"), 1);
    // A text found in no row gives -1, which cannot be mistaken for a row.
    EXPECT_EQ(documentPrefs::getIndexNumber(*p.PopupLineSpacing, "4"), -1);
}

// No frame hides what it holds: each field, box and button takes a click at
// its middle.
TEST_F(DocumentPrefsTest, TheFramesLieBeneathTheControlsTheyHold)
{
    documentPrefs &p = open();
    // childAt passes over hidden widgets, so the page holding these controls has to be in front.
    p.TabPanel1->setValue(1);
    const std::vector<QWidget *> controls = {
        p.MarginEdit(0)->widget(),  p.MarginEdit(1)->widget(),      p.MarginEdit(2)->widget(),
        p.MarginEdit(3)->widget(),  p.CheckAutoResize->widget(),    p.CheckSectionNewPage->widget(),
        p.AutoResizeEdit->widget(), p.EditHeadFootButton->widget(), p.CheckUseHeader->widget(),
        p.CheckUseFooter->widget(), p.PopupLineSpacing->widget(),   p.Label(13)->widget(),
    };
    QWidget *content = p.contentWidget();
    // The frames themselves show over the tab panel's page.
    const std::pair<QWidget *, QPoint> frames[] = {
        {p.printGroupBox->widget(), {35, 170}},
        {p.MarginGroupBox->widget(), {245, 140}},
        {p.GroupBox1->widget(), {35, 270}},
    };
    for (const auto &[frame, inside] : frames)
        EXPECT_EQ(content->childAt(inside), frame) << captionOf(frame).toStdString();
    for (QWidget *control : controls) {
        // Because geometry() and childAt() share the content widget's coordinates, the middle can
        // be used as it is: 279, 82, 65, 22 gives the point 311, 92. A frame raised above the
        // field would be hit there instead.
        const QPoint middle = control->geometry().center();
        QWidget *hit = content->childAt(middle);
        // Some controls may be built of inner widgets, so a hit on a descendant counts as a hit on
        // the control.
        EXPECT_TRUE(hit == control || control->isAncestorOf(hit)) << control->metaObject()->className();
    }
    p.TabPanel1->setValue(0);
    QWidget *hit = content->childAt(p.bgColorCanvas->widget()->geometry().center());
    EXPECT_EQ(hit, p.bgColorCanvas->widget());
    // At x 35 the point is inside the frame, which starts at 30, but left of StaticText2, which
    // starts at 41.
    EXPECT_EQ(content->childAt(35, 140), p.GroupBox3->widget());
}

// ---- Settings in and out ----------------------------------------------------

TEST_F(DocumentPrefsTest, MarginsShowInInchesAndComeBackInPoints)
{
    struct Case
    {
        const char *name;
        MarginClass in;
        QStringList shown;
        // Texts typed over the fields, by index; none leaves a field alone.
        std::map<int, QString> typed;
        MarginClass out;
    };
    // Typed text is read as far as it makes a number, then multiplied by 72: ".5.5" counts as 0.5
    // and gives 36, "x1" and an empty field give 0, and "9" gives 648. A field nobody typed into
    // must return its margin unchanged.
    const Case cases[] = {
        {"untouched", {72, 54, 108, 0}, {"1", "0.75", "1.5", "0"}, {}, {72, 54, 108, 0}},
        {"1.5 beside Top:, empty Right:",
         {72, 72, 72, 72},
         {"1", "1", "1", "1"},
         {{2, "1.5"}, {1, ""}},
         {72, 0, 108, 72}},
        {"text that is no number",
         {72, 72, 72, 72},
         {"1", "1", "1", "1"},
         {{0, "x1"}, {3, ".5.5"}},
         {0, 72, 72, 36}},
        // Values the fields can only show rounded come back as they were.
        {"out of the usual range",
         {10000, 50, 0.1, 2.9},
         {"138.88888888888889", "0.6944444444444444", "0.001388888888888889", "0.04027777777777777"},
         {},
         {10000, 50, 0.1, 2.9}},
        // Margins that leave no room on the page are stored as typed.
        {"wider than the paper",
         {72, 72, 72, 72},
         {"1", "1", "1", "1"},
         {{0, "9"}, {1, "9"}},
         {648, 648, 72, 72}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setMargins(c.in.left, c.in.right, c.in.top, c.in.bottom);
        documentPrefs &p = open();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p.MarginEdit(i)->Text(), c.shown[i]) << i;
        for (const auto &[index, text] : c.typed)
            p.MarginEdit(index)->setText(text);
        p.ButtonOK->Push();
        EXPECT_TRUE(gDialogReturn);
        // EXPECT_EQ compares doubles exactly. A margin such as 0.1 that came back through its
        // rounded text could be off in the last digit, and this would catch it.
        EXPECT_EQ(gPrintMargins->left, c.out.left);
        EXPECT_EQ(gPrintMargins->right, c.out.right);
        EXPECT_EQ(gPrintMargins->top, c.out.top);
        EXPECT_EQ(gPrintMargins->bottom, c.out.bottom);
    }
}

TEST_F(DocumentPrefsTest, LineSpacingRowOneStandsForOnePointTwo)
{
    struct Case
    {
        double in;
        int shownRow;
        int chosenRow; // -1: left alone
        double out;
    };
    // The list has no row for 1.0, 0 or -1, so these open on row 0 and are saved as 1.2 though the
    // popup was left alone. In the last row, choosing row 0 over a spacing of 3 stores 1.2 and not
    // the 1 that the row displays.
    const Case cases[] = {
        {1.2, 0, -1, 1.2}, {1.5, 1, -1, 1.5}, {2, 2, -1, 2},  {3, 3, -1, 3},  {1.0, 0, -1, 1.2},
        {0, 0, -1, 1.2},   {-1, 0, -1, 1.2},  {1.2, 0, 2, 2}, {3, 3, 0, 1.2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        // Set afresh for each case, as the Save of the previous one has overwritten it.
        gTheLeading = c.in;
        documentPrefs &p = open();
        EXPECT_EQ(p.PopupLineSpacing->ListIndex(), c.shownRow);
        if (c.chosenRow >= 0)
            p.PopupLineSpacing->setListIndex(c.chosenRow);
        p.ButtonOK->Push();
        EXPECT_DOUBLE_EQ(gTheLeading, c.out);
    }
}

TEST_F(DocumentPrefsTest, AutoResizeCountsOnlyWhileItsBoxIsChecked)
{
    // What the user does between opening and Save. The two Check acts start from a resize of 0,
    // where the box opens unchecked, so their Push checks it.
    enum class Act { None, Uncheck, CheckEmpty, CheckThree, TypeMinusAfter };
    struct Case
    {
        int in;
        bool checked;
        QString shown;
        Act act;
        int out;
    };
    // A value other than 0 opens with the box checked. Unchecking it stores 0, an empty field
    // counts as 0, and "3-" is read as 3. The -1000 row shows that no limit is put on a value left
    // as it was.
    const Case cases[] = {
        {-2, true, "-2", Act::None, -2},
        {-2, true, "-2", Act::Uncheck, 0},
        {0, false, "0", Act::None, 0},
        {0, false, "0", Act::CheckEmpty, 0},
        {0, false, "0", Act::CheckThree, 3},
        {3, true, "3", Act::TypeMinusAfter, 3},
        {-1000, true, "-1000", Act::None, -1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        gAutoReduce = c.in;
        documentPrefs &p = open();
        EXPECT_EQ(p.CheckAutoResize->Value(), c.checked);
        EXPECT_EQ(p.AutoResizeEdit->Text(), c.shown);
        switch (c.act) {
        case Act::None:
            break;
        case Act::Uncheck:
            p.CheckAutoResize->Push();
            break;
        case Act::CheckEmpty:
            p.CheckAutoResize->Push();
            p.AutoResizeEdit->setText({});
            break;
        case Act::CheckThree:
            p.CheckAutoResize->Push();
            p.AutoResizeEdit->setText(QStringLiteral("3"));
            break;
        case Act::TypeMinusAfter:
            // The key filter of this field lets a minus through at any position, so text like this
            // can really be typed and Save has to cope with it.
            p.AutoResizeEdit->setText(QStringLiteral("3-"));
            break;
        }
        p.ButtonOK->Push();
        EXPECT_EQ(gAutoReduce, c.out);
    }
}

TEST_F(DocumentPrefsTest, TheCheckBoxesShowAndStoreTheirFlags)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        gUseHeader = on;
        // The footer flag runs opposite to the other two, so a box wired to the wrong flag gives a
        // wrong answer in both rounds.
        gUseFooter = !on;
        gNewPageForSection = on;
        documentPrefs &p = open();
        EXPECT_EQ(p.CheckUseHeader->Value(), on);
        EXPECT_EQ(p.CheckUseFooter->Value(), !on);
        EXPECT_EQ(p.CheckSectionNewPage->Value(), on);
        // One push flips each box, so Save must store the reverse of what was loaded.
        p.CheckUseHeader->Push();
        p.CheckUseFooter->Push();
        p.CheckSectionNewPage->Push();
        p.ButtonOK->Push();
        EXPECT_EQ(gUseHeader, !on);
        EXPECT_EQ(gUseFooter, on);
        EXPECT_EQ(gNewPageForSection, !on);
    }
}

TEST_F(DocumentPrefsTest, TheColourSquareTakesThePickedColourAndSaveHandsItOver)
{
    const Color start = RGB(10, 20, 30);
    const Color picked = RGB(200, 100, 0);
    // The picker reads this by reference at each call, so the test can change the answer between
    // clicks without installing another picker.
    std::optional<Color> answer;
    QStringList prompts;
    setColorPicker([&](const Color &initial, const QString &prompt) -> std::optional<Color> {
        // Holds for both clicks: the first is cancelled and leaves the colour at start, so the
        // second opens on start again.
        EXPECT_EQ(initial.ToInteger(), start.ToInteger());
        prompts << prompt;
        return answer;
    });
    gReturnColor = start;
    documentPrefs &p = open();
    EXPECT_EQ(p.tempColor, start);

    answer = std::nullopt;
    // With no answer from the picker, the square keeps the colour it had.
    p.bgColorCanvas->onMouseUp(5, 5);
    EXPECT_EQ(p.tempColor, start);
    answer = picked;
    EXPECT_TRUE(p.bgColorCanvas->onMouseDown(30, 40));
    p.bgColorCanvas->onMouseUp(30, 40);
    EXPECT_EQ(p.tempColor, picked);
    // Two prompts for two releases of the button: the press in between asked for nothing.
    EXPECT_EQ(prompts, QStringList(2, "Select a new text background color"));
    // Only "Save" hands the colour over.
    EXPECT_EQ(gReturnColor, start);
    p.ButtonOK->Push();
    EXPECT_EQ(gReturnColor, picked);
}

// The square: the colour over a rounded field with a black outline, and the
// word "text" in black above and in white below.
TEST_F(DocumentPrefsTest, TheColourSquareShowsTheColourAndTextInBlackAndWhite)
{
    const Color blue = RGB(0, 0, 200);
    gReturnColor = blue;
    documentPrefs &p = open();
    const QImage image = p.bgColorCanvas->widget()->grab().toImage();
    // A size of 48 by 48 means one image pixel for each unit of the widget, so the coordinates
    // below can be used directly. On any other size the test stops here, before it could read
    // wrong pixels.
    ASSERT_EQ(image.size(), QSize(48, 48));
    auto colourAt = [&](int x, int y) { return Color::FromQColor(image.pixelColor(x, y)); };
    // A single exact match is enough, since smoothing may blend many pixels of a letter with the
    // background. QRect's bottom() and right() still belong to the area, hence the <= in both
    // loops.
    auto anyIn = [&](const QRect &area, const Color &wanted) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (colourAt(x, y) == wanted)
                    return true;
        return false;
    };
    // Right of the word and inside the outline, where only the plain colour shows. The next two
    // points lie on the bottom and right edges of the outline; a default Color() is black.
    EXPECT_EQ(colourAt(42, 26), blue);
    EXPECT_EQ(colourAt(24, 46), Color());
    EXPECT_EQ(colourAt(46, 24), Color());
    // The corners are rounded off.
    EXPECT_NE(colourAt(0, 0), blue);
    EXPECT_NE(colourAt(0, 0), Color());
    // The upper word is sought in rows 8 to 19 and the lower one in rows 28 to 39, both in columns
    // 10 to 34, well away from the black outline.
    EXPECT_TRUE(anyIn({10, 8, 25, 12}, Color()));
    EXPECT_TRUE(anyIn({10, 28, 25, 12}, RGB(255, 255, 255)));
}

TEST_F(DocumentPrefsTest, DontSaveLeavesEveryGlobalAsTheCallerSetIt)
{
    // Each global gets a value that the edits below would change if they were saved: 3 inches, for
    // one, would turn each margin into 216.
    setMargins(50, 60, 70, 80);
    gTheLeading = 1.5;
    gAutoReduce = -2;
    gUseHeader = true;
    gUseFooter = false;
    gNewPageForSection = true;
    const Color colour = RGB(1, 2, 3);
    gReturnColor = colour;
    setColorPicker([](const Color &, const QString &) -> std::optional<Color> { return RGB(9, 9, 9); });
    // Set to true so that the check after open() proves that opening clears an answer left by an
    // earlier window.
    gDialogReturn = true;

    documentPrefs &p = open();
    EXPECT_FALSE(gDialogReturn);
    for (int i = 0; i < 4; ++i)
        p.MarginEdit(i)->setText(QStringLiteral("3"));
    p.PopupLineSpacing->setListIndex(3);
    // The box opens checked because gAutoReduce is -2, so this push unchecks it.
    p.CheckAutoResize->Push();
    p.AutoResizeEdit->setText(QStringLiteral("5"));
    p.CheckUseHeader->Push();
    p.CheckUseFooter->Push();
    p.CheckSectionNewPage->Push();
    // Picks twice, so a colour that has already been replaced once in the window must still not
    // reach gReturnColor.
    p.bgColorCanvas->onMouseUp(1, 1);
    p.bgColorCanvas->onMouseUp(1, 1);
    p.ButtonCancel->Push();

    EXPECT_FALSE(gDialogReturn);
    EXPECT_EQ(gPrintMargins->left, 50);
    EXPECT_EQ(gPrintMargins->right, 60);
    EXPECT_EQ(gPrintMargins->top, 70);
    EXPECT_EQ(gPrintMargins->bottom, 80);
    EXPECT_EQ(gTheLeading, 1.5);
    EXPECT_EQ(gAutoReduce, -2);
    EXPECT_TRUE(gUseHeader);
    EXPECT_FALSE(gUseFooter);
    EXPECT_TRUE(gNewPageForSection);
    EXPECT_EQ(gReturnColor, colour);
}

// ---- Keys of the number fields ----------------------------------------------

TEST_F(DocumentPrefsTest, TheNumberFieldsTakeOnlyTheirKeysAndTheShortcuts)
{
    struct Case
    {
        const char *name;
        bool resizeField;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString after; // the field held "12" with the caret at its end
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Left and Home are swallowed, so the caret stays at the end and a 3 typed next gives "123";
    // had it moved, the result would be "132" or "312". Ctrl+A does get through, so there the 3
    // replaces the selected text.
    const Case cases[] = {
        {"digit", false, Qt::Key_5, none, "125"},
        {"full stop", false, Qt::Key_Period, none, "12."},
        {"Backspace", false, Qt::Key_Backspace, none, "1"},
        {"letter", false, Qt::Key_A, none, "12"},
        {"minus", false, Qt::Key_Minus, none, "12"},
        {"comma", false, Qt::Key_Comma, none, "12"},
        {"blank", false, Qt::Key_Space, none, "12"},
        {"Return", false, Qt::Key_Return, none, "12"},
        {"left arrow, then 3", false, Qt::Key_Left, none, "123"},
        {"Home, then 3", false, Qt::Key_Home, none, "123"},
        {"select all, then 3", false, Qt::Key_A, Qt::ControlModifier, "3"},
        {"resize: minus", true, Qt::Key_Minus, none, "12-"},
        {"resize: full stop", true, Qt::Key_Period, none, "12"},
        {"resize: digit", true, Qt::Key_0, none, "120"},
        {"resize: letter", true, Qt::Key_X, none, "12"},
    };
    documentPrefs &p = open();
    p.TabPanel1->setValue(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cast brings both branches to the type EditField, so the result refers to the actual
        // field rather than to a copy.
        EditField &field = c.resizeField ? *p.AutoResizeEdit : static_cast<EditField &>(*p.MarginEdit(2));
        field.setText(QStringLiteral("12"));
        field.setSelStart(2);
        QTest::keyClick(field.widget(), c.key, c.modifiers);
        // These keys change no text by themselves; a further digit makes visible where the caret
        // or the selection ended up.
        if (c.key == Qt::Key_Left || c.key == Qt::Key_Home || c.modifiers == Qt::ControlModifier)
            QTest::keyClick(field.widget(), Qt::Key_3);
        EXPECT_EQ(field.Text(), c.after);
    }

    // Forward delete at the start takes nothing away.
    EditField &top = *p.MarginEdit(2);
    top.setText(QStringLiteral("12"));
    top.setSelStart(0);
    QTest::keyClick(top.widget(), Qt::Key_Delete);
    EXPECT_EQ(top.Text(), "12");
    // Copy and paste reach the field.
    top.SelectAll();
    QTest::keyClick(top.widget(), Qt::Key_C, Qt::ControlModifier);
    // Puts the caret behind the text, so the paste adds to it. Pasted over the selection, "12"
    // would replace "12" and the test could not tell that anything had happened.
    top.setSelStart(2);
    QTest::keyClick(top.widget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(top.Text(), "1212");
}

TEST_F(DocumentPrefsTest, PasteIntoTheNumberFieldsPassesTheKeyFilter)
{
    struct Case
    {
        const char *name;
        bool resizeField;
        QString pasted;
        QString after; // the field held "1" with the caret at its end
    };
    // Characters are dropped one by one and the rest goes in at the caret, behind the 1: "-3"
    // leaves 3 and gives "13", while "0.5" in the resize field leaves 05 and gives "105". Line
    // breaks, tabs and an emoji, which takes two UTF-16 units, leave nothing behind.
    const Case cases[] = {
        {"a minus into a margin", false, "-3", "13"},
        {"inches with their unit", false, "1.5 in", "11.5"},
        {"lines and an emoji", false, "2\n\U0001F600\t5", "125"},
        {"nothing it takes", false, "abc", "1"},
        {"a minus into the resize field", true, "-2", "1-2"},
        {"a full stop into the resize field", true, "0.5", "105"},
    };
    documentPrefs &p = open();
    p.TabPanel1->setValue(1);
    p.MarginEdit(2)->widget()->setFocus();
    // Ctrl+V as the user presses it (the way a drop goes too), and the Paste command.
    const std::function<void(EditField &, const QString &)> ways[] = {
        [](EditField &field, const QString &text) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(field.widget(), Qt::Key_V, Qt::ControlModifier);
        },
        [](EditField &field, const QString &text) {
            QApplication::clipboard()->setText(text);
            field.Paste();
        },
    };
    // Inside this loop w is the index of the way and hides the fixture's member of that name.
    for (size_t w = 0; w < std::size(ways); ++w) {
        const auto &way = ways[w];
        SCOPED_TRACE(w == 0 ? "Ctrl+V" : "Paste");
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            EditField &field = c.resizeField ? *p.AutoResizeEdit : static_cast<EditField &>(*p.MarginEdit(2));
            field.setText(QStringLiteral("1"));
            field.setSelStart(1);
            way(field, c.pasted);
            EXPECT_EQ(field.Text(), c.after);
        }
    }
    // What a paste left is what is saved: never a negative margin.
    QApplication::clipboard()->setText(QStringLiteral("-3"));
    // Selects what is there so that the paste replaces it. The minus is dropped, 3 remains, and
    // Save stores 3 * 72 = 216.
    p.MarginEdit(0)->SelectAll();
    p.MarginEdit(0)->Paste();
    p.ButtonOK->Push();
    EXPECT_EQ(gPrintMargins->left, 216);
}

TEST_F(DocumentPrefsTest, TheKeyFiltersByCharacterCode)
{
    documentPrefs &p = open();
    struct Case
    {
        QString key;
        bool margin, resize; // swallowed by each field
    };
    // A result of true means the key is swallowed. "/" and ":" are the neighbours of 0 and 9 in
    // character order, so they catch a digit range that is one too wide. Backspace (8) and Tab (9)
    // pass, while 28, 31 and 127 do not.
    const Case cases[] = {
        {"0", false, false},
        {"9", false, false},
        {".", false, true},
        {"-", true, false},
        {QString(QChar(8)), false, false},
        {QString(QChar(9)), false, false},
        {",", true, true},
        {" ", true, true},
        {"a", true, true},
        {"/", true, true},
        {":", true, true},
        {QString(QChar(28)), true, true},
        {QString(QChar(31)), true, true},
        {QString(QChar(127)), true, true},
        {"\u00E9", true, true},
    };
    // With Ctrl held a key is a shortcut, which the field takes.
    for (const bool ctrl : {false, true}) {
        // The handlers are called directly, with no key event to carry the modifiers, so the state
        // of Ctrl is supplied here.
        Keyboard::setTestModifiers(ctrl ? Qt::ControlModifier : Qt::NoModifier);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.key.toStdString() + (ctrl ? " with Ctrl" : ""));
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(p.MarginEdit_KeyDown(i, c.key), c.margin && !ctrl);
            EXPECT_EQ(p.AutoResizeEdit_KeyDown(c.key), c.resize && !ctrl);
        }
    }
}

// ---- Hot help ---------------------------------------------------------------

TEST_F(DocumentPrefsTest, EachExplainedControlSaysWhatItDoesWhileThePointerRestsOnIt)
{
    documentPrefs &p = open();
    // The starting text, before any pointer event, is the same one hotHelp gives for itself.
    EXPECT_EQ(p.helpText, "Point at items to learn about what they do.");
    struct Case
    {
        const char *name;
        QWidget *control;
        QString help;
    };
    const Case cases[] = {
        {"TabPanel1", p.TabPanel1->widget(),
         "The tab panel allows you to choose between several sets of Preferences. Click the tab name to "
         "switch between sets."},
        {"hotHelp", p.hotHelp->widget(), "Point at items to learn about what they do."},
        {"ButtonOK", p.ButtonOK->widget(), "Save all changes made within this dialog."},
        {"ButtonCancel", p.ButtonCancel->widget(), "Don't save any changes made within this dialog."},
        {"printGroupBox", p.printGroupBox->widget(), "Set options for the header used when printing."},
        {"MarginGroupBox", p.MarginGroupBox->widget(),
         "Define the top, left, right, and bottom margins used for printing your document."},
        {"CheckAutoResize", p.CheckAutoResize->widget(),
         "This will resize ALL text at print time (i.e. with -2 as the value, 14 point text would print as "
         "12). Useful for editing text at a larger size. Note:  does not affect headers and footers."},
        {"CheckSectionNewPage", p.CheckSectionNewPage->widget(),
         "Enable this to ensure all Sections start on a fresh page."},
        {"EditHeadFootButton", p.EditHeadFootButton->widget(),
         "Brings up the Edit Header/Footer dialog box so you can customize your settings."},
        {"PopupLineSpacing", p.PopupLineSpacing->widget(),
         "Sets the line spacing (leading) for the entire document (i.e. 2 = double space)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Entering sets the text and leaving empties it. Each round thus starts from an empty
        // line, and no text can be left over from the control before.
        hover(c.control, QEvent::Enter);
        EXPECT_EQ(p.helpText, c.help);
        hover(c.control, QEvent::Leave);
        EXPECT_EQ(p.helpText, "");
    }
    // The controls without a text of their own leave the line as it is.
    hover(p.ButtonOK->widget(), QEvent::Enter);
    for (QWidget *silent : {p.MarginEdit(0)->widget(), p.AutoResizeEdit->widget(), p.CheckUseHeader->widget(),
                            p.CheckUseFooter->widget(), p.GroupBox1->widget(), p.GroupBox3->widget(),
                            p.bgColorCanvas->widget(), p.StaticText2->widget()}) {
        // The line still holds the text of ButtonOK, which was entered and not left. A silent
        // control that wrote on entering or cleared on leaving would disturb it.
        hover(silent, QEvent::Enter);
        hover(silent, QEvent::Leave);
    }
    EXPECT_EQ(p.helpText, "Save all changes made within this dialog.");

    // The line is drawn in black from its top left, over two lines when
    // long, and blank once the pointer has left.
    auto darkRows = [&p] {
        // grab() paints the widget anew at each call, so the rows reflect the help text of that
        // moment.
        const QImage image = p.hotHelp->widget()->grab().toImage();
        QList<int> rows;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 80) {
                    rows << y;
                    // One dark pixel settles the row. Each row is thus listed once and in rising
                    // order, which makes first() and last() the top and bottom of the text.
                    break;
                }
        return rows;
    };
    // One of the longest texts, chosen because it has to wrap; its dark rows must span more than
    // 16 pixels, beyond the reach of a single line.
    hover(p.CheckAutoResize->widget(), QEvent::Enter);
    const QList<int> rows = darkRows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_GE(rows.first(), 3);
    EXPECT_LE(rows.first(), 16);
    EXPECT_GT(rows.last() - rows.first(), 16);
    hover(p.CheckAutoResize->widget(), QEvent::Leave);
    EXPECT_TRUE(darkRows().isEmpty());
}

// The keys a one-line field leaves to its window still close the window from
// a number field: Return for "Save", Escape for "Don't Save".
TEST_F(DocumentPrefsTest, ReturnAndEscapeInANumberFieldReachTheButtons)
{
    struct Case
    {
        Qt::Key key;
        bool saved;
    };
    for (const Case &c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Escape, false}}) {
        SCOPED_TRACE(c.saved ? "Return" : "Escape");
        setMargins(72, 72, 72, 72);
        documentPrefs &p = open();
        p.TabPanel1->setValue(1);
        p.MarginEdit(1)->setText(QStringLiteral("2"));
        // Must follow open(), which sets the answer to false. Starting from the opposite of the
        // expected answer shows that the key itself brought it about.
        gDialogReturn = !c.saved;
        QTest::keyClick(p.MarginEdit(1)->widget(), c.key);
        EXPECT_FALSE(documentPrefs::exists());
        EXPECT_EQ(gDialogReturn, c.saved);
        // Return stores the typed 2 inches as 2 * 72 = 144 points; Escape leaves the 72 set before
        // the window opened.
        EXPECT_EQ(gPrintMargins->right, c.saved ? 144 : 72);
    }
}

} // namespace
