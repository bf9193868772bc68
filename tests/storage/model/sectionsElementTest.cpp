/*
 * Checks how sections travel between the model and the section data of a document, in both
 * directions. The saving cases build sections in the fixture's w, write a file and look at its
 * elements or bytes; the reading cases compose XML by hand and compare what arrives in loaded.
 * Entry 0 of theText is not a section from the file, so the first section sits at 1 and a document
 * of one section has size 2. Flattening styled text to one string per run lets a single comparison
 * cover style and text together.
 */
#include "storageModelFixture.h"

#include "core/infoClass.h"
#include "platform/Base64.h"
#include "platform/XmlDocument.h"

namespace {

QByteArray b64(const QString &text)
{
    return EncodeBase64(text.toUtf8()).toUtf8();
}

// Each run of a section as "biu:font:size:RRGGBB:text".
QStringList runsOf(const TextClass &section)
{
    // A bold run of "abc" in Geneva 12, black, gives "TFF:Geneva:12:000000:abc". A run without
    // font or size shows as "::0:", which is how the reading cases spot a missing attribute.
    QStringList runs;
    for (int j = 0; j < section.sText->StyleRunCount(); ++j) {
        const StyleRun run = section.sText->StyleRun(j);
        // The run's text goes in with the last arg call, so a "%1" inside it is not taken for a
        // placeholder.
        runs << QStringLiteral("%1%2%3:%4:%5:%6:%7")
                    .arg(run.Bold() ? "T" : "F", run.Italic() ? "T" : "F", run.Underline() ? "T" : "F",
                         run.Font())
                    .arg(run.Size())
                    .arg(run.TextColor().ToHex(), run.Text());
    }
    return runs;
}

QByteArray sections(const QByteArray &inside)
{
    return "<SectionData>" + inside + "</SectionData>";
}

} // namespace

TEST_F(StorageModelTest, SectionsAreWrittenAsRunElementsEachFollowedByItsBase64Text)
{
    auto section = addSection(QStringLiteral("Three runs"), {{QStringLiteral("0123456789")},
                                                             {QStringLiteral("bold "), true},
                                                             {QStringLiteral("italic"), false, true, false,
                                                              QStringLiteral("Times"), 9, RGB(255, 128, 0)}});
    // The first run is ten characters long and the second five, so this selection covers exactly
    // "bold ".
    section->selStart = 10;
    section->selLength = 5;
    // Three different channel values make a swapped order show: 0, 128, 255 must be written as
    // 0080FF.
    section->bgColor = RGB(0, 128, 255);
    ASSERT_EQ(save("runs.qvx"), "");

    XmlDocument xml;
    xml.LoadXml(readFile("runs.qvx"));
    XmlNode element;
    // The first child of the section data may be white space between the tags, in which case the
    // section is the node after it.
    for (XmlNode n = xml.DocumentElement().FirstChild(); n; n = n.NextSibling())
        if (n.Name() == "SectionData")
            element = n.FirstChild().Type() == XmlNodeType::ELEMENT_NODE ? n.FirstChild()
                                                                         : n.FirstChild().NextSibling();
    ASSERT_TRUE(element);
    EXPECT_EQ(element.GetAttribute("b64"), "T");
    EXPECT_EQ(element.GetAttribute("name"), QString::fromUtf8(b64("Three runs")));
    EXPECT_EQ(element.GetAttribute("cursorStart"), "10");
    // Despite its name the attribute holds the selection's length: 5 here, not the end position
    // 15.
    EXPECT_EQ(element.GetAttribute("cursorEnd"), "5");
    EXPECT_EQ(element.GetAttribute("contentType"), "text");
    EXPECT_EQ(element.GetAttribute("bgColor"), "0080FF");
    // Three runs make six children in pairs: run j is the element at 2 * j and its text the node
    // at 2 * j + 1, so the third run is at 4 and 5.
    ASSERT_EQ(element.ChildCount(), 6);
    const char *biu[] = {"FFF", "TFF", "FTF"};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(element.Child(2 * j).Name(), "stylerun");
        EXPECT_EQ(element.Child(2 * j).GetAttribute("biu"), biu[j]);
        EXPECT_EQ(element.Child(2 * j + 1).Type(), XmlNodeType::TEXT_NODE);
    }
    EXPECT_EQ(element.Child(4).GetAttribute("color"), "FF8000");
    EXPECT_EQ(element.Child(4).GetAttribute("font"), "Times");
    EXPECT_EQ(element.Child(4).GetAttribute("size"), "9");
    EXPECT_EQ(DecodeBase64(element.Child(5).Value()), "italic");

    ASSERT_EQ(load("runs.qvx"), "");
    // The positions are the same in the file and in memory here because the text before and inside
    // the selection is plain ASCII.
    EXPECT_EQ(loaded->theText.at(1)->selStart, 10);
    EXPECT_EQ(loaded->theText.at(1)->selLength, 5);
    EXPECT_EQ(runsOf(*loaded->theText.at(1)).last(), "FTF:Times:9:FF8000:italic");
}

// A run is encoded a slice at a time: characters of one to four bytes,
// emoji among them, at every place a slice might end come back whole, and
// the file holds the Base64 of the run's UTF-8 as one piece.
TEST_F(StorageModelTest, ALongRunIsWrittenAsTheBase64OfItsWholeText)
{
    QString text;
    const QString pieces[] = {QStringLiteral("a"), QStringLiteral("\u00E9"), QStringLiteral("\u20AC"),
                              QStringLiteral("\U0001F600"), QStringLiteral("\r")};
    // Five steps in a row use each piece once, and the next five start one piece later: 0 2 4 1 3,
    // then 1 3 0 2 4. A round is 1 + 2 + 3 + 4 + 1 = 11 bytes of UTF-8, so the rounds do not line
    // up with the three-byte groups of Base64.
    for (int i = 0; text.size() < (3 << 20); ++i)
        text += pieces[(i * 7 + i / 5) % 5];
    addSection(QStringLiteral("Long"), {{text, true}, {QStringLiteral("tail \U0001F63A")}});
    ASSERT_EQ(save("long.qvx"), "");
    // Padding or a line break left between two slices would break the match, as the whole encoded
    // text has to be found in one stretch.
    EXPECT_TRUE(readFile("long.qvx").contains(b64(text)));
    ASSERT_EQ(load("long.qvx"), "");
    const QStringList runs = runsOf(*loaded->theText.at(1));
    ASSERT_EQ(runs.size(), 2);
    // Comparing inside EXPECT_TRUE keeps a failure from printing millions of characters.
    EXPECT_TRUE(runs.first() == "TFF:Geneva:12:000000:" + text);
    EXPECT_EQ(runs.last(), "FFF:Geneva:12:000000:tail \U0001F63A");
}

TEST_F(StorageModelTest, ASectionKeptWithoutStyledTextIsSavedFromItsPlainText)
{
    // Built by hand because addSection would give the section styled runs; here just the name and
    // the plain text are set.
    auto section = std::make_shared<TextClass>();
    section->name = QStringLiteral("Plain only");
    section->text = QStringLiteral("what the user wrote");
    w->appendSection(section);
    ASSERT_EQ(save("plain.qvx"), "");
    ASSERT_EQ(load("plain.qvx"), "");
    EXPECT_EQ(loaded->theText.at(1)->text, "what the user wrote");
    // With no style to save, the text must come back as one run in the default font and size,
    // plain and black.
    EXPECT_EQ(runsOf(*loaded->theText.at(1)),
              QStringList{"FFF:" + gDefaultFont + ":" + QString::number(gDefaultSize) +
                          ":000000:what the user wrote"});
}

TEST_F(StorageModelTest, Version13SectionsReadByTheirChildren)
{
    struct Case
    {
        const char *what;
        QByteArray data;
        QStringList names;
        // Runs of the section at 1. An empty list means they are not compared, not that the
        // section must have none. In the row on Base64 forms seven runs are written and six
        // expected: "YW=j" has data after its padding and gives no run, while the white space
        // inside "YW\n Jj" does no harm.
        QStringList firstRuns;
        // Runs of the last section, for the row where a style crosses from one section to the
        // next: section 1 ends in bold red Geneva 10, and the text of section 2, with no run
        // before it, takes that style.
        QStringList lastRuns;
    };
    const QByteArray run = "<stylerun biu=\"TFF\" size=\"10\" color=\"FF0000\" font=\"Geneva\"/>";
    const Case cases[] = {
        {"a name without b64 stays as written, its runs are still Base64",
         "<Section name=\"Plain &lt;name&gt;\">" + run + b64("text") + "</Section>",
         {"Plain <name>"},
         {"TFF:Geneva:10:FF0000:text"},
         {}},
        {"b64 yes and t decode the name too",
         "<Section b64=\"yes\" name=\"" + b64("One") + "\"/><Section b64=\"t\" name=\"" + b64("Two") + "\"/>",
         {"One", "Two"},
         {},
         {}},
        {"a biu of two or four letters is plain; small letters count",
         "<Section name=\"s\"><stylerun biu=\"TF\"/>" + b64("a") + "<stylerun biu=\"TFFT\"/>" + b64("b") +
             "<stylerun biu=\"tft\"/>" + b64("c") + "</Section>",
         {"s"},
         {"FFF::0:000000:a", "FFF::0:000000:b", "TFT::0:000000:c"},
         {}},
        {"text before any run takes the defaults, then the last style read",
         "<Section name=\"1\">" + b64("lead") + run + b64("x") + "</Section><Section name=\"2\">" +
             b64("carried") + "</Section>",
         {"1", "2"},
         {"FFF::0:000000:lead", "TFF:Geneva:10:FF0000:x"},
         {"TFF:Geneva:10:FF0000:carried"}},
        {"two texts after one run are two runs; any element starts a run; comments are skipped",
         "<Section name=\"s\">" + run + b64("a") + "<!-- note -->" + b64("b") +
             "<other biu=\"FTF\" font=\"F\"/><![CDATA[" + b64("c") + "]]></Section>",
         {"s"},
         {"TFF:Geneva:10:FF0000:a", "TFF:Geneva:10:FF0000:b", "FTF:F:0:000000:c"},
         {}},
        {"line ends of every kind and the return reference become returns",
         "<Section name=\"s\">" + run + b64("a\r\nb\nc\rd&#013;e") + "</Section>",
         {"s"},
         {"TFF:Geneva:10:FF0000:a\rb\rc\rd\re"},
         {}},
        {"other children of the section data are skipped; the section name's case is free",
         "\n<Note/><SECTION name=\"upper\"/>text",
         {"upper"},
         {},
         {}},
        {"run texts decode in every form Base64 takes, a broken one as no run; colours change per run",
         "<Section name=\"s\"><stylerun color=\"FF0000\"/>YWJj<stylerun color=\"00FF00\"/>YWI="
         "<stylerun color=\"FF0000\"/>YQ==<stylerun color=\"FF0000\"/>YWI<stylerun/>YW\n Jj"
         "<stylerun/>YW=j<stylerun/>w6k=</Section>",
         {"s"},
         {"FFF::0:FF0000:abc", "FFF::0:00FF00:ab", "FFF::0:FF0000:a", "FFF::0:FF0000:ab", "FFF::0:000000:abc",
          "FFF::0:000000:\u00e9"},
         {}},
        {"a colour in decimal parts reads too; a bad one is black",
         "<Section name=\"s\"><stylerun biu=\"FFF\" color=\"0,255,0\"/>" + b64("g") +
             "<stylerun biu=\"FFF\" color=\"12345\"/>" + b64("k") + "</Section>",
         {"s"},
         {"FFF::0:00FF00:g", "FFF::0:000000:k"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(loadText(document13(sections(c.data))), "");
        QStringList names;
        // The names are compared as a whole list, so a section too many or too few fails as well.
        for (qsizetype i = 1; i < loaded->theText.size(); ++i)
            names << loaded->theText.at(i)->name;
        EXPECT_EQ(names, c.names);
        if (!c.firstRuns.isEmpty()) {
            EXPECT_EQ(runsOf(*loaded->theText.at(1)), c.firstRuns);
        }
        if (!c.lastRuns.isEmpty()) {
            EXPECT_EQ(runsOf(*loaded->theText.last()), c.lastRuns);
        }
    }
}

TEST_F(StorageModelTest, ARunWhoseTextIsNotBase64IsDroppedSoTheSavedDocumentReadsTheSame)
{
    // The middle text holds characters outside the Base64 alphabet, so its run goes, italic style
    // and all. The neighbours must keep their own styles.
    const QByteArray data =
        sections("<Section name=\"s\"><stylerun biu=\"TFF\" font=\"Geneva\"/>" + b64("first ") +
                 "<stylerun biu=\"FTF\"/>!!not*base64!!<stylerun biu=\"FFT\" font=\"Monaco\"/>" +
                 b64("last") + "</Section>");
    const QStringList runs{"TFF:Geneva:0:000000:first ", "FFT:Monaco:0:000000:last"};
    ASSERT_EQ(loadText(document13(data)), "");
    EXPECT_EQ(runsOf(*loaded->theText.at(1)), runs);
    // The model just read is saved, not w. It has to be written before the next load, which puts a
    // new model in its place.
    ASSERT_EQ(save(QStringLiteral("again.qvx"), loaded.get()), "");
    ASSERT_EQ(load(QStringLiteral("again.qvx")), "");
    EXPECT_EQ(runsOf(*loaded->theText.at(1)), runs);
}

TEST_F(StorageModelTest, OnlyTheFirstSectionDataIsReadAndAnEmptyOneLeavesTheEmptyDefaultSection)
{
    // A name of its own tells the section made by default from "late", which would appear if the
    // second element were read.
    gDefaultSectionName = QStringLiteral("Untitled");
    ASSERT_EQ(loadText(document13("<SectionData/><SectionData><Section name=\"late\"/></SectionData>")), "");
    ASSERT_EQ(loaded->theText.size(), 2);
    EXPECT_EQ(loaded->theText.at(1)->name, "Untitled");
    EXPECT_EQ(loaded->theText.at(1)->text, "");
}

TEST_F(StorageModelTest, Version10And12RunsCarryChannelsAndPlainText)
{
    for (const QByteArray version : {"1.0", "1.2"}) {
        SCOPED_TRACE(version.constData());
        // In these versions just the name is encoded. The first run's text looks like valid Base64
        // but must stay as written, where decoding it would give "AAAA". Its red of 255 with no
        // other channel reads as FF0000, and the line feed in the second text becomes a return.
        const QByteArray data =
            "<root><Version product=\"Quovelle\" version=\"" + version +
            "\"/><SectionData><Section b64=\"T\" name=\"" + b64("Old") +
            "\"><run bold=\"T\" italic=\"F\" underline=\"t\" size=\"14\" red=\"255\" font=\"Monaco\"/>" +
            b64("AAAA") + "<run/>line one\nline two</Section></SectionData></root>";
        ASSERT_EQ(loadText(data), "");
        ASSERT_EQ(loaded->theText.size(), 2);
        EXPECT_EQ(loaded->theText.at(1)->name, "Old");
        EXPECT_EQ(runsOf(*loaded->theText.at(1)),
                  (QStringList{"TFT:Monaco:14:FF0000:" + QString::fromUtf8(b64("AAAA")),
                               "FFF::0:000000:line one\rline two"}));
    }
}

TEST_F(StorageModelTest, StoredSelectionsCountCharactersAndAreClampedToTheText)
{
    // The text is four units long: "a" at 0, the emoji at 1 and 2, "b" at 3. Start 1 and length 1
    // select the emoji, hence 1 and 2 in memory; start 2 skips it and lands on 3. Length 99 is cut
    // to the one unit left, start 50 becomes the end, 4, and negative or unreadable values become
    // 0.
    struct Case
    {
        QByteArray start;
        QByteArray length;
        int selStart;
        int selLength;
    };
    // "a😀b": the emoji is one character in the file and two units in memory.
    const Case cases[] = {{"1", "1", 1, 2},  {"2", "1", 3, 1},   {"2", "99", 3, 1},
                          {"50", "2", 4, 0}, {"-4", "-1", 0, 0}, {"x", "", 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start.constData());
        ASSERT_EQ(
            loadText(document13(sections("<Section name=\"s\" cursorStart=\"" + c.start + "\" cursorEnd=\"" +
                                         c.length + "\"><stylerun/>" + b64("a\U0001F600b") + "</Section>"))),
            "");
        EXPECT_EQ(loaded->theText.at(1)->selStart, c.selStart);
        EXPECT_EQ(loaded->theText.at(1)->selLength, c.selLength);
    }
}
