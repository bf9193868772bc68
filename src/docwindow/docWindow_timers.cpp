#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_backup.h"
#include "platform/Application.h"
#include "platform/EditField.h"
#include "platform/MouseCursor.h"
#include "platform/saveFileAtomically.h"
#include "platform/Timer.h"
#include "storage/fileModule.h"

#include <limits>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMillisecondsPerMinute = 60000;
// The longest interval a timer period can hold.
constexpr int kMaxIntervalMinutes = std::numeric_limits<int>::max() / kMillisecondsPerMinute;
// Autosave and backup wait for a pause in typing, so neither interrupts a
// word; the statistics wait for a shorter one.
constexpr qint64 kSaveIdleTicks = 300;
constexpr qint64 kStatsIdleTicks = 120;
constexpr int kSaveRetryPeriod = 60;
constexpr int kBackupRetryPeriod = 1000;

constexpr int kClockPeriod = 60000;
constexpr int kAutosavePeriod = 60000;
constexpr int kBackupPeriod = 600000;
constexpr int kStatsPeriod = 2000;

constexpr int kTemporaryNameAttempts = 100;

// A setting of minutes, 0 for off. A negative one is as good as off: a
// period of nothing would fire without pause.
void restartInterval(Timer &timer, int minutes)
{
    if (minutes <= 0) {
        timer.setMode(Timer::ModeOff);
        return;
    }
    timer.setMode(Timer::ModeMultiple);
    timer.setPeriod(qMin(minutes, kMaxIntervalMinutes) * kMillisecondsPerMinute);
}

void retryShortly(Timer &timer, int milliseconds)
{
    timer.setMode(Timer::ModeSingle);
    timer.setPeriod(milliseconds);
}

// The same file under any path: through a link, a hard link or another
// spelling of its folder.
bool sameFile(const FolderItem &a, const FolderItem &b)
{
    const QString canonical = QFileInfo(a.NativePath()).canonicalFilePath();
    if (!canonical.isEmpty() && canonical == QFileInfo(b.NativePath()).canonicalFilePath())
        return true;
    struct stat first;
    struct stat second;
    if (::stat(QFile::encodeName(a.NativePath()).constData(), &first) != 0 ||
        ::stat(QFile::encodeName(b.NativePath()).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The backup to write next. The document itself is never one, even where
// its own name is a backup's name: that number is passed over.
std::optional<FolderItem> chooseBackupFile(const std::optional<FolderItem> &folder,
                                           const FolderItem &document)
{
    const std::optional<FolderItem> chosen = returnBackupFile(folder, document.Name());
    if (!chosen || !sameFile(*chosen, document))
        return chosen;
    std::optional<FolderItem> oldest;
    Date oldestDate;
    for (int number = 1; number <= gMaxAutoBackup; ++number) {
        const FolderItem item = returnBackupFileFolderitem(*folder, document.Name(), number);
        if (sameFile(item, document))
            continue;
        if (!item.Exists())
            return item;
        if (!isBackupFile(item))
            continue;
        const Date modified = item.ModificationDate();
        if (!oldest || modified < oldestDate) {
            oldest = item;
            oldestDate = modified;
        }
    }
    return oldest;
}

bool syncToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Copies the document beside the backup under a hidden name, and only a
// whole copy takes the backup's name, in one rename: until then the old
// backup stays as it was. An error text, empty on success.
QString copyIntoPlace(const FolderItem &document, const FolderItem &backup)
{
    const std::optional<FolderItem> folder = backup.Parent();
    if (!folder || !folder->Directory())
        return QStringLiteral("Its folder is missing.");
    if (isLockedPath(folder->NativePath()))
        return QStringLiteral("Its folder is locked.");
    if (backup.Exists() && isLockedPath(backup.NativePath()))
        return QStringLiteral("‘%1’ is locked.").arg(backup.Name());
    if (!document.Exists() || document.Directory())
        return QStringLiteral("‘%1’ could not be found.").arg(document.Name());

    std::optional<FolderItem> temporary;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && !temporary; ++attempt) {
        const FolderItem candidate = folder->Child(
            QStringLiteral(".%1.%2.tmp")
                .arg(backup.Name(), QString::number(QRandomGenerator::global()->generate(), 16)));
        if (!candidate.Exists())
            temporary = candidate;
    }
    if (!temporary)
        return QStringLiteral("No temporary name was free.");

    const auto abandon = [&](const QString &why) {
        temporary->Delete();
        return why;
    };
    if (!document.CopyFileTo(*temporary))
        return abandon(QStringLiteral("The copy failed (error %1).").arg(document.LastErrorCode()));
    if (temporary->Length() != document.Length())
        return abandon(QStringLiteral("The copy came out incomplete."));
    if (!syncToDisk(temporary->NativePath()))
        return abandon(QStringLiteral("The copy could not be written to the disk."));
    if (::rename(QFile::encodeName(temporary->NativePath()).constData(),
                 QFile::encodeName(backup.NativePath()).constData()) != 0)
        return abandon(QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char('.'));
    return {};
}

} // namespace

void docWindow::createTimers()
{
    const auto make = [this](int period, void (docWindow::*handler)()) {
        auto timer = std::make_unique<Timer>(this);
        timer->setMode(Timer::ModeMultiple);
        timer->setPeriod(period);
        timer->onAction = [this, handler] { (this->*handler)(); };
        return timer;
    };
    clockTimer = make(kClockPeriod, &docWindow::clockTimer_Action);
    autosaveTimer = make(kAutosavePeriod, &docWindow::autosaveTimer_Action);
    AutoBackTimer = make(kBackupPeriod, &docWindow::AutoBackTimer_Action);
    statsTimer = make(kStatsPeriod, &docWindow::statsTimer_Action);
}

void docWindow::resetSaveTimer()
{
    restartInterval(*autosaveTimer, gAutosave);
}

void docWindow::resetAutobackTimer()
{
    restartInterval(*AutoBackTimer, gAutoBackup);
}

void docWindow::doAutoBackup()
{
    if (!document)
        return;
    suspendInfoDraw = Application::Ticks();
    const FolderItem source = *document;
    const std::optional<FolderItem> folder = gAutoBackupLocation ? gAutoBackupLocation : source.Parent();
    const std::optional<FolderItem> backup = chooseBackupFile(folder, source);
    if (!backup) {
        drawInfo(QStringLiteral("File was NOT backed up due to an unknown error."));
        return;
    }
    drawInfo(QStringLiteral("Automatically backing up the file..."));
    QString error;
    {
        const WatchCursor busy;
        error = copyIntoPlace(source, *backup);
    }
    if (!error.isEmpty()) {
        drawInfo(QStringLiteral("File was NOT backed up. ") + error);
        return;
    }
    // Only a marked file is ever written over by a later backup.
    markBackupFile(*backup);
    saveString.clear();
    resetAutobackTimer();
    drawInfo(QStringLiteral("File backed up to ‘%1’").arg(backup->Name()));
}

void docWindow::suspendTimers(bool suspend)
{
    if (suspend) {
        clockTimer->setMode(Timer::ModeOff);
        AutoBackTimer->setMode(Timer::ModeOff);
        autosaveTimer->setMode(Timer::ModeOff);
        statsTimer->setMode(Timer::ModeOff);
        return;
    }
    clockTimer->setMode(Timer::ModeMultiple);
    // The clock stood still while the program was in the background.
    drawClocks();
    if (gDisplayStyleinfo || gInfoDisplay)
        statsTimer->setMode(Timer::ModeMultiple);
    // Back at full intervals and repeating, so a document left unchanged
    // while the program was away is still saved once the user writes again.
    resetAutobackTimer();
    resetSaveTimer();
}

void docWindow::clockTimer_Action()
{
    drawClocks();
}

void docWindow::autosaveTimer_Action()
{
    if (!document || !textHasChanged()) {
        // A retry that finds nothing to do goes back to the interval.
        resetSaveTimer();
        return;
    }
    // A load or save still running, of this document or another one whose
    // progress lets the timers run, comes first: the autosave tries again.
    if (Application::Ticks() - typingTime <= kSaveIdleTicks || storageBusy()) {
        retryShortly(*autosaveTimer, kSaveRetryPeriod);
        return;
    }
    saveString = QStringLiteral("Autosaving ");
    // The save may rebind the window to another file; this one is saved.
    const std::optional<FolderItem> file = document;
    doFileSave(file);
    resetSaveTimer();
}

void docWindow::AutoBackTimer_Action()
{
    if (!document) {
        resetAutobackTimer();
        return;
    }
    if (Application::Ticks() - typingTime <= kSaveIdleTicks) {
        retryShortly(*AutoBackTimer, kBackupRetryPeriod);
        return;
    }
    saveString = QStringLiteral("Autobacking up ");
    doAutoBackup();
    resetAutobackTimer();
}

void docWindow::statsTimer_Action()
{
    if (Application::Ticks() - typingTime <= kStatsIdleTicks || !wpTextState.changed)
        return;
    bufferedInfo.clear();
    OkayToDrawInfo = true;
    updateStats();
}
