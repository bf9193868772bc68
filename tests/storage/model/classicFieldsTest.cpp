// The fields of a classic document's resources, read into a model that no
// window shows.
#include "storageModelFixture.h"

#include "core/docPrintingClass.h"
#include "core/pSnippetClass.h"
#include "storage/classicDocument.h"
#include "storage/ResourceFork.h"
#include "tools/modelReading.h"

using ClassicModelTest = StorageModelTest;

TEST(ClassicFieldsTest, NamesAndHeaderFieldsReadAsTheFormatWroteThem)
{
    // Tab, line feed and carriage return each become a space, while the control characters 1 and
    // 7F vanish. The literal is split before E because E would otherwise be read as part of the
    // hex escape.
    EXPECT_EQ(cleanClassicName(QString("A\tB\nC\rD\x01\x7f"
                                       "E")),
              "A B C DE");
    // A lone 255 is the red part, with green and blue taken as 0. The word True is not accepted
    // for italic, though the letter t is for bold, and the missing size reads as 0.
    const auto header = classicHeadFoot("t\t255\tTrue");
    EXPECT_TRUE(header->fontBold[0]);
    EXPECT_EQ(header->fontColor[0], RGB(255, 0, 0));
    EXPECT_FALSE(header->fontItalic[0]);
    EXPECT_EQ(header->fontSize[0], 0);
}

TEST_F(StorageModelTest, APrintLineSpacingThatKeepsNoLinesApartTakesTheWorkingOne)
{
    gTheLeading = 1.25;
    struct Case
    {
        QByteArray field;
        double spacing;
    };
    // Zero, negative, unreadable, empty and overflowing spacings all give way to gTheLeading, here
    // 1.25.
    const Case cases[] = {{"1.5", 1.5}, {"0", 1.25}, {"-2", 1.25}, {"x", 1.25}, {"", 1.25}, {"1e999", 1.25}};
    // One model serves all cases, so the 1.5 of the first must be replaced by the second.
    loaded = std::make_unique<hostedModel>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field.constData());
        const auto fork = ResourceFork::parse(ResourceFork::write(
            {{"PRIN", 144, "Document Printing Prefs", "72\t72\t54\t54\t0\t" + c.field + "\tT\tF\tT"}}));
        ASSERT_TRUE(fork);
        readClassicPrintSettings(*loaded, *fork);
        ASSERT_TRUE(loaded->docPrint);
        EXPECT_EQ(loaded->docPrint->lineSpacing, c.spacing);
        // The third and fourth fields hold 54 and the first two 72, so a left margin taken from
        // the first pair would show.
        EXPECT_EQ(loaded->docPrint->leftMargin, 54);
    }
}

// Line feeds part the range's names; a name that is no section's is kept as
// the range stores it, carriage return and all.
TEST_F(ClassicModelTest, TheSectionRangeKeepsNamesAsStored)
{
    struct Case
    {
        QByteArray range;
        QString expected;
    };
    // The document's one section is named Only. Chapter 1 and Gone match nothing and still stay in
    // the range.
    const Case cases[] = {
        {"Chapter 1\nChapter 2", "Chapter 1\tChapter 2"},
        {"Chapter 1\rChapter 2", "Chapter 1\rChapter 2"},
        {"Only\nGone\r", "Only\tGone\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.range.constData());
        writeClassic("Range.qvel",
                     {{"TEXT", 128, "Only", "text"}, {"RANG", 128, "Section Range Info", c.range}});
        DocumentModel doc;
        modelOnlyHost host(doc);
        ASSERT_EQ(readDocumentFile(doc, host, fileOf("Range.qvel"), nullptr), QString());
        EXPECT_EQ(doc.theSectionRange, c.expected);
    }
}
