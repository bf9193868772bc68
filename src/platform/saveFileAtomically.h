#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// What a save does with a symlink at the file's name: replaces the file it
// names (a document the user reached by a link), or replaces the link itself
// (pages written into a folder the user chose, which never reach out of it).
enum class LinkAtName { ReplaceTarget, ReplaceLink };

// Writes every file a user would miss. The bytes go to a temporary file in the
// same folder, are flushed to the disk, and the temporary then takes the
// target's name in one rename, so a crash or a full disk leaves either the old
// file or the new one, whole. A temporary that a crash left behind is removed
// by the next save of the same file. A file that exists keeps
// its permissions (and its owner and extended attributes where we may keep
// them); a symlink keeps pointing at the file it names, which is replaced. A
// folder, a pipe or a device at the name is refused and stays as it is.
// Returns an error text, empty on success.
QString saveFileAtomically(const QString &path, const QByteArray &bytes,
                           LinkAtName link = LinkAtName::ReplaceTarget);

// A locked file or folder is one its permission bits keep us from writing. The
// bits decide even for a user the system would let through, so a locked file
// stays whole whoever runs the program.
bool isLockedPath(const QString &path);

// The same promise for a file made a piece at a time (a printed PDF): what
// is written goes nowhere under the file's name until commit, and a writer
// that is never committed, or fails, leaves the old file as it was and no
// trace of its own. Every entry point answers an error text, empty on
// success; a write that fails is answered by commit.
class AtomicFileWriter : public QIODevice
{
public:
    explicit AtomicFileWriter(const QString &path, LinkAtName link = LinkAtName::ReplaceTarget);
    ~AtomicFileWriter() override;
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Opens the writer for writing; nothing shows under the file's name yet.
    QString begin();
    // Puts what was written in the file's place, whole, or says why not.
    QString commit();
    // Drops what was written; the old file is untouched.
    void discard();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QString failure(const QString &why) const;
    bool flushBuffer();

    friend class AtomicFileBatch;
    // Flushes and closes the temporary, synced to the disk unless a batch
    // syncs all of its files at once.
    QString settle(bool sync);
    // The settled temporary takes the file's name.
    QString publish();

    QString m_path;
    LinkAtName m_link;
    QString m_name;
    QByteArray m_target;
    QByteArray m_folder;
    QByteArray m_temporary;
    bool m_exists = false;
    int m_fd = -1;
    // A batch looks for leftover temporaries once for all its files.
    bool m_batched = false;
    // The first write error; every later write fails as well.
    int m_error = 0;
    QByteArray m_buffer;
};

// The same promise for many files written together (a set of linked
// pages): each file is either its old self or its new self, whole, never a
// half-written one; the files take their names only once all of them are
// on the disk, in the order they were added, and a batch that is never
// committed leaves every old file as it was and no temporaries behind.
class AtomicFileBatch
{
public:
    AtomicFileBatch() = default;
    ~AtomicFileBatch();
    AtomicFileBatch(const AtomicFileBatch &) = delete;
    AtomicFileBatch &operator=(const AtomicFileBatch &) = delete;

    // Writes the bytes for path; nothing shows under its name yet. Returns
    // an error text, empty on success; a file that failed is not committed.
    QString add(const QString &path, const QByteArray &bytes, LinkAtName link = LinkAtName::ReplaceTarget);
    // Puts every added file in its place; the error texts of those that
    // could not be, in the order added.
    QStringList commit();

private:
    std::vector<std::unique_ptr<AtomicFileWriter>> m_files;
    std::vector<QByteArray> m_folders;
};
