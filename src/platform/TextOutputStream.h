#pragma once

#include "platform/TextEncoding.h"

#include <QByteArray>
#include <QString>

// Writes text, encoded by Encoding (UTF-8 without a byte-order mark unless
// set). A stream on a file holds what is written and hands it over only when
// it closes (explicitly or when destroyed): a replaced file goes through the
// atomic save, so the old file stays whole until the new one is complete; an
// appended file gets the new bytes at its end.
class TextOutputStream
{
public:
    enum class Mode { Replace, Append };

    // Collects the bytes in memory; bytes() gives them.
    TextOutputStream();
    TextOutputStream(const QString &path, Mode mode);
    ~TextOutputStream();
    TextOutputStream(const TextOutputStream &) = delete;
    TextOutputStream &operator=(const TextOutputStream &) = delete;

    TextEncoding Encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding) { m_encoding = encoding; }

    void Write(const QString &text);
    // The text and the platform line end, LF.
    void WriteLine(const QString &text = {});

    // Writes the file; false with LastError set when that failed. Later writes
    // are ignored.
    bool Close();
    QString LastError() const { return m_lastError; }
    // Whether some character could not be encoded and was written as "?".
    bool Lossy() const { return m_lossy; }

    const QByteArray &bytes() const { return m_bytes; }

private:
    QString m_path;
    Mode m_mode = Mode::Replace;
    TextEncoding m_encoding = TextEncoding::UTF8;
    QByteArray m_bytes;
    QString m_lastError;
    bool m_lossy = false;
    bool m_closed = false;
};
