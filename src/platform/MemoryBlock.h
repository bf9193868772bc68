#pragma once

#include "platform/TextEncoding.h"

#include <QByteArray>
#include <QString>

// A block of bytes read as numbers and strings at byte offsets. Numbers are
// big-endian unless LittleEndian is set, as the classic file formats store
// them. An access that reaches outside the block throws OutOfBoundsException.
class MemoryBlock
{
public:
    // A block of size zero bytes.
    explicit MemoryBlock(qsizetype size = 0);
    explicit MemoryBlock(QByteArray bytes);

    qsizetype Size() const { return m_bytes.size(); }
    // Keeps the bytes that fit; new bytes are zero.
    void setSize(qsizetype size);

    bool LittleEndian() const { return m_littleEndian; }
    void setLittleEndian(bool littleEndian) { m_littleEndian = littleEndian; }

    const QByteArray &bytes() const { return m_bytes; }

    quint8 Byte(qsizetype offset) const { return UInt8Value(offset); }
    void setByte(qsizetype offset, quint8 value) { setUInt8Value(offset, value); }

    qint8 Int8Value(qsizetype offset) const;
    quint8 UInt8Value(qsizetype offset) const;
    qint16 Int16Value(qsizetype offset) const;
    quint16 UInt16Value(qsizetype offset) const;
    qint32 Int32Value(qsizetype offset) const;
    quint32 UInt32Value(qsizetype offset) const;
    qint64 Int64Value(qsizetype offset) const;
    quint64 UInt64Value(qsizetype offset) const;
    float SingleValue(qsizetype offset) const;
    double DoubleValue(qsizetype offset) const;

    void setInt8Value(qsizetype offset, qint8 value);
    void setUInt8Value(qsizetype offset, quint8 value);
    void setInt16Value(qsizetype offset, qint16 value);
    void setUInt16Value(qsizetype offset, quint16 value);
    void setInt32Value(qsizetype offset, qint32 value);
    void setUInt32Value(qsizetype offset, quint32 value);
    void setInt64Value(qsizetype offset, qint64 value);
    void setUInt64Value(qsizetype offset, quint64 value);
    void setSingleValue(qsizetype offset, float value);
    void setDoubleValue(qsizetype offset, double value);

    // The bytes as they are, or decoded.
    QByteArray StringValue(qsizetype offset, qsizetype length) const;
    QString StringValue(qsizetype offset, qsizetype length, TextEncoding encoding) const;
    // Writes all of the bytes at offset; they must fit.
    void setStringValue(qsizetype offset, const QByteArray &bytes);

    bool operator==(const MemoryBlock &other) const { return m_bytes == other.m_bytes; }

private:
    void check(qsizetype offset, qsizetype length) const;
    template <typename T> T read(qsizetype offset) const;
    template <typename T> void write(qsizetype offset, T value);

    QByteArray m_bytes;
    bool m_littleEndian = false;
};
