/*
 * Drives the window's autosave, backup and statistics timers without waiting for them: a test sets
 * the interval globals and the idle time, calls the action directly, and then reads the timer, the
 * files on disk and the info text. Idle time is simulated by moving typingTime back, so setIdle
 * comes just before the action. A backup is known by the mark that markBackupFile sets and its age
 * by the modification date, so tests that need old backups write the file first and set mark and
 * date afterwards.
 */
#include "docWindowFixture.h"

#include "app/menuItemAccess.h"
#include "core/GlobalsModule_backup.h"
#include "core/TextClass.h"
#include "platform/Application.h"
#include "platform/Date.h"
#include "platform/FolderItem.h"
#include "platform/MenuItem.h"
#include "platform/Timer.h"
#include "storage/fileModule.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The assertion returns from this helper only, so after a failed open the calling test goes on
// with the failure recorded. Opening for writing empties an existing file, and the bytes are
// flushed when file goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A file that cannot be opened reads as "<missing>", so it cannot be mistaken for an empty file or
// equal the contents a test expects.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// An earlier backup of ours, as a past run of the program left it.
void writeOldBackup(const QString &path, const QByteArray &bytes, int hoursAgo)
{
    writeFile(path, bytes);
    ASSERT_TRUE(markBackupFile(FolderItem(path)));
    // The date is set after the bytes, because writing them would make the file new again. With
    // hoursAgo at 5 it lies 18000 seconds back.
    ASSERT_TRUE(
        FolderItem(path).setModificationDate(Date(QDateTime::currentDateTime().addSecs(-3600 * hoursAgo))));
}

} // namespace

// Adds to the document window fixture a folder for documents and simple control over which file
// the window has and how long typing has paused.
class DocWindowTimersTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the folder's path is built from its home.
        DocWindowTest::SetUp();
        isActive = true;
        folder = home->path() + QStringLiteral("/Documents");
        QDir().mkpath(folder);
    }

    // Binds the window to a document file holding bytes.
    QString bindDocument(const QString &name, const QByteArray &bytes = "the document")
    {
        // Only the file and the window's link to it are made; the bytes are not loaded into the
        // window. A later save therefore replaces them with other contents, which is how tests see
        // that it took place.
        const QString path = folder + QLatin1Char('/') + name;
        writeFile(path, bytes);
        w->document = FolderItem(path);
        return path;
    }

    // A window bound to Novel.qvx, or one whose document was never saved.
    void useDocument(bool bound)
    {
        // Binding writes the file anew, so each case begins with the same bytes even after an
        // earlier one saved over them.
        if (bound)
            bindDocument(QStringLiteral("Novel.qvx"));
        else
            w->document.reset();
    }

    // Makes the last keystroke look that many ticks old: after setIdle(305) the window seems to
    // have been left alone for 305 ticks.
    void setIdle(qint64 ticks) { w->typingTime = Application::Ticks() - ticks; }

    QString folder;
};

TEST_F(DocWindowTimersTest, TheIntervalsRestartRepeatingFromTheirSettings)
{
    // The period is an int in milliseconds, so the longest one is the greatest whole number of
    // minutes that fits: 2147483647 / 60000 gives 35791, and 35791 * 60000 is 2147460000.
    constexpr int kLongest = std::numeric_limits<int>::max() / 60000 * 60000;
    struct Case
    {
        int minutes;
        Timer::TimerMode mode;
        int period; // the period a timer switched off keeps: 60
    };
    // Zero and negative minutes both mean off. 35791 minutes just fit, while 35792 would overflow
    // the int, so that row and the largest int are cut to the same longest period.
    const Case cases[] = {
        {0, Timer::ModeOff, 60},
        {-5, Timer::ModeOff, 60},
        {1, Timer::ModeMultiple, 60000},
        {5, Timer::ModeMultiple, 300000},
        {10, Timer::ModeMultiple, 600000},
        {35791, Timer::ModeMultiple, kLongest},
        {35792, Timer::ModeMultiple, kLongest},
        {std::numeric_limits<int>::max(), Timer::ModeMultiple, kLongest},
    };
    // Both timers obey one table, each through its own setting and its own reset method.
    for (const bool backup : {false, true}) {
        Timer &timer = backup ? *w->AutoBackTimer : *w->autosaveTimer;
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << (backup ? "backup " : "autosave ") << c.minutes);
            // As a retry left it.
            timer.setMode(Timer::ModeSingle);
            // Neither setting asks for a single shot at 60, so a reset that missed the mode or the
            // period shows. A timer that is switched off must keep this 60.
            timer.setPeriod(60);
            (backup ? gAutoBackup : gAutosave) = c.minutes;
            backup ? w->resetAutobackTimer() : w->resetSaveTimer();
            EXPECT_EQ(timer.Mode(), c.mode);
            EXPECT_EQ(timer.Period(), c.period);
        }
    }
}

TEST_F(DocWindowTimersTest, TimersStopInTheBackgroundAndComeBackRepeating)
{
    struct Case
    {
        int autosave;
        int backup;
        bool infoDisplay;
        bool styleInfo;
    };
    // The four rows hold all combinations of the two display settings, because the statistics
    // timer has to run when either is on.
    const Case cases[] = {
        {5, 10, true, false}, {0, 0, false, true}, {3, 0, false, false}, {0, 7, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.autosave << " " << c.backup << " " << c.infoDisplay << " " << c.styleInfo);
        gAutosave = c.autosave;
        gAutoBackup = c.backup;
        gInfoDisplay = c.infoDisplay;
        gDisplayStyleinfo = c.styleInfo;
        w->statsTimer->setMode(Timer::ModeOff);
        // No setting in the table gives the clock's period, so it is compared with what it was
        // before the pause.
        const int clockPeriod = w->clockTimer->Period();

        w->suspendTimers(true);
        for (Timer *timer :
             {w->clockTimer.get(), w->autosaveTimer.get(), w->AutoBackTimer.get(), w->statsTimer.get()})
            EXPECT_EQ(timer->Mode(), Timer::ModeOff);

        w->suspendTimers(false);
        EXPECT_EQ(w->clockTimer->Mode(), Timer::ModeMultiple);
        EXPECT_EQ(w->clockTimer->Period(), clockPeriod);
        EXPECT_EQ(w->statsTimer->Mode(), c.infoDisplay || c.styleInfo ? Timer::ModeMultiple : Timer::ModeOff);
        EXPECT_EQ(w->statsTimer->Period(), 2000);
        EXPECT_EQ(w->autosaveTimer->Mode(), c.autosave ? Timer::ModeMultiple : Timer::ModeOff);
        EXPECT_EQ(w->AutoBackTimer->Mode(), c.backup ? Timer::ModeMultiple : Timer::ModeOff);
        // The period is checked only for a running timer, since one that is off keeps its earlier
        // value. An interval of 5 gives 300000.
        if (c.autosave) {
            EXPECT_EQ(w->autosaveTimer->Period(), c.autosave * 60000);
        }
        if (c.backup) {
            EXPECT_EQ(w->AutoBackTimer->Period(), c.backup * 60000);
        }
    }
}

TEST_F(DocWindowTimersTest, AutosaveWaitsForAPauseAndNeverSwitchesItselfOff)
{
    gAutosave = 5;
    enum Outcome { NothingToDo, Postponed, Saved };
    struct Case
    {
        const char *name;
        bool hasDocument;
        bool changed;
        qint64 idle;
        Outcome outcome;
    };
    // Without a file or without changes there is nothing to save, however long the pause.
    // Otherwise the idle time decides: 299 ticks are too few and 305 are enough, so the limit lies
    // between them.
    const Case cases[] = {
        {"never saved", false, true, 1000, NothingToDo},
        {"no unsaved changes", true, false, 1000, NothingToDo},
        {"typing now", true, true, 0, Postponed},
        {"paused too briefly", true, true, 299, Postponed},
        {"paused", true, true, 305, Saved},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useDocument(c.hasDocument);
        w->textHasChanged(c.changed);
        w->saveString.clear();
        // The tick of a single-shot retry or of the first tick after a
        // return to the front: the timer is off while its action runs.
        w->autosaveTimer->setMode(Timer::ModeOff);
        setIdle(c.idle);
        w->autosaveTimer_Action();
        switch (c.outcome) {
        case NothingToDo:
            EXPECT_TRUE(w->saveString.isEmpty());
            // The timer was off when its action began, so the action must start it again even with
            // nothing to save; otherwise autosaving would end for this window.
            EXPECT_EQ(w->autosaveTimer->Mode(), Timer::ModeMultiple);
            EXPECT_EQ(w->autosaveTimer->Period(), 300000);
            break;
        case Postponed:
            EXPECT_TRUE(w->saveString.isEmpty());
            EXPECT_TRUE(w->textHasChanged());
            // It tries again: soon, or at the full interval where the window was
    // sent back and forth meanwhile.
    EXPECT_NE(w->autosaveTimer->Mode(), Timer::ModeOff);
            // The short retry period, against 300000 for the regular interval.
            EXPECT_EQ(w->autosaveTimer->Period(), 60);
            break;
        case Saved:
            // The window never loaded these bytes, so a save is bound to change them.
            EXPECT_NE(readFile(folder + QStringLiteral("/Novel.qvx")), QByteArray("the document"));
            EXPECT_FALSE(w->textHasChanged());
            EXPECT_TRUE(w->saveString.isEmpty());
            EXPECT_EQ(w->autosaveTimer->Mode(), Timer::ModeMultiple);
            EXPECT_EQ(w->autosaveTimer->Period(), 300000);
            break;
        }
    }
}

TEST_F(DocWindowTimersTest, TheBackupTickWaitsForAPauseAndSkipsDocumentsWithoutAFile)
{
    gAutoBackup = 10;
    gMaxAutoBackup = 3;
    const QString first = folder + QStringLiteral("/Novel 001.qvx");
    struct Case
    {
        const char *name;
        bool hasDocument;
        qint64 idle;
        Timer::TimerMode mode;
        int period;
        bool backedUp;
    };
    // The backup does not ask for unsaved changes: the last row has none and still writes a file.
    // That row stays last, because the file it leaves would make the earlier rows find a backup.
    // Too short a pause gives a single shot at 1000.
    const Case cases[] = {
        {"never saved", false, 1000, Timer::ModeMultiple, 600000, false},
        {"typing now", true, 100, Timer::ModeSingle, 1000, false},
        {"paused, unchanged document", true, 305, Timer::ModeMultiple, 600000, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useDocument(c.hasDocument);
        w->textHasChanged(false);
        w->AutoBackTimer->setMode(Timer::ModeOff);
        setIdle(c.idle);
        w->AutoBackTimer_Action();
        EXPECT_EQ(w->AutoBackTimer->Mode(), c.mode);
        EXPECT_EQ(w->AutoBackTimer->Period(), c.period);
        EXPECT_EQ(QFile::exists(first), c.backedUp);
    }
    EXPECT_TRUE(w->saveString.isEmpty());
    // The backup holds the file's bytes and not the window's text, so it copies what is on disk
    // without saving the window first.
    EXPECT_EQ(readFile(first), QByteArray("the document"));
}

TEST_F(DocWindowTimersTest, TheStatisticsTickCountsOnlyChangedTextAfterAPause)
{
    gInfoDisplay = true;
    addSection(QStringLiteral("One"), QStringLiteral("some words here"));
    showSection(1);
    struct Case
    {
        qint64 idle;
        bool changed;
        bool counted;
    };
    // A count needs both conditions: 100 ticks are too few even with a change, and after 130 ticks
    // an unchanged text still has nothing new to count.
    const Case cases[] = {{100, true, false}, {130, false, false}, {130, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.idle << " " << c.changed);
        // Emptied first, so that "Chars:" found afterwards was drawn by this tick.
        w->drawInfo(QString());
        // A recognisable old value: a real count has to replace it, and a skipped one must leave
        // it.
        w->bufferedInfo = QStringLiteral("stale");
        w->OkayToDrawInfo = false;
        w->wpTextState.changed = c.changed;
        setIdle(c.idle);
        w->statsTimer_Action();
        EXPECT_EQ(w->infoText().contains(QStringLiteral("Chars:")), c.counted) << w->infoText().toStdString();
        // Counting uses up the mark. In the first row it stays set, so a later tick can still
        // count the change.
        EXPECT_EQ(w->wpTextState.changed, c.changed && !c.counted);
        EXPECT_EQ(w->bufferedInfo == QStringLiteral("stale"), !c.counted);
    }
}

TEST_F(DocWindowTimersTest, BackupsRotateThroughTheirNumbers)
{
    gMaxAutoBackup = 3;
    struct Existing
    {
        int number;
        int hoursAgo;
        bool ours;
    };
    struct Case
    {
        const char *name;
        QList<Existing> existing;
        bool otherFolder;
        int written; // 0: nothing written
    };
    // With three numbers allowed, the first free one is taken. Once all exist, the oldest marked
    // backup is replaced: ages of 1, 5 and 3 hours select number 2. Files without the mark are not
    // replaced, so three of them leave no number and nothing is written.
    const Case cases[] = {
        {"none yet", {}, false, 1},
        {"the next free number", {{1, 2, true}, {2, 1, true}}, false, 3},
        {"the oldest when all exist", {{1, 1, true}, {2, 5, true}, {3, 3, true}}, false, 2},
        {"a user's files are never ours", {{1, 1, false}, {2, 5, false}, {3, 3, false}}, false, 0},
        {"into the chosen folder", {}, true, 1},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that the backups of one round do not count as existing in the
        // next.
        const QString here = folder + QStringLiteral("/round%1").arg(++round);
        const QString chosen = here + QStringLiteral("/Backups");
        QDir().mkpath(chosen);
        const QString backups = c.otherFolder ? chosen : here;
        gAutoBackupLocation.reset();
        if (c.otherFolder)
            gAutoBackupLocation = FolderItem(chosen);
        const QString document = here + QStringLiteral("/Novel.qvx");
        writeFile(document, "new text");
        w->document = FolderItem(document);
        for (const Existing &e : c.existing) {
            const QString path = backups + QStringLiteral("/Novel 00%1.qvx").arg(e.number);
            if (e.ours)
                writeOldBackup(path, "old text", e.hoursAgo);
            else
                writeFile(path, "old text");
        }
        // Filled beforehand, so that a successful backup is seen to clear it.
        w->saveString = QStringLiteral("Autobacking up ");

        w->doAutoBackup();

        // No wait cursor may remain, whether the backup was written or refused.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // Looks at all three numbers and not just the one written. That one must have the new
        // bytes and the mark that lets a later rotation reuse it; any other existing file must
        // keep its old bytes.
        for (int number = 1; number <= 3; ++number) {
            const QString path = backups + QStringLiteral("/Novel 00%1.qvx").arg(number);
            if (number == c.written) {
                EXPECT_EQ(readFile(path), QByteArray("new text")) << number;
                EXPECT_TRUE(isBackupFile(FolderItem(path))) << number;
            } else if (QFile::exists(path)) {
                EXPECT_EQ(readFile(path), QByteArray("old text")) << number;
            }
        }
        EXPECT_EQ(readFile(document), QByteArray("new text"));
        if (c.written) {
            EXPECT_EQ(w->infoText(), QStringLiteral("File backed up to ‘Novel 00%1.qvx’").arg(c.written));
            EXPECT_TRUE(w->saveString.isEmpty());
        } else {
            EXPECT_TRUE(w->infoText().startsWith(QStringLiteral("File was NOT backed up")))
                << w->infoText().toStdString();
        }
        if (c.otherFolder) {
            // With a folder chosen, nothing may appear beside the document, and the setting itself
            // must come through unchanged.
            EXPECT_FALSE(QFile::exists(here + QStringLiteral("/Novel 001.qvx")));
            ASSERT_TRUE(gAutoBackupLocation.has_value());
            EXPECT_EQ(gAutoBackupLocation->NativePath(), chosen);
        }
        // Nothing half-written is left behind.
        EXPECT_TRUE(
            QDir(backups).entryList({QStringLiteral(".*.tmp")}, QDir::Hidden | QDir::Files).isEmpty());
    }
}

// On a file system without extended attributes the backups still rotate
// once every number is used, and a user's file under a backup's name stays.
// Another window's long save lets events run: an autosave that comes due
// meanwhile waits for it quietly, and this window's Save, Save As and Close
// wait as well; once it is done all is as before.
TEST_F(DocWindowTimersTest, AutosaveWaitsWhileAnotherWindowsSaveRuns)
{
    gAutosave = 5;
    const QString path = bindDocument(QStringLiteral("Novel.qvx"));
    w->textHasChanged(true);
    QPointer<docWindow> other = Window::create<docWindow>();
    auto big = std::make_shared<TextClass>();
    big->name = QStringLiteral("Big");
    // Long enough for the save to let events run, which the callback below depends on.
    big->text = QString(300001, QLatin1Char('x'));
    other->appendSection(big);
    ModalAnswers::pushAcknowledge();

    bool ran = false;
    QStringList enabledMeanwhile;
    QTimer during;
    // A timer at 0 fires whenever events are processed, so it gets its turn during the save. The
    // storageBusy test keeps it from acting at another time.
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (ran || !storageBusy())
            return;
        // Set before the work starts, so that a further tick arriving while the action runs does
        // nothing.
        ran = true;
        // The pause is long enough to save, so only the other window's save can be what holds this
        // autosave back.
        setIdle(1000);
        w->autosaveTimer->setMode(Timer::ModeOff);
        w->autosaveTimer_Action();
        w->onEnableMenuItems();
        // The items must be looked at here, since they are expected to be enabled again once the
        // save ends. Their names are gathered and judged later, so a failure tells which were on.
        for (MenuItem *item : {FileSave(), FileSaveAs(), FileClose()}) {
            if (item && item->Enabled())
                enabledMeanwhile << item->Name();
        }
    });
    during.start(0);
    ASSERT_EQ(saveTheDocumentXML(other, &other->storageHost(),
                                 FolderItem(folder + QStringLiteral("/Big.qvx")), QString()),
              "");
    during.stop();

    // Had the callback not run during the save, the checks below would pass without having tested
    // anything.
    ASSERT_TRUE(ran);
    EXPECT_EQ(ModalAnswers::beeps(), 0);
    EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty()) << ModalAnswers::shownTexts().join(" | ").toStdString();
    EXPECT_TRUE(enabledMeanwhile.isEmpty()) << enabledMeanwhile.join(", ").toStdString();
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(readFile(path), QByteArray("the document"));
    // It tries again: soon, or at the full interval where the window was
    // sent back and forth meanwhile.
    EXPECT_NE(w->autosaveTimer->Mode(), Timer::ModeOff);

    // The items still have the state worked out during the save, so they are refreshed before
    // being read.
    w->onEnableMenuItems();
    EXPECT_TRUE(FileSave()->Enabled());
    EXPECT_TRUE(FileSaveAs()->Enabled());
    EXPECT_TRUE(FileClose()->Enabled());
    setIdle(1000);
    // The same call now saves, which shows that the change was only put off and not lost.
    w->autosaveTimer_Action();
    EXPECT_FALSE(w->textHasChanged());
    EXPECT_NE(readFile(path), QByteArray("the document"));
    ModalAnswers::clear();
    other->closeWithoutAsking();
}

TEST_F(DocWindowTimersTest, BackupsRotateWhereTheFileSystemKeepsNoAttributes)
{
    // The switch is static and would outlast the test. The destructor turns it off again even when
    // a failed assertion returns early.
    struct Restore
    {
        ~Restore() { FolderItem::setExtendedAttributesFail(false); }
    } restore;
    FolderItem::setExtendedAttributesFail(true);
    gMaxAutoBackup = 2;
    const QString path = bindDocument(QStringLiteral("Novel.qvx"), "draft 0");
    // Number 3 lies beyond the limit of 2, so the rotation must neither count this file nor write
    // over it.
    writeFile(folder + QStringLiteral("/Novel 003.qvx"), "the user's own");
    QStringList written;
    // Four rounds share two numbers: the first two fill them, the third replaces number 1 and the
    // fourth number 2. Drafts 3 and 4 are therefore what remains.
    for (int round = 1; round <= 4; ++round) {
        writeFile(path, "draft " + QByteArray::number(round));
        w->doAutoBackup();
        EXPECT_TRUE(w->infoText().startsWith(QStringLiteral("File backed up to")))
            << w->infoText().toStdString();
        written << w->infoText();
        // As if each backup had been written an hour after the one before.
        const QString backup =
            folder + QLatin1Char('/') + w->infoText().section(QStringLiteral("‘"), 1).chopped(1);
        // Round 1 is dated nine hours back, round 2 eight and so on, so number 1 is the older one
        // when round 3 chooses. Backups written within moments of each other might not differ in
        // date. The file is found by the name between the quotes of the message.
        ASSERT_TRUE(FolderItem(backup).setModificationDate(
            Date(QDateTime::currentDateTime().addSecs(-3600 * (10 - round)))));
        // Must succeed although extended attributes fail, so the mark cannot depend on them alone.
        ASSERT_TRUE(markBackupFile(FolderItem(backup)));
    }
    EXPECT_EQ(written,
              QStringList({"File backed up to ‘Novel 001.qvx’", "File backed up to ‘Novel 002.qvx’",
                           "File backed up to ‘Novel 001.qvx’", "File backed up to ‘Novel 002.qvx’"}));
    EXPECT_EQ(readFile(folder + QStringLiteral("/Novel 001.qvx")), "draft 3");
    EXPECT_EQ(readFile(folder + QStringLiteral("/Novel 002.qvx")), "draft 4");
    EXPECT_EQ(readFile(folder + QStringLiteral("/Novel 003.qvx")), "the user's own");
    EXPECT_EQ(readFile(path), "draft 4");
}

TEST_F(DocWindowTimersTest, ABackupNeverWritesOverTheDocumentItself)
{
    // With a single number allowed, the rotation has no second name to turn to in either part.
    gMaxAutoBackup = 1;
    // A backup of a long-named document, reopened as the document: its name
    // is what the old naming gave its own backup number 1.
    {
        SCOPED_TRACE("reopened backup");
        const QString path = bindDocument(QStringLiteral("My very long novel title 001.qvx"), "precious");
        // The mark and the older date make the document look like a backup due for replacement, so
        // the only thing against writing over it is that it is the document.
        ASSERT_TRUE(markBackupFile(FolderItem(path)));
        ASSERT_TRUE(FolderItem(path).setModificationDate(Date(QDateTime::currentDateTime().addSecs(-3600))));
        w->doAutoBackup();
        EXPECT_EQ(readFile(path), QByteArray("precious"));
    }
    // The backup folder holds another name of the document: a hard link,
    // marked because the document once was a backup.
    {
        SCOPED_TRACE("hard link in the backup folder");
        const QString path = bindDocument(QStringLiteral("Novel.qvx"), "precious too");
        const QString elsewhere = home->path() + QStringLiteral("/Backups");
        QDir().mkpath(elsewhere);
        const QString link = elsewhere + QStringLiteral("/Novel 001.qvx");
        // link returns 0 on success. Both paths now lead to one file, so comparing paths would not
        // reveal that the backup's target is the document.
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
        ASSERT_TRUE(markBackupFile(FolderItem(path)));
        ASSERT_TRUE(FolderItem(path).setModificationDate(Date(QDateTime::currentDateTime().addSecs(-3600))));
        gAutoBackupLocation = FolderItem(elsewhere);
        w->doAutoBackup();
        EXPECT_EQ(readFile(path), QByteArray("precious too"));
        EXPECT_EQ(readFile(link), QByteArray("precious too"));
        // Here the refusal must also be reported; the first part asks only that the document keeps
        // its contents.
        EXPECT_TRUE(w->infoText().startsWith(QStringLiteral("File was NOT backed up")))
            << w->infoText().toStdString();
    }
}

TEST_F(DocWindowTimersTest, AFailedBackupKeepsTheOldOneAndSaysSo)
{
    gMaxAutoBackup = 1;
    enum Failure { LockedFolder, DocumentGone };
    for (const Failure failure : {LockedFolder, DocumentGone}) {
        SCOPED_TRACE(failure == LockedFolder ? "locked folder" : "document gone");
        const QString here =
            folder + (failure == LockedFolder ? QStringLiteral("/locked") : QStringLiteral("/gone"));
        QDir().mkpath(here);
        const QString document = here + QStringLiteral("/Novel.qvx");
        const QString old = here + QStringLiteral("/Novel 001.qvx");
        writeFile(document, "new text");
        // Both files are written before the failure is arranged, since a locked folder takes no
        // new ones. The old backup holds the only number, so a new backup would have to replace
        // it.
        writeOldBackup(old, "old text", 2);
        w->document = FolderItem(document);
        // Mode 0555 lets an ordinary user read the folder but not create, rename or remove files
        // in it. In the other case the source of the copy is gone.
        if (failure == LockedFolder)
            ASSERT_EQ(::chmod(QFile::encodeName(here).constData(), 0555), 0);
        else
            ASSERT_TRUE(QFile::remove(document));
        w->saveString = QStringLiteral("Autobacking up ");

        w->doAutoBackup();
        // Unlocked again, so the test's home can go.
        ::chmod(QFile::encodeName(here).constData(), 0755);

        // The old backup must survive both failures, so it may not be given up before the new one
        // is complete.
        EXPECT_EQ(readFile(old), QByteArray("old text"));
        EXPECT_TRUE(w->infoText().startsWith(QStringLiteral("File was NOT backed up")))
            << w->infoText().toStdString();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // Temporary names begin with a dot, so the listing finds them only with QDir::Hidden.
        EXPECT_EQ(QDir(here).entryList({QStringLiteral(".*.tmp")}, QDir::Hidden | QDir::Files).size(), 0);
    }
}
