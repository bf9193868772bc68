/*
 * Gathers text and raw data in one QMimeData, made by the first write, and gives it to the desktop
 * in Close. Until then reads through source() see the gathered data alone; afterwards they see the
 * desktop's again.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

Clipboard::Clipboard() = default;

Clipboard::~Clipboard()
{
    Close();
}

// Types are trimmed and compared without case, so "RTF" and "rtf " are one flavour. The order
// matters to readers: formatPresent takes the first match, so text/rtf wins over application/rtf.
QStringList Clipboard::mimeTypesFor(const QString &macType)
{
    const QString type = macType.trimmed();
    if (type.compare(QLatin1String("RTF"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
    if (type.compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("text/plain")};
    return {QStringLiteral("application/x-quovelle-") + type.toLower()};
}

const QMimeData *Clipboard::source() const
{
    if (m_pending)
        return m_pending.get();
    return QGuiApplication::clipboard()->mimeData();
}

QString Clipboard::Text() const
{
    const QMimeData *data = source();
    if (!data || !data->hasText())
        return {};
    // CR LF must go first: "a\r\nb" becomes "a\rb", where replacing LF alone would leave two CRs.
    QString text = data->text();
    return text.replace(QLatin1String("\r\n"), QLatin1String("\r"))
        .replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

void Clipboard::setText(const QString &text)
{
    if (!m_pending)
        m_pending = std::make_unique<QMimeData>();
    QString desktop = text;
    m_pending->setText(desktop.replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

bool Clipboard::TextAvailable() const
{
    const QMimeData *data = source();
    return data && data->hasText();
}

void Clipboard::AddRawData(const QByteArray &data, const QString &macType)
{
    if (!m_pending)
        m_pending = std::make_unique<QMimeData>();
    for (const QString &mime : mimeTypesFor(macType))
        m_pending->setData(mime, data);
}

QString Clipboard::formatPresent(const QString &macType) const
{
    const QMimeData *data = source();
    for (const QString &mime : mimeTypesFor(macType)) {
        if (data && data->hasFormat(mime))
            return mime;
    }
    return {};
}

// An empty result means a missing flavour or one without bytes; RawDataAvailable tells them apart.
QByteArray Clipboard::RawData(const QString &macType) const
{
    const QString mime = formatPresent(macType);
    return mime.isEmpty() ? QByteArray() : source()->data(mime);
}

bool Clipboard::RawDataAvailable(const QString &macType) const
{
    return !formatPresent(macType).isEmpty();
}

void Clipboard::Close()
{
    // The desktop clipboard takes ownership, hence release(). That leaves m_pending null, so a
    // second Close, or the destructor's, does nothing.
    if (m_pending)
        QGuiApplication::clipboard()->setMimeData(m_pending.release());
}
