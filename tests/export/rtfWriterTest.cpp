// The RTF writer: styled text in, the exact RTF document out.
#include "core/GlobalsModule.h"
#include "export/RTFexporter.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"

#include <gtest/gtest.h>

namespace {

// Ends a line in the text given to the writer, which turns it into \par; the writer also puts bare
// ones between the parts of its output.
const QString kCR(QChar(13));

// The letters b, i and u in style may come in any order; rgb is 0xRRGGBB, so the default 0 is
// black.
StyleRun run(const QString &text, const QString &font, int size, const QString &style = {}, quint32 rgb = 0)
{
    StyleRun r;
    r.setText(text);
    r.setFont(font);
    r.setSize(size);
    r.setBold(style.contains(QLatin1Char('b')));
    r.setItalic(style.contains(QLatin1Char('i')));
    r.setUnderline(style.contains(QLatin1Char('u')));
    r.setTextColor(Color::FromInteger(rgb));
    return r;
}

StyledText styled(std::initializer_list<StyleRun> runs)
{
    StyledText s;
    for (const StyleRun &r : runs)
        s.AppendStyleRun(r);
    return s;
}

// The fixed part between the colour table and the first run. Sizes are in twips, 1440 to the inch:
// 12240 by 15840 is 8.5 by 11 inches.
const QString kHead = QStringLiteral("{\\stylesheet{\\sbasedon222\\snext Normal;}}\r"
                                     "\\paperw12240\\paperh15840\\margt1160\\margb1160\\margl1160\\margr1160"
                                     "\\widowctrl\\ftnbj\\ftnrestart\\ftnstart1\\pgnstart1\\deftab720\\sectd"
                                     "\\linemod0\\linex0\\cols1\\colsx0\r\\pard\\plain");

// The document around one or more runs in Geneva, black.
QString oneFontDocument(const QString &runLines)
{
    // The first closing brace ends the group of the last run, the second the document. The run
    // lines passed in must therefore leave their last group open.
    return QStringLiteral("{\\rtf0\\mac\\deff21\\uc1{\\fonttbl{\\f1 \\fnil Geneva;}}\r"
                          "{\\colortbl\\red0\\green0\\blue0;}\r") +
           kHead + runLines + QStringLiteral("}}");
}

class RtfWriterTest : public ::testing::Test
{
protected:
    // The tests change gAutoReduce, gDefaultFont and gDefaultSize, which would otherwise carry
    // over into the next test.
    void TearDown() override { resetGlobalsModule(); }
};

TEST_F(RtfWriterTest, WritesTheDocumentByteForByte)
{
    struct Case
    {
        const char *what;
        StyledText text;
        int autoReduce;
        QString expected;
    };
    // Fonts are numbered from 1 and colours from 0, both in order of first use, and a repeat takes
    // the earlier number. In the last case Times, Geneva, Times, Monaco become \f1, \f2, \f1, \f3.
    // \fs counts half points after the reduction is added: 12 gives 24, 12 - 2 gives 20, and 12 -
    // 12 is held at one point, \fs2. A run's group closes before its CR, except for the last run,
    // whose CR comes first.
    const Case cases[] = {
        {"two runs, two fonts, two colours",
         styled({run("Hello ", "Helvetica", 12, "b"), run("world", "Times", 14, "i", 0xFF0000)}), 0,
         QStringLiteral("{\\rtf0\\mac\\deff21\\uc1{\\fonttbl{\\f1 \\fnil Helvetica;}{\\f2 \\fnil Times;}}\r"
                        "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r") +
             kHead +
             QStringLiteral("\\pard\\ql{\\plain\\f1\\fs24\\cf0\\b Hello }\r"
                            "\\pard\\ql{\\plain\\f2\\fs28\\cf1\\i world\r}}")},
        {"no runs", StyledText(), 0,
         QStringLiteral("{\\rtf0\\mac\\deff21\\uc1{\\fonttbl}\r{\\colortbl}\r") + kHead +
             QStringLiteral("}")},
        {"one plain run", styled({run("text", "Geneva", 12)}), 0,
         oneFontDocument(QStringLiteral("\\pard\\ql{\\plain\\f1\\fs24\\cf0 text\r"))},
        {"smaller when printed", styled({run("x", "Geneva", 12)}), -2,
         oneFontDocument(QStringLiteral("\\pard\\ql{\\plain\\f1\\fs20\\cf0 x\r"))},
        {"larger when printed", styled({run("x", "Geneva", 12)}), 3,
         oneFontDocument(QStringLiteral("\\pard\\ql{\\plain\\f1\\fs30\\cf0 x\r"))},
        {"reduced below a point", styled({run("x", "Geneva", 12)}), -12,
         oneFontDocument(QStringLiteral("\\pard\\ql{\\plain\\f1\\fs2\\cf0 x\r"))},
        {"all three styles, in order", styled({run("x", "Geneva", 9, "uib")}), 0,
         oneFontDocument(QStringLiteral("\\pard\\ql{\\plain\\f1\\fs18\\cf0\\b\\i\\ul x\r"))},
        {"empty runs keep their place",
         styled({run("", "Geneva", 12), run("a", "Geneva", 12, "b"), run("", "Geneva", 12)}), 0,
         oneFontDocument(QStringLiteral("\\pard\\ql{\\plain\\f1\\fs24\\cf0 }\r"
                                        "\\pard\\ql{\\plain\\f1\\fs24\\cf0\\b a}\r"
                                        "\\pard\\ql{\\plain\\f1\\fs24\\cf0 \r"))},
        {"shared and later fonts and colours",
         styled({run("a", "Times", 12, {}, 0x0000FF), run("b", "Geneva", 12),
                 run("c", "Times", 12, {}, 0x0000FF), run("d", "Monaco", 10, {}, 0x102030)}),
         0,
         QStringLiteral(
             "{\\rtf0\\mac\\deff21\\uc1{\\fonttbl{\\f1 \\fnil Times;}{\\f2 \\fnil Geneva;}"
             "{\\f3 \\fnil Monaco;}}\r"
             "{\\colortbl\\red0\\green0\\blue255;\\red0\\green0\\blue0;\\red16\\green32\\blue48;}\r") +
             kHead +
             QStringLiteral("\\pard\\ql{\\plain\\f1\\fs24\\cf0 a}\r"
                            "\\pard\\ql{\\plain\\f2\\fs24\\cf1 b}\r"
                            "\\pard\\ql{\\plain\\f1\\fs24\\cf0 c}\r"
                            "\\pard\\ql{\\plain\\f3\\fs20\\cf2 d\r}}")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case, since the converter reads it from the global and not from an
        // argument.
        gAutoReduce = c.autoReduce;
        EXPECT_EQ(RTFexporter::convertToRTF(c.text.Text(), c.text), c.expected);
    }
}

TEST_F(RtfWriterTest, EscapesWhatRtfReservesAndEncodesEveryCharacter)
{
    struct Case
    {
        QString text;
        QString written;
    };
    const Case cases[] = {
        {QStringLiteral("a\\b{c}"), QStringLiteral("a\\\\b\\{c\\}")},
        {QStringLiteral("one") + kCR + QStringLiteral("two"), QStringLiteral("one\\par two")},
        {QStringLiteral("\t\n~"), QStringLiteral("\t\n~")},
        // The Unicode escape, signed 16-bit, then the Mac Roman code where
        // there is one...
        {QStringLiteral("\u00E9\u20AC\u2014\u00A0\u201C\u2019"),
         QStringLiteral("\\u233\\'8E\\u8364\\'DB\\u8212\\'D1\\u160\\'CA\\u8220\\'D2\\u8217\\'D5")},
        {QStringLiteral("\u00FF\u02C7"), QStringLiteral("\\u255\\'D8\\u711\\'FF")},
        // ...and a "?" after a blank where there is none.
        {QStringLiteral("\u0142\u4E2Dx\uFFFD"), QStringLiteral("\\u322 ?\\u20013 ?x\\u-3 ?")},
        {QString::fromUcs4(U"\U0001F600"), QStringLiteral("\\u-10179 ?\\u-8704 ?")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const StyledText text = styled({run(c.text, "Geneva", 12)});
        // The CR added here is the one the writer puts after the last run, not part of the text.
        EXPECT_EQ(RTFexporter::convertToRTF(text.Text(), text),
                  oneFontDocument(QStringLiteral("\\pard\\ql{\\plain\\f1\\fs24\\cf0 ") + c.written + kCR));
    }
}

TEST_F(RtfWriterTest, FontNamesCannotBreakTheFontTable)
{
    // A semicolon would end the font's entry early, so it becomes a blank; braces and the
    // backslash are escaped, and the two letters are encoded as in the text.
    const StyledText text = styled({run("x", QStringLiteral("A;B{c}\\\u00E9\u0142"), 12)});
    const QString rtf = RTFexporter::convertToRTF(text.Text(), text);
    EXPECT_TRUE(rtf.startsWith(QStringLiteral(
        "{\\rtf0\\mac\\deff21\\uc1{\\fonttbl{\\f1 \\fnil A B\\{c\\}\\\\\\u233\\'8E\\u322 ?;}}\r")))
        << rtf.toStdString();
}

TEST_F(RtfWriterTest, ARunWithoutFontOrSizeTakesTheDefaults)
{
    // The run below sets neither font nor size, so both globals must show in the output: Palatino
    // in the font table and 11 points as \fs22.
    gDefaultFont = QStringLiteral("Palatino");
    gDefaultSize = 11;
    StyleRun bare;
    bare.setText(QStringLiteral("x"));
    const StyledText text = styled({bare});
    const QString rtf = RTFexporter::convertToRTF(text.Text(), text);
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\f1 \\fnil Palatino;}"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\plain\\f1\\fs22\\cf0 x"))) << rtf.toStdString();
}

TEST_F(RtfWriterTest, ClassicRecordConversions)
{
    // Components are 16 bits wide and keep their high byte: 32767 / 256 gives 127 and 255 gives 0.
    // Negative values are the same bits read as signed, so -32768 stands for 32768 and gives 128,
    // and -256 for 65280 and gives 255.
    const std::pair<int, int> components[] = {{0, 0},        {255, 0},    {256, 1},  {32767, 127},
                                              {-32768, 128}, {-256, 255}, {-1, 255}, {65535, 255}};
    for (const auto &[component, expected] : components)
        EXPECT_EQ(RTFexporter::normalizeColor(component), expected) << component;
    // An empty name is expected for each of these numbers, 0 and -1 included.
    for (const int number : {0, 3, 21, -1})
        EXPECT_TRUE(RTFexporter::NumToFont2(number).isEmpty()) << number;
}

} // namespace
