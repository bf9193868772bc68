#pragma once

#include "platform/TextEncoding.h"

#include <memory>
#include <QByteArray>
#include <QString>

class QIODevice;

// Reads text a line or all at a time. A line ends at CR, LF or CR LF, whichever
// the file uses, and a CR LF counts once even when the two bytes arrive in
// different reads. Bytes are decoded by Encoding (UTF-8 unless set), which may
// change between reads; a byte-order mark at the very start is not text.
class TextInputStream
{
public:
    static constexpr qint64 kDefaultChunk = 64 * 1024;

    // Reads from an open device, which the stream then owns.
    explicit TextInputStream(std::unique_ptr<QIODevice> device, qint64 chunkSize = kDefaultChunk);
    // Reads from bytes in memory.
    explicit TextInputStream(const QByteArray &bytes, qint64 chunkSize = kDefaultChunk);
    ~TextInputStream();
    TextInputStream(const TextInputStream &) = delete;
    TextInputStream &operator=(const TextInputStream &) = delete;

    // Opens a file for reading; nullptr when it cannot be opened.
    static std::unique_ptr<TextInputStream> open(const QString &path);

    TextEncoding Encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding);

    // The next line without its line end; empty at the end of the text.
    QString ReadLine();
    // Everything left, line ends as they are.
    QString ReadAll();
    // Everything left as bytes, undecoded.
    QByteArray ReadAllBytes();
    // The framework's EOF: the C library owns that name as a macro.
    bool EndOfFile();
    void Close();

private:
    bool fill();
    quint32 unitAt(qsizetype pos) const;
    void startText();
    TextEncoding lineEncoding() const;
    QString take(qsizetype length, qsizetype skip);

    std::unique_ptr<QIODevice> m_device;
    qint64 m_chunkSize;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atStart = true;
    bool m_bigEndian = true;
    TextEncoding m_encoding = TextEncoding::UTF8;
};
