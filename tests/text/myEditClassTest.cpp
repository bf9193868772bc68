// The scratch field's Copy and Paste: what Copy records as the last copy
// for the clipboard's styled form, and what Paste does to its window.
#include "docwindow/docWindowFixture.h"

#include "support/styledRuns.h"

namespace {

using styledRuns::describe;
using styledRuns::run;

// Gives the text area seven characters in three runs, "ab", "cd" with a return, and "ef"; the
// middle run carries the style that describe writes between asterisks. The separate field holds
// different text, fully selected, so a result taken from the wrong one of the two shows up at
// once. Tests link the two by setting the field's w.
class MyEditClassTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        addSection(QStringLiteral("One"));
        showSection(1);
        w->wpText->setStyledText(styledRuns::styled({run("ab"), run("cd\r", true), run("ef")}));
        field.setText(QStringLiteral("own text"));
        field.SelectAll();
    }

    myEditClass field;
};

TEST_F(MyEditClassTest, CopyRecordsTheSelectedPartOfTheTextAreaWithItsRuns)
{
    // Compared by pointer, so a fresh object with the same text would not pass for a last copy
    // left alone.
    const auto sentinel = std::make_shared<StyledText>();
    sentinel->setText(QStringLiteral("earlier copy"));
    struct Case
    {
        const char *what;
        bool rtfClipboard;
        bool ownSelection;
        bool window;
        int start;
        int length;
        // "=" leaves the last copy alone; "" records that there is none.
        QString text;
        QString runs;
    };
    // Start 1 and length 5 of "abcd\ref" take b, c, d, the return and e, so the recorded style
    // keeps a piece of each of the three runs. A selection of all 7 characters records an empty
    // text and a null style instead.
    const Case cases[] = {
        {"the setting off", false, true, true, 1, 3, "=", ""},
        {"nothing selected in the field", true, false, true, 1, 3, "=", ""},
        {"no window", true, true, false, 1, 3, "", ""},
        {"all of the text area selected", true, true, true, 0, 7, "", ""},
        {"part of it", true, true, true, 1, 5, "bcd\re", "b|*cd\r*|e"},
        {"from its start", true, true, true, 0, 2, "ab", "ab"},
        {"to its end", true, true, true, 3, 4, "d\ref", "*d\r*|ef"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // These globals outlive a pass, so each case sets all three again before copying.
        gRTFClipboard = c.rtfClipboard;
        gLastCopyText = QStringLiteral("earlier copy");
        gLastCopyStyle = sentinel;
        field.SelectAll();
        if (!c.ownSelection)
            field.setSelStart(2);
        field.w = c.window ? &w->textHost() : nullptr;
        w->wpText->setSelStart(c.start);
        w->wpText->setSelLength(c.length);
        // The result is false in every case, whether or not a copy was recorded, so it cannot tell
        // the cases apart.
        EXPECT_FALSE(field._EditCopy_Action());
        if (c.text == QStringLiteral("=")) {
            EXPECT_EQ(gLastCopyText, QStringLiteral("earlier copy"));
            EXPECT_EQ(gLastCopyStyle, sentinel);
        } else if (c.text.isEmpty()) {
            EXPECT_EQ(gLastCopyText, QString());
            EXPECT_EQ(gLastCopyStyle, nullptr);
        } else {
            EXPECT_EQ(gLastCopyText, c.text);
            // Has to stop the test on null, since the next check dereferences the pointer.
            ASSERT_NE(gLastCopyStyle, nullptr);
            EXPECT_EQ(describe(*gLastCopyStyle), c.runs);
            EXPECT_NE(gLastCopyStyle, sentinel);
        }
        // The text area itself is never touched.
        EXPECT_EQ(w->wpText->Text(), QStringLiteral("abcd\ref"));
        EXPECT_EQ(w->wpText->SelStart(), c.start);
        EXPECT_EQ(w->wpText->SelLength(), c.length);
    }
}

TEST_F(MyEditClassTest, PasteKeepsTheTextAreaForUndoAndMarksTheDocumentOnlyWithItsWindow)
{
    // Clears what the setup may have marked, so a later mark can only come from Paste.
    w->textHasChanged(false);
    w->wpText->setSelStart(2);
    // Without its window, Paste does nothing of its own.
    EXPECT_FALSE(field._EditPaste_Action());
    EXPECT_FALSE(w->textHasChanged());
    EXPECT_TRUE(w->undoText().isEmpty());

    field.w = &w->textHost();
    EXPECT_FALSE(field._EditPaste_Action());
    EXPECT_TRUE(w->textHasChanged());
    // The undo text is the whole text area, not the field's own text and not just the part after
    // the caret at 2.
    EXPECT_EQ(w->undoText(), QStringLiteral("abcd\ref"));
}

TEST_F(MyEditClassTest, TheWindowsScratchFieldHasItsHandlersAndNoWindow)
{
    EXPECT_EQ(w->hiddenEdit4->w, nullptr);
    EXPECT_TRUE(w->hiddenEdit4->HasMenuHandler(QStringLiteral("EditCopy")));
    EXPECT_TRUE(w->hiddenEdit4->HasMenuHandler(QStringLiteral("EditPaste")));
    w->textHasChanged(false);
    // With no window linked, running the handler leaves the document unmarked, as the direct call
    // does in the test before.
    EXPECT_FALSE(w->hiddenEdit4->RunMenuHandler(QStringLiteral("editpaste")));
    EXPECT_FALSE(w->textHasChanged());
}

} // namespace
