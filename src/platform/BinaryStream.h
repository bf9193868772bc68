#pragma once

#include "platform/TextEncoding.h"

#include <functional>
#include <memory>
#include <QByteArray>
#include <QString>

class QIODevice;

// Reads and writes numbers and bytes. Numbers are big-endian unless
// LittleEndian is set, as the classic file formats store them. Reading past the
// end gives what is there: Read(n) returns fewer bytes, and a number cut off
// by the end reads as 0.
//
// A stream made by create() collects the bytes in memory and writes the file by
// atomic replace when it closes, so a failed save leaves the old file whole. A
// stream from open(path, true) changes the file in place. A stream made by
// createCommitting() hands its bytes on when it closes, to whoever keeps them
// (an entry of a container volume).
class BinaryStream
{
public:
    // Bytes in memory, readable and writable; bytes() gives them back.
    explicit BinaryStream(QByteArray bytes = {});
    // An open device, which the stream then owns.
    explicit BinaryStream(std::unique_ptr<QIODevice> device);
    ~BinaryStream();
    BinaryStream(const BinaryStream &) = delete;
    BinaryStream &operator=(const BinaryStream &) = delete;

    // nullptr when the file cannot be opened.
    static std::unique_ptr<BinaryStream> open(const QString &path, bool writable);
    static std::unique_ptr<BinaryStream> create(const QString &path);
    // Starts on bytes, readable and writable; at Close, unless a write failed,
    // commit gets the bytes and answers an error text, empty on success. The
    // commit is let go of then, with whatever it holds.
    using Commit = std::function<QString(const QByteArray &bytes)>;
    static std::unique_ptr<BinaryStream> createCommitting(Commit commit, QByteArray bytes = {});

    bool LittleEndian() const { return m_littleEndian; }
    void setLittleEndian(bool littleEndian) { m_littleEndian = littleEndian; }

    qint64 Position() const;
    // Clamped to the data there is.
    void setPosition(qint64 position);
    qint64 Length() const;
    // The framework's EOF: the C library owns that name as a macro.
    bool EndOfFile() const;

    quint8 ReadByte() { return ReadUInt8(); }
    qint16 ReadShort() { return ReadInt16(); }
    qint32 ReadLong() { return ReadInt32(); }
    qint8 ReadInt8();
    quint8 ReadUInt8();
    qint16 ReadInt16();
    quint16 ReadUInt16();
    qint32 ReadInt32();
    quint32 ReadUInt32();
    qint64 ReadInt64();
    quint64 ReadUInt64();
    float ReadSingle();
    double ReadDouble();
    // One byte: anything but 0 is true.
    bool ReadBoolean();
    QByteArray Read(qint64 count);
    QString Read(qint64 count, TextEncoding encoding);
    // A length byte and that many bytes.
    QString ReadPString(TextEncoding encoding = TextEncoding::MacRoman);

    void WriteByte(quint8 value) { WriteUInt8(value); }
    void WriteShort(qint16 value) { WriteInt16(value); }
    void WriteLong(qint32 value) { WriteInt32(value); }
    void WriteInt8(qint8 value);
    void WriteUInt8(quint8 value);
    void WriteInt16(qint16 value);
    void WriteUInt16(quint16 value);
    void WriteInt32(qint32 value);
    void WriteUInt32(quint32 value);
    void WriteInt64(qint64 value);
    void WriteUInt64(quint64 value);
    void WriteSingle(float value);
    void WriteDouble(double value);
    void WriteBoolean(bool value);
    void Write(const QByteArray &bytes);
    void Write(const QString &text, TextEncoding encoding);
    // Cut to the 255 bytes a length byte can count.
    void WritePString(const QString &text, TextEncoding encoding = TextEncoding::MacRoman);

    // Finishes the file; false with LastError set when that failed, or when a
    // write failed before (a write to a read-only stream, a full disk).
    bool Close();
    QString LastError() const { return m_lastError; }

    // The bytes of a stream in memory (or of a created file not yet closed).
    QByteArray bytes() const;

private:
    template <typename T> T readNumber();
    template <typename T> void writeNumber(T value);
    void fail(const QString &error);

    std::unique_ptr<QIODevice> m_device;
    QString m_commitPath;
    Commit m_commit;
    QString m_lastError;
    bool m_littleEndian = false;
    bool m_closed = false;
};
