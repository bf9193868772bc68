// The sections read into a window: the list shows the names the reader made
// unique. Their reading into a bare model is in model/sectionsElementTest.cpp.
#include "storageFixture.h"

#include "core/infoClass.h"
#include "platform/Base64.h"

namespace {

QByteArray b64(const QString &text)
{
    return EncodeBase64(text.toUtf8()).toUtf8();
}

QByteArray sections(const QByteArray &inside)
{
    return "<SectionData>" + inside + "</SectionData>";
}

} // namespace

// The list shows each section under the unique name the reader gave it.
TEST_F(StorageTest, RepeatedSectionNamesAreMadeUniqueAndKeepTheirOwnCounts)
{
    const QByteArray data =
        sections("<Section name=\"Chapter\">" + b64("one") + "</Section><Section name=\"chapter\">" +
                 b64("two two") + "</Section><Section name=\"Chapter\">" + b64("three three three") +
                 "</Section>") +
        "<InfoStats><Info b64=\"T\" name=\"" + b64("Chapter") +
        "\" characterquantity=\"3\" wordquantity=\"1\"/><Info b64=\"T\" name=\"" + b64("Chapter") +
        "\" characterquantity=\"17\" wordquantity=\"3\"/><Info name=\"chapter\" characterquantity=\"7\" "
        "wordquantity=\"2\"/></InfoStats><Misc savesectionrange=\"2&#9;3\"/>";
    ASSERT_EQ(loadText(document13(data)), "");
    ASSERT_EQ(loaded->theText.size(), 4);
    const QStringList expected{"Chapter", "chapter 1", "Chapter 2"};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(loaded->theText.at(i)->name, expected.at(i - 1));
        EXPECT_EQ(loaded->topicsList->Cell(i - 1, 0), expected.at(i - 1));
        ASSERT_TRUE(loaded->theText.at(i)->info) << i;
        EXPECT_EQ(loaded->theText.at(i)->info->wordQuantity, i);
    }
    EXPECT_EQ(loaded->theSectionRange, "chapter 1\tChapter 2");
}
