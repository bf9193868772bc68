// The style palette's commands: the menu, New, Edit and Delete Style, the
// lists handed to the editor, and applying a style.
#include "stylePaletteSupport.h"

#include "platform/ContextualMenu.h"
#include "platform/MenuItem.h"
#include "platform/StaticText.h"
#include "sections/ConfirmDialog.h"
#include "text/editStyleDialog.h"

namespace {

// What the editor was handed when it opened.
struct EditorSeen
{
    // The names and keys are the tab-separated lists handed to the editor, not values of the style
    // itself. The tests fill this struct by position, so the order of its members must match both
    // answerEditor and the tables of expected values.
    QString name, font, names, keys;
    int size = 0, fkey = 0;
    bool bold = false;
    Color color;
    bool dontHide = false;
};

// Answers the next editor: records what it was given, then saves under the
// name (and key) given, or cancels when the name is empty.
void answerEditor(EditorSeen &seen, const QString &saveAs, int key = -1)
{
    // The answer runs later, when the editor opens, so the name and key are captured by value. The
    // record is captured by reference and must still exist at that time.
    ModalAnswers::push([&seen, saveAs, key](Window &window) {
        auto &editor = dynamic_cast<editStyleDialog &>(window);
        // Read before anything is typed or saved, so the record shows what the palette handed
        // over.
        seen = {gStyle->name, gStyle->textFont, gDialogString,     editor.fKeyList, gStyle->textSize,
                gStyle->fkey, gStyle->bold,     gStyle->textColor, gDontHideStyle};
        if (saveAs.isEmpty()) {
            editor.cancelButton_Action();
            return;
        }
        editor.nameEdit().setText(saveAs);
        // The key goes straight into the shared style record, and must be there before OK saves
        // it.
        gStyle->fkey = key;
        editor.okButton_Action();
    });
}

// Returns the texts of the menu's items without choosing one. The marker text tells a menu that
// never opened from one that opened empty.
QStringList offeredMenu(styleDialog *palette)
{
    QStringList offered;
    bool shown = false;
    ContextualMenu::push([&](MenuItem &base) -> MenuItem * {
        shown = true;
        for (int i = 0; i < base.Count(); ++i)
            offered << base.Item(i)->Text();
        return nullptr;
    });
    palette->createMenu();
    if (!shown) {
        // The queued answer was not used and would otherwise be taken by the next menu.
        ContextualMenu::clear();
        return {"<no menu>"};
    }
    return offered;
}

TEST_F(StylePaletteTest, TheMenuOffersWhatTheSelectionAllows)
{
    setStyles({paletteStyle("Alpha")});
    palette()->loadStyles();
    // Loading selects no row, so Edit and Delete are missing until a row is chosen.
    EXPECT_EQ(offeredMenu(palette()), (QStringList{"New Style...", "-", "Import Styles..."}));
    list().setListIndex(0);
    EXPECT_EQ(offeredMenu(palette()), (QStringList{"New Style...", "Edit Style...", "-", "Import Styles...",
                                                   "-", "Delete Style..."}));
    gCurrentDoc = nullptr;
    EXPECT_EQ(offeredMenu(palette()), QStringList{"<no menu>"});

    // Import Styles asks for the document to take them from.
    ModalAnswers::pushPath(QString());
    // There is still no current document here, yet the file dialog is shown and uses up the queued
    // empty path.
    palette()->ContextualMenu1_Action("Import Styles...");
    EXPECT_EQ(ModalAnswers::pending(), 0);
    EXPECT_FALSE(gDontHideStyle);

    // A text that names no command does nothing.
    gCurrentDoc = w;
    palette()->ContextualMenu1_Action("Rename Style...");
    EXPECT_EQ(ModalAnswers::pending(), 0);
    EXPECT_EQ(styleNames(), QStringList{"Alpha"});
    EXPECT_FALSE(w->Modified());
}

TEST_F(StylePaletteTest, NewStyleProposesItsValuesFromTheRowTheTextOrTheDefaults)
{
    // Font and size differ from those of the Body style and of the text, so each proposed value
    // shows where it came from.
    gDefaultFont = "Palatino";
    gDefaultSize = 13;
    struct Case
    {
        const char *what;
        bool styleRow, section, mixed;
        EditorSeen expected;
    };
    // A selected row comes first, then the selected text, then the defaults. The copy of Body
    // takes its font, size, bold and colour but not its key 3: every new style is proposed with
    // key 0. The key list includes the -1 of Note, which the list for Edit Style would leave out.
    const Case cases[] = {
        {"a copy of the selected style",
         true,
         true,
         false,
         {"Body Copy", "Courier", "Body\tNote", "3\t-1", 15, 0, true, RGB(0, 128, 0), true}},
        {"the selected text",
         false,
         true,
         false,
         {"Untitled Style", "Times", "Body\tNote", "3\t-1", 14, 0, true, RGB(255, 0, 0), true}},
        {"a selection of mixed fonts and sizes",
         false,
         true,
         true,
         {"Untitled Style", "Palatino", "Body\tNote", "3\t-1", 13, 0, false, RGB(255, 0, 0), true}},
        {"no section",
         false,
         false,
         false,
         {"Untitled Style", "Palatino", "Body\tNote", "3\t-1", 13, 0, false, Color(), true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so that a section shown in one pass is not still there in
        // the case without a section.
        w->closeWithoutAsking();
        w = Window::create<docWindow>();
        gCurrentDoc = w;
        auto body = paletteStyle("Body", 3, "Courier", 15);
        body->bold = true;
        body->textColor = RGB(0, 128, 0);
        setStyles({body, paletteStyle("Note")});
        if (c.section) {
            addSection("One", "red words and more");
            showSection(1);
            w->wpText->setSelStart(0);
            // Nine characters cover "red words". The mixed case stretches the selection to 14,
            // taking in " and " without the new attributes; font and size then fall back to the
            // defaults and bold is off, while the colour is still expected to be red.
            w->wpText->setSelLength(9);
            w->wpText->setSelTextFont("Times");
            w->wpText->setSelTextSize(14);
            w->wpText->setSelBold(true);
            w->wpText->setSelTextColor(RGB(255, 0, 0));
            if (c.mixed)
                w->wpText->setSelLength(14);
        }
        palette()->loadStyles();
        if (c.styleRow)
            list().setListIndex(0);

        EditorSeen seen;
        // The empty name makes the answer cancel, so the checks after it can also show that a
        // cancelled editor leaves the document alone.
        answerEditor(seen, QString());
        palette()->ContextualMenu1_Action("New Style...");
        EXPECT_EQ(seen.name, c.expected.name);
        EXPECT_EQ(seen.font, c.expected.font);
        EXPECT_EQ(seen.size, c.expected.size);
        EXPECT_EQ(seen.bold, c.expected.bold);
        EXPECT_EQ(seen.color, c.expected.color);
        EXPECT_EQ(seen.fkey, 0);
        EXPECT_EQ(seen.names, c.expected.names);
        EXPECT_EQ(seen.keys, c.expected.keys);
        EXPECT_TRUE(seen.dontHide);
        // The flag is up only while the editor is open and must be down again afterwards.
        EXPECT_FALSE(gDontHideStyle);
        // Cancelled: nothing changed.
        EXPECT_EQ(styleNames(), (QStringList{"Body", "Note"}));
        EXPECT_FALSE(w->Modified());
    }
}

TEST_F(StylePaletteTest, ASavedNewStyleJoinsTheStylesheetAndTheLastRowIsSelected)
{
    setStyles({paletteStyle("Alpha"), paletteStyle("Beta")});
    palette()->loadStyles();
    EditorSeen seen;
    answerEditor(seen, "Zeta", 5);
    palette()->ContextualMenu1_Action("New Style...");
    EXPECT_EQ(styleNames(), (QStringList{"Alpha", "Beta", "Zeta"}));
    // Each row reads as name and key, with a dash for key -1.
    EXPECT_EQ(shownRows(), (QStringList{"Alpha:-", "Beta:-", "Zeta:5"}));
    EXPECT_EQ(list().ListIndex(), 2);
    EXPECT_TRUE(w->Modified());
    // The stylesheet keeps a record of its own, not the one handed over.
    EXPECT_NE(w->theStylesheet.at(3), gStyle);

    // The list follows the sort; the last row stays selected.
    setStyles({paletteStyle("Alpha"), paletteStyle("Beta")});
    palette()->loadStyles();
    answerEditor(seen, "Aardvark");
    palette()->ContextualMenu1_Action("New Style...");
    // Aardvark sorts to the top, so the selected last row shows Beta and not the style just saved.
    EXPECT_EQ(shownRows(), (QStringList{"Aardvark:-", "Alpha:-", "Beta:-"}));
    EXPECT_EQ(list().ListIndex(), 2);

    // An empty stylesheet hands over empty lists.
    setStyles({});
    palette()->loadStyles();
    answerEditor(seen, "First");
    palette()->ContextualMenu1_Action("New Style...");
    EXPECT_EQ(seen.names, "");
    EXPECT_EQ(seen.keys, "");
    EXPECT_EQ(shownRows(), QStringList{"First:-"});
    EXPECT_EQ(list().ListIndex(), 0);
}

TEST_F(StylePaletteTest, EditStyleHandsOverACopyAndWritesTheSavedValuesBack)
{
    // Alpha and Delta share key 3, and Beta has none, which the lists handed over below make use
    // of.
    setStyles({paletteStyle("Alpha", 3), paletteStyle("Beta", -1), paletteStyle("Gamma", 7),
               paletteStyle("Delta", 3)});
    palette()->loadStyles();

    EditorSeen seen;
    // Rows count from 0 and the stylesheet from 1, so row 2 is Gamma at index 3.
    list().setListIndex(2);
    answerEditor(seen, QString());
    palette()->ContextualMenu1_Action("Edit Style...");
    EXPECT_EQ(seen.name, "Gamma");
    EXPECT_EQ(seen.fkey, 7);
    EXPECT_EQ(seen.names, "Alpha\tBeta\tDelta");
    // Gamma's own 7 is missing because it is the style being edited, and Beta's -1 because it is
    // no key. The 3 appears twice, as duplicates are kept.
    EXPECT_EQ(seen.keys, "3\t3");
    EXPECT_TRUE(seen.dontHide);
    EXPECT_FALSE(w->Modified());
    EXPECT_EQ(styleNames(), (QStringList{"Alpha", "Beta", "Gamma", "Delta"}));

    list().setListIndex(1);
    answerEditor(seen, "Beth", 9);
    palette()->editItem();
    EXPECT_EQ(w->theStylesheet.at(2)->name, "Beth");
    EXPECT_EQ(w->theStylesheet.at(2)->fkey, 9);
    EXPECT_EQ(list().ListIndex(), 1);
    // Column 1 of the list holds the name and column 2 the key.
    EXPECT_EQ(list().Cell(1, 1), "Beth");
    EXPECT_EQ(list().Cell(1, 2), "9");
    EXPECT_TRUE(w->Modified());
    EXPECT_NE(w->theStylesheet.at(2), gStyle);

    // The row number stays selected after the sort, whichever style it shows.
    list().setListIndex(0);
    // Alpha becomes Zulu and moves to the end, so row 0 now shows Beth.
    answerEditor(seen, "Zulu", 3);
    palette()->editItem();
    EXPECT_EQ(shownRows(), (QStringList{"Beth:9", "Delta:3", "Gamma:7", "Zulu:3"}));
    EXPECT_EQ(list().ListIndex(), 0);

    // With no row selected nothing is edited.
    list().setListIndex(-1);
    palette()->editItem();
    EXPECT_EQ(ModalAnswers::pending(), 0);
}

TEST_F(StylePaletteTest, DeleteStyleAsksFirstAndMarksTheDocumentChanged)
{
    struct Case
    {
        const char *what;
        bool option;
        // Empty where no question is expected; the loop then queues no answer.
        std::function<void(ConfirmDialog &)> answer;
        bool deleted;
    };
    const Case cases[] = {
        {"OK", false, [](ConfirmDialog &d) { d.okButton_Action(); }, true},
        {"Cancel", false, [](ConfirmDialog &d) { d.cancelButton_Action(); }, false},
        // Closed by neither button: an OK left from an earlier question
        // does not count.
        {"closed otherwise", false, [](ConfirmDialog &d) { d.Close(); }, false},
        {"Option held", true, nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        w->textHasChanged(false);
        setStyles({paletteStyle("Alpha"), paletteStyle("Doomed"), paletteStyle("Gamma")});
        w->defaultStyle = "Doomed";
        palette()->loadStyles();
        list().setListIndex(1);
        gTheResult = "OK";
        QString question;
        bool dontHide = false;
        if (c.answer) {
            ModalAnswers::push([&](Window &window) {
                auto &dialog = dynamic_cast<ConfirmDialog &>(window);
                question = dialog.question().Text();
                // Read while the question is open, when the palette must not hide; after the
                // command the flag has to be down again.
                dontHide = gDontHideStyle;
                c.answer(dialog);
            });
        }
        if (c.option)
            Keyboard::setTestModifiers(Qt::AltModifier);
        palette()->ContextualMenu1_Action("Delete Style...");
        // Released right after the command, or the next case would run with Option held too.
        Keyboard::clearTestModifiers();

        EXPECT_EQ(ModalAnswers::pending(), 0);
        if (c.answer) {
            EXPECT_EQ(question,
                      "This will delete the style \r\"Doomed\"\r\rAre you sure you want to delete it?");
            EXPECT_TRUE(dontHide);
        }
        EXPECT_FALSE(gDontHideStyle);
        const QStringList left =
            c.deleted ? QStringList{"Alpha", "Gamma"} : QStringList{"Alpha", "Doomed", "Gamma"};
        EXPECT_EQ(styleNames(), left);
        QStringList rows;
        for (const QString &name : left)
            rows << name + ":-";
        // The default style's row has its name between underscores. Doomed is the default here, so
        // the marks appear only if it survives; once it is gone no row has them.
        if (!c.deleted)
            rows[1] = "_Doomed_:-";
        EXPECT_EQ(shownRows(), rows);
        EXPECT_EQ(w->Modified(), c.deleted);
        // The default style's name stays, naming no style now.
        EXPECT_EQ(w->defaultStyle, "Doomed");
    }
}

TEST_F(StylePaletteTest, TheListsForTheEditorLeaveOutTheStyleEdited)
{
    setStyles({paletteStyle("A", 3), paletteStyle("B", -1), paletteStyle("C", 7), paletteStyle("D", 3)});
    styleDialog *p = palette();
    struct Case
    {
        int index;
        QString names, keys;
    };
    // The index counts from 1. Index 2 leaves out B, whose -1 would not be listed anyway, so all
    // three keys remain; index 3 leaves out C and with it the 7. Index 0 and an index past the end
    // leave out no style.
    const Case cases[] = {
        {2, "A\tC\tD", "3\t7\t3"},
        {3, "A\tB\tD", "3\t3"},
        {0, "A\tB\tC\tD", "3\t7\t3"},
        {9, "A\tB\tC\tD", "3\t7\t3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(p->returnNamesList(c.index), c.names);
        EXPECT_EQ(p->returnfKeyList(c.index), c.keys);
    }
    setStyles({paletteStyle("Only", 4)});
    // Leaving out the only style gives empty lists, with no stray tab.
    EXPECT_EQ(p->returnNamesList(1), "");
    EXPECT_EQ(p->returnfKeyList(1), "");
}

TEST_F(StylePaletteTest, ApplyingIndexZeroAppliesTheDefaultStyleOrTheBuiltInAttributes)
{
    gDefaultFont = "Palatino";
    gDefaultSize = 13;
    addSection("One", "some words");
    showSection(1);
    setStyles({paletteStyle("Normal", -1, "Courier", 20)});
    // The default style's name matches no style yet, so the default font and size are applied
    // although the stylesheet has a style called Normal.
    palette()->applyStyle(0);
    EXPECT_EQ(w->wpText->SelTextFont(), "Palatino");
    EXPECT_EQ(w->wpText->SelTextSize(), 13);
    // In lower case on purpose: the default is found without regard to case, and Courier 20
    // replaces the values applied before.
    w->defaultStyle = "normal";
    palette()->applyStyle(0);
    EXPECT_EQ(w->wpText->SelTextFont(), "Courier");
    EXPECT_EQ(w->wpText->SelTextSize(), 20);
}

} // namespace
