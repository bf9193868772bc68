// The print records as they are made, and the print state the program
// starts with.
#include "core/appPreferences.h"
#include "core/docPrintingClass.h"
#include "core/GlobalsModule.h"
#include "core/MarginClass.h"
#include "core/PrintGlobals.h"
#include "printing/printJob.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>

namespace {

// Every array of a definition or line holds element 0 only, reading as
// nothing.
void expectBlank(const pSnippetClass &snippet)
{
    // List equality compares length as well as content, so a record that starts with no element,
    // or with two, fails here just as one whose element 0 holds something would.
    EXPECT_EQ(snippet.fontName, QStringList{QString()});
    EXPECT_EQ(snippet.fontSize, QList<int>{0});
    EXPECT_EQ(snippet.fontColor, QList<Color>{Color()});
    EXPECT_EQ(snippet.fontItalic, QList<bool>{false});
    EXPECT_EQ(snippet.fontBold, QList<bool>{false});
    EXPECT_EQ(snippet.fontUnderline, QList<bool>{false});
    EXPECT_EQ(snippet.s, QStringList{QString()});
    EXPECT_FALSE(snippet.line);
    EXPECT_EQ(snippet.lineWeight, 0);
}

} // namespace

TEST(PrintRecordsTest, NewRecordsHoldNothingYet)
{
    expectBlank(pSnippetClass());
    // The braces hold one null pointer: lines must start with a null element 0 rather than empty,
    // so that a line appended later lands at index 1.
    EXPECT_EQ(pLineClass().lines, (QList<std::shared_ptr<pSnippetClass>>{nullptr}));

    // A const object without an initializer compiles only if its class supplies a default
    // constructor or default member values. Taking those away from MarginClass breaks the build
    // here before any check runs.
    const MarginClass margins;
    EXPECT_EQ(margins.left, 0.0);
    EXPECT_EQ(margins.right, 0.0);
    EXPECT_EQ(margins.top, 0.0);
    EXPECT_EQ(margins.bottom, 0.0);

    // Whoever makes a document's print settings fills every field.
    const docPrintingClass print;
    EXPECT_EQ(print.autoResize, 0);
    EXPECT_FALSE(print.sectionsNewPage);
    EXPECT_EQ(print.lineSpacing, 0.0);
    EXPECT_EQ(print.leftMargin, 0);
    EXPECT_EQ(print.rightMargin, 0);
    EXPECT_EQ(print.topMargin, 0);
    EXPECT_EQ(print.bottomMargin, 0);
    EXPECT_FALSE(print.useHeader);
    EXPECT_FALSE(print.useFooter);
}

TEST(PrintRecordsTest, TheProgramStartsWithTheDefaultPairAndSettings)
{
    TempHome home;
    assignPreferenceDefaults();

    struct Case
    {
        const char *name;
        QString text;
        int size;
        bool bold;
        bool line;
    };
    // The loop pairs these rows with gHeadFoot by index, so the header must stay at 0 and the
    // footer at 1.
    const Case cases[] = {
        {"header", QStringLiteral("A Quovelle Document\tSection: #s\t#d at #t"), 9, false, true},
        {"footer", QStringLiteral("\t\tPage #p of ##"), 12, true, false},
    };
    // An assertion, not an expectation: the loop subscripts both elements, so a shorter list has
    // to end the test first.
    ASSERT_EQ(gHeadFoot.size(), 2);
    for (int k = 0; k < 2; ++k) {
        const Case &c = cases[k];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(gHeadFoot[k]);
        const pSnippetClass &d = *gHeadFoot[k];
        EXPECT_EQ(d.s, QStringList{c.text});
        EXPECT_EQ(d.fontName, QStringList{QStringLiteral("Geneva")});
        EXPECT_EQ(d.fontSize, QList<int>{c.size});
        EXPECT_EQ(d.fontColor, QList<Color>{RGB(0, 0, 0)});
        EXPECT_EQ(d.fontBold, QList<bool>{c.bold});
        EXPECT_EQ(d.fontItalic, QList<bool>{false});
        EXPECT_EQ(d.fontUnderline, QList<bool>{false});
        EXPECT_EQ(d.line, c.line);
        EXPECT_EQ(d.lineWeight, 1);

        // The working pair starts as two empty definitions of its own.
        ASSERT_TRUE(gPrintHeadFoot.value(k));
        // This compares the pointers, not the contents. If both lists shared one record, a change
        // to the working pair would also change the defaults. The value(k) above gives null for a
        // missing index, so the subscript here stays in range.
        EXPECT_NE(gPrintHeadFoot[k], gHeadFoot[k]);
        expectBlank(*gPrintHeadFoot[k]);
    }

    ASSERT_TRUE(gPrintMargins);
    EXPECT_EQ(gPrintMargins->left, 72.0);
    EXPECT_EQ(gPrintMargins->right, 72.0);
    EXPECT_EQ(gPrintMargins->top, 72.0);
    EXPECT_EQ(gPrintMargins->bottom, 72.0);
    EXPECT_EQ(gTheLeading, 1.2);
    EXPECT_EQ(gAutoReduce, 0);
    EXPECT_TRUE(gNewPageForSection);
    EXPECT_TRUE(gUseHeader);
    EXPECT_TRUE(gUseFooter);

    // The globals outlive the test body, so the resets come after the last check that reads them.
    resetPrintGlobals();
    resetGlobalsModule();
}
