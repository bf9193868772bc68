/*
 * Reads and writes numbers, text and raw bytes through one QIODevice, either a memory buffer or an
 * open file. Numbers pass through readNumber and writeNumber, which apply the byte order, and then
 * through the byte versions of Read and Write, where the data moves. Streams from create and
 * createCommitting gather their output in memory, and Close hands it over once. The first error is
 * kept; it stops that hand-over and makes Close return false.
 */
#include "platform/BinaryStream.h"

#include "platform/regularFile.h"
#include "platform/saveFileAtomically.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <algorithm>

BinaryStream::BinaryStream(QByteArray bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(std::move(bytes));
    // The position starts at 0, so writing to a stream made with bytes overwrites them from the
    // front.
    buffer->open(QIODevice::ReadWrite);
    m_device = std::move(buffer);
}

BinaryStream::BinaryStream(std::unique_ptr<QIODevice> device) : m_device(std::move(device))
{
}

BinaryStream::~BinaryStream()
{
    // A stream dropped without a Close still commits here, but the result is lost; call Close to
    // learn of a failure.
    Close();
}

std::unique_ptr<BinaryStream> BinaryStream::open(const QString &path, bool writable)
{
    auto file = std::make_unique<QFile>(path);
    // A non-empty answer from notRegularFile refuses the path before it is opened. The caller gets
    // null without the reason.
    if (!notRegularFile(path).isEmpty() ||
        !(writable ? file->open(QIODevice::ReadWrite) : openRegularFile(*file)))
        return nullptr;
    return std::make_unique<BinaryStream>(std::move(file));
}

std::unique_ptr<BinaryStream> BinaryStream::create(const QString &path)
{
    auto stream = std::make_unique<BinaryStream>();
    // Only noted here: the path is not touched until Close.
    stream->m_commitPath = path;
    return stream;
}

std::unique_ptr<BinaryStream> BinaryStream::createCommitting(Commit commit, QByteArray bytes)
{
    auto stream = std::make_unique<BinaryStream>(std::move(bytes));
    stream->m_commit = std::move(commit);
    return stream;
}

qint64 BinaryStream::Position() const
{
    return m_device->isOpen() ? m_device->pos() : 0;
}

void BinaryStream::setPosition(qint64 position)
{
    // With a length of 10, a position of -5 becomes 0 and 25 becomes 10, so no gap can arise past
    // the end.
    if (m_device->isOpen())
        m_device->seek(std::clamp<qint64>(position, 0, m_device->size()));
}

qint64 BinaryStream::Length() const
{
    return m_device->isOpen() ? m_device->size() : 0;
}

bool BinaryStream::EndOfFile() const
{
    return !m_device->isOpen() || m_device->atEnd();
}

void BinaryStream::fail(const QString &error)
{
    // Later errors do not replace the first, which is nearest to the cause.
    if (m_lastError.isEmpty())
        m_lastError = error;
}

template <typename T> T BinaryStream::readNumber()
{
    const QByteArray b = Read(qint64(sizeof(T)));
    // Too few bytes give 0 and record no error, and the bytes that were left are used up. A caller
    // that must tell this from a stored 0 compares Position with Length beforehand.
    if (b.size() < qsizetype(sizeof(T)))
        return T(0);
    // The bytes 01 02 read as a quint16 give 513 in little-endian order and 258 in big-endian
    // order.
    return m_littleEndian ? qFromLittleEndian<T>(b.constData()) : qFromBigEndian<T>(b.constData());
}

template <typename T> void BinaryStream::writeNumber(T value)
{
    char b[sizeof(T)];
    if (m_littleEndian)
        qToLittleEndian<T>(value, b);
    else
        qToBigEndian<T>(value, b);
    Write(QByteArray(b, sizeof(T)));
}

qint8 BinaryStream::ReadInt8()
{
    return readNumber<qint8>();
}
quint8 BinaryStream::ReadUInt8()
{
    return readNumber<quint8>();
}
qint16 BinaryStream::ReadInt16()
{
    return readNumber<qint16>();
}
quint16 BinaryStream::ReadUInt16()
{
    return readNumber<quint16>();
}
qint32 BinaryStream::ReadInt32()
{
    return readNumber<qint32>();
}
quint32 BinaryStream::ReadUInt32()
{
    return readNumber<quint32>();
}
qint64 BinaryStream::ReadInt64()
{
    return readNumber<qint64>();
}
quint64 BinaryStream::ReadUInt64()
{
    return readNumber<quint64>();
}
float BinaryStream::ReadSingle()
{
    return readNumber<float>();
}
double BinaryStream::ReadDouble()
{
    return readNumber<double>();
}
bool BinaryStream::ReadBoolean()
{
    // Any byte other than 0 reads as true, though WriteBoolean writes only 0 and 1.
    return readNumber<quint8>() != 0;
}

QByteArray BinaryStream::Read(qint64 count)
{
    if (count <= 0 || !m_device->isOpen())
        return {};
    // Near the end this returns fewer bytes than asked for, without an error.
    return m_device->read(count);
}

QString BinaryStream::Read(qint64 count, TextEncoding encoding)
{
    // The count is in bytes, so text with several bytes to a character comes out shorter than
    // count.
    return decodeText(Read(count), encoding, false);
}

QString BinaryStream::ReadPString(TextEncoding encoding)
{
    return Read(ReadUInt8(), encoding);
}

void BinaryStream::WriteInt8(qint8 value)
{
    writeNumber(value);
}
void BinaryStream::WriteUInt8(quint8 value)
{
    writeNumber(value);
}
void BinaryStream::WriteInt16(qint16 value)
{
    writeNumber(value);
}
void BinaryStream::WriteUInt16(quint16 value)
{
    writeNumber(value);
}
void BinaryStream::WriteInt32(qint32 value)
{
    writeNumber(value);
}
void BinaryStream::WriteUInt32(quint32 value)
{
    writeNumber(value);
}
void BinaryStream::WriteInt64(qint64 value)
{
    writeNumber(value);
}
void BinaryStream::WriteUInt64(quint64 value)
{
    writeNumber(value);
}
void BinaryStream::WriteSingle(float value)
{
    writeNumber(value);
}
void BinaryStream::WriteDouble(double value)
{
    writeNumber(value);
}
void BinaryStream::WriteBoolean(bool value)
{
    writeNumber<quint8>(value ? 1 : 0);
}

void BinaryStream::Write(const QByteArray &bytes)
{
    // A closed device is not writable either, so a write after Close is recorded as an error and
    // the next Close returns false.
    if (!m_device->isWritable()) {
        fail(QStringLiteral("The stream cannot be written."));
        return;
    }
    // A partial write counts as a failure too.
    if (m_device->write(bytes) != bytes.size())
        fail(m_device->errorString());
}

void BinaryStream::Write(const QString &text, TextEncoding encoding)
{
    Write(encodeText(text, encoding));
}

void BinaryStream::WritePString(const QString &text, TextEncoding encoding)
{
    // Cut after encoding, because the length byte counts bytes and holds at most 255: of 300
    // encoded bytes the last 45 are dropped.
    const QByteArray bytes = encodeText(text, encoding).left(255);
    WriteUInt8(quint8(bytes.size()));
    Write(bytes);
}

QByteArray BinaryStream::bytes() const
{
    // Only a memory stream can answer; one on a file gives empty bytes.
    if (const auto *buffer = qobject_cast<const QBuffer *>(m_device.get()))
        return buffer->data();
    return {};
}

bool BinaryStream::Close()
{
    if (m_closed)
        return m_lastError.isEmpty();
    // Set before the commit runs, so a Close reached from inside it returns and does not commit
    // twice.
    m_closed = true;
    if (m_commit) {
        // Moved into a local, so whatever the function holds is released when this block ends, not
        // with the stream.
        const Commit commit = std::move(m_commit);
        m_commit = nullptr;
        // The commit answers with an error text, and an empty one means success.
        if (m_lastError.isEmpty())
            m_lastError = commit(bytes());
    } else if (!m_commitPath.isEmpty()) {
        // A save whose writes failed is not a save: the old file stays.
        if (m_lastError.isEmpty())
            m_lastError = saveFileAtomically(m_commitPath, bytes());
    } else if (auto *file = qobject_cast<QFile *>(m_device.get());
               file && file->isWritable() && !file->flush()) {
        // close() returns no result, so flush comes first to bring out a late write error while it
        // can still be recorded.
        fail(file->errorString());
    }
    m_device->close();
    return m_lastError.isEmpty();
}
