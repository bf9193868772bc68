/*
 * Runs whole RTF documents through RtfParser into a RecordingRtfTarget and compares the text, the
 * states and the calls that arrive there. Tests that look at tables, styles or the stream position
 * also keep the parser and query it after the reading. Many checks find a state through the text
 * written under it, so the documents use short marker words or letters that occur once. The
 * expected strings also fix the rules for malformed input, such as surplus braces, missing braces
 * and oversized numbers.
 */
#include "export/RtfParser.h"
#include "export/RtfStylesheet.h"
#include "export/RtfTables.h"
#include "recordingRtfTarget.h"

#include "platform/BinaryStream.h"
#include "platform/CodePages.h"
#include "platform/FontAvailability.h"
#include "platform/ProgressBar.h"

#include <gtest/gtest.h>

namespace {

// Reads the document with a stop check that never stops, so no test waits
// for events.
RecordingRtfTarget parse(const QByteArray &rtf, RtfParser *parser = nullptr, bool keepStates = true)
{
    // Used when the caller passes no parser. A caller passes its own to inspect it afterwards, or
    // to set it up first; the stop check is replaced either way, so a test with its own stop check
    // must call Parse itself.
    RtfParser own;
    RtfParser &reader = parser ? *parser : own;
    reader.setStopCheck([] { return false; });
    RecordingRtfTarget target;
    target.keepStates = keepStates;
    reader.Parse(rtf, &target);
    return target;
}

QString text(const QByteArray &rtf)
{
    return parse(rtf).all;
}

// Spelled as a number because in the source it would look like an ordinary space.
const char16_t kNoBreakSpace = 0x00A0;

} // namespace

TEST(RtfParserTest, DeliversTheTextOfTheDocument)
{
    // Bare line ends in the file are dropped, but a backslash before one is a paragraph break. In
    // the \bin2 case the two bytes \} are data, so the brace after z is the one that closes the
    // group. In A}}B the first brace balances the document and the surplus one ends the reading
    // before B.
    const struct
    {
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"", QString()},
        {"{\\rtf1 Hi}", QStringLiteral("Hi")},
        {"{\\rtf1 a\r\nb\tc}", QStringLiteral("ab\tc")},
        {"{\\rtf1 a\\par b\\line c\\\r\nd}", QStringLiteral("a\rb\rc\rd")},
        {"{\\rtf1 a\\bin2 \\}z}", QStringLiteral("az")},
        {"{\\rtf1 A}}B", QStringLiteral("A")},
        {"{\\rtf1 \\{\\}\\\\}", QStringLiteral("{}\\")},
        {"{\\rtf1\\ansi caf\\'e9 caf\xe9}", QStringLiteral("café café")},
        {"{\\rtf1\\mac caf\\'8e caf\x8e}", QStringLiteral("café café")},
        {"{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         QStringLiteral("—–•‘’“”")},
        {"{\\rtf1 a\\tab b}", QStringLiteral("a b")},
        // Breaks keep words apart and special spaces and hyphens stay.
        {"{\\rtf1 a\\page b\\sect c\\column d\\row e}", QStringLiteral("a\rb\rc\rd\re")},
        {"{\\rtf1 a\\cell b}", QStringLiteral("a b")},
        {"{\\rtf1 non\\~breaking well\\_known soft\\-ly}",
         QStringLiteral("non") + QChar(kNoBreakSpace) + QStringLiteral("breaking well-known softly")},
        // A field's instructions go, its result stays.
        {"{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt the link}} now}",
         QStringLiteral("see the link now")},
        {"{\\rtf1 see {\\field{\\fldinst PAGE}{\\fldrslt 4}}}", QStringLiteral("see 4")},
        // Some writers mark the result ignorable; it is still the text.
        {"{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\*\r\n\\fldrslt{\\ul the link}}} now}",
         QStringLiteral("see the link now")},
        // Destinations that are no text.
        {"{\\rtf1{\\info{\\title T}{\\author A}}{\\header head}{\\footer foot}x{\\*\\bkmkstart b}y}",
         QStringLiteral("xy")},
        {"{\\rtf1 a{\\pict\\pngblip 89504e47}b{\\*\\shppict{\\pict 00}}c}", QStringLiteral("abc")},
        {"{\\rtf1 a{\\xe index}{\\tc toc}{\\object data}b}", QStringLiteral("ab")},
        {"{\\rtf1 x\\unknownword y}", QStringLiteral("xy")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(c.rtf), c.text) << c.rtf.constData();
}

TEST(RtfParserTest, UnicodeEscapesHonourTheSubstituteCountOfTheirGroup)
{
    const struct
    {
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"{\\rtf1 \\u8364?}", QStringLiteral("€")},
        {"{\\rtf1 a\\u8212- b \\u1055?x}", QStringLiteral("a— b Пx")},
        {"{\\rtf1 \\u8364\\'80x}", QStringLiteral("€x")},
        {"{\\rtf1 \\u8364\\'80\\'81x}", QStringLiteral("€Åx")},
        {"{\\rtf1\\uc0\\u8212 \\par x}", QStringLiteral("—\rx")},
        {"{\\rtf1\\uc2\\u8364\\'80\\'81x}", QStringLiteral("€x")},
        {"{\\rtf1\\uc2\\u8364 ab c}", QStringLiteral("€ c")},
        {"{\\rtf1\\uc2{\\uc0\\u8364 ab}\\u8364 abc}", QStringLiteral("€ab€c")},
        // Substitutes never reach past the end of their group.
        {"{\\rtf1\\uc3 {\\u8364?}x}", QStringLiteral("€x")},
        {"{\\rtf1\\uc3 \\u8364{\\b y}}", QStringLiteral("€y")},
        // Negative numbers, surrogate pairs, any code page.
        {"{\\rtf1 \\u-3908?}", QString(QChar(char16_t(0xF0BC)))},
        // U+FEFF is a character here, not a byte-order mark.
        {"{\\rtf1 a\\u65279?b \\u-257?}", QStringLiteral("a\uFEFFb \uFEFF")},
        {"{\\rtf1 \\u-10179?\\u-8704?}", QStringLiteral("😀")},
        {"{\\rtf1 \\u-10179?x}", QString(QChar(QChar::ReplacementCharacter)) + u'x'},
        {"{\\rtf1\\mac \\u233?}", QStringLiteral("é")},
        {"{\\rtf1\\ansi\\ansicpg1251 \\u1046?}", QStringLiteral("Ж")},
        {"{\\rtf1\\ansi\\ansicpg932 \\u20013?}", QStringLiteral("中")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(c.rtf), c.text) << c.rtf.constData();
}

TEST(RtfParserTest, OtherCodePagesDecodeThroughTheirDecoders)
{
    // The decoder is looked up by encoding number, not by code page: 1282 stands for 1251. Whether
    // one exists depends on the system, hence the skip.
    if (!CodePageDecoder::forEncoding(1282))
        GTEST_SKIP() << "no decoder for code page 1251 here";
    // One byte comes escaped and one raw, and both must go through the same decoder.
    EXPECT_EQ(text("{\\rtf1\\ansi\\ansicpg1251 \\'c0\xc1}"), QStringLiteral("АБ"));
}

// A lead byte has to wait for its trail byte across token borders, since either may be raw or
// escaped. The wait must end with the group, or the lead byte would swallow the first byte of
// later text. The escaped brace and backslash are the opposite case: right after a lead byte they
// are its second half, elsewhere they are plain characters.
TEST(RtfParserTest, DoubleByteCodePagesJoinLeadAndTrailBytes)
{
    // A decoder that takes bytes one at a time cannot form pairs, so its presence alone is not
    // enough to run this test.
    if (!CodePageDecoder::forEncoding(1056) || !CodePageDecoder::forEncoding(1056)->isDoubleByte())
        GTEST_SKIP() << "no decoder for code page 932 here";
    EXPECT_EQ(text("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2a}"), QStringLiteral("あいa"));
    // The literal is split because a hex escape takes all hex digits that follow it; \xa0b in one
    // piece would be read as a single number.
    EXPECT_EQ(text("{\\rtf1\\ansi\\ansicpg932 \x82\xa0"
                   "b}"),
              QStringLiteral("あb"));
    // A font's character set chooses the code page too.
    EXPECT_EQ(text("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset136 MingLiU;}}\\f0 \\'a4\\'a4}"),
              QStringLiteral("中"));
    // A lead byte that gets no trail byte is not joined to later text.
    const QString lone = text("{\\rtf1\\ansi\\ansicpg932 \\'82}x");
    // The x stands behind the brace that balances the document and is still delivered, because
    // only a surplus brace ends the reading.
    EXPECT_TRUE(lone.endsWith(u'x'));
    EXPECT_FALSE(lone.contains(QStringLiteral("あ")));
    // Not even to a byte that would pair with it.
    EXPECT_EQ(text("{\\rtf1\\ansi\\ansicpg932 {\\'93}x}"), QStringLiteral("\uFFFDx"));
    // A trail byte that is a brace or a backslash comes escaped.
    EXPECT_EQ(text("{\\rtf1\\ansi\\ansicpg932 \x95\\\\\\'83\\\\\\'96\\{ \\{\\\\}"),
              QStringLiteral("表ソ本 {\\"));
}

TEST(RtfParserTest, FormattingStaysInsideItsGroup)
{
    // Each document but the first nests another group inside the bold one: a skipped destination,
    // a field or a table. These are handled in different ways, and each must leave the stack of
    // saved states balanced, or the brace after "bold" would restore the wrong one.
    const QByteArray documents[] = {
        "{\\rtf1 {\\b bold} plain}",
        "{\\rtf1 {\\b bold{\\*\\bkmkstart a}{\\*\\bkmkend a}} plain}",
        "{\\rtf1 {\\b bold{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}} plain}",
        "{\\rtf1 {\\b bold{\\header h}} plain}",
        "{\\rtf1 {\\b bold{\\info{\\title t}}} plain}",
        "{\\rtf1 {\\b bold{\\pict 00}} plain}",
        "{\\rtf1 {\\b bold{\\stylesheet{\\s1 Normal;}}} plain}",
        "{\\rtf1 {\\b bold{\\colortbl;\\red1\\green2\\blue3;}} plain}",
    };
    for (const QByteArray &rtf : documents) {
        const RecordingRtfTarget target = parse(rtf);
        // Also shows that the word arrived, since stateOf returns a default state, which is not
        // bold, for text it cannot find.
        EXPECT_TRUE(target.stateOf(QStringLiteral("bold")).bold) << rtf.constData();
        EXPECT_FALSE(target.stateOf(QStringLiteral("plain")).bold) << rtf.constData();
        EXPECT_EQ(target.postprocessed, 1);
    }
    // The state a table's group pushed is gone with its group, so a surplus
    // closing brace ends the document.
    EXPECT_EQ(text("{\\rtf1{\\fonttbl{\\f0 Times;}}A}}B"), QStringLiteral("A"));
}

TEST(RtfParserTest, CharacterWordsSetTheState)
{
    const struct
    {
        const char *words;
        std::function<bool(const RtfState &)> holds;
    } cases[] = {
        {"\\b", [](const RtfState &s) { return s.bold; }},
        {"\\b\\b0", [](const RtfState &s) { return !s.bold; }},
        {"\\b2", [](const RtfState &s) { return !s.bold; }},
        {"\\i\\ul\\caps\\smcaps\\outl\\shad",
         [](const RtfState &s) {
             return s.italic && s.underline && s.capitals && s.smallcapitals && s.outline && s.shadow;
         }},
        {"\\uldb0", [](const RtfState &s) { return s.underline; }},
        {"\\ul\\ulnone", [](const RtfState &s) { return !s.underline; }},
        {"\\fs", [](const RtfState &s) { return s.textsize == 0.5; }},
        {"\\fs25", [](const RtfState &s) { return s.textsize == 12.5; }},
        {"\\expnd-2", [](const RtfState &s) { return s.expanded == -0.5; }},
        {"\\qc", [](const RtfState &s) { return s.alignment == 2; }},
        {"\\qr", [](const RtfState &s) { return s.alignment == 3; }},
        {"\\qj", [](const RtfState &s) { return s.alignment == 4; }},
        {"\\qc\\pard", [](const RtfState &s) { return s.alignment == 1; }},
        {"\\b\\i\\fs30\\plain", [](const RtfState &s) { return !s.bold && !s.italic && s.textsize == 15.0; }},
        {"\\f1\\cf1", [](const RtfState &s) { return s.font == u"System" && s.foregroundcolor == Color(); }},
    };
    for (const auto &c : cases) {
        // The space ends the last word and is not text, so x is the first thing written after all
        // the words took effect.
        const RecordingRtfTarget target = parse(QByteArray("{\\rtf1 ") + c.words + " x}");
        EXPECT_TRUE(c.holds(target.stateOf(QStringLiteral("x")))) << c.words;
    }
}

TEST(RtfParserTest, EveryWordHandsOverOneStateAfterItsText)
{
    // The text before a word must be written before that word's state is handed over, or it would
    // appear with formatting that starts after it.
    RecordingRtfTarget target = parse("{\\rtf1\\b\\i x\\par}");
    // rtf, b, i, par and the closing brace.
    EXPECT_EQ(target.states.size(), 5u);
    // The break from \par joins the x before it in a single write, so text is gathered and not
    // sent character by character.
    EXPECT_EQ(target.writes, (std::vector<QString>{QStringLiteral("x\r")}));
    EXPECT_EQ(target.preprocessed, 1);
    EXPECT_EQ(target.postprocessed, 1);

    // Words inside the style entry are recorded and hand over nothing while the table is read.
    // They count only when \s1 replays them: 1 + 1 + 4 + 1 + 1 = 8.
    target = parse("{\\rtf1{\\stylesheet{\\s1\\b\\i\\fs20\\cf1 Heading;}}\\s1 x}");
    // rtf, stylesheet, four replayed words, s, closing brace.
    EXPECT_EQ(target.states.size(), 8u);

    // Calls Parse directly because parse() makes its own target, which accepts. When Preprocess
    // returns false the target gets no state, no text and no Postprocess call.
    RtfParser parser;
    RecordingRtfTarget refusing;
    refusing.accept = false;
    parser.Parse(QByteArray("{\\rtf1 x}"), &refusing);
    EXPECT_TRUE(refusing.states.empty() && refusing.writes.empty());
    EXPECT_EQ(refusing.postprocessed, 0);
}

TEST(RtfParserTest, TablesGiveFontsColoursAndCodePages)
{
    // This list outlives the test, so the last line empties it for the tests that follow.
    setInstalledFontsForTesting({QStringLiteral("Times"), QStringLiteral("Courier")});
    const QByteArray fonts = "{\\fonttbl{\\f0\\fcharset0 Times;}{\\f1\\fcharset77 Courier;}}";
    const QByteArray colours = "{\\colortbl;\\red255\\green0\\blue0;}";

    // The default font is the font of the text after the table.
    EXPECT_EQ(parse("{\\rtf1\\deff1" + fonts + " x}").stateOf(QStringLiteral("x")).font,
              QStringLiteral("Courier"));
    // The default font is settled when the font table closes. A \deff1 behind the table comes too
    // late, and x keeps font 0.
    EXPECT_EQ(parse("{\\rtf1" + fonts + "\\deff1 x}").stateOf(QStringLiteral("x")).font,
              QStringLiteral("Times"));

    // The same letter is written in two encodings. Font 0 has character set 0, where E9 is é,
    // although the document says \mac, where E9 would be È; font 1 has character set 77, which is
    // Mac Roman, where 8E is é. The colour table opens with an empty entry, so colour 0 is the
    // default colour and red is number 1.
    RecordingRtfTarget target = parse("{\\rtf1\\mac" + fonts + colours + "\\f0\\cf1 r\\'e9\\f1\\cf0 k\\'8e}");
    EXPECT_EQ(target.all, QStringLiteral("réké"));
    EXPECT_EQ(target.stateOf(QStringLiteral("r")).foregroundcolor, RGB(255, 0, 0));
    EXPECT_EQ(target.stateOf(QStringLiteral("r")).font, QStringLiteral("Times"));
    EXPECT_EQ(target.stateOf(QStringLiteral("k")).foregroundcolor, Color());
    EXPECT_EQ(target.stateOf(QStringLiteral("k")).font, QStringLiteral("Courier"));

    // Our own writer's table names colour 0 first.
    EXPECT_EQ(parse("{\\rtf1{\\colortbl\\red0\\green0\\blue255;}\\cf0 b}")
                  .stateOf(QStringLiteral("b"))
                  .foregroundcolor,
              RGB(0, 0, 255));
    // A document that ends inside its font table sets no default font.
    RtfParser parser;
    // The entry for Times is closed but the table is not, and the parser takes over a font table
    // only at its closing brace.
    parse("{\\rtf1{\\fonttbl{\\f0 Times;}", &parser);
    EXPECT_EQ(parser.fonttable(), nullptr);
    EXPECT_EQ(parser.currentState().font, QStringLiteral("System"));
    setInstalledFontsForTesting({});
}

TEST(RtfParserTest, StylesheetEntriesRecordTheirWords)
{
    RtfParser parser;
    // The second \stylesheet group adds to the list and does not replace it: five entries from the
    // first and one from the second.
    parse("{\\rtf1\\ansi{\\stylesheet{\\sbasedon222\\snext Normal;}\r\n{\\s1\\sbasedon0\\snext1 heading 1;}"
          "{\\s2\\cf2\\fs24\\b\\sbasedon1 Title;}{\\*\\cs10 \\additive Default Paragraph Font;}"
          "{\\s3{\\*\\keycode \\shift F5}Heading;}}{\\stylesheet{\\s4 Titre \\'e9l\\'e9gant;}}}",
          &parser);
    const auto &sheets = parser.stylesheets();
    ASSERT_EQ(sheets.size(), 6u);
    // This entry has no \s word, and 222 is the id an entry gets in that case.
    EXPECT_EQ(sheets[0]->id, 222);
    EXPECT_EQ(sheets[0]->sbasedon, 222);
    // \snext stands here without a number, which the tokenizer reads as 1.
    EXPECT_EQ(sheets[0]->snext, 1);
    EXPECT_EQ(sheets[0]->label, QStringLiteral("Normal"));
    // \sbasedon and \snext go into their own fields and must stay out of the replayed words.
    EXPECT_TRUE(sheets[0]->commands.empty());
    EXPECT_EQ(sheets[1]->id, 1);
    EXPECT_EQ(sheets[1]->sbasedon, 0);
    EXPECT_EQ(sheets[1]->label, QStringLiteral("heading 1"));
    // The two lists run in parallel: commands[i] takes parameters[i], and \b without a number is
    // stored with 1.
    EXPECT_EQ(sheets[2]->commands, (std::vector<QByteArray>{"cf", "fs", "b"}));
    EXPECT_EQ(sheets[2]->parameters, (std::vector<qint32>{2, 24, 1}));
    EXPECT_EQ(sheets[2]->label, QStringLiteral("Title"));
    // The character style sits in an ignorable group, so its number and name are not read, but it
    // still takes a place in the list.
    EXPECT_EQ(sheets[3]->id, 222);
    EXPECT_TRUE(sheets[3]->label.isEmpty());
    // The \keycode group inside the entry is skipped, and the name continues behind it.
    EXPECT_EQ(sheets[4]->label, QStringLiteral("Heading"));
    EXPECT_TRUE(sheets[4]->commands.empty());
    // Escapes join the name, so selecting the style writes nothing.
    EXPECT_EQ(sheets[5]->label, QStringLiteral("Titre élégant"));
    EXPECT_TRUE(sheets[5]->commands.empty());
}

TEST(RtfParserTest, StylesApplyTheirBasesFirstAndEndAtALoop)
{
    // Holds the awkward cases: number 3 defined twice, 5 based on itself, and 6 and 7 based on
    // each other.
    const QByteArray chain =
        "{\\stylesheet{\\s1\\b\\fs20 One;}{\\s2\\fs30\\sbasedon1 Two;}{\\s3\\i\\sbasedon2 Three;}"
        "{\\s3\\ul Again;}{\\s5\\fs10\\sbasedon5 Self;}"
        "{\\s6\\fs12\\sbasedon7 Six;}{\\s7\\fs14\\sbasedon6 Seven;}}";
    // Each selection has its own group, so it starts from the default state and not from the style
    // before it.
    const RecordingRtfTarget target =
        parse("{\\rtf1" + chain + "{\\s3 a}{\\s5 b}{\\s6 c}{\\s7 d}{\\s9 e}{\\s2\\s1 f}}");
    const RtfState a = target.stateOf(QStringLiteral("a"));
    // Bold comes from style 1 by way of 2, italic from 3 itself. No underline means the first of
    // the two entries numbered 3 is used.
    EXPECT_TRUE(a.bold && a.italic && !a.underline);
    // Bases go first: style 1 sets \fs20, then style 2 sets \fs30, which wins and gives 15. In the
    // other order the text would be 10.
    EXPECT_EQ(a.textsize, 15.0);
    EXPECT_EQ(target.stateOf(QStringLiteral("b")).textsize, 5.0);
    // 6 and 7 are based on each other: the chain stops at the first style
    // met twice, and the selected one still wins.
    EXPECT_EQ(target.stateOf(QStringLiteral("c")).textsize, 6.0);
    EXPECT_EQ(target.stateOf(QStringLiteral("d")).textsize, 7.0);
    // No style 9 exists, so selecting it leaves the starting size of 12.
    EXPECT_EQ(target.stateOf(QStringLiteral("e")).textsize, 12.0);
    // \s2 sets 15 and \s1 then sets 10: a later selection is applied on top of the earlier one.
    EXPECT_EQ(target.stateOf(QStringLiteral("f")).textsize, 10.0);
    EXPECT_EQ(target.all, QStringLiteral("abcdef"));
}

TEST(RtfParserTest, HostileDocumentsEndAndStayBounded)
{
    // At this depth, a parser that called itself for each brace could run out of stack.
    const QByteArray deep = "{\\rtf1 " + QByteArray(50000, '{') + "\\b x" + QByteArray(50000, '}') + " y}";
    RtfParser parser;
    const RecordingRtfTarget target = parse(deep, &parser);
    EXPECT_EQ(target.all, QStringLiteral("x y"));
    EXPECT_TRUE(target.stateOf(QStringLiteral("x")).bold);
    EXPECT_FALSE(target.stateOf(QStringLiteral("y")).bold);

    // A long style selected again and again costs a bounded number of words.
    QByteArray selections;
    // 20000 selections of a 1000-word style would replay 20 million words. The parser has to cut
    // this short and still deliver the text behind it.
    for (int i = 0; i < 20000; ++i)
        selections += "\\s1";
    QByteArray words;
    for (int i = 0; i < 1000; ++i)
        words += "\\b";
    const RecordingRtfTarget replayed =
        parse("{\\rtf1{\\stylesheet{\\s1" + words + " A;}}" + selections + " x}");
    EXPECT_EQ(replayed.all, QStringLiteral("x"));
    EXPECT_LT(replayed.states.size(), 10000000u);

    // Position plus this length does not fit in 32 bits, so an end worked out in that width would
    // wrap. The data must stop at the end of the input instead.
    EXPECT_EQ(text("{\\rtf1 a\\bin2147483647 b}"), QStringLiteral("a"));
    // A backslash as the last byte yields an empty word, and the text gathered before it is still
    // written.
    EXPECT_EQ(text("{\\rtf1 a\\"), QStringLiteral("a"));
}

TEST(RtfParserTest, ReportsProgressAndStopsWhenAsked)
{
    ProgressBar bar(nullptr);
    // The bar is shared by the readings below, so it goes back to 0 before each one, while the
    // parser is new every time.
    const auto readWithBar = [&bar](const QByteArray &rtf) {
        RtfParser parser;
        parser.SetProgressBar(&bar);
        bar.setValue(0);
        parse(rtf, &parser);
        return bar.Value();
    };
    // The frame around the letters is 8 bytes, so this document has 88. One step is a hundredth of
    // the length in whole bytes; below 100 bytes that is 0, and the bar does not move. 10000 bytes
    // give steps of 100 bytes and end at 100, while 150 bytes give steps of 1.
    EXPECT_EQ(readWithBar("{\\rtf1 " + QByteArray(80, 'a') + "}"), 0);
    EXPECT_EQ(bar.Maximum(), 100);
    EXPECT_EQ(readWithBar("{\\rtf1 " + QByteArray(10000 - 8, 'a') + "}"), 100);
    // An interval of one byte lets the value pass the maximum.
    EXPECT_EQ(readWithBar("{\\rtf1 " + QByteArray(150 - 8, 'a') + "}"), 150);

    RtfParser parser;
    int polls = 0;
    // Set on the parser directly, since parse() would put its own check in place. The second poll
    // asks for the stop.
    parser.setStopCheck([&polls] { return ++polls == 2; });
    RecordingRtfTarget target;
    parser.Parse("{\\rtf1\\b " + QByteArray(100000, 'a') + "}", &target);
    EXPECT_EQ(polls, 2);
    // The check is polled once per kStopPollBytes bytes, so the second poll comes after two such
    // blocks. The 9 bytes before the first letter, "{\rtf1\b ", are not text.
    EXPECT_EQ(target.all.size(), 2 * RtfParser::kStopPollBytes - 9);
    // A stopped reading still writes the text it has gathered, with its state, and closes the
    // target as a finished one does.
    EXPECT_TRUE(target.stateOf(QStringLiteral("a")).bold);
    EXPECT_EQ(target.postprocessed, 1);
}

TEST(RtfParserTest, ReadsAStreamFromItsPositionAndLeavesItBehindTheLastByteRead)
{
    BinaryStream stream(QByteArray("junk{\\rtf1 A}}B"));
    stream.setPosition(4);
    RtfParser parser;
    parser.setStopCheck([] { return false; });
    RecordingRtfTarget target;
    parser.Parse(stream, &target);
    EXPECT_EQ(target.all, QStringLiteral("A"));
    // The document begins at 4 and its surplus brace is byte 13, so the stream stands at 14, on
    // the B. The parser must not leave it further on, even if it read ahead.
    EXPECT_EQ(stream.Position(), 14);
    EXPECT_EQ(parser.rtfversion(), 1);
}
