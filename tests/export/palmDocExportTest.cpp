// The Palm DOC export run from the menu bar as the user runs it.
#include "docwindow/docWindowFixture.h"

#include "app/menuItemAccess.h"
#include "core/GlobalsModule_dates.h"
#include "export/palmDoc.h"
#include "platform/FolderItem.h"
#include "platform/MenuBar.h"
#include "sections/RangeDialog.h"
#include "support/rangeAnswers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kCR(QChar(13));

class PalmDocExportTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        w->Show();
        // The codes are mixed with text so that one export shows what becomes of each: TAB turns
        // into a tab, insert B into the text of section B, and the bookmark, N, C and h codes
        // vanish.
        addSection("A", "a<bookmark one><N><TAB>b<insert B>" + kCR + "<h>d</H><bookmark><C> \u20ac");
        addSection("B", "bee");
        addSection("C", "see");
        showSection(1);
    }

    // The range and save dialogs open during invoke, so their answers must be queued before this
    // is called, range first.
    bool exportPalmDoc() { return app->MenuBar()->invoke(ExportasPalmDOC()); }

    static void answerRange(const QList<int> &rows) { answerRangeWithRows(rows); }

    // The default name the save dialog proposed last.
    static QString proposedName()
    {
        QString name;
        // A later match replaces an earlier one, so the loop has to run to the end; mid(6) drops
        // the six characters of the prefix. With no save dialog in the log the name stays empty.
        for (const auto &shown : ModalAnswers::shown())
            if (shown.kind == ModalAnswers::Kind::File && shown.text.startsWith(QLatin1String("Save: ")))
                name = shown.text.mid(6);
        return name;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(PalmDocExportTest, WritesTheChosenSectionsWithCodesExpandedOrGone)
{
    const QString first = "a\tbbee" + kCR + "d \u20ac";
    // A single section goes out as bare text, while two sections have a divider ahead of each, the
    // first included.
    const struct
    {
        QList<int> rows;
        QString text;
    } cases[] = {
        {{0}, first},
        {{0, 2}, returnSectionDivider("A") + first + returnSectionDivider("C") + "see"},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::number(c.rows.size()) + ".doc");
        answerRange(c.rows);
        ModalAnswers::pushPath(path);
        EXPECT_TRUE(exportPalmDoc());
        EXPECT_EQ(ModalAnswers::pending(), 0);
        const PalmDocContents read = readPalmDocFile(FolderItem(path));
        EXPECT_EQ(read.status, PalmDocStatus::Read);
        EXPECT_EQ(read.text, c.text);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith(QFileInfo(path).fileName().toLatin1() + '\0'));
        EXPECT_FALSE(bytes.contains('\r')); // line ends go out as LF
    }
}

TEST_F(PalmDocExportTest, CharactersOutsideWindows1252AreWrittenAsQuestionMarksAndCounted)
{
    struct Case
    {
        QString text;
        QString written;
        int unkept;
    };
    // The first text loses 2 Greek, 1 Cyrillic and 2 CJK characters and 1 emoji, which makes 6;
    // the accented e and the euro sign are in Windows-1252 and stay.
    const Case cases[] = {
        // Greek, Cyrillic, CJK and an emoji (one character of two units).
        {"\u03B1\u03B2 \u0416 \u4E2D\u6587 \U0001F600 caf\u00E9 \u20AC", "?? ? ?? ? caf\u00E9 \u20AC", 6},
        {"\U0001F600", "?", 1},
        {"caf\u00E9 \u201Cquoted\u201D", "caf\u00E9 \u201Cquoted\u201D", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        addSection("Lost", c.text);
        const QString path = dir.filePath("Lost.doc");
        // The log is emptied so that shownTexts below holds this case's messages and not those of
        // an earlier Lost.doc.
        ModalAnswers::clear();
        // theText has its first section at index 1 and rows count from 0, so the newest section is
        // row size - 2. With A, B, C and one Lost the size is 5 and the row 3.
        answerRange({int(w->theText.size()) - 2});
        ModalAnswers::pushPath(path);
        ModalAnswers::pushAcknowledge();
        const int beeps = ModalAnswers::beeps();
        exportPalmDoc();
        // The file is written all the same.
        EXPECT_EQ(readPalmDocFile(FolderItem(path)).text, c.written);
        QStringList told;
        if (c.unkept > 0)
            told << unkeptCharactersMessage("Lost.doc", c.unkept);
        EXPECT_EQ(ModalAnswers::shownTexts().filter("Lost.doc").filter("saved"), told);
        EXPECT_EQ(ModalAnswers::beeps() > beeps, c.unkept > 0);
    }
    EXPECT_EQ(unkeptCharactersMessage("Lost.doc", 1),
              "The file \"Lost.doc\" was saved, but 1 character has no place in a Palm DOC file, which holds "
              "only the Windows-1252 characters, and was written as \"?\".");
}

TEST_F(PalmDocExportTest, ProposesANameThatFitsTheDatabaseName)
{
    // A database name has room for 31 characters. The second title has 29, so two are left for the
    // suffix and .DOC shrinks to .D; the first comes to 9 with its suffix whole.
    const struct
    {
        QString title;
        QString proposed;
    } cases[] = {
        {"Notes", "Notes.DOC"},
        {"Chapters of the Second Volume", "Chapters of the Second Volume.D"},
    };
    for (const auto &c : cases) {
        w->setTitle(c.title);
        answerRange({0});
        ModalAnswers::pushPath(QString()); // the save dialog cancelled
        exportPalmDoc();
        EXPECT_EQ(proposedName(), c.proposed);
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
}

TEST_F(PalmDocExportTest, NothingIsWrittenWithoutASection)
{
    const QString path = dir.filePath("none.doc");
    answerRange({});
    ModalAnswers::pushPath(path); // the save dialog still asks
    exportPalmDoc();
    // Both answers must be used up: an empty choice does not end the export before the save
    // dialog.
    EXPECT_EQ(ModalAnswers::pending(), 0);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PalmDocExportTest, AFailedWriteBeepsNamesTheFileAndKeepsWhatWasThere)
{
    // A folder where the file should go cannot be replaced by it.
    const QString path = dir.filePath("Busy.doc");
    // The inner folder keeps Busy.doc from being empty, so its survival at the end shows that
    // nothing was cleared away for the write.
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    answerRange({0});
    ModalAnswers::pushPath(path);
    ModalAnswers::pushAcknowledge();
    const int beeps = ModalAnswers::beeps();
    exportPalmDoc();
    EXPECT_GT(ModalAnswers::beeps(), beeps);
    const QStringList shown = ModalAnswers::shownTexts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains("\"Busy.doc\"")) << shown.last().toStdString();
    EXPECT_TRUE(QDir(path + "/inside").exists());
}
