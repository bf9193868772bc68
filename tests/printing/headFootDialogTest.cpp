/*
 * Sets up a default and a working pair of header and footer definitions in global lists, opens the
 * dialog on the working pair, drives its controls and checks what comes back. Opening fills the
 * controls from gPrintHeadFoot, OK writes both tabs back and sets gDialogReturn, and Cancel leaves
 * the pair alone, so a test has to set the globals before it calls open(). Index 0 is the header
 * and 1 the footer, in the global lists, the paired controls and the tab values alike. The preview
 * is checked through the list of drawn parts, the pixels of the picture and a grab of the canvas.
 * Tests may leave the dialog open, as the fixture closes the windows afterwards.
 */
#include "printing/HeadFootDialog.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_dates.h"
#include "core/PrintGlobals.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/EditField.h"
#include "platform/GroupBox.h"
#include "platform/ModalAnswers.h"
#include "platform/Picture.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/ScrollBar.h"
#include "platform/StaticText.h"
#include "platform/TabPanel.h"
#include "support/tempHome.h"
#include "support/typeKeys.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetricsF>
#include <QTest>

namespace {

// Fills run 0 of a definition and leaves italic and underline as the class sets them. Writing to
// index 0 relies on a newly made pSnippetClass already having one run.
pSnippetClass definition(const QString &text, const QString &font, int size, Color color, bool bold,
                         bool line, int weight)
{
    pSnippetClass d;
    d.s[0] = text;
    d.fontName[0] = font;
    d.fontSize[0] = size;
    d.fontColor[0] = color;
    d.fontBold[0] = bold;
    d.line = line;
    d.lineWeight = weight;
    return d;
}

// The lists are compared whole, so a different number of runs counts as a difference as much as a
// different value does.
bool sameDefinition(const pSnippetClass &a, const pSnippetClass &b)
{
    return a.s == b.s && a.fontName == b.fontName && a.fontSize == b.fontSize && a.fontColor == b.fontColor &&
           a.fontBold == b.fontBold && a.fontItalic == b.fontItalic && a.fontUnderline == b.fontUnderline &&
           a.line == b.line && a.lineWeight == b.lineWeight;
}

// The dialog shows this value as "Red". Colours are matched exactly, so a value one step off would
// not do.
const Color kRed = Color::FromInteger(0xED181E);

class HeadFootDialogTest : public ::testing::Test
{
protected:
    // Besides the framework, the test of the reset button calls this once per tab, so it has to
    // build the whole starting state and not rely on a fresh fixture.
    void SetUp() override
    {
        home = std::make_unique<TempHome>();
        ModalAnswers::clear();
        ModalAnswers::setTestMode(true);
        gDefaultDateFormats = QStringLiteral("1,2,4,3");
        gDialogReturn = false;
        // The defaults differ from the working pair in text, size and style, so a test can tell
        // which of the two it got.
        gHeadFoot = {std::make_shared<pSnippetClass>(definition("A Document\tSection: #s\t#d at #t", "Geneva",
                                                                9, Color(), false, true, 1)),
                     std::make_shared<pSnippetClass>(
                         definition("\t\tPage #p of ##", "Geneva", 12, Color(), true, false, 1))};
        // The header has no rule but still carries a weight of 2, and the footer has a rule of
        // weight 3. The two sizes, 10 and 14, differ as well, so mixing up the tabs shows.
        gPrintHeadFoot = {std::make_shared<pSnippetClass>(
                              definition("Working\theader", "Geneva", 10, kRed, false, false, 2)),
                          std::make_shared<pSnippetClass>(
                              definition("Working footer", "Geneva", 14, Color(), false, true, 3))};
    }
    void TearDown() override
    {
        // A dialog left open would still exist for the next test, which needs one filled from its
        // own globals.
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        resetPrintGlobals();
        ModalAnswers::clear();
        home.reset();
    }
    // Opens the dialog on the globals as they stand at this moment; changes to the working pair
    // belong before the call.
    HeadFootDialog *open() { return HeadFootDialog::instance(); }
    // Looks the slot up at each call, so it gives the definition now in the list even after the
    // dialog has stored a new one.
    pSnippetClass &header() { return *gPrintHeadFoot[0]; }
    pSnippetClass &footer() { return *gPrintHeadFoot[1]; }

    std::unique_ptr<TempHome> home;
};

// ---- Opening, tabs and the three buttons ----------------------------------

TEST_F(HeadFootDialogTest, OpensOnTheWorkingPairAndOkWithoutChangeKeepsIt)
{
    // These are copies, not references, since OK writes into the very definitions they are
    // compared with.
    const pSnippetClass headerBefore = header(), footerBefore = footer();
    HeadFootDialog *dialog = open();
    EXPECT_EQ(dialog->Title(), "Edit Header and Footer");
    EXPECT_EQ(dialog->TabPanel1->Value(), 0);
    EXPECT_EQ(dialog->currentMode, "Header");
    EXPECT_EQ(dialog->GroupBox1->Caption(), "Header Preview");
    // A stored tab character is shown as the five characters <TAB>, and OK turns the marker back
    // into a tab.
    EXPECT_EQ(dialog->TextField[0]->Text(), "Working<TAB>header");
    EXPECT_EQ(dialog->TextField[1]->Text(), "Working footer");
    EXPECT_EQ(dialog->PopupColor[0]->Text(), "Red");
    EXPECT_EQ(dialog->PopupLineSize[1]->Text(), "Three Point");
    EXPECT_EQ(dialog->PopupSize[1]->Text(), "14");
    EXPECT_TRUE(dialog->CheckDivider[1]->Value());

    dialog->TabPanel1->setValue(1);
    EXPECT_EQ(dialog->currentMode, "Footer");
    EXPECT_EQ(dialog->GroupBox1->Caption(), "Footer Preview");

    // OK is pushed while the footer shows, so the header has to come through unchanged from the
    // hidden tab.
    dialog->ButtonOK->Push();
    EXPECT_TRUE(gDialogReturn);
    // The pointer is only compared with null here, not followed, because the dialog may be gone
    // after OK. As it is not null, exists() decides.
    EXPECT_TRUE(dialog == nullptr || !HeadFootDialog::exists());
    EXPECT_TRUE(sameDefinition(header(), headerBefore));
    EXPECT_TRUE(sameDefinition(footer(), footerBefore));
}

TEST_F(HeadFootDialogTest, RestoreDefaultsIsOfferedUnlessTheDefaultsThemselvesAreEdited)
{
    for (bool editingDefaults : {true, false}) {
        SCOPED_TRACE(editingDefaults);
        // The flag has to be set before the dialog opens. Going from true to false also leaves it
        // false for the tests that follow.
        editingDefaultHeader = editingDefaults;
        HeadFootDialog *dialog = open();
        EXPECT_EQ(dialog->resetButton->Visible(), !editingDefaults);
        EXPECT_EQ(dialog->resetButton->Enabled(), !editingDefaults);
        dialog->ButtonCancel->Push();
    }
}

TEST_F(HeadFootDialogTest, OkStoresBothTabsWhicheverShows)
{
    HeadFootDialog *dialog = open();
    // The marker is accepted in either case: both <tab> and <TAB> are stored as a tab character.
    dialog->TextField[0]->setText("Left<tab>Centre<TAB>Right");
    dialog->CheckBold[0]->setValue(true);
    // Row 2 stands for a weight of 3, the weight being the row plus one.
    dialog->PopupLineSize[0]->setListIndex(2);
    dialog->PopupColor[0]->setListIndex(2);
    dialog->TabPanel1->setValue(1);
    dialog->TextField[1]->setText("<TAB><TAB>Page #p of ##");
    // Row 7 is the last of the eight sizes, 18 points.
    dialog->PopupSize[1]->setListIndex(7);
    dialog->CheckItalic[1]->setValue(true);
    dialog->ButtonOK->Push();

    EXPECT_EQ(header().s[0], "Left\tCentre\tRight");
    EXPECT_TRUE(header().fontBold[0]);
    EXPECT_EQ(header().lineWeight, 3);
    EXPECT_EQ(header().fontColor[0], HeadFootDialog::chooseColor(2));
    // The header's size menu was not touched, so the stored 10 has to come back; the footer's
    // weight of 3 is checked in the same way below.
    EXPECT_EQ(header().fontSize[0], 10);
    EXPECT_EQ(footer().s[0], "\t\tPage #p of ##");
    EXPECT_EQ(footer().fontSize[0], 18);
    EXPECT_TRUE(footer().fontItalic[0]);
    EXPECT_EQ(footer().lineWeight, 3);
}

TEST_F(HeadFootDialogTest, CancelKeepsThePairAndReportsNoOk)
{
    // Starting from true shows that Cancel itself sets the flag to false.
    gDialogReturn = true;
    const pSnippetClass headerBefore = header();
    HeadFootDialog *dialog = open();
    dialog->TextField[0]->setText("changed");
    dialog->ButtonCancel->Push();
    EXPECT_FALSE(gDialogReturn);
    EXPECT_TRUE(sameDefinition(header(), headerBefore));
}

TEST_F(HeadFootDialogTest, RestoreDefaultsTouchesOnlyTheShownTab)
{
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        // OK at the end of the first round changes the working pair, so each tab starts from a
        // newly built state. The matching TearDown closes the round's windows.
        SetUp();
        const int other = 1 - tab;
        const pSnippetClass otherBefore = *gPrintHeadFoot[other];
        HeadFootDialog *dialog = open();
        // This edit sits in the tab that will be hidden. It has to survive the reset, stay out of
        // the working pair until OK, and then be stored by OK.
        dialog->TextField[size_t(other)]->setText("unsaved edit");
        dialog->TabPanel1->setValue(tab);
        dialog->resetButton->Push();
        // The default goes straight into the working pair and the shown tab.
        EXPECT_TRUE(sameDefinition(*gPrintHeadFoot[tab], *gHeadFoot[tab]));
        EXPECT_TRUE(sameDefinition(*gPrintHeadFoot[other], otherBefore));
        EXPECT_EQ(dialog->TextField[size_t(tab)]->Text(),
                  QString(gHeadFoot[tab]->s[0]).replace("\t", "<TAB>"));
        EXPECT_EQ(dialog->TextField[size_t(other)]->Text(), "unsaved edit");
        dialog->ButtonOK->Push();
        EXPECT_TRUE(gDialogReturn);
        EXPECT_EQ(gPrintHeadFoot[other]->s[0], "unsaved edit");
        EXPECT_TRUE(sameDefinition(*gPrintHeadFoot[tab], *gHeadFoot[tab]));
        TearDown();
    }
}

TEST_F(HeadFootDialogTest, ReturnPressesOkAndEscapeCancelsThroughTheModalLoop)
{
    struct Case
    {
        QString key;
        bool ok;
    };
    // Character 3 is the Enter key beside Return, and 27 is Escape.
    for (const Case &c : {Case{"\r", true}, Case{QString(QChar(3)), true}, Case{QString(QChar(27)), false}}) {
        // The flag starts as the opposite of what is expected, so a key that did nothing would be
        // noticed.
        gDialogReturn = !c.ok;
        // The answer has to be queued before ShowModal, which runs it on the open dialog. Catching
        // c by reference is fine because the answer is used up within the same round.
        ModalAnswers::push([&c](Window &window) {
            auto &dialog = dynamic_cast<HeadFootDialog &>(window);
            dialog.TextField[1]->setText("typed");
            EXPECT_TRUE(dialog.onKeyDown(c.key));
        });
        open()->ShowModal();
        EXPECT_EQ(gDialogReturn, c.ok);
        EXPECT_EQ(footer().s[0], c.ok ? "typed" : "Working footer");
        // Puts the text back for the next round, since an OK round has stored "typed".
        footer().s[0] = "Working footer";
    }
    // A key the dialog has no use for is reported as not handled.
    EXPECT_FALSE(open()->onKeyDown("x"));
}

// ---- Values the menus have no row for ------------------------------------

TEST_F(HeadFootDialogTest, OddStoredValuesShowAndGoBackUnchanged)
{
    // One definition with values outside the menus, and the texts the three menus should show for
    // it.
    struct Case
    {
        const char *name;
        pSnippetClass d;
        QString shownSize, shownColor, shownWeight;
    };
    const QString longText = QString(150, 'x') + "\t#p";
    // A weight outside the four rows shows as the nearest one: 0 and -2 as "One Point", 5 and 99
    // as "Four Point". A colour that is not in the table shows as "Other", and a size without a
    // row shows as its own number. What is shown is not what is stored: the weight of 99 has to go
    // back as 99, not as 4.
    const Case cases[] = {
        {"size 13, weight 0", definition("a\tb", "Geneva", 13, Color(), false, true, 0), "13", "Black",
         "One Point"},
        {"size 0, odd colour", definition("a", "", 0, Color::FromInteger(0x010203), false, false, 99), "0",
         "Other", "Four Point"},
        {"negative size", definition("line\rbreak\nhere", "No Such Font", -4, kRed, true, true, 5), "-4",
         "Red", "Four Point"},
        {"size 500, long text", definition(longText, "Geneva", 500, Color(), false, false, -2), "500",
         "Black", "One Point"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        *gPrintHeadFoot[0] = c.d;
        HeadFootDialog *dialog = open();
        EXPECT_EQ(dialog->PopupSize[0]->Text(), c.shownSize);
        EXPECT_EQ(dialog->PopupColor[0]->Text(), c.shownColor);
        EXPECT_EQ(dialog->PopupLineSize[0]->Text(), c.shownWeight);
        // A font that is not installed still shows under its stored name, and an empty name shows
        // as empty.
        EXPECT_EQ(dialog->PopupFont[0]->Text(), c.d.fontName[0]);
        // Sizes such as 0, -4 and 500 must still leave a preview picture.
        ASSERT_FALSE(dialog->p->colorPlane().isNull());
        dialog->ButtonOK->Push();
        // OK was pushed without any edit, so even the carriage return, the line feed and the text
        // beyond the typing limit have to come back exactly.
        EXPECT_TRUE(sameDefinition(header(), c.d));
    }
}

TEST_F(HeadFootDialogTest, ADefinitionWithoutRunsOpensAndGetsOne)
{
    // The run lists are all empty here; only the rule and its weight are set. Code that reads run
    // 0 without a look at the size would fail on this definition.
    header() = pSnippetClass{{}, {}, {}, {}, {}, {}, {}, true, 2};
    HeadFootDialog *dialog = open();
    EXPECT_EQ(dialog->TextField[0]->Text(), "");
    dialog->TextField[0]->setText("now<TAB>typed");
    dialog->ButtonOK->Push();
    EXPECT_EQ(header().s, QStringList{"now\ttyped"});
    // Storing the typed text has to add a whole run, so the size list grows along with the text
    // list.
    EXPECT_EQ(header().fontSize.size(), 1);
    EXPECT_TRUE(header().line);
    EXPECT_EQ(header().lineWeight, 2);
}

TEST_F(HeadFootDialogTest, ColourTableBothWays)
{
    // Rows 0 to 6 have to come back as themselves. The rows just outside, -1, 7 and 8, give a
    // colour that is looked up as row 0.
    for (int row = -1; row <= 8; ++row) {
        const Color c = HeadFootDialog::chooseColor(row);
        EXPECT_EQ(HeadFootDialog::reverseColor(c), row >= 0 && row <= 6 ? row : 0) << row;
    }
    EXPECT_EQ(HeadFootDialog::chooseColor(4), Color::FromInteger(0xFFCC18));
    EXPECT_EQ(HeadFootDialog::reverseColor(Color::FromInteger(0x8C6036)), 6);
    // One step away from the colour of row 6 there is no match, and the lookup falls back to row
    // 0.
    EXPECT_EQ(HeadFootDialog::reverseColor(Color::FromInteger(0x8C6037)), 0);
}

// ---- Text editing ----------------------------------------------------------

TEST_F(HeadFootDialogTest, TabKeyPutsTheMarkerAtTheCaretOrOverTheSelection)
{
    header().s[0] = "";
    HeadFootDialog *dialog = open();
    EditField &field = *dialog->TextField[0];
    // The key goes to the real widget, because Tab would normally move the focus on instead of
    // reaching the text.
    QTest::keyClick(field.widget(), Qt::Key_Tab);
    EXPECT_EQ(field.Text(), "<TAB>");
    EXPECT_EQ(field.SelStart(), 5);
    field.setText("one word two");
    // Four characters from position 4 select "word". The marker replaces them, and the caret ends
    // at 4 + 5 = 9.
    field.setSelStart(4);
    field.setSelLength(4);
    QTest::keyClick(field.widget(), Qt::Key_Tab);
    EXPECT_EQ(field.Text(), "one <TAB> two");
    EXPECT_EQ(field.SelStart(), 9);
    dialog->ButtonOK->Push();
    EXPECT_EQ(header().s[0], "one \t two");
}

TEST_F(HeadFootDialogTest, PrintVariablesGoIntoTheShownTabAndTheMenuRestsOnItsCaption)
{
    // The tab to show, its text, the caret or selection, the row to choose in the variable menu
    // and the text that should result.
    struct Case
    {
        int tab;
        QString text;
        int selStart, selLength, row;
        QString expected;
    };
    // A variable goes in with a blank on either side and replaces the selection. In "xyz" with one
    // character selected from position 1, the "y" gives way to " #s ", which makes "x #s z". With
    // nothing selected, "ab" at position 1 becomes "a #d b".
    const Case cases[] = {
        {0, "Page", 4, 0, 4, "Page #p "}, {1, "Page", 4, 0, 4, "Page #p "}, {0, "ab", 1, 0, 2, "a #d b"},
        {0, "xyz", 1, 1, 6, "x #s z"},    {1, "", 0, 0, 3, " #t "},         {0, "same", 0, 4, 5, " ## "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        HeadFootDialog *dialog = open();
        dialog->TabPanel1->setValue(c.tab);
        EditField &field = *dialog->TextField[size_t(c.tab)];
        EditField &otherField = *dialog->TextField[size_t(1 - c.tab)];
        // Kept to show that the hidden tab's text is left alone, whichever tab is in front.
        const QString otherText = otherField.Text();
        field.setText(c.text);
        field.setSelStart(c.selStart);
        field.setSelLength(c.selLength);
        dialog->PopupMenu1->setListIndex(c.row);
        EXPECT_EQ(field.Text(), c.expected);
        EXPECT_EQ(dialog->PopupMenu1->ListIndex(), 0);
        EXPECT_EQ(otherField.Text(), otherText);
        dialog->ButtonCancel->Push();
    }
    HeadFootDialog *dialog = open();
    dialog->TextField[0]->setText("");
    dialog->PopupMenu1->setListIndex(5);
    // The same row can act twice in a row because the menu has gone back to its caption in
    // between.
    dialog->PopupMenu1->setListIndex(5);
    EXPECT_EQ(dialog->TextField[0]->Text(), " ##  ## ");
    EXPECT_EQ(dialog->PopupMenu1->List(0), "Insert Print Variable");
    EXPECT_EQ(dialog->PopupMenu1->ListCount(), 7);
}

TEST_F(HeadFootDialogTest, TheLimitBoundsTheDialogsInsertionsButNotALoadedText)
{
    // The stored text is longer than the 100 characters the dialog allows when it inserts. It has
    // to load in full and not be cut.
    header().s[0] = QString(120, 'a');
    HeadFootDialog *dialog = open();
    EditField &field = *dialog->TextField[0];
    EXPECT_EQ(field.Text().size(), 120);
    field.setSelStart(120);
    // The count of beeps runs on across calls, so only the increase is compared: one beep for the
    // refused tab and one for the refused variable.
    const int beeps = ModalAnswers::beeps();
    QTest::keyClick(field.widget(), Qt::Key_Tab);
    dialog->PopupMenu1->setListIndex(4);
    EXPECT_EQ(field.Text(), QString(120, 'a'));
    EXPECT_EQ(ModalAnswers::beeps(), beeps + 2);

    // The limit is exact: 96 characters and the four of " #p " make 100 and fit. The five of the
    // next marker do not, and the length stays at 100.
    field.setText(QString(96, 'b'));
    field.setSelStart(96);
    dialog->PopupMenu1->setListIndex(4);
    EXPECT_EQ(field.Text(), QString(96, 'b') + " #p ");
    QTest::keyClick(field.widget(), Qt::Key_Tab);
    EXPECT_EQ(field.Text().size(), 100);
}

// ---- Preview ---------------------------------------------------------------

struct Drawn
{
    QString text;
    int x;
    // Lets whole lists of parts be compared at once, by text and position.
    bool operator==(const Drawn &) const = default;
};

// Copies text and position out of the dialog, so the result stays as it was when the preview is
// drawn again.
QList<Drawn> drawn(const HeadFootDialog &dialog)
{
    QList<Drawn> out;
    for (const auto &part : dialog.drawnParts)
        out.append({part.text, part.x});
    return out;
}

TEST_F(HeadFootDialogTest, PreviewPlacesThePartsWithTheSampleValues)
{
    HeadFootDialog *dialog = open();
    dialog->PopupSize[0]->setListIndex(4);
    dialog->CheckBold[0]->setValue(true);
    // The same font, size and style as the controls above have set. The expected positions are
    // worked out from its widths, so it has to agree with them.
    QFont font = drawingFont(dialog->PopupFont[0]->Text(), 12);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    // The room beside a part is cut to whole pixels, not the part's width.
    auto centred = [&](const QString &s) { return int(std::trunc(540 - metrics.horizontalAdvance(s))) / 2; };
    auto right = [&](const QString &s) { return int(std::trunc(540 - metrics.horizontalAdvance(s))); };
    // The long time shows seconds, so the samples are read on both sides of
    // each redraw and the picture must match one of the two readings.
    struct Case
    {
        QString text;
        // A function and not a list, because the expected parts are worked out twice, before and
        // after the redraw.
        std::function<QList<Drawn>()> parts;
    };
    // Wraps parts that do not depend on the clock, so both readings are the same.
    auto fixed = [](QList<Drawn> parts) { return [parts] { return parts; }; };
    // The samples are 34 for #p, 43 for ## and "Section Name" for #s, and capital codes work too.
    // The order of replacement shows in "##p ##s": #p goes before ##, giving "#34", and ## goes
    // before #s, giving "43s". An empty part is not drawn but keeps its place, so R after two
    // markers is aligned right, and anything after a third marker is dropped.
    const QList<Case> cases{
        {"<TAB><TAB>Page #p of ##", fixed({{"Page 34 of 43", right("Page 34 of 43")}})},
        {"just left", fixed({{"just left", 0}})},
        {"", fixed({})},
        {"L<tab><TAB>R<TAB>fourth", fixed({{"L", 0}, {"R", right("R")}})},
        {"#P #S #D #T",
         [] {
             // The default formats: the long date and the short time.
             return QList<Drawn>{{"34 Section Name " + returnDateOrTime(1) + " " + returnDateOrTime(4), 0}};
         }},
        {"##p ##s", fixed({{"#34 43s", 0}})},
        {"a<TAB>mid", fixed({{"a", 0}, {"mid", centred("mid")}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QList<Drawn> before = c.parts();
        dialog->TextField[0]->setText(c.text);
        const QList<Drawn> after = c.parts();
        const QList<Drawn> shown = drawn(*dialog);
        // If the preview matches neither reading, the comparison is made with the later one and
        // fails with both lists printed.
        EXPECT_EQ(shown, shown == before ? before : after);
    }
    // A control of the hidden tab redraws the shown tab's line.
    dialog->TextField[0]->setText("shown");
    dialog->TextField[1]->setText("hidden");
    EXPECT_EQ(drawn(*dialog), (QList<Drawn>{{"shown", 0}}));
}

TEST_F(HeadFootDialogTest, PreviewDatesFollowFieldsOneAndThreeOfTheSetting)
{
    HeadFootDialog *dialog = open();
    struct Case
    {
        // The setting, and the codes that its first field gives for the date and its third for the
        // time.
        const char *formats;
        int dateCode;
        int timeCode;
    } cases[] = {
        {"1,2,4,3", 1, 4},
        {"0,1,3,4", 0, 3},
        // A code naming no form shows the date function's error text.
        {"7,2,9,3", 7, 9},
        // A missing or wordy field takes its own default; a field that
        // begins with a number takes it.
        {"2", 2, 4},
        {"x,2,,3", 1, 4},
        {"2x,1,3 x,4", 2, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formats);
        // The dialog is already open, so this also shows that the preview reads the setting again
        // when it draws.
        gDefaultDateFormats = QString::fromUtf8(c.formats);
        // The long time shows seconds: the picture must match a reading
        // taken on one side of the redraw.
        const auto expected = [&c] {
            return QList<Drawn>{{returnDateOrTime(c.dateCode) + " at " + returnDateOrTime(c.timeCode), 0}};
        };
        const QList<Drawn> before = expected();
        // Emptying the field first makes the next line a real change of text in each round,
        // although the text is the same each time.
        dialog->TextField[0]->setText(QString());
        dialog->TextField[0]->setText(QStringLiteral("#d at #t"));
        const QList<Drawn> after = expected();
        const QList<Drawn> shown = drawn(*dialog);
        EXPECT_EQ(shown, shown == before ? before : after);
    }
}

TEST_F(HeadFootDialogTest, PreviewDrawsNoPartOverAnother)
{
    HeadFootDialog *dialog = open();
    // Measured with the font and size the dialog opened with; the header is neither bold nor
    // italic here, so no style has to be added.
    const QFontMetricsF metrics(
        drawingFont(dialog->PopupFont[0]->Text(), dialog->PopupSize[0]->Text().toInt()));
    // Long in each of its three parts, with date and time codes that grow when they are replaced.
    const QString longest =
        QStringLiteral("A long name of a document<TAB>Section: #s, a section with a long name of "
                       "its own, and longer still<TAB>#d at #t");
    // Long left and right parts leave the centre its first letter and an
    // ellipsis.
    const QString crowded = QString(60, 'L') + "<TAB>Middle<TAB>" + QString(60, 'R');
    for (const QString &text :
         {longest, QStringLiteral("Left<TAB>") + QString(120, 'M') + "<TAB>Right", crowded}) {
        SCOPED_TRACE(text.toStdString());
        dialog->TextField[0]->setText(text);
        const QList<Drawn> shown = drawn(*dialog);
        // A crowded line still has to draw its three parts. The test stops here if not, as the
        // lines below read the parts by index.
        ASSERT_EQ(shown.size(), 3);
        EXPECT_EQ(shown.at(0).x, 0);
        // A blank's width at least between parts, so they read as two.
        for (int k = 1; k < 3; ++k)
            EXPECT_GE(shown.at(k).x - (shown.at(k - 1).x + metrics.horizontalAdvance(shown.at(k - 1).text)),
                      metrics.horizontalAdvance(QStringLiteral(" ")));
        // The last part may not run past the right edge of the picture, which is 540 wide.
        EXPECT_LE(shown.at(2).x + metrics.horizontalAdvance(shown.at(2).text), 540);
    }
    // The crowded text was the last one set, so this looks at its shortened centre part.
    EXPECT_TRUE(drawn(*dialog).at(1).text.endsWith(QChar(0x2026)));
}

TEST_F(HeadFootDialogTest, RulesLieAtFixedRowsAndAreBlack)
{
    // The tab, the menu rows for size and weight, and the first pixel row the rule should cover.
    struct Case
    {
        int tab, sizeRow, weightRow;
        int row;
    };
    // Size rows: 4 is 12 points, 7 is 18; weight rows are the weight less one.
    const Case cases[] = {{0, 4, 1, 28}, {1, 4, 1, 8}, {1, 7, 3, 0}, {0, 7, 3, 30}};
    // The first case has a weight of 2 and starts at 28, so rows 28 and 29 belong to the rule
    // while 27 and 30 do not. The first row depends on the size as well as the tab: at 18 points
    // the header's rule begins at 30 and the footer's at 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        HeadFootDialog *dialog = open();
        const size_t t = size_t(c.tab);
        dialog->TabPanel1->setValue(c.tab);
        // Without text, the rule alone can leave pixels of the default colour in the picture.
        dialog->TextField[t]->setText("");
        dialog->PopupColor[t]->setListIndex(1);
        dialog->PopupSize[t]->setListIndex(c.sizeRow);
        dialog->PopupLineSize[t]->setListIndex(c.weightRow);
        // Switched off first, since the working footer opens with its rule on; the Push further
        // down then has to switch it on.
        dialog->CheckDivider[t]->setValue(false);
        dialog->updatePreview();
        const Picture &p = *dialog->p;
        EXPECT_EQ(p.Width(), 540);
        EXPECT_EQ(p.Height(), 48);
        for (int y = 0; y < 48; ++y)
            ASSERT_NE(p.Pixel(270, y), Color()) << "no rule while unchecked, row " << y;
        dialog->CheckDivider[t]->Push();
        ASSERT_TRUE(dialog->CheckDivider[t]->Value());
        const int weight = c.weightRow + 1;
        for (int y = 0; y < 48; ++y) {
            // The end is exclusive, so the rule covers exactly as many rows as its weight.
            const bool inRule = y >= c.row && y < c.row + weight;
            // Both edges and the middle are looked at, as the rule has to run across the whole
            // width. The picture is taken from the dialog anew, because the push has caused a
            // redraw.
            for (int x : {0, 270, 539})
                EXPECT_EQ(dialog->p->Pixel(x, y) == Color(), inRule) << x << "," << y;
        }
        dialog->ButtonCancel->Push();
    }
}

TEST_F(HeadFootDialogTest, ScrollBarShiftsThePicture)
{
    HeadFootDialog *dialog = open();
    EXPECT_EQ(dialog->hScrollBar->Minimum(), 0);
    EXPECT_EQ(dialog->hScrollBar->Maximum(), 50);
    EXPECT_EQ(dialog->hScrollBar->LineStep(), 50);
    EXPECT_EQ(dialog->hScrollBar->PageStep(), 200);
    dialog->TextField[0]->setText("<TAB><TAB>R");
    dialog->PopupColor[0]->setListIndex(0);
    QWidget *canvas = dialog->previewCanvas->widget();
    // Finds the rightmost column with a dark pixel in what the canvas shows on screen, or -1 if
    // there is none. The picture itself would not do, as it does not move with the scroll bar.
    auto darkColumns = [&] {
        const QImage shot = canvas->grab().toImage();
        int rightmost = -1;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (qGray(shot.pixel(x, y)) < 100)
                    rightmost = x;
        return rightmost;
    };
    // At 0 the right-aligned part lies beyond the canvas; at 50 it ends at
    // the canvas's right edge.
    EXPECT_EQ(darkColumns(), -1);
    dialog->hScrollBar->setValue(50);
    // Scrolling by 50 brings the picture's right edge from 540 to 490, so the end of the R has to
    // lie beyond 480.
    EXPECT_GT(darkColumns(), 480);
}

// ---- Layout and help line --------------------------------------------------

TEST_F(HeadFootDialogTest, EachTabShowsOnlyItsOwnControls)
{
    HeadFootDialog *dialog = open();
    // Asks for the widget's own hidden state. Its visible state would be false as long as the
    // window itself is not on screen.
    auto shown = [](QWidget *w) { return !w->isHidden(); };
    // The dialog opens on tab 0, so this order checks a change to the footer and one back to the
    // header.
    for (int tab : {1, 0}) {
        dialog->TabPanel1->setValue(tab);
        for (int i : {0, 1}) {
            const size_t s = size_t(i);
            for (QWidget *w : {dialog->TextField[s]->widget(), dialog->PopupFont[s]->widget(),
                               dialog->CheckDivider[s]->widget(), dialog->GroupOptions[s]->widget(),
                               dialog->PopupLineSize[s]->widget()})
                EXPECT_EQ(shown(w), i == tab);
        }
        // Labels are numbered across both tabs and not in pairs: 8 belongs to the header and 3 to
        // the footer.
        EXPECT_EQ(shown(dialog->Label(tab == 0 ? 8 : 3)->widget()), true);
        EXPECT_EQ(shown(dialog->Label(tab == 0 ? 3 : 8)->widget()), false);
        for (QWidget *w : {dialog->ButtonOK->widget(), dialog->PopupMenu1->widget(),
                           dialog->hotHelp->widget(), dialog->previewCanvas->widget()})
            EXPECT_TRUE(shown(w));
    }
    // The numbering has a gap, and a number without a label gives null.
    EXPECT_EQ(dialog->Label(9), nullptr);
    EXPECT_EQ(dialog->Label(10)->Text(), "Line Size:");
    EXPECT_EQ(dialog->TextField[1]->widget()->geometry(), QRect(75, 173, 445, 39));
    EXPECT_TRUE(dialog->ButtonOK->Default());
    EXPECT_TRUE(dialog->ButtonCancel->Cancel());
    EXPECT_FALSE(dialog->resetButton->Default() || dialog->resetButton->Cancel());
}

TEST_F(HeadFootDialogTest, ControlsAreMadeInTheirOrderAndFilledWhenTheWindowOpens)
{
    // Made but not opened: only the layout's own rows are there.
    HeadFootDialog made;
    // The size menu has its eight rows from the layout. The font, colour and line size menus stay
    // empty until the dialog is opened.
    EXPECT_EQ(made.PopupSize[0]->Text(), "8");
    EXPECT_EQ(made.PopupSize[1]->ListCount(), 8);
    EXPECT_EQ(made.PopupMenu1->ListCount(), 1);
    EXPECT_EQ(made.PopupMenu1->Text(), "Insert Print Variable");
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(made.PopupFont[i]->ListCount(), 0);
        EXPECT_EQ(made.PopupColor[i]->ListCount(), 0);
        EXPECT_EQ(made.PopupLineSize[i]->ListCount(), 0);
    }
    EXPECT_EQ(made.hScrollBar->Minimum(), 0);
    EXPECT_EQ(made.hScrollBar->Maximum(), 1);
    EXPECT_EQ(made.TabPanel1->Value(), 0);
    EXPECT_EQ(made.GroupBox1->Caption(), "Preview");

    QList<QWidget *> order{made.TabPanel1->widget(), made.GroupFont[0]->widget(),
                           made.nullGroup->widget(), made.hotHelp->widget(),
                           made.ButtonOK->widget(),  made.ButtonCancel->widget()};
    // The numbers of each tab's five labels, in the order in which the loop below needs them. They
    // do not rise evenly, so they have to be listed.
    const int labels[2][5] = {{8, 1, 0, 2, 10}, {3, 4, 5, 6, 7}};
    for (size_t i : {0u, 1u}) {
        const int *l = labels[i];
        order << made.GroupFont[i]->widget() << made.PopupFont[i]->widget() << made.Label(l[0])->widget()
              << made.Label(l[1])->widget() << made.GroupStyle[i]->widget() << made.PopupSize[i]->widget()
              << made.TextField[i]->widget() << made.Label(l[2])->widget() << made.Label(l[3])->widget()
              << made.PopupColor[i]->widget() << made.CheckBold[i]->widget() << made.CheckItalic[i]->widget()
              << made.CheckUnderline[i]->widget() << made.GroupOptions[i]->widget()
              << made.CheckDivider[i]->widget() << made.Label(l[4])->widget()
              << made.PopupLineSize[i]->widget();
    }
    order.removeAt(6); // the header's font group, made second
    order << made.resetButton->widget() << made.PopupMenu1->widget() << made.GroupBox1->widget()
          << made.previewCanvas->widget() << made.hScrollBar->widget();
    // Six controls at first, 17 for each tab, less the one taken out, and five at the end make 44.
    // This catches a slip in the list itself before it is compared.
    ASSERT_EQ(order.size(), 44);
    // Children are listed bottom to top: each control lies over those made
    // before it, the pages' group boxes over the tab panel, and the divider
    // box, made before its options group, over that group.
    QList<QWidget *> children;
    // Keeps only the listed controls, in the window's own order; other children of the window do
    // not disturb the comparison.
    for (QObject *child : made.contentWidget()->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && order.contains(w))
            children << w;
    EXPECT_EQ(children, order);

    // The opened dialog, by contrast, has its menus filled and the scroll bar's range set to 50.
    HeadFootDialog *dialog = open();
    EXPECT_EQ(dialog->PopupColor[1]->ListCount(), 7);
    EXPECT_EQ(dialog->PopupColor[1]->List(6), "Brown");
    EXPECT_EQ(dialog->PopupLineSize[0]->List(3), "Four Point");
    EXPECT_EQ(dialog->PopupMenu1->List(1), "");
    EXPECT_EQ(dialog->PopupMenu1->List(6), "Section Name");
    EXPECT_EQ(dialog->hScrollBar->Maximum(), 50);
}

// The divider box stands inside the options group; the pointer and the
// mouse reach it through the window on both pages.
TEST_F(HeadFootDialogTest, TheDividerBoxTakesThePointerAndTheClickOnBothPages)
{
    HeadFootDialog *dialog = open();
    dialog->Show();
    QWidget *top = dialog->widget();
    // The events below go through the window system's window, so it has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    const QString help[2] = {"This option will add a horizontal line below the header.",
                             "This option will add a line above the footer."};
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        dialog->TabPanel1->setValue(tab);
        QApplication::processEvents();
        CheckBox &box = *dialog->CheckDivider[size_t(tab)];
        const bool before = box.Value();
        // The point is given in the window's coordinates and the events go to the window, so Qt
        // itself looks for the widget there. Events sent straight to the box would arrive even if
        // the group box covered it.
        const QPoint centre = box.widget()->mapTo(top, box.widget()->rect().center());
        QTest::mouseMove(top->windowHandle(), centre);
        QApplication::processEvents();
        EXPECT_EQ(dialog->helpText, help[tab]);
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, centre);
        // Compared with the earlier value because the two boxes start differently: off for the
        // header and on for the footer.
        EXPECT_EQ(box.Value(), !before);
        // Takes the pointer off the box, so that the move in the next round enters a control
        // afresh.
        QTest::mouseMove(top->windowHandle(), QPoint(1, 1));
    }
}

TEST_F(HeadFootDialogTest, HelpLineFollowsThePointer)
{
    HeadFootDialog *dialog = open();
    // Sends the enter event straight to the widget, so the window need not be on screen and a
    // control of the hidden tab can be tried as well.
    auto enter = [](QWidget *w) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(w, &event);
    };
    auto leave = [](QWidget *w) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(w, &event);
    };
    struct Case
    {
        int tab;
        QWidget *widget;
        QString text;
    };
    // Most of these texts name the tab that is showing. The divider boxes keep their own text
    // instead, which is why each is tried with the other tab in front.
    const QList<Case> cases{
        {0, dialog->TabPanel1->widget(), "Change settings here for the page Header."},
        {1, dialog->PopupFont[1]->widget(), "Set the font of the Footer."},
        {1, dialog->PopupSize[1]->widget(), "Set the text size of the Footer."},
        {0, dialog->PopupColor[0]->widget(), "The set color of the text of the Header."},
        {0, dialog->GroupFont[0]->widget(), "Options for font characteristics of the Header."},
        {1, dialog->GroupStyle[1]->widget(), "Options for typestyle characteristics of the Footer."},
        {0, dialog->CheckBold[0]->widget(), "Sets the style of the Header to bold."},
        {1, dialog->CheckItalic[1]->widget(), "Sets the style of the Footer to italic."},
        {0, dialog->CheckUnderline[0]->widget(), "Sets the style of the Header to underline."},
        {1, dialog->GroupOptions[1]->widget(), "Special printing options for the Footer."},
        {1, dialog->CheckDivider[0]->widget(), "This option will add a horizontal line below the header."},
        {0, dialog->CheckDivider[1]->widget(), "This option will add a line above the footer."},
        {1, dialog->PopupLineSize[1]->widget(), "Sets the thickness of the divider line (in points)."},
        {0, dialog->TextField[0]->widget(),
         "Enter the text you'd like for the Header. Insert a TAB to shift alignment (the first is a center "
         "tab, "
         "the second an align right)."},
        {1, dialog->PopupMenu1->widget(),
         "Inserts a print variable (page number, date/time, etc.) into the Footer. The primary date/time "
         "format "
         "from preferences is used."},
        {0, dialog->GroupBox1->widget(),
         "Shows you a graphical preview of your Header. (Width is not necessarily accurate for your printing "
         "setup.)"},
        {1, dialog->resetButton->widget(),
         "This will replace the current Footer settings and reset them to the default values (set within "
         "Preferences)."},
        {0, dialog->ButtonOK->widget(), "Save all changes made within this dialog."},
        {1, dialog->ButtonCancel->widget(), "Don't save any changes made within this dialog."},
        {0, dialog->hotHelp->widget(), "Point at items to learn about what they do."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        dialog->TabPanel1->setValue(c.tab);
        enter(c.widget);
        EXPECT_EQ(dialog->helpText, c.text);
        // A label keeps what the line showed.
        enter(dialog->Label(8)->widget());
        leave(dialog->Label(8)->widget());
        EXPECT_EQ(dialog->helpText, c.text);
        leave(c.widget);
        // Leaving the control empties the line, so no help stays behind from one case to the next.
        EXPECT_EQ(dialog->helpText, "");
    }

    // A change of tab under the pointer names the tab now showing.
    dialog->TabPanel1->setValue(0);
    enter(dialog->TabPanel1->widget());
    dialog->TabPanel1->setValue(1);
    EXPECT_EQ(dialog->helpText, "Change settings here for the page Footer.");
    leave(dialog->TabPanel1->widget());
    dialog->TabPanel1->setValue(0);
    // With the pointer gone, a change of tab must not bring the help back.
    EXPECT_EQ(dialog->helpText, "");

    // The long text field help wraps onto a second line inside the canvas.
    enter(dialog->TextField[0]->widget());
    const QImage shot = dialog->hotHelp->widget()->grab().toImage();
    // Tells whether any pixel in the rows from the first up to, but not including, the second is
    // dark. Rows below the end of the image are left out.
    auto inkInRows = [&](int from, int to) {
        for (int y = from; y < to && y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    // Ink in rows 0 to 16 is the first line of the help and ink in rows 18 to 31 the second. Text
    // that did not wrap would leave the lower rows empty.
    EXPECT_TRUE(inkInRows(0, 17));
    EXPECT_TRUE(inkInRows(18, 32));
}

} // namespace
