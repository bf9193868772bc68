#include "platform/saveFileAtomically.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr int kNameAttempts = 100;

bool inGroup(gid_t gid)
{
    if (gid == getegid())
        return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(count);
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[i] == gid)
            return true;
    return false;
}

bool writeProtected(const struct stat &st)
{
    if (st.st_uid == geteuid())
        return !(st.st_mode & S_IWUSR);
    if (inGroup(st.st_gid))
        return !(st.st_mode & S_IWGRP);
    return !(st.st_mode & S_IWOTH);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Follows a chain of symlinks to the path that is really written.
QString writtenPath(const QString &path)
{
    QString target = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

// Extended attributes carry a file's type and creator codes; a replaced file
// should not lose them.
void copyAttributes(const QByteArray &from, int toFd)
{
    const ssize_t size = llistxattr(from.constData(), nullptr, 0);
    if (size <= 0)
        return;
    QByteArray names(size, '\0');
    const ssize_t got = llistxattr(from.constData(), names.data(), names.size());
    if (got <= 0)
        return;
    for (const QByteArray &name : names.left(got).split('\0')) {
        if (!name.startsWith("user."))
            continue;
        const ssize_t length = lgetxattr(from.constData(), name.constData(), nullptr, 0);
        if (length < 0)
            continue;
        QByteArray value(length, '\0');
        const ssize_t read = lgetxattr(from.constData(), name.constData(), value.data(), value.size());
        if (read >= 0)
            fsetxattr(toFd, name.constData(), value.constData(), read, 0);
    }
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The hidden name of a temporary beside the file called name.
QByteArray temporaryName(const QByteArray &folder, const QString &name)
{
    return folder + "/." + QFile::encodeName(name) + '.' +
           QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
}

// A save that died between its write and its rename (a crash, a kill) left
// its temporary behind; the next save of the same file takes such leftovers
// away before it writes, so they cannot pile up. Only names made above for
// this very file, and only plain files of ours, are ever removed.
void removeStaleTemporaries(const QByteArray &folder, const QString &name)
{
    const QRegularExpression ours(QStringLiteral("^\\.") + QRegularExpression::escape(name) +
                                  QStringLiteral("\\.[0-9a-f]{1,8}\\.tmp$"));
    // Unsorted, and the cheap test first: a folder of a thousand exported
    // pages is looked through once for every page written into it.
    const QString prefix = QLatin1Char('.') + name + QLatin1Char('.');
    const QStringList names = QDir(QFile::decodeName(folder))
                                  .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                                             QDir::Unsorted);
    for (const QString &candidate : names) {
        if (!candidate.startsWith(prefix) || !ours.match(candidate).hasMatch())
            continue;
        const QByteArray path = folder + '/' + QFile::encodeName(candidate);
        struct stat st;
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
            ::unlink(path.constData());
    }
}

} // namespace

bool isLockedPath(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return writeProtected(st);
}

QString saveFileAtomically(const QString &path, const QByteArray &bytes)
{
    AtomicFileWriter file(path);
    if (const QString error = file.begin(); !error.isEmpty())
        return error;
    file.write(bytes);
    return file.commit();
}

AtomicFileWriter::AtomicFileWriter(const QString &path) : m_path(path)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

QString AtomicFileWriter::failure(const QString &why) const
{
    return QStringLiteral("The file \"%1\" could not be saved: %2.").arg(m_name, why);
}

QString AtomicFileWriter::begin()
{
    const QString target = writtenPath(m_path);
    const QFileInfo info(target);
    m_name = info.fileName();
    m_target = QFile::encodeName(target);
    m_folder = QFile::encodeName(info.absolutePath());
    struct stat old;
    m_exists = ::stat(m_target.constData(), &old) == 0;
    if (m_exists && S_ISDIR(old.st_mode))
        return failure(QStringLiteral("a folder has that name"));
    if (m_exists && writeProtected(old))
        return failure(QStringLiteral("it is locked"));
    struct stat dir;
    if (::stat(m_folder.constData(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return failure(QStringLiteral("its folder does not exist"));
    if (writeProtected(dir))
        return failure(QStringLiteral("its folder is locked"));

    removeStaleTemporaries(m_folder, m_name);
    // A hidden, random name beside the target: the rename then stays on one
    // file system, and nothing else will ever pick the same name.
    for (int attempt = 0; attempt < kNameAttempts && m_fd < 0; ++attempt) {
        m_temporary = temporaryName(m_folder, m_name);
        // A new file gets the usual permissions the umask leaves; an old one
        // gets its own back below.
        m_fd =
            ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_exists ? 0600 : 0666);
        if (m_fd < 0 && errno != EEXIST)
            return failure(systemError(errno));
    }
    if (m_fd < 0)
        return failure(QStringLiteral("no temporary name was free"));

    if (m_exists) {
        if (old.st_uid != geteuid() || old.st_gid != getegid())
            (void)::fchown(m_fd, old.st_uid, old.st_gid);
        if (::fchmod(m_fd, old.st_mode & 07777) != 0) {
            const int error = errno;
            discard();
            return failure(systemError(error));
        }
        copyAttributes(m_target, m_fd);
    }
    m_error = 0;
    m_buffer.clear();
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return {};
}

bool AtomicFileWriter::flushBuffer()
{
    if (m_error == 0 && !m_buffer.isEmpty() && !writeAll(m_fd, m_buffer))
        m_error = errno;
    m_buffer.clear();
    return m_error == 0;
}

qint64 AtomicFileWriter::readData(char *, qint64)
{
    return -1;
}

qint64 AtomicFileWriter::writeData(const char *data, qint64 size)
{
    // Writers of a page file hand over small pieces; they reach the disk a
    // stretch at a time.
    constexpr qsizetype kStretch = 1 << 16;
    if (m_fd < 0 || m_error != 0)
        return -1;
    if (size < kStretch) {
        m_buffer.append(data, size);
        return m_buffer.size() < kStretch || flushBuffer() ? size : -1;
    }
    // A large piece (a whole document) goes as it is, uncopied.
    if (!flushBuffer())
        return -1;
    if (!writeAll(m_fd, QByteArray::fromRawData(data, qsizetype(size)))) {
        m_error = errno;
        return -1;
    }
    return size;
}

QString AtomicFileWriter::commit()
{
    if (m_fd < 0)
        return failure(QStringLiteral("nothing was written"));
    QIODevice::close();
    const auto abandon = [this](int error) {
        discard();
        return failure(systemError(error));
    };
    if (!flushBuffer())
        return abandon(m_error);
    if (::fsync(m_fd) != 0)
        return abandon(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return abandon(errno);
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        return abandon(errno);
    m_temporary.clear();
    syncFolder(m_folder);
    return {};
}

void AtomicFileWriter::discard()
{
    if (isOpen())
        QIODevice::close();
    m_buffer.clear();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}
