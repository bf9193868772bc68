#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Writes every file a user would miss. The bytes go to a temporary file in the
// same folder, are flushed to the disk, and the temporary then takes the
// target's name in one rename, so a crash or a full disk leaves either the old
// file or the new one, whole. A temporary that a crash left behind is removed
// by the next save of the same file. A file that exists keeps
// its permissions (and its owner and extended attributes where we may keep
// them); a symlink keeps pointing at the file it names, which is replaced.
// Returns an error text, empty on success.
QString saveFileAtomically(const QString &path, const QByteArray &bytes);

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
    explicit AtomicFileWriter(const QString &path);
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

    QString m_path;
    QString m_name;
    QByteArray m_target;
    QByteArray m_folder;
    QByteArray m_temporary;
    bool m_exists = false;
    int m_fd = -1;
    // The first write error; every later write fails as well.
    int m_error = 0;
    QByteArray m_buffer;
};
