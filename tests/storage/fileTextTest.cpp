/*
 * Checks the three text passes over a document's XML on plain strings, without a window or a file:
 * removing forbidden controls, turning one form of character reference into a line end, and
 * breaking lines before the main tags.
 */
#include "storage/fileModule.h"

#include <gtest/gtest.h>

TEST(FileText, StrippingRemovesOnlyTheControlsXmlCannotHold)
{
    struct Case
    {
        QByteArray in;
        QByteArray out;
    };
    // The length is given where a zero byte is inside, as the literal would end there. Bytes from
    // 0x20 up stay, even where they form no valid UTF-8.
    const Case cases[] = {
        {"", ""},
        {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
        {QByteArray("a\0b", 3), "ab"},
        {"\x01x\x1b"
         "y\x1f",
         "xy"},
        {"del\x7f stays", "del\x7f stays"},
        {"\xC3\xA9 and \xF0\x9F\x98\x80", "\xC3\xA9 and \xF0\x9F\x98\x80"},
        // Past the first eight bytes, among line ends, and in a short tail.
        {"clean\n\tline\r\n words then\x02 one\r", "clean\n\tline\r\n words then one\r"},
        {"sixteen bytes ok\x1f", "sixteen bytes ok"},
        {"  \x20\x9f\xa0 \xC3\xA9\x7f\xff \xC3\xA9\x80 ", "  \x20\x9f\xa0 \xC3\xA9\x7f\xff \xC3\xA9\x80 "},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(stripBadXMLChars(c.in), c.out);
        // The QString overload must agree with the one for bytes.
        EXPECT_EQ(stripBadXMLChars(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

TEST(FileText, OnlyTheLeadingZeroFormOfTheReturnReferenceBecomesALineEnd)
{
    struct Case
    {
        QByteArray in;
        QByteArray out;
    };
    // Other spellings are left for the XML parser, and a reference cut off at the end stays as it
    // is.
    const Case cases[] = {
        {"", ""},
        {"a&#013;&#013;b", "a\n\nb"},
        {"&#13; &#xD; &#0013;", "&#13; &#xD; &#0013;"},
        {"&&#013;&#01", "&\n&#01"},
        {"text &amp; more &#01", "text &amp; more &#01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(convertXML2Entity(c.in), c.out);
}

TEST(FileText, PrettyPrintingPutsALineEndBeforeEachMainTag)
{
    struct Case
    {
        QByteArray in;
        QByteArray out;
    };
    // A section tag without attributes gets no line end before it.
    const Case cases[] = {
        {"", ""},
        {"no markers", "no markers"},
        {"<root><Version/><Misc/></root>", "\n<root>\n<Version/>\n<Misc/></root>"},
        {"<SectionData><Section b=\"1\">x</Section><Section>y</Section></SectionData>",
         "\n<SectionData>\n<Section b=\"1\">x\n</Section><Section>y\n</Section></SectionData>"},
        {"<Stylesheets/><PrintPrefs/><HeaderFooterInfo/><InfoStats/>",
         "\n<Stylesheets/>\n<PrintPrefs/>\n<HeaderFooterInfo/>\n<InfoStats/>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(prettyXML(c.in), c.out) << c.in.constData();
    // Not repeatable: a second pass adds another line end.
    EXPECT_EQ(prettyXML(prettyXML("<Misc/>")), "\n\n<Misc/>");
}
