// The style editor: which of its popups' selections act, the key digits it
// offers, when Save is enabled, what Save and Cancel leave in gStyle and in
// the document's default style.
#include "../docwindow/docWindowFixture.h"

#include "core/GlobalsModule_colors.h"
#include "platform/CheckBox.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "text/editStyleDialog.h"
#include "text/FontSizeDialog.h"

#include <functional>
#include <optional>
#include <QApplication>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The same values as the Red and Blue rows of the color list built in SetUp, so a style with one
// of them shows that row's name.
const Color kRed = RGB(255, 0, 0);
const Color kBlue = RGB(0, 0, 255);

// A style the popups can show without special rows: the font is the first installed family and 12
// is a listed size. An fkey of -1 means no key; 0 is a real key.
styleClass style(const QString &name, int size = 12, int fkey = -1, Color colour = {})
{
    styleClass s;
    s.name = name;
    s.textFont = QFontDatabase::families().value(0);
    s.textSize = size;
    s.textColor = colour;
    s.fkey = fkey;
    return s;
}

QStringList rows(const PopupMenu &popup)
{
    QStringList texts;
    for (int i = 0; i < popup.ListCount(); ++i)
        texts << popup.List(i);
    return texts;
}

// Prepares the globals the editor works on and replaces the color picker, so that no test waits
// for a user. The editor can be examined straight after open or worked modally through run; a test
// that skips run closes it with closeWithoutAsking.
class EditStyleDialogTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        // The default check box compares the style's name with this document's defaultStyle and
        // writes back to it.
        gCurrentDoc = w;
        // Gives the color popup rows 0 to 2, with "Custom Color" behind them as row 3, the one
        // that calls the picker.
        buildColorList("Black#000000\tRed#FF0000\tBlue#0000FF");
        setColorPicker([this](const Color &initial, const QString &prompt) -> std::optional<Color> {
            pickerAsked << prompt;
            pickerStart = initial;
            return pickerAnswer;
        });
    }

    void TearDown() override
    {
        // The picker's lambda holds this fixture's address, so it must be removed before the
        // fixture goes away.
        setColorPicker({});
        DocWindowTest::TearDown();
    }

    // The palette's hand-over up to the modal show.
    editStyleDialog *open(const styleClass &values, const QString &others = {}, const QString &keys = {})
    {
        // gStyle gets a copy of its own, since the editor writes some choices into it at once. The
        // style, the other styles' names in gDialogString and then the key list all have to be in
        // place before buildFkey; the names and keys are separated by tabs.
        gStyle = std::make_shared<styleClass>(values);
        gDialogString = others;
        editStyleDialog *editor = editStyleDialog::instance();
        editor->fKeyList = keys;
        editor->buildFkey();
        return editor;
    }

    // Shows the editor modally; answer acts on it and must close it.
    void run(editStyleDialog *editor, const std::function<void(editStyleDialog &)> &answer)
    {
        // Queued ahead of ShowModal, which blocks until answer has closed the editor.
        ModalAnswers::push([answer](Window &shown) { answer(static_cast<editStyleDialog &>(shown)); });
        editor->ShowModal();
    }

    // The next font size dialog answers typed and OK, or Cancel.
    static void answerFontSize(const QString &typed, bool ok = true)
    {
        // Call this just before the step that opens the size dialog. The cast relies on the next
        // modal window being that dialog.
        ModalAnswers::push([typed, ok](Window &shown) {
            auto &d = static_cast<FontSizeDialog &>(shown);
            d.EditField1().setText(typed);
            (ok ? d.PushButton1() : d.PushButton2()).Push();
        });
    }

    static void pointerInto(PopupMenu &popup)
    {
        // The popup reacts to the event as such; the position is merely something an enter event
        // needs.
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(popup.widget(), &event);
    }

    static void pointerOutOf(PopupMenu &popup)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(popup.widget(), &event);
    }

    // What the picker was asked, one prompt for each call, so an empty list proves it was never
    // opened.
    QStringList pickerAsked;
    Color pickerStart;
    // Set this before choosing the custom row to have the picker return a color.
    std::optional<Color> pickerAnswer;
};

TEST_F(EditStyleDialogTest, TheSizePopupShowsTheStylesSizeWithoutChangingIt)
{
    const struct
    {
        // 11, 0 and 2000 are not in the list. They show as "Other..." and must come back from Save
        // unchanged, not rounded to a listed size or limited to a range.
        int size;
        const char *shown;
    } cases[] = {{9, "9"}, {12, "12"}, {24, "24"}, {11, "Other..."}, {0, "Other..."}, {2000, "Other..."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        // "Other..." selected at opening asks no size: an unqueued font size
        // dialog would fail the case.
        editStyleDialog *editor = open(style("Body", c.size));
        EXPECT_EQ(editor->SizeMenu().Text(), QString::fromLatin1(c.shown));
        EXPECT_FALSE(editor->init);
        run(editor, [](editStyleDialog &e) { e.okButton().Push(); });
        EXPECT_TRUE(gDialogReturn);
        EXPECT_EQ(gStyle->textSize, c.size);
    }
}

TEST_F(EditStyleDialogTest, OtherAsksForASizeAndThePointerRuleLetsItAskAgain)
{
    editStyleDialog *editor = open(style("Body", 12));
    run(editor, [&](editStyleDialog &e) {
        PopupMenu &sizes = e.SizeMenu();
        answerFontSize("16");
        sizes.setListIndex(editStyleDialog::kOtherSizeRow);
        // The size reaches gStyle as soon as its dialog is accepted, before Save.
        EXPECT_EQ(gStyle->textSize, 16);
        EXPECT_EQ(sizes.Text(), "Other...");

        // Into the popup clears it; out again without a choice shows the size.
        pointerInto(sizes);
        // With no row selected, choosing "Other..." counts as a change again and can ask for
        // another size.
        EXPECT_EQ(sizes.ListIndex(), -1);
        pointerOutOf(sizes);
        EXPECT_EQ(sizes.Text(), "Other...");

        pointerInto(sizes);
        answerFontSize("14");
        sizes.setListIndex(editStyleDialog::kOtherSizeRow);
        EXPECT_EQ(gStyle->textSize, 14);
        EXPECT_EQ(sizes.Text(), "Other...");
        pointerInto(sizes);
        pointerOutOf(sizes);
        pointerInto(sizes);
        pointerOutOf(sizes);
        // 14 is a listed size, so once the pointer has left, the popup shows that row and no
        // longer "Other...", the row through which it was chosen.
        EXPECT_EQ(sizes.Text(), "14");

        // A listed row sets the size; Cancel in the size dialog keeps it.
        sizes.setListIndex(4);
        EXPECT_EQ(gStyle->textSize, 18);
        // The typed 30 must be dropped, because the dialog is answered with Cancel.
        answerFontSize("30", false);
        sizes.setListIndex(editStyleDialog::kOtherSizeRow);
        EXPECT_EQ(gStyle->textSize, 18);
        // Leaving it, the popup shows the listed size again, and entering
        // leaves a listed row alone.
        pointerInto(sizes);
        pointerOutOf(sizes);
        EXPECT_EQ(sizes.Text(), "18");
        pointerInto(sizes);
        EXPECT_EQ(sizes.Text(), "18");
        e.okButton().Push();
    });
    // Each queued size dialog was really asked for, and by the steps that expected it.
    EXPECT_EQ(ModalAnswers::pending(), 0);
    EXPECT_EQ(gStyle->textSize, 18);
}

TEST_F(EditStyleDialogTest, TheKeyPopupOffersTheDigitsOtherStylesLeaveFree)
{
    const QStringList none{"None", ""};
    // keys holds the digits of other styles, fkey the style's own before opening, and keyAfter
    // what gStyle has once the popup is built.
    struct Case
    {
        const char *what;
        QString keys;
        int fkey;
        QStringList offered;
        QString selected;
        int keyAfter;
    };
    // A -1 among the other keys takes no digit away. When the style's own key is taken, as with 3
    // against "1\t3", it is reset to -1 during opening. The popup then shows empty text, not
    // "None".
    const Case cases[] = {
        {"own key free", "1\t3", 5, none + QStringList{"0", "2", "4", "5", "6", "7", "8", "9"}, "5", 5},
        {"no key", "1\t3\t-1", -1, none + QStringList{"0", "2", "4", "5", "6", "7", "8", "9"}, "", -1},
        {"own key taken", "1\t3", 3, none + QStringList{"0", "2", "4", "5", "6", "7", "8", "9"}, "", -1},
        {"no other keys", "", 0, none + QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "0",
         0},
        {"every digit taken", "0\t1\t2\t3\t4\t5\t6\t7\t8\t9", 4, none, "", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        editStyleDialog *editor = open(style("Body", 12, c.fkey), {}, c.keys);
        EXPECT_EQ(rows(editor->fkeyPopup()), c.offered);
        EXPECT_EQ(editor->fkeyPopup().Text(), c.selected);
        EXPECT_EQ(gStyle->fkey, c.keyAfter);
        editor->closeWithoutAsking();
    }

    editStyleDialog *editor = open(style("Body", 12, 5), {}, "1\t3");
    // With 1 and 3 left out the rows are "None", an empty one, "0" and "2", so row 3 means key 2
    // and not key 3.
    editor->fkeyPopup().setListIndex(3);
    EXPECT_EQ(gStyle->fkey, 2);
    // "None" clears the key.
    editor->fkeyPopup().setListIndex(0);
    EXPECT_EQ(gStyle->fkey, -1);
    editor->closeWithoutAsking();
}

TEST_F(EditStyleDialogTest, SaveIsEnabledOnlyForANameNoOtherStyleHas)
{
    const struct
    {
        const char *name;
        // Case is ignored but spaces count: "TITLE" clashes with "Title", while " Title" and "Body
        // " are names of their own. An empty name is refused even though no other style has it.
        bool enabled;
    } cases[] = {{"", false},       {"body", false},  {"TITLE", false},   {"Body ", true},
                 {"Heading", true}, {" Title", true}, {"Body Copy", true}};
    editStyleDialog *editor = open(style("Heading"), "Body\tTitle");
    // The style's own name is not in the list of others, so it opens with Save enabled.
    EXPECT_TRUE(editor->okButton().Enabled());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the text has to run the name check each time, so the button follows every case
        // in turn, in both directions.
        editor->nameEdit().setText(QString::fromLatin1(c.name));
        EXPECT_EQ(editor->okButton().Enabled(), c.enabled);
    }
    editor->closeWithoutAsking();

    // A proposed copy whose name is taken opens with Save disabled.
    editor = open(style("Body Copy"), "Body\tbody copy");
    EXPECT_FALSE(editor->okButton().Enabled());
    editor->closeWithoutAsking();
}

TEST_F(EditStyleDialogTest, ReturnSavesOnlyWhileSaveIsEnabledAndEscapeDoesNotClose)
{
    const auto press = [](editStyleDialog &e, int key, const QString &text) {
        // The key goes to the window itself and not to the name field, so this tests the window's
        // own key handling.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(e.widget(), &event);
    };
    editStyleDialog *editor = open(style("Body"), "Title");
    run(editor, [&](editStyleDialog &e) {
        press(e, Qt::Key_Escape, QString(QChar(27)));
        EXPECT_FALSE(e.isClosed());
        // Clashes with "Title" when case is ignored, so Save is disabled and Return must not get
        // round it.
        e.nameEdit().setText("title");
        press(e, Qt::Key_Return, "\r");
        EXPECT_FALSE(e.isClosed());
        e.nameEdit().setText("Subtitle");
        // This Return also closes the window, without which run would not come back.
        press(e, Qt::Key_Return, "\r");
        EXPECT_TRUE(e.isClosed());
    });
    EXPECT_TRUE(gDialogReturn);
    EXPECT_EQ(gStyle->name, "Subtitle");
}

TEST_F(EditStyleDialogTest, SaveWritesTheStyleAndCancelAnswersNoAfterAnySizeDialog)
{
    editStyleDialog *editor = open(style("Body", 12, -1, kBlue));
    run(editor, [](editStyleDialog &e) {
        e.nameEdit().setText("Quote");
        // Boxes 0, 1 and 2 are bold, italic and underline, as the expectations below show; 1 is
        // left out to catch a mix-up.
        e.styleBox(0).setValue(true);
        e.styleBox(2).setValue(true);
        e.colorPopup().setListIndex(1);
        e.okButton().Push();
    });
    EXPECT_TRUE(gDialogReturn);
    EXPECT_EQ(gStyle->name, "Quote");
    EXPECT_EQ(gStyle->textColor, kRed);
    EXPECT_TRUE(gStyle->bold);
    EXPECT_FALSE(gStyle->italic);
    EXPECT_TRUE(gStyle->underline);

    // The size dialog's OK leaves gDialogReturn true; the editor's Cancel
    // has the last word, and nothing but the chosen size reached gStyle.
    editor = open(style("Body", 12, -1, kBlue));
    run(editor, [](editStyleDialog &e) {
        answerFontSize("40");
        e.SizeMenu().setListIndex(editStyleDialog::kOtherSizeRow);
        e.nameEdit().setText("Changed");
        e.styleBox(1).setValue(true);
        e.cancelButton().Push();
    });
    // The size is written to gStyle at once and so outlives Cancel, whereas the name and the style
    // boxes wait for Save.
    EXPECT_FALSE(gDialogReturn);
    EXPECT_EQ(gStyle->name, "Body");
    EXPECT_FALSE(gStyle->italic);
    EXPECT_EQ(gStyle->textSize, 40);
}

TEST_F(EditStyleDialogTest, TheDefaultCheckBoxWritesTheDocumentsDefaultStyle)
{
    struct Case
    {
        // ticked is the box's state on opening, before act runs; defaultAfter is the document's
        // default once the editor has closed.
        const char *what;
        QString defaultBefore;
        QString name;
        std::function<void(editStyleDialog &)> act;
        bool ticked;
        QString defaultAfter;
    };
    const auto save = [](editStyleDialog &e) { e.okButton().Push(); };
    // Names match ignoring case, so "body" ticks the box for "Body" and the default follows the
    // rename to "Main". Clearing the box empties the default, but leaving it clear for another
    // style changes nothing. An empty default does not match an empty name.
    const Case cases[] = {
        {"ticking makes it the default", "Other", "Body",
         [](editStyleDialog &e) {
             e.defaultCheck().setValue(true);
             e.okButton().Push();
         },
         false, "Body"},
        {"renaming the ticked default", "body", "Body",
         [](editStyleDialog &e) {
             e.nameEdit().setText("Main");
             e.okButton().Push();
         },
         true, "Main"},
        {"clearing the box of the default", "Body", "Body",
         [](editStyleDialog &e) {
             e.defaultCheck().setValue(false);
             e.okButton().Push();
         },
         true, ""},
        {"Cancel after clearing it", "Body", "Body",
         [](editStyleDialog &e) {
             e.defaultCheck().setValue(false);
             e.cancelButton().Push();
         },
         true, "Body"},
        {"Cancel after ticking", "Other", "Body",
         [](editStyleDialog &e) {
             e.defaultCheck().setValue(true);
             e.cancelButton().Push();
         },
         false, "Other"},
        {"another style's default stays", "Other", "Body", save, false, "Other"},
        {"a document without default and a style without name", "", "", save, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before open, because the tick and wasDefaultStyle are worked out while the
        // editor opens.
        w->defaultStyle = c.defaultBefore;
        editStyleDialog *editor = open(style(c.name));
        EXPECT_EQ(editor->defaultCheck().Value(), c.ticked);
        EXPECT_EQ(editor->wasDefaultStyle, c.ticked);
        // Save is disabled for an empty name and would not close the window, so this case is
        // closed directly and must answer false.
        if (c.name.isEmpty()) {
            editor->closeWithoutAsking();
            EXPECT_FALSE(gDialogReturn);
        } else {
            run(editor, c.act);
        }
        EXPECT_EQ(w->defaultStyle, c.defaultAfter);
    }
}

TEST_F(EditStyleDialogTest, TheColorPopupShowsTheColorAndOnlyTheUsersChoiceAsks)
{
    const struct
    {
        // A color that was never set shows as Black, yet theColor stays unset and is not turned
        // into a real black.
        Color colour;
        const char *shown;
    } cases[] = {{Color(), "Black"}, {kBlue, "Blue"}, {RGB(1, 2, 3), "Custom Color"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        editStyleDialog *editor = open(style("Body", 12, -1, c.colour));
        EXPECT_EQ(editor->colorPopup().Text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(editor->theColor, c.colour);
        editor->closeWithoutAsking();
    }
    // The editor selects a row itself while opening, "Custom Color" in one case, and that must not
    // start the picker.
    EXPECT_TRUE(pickerAsked.isEmpty());

    editStyleDialog *editor = open(style("Body", 12, -1, kBlue));
    // Cancelled, the picker leaves the swatch as it was.
    editor->colorPopup().setListIndex(3);
    EXPECT_EQ(pickerAsked, QStringList{"Please select a color."});
    // The picker starts from the style's present color; pickerAnswer is still empty, so it counts
    // as cancelled.
    EXPECT_EQ(pickerStart, kBlue);
    EXPECT_EQ(editor->theColor, kBlue);
    // The row already selected asks nothing; another row first, then it again.
    editor->colorPopup().setListIndex(3);
    EXPECT_EQ(pickerAsked.size(), 1);
    // A listed color is taken without the picker, which also makes the custom row a new choice for
    // the next step.
    editor->colorPopup().setListIndex(1);
    EXPECT_EQ(editor->theColor, kRed);
    pickerAnswer = RGB(10, 20, 30);
    editor->colorPopup().setListIndex(3);
    // The starting color follows the latest choice, not the one the style was opened with.
    EXPECT_EQ(pickerStart, kRed);
    EXPECT_EQ(editor->theColor, RGB(10, 20, 30));
    run(editor, [](editStyleDialog &e) { e.okButton().Push(); });
    EXPECT_EQ(gStyle->textColor, RGB(10, 20, 30));
}

TEST_F(EditStyleDialogTest, TheFontPopupKeepsAFontThisDesktopLacks)
{
    const QStringList families = QFontDatabase::families();
    // first and last need a list that is not empty.
    ASSERT_FALSE(families.isEmpty());
    const QString installed = families.last();

    styleClass other = style("Body");
    // The installed name in other case: capitals, or small letters when it is all capitals
    // already.
    other.textFont = installed.toUpper() == installed ? installed.toLower() : installed.toUpper();
    editStyleDialog *editor = open(other);
    // Opening corrects the stored name to the installed spelling, so no extra row is needed for
    // it.
    EXPECT_EQ(gStyle->textFont, installed);
    EXPECT_EQ(editor->FontMenu().Text(), installed);
    EXPECT_EQ(editor->FontMenu().ListCount(), families.size());
    editor->closeWithoutAsking();

    styleClass missing = style("Body");
    missing.textFont = "Nonesuch Grotesk 1987";
    editor = open(missing);
    EXPECT_EQ(editor->FontMenu().Text(), editStyleDialog::notInstalledRowText("Nonesuch Grotesk 1987"));
    // A missing font adds two rows at the top, its own as row 0 and one more, which moves the
    // first installed family to row 2.
    EXPECT_EQ(editor->FontMenu().ListCount(), families.size() + 2);
    run(editor, [](editStyleDialog &e) { e.okButton().Push(); });
    // Saving without touching the popup must neither replace the font nor store the row's display
    // text as its name.
    EXPECT_EQ(gStyle->textFont, "Nonesuch Grotesk 1987");

    // Choosing an installed font and then the stored one again.
    editor = open(missing);
    editor->FontMenu().setListIndex(2);
    EXPECT_EQ(gStyle->textFont, families.first());
    // The row stays available after another font was chosen, and picking it restores the stored
    // name.
    editor->FontMenu().setListIndex(0);
    EXPECT_EQ(gStyle->textFont, "Nonesuch Grotesk 1987");
    editor->closeWithoutAsking();
}

} // namespace
