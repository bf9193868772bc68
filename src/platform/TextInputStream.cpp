/*
 * Turns bytes from a device into lines or a whole text, reading in chunks and decoding only the
 * piece handed out. Bytes gather in m_buffer, and m_pos marks where the unread ones begin: fill()
 * appends at the end, take() decodes and moves m_pos on. The first text read or end-of-file test
 * settles the byte order and skips a mark through startText(), so an encoding whose mark should
 * count must be set before it.
 */
#include "platform/TextInputStream.h"

#include "platform/regularFile.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>

namespace {

constexpr quint32 kCR = 13;
constexpr quint32 kLF = 10;
constexpr quint32 kMark = 0xFEFF;

std::unique_ptr<QIODevice> bufferOf(const QByteArray &bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

bool isLittleEndian(TextEncoding encoding)
{
    return encoding == TextEncoding::UTF16LE || encoding == TextEncoding::UTF32LE;
}

bool isGenericOrder(TextEncoding encoding)
{
    return encoding == TextEncoding::UTF16 || encoding == TextEncoding::UTF32;
}

} // namespace

TextInputStream::TextInputStream(std::unique_ptr<QIODevice> device, qint64 chunkSize)
    : m_device(std::move(device)), m_chunkSize(std::max<qint64>(chunkSize, 1))
{
}

TextInputStream::TextInputStream(const QByteArray &bytes, qint64 chunkSize)
    : TextInputStream(bufferOf(bytes), chunkSize)
{
}

TextInputStream::~TextInputStream() = default;

std::unique_ptr<TextInputStream> TextInputStream::open(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (!openRegularFile(*file))
        return nullptr;
    return std::make_unique<TextInputStream>(std::move(file));
}

void TextInputStream::setEncoding(TextEncoding encoding)
{
    m_encoding = encoding;
    // Past the start there is no mark to tell the order.
    if (!m_atStart)
        m_bigEndian = !isLittleEndian(encoding);
}

bool TextInputStream::fill()
{
    if (!m_device || !m_device->isOpen())
        return false;
    // An empty read counts as the end, whether the data ran out or the read failed.
    const QByteArray more = m_device->read(m_chunkSize);
    if (more.isEmpty())
        return false;
    m_buffer += more;
    return true;
}

quint32 TextInputStream::unitAt(qsizetype pos) const
{
    const int size = textEncodingUnitSize(m_encoding);
    quint32 v = 0;
    // Bytes 0x30 0x42 give 0x3042 in big-endian order and 0x4230 in little-endian. The caller
    // makes sure a whole unit is in the buffer.
    for (int k = 0; k < size; ++k)
        v |= quint32(uchar(m_buffer[pos + k])) << (8 * (m_bigEndian ? size - 1 - k : k));
    return v;
}

void TextInputStream::startText()
{
    if (!m_atStart)
        return;
    m_atStart = false;
    // Four bytes hold the longest mark, and a small chunk size may need several reads to bring
    // them.
    while (m_buffer.size() - m_pos < 4 && fill()) {
    }
    const int size = textEncodingUnitSize(m_encoding);
    if (m_encoding == TextEncoding::UTF8) {
        if (m_buffer.mid(m_pos, 3) == "\xEF\xBB\xBF")
            m_pos += 3;
        return;
    }
    m_bigEndian = !isLittleEndian(m_encoding);
    if (size == 1 || m_buffer.size() - m_pos < size)
        return;
    if (unitAt(m_pos) == kMark) {
        m_pos += size;
    } else if (isGenericOrder(m_encoding)) {
        // The bytes FF FE read as 0xFFFE in big-endian order, so the mark shows only after the
        // switch; without one, big-endian is restored.
        m_bigEndian = false;
        if (unitAt(m_pos) == kMark)
            m_pos += size;
        else
            m_bigEndian = true;
    }
}

TextEncoding TextInputStream::lineEncoding() const
{
    switch (m_encoding) {
    case TextEncoding::UTF16:
        return m_bigEndian ? TextEncoding::UTF16BE : TextEncoding::UTF16LE;
    case TextEncoding::UTF32:
        return m_bigEndian ? TextEncoding::UTF32BE : TextEncoding::UTF32LE;
    default:
        return m_encoding;
    }
}

QString TextInputStream::take(qsizetype length, qsizetype skip)
{
    // The order found at the start is passed on explicitly, since a piece from the middle has no
    // mark to show it.
    const QString text = decodeText(m_buffer.mid(m_pos, length), lineEncoding(), false);
    m_pos += length + skip;
    return text;
}

QString TextInputStream::ReadLine()
{
    startText();
    // Dropping read bytes only once they fill about half the buffer avoids moving the rest for
    // every short line.
    if (m_pos > 0 && m_pos >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const int size = textEncodingUnitSize(m_encoding);
    qsizetype scan = m_pos;
    for (;;) {
        while (scan + size <= m_buffer.size()) {
            const quint32 unit = unitAt(scan);
            if (unit == kLF)
                return take(scan - m_pos, size);
            if (unit == kCR) {
                // With "a CR LF b" the line is "a" and both ends are skipped; with "a CR b" only
                // the CR is.
                if (scan + 2 * size <= m_buffer.size())
                    return take(scan - m_pos, unitAt(scan + size) == kLF ? 2 * size : size);
                // The CR ends what has been read: the next read tells whether
                // an LF belongs to it.
                if (fill())
                    continue;
                return take(scan - m_pos, size);
            }
            scan += size;
        }
        if (!fill())
            return take(m_buffer.size() - m_pos, 0);
    }
}

QString TextInputStream::ReadAll()
{
    startText();
    while (fill()) {
    }
    return take(m_buffer.size() - m_pos, 0);
}

QByteArray TextInputStream::ReadAllBytes()
{
    // Bytes are returned with any mark not yet skipped, and later reads no longer look for one.
    m_atStart = false;
    while (fill()) {
    }
    const QByteArray rest = m_buffer.mid(m_pos);
    m_pos = m_buffer.size();
    return rest;
}

bool TextInputStream::EndOfFile()
{
    startText();
    return m_pos >= m_buffer.size() && !fill();
}

void TextInputStream::Close()
{
    if (m_device)
        m_device->close();
    m_buffer.clear();
    m_pos = 0;
}
