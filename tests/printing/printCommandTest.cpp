#include "printing/printCommand.h"
#include "core/DocumentModel.h"
#include "core/PrintGlobals.h"
#include "platform/EditField.h"
#include "platform/StyledText.h"

#include <gtest/gtest.h>

// The parts of a print command that need no window: the pair a document
// prints, taken from its model and given back to it, and the text handed to
// the print window.
namespace {

// A definition with its text and a value in each of the nine fields copied.
std::shared_ptr<pSnippetClass> definition(const char *text, int size)
{
    if (!text)
        return nullptr;
    auto d = std::make_shared<pSnippetClass>();
    d->s[0] = QString::fromUtf8(text);
    d->fontName[0] = QStringLiteral("Courier");
    d->fontSize[0] = size;
    d->fontColor[0] = RGB(10, 20, 30);
    d->fontItalic[0] = true;
    d->fontBold[0] = true;
    d->fontUnderline[0] = true;
    d->line = true;
    d->lineWeight = 3;
    return d;
}

class PrintCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetPrintGlobals();
        gHeadFoot = {definition("Default head", 9), definition("Default foot", 12)};
    }
    void TearDown() override { resetPrintGlobals(); }
};

} // namespace

TEST_F(PrintCommandTest, ADocumentPrintsItsOwnPairUnlessNeitherPartHasText)
{
    struct Case
    {
        const char *name;
        const char *header; // nullptr: the document has no definition there
        const char *footer;
        // The texts and sizes printed.
        const char *printedHeader;
        int headerSize;
        const char *printedFooter;
        int footerSize;
    };
    const Case cases[] = {
        {"no definitions", nullptr, nullptr, "Default head", 9, "Default foot", 12},
        {"both texts empty", "", "", "Default head", 9, "Default foot", 12},
        {"only a footer", "", "Foot #p", "", 14, "Foot #p", 14},
        {"only a header, no footer definition", "Head", nullptr, "Head", 14, "", 0},
        {"both", "Head \U0001F600", "Foot", "Head \U0001F600", 14, "Foot", 14},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentModel document;
        document.docHeadFoot = {definition(c.header, 14), definition(c.footer, 14)};
        // A working pair left by an earlier job, with a run beyond element 0.
        gPrintHeadFoot = {definition("Earlier", 20), nullptr};
        gPrintHeadFoot[0]->s.append(QStringLiteral("kept"));
        printCommand::choosePair(document);

        ASSERT_EQ(gPrintHeadFoot.size(), 2);
        ASSERT_TRUE(gPrintHeadFoot[0] && gPrintHeadFoot[1]);
        EXPECT_EQ(gPrintHeadFoot[0]->s,
                  (QStringList{QString::fromUtf8(c.printedHeader), QStringLiteral("kept")}));
        EXPECT_EQ(gPrintHeadFoot[0]->fontSize[0], c.headerSize);
        EXPECT_EQ(gPrintHeadFoot[1]->s[0], QString::fromUtf8(c.printedFooter));
        EXPECT_EQ(gPrintHeadFoot[1]->fontSize[0], c.footerSize);
        // A missing definition prints as an empty one, never the default.
        EXPECT_EQ(gPrintHeadFoot[1]->line, c.footerSize != 0);
        EXPECT_EQ(gPrintHeadFoot[1]->fontBold[0], c.footerSize != 0);
        // Values, not shared records: the document's own pair stays its own.
        EXPECT_NE(gPrintHeadFoot[0], document.docHeadFoot[0]);
        EXPECT_NE(gPrintHeadFoot[0], gHeadFoot[0]);
    }
}

TEST_F(PrintCommandTest, TheWorkingPairGoesBackIntoTheDocumentsOwnRecords)
{
    DocumentModel document;
    document.docHeadFoot = {nullptr, definition("Old foot", 10)};
    document.docHeadFoot[1]->s.append(QStringLiteral("own run"));
    const std::shared_ptr<pSnippetClass> footer = document.docHeadFoot[1];
    gPrintHeadFoot = {definition("New head", 11), definition("New foot", 12)};
    printCommand::keepPair(document);

    ASSERT_TRUE(document.docHeadFoot[0]);
    EXPECT_EQ(document.docHeadFoot[0]->s[0], QStringLiteral("New head"));
    EXPECT_EQ(document.docHeadFoot[0]->fontColor[0], RGB(10, 20, 30));
    EXPECT_EQ(document.docHeadFoot[1], footer);
    EXPECT_EQ(footer->s, (QStringList{QStringLiteral("New foot"), QStringLiteral("own run")}));
    EXPECT_EQ(footer->fontSize[0], 12);
    // A later edit of the working pair stays there.
    gPrintHeadFoot[0]->s[0] = QStringLiteral("again");
    EXPECT_EQ(document.docHeadFoot[0]->s[0], QStringLiteral("New head"));
}

TEST_F(PrintCommandTest, TheTextHandedOverIsTheFieldsPlainAndStyled)
{
    EditField field;
    const QString text = QStringLiteral("A\U0001F600") + QChar(0) + QStringLiteral("<N>B") + QChar(13);
    field.setText(text);
    printCommand::handOver(field);
    EXPECT_EQ(gTheText, text);
    ASSERT_TRUE(gTheStyledText);
    EXPECT_EQ(gTheStyledText->Text(), text);
}
