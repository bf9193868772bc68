#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The bytes of an RTF document being read. The reader takes the whole
// document into memory once, so a byte costs an index, never a device read;
// every move of the position stays inside the bytes.
class RtfInput
{
public:
    explicit RtfInput(QByteArray bytes = {});

    bool EndOfFile() const { return m_position >= m_length; }
    qint64 Position() const { return m_position; }
    // Clamped to 0..Length().
    void setPosition(qint64 position);
    qint64 Length() const { return m_length; }
    // The next byte, or -1 at the end.
    int ReadByte() { return m_position < m_length ? static_cast<unsigned char>(m_data[m_position++]) : -1; }
    // The byte at the position without reading it, or -1 at the end.
    int PeekByte() const
    {
        return m_position < m_length ? static_cast<unsigned char>(m_data[m_position]) : -1;
    }
    // Gives the last byte read back.
    void GiveBack()
    {
        if (m_position > 0)
            --m_position;
    }
    // Moves forward by count bytes (none when count is below 1), at most to
    // the end.
    void Skip(qint64 count);
    const char *data() const { return m_data; }

private:
    QByteArray m_bytes;
    const char *m_data;
    qint64 m_length;
    qint64 m_position = 0;
};

// The byte-level reading routines of the RTF reader. Each leaves the input on
// the first byte of whatever follows the item it read.
namespace RtfModule {

// Reads one control word with its parameter, a control symbol, or a
// hexadecimal escape (word "'", the byte as parameter), right after the
// backslash. A word without a number has the parameter 1; a control symbol
// leaves the parameter as the caller passed it. Numbers beyond 32 bits are
// held at the nearest 32-bit value. A space ending a word is consumed, any
// other delimiter given back.
void RtfParseCommand(RtfInput &input, QByteArray &word, qint32 &parameter);
// Reads a name up to a semicolon (consumed) or a backslash or brace (given
// back). endedBySemicolon, when given, tells which.
QByteArray RtfParseLabel(RtfInput &input, bool *endedBySemicolon = nullptr);
// Skips the rest of the group open at the call, closing brace included, with
// the data of "\bin" words jumped over unread.
void RtfIgnoreGroup(RtfInput &input);
bool RtfIsAlpha(const QString &s);
bool RtfIsNumeric(const QString &s);
// Upper-case hexadecimal, at least two digits.
QString Hex2(int n);

inline bool isLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace RtfModule
