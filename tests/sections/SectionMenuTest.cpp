// The section list's contextual menu and the colour tags it sets and the
// list draws.
#include "sectionsFixture.h"

#include "core/GlobalsModule_colors.h"
#include "platform/ContextualMenu.h"
#include "platform/Graphics.h"
#include "platform/MenuItem.h"
#include "sections/EditWindow.h"
#include "sections/NameSectionDialog.h"

#include <QImage>

namespace {

// The images start out in this colour, so a pixel that still has it was not painted.
const QColor kWhite(255, 255, 255);

class SectionMenuTest : public SectionsTest
{
protected:
    void SetUp() override
    {
        SectionsTest::SetUp();
        // Black and two colours: the menu offers Red, Blue, None and Custom.
        buildColorList("Black#000000\tRed#FF0000\tBlue#0000FF");
    }

    // The picker set by a test refers to that test's local variables, so it must be removed before
    // another test could call it. Unused menu answers are dropped for the same reason, that they
    // would answer the wrong menu.
    void TearDown() override
    {
        setColorPicker({});
        ContextualMenu::clear();
        SectionsTest::TearDown();
    }

    // A point in the list over row, or below the last row for -1.
    int yOf(int row) const
    {
        // Scans downwards, one pixel at a time, until the list reports the wanted row. For -1 the
        // top pixel is passed over, so that a -1 reported there is not taken for the space below
        // the rows.
        for (int y = 0; y < 2000; ++y) {
            const int at = w->topicsList->RowFromXY(5, y);
            if (at == row && (row >= 0 || y > 0))
                return y;
        }
        throw std::runtime_error("no such row on screen");
    }

    struct Item
    {
        QString text;
        bool checked;
    };

    // What a contextual click over row offers; nothing is chosen.
    QList<Item> menuAt(int row)
    {
        QList<Item> items;
        // The handler runs inside contextualClick, so writing to the local list by reference is
        // sound. Returning null closes the menu without a choice.
        ContextualMenu::push([&items](MenuItem &base) -> MenuItem * {
            for (int i = 0; i < base.Count(); ++i)
                items.append({base.Item(i)->Text(), base.Item(i)->Checked()});
            return nullptr;
        });
        w->topicsList->contextualClick(5, yOf(row));
        return items;
    }

    static QStringList texts(const QList<Item> &items)
    {
        QStringList result;
        for (const Item &item : items)
            result << item.text;
        return result;
    }

    void choose(int row, const QString &text)
    {
        ContextualMenu::pushChoice(text);
        w->topicsList->contextualClick(5, yOf(row));
        // The queued choice must be used up. Otherwise no menu opened, and the choice would wait
        // for the next one.
        EXPECT_EQ(ContextualMenu::pending(), 0);
    }
};

// The order is that of the colour list built in SetUp, without Black, followed by the two fixed
// entries.
const QStringList kColors = {"Section Color: Red", "Section Color: Blue", "Section Color: None",
                             "Section Color: Custom"};

TEST_F(SectionMenuTest, TheMenuOffersWhatTheSelectionAndTheRowUnderThePointerAllow)
{
    struct Case
    {
        const char *what;
        int sections;
        int selected;
        bool viewOpen;
        int clicked;
        QStringList commands;
        bool colors;
    };
    // Merge, Rearrange and Delete need more than one section, and Rename and Duplicate need a
    // selection. Below the last row the colours and the commands for a single section disappear,
    // while New Section stays.
    const Case cases[] = {
        {"one section selected",
         1,
         0,
         false,
         0,
         {"Open View Window", "-", "New Section", "Rename Section", "Duplicate Section", "-"},
         true},
        {"no selection", 1, -1, false, 0, {"New Section", "-"}, true},
        {"view window open",
         1,
         0,
         true,
         0,
         {"New Section", "Rename Section", "Duplicate Section", "-"},
         true},
        {"three sections",
         3,
         1,
         false,
         2,
         {"Open View Window", "-", "New Section", "Rename Section", "Duplicate Section", "Merge Sections",
          "Rearrange Sections", "Delete Section", "-"},
         true},
        {"below the last row",
         3,
         1,
         false,
         -1,
         {"New Section", "Merge Sections", "Rearrange Sections"},
         false},
        {"below the only row", 1, 0, false, -1, {"New Section"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        makeSections(QStringList({"A", "B", "C"}).mid(0, c.sections));
        // A value of -1 leaves no row selected.
        w->topicsList->setListIndex(c.selected);
        // An italic name marks a section whose view window is open. Setting the style directly
        // gives the menu that state without opening a window.
        if (c.viewOpen)
            w->topicsList->setCellItalic(0, 0, true);
        EXPECT_EQ(texts(menuAt(c.clicked)), c.colors ? c.commands + kColors : c.commands);
    }
}

TEST_F(SectionMenuTest, TheColourOfTheSectionUnderThePointerIsChecked)
{
    struct Case
    {
        const char *what;
        Color tag;
        QString checked;
    };
    // An empty colour counts as None, and a colour that is not in the list counts as Custom.
    const Case cases[] = {
        {"no tag", Color(), "Section Color: None"},
        {"a listed colour", RGB(0, 0, 255), "Section Color: Blue"},
        {"a colour of its own", RGB(1, 2, 3), "Section Color: Custom"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        makeSections({"A", "B"});
        // Index 2 is the second section, the same one that menuAt(1) clicks, because rows count
        // from 0.
        w->theText[2]->bgColor = c.tag;
        QStringList checked;
        for (const Item &item : menuAt(1))
            if (item.checked)
                checked << item.text;
        // Comparing the whole list also shows that no second item is checked.
        EXPECT_EQ(checked, QStringList{c.checked});
    }
}

TEST_F(SectionMenuTest, CommandsActOnTheSelectionAndColoursOnTheRowUnderThePointer)
{
    makeSections({"A", "B", "C", "D"});
    // B is selected while both clicks below land on row 3, D, so the two kinds of command have
    // different targets.
    showSection(2);
    ModalAnswers::push([](Window &window) {
        auto &dialog = dynamic_cast<NameSectionDialog &>(window);
        dialog.NameEdit().setText("Renamed");
        dialog.ButtonOK_Action();
    });

    choose(3, "Rename Section");
    choose(3, "Section Color: Red");

    EXPECT_EQ(sectionNames(), QStringList({"A", "Renamed", "C", "D"}));
    // The colour went to D at index 4, the clicked row, and the selected section at index 2
    // remains untagged.
    EXPECT_EQ(w->theText[4]->bgColor, RGB(255, 0, 0));
    EXPECT_EQ(w->theText[2]->bgColor, Color());
}

// A colour named with an ampersand shows it as written and tags its row.
TEST_F(SectionMenuTest, AColourNameShowsAsWritten)
{
    buildColorList("Black#000000\tR&D#00FF00");
    makeSections({"A", "B"});
    // The ampersand is doubled in the menu text because a single one would mark a shortcut letter.
    // A choice has to use the same doubled text to match the item.
    EXPECT_TRUE(texts(menuAt(1)).contains("Section Color: R&&D"));
    choose(1, "Section Color: R&&D");
    EXPECT_EQ(w->theText[2]->bgColor, RGB(0, 255, 0));
}

TEST_F(SectionMenuTest, OpenViewWindowShowsTheSelectedSectionsLatestText)
{
    makeSections({"A", "B"});
    showSection(2);
    // The text is still only in the field, so the view shows it only if the command fetches it
    // from there.
    w->wpText->setText("typed in B");
    // The click is on row 0, but the command opens the selected section, B.
    choose(0, "Open View Window");
    const QList<Window *> views = w->viewWindows();
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(qobject_cast<EditWindow *>(views.first())->wpText->Text(), "typed in B");
    // Opening the view turns the name in row 1 italic, the mark by which the menu knows that a
    // view is open.
    EXPECT_TRUE(w->topicsList->CellItalic(1, 0));
}

TEST_F(SectionMenuTest, AColourTagIsAChangeToTheDocument)
{
    struct Case
    {
        const char *what;
        Color before;
        QString item;
        std::optional<Color> picked;
        Color after;
        bool modified;
    };
    // Only a real change may mark the document as modified, so cancelling the picker and choosing
    // the present colour again both leave the flag clear.
    const Case cases[] = {
        {"named colour", Color(), "Section Color: Blue", {}, RGB(0, 0, 255), true},
        {"cleared", RGB(255, 0, 0), "Section Color: None", {}, Color(), true},
        {"picked", Color(), "Section Color: Custom", RGB(10, 20, 30), RGB(10, 20, 30), true},
        {"picker cancelled", RGB(255, 0, 0), "Section Color: Custom", std::nullopt, RGB(255, 0, 0), false},
        {"the same colour again", RGB(255, 0, 0), "Section Color: Red", {}, RGB(255, 0, 0), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        makeSections({"A"});
        w->theText[1]->bgColor = c.before;
        std::optional<Color> pickerStart;
        QString prompt;
        // The picker notes what it was asked and returns the prepared answer, where an empty
        // optional means that the user cancelled.
        setColorPicker([&](const Color &initial, const QString &asked) {
            pickerStart = initial;
            prompt = asked;
            return c.picked;
        });
        // The tag was written straight into the record during setup. Clearing the flag here makes
        // the later check depend on the menu choice alone.
        w->textHasChanged(false);

        choose(0, c.item);

        EXPECT_EQ(w->theText[1]->bgColor, c.after);
        EXPECT_EQ(w->textHasChanged(), c.modified);
        // Only Custom opens the picker, which must start from the section's present colour.
        if (c.item.endsWith("Custom")) {
            EXPECT_EQ(pickerStart, c.before);
            EXPECT_EQ(prompt, "Choose a row color");
        }
    }
}

TEST_F(SectionMenuTest, RowsShowTheirTagAndTheSelectedRowItsLines)
{
    makeSections({"Tagged", "Plain"});
    w->theText[1]->bgColor = RGB(0, 0, 255);
    const int width = 100;
    const int height = 16;
    struct Case
    {
        int row;
        int selected;
        bool swatch;
        bool lines;
    };
    // The swatch depends on the tag and the lines on the selection. The four cases cover each
    // combination, so neither can hide an error in the other.
    const Case cases[] = {{0, 0, true, true}, {0, 1, true, false}, {1, 1, false, true}, {1, 0, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row * 10 + c.selected);
        w->topicsList->setListIndex(c.selected);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(kWhite);
        // Starts as true, so the false expected below has to come from the call. It leaves the
        // drawing of the row's text to the list.
        bool handled = true;
        {
            // The Graphics object ends with this block, so painting on the image is finished
            // before its pixels are read.
            Graphics g(&image);
            handled = w->topicsList_CellTextPaint(g, c.row, 0, 2, 12);
            // The paint method must put the drawing colour back, or the text drawn after it would
            // take on the colour of the swatch or lines.
            EXPECT_EQ(g.ForeColor(), Color());
        }
        EXPECT_FALSE(handled);
        const QColor blue(0, 0, 255);
        const QColor grey(85, 85, 85);
        // With a width of 100 the swatch runs from x 75 to x 97. This samples x 86, inside it, and
        // the next two checks sample its left and right edges.
        EXPECT_EQ(image.pixelColor(width - 25 + 11, height / 2), c.swatch ? blue : kWhite);
        EXPECT_EQ(image.pixelColor(width - 25, height / 2), c.swatch ? blue : kWhite);
        EXPECT_EQ(image.pixelColor(width - 3, height / 2), c.swatch ? blue : kWhite);
        // 2 pixels short of the right edge, with rounded corners.
        EXPECT_EQ(image.pixelColor(width - 2, height / 2), kWhite);
        EXPECT_EQ(image.pixelColor(width - 25, 3), c.swatch ? blue : kWhite);
        // The lines lie on the top and bottom pixel rows, y 0 and y 15, and also run above the
        // swatch. The middle of the row at x 10 must stay white.
        EXPECT_EQ(image.pixelColor(width - 25, 0), c.lines ? grey : kWhite);
        EXPECT_EQ(image.pixelColor(10, 0), c.lines ? grey : kWhite);
        EXPECT_EQ(image.pixelColor(10, height - 1), c.lines ? grey : kWhite);
        EXPECT_EQ(image.pixelColor(10, height / 2), kWhite);
    }
}

} // namespace
