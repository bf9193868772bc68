/*
 * Checks that duplicating a TextClass or an infoClass gives an object that can be edited without
 * touching the source, and that infoClass can tell when its counts no longer fit a text.
 * duplicate() makes new StyledText, infoClass and Date objects instead of sharing the pointers, so
 * the tests change the copy and then read the source. markCounted() takes in a text that
 * countsAreCurrent() later compares with the one it is given.
 */
#include "core/TextClass.h"
#include "core/infoClass.h"
#include "platform/Date.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<TextClass> section()
{
    // None of the values set here is zero or empty, so a member left at such a default in the copy
    // shows up in the checks.
    auto record = std::make_shared<TextClass>();
    record->name = QStringLiteral("Chapter One");
    record->text = QStringLiteral("It was dark.");
    record->selStart = 3;
    record->selLength = 4;
    record->scrollPosition = 7;
    record->bgColor = RGB(200, 0, 0);
    record->sText = std::make_shared<StyledText>();
    StyleRun run;
    run.setText(record->text);
    run.setFont(QStringLiteral("Geneva"));
    record->sText->AppendStyleRun(run);
    record->info = std::make_shared<infoClass>();
    record->info->wordQuantity = 3;
    record->info->author = QStringLiteral("Ann");
    record->info->modified = std::make_shared<Date>(2020, 5, 6, 7, 8, 9);
    return record;
}

TEST(TextClass, DuplicateSharesNothingMutable)
{
    auto source = section();
    auto copy = source->duplicate();
    EXPECT_EQ(copy->name, source->name);
    EXPECT_EQ(copy->text, source->text);
    EXPECT_EQ(copy->selStart, 3);
    EXPECT_EQ(copy->selLength, 4);
    EXPECT_EQ(copy->scrollPosition, 7);
    EXPECT_EQ(copy->bgColor, source->bgColor);
    // This compares the pointers and the next line the contents. Equal contents prove nothing
    // about copying while both records could still point to one object.
    ASSERT_NE(copy->sText, source->sText);
    EXPECT_EQ(*copy->sText, *source->sText);
    ASSERT_NE(copy->info, source->info);
    EXPECT_EQ(copy->info->wordQuantity, 3);
    EXPECT_EQ(copy->info->author, QStringLiteral("Ann"));

    copy->name = QStringLiteral("Copy");
    copy->selStart = 0;
    copy->sText->setBold(0, 2, true);
    copy->info->wordQuantity = 99;
    // The date hangs two pointers below the record. If infoClass copied only the pointer, the
    // source's year would turn to 1999 as well.
    copy->info->modified->setYear(1999);
    EXPECT_EQ(source->name, QStringLiteral("Chapter One"));
    EXPECT_EQ(source->selStart, 3);
    EXPECT_FALSE(source->sText->StyleRun(0).Bold());
    EXPECT_EQ(source->info->wordQuantity, 3);
    EXPECT_EQ(source->info->modified->Year(), 2020);
}

TEST(TextClass, DuplicateOfNilPartsGivesFreshEmptyOnes)
{
    TextClass bare;
    auto copy = bare.duplicate();
    // A copy has both parts even when the source had none, but the dates inside the new info stay
    // nil.
    ASSERT_NE(copy->info, nullptr);
    ASSERT_NE(copy->sText, nullptr);
    EXPECT_EQ(copy->sText->Length(), 0);
    EXPECT_EQ(copy->info->characterQuantity, 0);
    EXPECT_TRUE(copy->info->description.isEmpty());
    EXPECT_EQ(copy->info->created, nullptr);
    EXPECT_EQ(copy->info->modified, nullptr);
}

TEST(TextClass, StoredStyledTextIsACopyAndPlainTextComesInPlainStyles)
{
    auto styled = section();
    StyledText copy = styled->storedStyledText();
    EXPECT_EQ(copy, *styled->sText);
    copy.setBold(0, 2, true);
    EXPECT_FALSE(styled->sText->StyleRun(0).Bold());

    TextClass plain;
    // The character written as an escape takes two QChars, so this also shows that a surrogate
    // pair passes through unharmed and doesn't split the text into two runs.
    plain.text = QStringLiteral("Dark \U0001F319 night.");
    const StyledText fromPlain = plain.storedStyledText();
    EXPECT_EQ(fromPlain.Text(), plain.text);
    ASSERT_EQ(fromPlain.StyleRunCount(), 1);
    EXPECT_TRUE(fromPlain.StyleRun(0).sameStyle(StyleRun()));
}

TEST(infoClass, DuplicateKeepsANilDateNilAndCopiesASetOne)
{
    infoClass info;
    info.modified = std::make_shared<Date>(2021, 1, 2, 3, 4, 5);
    auto copy = info.duplicate();
    EXPECT_EQ(copy->created, nullptr);
    ASSERT_NE(copy->modified, info.modified);
    EXPECT_EQ(copy->modified->TotalSeconds(), info.modified->TotalSeconds());
}

TEST(infoClass, CountsGoStaleOnEveryTextChange)
{
    struct Case
    {
        const char *edited;
        bool current;
    };
    // The second row is 12 characters long like the counted text, so a check of the length alone
    // would accept it.
    const Case cases[] = {
        {"It was dark.", true},  {"It was dirk.", false}, // same length, other text
        {"It was dark!", false}, {"It was dark. ", false}, {"", false},
    };
    infoClass info;
    info.markCounted(QStringLiteral("It was dark."));
    EXPECT_EQ(info.characterQuantity, 12);
    for (const Case &c : cases)
        EXPECT_EQ(info.countsAreCurrent(QString::fromUtf8(c.edited)), c.current) << c.edited;

    // The fingerprint travels with a duplicate, so the copy's counts hold as long.
    auto copy = info.duplicate();
    EXPECT_TRUE(copy->countsAreCurrent(QStringLiteral("It was dark.")));
    EXPECT_FALSE(copy->countsAreCurrent(QStringLiteral("It was dirk.")));
}

TEST(infoClass, CountsFromAFileHoldWhileTheLengthAgrees)
{
    // A document stores only the counts: until they are made again here, the
    // length is all there is to go by.
    infoClass info;
    // markCounted() is not called here, so there is no text to compare with, only the count of 5.
    info.characterQuantity = 5;
    EXPECT_TRUE(info.countsAreCurrent(QStringLiteral("abcde")));
    EXPECT_FALSE(info.countsAreCurrent(QStringLiteral("abcd")));
}

} // namespace
