/*
 * Checks how section counts are written to Info records and find their sections again. Records are
 * matched by section name, plain or in Base64, and not by position, and a section without counts
 * gets a bare record. The tests save from the model `w` or load a written text, then look at
 * `info` in `loaded->theText`, where the first section stands at index 1. A null `info` means the
 * section has no counts.
 */
#include "storageModelFixture.h"

#include "core/infoClass.h"
#include "platform/Base64.h"

namespace {

// The text is encoded as UTF-8 first, which is also how the names and section texts in these
// documents are decoded.
QByteArray b64(const QString &text)
{
    return EncodeBase64(text.toUtf8()).toUtf8();
}

} // namespace

TEST_F(StorageModelTest, SectionCountsRoundTripByNameAndUncountedSectionsWriteNoAttributes)
{
    // The name is 94 bytes long, enough for its Base64 to run past one line. The line break then
    // has to be written as &#10;, since a parser would turn a bare one in an attribute into a
    // space.
    const QString longName = QString(70, QLatin1Char('n')) + QStringLiteral(" with more than 57 bytes");
    auto counted = addSection(longName, {{QStringLiteral("four words are here")}});
    counted->info = std::make_shared<infoClass>();
    // characterQuantity is not assigned in this test, yet it comes back as the text's size, 19.
    counted->info->markCounted(counted->text);
    counted->info->wordQuantity = 4;
    counted->info->paragraphQuantity = 1;
    // One sentence is deliberately given a count of 2, so a recount on loading would show in the
    // check below.
    counted->info->sentenceQuantity = 2;
    counted->info->pageQuantity = 1;
    addSection(QStringLiteral("Uncounted"), {{QStringLiteral("x")}});
    ASSERT_EQ(save("info.qvx"), "");
    EXPECT_TRUE(readFile("info.qvx").contains("<Info/></InfoStats>"));
    EXPECT_TRUE(readFile("info.qvx").contains("&#10;")) << "a long name's Base64 is broken into lines";

    ASSERT_EQ(load("info.qvx"), "");
    const auto &info = loaded->theText.at(1)->info;
    ASSERT_TRUE(info);
    EXPECT_EQ(info->characterQuantity, counted->text.size());
    EXPECT_EQ(info->wordQuantity, 4);
    EXPECT_EQ(info->sentenceQuantity, 2);
    EXPECT_EQ(info->pageQuantity, 1);
    EXPECT_FALSE(loaded->theText.at(2)->info);
}

TEST_F(StorageModelTest, SectionRecordsFindTheirSectionsInAnyOrder)
{
    // The records come as B, A, A, Nobody, C. A's first record has its name in Base64, its second
    // is plain with a count of 0, and Nobody matches no section and is passed over without an
    // error.
    const QByteArray data = "<SectionData><Section name=\"A\"><stylerun/>" + b64("abc") +
                            "</Section><Section name=\"B\"><stylerun/>" + b64("\U0001F600\U0001F600") +
                            "</Section><Section name=\"C\"/></SectionData>"
                            "<InfoStats><Info name=\"B\" characterquantity=\"2\" wordquantity=\"2\"/>"
                            "<Info b64=\"T\" name=\"" +
                            b64("A") +
                            "\" characterquantity=\"3\" wordquantity=\"1\"/>"
                            "<Info name=\"A\" characterquantity=\"0\"/>"
                            "<Info name=\"Nobody\" characterquantity=\"5\"/>"
                            "<Info name=\"C\" characterquantity=\"x\"/></InfoStats>";
    ASSERT_EQ(loadText(document13(data)), "");
    // B's two emoji are two characters in the file and four units here.
    ASSERT_TRUE(loaded->theText.at(2)->info);
    EXPECT_EQ(loaded->theText.at(2)->info->characterQuantity, 4);
    EXPECT_EQ(loaded->theText.at(2)->info->wordQuantity, 2);
    // The count of 2 has to be turned into 4 UTF-16 units, or the counts would look out of date
    // against the text.
    EXPECT_TRUE(loaded->theText.at(2)->info->countsAreCurrent(loaded->theText.at(2)->text));
    // A count of 0 has the section counted at once.
    ASSERT_TRUE(loaded->theText.at(1)->info);
    EXPECT_EQ(loaded->theText.at(1)->info->characterQuantity, 3);
    EXPECT_EQ(loaded->theText.at(1)->info->wordQuantity, 1);
    ASSERT_TRUE(loaded->theText.at(3)->info);
    // C's character count "x" is no number. The section still gets counts, and as it is empty they
    // hold 0 words.
    EXPECT_EQ(loaded->theText.at(3)->info->wordQuantity, 0);
}

TEST_F(StorageModelTest, TheRecordOfAnUncountedSectionIsNotTakenForANamelessSection)
{
    // Only a version 1.0 file brings a section without a name.
    const QByteArray data =
        "<root><Version product=\"Quovelle\" version=\"1.0\"/><SectionData>"
        "<Section><stylerun/>nameless text</Section>"
        "<Section name=\"Named\"><stylerun/>named</Section></SectionData>"
        "<InfoStats><Info characterquantity=\"13\" wordquantity=\"2\"/></InfoStats></root>";
    // The record has no name but does have counts, so it belongs to the section with the empty
    // name, whose text is 13 characters long.
    ASSERT_EQ(loadText(data), "");
    ASSERT_EQ(loaded->theText.at(1)->name, "");
    ASSERT_TRUE(loaded->theText.at(1)->info);
    EXPECT_FALSE(loaded->theText.at(2)->info);

    // Named has no counts and is written as a bare record. Read back, that record has no name
    // either, so it must not be matched to the section with the empty name and wipe its 2 words.
    ASSERT_EQ(save(QStringLiteral("again.qvx"), loaded.get()), "");
    EXPECT_TRUE(readFile("again.qvx").contains("<Info/></InfoStats>"));
    ASSERT_EQ(load(QStringLiteral("again.qvx")), "");
    ASSERT_TRUE(loaded->theText.at(1)->info) << "the named section's empty record reset the nameless one";
    EXPECT_EQ(loaded->theText.at(1)->info->wordQuantity, 2);
    EXPECT_FALSE(loaded->theText.at(2)->info);
}
