// Sections made with a content: dropped text, another window's selection,
// and the add command when such a selection is recorded.
#include "sectionsFixture.h"

#include "sections/NameSectionDialog.h"

namespace {

using SectionContentTest = SectionsTest;

// Each drop must name the new section, select it and show its text, and must first store what was
// typed in the section shown until then.
TEST_F(SectionContentTest, ADroppedSectionGetsAUniqueNameAndIsShown)
{
    makeSections({"Notes", "End"});
    showSection(1);
    // This edit exists only in the text field, so the last check passes only if the first drop
    // wrote it back to section 1 before reusing the field.
    w->wpText->setText("notes edited");
    struct Case
    {
        QString name;
        QString expected;
    };
    // "notes" clashes with "Notes" although the case differs, so it gets " 1". An empty name
    // becomes "Untitled", and "Fresh" is free and stays as it is.
    const Case cases[] = {{"notes", "notes 1"}, {"", "Untitled"}, {"Fresh", "Fresh"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        w->addDroppedSection(c.name, "dropped " + c.name, nullptr);
        EXPECT_EQ(w->topicsList->Text(), c.expected);
        EXPECT_EQ(w->wpText->Text(), "dropped " + c.name);
        expectInStep();
    }
    EXPECT_EQ(w->theText.at(1)->text, "notes edited");
}

TEST_F(SectionContentTest, PlainDroppedTextShowsInTheDefaultFontAcrossSwitches)
{
    makeSections({"A"});
    // The defaults change after section A is made, and the drop brings no styles, so Courier 14
    // can only come from these globals.
    gDefaultFont = "Courier";
    gDefaultSize = 14;
    w->addDroppedSection("Plain", "just text", nullptr);
    // Going to A and back reloads the dropped section from its record, which shows that the font
    // was not just left over in the field.
    showSection(1);
    showSection(2);
    EXPECT_EQ(w->wpText->Text(), "just text");
    const StyleRun style = w->wpText->StyledText().styleAt(0);
    EXPECT_EQ(style.Font(), "Courier");
    EXPECT_EQ(style.Size(), 14);
}

TEST_F(SectionContentTest, WithoutAutomaticNamingEachDropAsksOnce)
{
    makeSections({"A"});
    showSection(1);
    gAutoName = false;
    QString proposed;
    // The answer is queued before the drop because the modal dialog runs inside addDroppedSection.
    // Cancelling must leave both the list and the selected row as they were.
    ModalAnswers::push([&](Window &window) {
        auto &dialog = dynamic_cast<NameSectionDialog &>(window);
        proposed = dialog.NameEdit().Text();
        dialog.ButtonCancel_Action();
    });
    w->addDroppedSection("Clip", "text", nullptr);
    EXPECT_EQ(proposed, "Clip copy");
    EXPECT_EQ(sectionNames(), QStringList({"A"}));
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(ModalAnswers::pending(), 0);
}

TEST_F(SectionContentTest, TheRecordedSelectionBecomesASectionWithItsStyles)
{
    gDragClassItem = std::make_shared<dragClass>();
    docWindow *source = Window::create<docWindow>();
    auto section = std::make_shared<TextClass>();
    section->name = "Source";
    source->appendSection(section);
    source->topicsList->setListIndex(0);
    source->wpText->setText("one two three");
    // Offset 4 with length 3 selects "two" in "one two three".
    source->wpText->setSelStart(4);
    source->wpText->setSelLength(3);
    source->wpText->setSelBold(true);

    makeSections({"Untitled"});
    showSection(1);
    for (const bool throughAdd : {false, true}) {
        SCOPED_TRACE(throughAdd);
        // Each round takes the selection and clears theDoc, so the source has to be recorded again
        // before the second one.
        gDragClassItem->theDoc = source;
        if (throughAdd)
            w->menuAddSection();
        else
            w->addDroppedText();
        EXPECT_EQ(w->wpText->Text(), "two");
        EXPECT_TRUE(w->wpText->StyledText().styleAt(0).Bold());
        EXPECT_EQ(gDragClassItem->theDoc, nullptr);
    }
    EXPECT_EQ(sectionNames(), QStringList({"Untitled", "Untitled 1", "Untitled 2"}));

    // With no source recorded there is nothing to take.
    ModalAnswers::clear();
    w->addDroppedText();
    w->addDroppedClipping("clip", nullptr);
    // One beep for each of the two calls, and neither adds a section.
    EXPECT_EQ(ModalAnswers::beeps(), 2);
    EXPECT_EQ(sectionNames().size(), 3);
}

} // namespace
