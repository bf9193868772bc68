#pragma once

#include <memory>
#include <QByteArray>
#include <QString>
#include <QStringList>

class QMimeData;

// The desktop clipboard. Writes collect in the object and reach the desktop
// together at Close (or when the object ends), so a paste elsewhere sees the
// plain text and every raw flavour of one copy. Raw flavours are named by Mac
// type ("RTF ") and stored under their MIME types.
class Clipboard
{
public:
    Clipboard();
    ~Clipboard();
    Clipboard(const Clipboard &) = delete;
    Clipboard &operator=(const Clipboard &) = delete;

    // Paragraphs are separated by CR here and by LF on the desktop.
    QString Text() const;
    void setText(const QString &text);
    bool TextAvailable() const;

    void AddRawData(const QByteArray &data, const QString &macType);
    QByteArray RawData(const QString &macType) const;
    bool RawDataAvailable(const QString &macType) const;

    void Close();

    // "RTF " is text/rtf and application/rtf; other types get a private type.
    static QStringList mimeTypesFor(const QString &macType);

private:
    const QMimeData *source() const;
    // The first MIME type of the flavour that the clipboard holds, or empty.
    QString formatPresent(const QString &macType) const;

    std::unique_ptr<QMimeData> m_pending;
};
