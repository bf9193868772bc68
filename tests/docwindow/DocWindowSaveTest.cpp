/*
 * Runs document windows through closing, saving, autosaving and Save As, and checks what was
 * written and what state the window is left in. The fixture installs its own document writer,
 * which notes the target path and some window state before it writes a marker or returns an error.
 * Dialogs are answered by ModalAnswers, so a test queues its answers before the call that opens
 * them, in the order the dialogs appear. After the call, the tests compare the recorded writes,
 * the changed flag, the beeps and the window's file.
 */
#include "docWindowFixture.h"

#include "app/ConfirmSaveDialog.h"
#include "docwindow/documentWriter.h"
#include "platform/FolderItem.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "storage/fileModule.h"

#include <QDir>
#include <QFile>

namespace {

// Differs from the "old contents" that bind() puts in a file, so reading a file back tells whether
// the writer reached it.
constexpr char kWritten[] = "written by the test writer";

// None queues nothing, for cases where no question may appear. Dismiss closes the dialog without
// pressing a button, which is a different case from Cancel: it beeps once.
enum class Answer { None, Save, Cancel, Nosave, Dismiss };

// What the save-changes question showed while it was asked.
struct Asked
{
    // The value of gIsClosing while the question is up. It has to be sampled there, because it is
    // false again once Close() returns.
    bool closing = false;
    QString question;
};

// Queues what the user does with the save-changes question.
void answerQuestion(Answer answer, Asked *asked = nullptr)
{
    if (answer == Answer::None)
        return;
    // The lambda runs later, inside the call that opens the dialog, so the Asked object behind the
    // pointer must still exist then.
    ModalAnswers::push([answer, asked](Window &window) {
        // The cast is unchecked: the window that takes this answer must be the save question, so
        // answers have to be queued in dialog order.
        auto &dialog = static_cast<ConfirmSaveDialog &>(window);
        if (asked)
            *asked = {gIsClosing, dialog.question().Text()};
        switch (answer) {
        case Answer::Save:
            dialog.saveButton().Push();
            break;
        case Answer::Cancel:
            dialog.cancelButton().Push();
            break;
        case Answer::Nosave:
            dialog.nosaveButton().Push();
            break;
        // Reached for Dismiss, since None has already returned above.
        default:
            dialog.Close();
            break;
        }
    });
}

} // namespace

// Every save goes to a writer that records the file and writes a marker
// into it, or fails with writerError.
class DocWindowSaveTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        folder = home->path() + QStringLiteral("/Documents");
        QDir().mkpath(folder);
        // The returned string is the writer's result: empty means success, anything else is the
        // error text. The lambda captures this fixture, so TearDown has to take it out again.
        setDocumentWriter([this](docWindow *document, const FolderItem &file, const QString &tag) {
            // Recorded before the failure check, so a failed attempt counts as a write too. The
            // "save fails" case therefore expects one write.
            writes.append(file.AbsolutePath());
            tags.append(tag);
            // Sampled in the middle of the save, because the info line and the autosave flag are
            // both reset by the time the save returns.
            infoWhileWriting = document->infoText();
            autoSaveWhileWriting = fileModule.autoSave;
            if (!writerError.isEmpty())
                return writerError;
            // WriteOnly creates a missing file and empties an existing one, so the marker ends up
            // as the whole contents.
            QFile out(file.NativePath());
            if (!out.open(QIODevice::WriteOnly))
                return QStringLiteral("test writer could not open the file");
            out.write(kWritten);
            return QString();
        });
    }

    void TearDown() override
    {
        setDocumentWriter({});
        DocWindowTest::TearDown();
    }

    QString path(const QString &name) const { return folder + QLatin1Char('/') + name; }

    // A window bound to an existing file of that name, titled as a loaded one is.
    void bind(docWindow *document, const QString &name)
    {
        QFile file(path(name));
        // A failed assertion here leaves only this helper. The calling test goes on with a window
        // that has no file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old contents");
        file.close();
        document->document = FolderItem(path(name));
        document->setTitle(name);
    }

    static QByteArray contents(const QString &file)
    {
        QFile in(file);
        // The placeholder keeps a missing file distinct from an empty one when a comparison fails.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }

    QString folder;
    QStringList writes;
    QStringList tags;
    // Stays in force until it is changed, so tests that loop over cases set it anew for each one.
    QString writerError;
    QString infoWhileWriting;
    bool autoSaveWhileWriting = false;
};

// Covers each way out of the question. A successful save clears the changed flag, while discarding
// by dontSave or by the Nosave button closes the window with the flag still set. A failed save, a
// cancelled save dialog, Cancel and a dismissed question all keep the window open and changed.
TEST_F(DocWindowSaveTest, TheCloseQuestionDecidesWhetherTheWindowCloses)
{
    const QString failure = QStringLiteral("Error: Can't create/open XML file.");
    struct Case
    {
        const char *name;
        bool changed;
        // Set together with changed, it closes the window without a question and without a write.
        bool dontSave;
        bool hasFile;
        Answer answer;
        QString writerError;
        // Queued for the save dialog of an untitled document; empty cancels.
        std::optional<QString> saveAsPath;
        // Close() is expected to return the opposite of this.
        bool staysOpen;
        int writes;
        bool changedAfter;
        // One beep comes with a failed save and one with a dismissed question. Cancelling
        // deliberately stays silent.
        int beeps;
    };
    // clang-format off
    const Case cases[] = {
        {"unchanged", false, false, true, Answer::None, {}, {}, false, 0, false, 0},
        {"revert drops the changes", true, true, true, Answer::None, {}, {}, false, 0, true, 0},
        {"don't save", true, false, true, Answer::Nosave, {}, {}, false, 0, true, 0},
        {"save to its file", true, false, true, Answer::Save, {}, {}, false, 1, false, 0},
        {"save fails", true, false, true, Answer::Save, failure, {}, true, 1, true, 1},
        {"save untitled, dialog cancelled", true, false, false, Answer::Save, {}, QString(), true, 0, true, 0},
        {"save untitled", true, false, false, Answer::Save, {}, QStringLiteral("First.qvx"), false, 1, false, 0},
        {"cancel", true, false, true, Answer::Cancel, {}, {}, true, 0, true, 0},
        {"question closed without an answer", true, false, true, Answer::Dismiss, {}, {}, true, 0, true, 1},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The checks below use absolute counts of beeps and dialogs, so those of the previous case
        // must be gone.
        ModalAnswers::clear();
        writes.clear();
        writerError = c.writerError;
        // A QPointer turns null when its object is deleted, which lets the test check that a
        // closed window object still exists.
        QPointer<docWindow> document = Window::create<docWindow>();
        if (c.hasFile)
            bind(document, QStringLiteral("Novel.qvx"));
        document->textHasChanged(c.changed);
        document->dontSave = c.dontSave;
        Asked asked;
        answerQuestion(c.answer, &asked);
        // No value means no save dialog is expected, while an empty string queues a cancelled one.
        // "First.qvx" is turned into a full path in the test folder.
        if (c.saveAsPath)
            ModalAnswers::pushPath(c.saveAsPath->isEmpty() ? QString() : path(*c.saveAsPath));
        // A failed write brings up a message that needs dismissing. It comes after the question,
        // so its answer is queued last.
        if (!c.writerError.isEmpty())
            ModalAnswers::pushAcknowledge();

        EXPECT_EQ(document->Close(), !c.staysOpen);

        ASSERT_TRUE(document);
        EXPECT_EQ(document->isClosed(), !c.staysOpen);
        EXPECT_EQ(writes.size(), c.writes);
        EXPECT_EQ(document->textHasChanged(), c.changedAfter);
        EXPECT_EQ(ModalAnswers::beeps(), c.beeps);
        // A leftover answer would mean that an expected dialog did not appear.
        EXPECT_EQ(ModalAnswers::pending(), 0);
        // Must be false again even where the window stayed open, or the program would go on as if
        // it were closing.
        EXPECT_FALSE(gIsClosing);
        if (c.answer != Answer::None) {
            EXPECT_TRUE(asked.closing);
            const QString title = c.hasFile ? QStringLiteral("Novel.qvx") : QStringLiteral("Untitled");
            EXPECT_EQ(asked.question, QStringLiteral("Do you want to save \"") + title +
                                          QStringLiteral("\" before closing?"));
        } else {
            EXPECT_TRUE(ModalAnswers::shown().isEmpty());
        }
        if (!c.writerError.isEmpty()) {
            EXPECT_TRUE(ModalAnswers::shownTexts().contains(c.writerError));
        }
        // Cases that stayed open still hold changes, and no answers are left in the queue, so the
        // window has to go without another question.
        document->closeWithoutAsking();
    }
}

// Saving at close recreates a file that has vanished, whereas doFileSave() refuses to, as the next
// test shows.
TEST_F(DocWindowSaveTest, SaveAtCloseWritesAFileThatWasDeletedMeanwhile)
{
    bind(w, QStringLiteral("Novel.qvx"));
    QFile::remove(path(QStringLiteral("Novel.qvx")));
    w->textHasChanged(true);
    answerQuestion(Answer::Save);

    // False goes with a completed save here, unlike Close(), where true means that the window
    // closed.
    EXPECT_FALSE(w->doFileClose());
    EXPECT_EQ(writes, QStringList{path(QStringLiteral("Novel.qvx"))});
    EXPECT_EQ(contents(path(QStringLiteral("Novel.qvx"))), QByteArray(kWritten));
}

TEST_F(DocWindowSaveTest, SaveWritesOnlyAFileThatExists)
{
    const QString failure = QStringLiteral("Error: disk full");
    struct Case
    {
        const char *name;
        // No value stands for no file at all. A name with createFile false gives a FolderItem
        // whose path is not on the disk.
        std::optional<QString> file;
        bool createFile;
        QString writerError;
        int writes;
        bool changedAfter;
        QString message;
        int beeps;
    };
    const QString missing = QStringLiteral("Error: File Missing. Try Save As...");
    const Case cases[] = {
        {"no file", std::nullopt, false, {}, 0, true, missing, 0},
        {"file deleted from the disk", QStringLiteral("Gone.qvx"), false, {}, 0, true, missing, 0},
        {"file there", QStringLiteral("Novel.qvx"), true, {}, 1, false, {}, 0},
        {"write fails", QStringLiteral("Novel.qvx"), true, failure, 1, true, failure, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswers::clear();
        writes.clear();
        writerError = c.writerError;
        std::optional<FolderItem> file;
        if (c.file) {
            if (c.createFile)
                bind(w, *c.file);
            file = FolderItem(path(*c.file));
        }
        w->textHasChanged(true);
        // Filled beforehand so that the check after the save can see it emptied, which is expected
        // even when the write fails.
        w->saveString = QStringLiteral("Saving ");
        if (!c.message.isEmpty())
            ModalAnswers::pushAcknowledge();

        w->doFileSave(file);

        EXPECT_EQ(writes.size(), c.writes);
        EXPECT_EQ(w->textHasChanged(), c.changedAfter);
        // Holds only what the writer returned. The missing-file message is shown to the user but
        // leaves theError empty.
        EXPECT_EQ(w->theError, c.writerError);
        EXPECT_EQ(ModalAnswers::beeps(), c.beeps);
        EXPECT_EQ(ModalAnswers::shownTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(ModalAnswers::pending(), 0);
        if (c.writes > 0) {
            EXPECT_TRUE(w->saveString.isEmpty());
            EXPECT_EQ(tags, QStringList{QString()});
        }
        // The writer appends to this list, so without clearing it the next case would find two
        // tags instead of one.
        tags.clear();
    }
    // A refused save must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Gone.qvx"))));
}

TEST_F(DocWindowSaveTest, AnAutosaveSaysSoWhileItWritesAndClearsTheLineAfter)
{
    // The info line is blank while the program is in the background.
    isActive = true;
    bind(w, QStringLiteral("Novel.qvx"));
    // The autosave pass comes first, so the plain save after it also shows that the autosave flag
    // and text do not linger.
    for (const bool autosave : {true, false}) {
        SCOPED_TRACE(autosave);
        // Known text to start from: a plain save leaves it in place during the write, and both
        // kinds of save clear it afterwards.
        w->drawInfo(QStringLiteral("Chars: 10"));
        w->saveString = autosave ? QStringLiteral("Autosaving ") : QString();
        w->textHasChanged(true);
        w->doFileSave(w->document);
        EXPECT_EQ(autoSaveWhileWriting, autosave);
        EXPECT_EQ(infoWhileWriting, autosave ? QStringLiteral("Automatically saving the file...")
                                             : QStringLiteral("Chars: 10"));
        EXPECT_TRUE(w->infoText().isEmpty());
        EXPECT_TRUE(w->saveString.isEmpty());
        EXPECT_FALSE(fileModule.autoSave);
    }
}

// The proposed name gets the extension only if the title lacks it: "Untitled 2" becomes "Untitled
// 2.qvx", and "Novel.qvx" stays as it is.
TEST_F(DocWindowSaveTest, SaveAsProposesANameAndBindsTheWindowToTheChosenFile)
{
    struct Case
    {
        const char *name;
        std::optional<QString> boundTo;
        QString title;
        QString proposed;
    };
    const Case cases[] = {
        {"bound to a file", QStringLiteral("Novel.qvx"), QStringLiteral("Novel.qvx"),
         QStringLiteral("Novel.qvx")},
        {"untitled", std::nullopt, QStringLiteral("Untitled 2"), QStringLiteral("Untitled 2.qvx")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswers::clear();
        writes.clear();
        QPointer<docWindow> document = Window::create<docWindow>();
        if (c.boundTo)
            bind(document, *c.boundTo);
        document->setTitle(c.title);
        document->textHasChanged(true);
        // Typed without the extension: the document's type is told by it.
        ModalAnswers::pushPath(path(QStringLiteral("Chapter")));

        document->doSaveAs();

        // By the second case Chapter.qvx is already on the disk, and still just the save dialog is
        // expected.
        ASSERT_EQ(ModalAnswers::shown().size(), 1);
        EXPECT_EQ(ModalAnswers::shown().first().text, QStringLiteral("Save: ") + c.proposed);
        EXPECT_TRUE(ModalAnswers::shown().first().detail.contains(QStringLiteral("*.qvx")));
        EXPECT_EQ(writes, QStringList{path(QStringLiteral("Chapter.qvx"))});
        EXPECT_EQ(document->Title(), QStringLiteral("Chapter.qvx"));
        ASSERT_TRUE(document->document.has_value());
        EXPECT_EQ(document->document->AbsolutePath(), path(QStringLiteral("Chapter.qvx")));
        EXPECT_FALSE(document->textHasChanged());

        // Later saves go to the new file.
        document->textHasChanged(true);
        // Forgets the Save As write, so the list below can hold only the later save.
        writes.clear();
        document->_FileSave_Action();
        EXPECT_EQ(writes, QStringList{path(QStringLiteral("Chapter.qvx"))});
        EXPECT_FALSE(document->textHasChanged());
        // Also lets go of Chapter.qvx. The next case saves to the same path, which would be
        // refused while another window held it.
        document->closeWithoutAsking();
    }
}

TEST_F(DocWindowSaveTest, AFailedOrCancelledSaveAsLeavesTheWindowAsItWas)
{
    for (const bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled);
        ModalAnswers::clear();
        writes.clear();
        bind(w, QStringLiteral("Novel.qvx"));
        w->textHasChanged(true);
        writerError = cancelled ? QString() : QStringLiteral("Error: Can't create/open XML file.");
        ModalAnswers::pushPath(cancelled ? QString() : path(QStringLiteral("Chapter.qvx")));
        if (!cancelled)
            ModalAnswers::pushAcknowledge();

        w->doSaveAs();

        EXPECT_EQ(writes.size(), cancelled ? 0 : 1);
        // Title and file may change only after a successful write, so both the cancelled and the
        // failed pass must still show the old ones.
        EXPECT_EQ(w->Title(), QStringLiteral("Novel.qvx"));
        EXPECT_EQ(w->document->AbsolutePath(), path(QStringLiteral("Novel.qvx")));
        EXPECT_TRUE(w->textHasChanged());
        EXPECT_EQ(ModalAnswers::pending(), 0);
    }
}

TEST_F(DocWindowSaveTest, SaveAsOntoAFileAnotherWindowHoldsIsRefused)
{
    QPointer<docWindow> other = Window::create<docWindow>();
    bind(other, QStringLiteral("Held.qvx"));
    bind(w, QStringLiteral("Mine.qvx"));
    struct Case
    {
        const char *name;
        // "/./Held" has an extra path segment and no extension. It has to be completed and
        // normalized to Held.qvx before it can match the other window's file.
        QString chosen;
        bool refused;
    };
    const Case cases[] = {
        {"the other window's file", path(QStringLiteral("Held.qvx")), true},
        {"the same file by another spelling", folder + QStringLiteral("/./Held"), true},
        {"its own file", path(QStringLiteral("Mine.qvx")), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswers::clear();
        writes.clear();
        w->textHasChanged(true);
        ModalAnswers::pushPath(c.chosen);
        if (c.refused)
            ModalAnswers::pushAcknowledge();

        w->doSaveAs();

        // A refusal comes before the writer is called, so no write is recorded and the changed
        // flag stays set.
        EXPECT_EQ(writes.size(), c.refused ? 0 : 1);
        EXPECT_EQ(w->textHasChanged(), c.refused);
        EXPECT_EQ(w->Title(), QStringLiteral("Mine.qvx"));
        EXPECT_EQ(ModalAnswers::pending(), 0);
        if (c.refused) {
            EXPECT_EQ(ModalAnswers::shownTexts().last(),
                      QStringLiteral(
                          "That file is open in another window. Close it first or choose another name."));
            EXPECT_EQ(ModalAnswers::beeps(), 1);
        }
    }
    EXPECT_EQ(contents(path(QStringLiteral("Held.qvx"))), QByteArray("old contents"));
    EXPECT_EQ(other->document->AbsolutePath(), path(QStringLiteral("Held.qvx")));
}
