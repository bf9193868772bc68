// The files of the text and RTF exports, written from a text with no
// window.
#include "export/textExport.h"

#include "export/fileImport.h"
#include "platform/FolderItem.h"
#include "platform/StyledText.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace textExporter;

namespace {

const QString kCR(QChar(13));

// The marker keeps a file that can't be opened from passing as an empty one, which the case
// without text expects.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST(TextExportTest, TextFilesAreUtf8WithLinesEndingInLF)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    // Only CR is changed; an LF already there stays, and neither a byte order mark nor a final
    // line end is added.
    const Case cases[] = {
        {"one" + kCR + "two", "one\ntwo"},
        {kCR + kCR, "\n\n"},
        {"\U0001F600 caf\u00E9" + kCR, "\xF0\x9F\x98\x80 caf\xC3\xA9\n"},
        {"kept\nas it is", "kept\nas it is"},
        {QString(), QByteArray()},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The cases share one path, so each write must replace what the last one left; the empty text
    // has to leave an empty file.
    const QString path = QDir(folder.path()).filePath("out.txt");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(plainTextBytes(c.text), c.bytes);
        // An empty answer means success; a failure gives a message.
        EXPECT_EQ(writeTextFile(path, c.text), QString());
        EXPECT_EQ(contents(path), c.bytes);
    }
}

TEST(TextExportTest, RtfFilesReadBackWithTheirRunsAndAFailureNamesTheFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    StyledText styled;
    StyleRun plain;
    plain.setSize(12);
    StyleRun bold = plain;
    bold.setBold(true);
    styled.AppendStyleRun(plain.withText("plain \U0001F600 "));
    styled.AppendStyleRun(bold.withText("bold"));
    const QString path = QDir(folder.path()).filePath("out.rtf");
    EXPECT_EQ(writeRTFFile(path, styled), QString());
    const StyledText read = readRtfInto(nullptr, nullptr, contents(path));
    // The emoji is written as two escapes and must come back as one character, or the texts would
    // differ.
    EXPECT_EQ(read.Text(), styled.Text());
    EXPECT_FALSE(read.styleAt(0).Bold());
    EXPECT_TRUE(read.styleAt(read.Length() - 1).Bold());

    // The folder "missing" does not exist, so both writers fail to open the file; they must report
    // it and not create the path.
    const QString nowhere = QDir(folder.path()).filePath("missing/out.txt");
    for (const QString &failure : {writeTextFile(nowhere, "x"), writeRTFFile(nowhere, styled)})
        EXPECT_TRUE(failure.contains("out.txt")) << failure.toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));
}

} // namespace
