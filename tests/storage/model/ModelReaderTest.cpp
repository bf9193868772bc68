// Documents of every format read into a model that no window shows. This
// program links storage, core and the platform alone: a reader that reached
// for a window would not link.
#include "core/appPreferences.h"
#include "core/DocumentModel.h"
#include "core/PrintGlobals.h"
#include "core/styleClass.h"
#include "core/TextClass.h"
#include "storage/classicDocument.h"
#include "storage/containerModule.h"
#include "storage/documentHost.h"
#include "storage/fileModule.h"
#include "storage/loadedSections.h"
#include "storage/ResourceFork.h"
#include "tools/documentDump.h"
#include "tools/modelReading.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace {

QString fixturePath(const QString &name)
{
    return QStringLiteral(QV_STORAGE_TEST_DATA "/") + name;
}

QString fixtureText(const QString &name)
{
    QFile file(fixturePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The dump without what a window adds of its own: the frame and row it
// shows (the misc line) and the counts it makes (info lines).
QString documentLines(const QString &dump)
{
    QStringList kept;
    for (const QString &line : dump.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("misc: ")) && !line.startsWith(QLatin1String("  info: ")))
            kept.append(line);
    }
    return kept.join(QLatin1Char('\n'));
}

enum class Reader { XML, Container, Classic };

QString readInto(Reader reader, DocumentModel &doc, documentHost &host, const FolderItem &file)
{
    switch (reader) {
    case Reader::XML:
        return loadTheDocumentXML(&doc, &host, file, false);
    case Reader::Container:
        return loadTheDocumentVV(&doc, &host, file, false);
    case Reader::Classic:
        // The classic conversion in its order: sections first, then what
        // refers to them.
        return readDocumentFile(doc, host, file, nullptr);
    }
    return QStringLiteral("no reader");
}

class ModelReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetPrintGlobals();
        assignPreferenceDefaults();
        fileModule = fileModuleState();
    }
    void TearDown() override { fileModule = fileModuleState(); }
};

} // namespace

// Each format reads into the model the window reads it into: the same
// sections, runs, styles and settings; the host keeps what the file says of
// the window (the toolbar, the text area's background, the frame).
TEST_F(ModelReaderTest, EveryFormatReadsIntoAModelWithNoWindow)
{
    struct Case
    {
        const char *fixture;
        Reader reader;
        // The row the caller is to select.
        int row;
        // What the host that is no window keeps of the window.
        const char *misc;
    };
    const Case cases[] = {
        {"version-1.0-channels-and-plain-text.qvx", Reader::XML, 1,
         "background=FFFAF0 toolbar=F view=2 width=640 height=480 column=160"},
        {"version-1.2-read-like-1.0.qvx", Reader::XML, 1,
         "background=FFFAF0 toolbar=F view=2 width=640 height=480 column=160"},
        {"version-1.3-every-element.qvx", Reader::XML, 0,
         "background=FFFFF0 toolbar=T view=1 width=700 height=520 column=200"},
        // Below the smallest window: the host keeps the smallest.
        {"light-two-sections.qvl", Reader::XML, 0,
         "background=FFFFCC toolbar=T view=0 width=552 height=200 column=0"},
        {"container-1.0-sections-styles-and-settings.qv", Reader::Container, 0,
         "background=FFFFFF toolbar=F view=0 width=630 height=458 column=139"},
        // Neither stores a frame.
        {"container-1.1-sections-alone.qv", Reader::Container, 0,
         "background=FFFFFF toolbar=T view=0 width=0 height=0 column=0"},
        {"classic-with-resource-fork.qvel", Reader::Classic, 0,
         "background=FFFFCC toolbar=T view=0 width=0 height=0 column=0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString name = QString::fromLatin1(c.fixture);
        DocumentModel doc;
        modelOnlyHost host(doc);
        ASSERT_EQ(readInto(c.reader, doc, host, FolderItem(fixturePath(name))), QString());
        const QString dump = dumpDocument(doc, host);
        QString expected = name;
        expected.replace(QRegularExpression(QStringLiteral("\\.[^.]+$")), QStringLiteral(".dump.txt"));
        EXPECT_EQ(documentLines(dump), documentLines(fixtureText(expected)));
        EXPECT_EQ(fileModule.defaultListIndex, c.row);
        // No list shows the sections, so none is selected.
        EXPECT_EQ(dump.section(QLatin1Char('\n'), 2, 2),
                  QStringLiteral("misc: ") + QString::fromLatin1(c.misc) + QStringLiteral(" row=-1"));
    }
}

// A document read with no window is written with none, by the writer of its
// format, and reads back as it was, the host's settings included.
TEST_F(ModelReaderTest, AModelWithNoWindowIsWrittenAndReadBackUnchanged)
{
    struct Case
    {
        const char *fixture;
        const char *saved;
        Reader reader;
        QString (*save)(DocumentModel &doc, documentHost &host, const FolderItem &file);
    };
    const Case cases[] = {
        {"version-1.3-every-element.qvx", "resaved.qvx", Reader::XML,
         [](DocumentModel &doc, documentHost &host, const FolderItem &file) {
             return saveTheDocumentXML(&doc, &host, file, QString());
         }},
        {"container-1.0-sections-styles-and-settings.qv", "resaved.qv", Reader::Container,
         [](DocumentModel &doc, documentHost &host, const FolderItem &file) {
             return saveContainerDocument(&doc, &host, file);
         }},
    };
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saved);
        DocumentModel doc;
        modelOnlyHost host(doc);
        ASSERT_EQ(readInto(c.reader, doc, host, FolderItem(fixturePath(QString::fromLatin1(c.fixture)))),
                  QString());
        const FolderItem file(folder.filePath(QString::fromLatin1(c.saved)));
        ASSERT_EQ(c.save(doc, host, file), QString());

        DocumentModel again;
        modelOnlyHost againHost(again);
        ASSERT_EQ(readInto(c.reader, again, againHost, file), QString());
        EXPECT_EQ(dumpDocument(again, againHost), dumpDocument(doc, host));
    }
}
