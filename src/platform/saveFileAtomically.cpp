#include "platform/saveFileAtomically.h"

#include "platform/regularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr int kNameAttempts = 100;
// Flushes waiting together are written by the file system's journal in one
// commit, where flushes one after another each wait for a commit of their
// own: a batch of seventy files is flushed in the time of a few.
constexpr size_t kFlushesAtOnce = 8;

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

// Runs flush(i) for every i below count, up to kFlushesAtOnce of them at a
// time; returns once all have ended.
template <typename Flush> void flushSideBySide(size_t count, Flush flush)
{
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            flush(i);
    };
    std::vector<std::thread> helpers;
    for (size_t k = 1; k < std::min(count, kFlushesAtOnce); ++k)
        helpers.emplace_back(work);
    work();
    for (std::thread &helper : helpers)
        helper.join();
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
// these very files, and only plain files of ours, are ever removed. The
// folder is read once however many files are saved into it together.
void removeStaleTemporaries(const QByteArray &folder, const QSet<QString> &names)
{
    static const QRegularExpression ours(QStringLiteral("^\\.(.+)\\.[0-9a-f]{1,8}\\.tmp$"));
    const QStringList entries =
        QDir(QFile::decodeName(folder))
            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Unsorted);
    for (const QString &candidate : entries) {
        if (!candidate.startsWith(QLatin1Char('.')) || !candidate.endsWith(QLatin1StringView(".tmp")))
            continue;
        const QRegularExpressionMatch match = ours.match(candidate);
        if (!match.hasMatch() || !names.contains(match.captured(1)))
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

QString saveFileAtomically(const QString &path, const QByteArray &bytes, LinkAtName link)
{
    AtomicFileWriter file(path, link);
    if (const QString error = file.begin(); !error.isEmpty())
        return error;
    file.write(bytes);
    return file.commit();
}

AtomicFileWriter::AtomicFileWriter(const QString &path, LinkAtName link) : m_path(path), m_link(link)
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
    const QString target =
        m_link == LinkAtName::ReplaceLink ? QFileInfo(m_path).absoluteFilePath() : writtenPath(m_path);
    const QFileInfo info(target);
    m_name = info.fileName();
    m_target = QFile::encodeName(target);
    m_folder = QFile::encodeName(info.absolutePath());
    struct stat old;
    // A link that is replaced passes nothing of what it names to the new file.
    m_exists = m_link == LinkAtName::ReplaceLink
                   ? ::lstat(m_target.constData(), &old) == 0 && !S_ISLNK(old.st_mode)
                   : ::stat(m_target.constData(), &old) == 0;
    if (const QString kind = m_exists ? notRegularFile(target) : QString(); !kind.isEmpty())
        return failure(kind + QStringLiteral(" has that name"));
    if (m_exists && writeProtected(old))
        return failure(QStringLiteral("it is locked"));
    struct stat dir;
    if (::stat(m_folder.constData(), &dir) != 0)
        return failure(QStringLiteral("its folder does not exist"));
    // Something else at the folder's name is named for what it is, so the
    // user does not look for a folder that is missing.
    if (!S_ISDIR(dir.st_mode)) {
        const QString kind = notRegularFile(info.absolutePath());
        return failure(QStringLiteral("its folder \u201C%1\u201D is %2, not a folder")
                           .arg(QFileInfo(info.absolutePath()).fileName(),
                                kind.isEmpty() ? QStringLiteral("a file") : kind));
    }
    if (writeProtected(dir))
        return failure(QStringLiteral("its folder is locked"));

    if (!m_batched)
        removeStaleTemporaries(m_folder, {m_name});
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
    if (const QString error = settle(true); !error.isEmpty())
        return error;
    const QString error = publish();
    if (error.isEmpty())
        syncFolder(m_folder);
    return error;
}

QString AtomicFileWriter::settle(bool sync)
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
    if (sync && ::fsync(m_fd) != 0)
        return abandon(errno);
    // A batched file starts on its way to the disk now; the batch's flush
    // then mostly finds it there.
    if (!sync)
        (void)::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return abandon(errno);
    return {};
}

QString AtomicFileWriter::publish()
{
    if (m_temporary.isEmpty())
        return failure(QStringLiteral("nothing was written"));
    if (::rename(m_temporary.constData(), m_target.constData()) != 0) {
        const int error = errno;
        discard();
        return failure(systemError(error));
    }
    m_temporary.clear();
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

AtomicFileBatch::~AtomicFileBatch() = default;

QString AtomicFileBatch::add(const QString &path, const QByteArray &bytes, LinkAtName link)
{
    auto file = std::make_unique<AtomicFileWriter>(path, link);
    file->m_batched = true;
    if (const QString error = file->begin(); !error.isEmpty())
        return error;
    file->write(bytes);
    if (const QString error = file->settle(false); !error.isEmpty())
        return error;
    if (std::find(m_folders.begin(), m_folders.end(), file->m_folder) == m_folders.end())
        m_folders.push_back(file->m_folder);
    m_files.push_back(std::move(file));
    return {};
}

QStringList AtomicFileBatch::commit()
{
    QStringList errors;
    // Every file is flushed before any takes its name, and only these files:
    // flushing the whole file system would wait for whatever else is being
    // written there. The writes began at add, so the flushes mostly find the
    // bytes on the disk already.
    // The flushes touch nothing but their own file and error slot.
    std::vector<int> flushErrors(m_files.size(), 0);
    flushSideBySide(m_files.size(), [this, &flushErrors](size_t i) {
        const int fd = ::open(m_files[i]->m_temporary.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0)
            flushErrors[i] = errno != 0 ? errno : EIO;
        if (fd >= 0)
            ::close(fd);
    });
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (flushErrors[i] != 0) {
            errors << m_files[i]->failure(systemError(flushErrors[i]));
            m_files[i]->discard();
        }
    }
    for (size_t i = 0; i < m_files.size(); ++i)
        if (flushErrors[i] == 0)
            if (const QString error = m_files[i]->publish(); !error.isEmpty())
                errors << error;
    flushSideBySide(m_folders.size(), [this](size_t i) { syncFolder(m_folders[i]); });
    // Leftovers of earlier saves of these names go once all are in place.
    QHash<QByteArray, QSet<QString>> names;
    for (const auto &file : m_files)
        names[file->m_folder].insert(file->m_name);
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        removeStaleTemporaries(it.key(), it.value());
    m_files.clear();
    m_folders.clear();
    return errors;
}
