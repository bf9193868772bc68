/*
 * Reads and writes fixed-width numbers and runs of bytes in a resizable byte array. The typed
 * accessors only choose a type; read and write do the bounds check and the byte-order conversion
 * for them. The order flag is consulted on each access, so changing it moves no stored bytes and
 * only alters how later accesses see them.
 */
#include "platform/MemoryBlock.h"

#include "platform/RuntimeException.h"

#include <QtEndian>

#include <algorithm>

MemoryBlock::MemoryBlock(qsizetype size)
{
    setSize(size);
}

MemoryBlock::MemoryBlock(QByteArray bytes) : m_bytes(std::move(bytes))
{
}

void MemoryBlock::setSize(qsizetype size)
{
    if (size < 0)
        throw OutOfBoundsException(QStringLiteral("A memory block cannot have %1 bytes.").arg(size));
    const qsizetype old = m_bytes.size();
    m_bytes.resize(size);
    // resize leaves added bytes uninitialised, so they are cleared here. Growing from 10 to 14
    // bytes fills offsets 10 to 13.
    if (size > old)
        std::fill(m_bytes.begin() + old, m_bytes.end(), '\0');
}

void MemoryBlock::check(qsizetype offset, qsizetype length) const
{
    // Subtracting avoids the overflow that offset + length could cause. In a block of 10 bytes, a
    // length of 4 allows offsets up to 6, and a length of 12 gives -2, so even offset 0 fails. A
    // length of zero passes at offset 10, the very end.
    if (offset < 0 || length < 0 || offset > m_bytes.size() - length)
        throw OutOfBoundsException(QStringLiteral("Offset %1 with %2 bytes is outside a block of %3 bytes.")
                                       .arg(offset)
                                       .arg(length)
                                       .arg(m_bytes.size()));
}

template <typename T> T MemoryBlock::read(qsizetype offset) const
{
    check(offset, sizeof(T));
    const char *p = m_bytes.constData() + offset;
    // The conversion reads through a plain byte pointer, so offset need not be aligned for T.
    return m_littleEndian ? qFromLittleEndian<T>(p) : qFromBigEndian<T>(p);
}

template <typename T> void MemoryBlock::write(qsizetype offset, T value)
{
    check(offset, sizeof(T));
    // data() detaches first, so a QByteArray copied from this block earlier keeps its old
    // contents.
    char *p = m_bytes.data() + offset;
    if (m_littleEndian)
        qToLittleEndian<T>(value, p);
    else
        qToBigEndian<T>(value, p);
}

qint8 MemoryBlock::Int8Value(qsizetype offset) const
{
    return read<qint8>(offset);
}
quint8 MemoryBlock::UInt8Value(qsizetype offset) const
{
    return read<quint8>(offset);
}
qint16 MemoryBlock::Int16Value(qsizetype offset) const
{
    return read<qint16>(offset);
}
quint16 MemoryBlock::UInt16Value(qsizetype offset) const
{
    return read<quint16>(offset);
}
qint32 MemoryBlock::Int32Value(qsizetype offset) const
{
    return read<qint32>(offset);
}
quint32 MemoryBlock::UInt32Value(qsizetype offset) const
{
    return read<quint32>(offset);
}
qint64 MemoryBlock::Int64Value(qsizetype offset) const
{
    return read<qint64>(offset);
}
quint64 MemoryBlock::UInt64Value(qsizetype offset) const
{
    return read<quint64>(offset);
}
float MemoryBlock::SingleValue(qsizetype offset) const
{
    return read<float>(offset);
}
double MemoryBlock::DoubleValue(qsizetype offset) const
{
    return read<double>(offset);
}

void MemoryBlock::setInt8Value(qsizetype offset, qint8 value)
{
    write(offset, value);
}
void MemoryBlock::setUInt8Value(qsizetype offset, quint8 value)
{
    write(offset, value);
}
void MemoryBlock::setInt16Value(qsizetype offset, qint16 value)
{
    // T is deduced from the parameter's type, which therefore decides how many bytes are
    // overwritten: two here, eight for a double.
    write(offset, value);
}
void MemoryBlock::setUInt16Value(qsizetype offset, quint16 value)
{
    write(offset, value);
}
void MemoryBlock::setInt32Value(qsizetype offset, qint32 value)
{
    write(offset, value);
}
void MemoryBlock::setUInt32Value(qsizetype offset, quint32 value)
{
    write(offset, value);
}
void MemoryBlock::setInt64Value(qsizetype offset, qint64 value)
{
    write(offset, value);
}
void MemoryBlock::setUInt64Value(qsizetype offset, quint64 value)
{
    write(offset, value);
}
void MemoryBlock::setSingleValue(qsizetype offset, float value)
{
    write(offset, value);
}
void MemoryBlock::setDoubleValue(qsizetype offset, double value)
{
    write(offset, value);
}

QByteArray MemoryBlock::StringValue(qsizetype offset, qsizetype length) const
{
    check(offset, length);
    return m_bytes.mid(offset, length);
}

QString MemoryBlock::StringValue(qsizetype offset, qsizetype length, TextEncoding encoding) const
{
    return decodeText(StringValue(offset, length), encoding);
}

void MemoryBlock::setStringValue(qsizetype offset, const QByteArray &bytes)
{
    // Checked before the copy, so bytes that do not fit leave the block unchanged.
    check(offset, bytes.size());
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + offset);
}
