/*
 * Checks an XML reader and writer from the outside: text goes in through `LoadXml` as a string or
 * as bytes, is read through node handles, and comes back through `ToString`. Many tests write a
 * document, load the result and compare, so reader and writer must agree on escaping, line ends
 * and dropped characters. Others fix the errors, which carry a line and a node name, and the
 * limits against hostile or very deep input. Handles share the tree they point into and must stay
 * usable after their document is reloaded, replaced or destroyed.
 */
#include "platform/XmlDocument.h"
#include "platform/RuntimeException.h"

#include <gtest/gtest.h>

namespace {

// Callers take nodes straight from the returned temporary, as in `parsed(...).DocumentElement()`,
// so a node handle must keep its tree alive by itself.
XmlDocument parsed(const QString &text)
{
    XmlDocument doc;
    doc.LoadXml(text);
    return doc;
}

// A document nesting `depth` elements named "e".
QString nested(int depth)
{
    return QString("<e>").repeated(depth) + QString("</e>").repeated(depth);
}

// Each of the nine levels names the one before it ten times, so `&lol9;` would grow to 10^9 copies
// of "lol", about 3 GB from less than a kilobyte of input.
QByteArray billionLaughs()
{
    QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol0 \"lol\">";
    for (int i = 1; i <= 9; ++i)
        bomb += "<!ENTITY lol" + QByteArray::number(i) + " \"" +
                ("&lol" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    return bomb + "]><lolz>&lol9;</lolz>";
}

} // namespace

// A reader turns a literal CR or CR LF into LF and literal white space in an attribute into
// blanks. These values come back unchanged only if the writer puts such characters as references.
TEST(XmlDocument, AttributeAndTextValuesSurviveARoundTrip)
{
    const QString values[] = {
        "a\tb\tc",
        "one\rtwo\r\rthree",
        "one\ntwo",
        "windows\r\nline",
        "\"double\" and 'single'",
        "<tag> & </tag> &amp; ]]>",
        "emoji \U0001F600 and \u00E9",
        " leading and trailing  ",
        "\t\r\n",
    };
    for (const QString &value : values) {
        XmlDocument doc;
        XmlNode root = doc.AppendChild(doc.CreateElement("root"));
        root.SetAttribute("v", value);
        root.AppendChild(doc.CreateTextNode(value));

        // The string and the byte overload are both tried, as the same document must read alike
        // through either.
        for (bool asBytes : {false, true}) {
            XmlDocument back;
            if (asBytes)
                back.LoadXml(doc.ToString().toUtf8());
            else
                back.LoadXml(doc.ToString());
            const XmlNode r = back.DocumentElement();
            EXPECT_EQ(r.GetAttribute("v"), value) << doc.ToString().toStdString();
            // One child means that the text was neither split at its references nor dropped where
            // it is white space only, as in the last value.
            ASSERT_EQ(r.ChildCount(), 1) << doc.ToString().toStdString();
            EXPECT_EQ(r.Child(0).Type(), XmlNodeType::TEXT_NODE);
            EXPECT_EQ(r.Child(0).Value(), value) << doc.ToString().toStdString();
        }
    }
}

// The file layout tools (line ends put before known tags) depend on this exact spelling.
TEST(XmlDocument, WritesCompactWellKnownForm)
{
    XmlDocument doc;
    XmlNode root = doc.AppendChild(doc.CreateElement("root"));
    XmlNode version = root.AppendChild(doc.CreateElement("Version"));
    version.SetAttribute("platform", "Mac");
    version.SetAttribute("version", "1.3");
    // `AppendChild` returns the node it added, so the attribute lands on Misc and not on the root.
    root.AppendChild(doc.CreateElement("Misc")).SetAttribute("toolbar", "ON\t0");
    XmlNode section = root.AppendChild(doc.CreateElement("Section"));
    section.SetAttribute("name", "a\nb");
    section.AppendChild(doc.CreateElement("stylerun"));
    section.AppendChild(doc.CreateTextNode("x\ry"));
    // "]]>" would end the section early, so the writer splits the text between two sections, "c]]"
    // and ">d", and no character is lost.
    section.AppendChild(doc.CreateCDATASection("c]]>d"));
    // A comment may not hold "--" or end in "-", and has no escapes to use. The writer puts a
    // blank after the hyphen, so "a--b-" becomes "a- -b- " and does change. A hyphen at the start,
    // as in the next comment, is allowed and stays.
    section.AppendChild(doc.CreateComment("a--b-"));
    section.AppendChild(doc.CreateComment("-x"));

    EXPECT_EQ(doc.ToString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root>"
              "<Version platform=\"Mac\" version=\"1.3\"/><Misc toolbar=\"ON&#9;0\"/>"
              "<Section name=\"a&#10;b\"><stylerun/>x&#13;y<![CDATA[c]]]]><![CDATA[>d]]><!--a- -b- "
              "--><!---x--></Section>"
              "</root>");
    // A node written by itself begins with its own tag: the XML declaration belongs to the
    // document only.
    EXPECT_EQ(section.ToString().left(9), "<Section ");
    EXPECT_EQ(parsed(doc.ToString()).ToString(), doc.ToString());
}

// XML 1.0 has no way to write these characters, not even as references, so writing leaves them out
// and keeps the rest. Otherwise the document could not be loaded again.
TEST(XmlDocument, LeavesOutCharactersXmlCannotHold)
{
    struct Case
    {
        QString value;
        QString kept;
    };
    // The second value is split into two literals because "\x1fb" would be read as one longer hex
    // escape. Halves of a surrogate pair go when they stand alone, while TAB and 0x7F are legal
    // and stay.
    const Case cases[] = {
        {QString("a") + QChar(0) + "b", "ab"},
        {"a\x01\x1b\x1f"
         "b",
         "ab"},
        {QString("x") + QChar(0xFFFE) + QChar(0xFFFF) + "y", "xy"},
        {QString("lone") + QChar(0xD800) + "high", "lonehigh"},
        {QString("lone") + QChar(0xDC00) + "low", "lonelow"},
        {"tab\tkept\x7f", "tab\tkept\x7f"},
    };
    for (const Case &c : cases) {
        XmlDocument doc;
        // The value is put in four places, each with its own rules for escaping, and must lose the
        // same characters in all of them.
        XmlNode root = doc.AppendChild(doc.CreateElement("r"));
        root.SetAttribute("a", c.value);
        root.AppendChild(doc.CreateTextNode(c.value));
        root.AppendChild(doc.CreateCDATASection(c.value));
        root.AppendChild(doc.CreateComment(c.value));

        const XmlNode back = parsed(doc.ToString()).DocumentElement();
        EXPECT_EQ(back.GetAttribute("a"), c.kept);
        ASSERT_EQ(back.ChildCount(), 3);
        EXPECT_EQ(back.Child(0).Value(), c.kept);
        EXPECT_EQ(back.Child(1).Value(), c.kept);
        EXPECT_EQ(back.Child(2).Value(), c.kept);
    }
}

TEST(XmlDocument, BadXmlThrowsWithLineAndNode)
{
    struct Case
    {
        QString text;
        int line;
        QString node;
    };
    const Case cases[] = {
        {"", 1, ""},
        {"plain text", 1, ""},
        {"<root>\n<Misc>\n</root>", 3, "Misc"},
        {"<root>\n\n<Section a='1' a='2'/></root>", 3, "root"}, // refused before it opens
        {"<root>\n<a>&undeclared;</a></root>", 2, "a"},
        {"<root/>\n<second/>", 2, ""},
        {"<root>\n<a>&#1;</a></root>", 2, "a"},
        {"<root><unclosed>", 1, "unclosed"},
        {"<root>\n<Misc back{groundcolor='1'/>\n</root>", 2, "root"},
        {"<root>\n<a b='1'c='2'/></root>", 2, "root"},
        {"<root>\n<a b='<'/></root>", 2, "root"},
        {"<root>\n<a{b/></root>", 2, "root"},
        {"<root>\n\n</a></root>", 3, "root"},
        {"<root>\n<!-- a -- b -->\n</root>", 2, "root"},
        {"<root>\n<a>x]]>y</a></root>", 2, "a"},
        {"<root/>\ntext", 2, ""},
        {"<root/>\n<?xml version='1.0'?>", 2, ""},
        {"<root><a>&#xD800;</a></root>", 1, "a"},
        {"<root><a>&amp</a></root>", 1, "a"},
        {"<root>&#x110000;</root>", 1, "root"},
        {"<!DOCTYPE a [<!ATTLIST a x CDATA 'y'>]><a/>", 1, ""},
    };
    for (const Case &c : cases) {
        try {
            // A load that succeeds must fail the test by hand here, since otherwise the catch
            // block with its checks would be skipped without a word.
            parsed(c.text);
            ADD_FAILURE() << "parsed: " << c.text.toStdString();
        } catch (const XmlException &e) {
            EXPECT_EQ(e.Line(), c.line) << c.text.toStdString();
            EXPECT_EQ(e.Node(), c.node) << c.text.toStdString();
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
}

// Bytes that are no UTF-8 are found where they stand, however far into the file.
TEST(XmlDocument, BadBytesAreReportedOnTheirLine)
{
    struct Case
    {
        QByteArray bytes;
        int line;
        QString node;
    };
    const Case cases[] = {
        {"<root>\n<a>\n\xff</a></root>", 3, "a"},
        {"<root>\r\n<a x='\xc3'/>\r\n</root>", 2, "root"},
        {"<root>\r<a/>\r<b>\xc0\xaf</b></root>", 3, "b"},            // an overlong form of "/"
        {"<root>\n\n\n<a>\xed\xa0\x80</a></root>", 4, "a"},          // a surrogate
        {"<root>\n\n<a>\xef\xbf\xbf</a></root>", 3, "a"},            // not a character
        {"<?xml version='1.0' encoding='UTF-8'?>\n<r\xe9/>", 2, ""}, // in a name
    };
    for (const Case &c : cases) {
        try {
            XmlDocument doc;
            doc.LoadXml(c.bytes);
            ADD_FAILURE() << "parsed: " << c.bytes.toStdString();
        } catch (const XmlException &e) {
            EXPECT_EQ(e.Line(), c.line) << c.bytes.toStdString();
            EXPECT_EQ(e.Node(), c.node) << c.bytes.toStdString();
        }
    }
}

// The bad text has a readable beginning, so a loader that filled the document as it went would
// already have replaced the old tree. The new tree may only take over once the whole text has been
// read.
TEST(XmlDocument, FailedLoadLeavesTheDocumentAsItWas)
{
    XmlDocument doc = parsed("<root><kept a='1'/></root>");
    const QString before = doc.ToString();
    EXPECT_THROW(doc.LoadXml("<root><broken></root>"), XmlException);
    EXPECT_EQ(doc.ToString(), before);
    EXPECT_EQ(doc.DocumentElement().FirstChild().GetAttribute("a"), "1");
}

// A reload gives the document a new tree without destroying the old one. The old root loses its
// parent but keeps its name and children for as long as a handle holds it.
TEST(XmlDocument, ReloadKeepsOldHandlesValidAndDetached)
{
    XmlDocument doc = parsed("<old><child/></old>");
    const XmlNode oldRoot = doc.DocumentElement();
    doc.LoadXml("<new/>");
    EXPECT_EQ(doc.DocumentElement().Name(), "new");
    EXPECT_EQ(doc.ChildCount(), 1);
    EXPECT_EQ(oldRoot.Name(), "old");
    EXPECT_TRUE(oldRoot.Parent().isNull());
    EXPECT_EQ(oldRoot.FirstChild().Name(), "child");
}

// Nothing may be expanded or fetched, whether the entity comes from the document, a parameter
// entity or a file. The last row is a small entity with plain text, and it is refused too.
TEST(XmlDocument, RefusesEntityTricks)
{
    const QByteArray cases[] = {
        billionLaughs(),
        // The same bomb hidden in a parameter entity.
        "<!DOCTYPE a [<!ENTITY % p \"<!ENTITY e 'x'>\">%p;]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
        "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY e \"inner\">]><a>&e;</a>",
    };
    for (const QByteArray &text : cases) {
        XmlDocument doc;
        EXPECT_THROW(doc.LoadXml(text), XmlException) << text.toStdString();
        // The failed load must leave the empty document empty, without a half-built tree.
        EXPECT_EQ(doc.ChildCount(), 0);
    }
}

// Comments outside the root are kept, while the document type and the line ends around them go, so
// writing gives the parts without a break between them.
TEST(XmlDocument, DropsHarmlessDocumentTypeAndOutsideWhitespace)
{
    const XmlDocument doc = parsed("<?xml version='1.0'?>\n<!DOCTYPE root>\n<!--note-->\n<root/>\n");
    EXPECT_EQ(doc.ToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!--note--><root/>");
    EXPECT_EQ(doc.DocumentElement().Name(), "root");
}

// The limit is inclusive: `kMaxDepth` levels load, and one more is refused. Every element is named
// "e", so the node in the error is the same at whichever level the reader stops.
TEST(XmlDocument, LimitsNesting)
{
    EXPECT_NO_THROW(parsed(nested(XmlDocument::kMaxDepth)));
    for (int depth : {XmlDocument::kMaxDepth + 1, 10000}) {
        try {
            parsed(nested(depth));
            ADD_FAILURE() << depth;
        } catch (const XmlException &e) {
            EXPECT_EQ(e.Node(), "e");
        }
    }
}

// Trees built in code have no depth limit, so writing, copying and freeing them must not recurse.
TEST(XmlDocument, DeepBuiltTreeWritesCopiesAndFreesWithoutRecursion)
{
    constexpr int kDepth = 200000;
    QString written;
    {
        // The document lives in its own block so that freeing the deep tree happens inside the
        // test. The written text is kept outside for the checks after it.
        XmlDocument doc;
        XmlNode n = doc.AppendChild(doc.CreateElement("e"));
        // The count starts at 1 because the document element is already the first level, which
        // gives `kDepth` elements in all.
        for (int i = 1; i < kDepth; ++i)
            n = n.AppendChild(doc.CreateElement("e"));
        n.AppendChild(doc.CreateTextNode("leaf"));
        written = doc.ToString();
        // An element's value gathers the text below it at any depth, so this also walks down the
        // whole tree.
        EXPECT_EQ(doc.DocumentElement().Value(), "leaf");
        const XmlNode copy = doc.DocumentElement().Clone(true);
        // 38 is the length of the XML declaration, which a node written by itself does not have.
        EXPECT_EQ(copy.ToString().size(), written.size() - 38);
        // The root is an ancestor of `n`, so putting it below `n` would close a circle in the
        // tree. The call has to refuse that.
        EXPECT_THROW(n.AppendChild(doc.DocumentElement()), XmlException);
    }
    // Each element takes 7 characters, 3 for `<e>` and 4 for `</e>`, and "leaf" takes 4, so the
    // length is 38 + 1400000 + 4 = 1400042.
    EXPECT_EQ(written.size(), 38 + kDepth * 7 + 4);
    EXPECT_TRUE(written.contains("<e>leaf</e></e>"));
}

TEST(XmlDocument, ReadsNodeKindsAsWritten)
{
    const XmlDocument doc = parsed("<?xml version='1.0'?><root>\n <a x='t\tu'>one&amp;two&#13;three\r\nfour"
                                   "<![CDATA[<raw>]]><!-- c --><?pi some data?></a>\n</root>");
    const XmlNode root = doc.DocumentElement();
    // The three children are the white space before `a`, `a` itself and the line end after it.
    ASSERT_EQ(root.ChildCount(), 3);
    EXPECT_EQ(root.Child(0).Type(), XmlNodeType::TEXT_NODE); // white space between elements stays
    EXPECT_EQ(root.Child(0).Value(), "\n ");
    const XmlNode a = root.Child(1);
    EXPECT_EQ(a.GetAttribute("x"), "t u"); // a literal TAB in an attribute reads as a blank
    ASSERT_EQ(a.ChildCount(), 4);

    struct Case
    {
        int type;
        QString name;
        QString value;
    };
    // The CR given as `&#13;` stays a CR while the literal CR LF before "four" becomes LF, so line
    // ends are settled before references are resolved.
    const Case kinds[] = {
        {XmlNodeType::TEXT_NODE, "#text", "one&two\rthree\nfour"},
        {XmlNodeType::CDATA_SECTION_NODE, "#cdata-section", "<raw>"},
        {XmlNodeType::COMMENT_NODE, "#comment", " c "},
        {XmlNodeType::PROCESSING_INSTRUCTION_NODE, "pi", "some data"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.Child(i).Type(), kinds[i].type) << i;
        EXPECT_EQ(a.Child(i).Name(), kinds[i].name) << i;
        EXPECT_EQ(a.Child(i).Value(), kinds[i].value) << i;
    }
    // An element's value joins its text and CDATA sections in order and leaves out comments and
    // processing instructions.
    EXPECT_EQ(a.Value(), "one&two\rthree\nfour<raw>");
    EXPECT_EQ(doc.Type(), XmlNodeType::DOCUMENT_NODE);
    EXPECT_EQ(parsed(doc.ToString()).ToString(), doc.ToString());
}

// What well-formed XML may hold reads as XML has it: every reference form, line ends, declarations and
// document types that change nothing, and names beyond ASCII.
TEST(XmlDocument, ReadsWhatWellFormedXmlMayHold)
{
    struct Case
    {
        QString text;
        QString value;     // of the document element
        QString attribute; // its attribute "b"
    };
    // In the third row white space given by reference stays as it is, while literal white space in
    // an attribute becomes a blank, and CR LF a single one: "2\r\n3" reads as "2 3". In the CDATA
    // row only "]]>" ends the section, so "]]y" stays in it and the last "]" is ordinary text.
    const Case cases[] = {
        {"<a>&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#x1F600;</a>", "<>&'\"AB\U0001F600", ""},
        {"<a>x\r\ny\rz\n</a>", "x\ny\nz\n", ""},
        {"<a b='1&#10;2\r\n3&#9;4\t5'/>", "", "1\n2 3\t4 5"},
        {"<a b=\"it's &quot;so&quot;\" />", "", "it's \"so\""},
        {"<?xml version='1.0' encoding='utf-8' standalone='yes' ?><a>x</a>", "x", ""},
        {"<!DOCTYPE a PUBLIC 'id' \"a.dtd\" [<!ELEMENT a ANY><!-- c --><?pi x?>]><a>x</a>", "x", ""},
        {"<a><![CDATA[x]]y]]>]</a>", "x]]y]", ""},
        {"<a b='>'>]]&gt;</a>", "]]>", ">"},
        {"<\u00e9l\u00e8ve b='\u00e9'><_x.y-z:w/></\u00e9l\u00e8ve >", "", "\u00e9"},
        {"\n<!-- before --><a/><!-- after -->\n<?pi after?>\n", "", ""},
    };
    for (const Case &c : cases) {
        for (const bool asBytes : {false, true}) {
            XmlDocument doc;
            try {
                if (asBytes)
                    doc.LoadXml(c.text.toUtf8());
                else
                    doc.LoadXml(c.text);
            } catch (const XmlException &e) {
                ADD_FAILURE() << c.text.toStdString() << ": " << e.Message().toStdString();
                // The failure is already noted, and the checks below would only repeat it on an
                // empty document, so the next form is tried.
                continue;
            }
            EXPECT_EQ(doc.DocumentElement().Value(), c.value) << c.text.toStdString();
            EXPECT_EQ(doc.DocumentElement().GetAttribute("b"), c.attribute) << c.text.toStdString();
        }
    }
}

TEST(XmlDocument, DecodesBytesByTheirDeclaration)
{
    struct Case
    {
        QByteArray bytes;
        QString text;
    };
    // The same character comes once as the single byte E9 under a Latin-1 declaration and once as
    // two UTF-8 bytes after a byte-order mark, which must not show up in the text. Without a
    // declaration the bytes are read as UTF-8.
    const Case cases[] = {
        {"<?xml version='1.0' encoding='ISO-8859-1'?><a>\xe9</a>", "\u00e9"},
        {"\xef\xbb\xbf<a>\xc3\xa9</a>", "\u00e9"},
        {"<a>\xf0\x9f\x98\x80</a>", "\U0001F600"},
        {"<a xmlns:x='u' x:b='1'><y:c/></a>", ""}, // prefixes need no declaration
    };
    for (const Case &c : cases) {
        XmlDocument doc;
        doc.LoadXml(c.bytes);
        EXPECT_EQ(doc.DocumentElement().Value(), c.text) << c.bytes.toStdString();
    }
    XmlDocument doc;
    doc.LoadXml("<a xmlns:x='u' x:b='1'><y:c/></a>");
    // The prefix is simply part of the name: "x:b" is asked for as written, and "y:c" loads
    // although no namespace was declared for "y".
    EXPECT_EQ(doc.DocumentElement().GetAttribute("x:b"), "1");
    EXPECT_EQ(doc.DocumentElement().FirstChild().Name(), "y:c");
}

TEST(XmlDocument, RepeatedAndManyDistinctNamesAndValuesReadBackAsWrittenAndApart)
{
    // More distinct short values than the reader shares, each coming twice, beside long ones, in more
    // nodes than one block of storage holds.
    constexpr int kElements = 6000;
    constexpr int kDistinct = 5000;
    auto longValue = [](int i) { return QString("x").repeated(40) + QString::number(i); };
    QString text = "<r>";
    // Names repeat every 7 elements and short values every 5000, so elements 5000 to 5999 hold the
    // same short values as 0 to 999. The long values differ in every element, which would show one
    // being handed out in place of another.
    for (int i = 0; i < kElements; ++i)
        text += QString("<e%1 k='v%2' long='%3'>t%2</e%1>").arg(i % 7).arg(i % kDistinct).arg(longValue(i));
    text += "</r>";
    const XmlDocument doc = parsed(text);
    const XmlNode root = doc.DocumentElement();
    ASSERT_EQ(root.ChildCount(), kElements);
    // Mismatches are counted, not reported one by one, so a general fault gives one line of output
    // and not thousands.
    int mismatches = 0;
    int i = 0;
    for (XmlNode e = root.FirstChild(); e; e = e.NextSibling(), ++i) {
        const QString value = QString::number(i % kDistinct);
        if (e.Name() != QString("e%1").arg(i % 7) || e.GetAttribute("k") != "v" + value ||
            e.GetAttribute("long") != longValue(i) || e.Value() != "t" + value ||
            e.AttributeName(1) != "long")
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);

    // Elements 0 and kDistinct read the same values; changing one leaves the other as read.
    root.Child(0).SetAttribute("k", "changed");
    // The text is changed as well as the attribute, because both may be stored once for several
    // nodes and each needs its own copy on a change.
    root.Child(0).FirstChild().setValue("changed");
    EXPECT_EQ(root.Child(kDistinct).GetAttribute("k"), "v0");
    EXPECT_EQ(root.Child(kDistinct).Value(), "t0");
    EXPECT_EQ(root.Child(0).GetAttribute("k"), "changed");
    EXPECT_EQ(root.Child(0).Value(), "changed");
}

TEST(XmlDocument, LongTextsReadTheSameAsTextAndAsUtf8WhereverTheirBytesCameFrom)
{
    const QString plain = QString("long plain text ").repeated(4);
    // `written` and `read` differ where the reader has to change something. Such texts cannot be
    // taken from the file's bytes as they stand, unlike the plain ones.
    const struct
    {
        const char *what;
        QString written; // as the file has it, inside <r>
        QString read;
    } cases[] = {
        {"short", "abc", "abc"},
        {"long plain", plain, plain},
        {"long beyond ASCII", QString("\u00e9t\u00e9 \U0001F600 ").repeated(8),
         QString("\u00e9t\u00e9 \U0001F600 ").repeated(8)},
        {"long with a reference", plain + "&amp;" + plain, plain + "&" + plain},
        {"long with a CR", plain + "\r\n" + plain, plain + "\n" + plain},
        {"long CDATA", "<![CDATA[" + plain + "<&>]]>", plain + "<&>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The caller's buffer changes and dies after the load, raw or shared: the document keeps its own.
        QByteArray bytes = ("<r>" + c.written + "</r>").toUtf8();
        XmlDocument doc;
        XmlNode text;
        {
            QByteArray copy = bytes;
            // `fromRawData` does not copy, so the document is given bytes that are overwritten on
            // the next line and gone at the end of the block. Text that still pointed into them
            // would read as "x" or as freed memory.
            doc.LoadXml(QByteArray::fromRawData(copy.constData(), copy.size()));
            copy.fill('x');
            text = doc.DocumentElement().FirstChild();
        }
        // The second load replaces the tree that `text` belongs to, so `text` must now read from
        // storage that it keeps alive itself.
        doc.LoadXml(bytes);
        bytes.fill('y');
        QByteArray scratch;
        EXPECT_EQ(text.Value(), c.read);
        EXPECT_EQ(text.Utf8Value(scratch).toByteArray(), c.read.toUtf8());
        EXPECT_EQ(doc.DocumentElement().Value(), c.read);
        EXPECT_EQ(doc.DocumentElement().Utf8Value(scratch).toByteArray(), c.read.toUtf8());

        // A copy into a new document outlives this one; a changed text no longer reads the file's bytes.
        const XmlNode copied = [&] {
            // `fresh` is destroyed when the lambda returns, so the clone has to stand without the
            // document it was made from. It also has to be deep without being asked, as its text
            // is read later.
            const XmlDocument fresh = parsed(doc.ToString());
            return fresh.Clone().FirstChild();
        }();
        doc = XmlDocument();
        EXPECT_EQ(copied.Value(), c.read);
        // The value is kept as text and can be asked for as UTF-8. A change must reach both, or
        // `Utf8Value` would go on giving the bytes that were loaded.
        text.setValue("changed");
        EXPECT_EQ(text.Utf8Value(scratch).toByteArray(), "changed");
    }
}

TEST(XmlDocument, AttributesReadAsWrittenOrChangedAnswerByExactName)
{
    // The first element's values stand in the file as they read; the second's last value changes.
    const XmlDocument doc =
        parsed(QString::fromUtf8("<r><e a='1' \u00e9=\"\u00fc\" \U0001D4B3 ='\"q\"' ab=\"x'y\"/>"
                                 "<e a='1' \u00e9=\"\u00fc\" \U0001D4B3 ='\"q\"' ab=\"x&amp;y\"/></r>"));
    const QString astral = QString::fromUtf8("\U0001D4B3");
    const struct
    {
        QString name;
        QString first;
        QString second;
    } cases[] = {
        {"a", "1", "1"},
        {"A", "", ""},
        {"ab", "x'y", "x&y"},
        {"b", "", ""},
        {QString::fromUtf8("\u00e9"), QString::fromUtf8("\u00fc"), QString::fromUtf8("\u00fc")},
        {"e", "", ""},
        {"\u00e9\u00e9", "", ""},
        {astral, "\"q\"", "\"q\""},
        {astral.left(1), "", ""},
    };
    XmlNode first = doc.DocumentElement().Child(0);
    const XmlNode second = doc.DocumentElement().Child(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(first.GetAttribute(c.name), c.first);
        EXPECT_EQ(second.GetAttribute(c.name), c.second);
    }
    // Attributes keep the order of the file, so index 2 is the one with the name beyond the basic
    // plane and index 3 is "ab".
    ASSERT_EQ(first.AttributeCount(), 4);
    EXPECT_EQ(first.AttributeName(3), "ab");
    EXPECT_EQ(first.AttributeValue(2), "\"q\"");
    // The first element has only been read so far. Changing one attribute and removing another
    // must leave the rest in place, in order and with their values.
    first.SetAttribute("a", "2");
    first.RemoveAttribute(QString::fromUtf8("\u00e9"));
    EXPECT_EQ(first.GetAttribute("a"), "2");
    // Values are written in double quotes whatever the file used, so an inner `"` becomes `&quot;`
    // and an apostrophe can stay as it is.
    EXPECT_EQ(first.ToString(), QString::fromUtf8("<e a=\"2\" \U0001D4B3=\"&quot;q&quot;\" ab=\"x'y\"/>"));
    EXPECT_EQ(first.Clone().GetAttribute("ab"), "x'y");
}

// U+FEFF inside a document is a character, not a byte-order mark: a name or a
// value that begins with it reads with it, and what is written loads again
// the same, short or long, in a name, a value, a text or its raw bytes.
TEST(XmlDocument, ANameOrValueThatBeginsWithUFeffKeepsIt)
{
    const QString feff(QChar(0xFEFF));
    // Two marks in a row show that not even one is taken off, and the 80 characters after them
    // make the text a long one.
    const QString longText = feff + feff + QString("long text ").repeated(8);
    const struct
    {
        const char *what;
        QString text;
        QString name;  // of the document element's first attribute
        QString value; // of that attribute
        QString inner; // the document element's text
    } cases[] = {
        {"an attribute name after line ends", "<Ve\r\n\n" + feff + "=\"Quov l\\le\"/>", feff, "Quov l\\le",
         ""},
        {"a name that holds it later", "<Ve a" + feff + "='x'/>", "a" + feff, "x", ""},
        {"a value", "<Ve a='" + feff + feff + "x'/>", "a", feff + feff + "x", ""},
        {"a short text", "<Ve a='1'>" + feff + "x</Ve>", "a", "1", feff + "x"},
        {"a long text", "<Ve a='1'>" + longText + "</Ve>", "a", "1", longText},
        {"an element name", "<" + feff + "e a='1'>" + feff + "</" + feff + "e>", "a", "1", feff},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The bytes are where the mark is at risk, since a decoder run on just a name or a value
        // could take its first three bytes for a byte-order mark. The string form must give the
        // same result.
        for (const bool asBytes : {false, true}) {
            XmlDocument doc;
            if (asBytes)
                doc.LoadXml(c.text.toUtf8());
            else
                doc.LoadXml(c.text);
            const XmlNode root = doc.DocumentElement();
            ASSERT_EQ(root.AttributeCount(), 1);
            EXPECT_EQ(root.AttributeName(0), c.name);
            EXPECT_EQ(root.AttributeValue(0), c.value);
            EXPECT_EQ(root.GetAttribute(c.name), c.value);
            EXPECT_EQ(root.Value(), c.inner);
            const QString written = doc.ToString();
            XmlDocument again;
            ASSERT_NO_THROW(again.LoadXml(written.toUtf8())) << written.toStdString();
            // Writing what was loaded from the first output must give that output again. A mark
            // lost on either way would make the second text shorter.
            EXPECT_EQ(again.ToString(), written);
            EXPECT_EQ(again.DocumentElement().AttributeName(0), c.name);
        }
    }
}
