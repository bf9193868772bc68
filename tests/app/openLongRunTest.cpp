// File > Open of a PalmDOC database whose text is one run of letters with no
// blank and no line end, as a converted log or a block of encoded data
// makes it: the text area shows it, lays it out and takes a key.
#include "app/App.h"
#include "app/Menu.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "docwindow/docWindow.h"
#include "export/palmDoc.h"
#include "platform/EditField.h"
#include "platform/FolderItem.h"
#include "platform/ModalAnswers.h"
#include "platform/Window.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

#include <memory>

namespace {

class OpenLongRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = std::make_unique<TempHome>();
        ModalAnswers::clear();
        app = std::make_unique<QuovelleApp>();
        Menu();
        app->addMenuHandlers();
    }
    void TearDown() override
    {
        for (Window *w : QuovelleApp::returnDocWindows())
            w->closeWithoutAsking();
        app.reset();
        resetPaletteHooks();
        resetGlobalsModule();
        ModalAnswers::clear();
        home.reset();
    }

    // Opens the file; the one window open then, or null.
    docWindow *open(const QString &path)
    {
        app->openFile(FolderItem(path));
        const auto windows = QuovelleApp::returnDocWindows();
        return windows.size() == 1 ? qobject_cast<docWindow *>(windows.first()) : nullptr;
    }

    std::unique_ptr<TempHome> home;
    QTemporaryDir dir;
    std::unique_ptr<QuovelleApp> app;
};

TEST_F(OpenLongRunTest, ADatabaseOfOneRunOpensShownAndTakesAKey)
{
    // 512 records of 4,096 letters, and a database of 20,000 such records,
    // more than the toolkit lays out as one paragraph.
    for (const qsizetype length : {qsizetype(512) * 4096, qsizetype(20000) * 4096}) {
        SCOPED_TRACE(length);
        const QString path = dir.filePath(QStringLiteral("Run of %1.pdb").arg(length));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const QByteArray database =
                palmDocDatabase(QString(length, QLatin1Char('x')), QStringLiteral("Run"), 0);
            ASSERT_FALSE(database.isEmpty());
            file.write(database);
        }
        app->openFile(FolderItem(path));
        ASSERT_EQ(QuovelleApp::returnDocWindows().size(), 1);
        auto *w = qobject_cast<docWindow *>(QuovelleApp::returnDocWindows().first());
        ASSERT_NE(w, nullptr);
        EditField &area = *w->wpText;
        ASSERT_EQ(area.TextLength(), length);
        // Shown and drawn, every line of it laid out.
        QApplication::processEvents();
        area.widget()->repaint();
        // The last line is laid out, and holds the run's last letters.
        const int lastLineStart = area.CharPosAtLineNum(area.LineNumAtCharPos(int(length)));
        EXPECT_GT(lastLineStart, length - 1000);
        EXPECT_LT(lastLineStart, length);
        area.setSelStart(int(length / 2));
        area.widget()->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(area.widget(), &press);
        area.widget()->repaint();
        EXPECT_EQ(area.TextLength(), length + 1);
        EXPECT_EQ(area.CharacterAt(int(length / 2)), QLatin1Char('a'));
        w->closeWithoutAsking();
        QApplication::processEvents();
    }
}

// A book of prose opened, a key typed at once while the rest of it still
// goes into the text area, and the document saved right after: the saved
// file holds every character of the book, the key where it was typed.
TEST_F(OpenLongRunTest, AKeyTypedAtOnceInABookIsSavedWithEveryCharacter)
{
    QString book;
    for (int n = 0; book.size() < 6000000; ++n)
        book += QStringLiteral("Chapter %1 ends where the manuscript grows word by word.\r").arg(n);
    const QByteArray database = palmDocDatabase(book, QStringLiteral("Book"), 0);
    ASSERT_FALSE(database.isEmpty());
    const QString typedPath = dir.filePath(QStringLiteral("Book.pdb"));
    const QString plainPath = dir.filePath(QStringLiteral("Same book.pdb"));
    for (const QString &path : {typedPath, plainPath}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(database);
    }
    // The book as a window holds it, read once it is all in.
    docWindow *plain = open(plainPath);
    ASSERT_NE(plain, nullptr);
    const QString opened = plain->wpText->Text();
    ASSERT_GE(opened.size(), book.size());
    plain->closeWithoutAsking();
    QApplication::processEvents();

    docWindow *w = open(typedPath);
    ASSERT_NE(w, nullptr);
    EditField &area = *w->wpText;
    const QTextDocument *shown = qobject_cast<QPlainTextEdit *>(area.widget())->document();
    constexpr int kAt = 1234;
    area.setSelStart(kAt);
    area.widget()->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(area.widget(), &press);
    // The key went in before the rest of the book.
    EXPECT_LT(shown->characterCount() - 1, area.TextLength());
    const QString saved = dir.filePath(QStringLiteral("Book.qvx"));
    w->saveTheFile(FolderItem(saved));
    w->closeWithoutAsking();
    QApplication::processEvents();

    docWindow *reopened = open(saved);
    ASSERT_NE(reopened, nullptr);
    const QString expected = opened.left(kAt) + QLatin1Char('a') + opened.mid(kAt);
    EXPECT_TRUE(reopened->wpText->Text() == expected);
}

} // namespace
