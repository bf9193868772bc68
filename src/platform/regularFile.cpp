/*
 * Tells regular files from everything else by the mode the system reports, with symlinks followed,
 * and opens only regular ones. The two describing functions look at the name, while the opener
 * checks the descriptor it already holds.
 */
#include "platform/regularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("no file");
}

} // namespace

QString notRegularFile(const QString &path)
{
    struct stat st;
    // A stat that fails for whatever reason gives the empty answer too, so empty does not prove
    // that a file is there.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return kindOf(st.st_mode);
}

QString notRegularFileMessage(const QString &path)
{
    const QString kind = notRegularFile(path);
    if (kind.isEmpty())
        return {};
    // Empty parts are skipped, so "/tmp/notes/" is still named "notes".
    const QString name = path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
    return QStringLiteral("\u201C%1\u201D is %2, not a file.").arg(name, kind);
}

bool openRegularFile(QFile &file)
{
    const QString path = file.fileName();
    // Names starting with a colon are Qt resources, which have no descriptor to look at.
    if (path.isEmpty() || path.startsWith(QLatin1Char(':')))
        return file.open(QIODevice::ReadOnly);
    // Opened without waiting, so that a pipe swapped in after a look at the
    // name still cannot hold the read; what was opened is then looked at.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here file owns the descriptor and closes it.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
