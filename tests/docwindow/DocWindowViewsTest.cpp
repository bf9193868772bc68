/*
 * Checks the secondary windows that show one section of a document: where they open, how their
 * text and titles follow the document, and how they close with it. SetUp fills the fixture's
 * window w with three sections, and openView finds a new view by comparing the document's window
 * list before and after the command. Sections count from 1 while the rows of topicsList count from
 * 0, so section 3 is row 2. An italic row marks a section that has a view open.
 */
#include "docWindowFixture.h"

#include "docwindow/documentWriter.h"
#include "platform/FolderItem.h"
#include "sections/EditWindow.h"

#include <QDir>
#include <QWidget>

// A document Novel.qvx with the sections One, Two and Notes.
class DocWindowViewsTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        makeNovel(w);
    }

    void TearDown() override
    {
        // The writer is set through a free function, not on the window, so a stub left by one test
        // would still serve the next.
        setDocumentWriter({});
        DocWindowTest::TearDown();
    }

    static void makeNovel(docWindow *document)
    {
        document->setTitle(QStringLiteral("Novel.qvx"));
        for (const char *name : {"One", "Two", "Notes"}) {
            auto section = std::make_shared<TextClass>();
            section->name = QString::fromLatin1(name);
            section->text = QStringLiteral("text of ") + section->name;
            // The words are held twice, plain in text and styled in sText; both start out equal.
            section->sText = std::make_shared<StyledText>();
            section->sText->setText(section->text);
            document->appendSection(section);
        }
    }

    // The view window opened last on the document.
    static EditWindow *openView(docWindow *document, int n)
    {
        // The new view is the one window missing from this snapshot. If nothing new appears, or
        // the new window is no EditWindow, the result is nullptr.
        const QList<Window *> before = document->viewWindows();
        document->doOpenViewWindow(n);
        for (Window *view : document->viewWindows()) {
            if (!before.contains(view))
                return qobject_cast<EditWindow *>(view);
        }
        return nullptr;
    }

    static QStringList titles(const QList<Window *> &windows)
    {
        QStringList result;
        for (const Window *window : windows)
            result << window->Title();
        // Sorted so that comparisons do not depend on the order in which the windows are listed.
        result.sort();
        return result;
    }

    static bool listed(const Window *window)
    {
        for (const auto &entry : gWindowMenuItems) {
            // Compares the window itself, not its title, since two documents can have views of the
            // same title. Null entries are passed over.
            if (entry && entry->theWindowRef == window)
                return true;
        }
        return false;
    }
};

TEST_F(DocWindowViewsTest, AViewWindowLiesBesideTheTextAreaAndShowsItsSection)
{
    w->setLeft(100);
    w->setTop(80);
    // The selection is put in the section's record, and the view has to open with it: start 2 and
    // length 4 cover "xt o".
    w->theText[3]->selStart = 2;
    w->theText[3]->selLength = 4;
    const QWidget *area = w->wpText->widget();

    QPointer<EditWindow> view = openView(w, 3);

    ASSERT_TRUE(view);
    EXPECT_EQ(view->Title(), QStringLiteral("Novel.qvx:Notes"));
    EXPECT_EQ(view->w, w.data());
    EXPECT_EQ(view->contentWidth(), area->width());
    EXPECT_EQ(view->contentHeight(), area->height());
    EXPECT_EQ(view->Left(), w->Left() + area->x() + 40);
    // A widget's y() counts from its parent, so the height outside the content is added before the
    // 40 pixels of offset.
    EXPECT_EQ(view->Top(), w->Top() + (w->Height() - w->contentHeight()) + area->y() + 40);
    EXPECT_EQ(view->wpText->Text(), QStringLiteral("text of Notes"));
    EXPECT_EQ(view->wpText->SelStart(), 2);
    EXPECT_EQ(view->wpText->SelLength(), 4);
    EXPECT_TRUE(listed(view));
    EXPECT_TRUE(w->topicsList->CellItalic(2, 0));
    EXPECT_FALSE(w->topicsList->CellItalic(0, 0));

    view->Close();
    EXPECT_FALSE(w->topicsList->CellItalic(2, 0));
    EXPECT_FALSE(listed(view));
    EXPECT_TRUE(w->viewWindows().isEmpty());
}

TEST_F(DocWindowViewsTest, TheFirstActivationShowsTheSectionsLatestText)
{
    showSection(3);
    QPointer<EditWindow> view = openView(w, 3);
    ASSERT_TRUE(view);
    // Set by hand so that the next activation counts as the first.
    view->firstOpen = true;
    // Goes into the document's editor after the view has opened, so the view can show it only by
    // fetching the text again.
    w->wpText->setText(QStringLiteral("typed since"));
    w->setTitle(QStringLiteral("Renamed.qvx"));

    view->onActivate();

    EXPECT_FALSE(view->firstOpen);
    EXPECT_EQ(view->wpText->Text(), QStringLiteral("typed since"));
    EXPECT_EQ(view->Title(), QStringLiteral("Renamed.qvx:Notes"));
}

TEST_F(DocWindowViewsTest, TheViewCommandShowsCaseAndStyleEditsAndKeepsTheUndo)
{
    w->Show();
    showSection(2);
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(4);
    w->saveUndo();
    // Differs from the old word in case alone, so a comparison that ignores case would miss the
    // edit.
    w->wpText->setSelText(QStringLiteral("TEXT"));
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(4);
    w->wpText->setSelBold(true);

    ASSERT_TRUE(w->_UtilitiesOpenViewWindow_Action());
    ASSERT_EQ(w->viewWindows().size(), 1);
    auto *view = qobject_cast<EditWindow *>(w->viewWindows().first());
    ASSERT_NE(view, nullptr);
    view->onActivate();
    EXPECT_EQ(view->wpText->Text(), QStringLiteral("TEXT of Two"));
    // Index 1 lies in the bold "TEXT", at 0 to 3; index 6 is the plain "f" of "of".
    EXPECT_TRUE(view->wpText->StyledText().styleAt(1).Bold());
    EXPECT_FALSE(view->wpText->StyledText().styleAt(6).Bold());

    // Opening the view must leave the state kept by saveUndo alone, or this would not bring the
    // lower-case word back.
    w->doUndo();
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("text of Two"));
}

TEST_F(DocWindowViewsTest, RenamingASectionRetitlesOnlyItsViews)
{
    EditWindow *notes = openView(w, 3);
    EditWindow *one = openView(w, 1);
    ASSERT_TRUE(notes && one);

    w->renameWindow(3, QStringLiteral("Ideas"));

    EXPECT_EQ(notes->Title(), QStringLiteral("Novel.qvx:Ideas"));
    EXPECT_EQ(one->Title(), QStringLiteral("Novel.qvx:One"));
}

TEST_F(DocWindowViewsTest, CheckWindowsTakesOffOnlyMarksWithoutAView)
{
    openView(w, 3);
    // A mark with no view behind it, while row 2 has a real one.
    w->topicsList->setCellItalic(0, 0, true);

    w->checkWindows();

    EXPECT_FALSE(w->topicsList->CellItalic(0, 0));
    EXPECT_TRUE(w->topicsList->CellItalic(2, 0));
}

TEST_F(DocWindowViewsTest, DocumentsOfOneTitleKeepTheirViewsApart)
{
    QPointer<docWindow> twin = Window::create<docWindow>();
    makeNovel(twin);
    QPointer<EditWindow> mine = openView(w, 3);
    QPointer<EditWindow> theirs = openView(twin, 3);
    ASSERT_TRUE(mine && theirs);
    ASSERT_EQ(mine->Title(), theirs->Title());
    EXPECT_EQ(titles(w->viewWindows()), QStringList{QStringLiteral("Novel.qvx:Notes")});
    EXPECT_EQ(w->viewWindows().first(), mine.data());

    // The twin's mark is not kept alive by this document's view.
    mine->closeWithoutAsking();
    twin->topicsList->setCellItalic(2, 0, true);
    theirs->closeWithoutAsking();
    // This view carries the title the twin's view had, so a check by title alone would take it for
    // the twin's.
    QPointer<EditWindow> again = openView(w, 3);
    twin->checkWindows();
    EXPECT_FALSE(twin->topicsList->CellItalic(2, 0));

    QPointer<EditWindow> twinView = openView(twin, 3);
    w->closeWithoutAsking();
    EXPECT_TRUE(again->isClosed());
    ASSERT_TRUE(twinView);
    EXPECT_FALSE(twinView->isClosed());
    EXPECT_TRUE(twin->topicsList->CellItalic(2, 0));
}

TEST_F(DocWindowViewsTest, SaveAsRetitlesTheViewsSoClosingTheDocumentStillClosesThem)
{
    const QString folder = home->path() + QStringLiteral("/Documents");
    QDir().mkpath(folder);
    // Stands in for the real writer, so the save runs without writing a document.
    setDocumentWriter([](docWindow *, const FolderItem &, const QString &) { return QString(); });
    QList<QPointer<EditWindow>> views;
    for (int n = 1; n <= 3; ++n)
        views << openView(w, n);
    // Queued before the command, because the file dialog takes its answer from the queue.
    ModalAnswers::pushPath(folder + QStringLiteral("/Chapter.qvx"));

    w->doSaveAs();

    ASSERT_EQ(w->Title(), QStringLiteral("Chapter.qvx"));
    EXPECT_EQ(titles(w->viewWindows()),
              (QStringList{"Chapter.qvx:Notes", "Chapter.qvx:One", "Chapter.qvx:Two"}));
    w->Close();
    for (const QPointer<EditWindow> &view : views) {
        // The pointer has to be live still before the window can be asked whether it is closed.
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->isClosed()) << view->Title().toStdString();
    }
}

TEST_F(DocWindowViewsTest, AViewWindowClosesAndSelectsThroughItsMenus)
{
    QPointer<EditWindow> view = openView(w, 2);
    ASSERT_TRUE(view);

    EXPECT_TRUE(view->runMenuHandler(QStringLiteral("EditSelectAll"), 0));
    EXPECT_EQ(view->wpText->SelLength(), int(QStringLiteral("text of Two").size()));
    EXPECT_TRUE(view->runMenuHandler(QStringLiteral("FileClose"), 0));
    EXPECT_TRUE(view->isClosed());
    EXPECT_FALSE(w->topicsList->CellItalic(1, 0));
}
