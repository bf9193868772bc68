/*
 * Checks a Dictionary keyed by QVariant that remembers the order of insertion. Entries can be
 * reached by key or by position, and both views must agree after values are replaced, removed or
 * added again. Text keys ignore case, and asking for a missing key or position raises an
 * exception, except through Lookup, which returns its default.
 */
#include "platform/Dictionary.h"

#include "platform/Color.h"

#include <gtest/gtest.h>

namespace {

TEST(Dictionary, KeepsFirstInsertionOrderAndFirstSpelling)
{
    Dictionary d;
    d.setValue("Black", 1);
    d.setValue("Red", 2);
    // Finds the entry made as "Black": only the value changes, while the position and the first
    // spelling stay.
    d.setValue("BLACK", 3);
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Key(0).toString(), "Black");
    EXPECT_EQ(d.Key(1).toString(), "Red");
    EXPECT_EQ(d.Value("black").toInt(), 3);
    EXPECT_EQ(d.ValueAt(0).toInt(), 3);
    EXPECT_EQ(d.Keys(), QVariantList({"Black", "Red"}));
    EXPECT_EQ(d.Values(), QVariantList({3, 2}));
}

TEST(Dictionary, KeysAreTheSameByValueWithTextIgnoringCase)
{
    struct Case
    {
        const char *what;
        QVariant a, b;
        bool same;
    };
    // Numbers match across numeric types when their values are equal, but a number never matches
    // text, a bool or a colour here, not even 1 with "1" or black with 0.
    const Case cases[] = {
        {"text case", "BTW", "btw", true},
        {"accented case", QStringLiteral("\u00c9t\u00e9"), QStringLiteral("\u00e9T\u00c9"), true},
        {"other text", "btw", "btw ", false},
        {"int and double", 1, 1.0, true},
        {"int and long long", 7, qlonglong(7), true},
        {"fractions", 1.5, 1.5, true},
        {"fraction and whole", 1.5, 1, false},
        {"int and text", 1, "1", false},
        {"bool and int", true, 1, false},
        {"equal colours", RGB(1, 2, 3), RGB(1, 2, 3), true},
        {"other colours", RGB(1, 2, 3), RGB(1, 2, 4), false},
        {"black and zero", RGB(0, 0, 0), 0, false},
        {"nulls", QVariant(), QVariant(), true},
    };
    for (const Case &c : cases) {
        Dictionary d;
        d.setValue(c.a, "first");
        EXPECT_EQ(d.HasKey(c.b), c.same) << c.what;
        d.setValue(c.b, "second");
        EXPECT_EQ(d.Count(), c.same ? 1 : 2) << c.what;
        EXPECT_EQ(d.Value(c.a).toString(), c.same ? "second" : "first") << c.what;
    }
}

TEST(Dictionary, RemoveClosesTheGapAndKeepsLookupsRight)
{
    Dictionary d;
    for (const char *name : {"a", "b", "c", "d", "e"})
        d.setValue(name, QString(name).toUpper());
    // Removes "b", as case is ignored. "c" then moves from position 2 to 1 and "d" from 3 to 2, so
    // a lookup still using the old positions would return the wrong value.
    d.Remove("B");
    d.Remove("e");
    EXPECT_EQ(d.Keys(), QVariantList({"a", "c", "d"}));
    for (const char *name : {"a", "c", "d"})
        EXPECT_EQ(d.Value(name).toString(), QString(name).toUpper()) << name;
    EXPECT_FALSE(d.HasKey("b"));
    d.setValue("b", "again");
    // A key that was removed and set again counts as new and goes to the end, not back to its old
    // place.
    EXPECT_EQ(d.Key(3).toString(), "b");
    EXPECT_EQ(d.ValueAt(3).toString(), "again");
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_FALSE(d.HasKey("a"));
}

TEST(Dictionary, MissingKeysAndPositionsRaise)
{
    Dictionary d;
    d.setValue(RGB(255, 0, 0), "Red");
    EXPECT_EQ(d.Lookup(RGB(255, 0, 0), "none").toString(), "Red");
    EXPECT_EQ(d.Lookup(RGB(0, 255, 0), "none").toString(), "none");
    EXPECT_EQ(d.Key(0).value<Color>(), RGB(255, 0, 0));

    try {
        // "Red" is a value in this dictionary, not a key, so the lookup must fail.
        d.Value("Red");
        FAIL() << "no exception";
    } catch (const RuntimeException &e) {
        EXPECT_EQ(e.ClassName(), "KeyNotFoundException");
    }
    EXPECT_THROW(d.Remove(RGB(0, 0, 1)), KeyNotFoundException);
    EXPECT_THROW(d.Key(-1), OutOfBoundsException);
    EXPECT_THROW(d.Key(1), OutOfBoundsException);
    EXPECT_THROW(d.ValueAt(1), OutOfBoundsException);
    // The failed calls above must not have added or removed an entry.
    EXPECT_EQ(d.Count(), 1);
}

} // namespace
