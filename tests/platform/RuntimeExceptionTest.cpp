/*
 * Throws an XmlException and catches it as its base RuntimeException, checking that class name,
 * message, what() and line number all survive.
 */
#include "platform/RuntimeException.h"

#include <gtest/gtest.h>

TEST(RuntimeException, CarriesClassNameMessageAndLine)
{
    try {
        throw XmlException("mismatched tag", 7, "section");
    } catch (const RuntimeException &e) {
        EXPECT_EQ(e.ClassName(), "XmlException");
        EXPECT_EQ(e.Message(), "mismatched tag");
        EXPECT_STREQ(e.what(), "mismatched tag");
        EXPECT_EQ(dynamic_cast<const XmlException &>(e).Line(), 7);
    }
}
