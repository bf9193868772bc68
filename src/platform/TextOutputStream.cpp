/*
 * Encodes each text as it is written and gathers the bytes in m_bytes; the disk is touched only in
 * Close. Close does its work once, whether called or reached through the destructor, and its
 * outcome stays in m_lastError.
 */
#include "platform/TextOutputStream.h"

#include "platform/saveFileAtomically.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A byte-order mark belongs only at the start of a file.
TextEncoding withoutMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::UTF16:
        return TextEncoding::UTF16BE;
    case TextEncoding::UTF32:
        return TextEncoding::UTF32BE;
    default:
        return encoding;
    }
}

} // namespace

TextOutputStream::TextOutputStream() = default;

TextOutputStream::TextOutputStream(const QString &path, Mode mode) : m_path(path), m_mode(mode)
{
}

TextOutputStream::~TextOutputStream()
{
    Close();
}

void TextOutputStream::Write(const QString &text)
{
    if (m_closed)
        return;
    // Only the first bytes of a replaced file may carry a mark. With UTF16 set, a second write
    // goes out as UTF16BE, and so does every write of an appending stream.
    const bool atStart = m_bytes.isEmpty() && m_mode == Mode::Replace;
    bool ok = true;
    m_bytes += encodeText(text, atStart ? m_encoding : withoutMark(m_encoding), &ok);
    m_lossy = m_lossy || !ok;
}

void TextOutputStream::WriteLine(const QString &text)
{
    Write(text + QLatin1Char('\n'));
}

bool TextOutputStream::Close()
{
    if (m_closed)
        return m_lastError.isEmpty();
    // Set before the save, so the destructor does not try a failed save again; a second call
    // repeats the first answer.
    m_closed = true;
    if (m_path.isEmpty())
        return true;
    if (m_mode == Mode::Replace) {
        m_lastError = saveFileAtomically(m_path, m_bytes);
        return m_lastError.isEmpty();
    }
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(m_bytes) != m_bytes.size() ||
        !file.flush()) {
        m_lastError = QStringLiteral("The file \"%1\" could not be written: %2.")
                          .arg(QFileInfo(m_path).fileName(), file.errorString());
        return false;
    }
    return true;
}
