// Other word processors and e-book tools read what we export with our text
// and styles. Each case runs when its program is installed and reports a
// skip otherwise.
#include "docwindow/docWindowFixture.h"

#include "app/menuItemAccess.h"
#include "export/fileImport.h"
#include "export/palmDoc.h"
#include "platform/Color.h"
#include "platform/MenuBar.h"
#include "platform/StyleRun.h"
#include "sections/RangeDialog.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

const QString kCR(QChar(13));

// A file that cannot be opened reads as empty, the same as one with nothing in it.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a peer and we make of the same text: the words, whitespace of any
// kind and length (and a byte-order mark) counting as one blank.
QString words(const QString &text)
{
    QString out = text;
    // simplified does not count the byte-order mark as whitespace, so it is removed first.
    // Afterwards CR, LF, tabs and runs of blanks are each one blank and the ends are trimmed,
    // which lets differing paragraph breaks compare equal.
    out.remove(QChar(0xFEFF));
    return out.simplified();
}

// One run as we style it and as a peer must show it.
struct Styled
{
    QString text;
    QString font;
    // In points: showsRunAsStyled looks for 12 as "12pt".
    int size;
    bool bold;
    bool italic;
    bool underline;
    QString color; // "#rrggbb"
};

// SetUp picks out the third entry by index and by text to end its paragraph, so the order matters
// and the texts must differ. The fourth text has braces and a backslash, which are RTF's own
// syntax, and a tab, which OpenDocument writes as an element.
const Styled kRuns[] = {
    {"Plain caf\u00E9 na\u00EFve \u00FCber ", "Times New Roman", 12, false, false, false, "#000000"},
    // Mac Roman above 0xC0, written as "\'hh" too.
    {"Bold red \u00BFqu\u00E9? \u2026 \u2014 \u201Cquoted\u201D \u20AC ", "Arial", 14, true, false, false,
     "#ff0000"},
    // No Mac Roman code: "\uN?", a pair of them beyond the BMP.
    {"Italic blue \u041F\u0440\u0438\u0432\u0435\u0442 \u4E2D\u6587 \U0001F600", "Courier New", 10, false,
     true, true, "#0000ff"},
    {"{Braces} and back\\slash\tafter a tab, large green.", "Times New Roman", 24, false, false, false,
     "#008000"},
};

// Our exports, the peers' output and LibreOffice's profile go into one temporary folder per test.
// A test exports with exportAll, hands the file to a peer with run or libreOfficeConvert, and
// compares the results through words.
class PeerChecksTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        w->Show();
        w->setTitle(QStringLiteral("Peers"));
        addSection("Styled");
        auto styled = std::make_shared<StyledText>();
        for (const Styled &s : kRuns) {
            StyleRun run;
            // The CR goes into the document but not into kRuns, whose texts are later looked up
            // inside single spans; a paragraph end would not be found in one.
            run.setText(s.text == kRuns[2].text ? s.text + kCR : s.text);
            run.setFont(s.font);
            run.setSize(s.size);
            run.setBold(s.bold);
            run.setItalic(s.italic);
            run.setUnderline(s.underline);
            run.setTextColor(Color::FromHex(s.color.mid(1)));
            styled->AppendStyleRun(run);
        }
        // Both the styled and the plain text are set from the same object, so the two agree
        // whichever an export reads. Index 1 is the first section.
        w->theText.at(1)->sText = styled;
        w->theText.at(1)->text = styled->Text();
        addSection("Plain", "A second section." + kCR + kCR + "Its last line.");
        showSection(1);
    }

    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }

    // The sections of the rows through an Export command, every one when
    // no rows are given.
    void exportAll(MenuItem *(*command)(), const QString &out, const QList<int> &rows = {})
    {
        // Queued ahead of the command, because the dialogs open while invoke runs; they take the
        // answers in this order, range and then path.
        ModalAnswers::push([=](Window &window) {
            auto &dialog = dynamic_cast<RangeDialog &>(window);
            if (rows.isEmpty()) {
                dialog.checkAll();
            } else {
                Listbox &list = dialog.ListBox1();
                // Every row is written, chosen or not, so whatever the dialog had checked at the
                // start has no effect. With row 2 given, the third section alone is marked.
                for (int r = 0; r < list.ListCount(); ++r)
                    list.setCell(r, 0, rows.contains(r) ? QStringLiteral("\u221A") : QStringLiteral(" "));
            }
            dialog.OKButton_Action();
        });
        ModalAnswers::pushPath(out);
        ASSERT_TRUE(app->MenuBar()->invoke(command()));
        ASSERT_EQ(ModalAnswers::pending(), 0);
        ASSERT_TRUE(QFile::exists(out)) << out.toStdString();
    }

    // Runs the peer; its standard output, or a failure naming what it said.
    ::testing::AssertionResult run(const QString &program, const QStringList &arguments,
                                   QByteArray *output = nullptr)
    {
        QProcess peer;
        peer.setWorkingDirectory(folder.path());
        peer.start(program, arguments);
        // However long a loaded machine makes it: the suite's own time limit
        // ends a peer that hangs.
        if (!peer.waitForFinished(-1)) {
            // Reached when the program could not be started, too. The text is taken before kill,
            // which would replace it with an error of its own.
            const std::string why = peer.errorString().toStdString();
            peer.kill();
            // Waits for the killed process to go, since a QProcess should not be destroyed while
            // it runs.
            peer.waitForFinished();
            return ::testing::AssertionFailure()
                   << program.toStdString() << " did not run to its end: " << why;
        }
        // A normal exit means no crash and nothing more, so the exit code is needed as well.
        if (peer.exitStatus() != QProcess::NormalExit || peer.exitCode() != 0)
            return ::testing::AssertionFailure()
                   << program.toStdString() << " failed: " << peer.readAllStandardError().toStdString();
        if (output)
            *output = peer.readAllStandardOutput();
        return ::testing::AssertionSuccess();
    }

    // LibreOffice converts the file into the folder, with a profile of its own
    // so that cases running side by side do not share one.
    ::testing::AssertionResult libreOfficeConvert(const QString &soffice, const QString &file,
                                                  const QString &filter)
    {
        // UserInstallation takes a URL, not a plain path.
        const QString profile = QUrl::fromLocalFile(path(QStringLiteral("lo-profile"))).toString();
        // The result keeps the base name and goes into lo, so ours.rtf becomes lo/ours.txt and our
        // own ours.txt is left alone.
        return run(soffice, {"-env:UserInstallation=" + profile, QStringLiteral("--headless"),
                             QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"),
                             path(QStringLiteral("lo")), file});
    }

    // Their RTF, read by our import, has the text of their own conversion of
    // it to plain text.
    void expectImportHasTheirText(const QString &theirRtf, const QString &theirText)
    {
        const ImportedText read = readRtfFile(*w, FolderItem(theirRtf));
        ASSERT_EQ(read.status, ImportStatus::Read);
        const QString expected = words(QString::fromUtf8(readFile(theirText)));
        // readFile gives nothing for a missing file, and an empty import would then match it.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(words(read.styled.Text()), expected);
    }

    QTemporaryDir folder;
};

// Empty when the program is not on the search path, which the tests take as the sign to skip.
QString peerProgram(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The spans of a flat OpenDocument text: the text of each with the font,
// size, weight, posture, underline and colour its paragraph and its own
// automatic style give it.
struct Span
{
    QString text;
    QHash<QString, QString> properties;
};

QList<Span> spansOf(const QByteArray &flatOdt)
{
    // One pass is enough because a flat OpenDocument file has its styles ahead of the body. For a
    // paragraph with the text Ab, an inner span cd and the rest ef, the list becomes Ab with the
    // paragraph's properties, cd with these and its own, and ef with the paragraph's again.
    QHash<QString, QHash<QString, QString>> styles;
    QList<Span> spans;
    QXmlStreamReader xml(flatOdt);
    // Set while inside a style:style element. Text properties found elsewhere, as in a default
    // style, have no name to go under and are passed over.
    QString styleName;
    QList<QHash<QString, QString>> open; // the properties of the elements entered
    bool inBody = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const QString name = xml.qualifiedName().toString();
        if (xml.isStartElement()) {
            const auto attributes = xml.attributes();
            if (name == QLatin1String("style:style")) {
                styleName = attributes.value(QLatin1String("style:name")).toString();
            } else if (name == QLatin1String("style:text-properties") && !styleName.isEmpty()) {
                for (const auto &a : attributes)
                    styles[styleName].insert(a.qualifiedName().toString(), a.value().toString());
            } else if (name == QLatin1String("office:body")) {
                inBody = true;
            } else if (inBody && (name == QLatin1String("text:p") || name == QLatin1String("text:h") ||
                                  name == QLatin1String("text:span"))) {
                // Starts from a copy of the enclosing element's properties; the own style is laid
                // over it, so a span in bold keeps the font of its paragraph.
                QHash<QString, QString> properties = open.isEmpty() ? QHash<QString, QString>() : open.last();
                const auto own = styles.value(attributes.value(QLatin1String("text:style-name")).toString());
                for (auto p = own.begin(); p != own.end(); ++p)
                    properties.insert(p.key(), p.value());
                open.append(properties);
                // Text arrives in pieces and is added to spans.last(), so an element starts with
                // an empty span. This also guarantees a last span whenever open is not empty.
                spans.append({QString(), properties});
            } else if (inBody && !open.isEmpty()) {
                // Spacing elements stand for their characters.
                if (name == QLatin1String("text:s"))
                    spans.last().text +=
                        QString(qMax(1, attributes.value(QLatin1String("text:c")).toInt()), QLatin1Char(' '));
                else if (name == QLatin1String("text:tab"))
                    spans.last().text += QLatin1Char('\t');
            }
        } else if (xml.isEndElement()) {
            if (name == QLatin1String("style:style"))
                styleName.clear();
            else if (inBody && !open.isEmpty() &&
                     (name == QLatin1String("text:p") || name == QLatin1String("text:h") ||
                      name == QLatin1String("text:span"))) {
                open.removeLast();
                // Text after an inner span belongs to the element around it again.
                if (!open.isEmpty())
                    spans.append({QString(), open.last()});
            }
        } else if (xml.isCharacters() && inBody && !open.isEmpty()) {
            spans.last().text += xml.text();
        }
    }
    return spans;
}

bool showsRunAsStyled(const Span &span, const Styled &run)
{
    // Compares exactly, so a missing property fails: font, size and colour must be stated, black
    // included.
    const auto is = [&](const char *property, const QString &value) {
        return span.properties.value(QLatin1String(property)) == value;
    };
    // A missing property passes here, since value then gives an empty string; no weight at all and
    // "normal" both count as not bold.
    const auto isNot = [&](const char *property, const char *value) {
        return span.properties.value(QLatin1String(property)) != QLatin1String(value);
    };
    return is("style:font-name", run.font) && is("fo:font-size", QStringLiteral("%1pt").arg(run.size)) &&
           (run.bold ? is("fo:font-weight", "bold") : isNot("fo:font-weight", "bold")) &&
           (run.italic ? is("fo:font-style", "italic") : isNot("fo:font-style", "italic")) &&
           (run.underline ? is("style:text-underline-style", "solid")
                          : span.properties.value("style:text-underline-style", "none") == "none") &&
           is("fo:color", run.color);
}

} // namespace

TEST_F(PeerChecksTest, AbiWordReadsOurRtfWithOurText)
{
    const QString abiword = peerProgram("abiword");
    if (abiword.isEmpty())
        GTEST_SKIP() << "AbiWord is not installed";
    // Both files come from the same document, and the plain text serves as the yardstick for what
    // the peer makes of the RTF.
    exportAll(&ExportasRTFMenu, path("ours.rtf"));
    exportAll(&ExportasText, path("ours.txt"));
    ASSERT_TRUE(run(
        abiword, {QStringLiteral("--to=txt"), QStringLiteral("-o"), path("abiword.txt"), path("ours.rtf")}));
    EXPECT_EQ(words(QString::fromUtf8(readFile(path("abiword.txt")))),
              words(QString::fromUtf8(readFile(path("ours.txt")))));
}

TEST_F(PeerChecksTest, LibreOfficeReadsOurRtfWithOurTextAndStyles)
{
    const QString soffice = peerProgram("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    exportAll(&ExportasRTFMenu, path("ours.rtf"));
    exportAll(&ExportasText, path("ours.txt"));
    // The filter names UTF-8 outright, matching the fromUtf8 below.
    ASSERT_TRUE(libreOfficeConvert(soffice, path("ours.rtf"), QStringLiteral("txt:Text (encoded):UTF8")));
    EXPECT_EQ(words(QString::fromUtf8(readFile(path("lo/ours.txt")))),
              words(QString::fromUtf8(readFile(path("ours.txt")))));

    // Plain text cannot show styles, so the same RTF is converted again into a single XML file
    // that spansOf can read.
    ASSERT_TRUE(libreOfficeConvert(soffice, path("ours.rtf"), QStringLiteral("fodt")));
    const QList<Span> spans = spansOf(readFile(path("lo/ours.fodt")));
    ASSERT_FALSE(spans.isEmpty());
    for (const Styled &styled : kRuns) {
        SCOPED_TRACE(styled.text.toStdString());
        bool shown = false;
        // The run has to lie whole in one span, and that very span must have its styles. Blanks at
        // its ends are trimmed off first, because a converter may put them in a neighbouring span.
        for (const Span &span : spans)
            if (span.text.contains(styled.text.trimmed()))
                shown = shown || showsRunAsStyled(span, styled);
        EXPECT_TRUE(shown);
    }
}

TEST_F(PeerChecksTest, CalibreReadsOurPalmDocWithOurText)
{
    const QString calibre = peerProgram("ebook-convert");
    if (calibre.isEmpty())
        GTEST_SKIP() << "calibre is not installed";
    // A Palm DOC holds Windows-1252: a text that fits it whole.
    addSection("Western",
               "Caf\u00E9 na\u00EFve \u2014 \u201Cquoted\u201D \u2026 \u20AC 5." + kCR + "Next line.");
    // Rows count from 0: Styled is 0, Plain 1 and the new Western 2. Both exports take the same
    // row, or the texts would differ.
    exportAll(&ExportasPalmDOC, path("ours.pdb"), {2});
    exportAll(&ExportasText, path("ours.txt"), {2});
    ASSERT_TRUE(run(calibre, {path("ours.pdb"), path("calibre.txt")}));
    EXPECT_EQ(words(QString::fromUtf8(readFile(path("calibre.txt")))),
              words(QString::fromUtf8(readFile(path("ours.txt")))));
}

TEST_F(PeerChecksTest, CalibresCompressedPalmDocReadsWithItsText)
{
    const QString calibre = peerProgram("ebook-convert");
    if (calibre.isEmpty())
        GTEST_SKIP() << "calibre is not installed";
    // Long and repetitive enough to span records and be compressed.
    QString text;
    // 20000 characters are several times the 4096 bytes of a record, so the reader has to carry on
    // across record ends.
    for (int i = 0; text.size() < 20000; ++i)
        text += QStringLiteral(
                    "Paragraph %1 of a caf\u00E9 story \u2014 na\u00EFve, \u201Cquoted\u201D\u2026\n\n")
                    .arg(i);
    QFile source(path("source.txt"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(text.toUtf8());
    // Flushes the text to disk; the peer could otherwise find the file short.
    source.close();
    ASSERT_TRUE(run(calibre, {path("source.txt"), path("calibre.pdb"), QStringLiteral("--format=doc")}));
    const QByteArray database = readFile(path("calibre.pdb"));
    ASSERT_GT(database.size(), 80);
    const auto byte = [&](qsizetype at) { return uint32_t(uchar(database.at(at))); };
    // The record list starts at byte 78 and its first four bytes, high byte first, are the offset
    // of record 0.
    const qsizetype recordZero = qsizetype(byte(78) << 24 | byte(79) << 16 | byte(80) << 8 | byte(81));
    ASSERT_LT(recordZero + 1, database.size());
    // Record 0 opens with the compression, where 2 means compressed. With 1 the test would say
    // nothing about decompression.
    EXPECT_EQ(byte(recordZero) << 8 | byte(recordZero + 1), 2u) << "calibre wrote it stored";
    const PalmDocContents read = parsePalmDoc(database);
    ASSERT_EQ(read.status, PalmDocStatus::Read);
    EXPECT_EQ(words(read.text), words(text));
}

TEST_F(PeerChecksTest, RtfThatLibreOfficeWritesImportsWithItsText)
{
    const QString soffice = peerProgram("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    exportAll(&ExportasRTFMenu, path("ours.rtf"));
    // What LibreOffice makes of our file, saved as its own RTF.
    ASSERT_TRUE(libreOfficeConvert(soffice, path("ours.rtf"), QStringLiteral("odt")));
    // Both conversions start from the same odt, so the plain text is LibreOffice's reading of what
    // its RTF was written from.
    ASSERT_TRUE(libreOfficeConvert(soffice, path("lo/ours.odt"), QStringLiteral("rtf")));
    ASSERT_TRUE(libreOfficeConvert(soffice, path("lo/ours.odt"), QStringLiteral("txt:Text (encoded):UTF8")));
    expectImportHasTheirText(path("lo/ours.rtf"), path("lo/ours.txt"));
}

TEST_F(PeerChecksTest, RtfThatAbiWordWritesImportsWithItsText)
{
    const QString abiword = peerProgram("abiword");
    if (abiword.isEmpty())
        GTEST_SKIP() << "AbiWord is not installed";
    exportAll(&ExportasRTFMenu, path("ours.rtf"));
    // A link too: AbiWord marks a field's result ignorable.
    QFile linked(path("linked.rtf"));
    ASSERT_TRUE(linked.open(QIODevice::WriteOnly));
    // A field has an instruction part, here with the address, and a result part, which is the text
    // a reader sees.
    linked.write("{\\rtf1\\ansi A {\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}"
                 "{\\fldrslt link text}} here.\\par}");
    linked.close();
    for (const char *source : {"ours", "linked"}) {
        SCOPED_TRACE(source);
        const QString name = QString::fromLatin1(source);
        ASSERT_TRUE(run(abiword, {QStringLiteral("--to=rtf"), QStringLiteral("-o"),
                                  path(name + "-abiword.rtf"), path(name + ".rtf")}));
        // The text is made from AbiWord's own RTF and not from our file, so both readers start
        // from the same bytes.
        ASSERT_TRUE(run(abiword, {QStringLiteral("--to=txt"), QStringLiteral("-o"),
                                  path(name + "-abiword.txt"), path(name + "-abiword.rtf")}));
        expectImportHasTheirText(path(name + "-abiword.rtf"), path(name + "-abiword.txt"));
    }
}

TEST_F(PeerChecksTest, RtfThatPandocWritesImportsWithItsText)
{
    const QString pandoc = peerProgram("pandoc");
    if (pandoc.isEmpty())
        GTEST_SKIP() << "pandoc is not installed";
    QFile source(path("source.md"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    // Dashes, which pandoc writes "\u8212-", must leave the next character
    // alone. No list: its plain text marks items "-" where its RTF has
    // bullets.
    source.write(
        QStringLiteral("# A caf\u00E9 heading\n\nSome *italic* and **bold** text, \u201Cquoted\u201D, "
                       "\u041F\u0440\u0438\u0432\u0435\u0442 \u2014 b \u4E2D\u6587 \U0001F600.\n\n"
                       "A [link](https://example.org).\n\nBack\\\\slash {braces}.\n")
            .toUtf8());
    source.close();
    // The option -s makes pandoc write a whole RTF document with its header, and not a fragment.
    for (const auto &[format, out] : {std::pair{"rtf", "pandoc.rtf"}, std::pair{"plain", "pandoc.txt"}})
        ASSERT_TRUE(
            run(pandoc, {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("markdown"),
                         QStringLiteral("-t"), QString::fromLatin1(format), QStringLiteral("--wrap=none"),
                         QStringLiteral("-o"), path(QString::fromLatin1(out)), path("source.md")}));
    expectImportHasTheirText(path("pandoc.rtf"), path("pandoc.txt"));
}
