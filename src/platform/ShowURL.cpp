#include "platform/ShowURL.h"

#include "platform/ModalAnswers.h"
#include "platform/MsgBox.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

namespace {

std::function<bool(const QUrl &)> &testOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

const QRegularExpression &mailPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9._%+\\-]+@[A-Za-z0-9](?:[A-Za-z0-9\\-]*[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9\\-]*[A-Za-z0-9])?)+$"));
    return pattern;
}

// Top-level domains that no common file name ends in, so that "run.sh",
// "notes.md" or "x.desktop" never leave as web addresses while "example.com"
// does. A host starting with "www." needs none of them.
bool isWebDomain(const QString &topLevel)
{
    static const QStringList domains = {
        QStringLiteral("com"), QStringLiteral("org"),  QStringLiteral("net"), QStringLiteral("edu"),
        QStringLiteral("gov"), QStringLiteral("info"), QStringLiteral("io"),  QStringLiteral("eu"),
        QStringLiteral("uk"),  QStringLiteral("de"),   QStringLiteral("fr"),  QStringLiteral("nl"),
        QStringLiteral("ca"),  QStringLiteral("au"),   QStringLiteral("us"),  QStringLiteral("ch"),
        QStringLiteral("it"),  QStringLiteral("es"),   QStringLiteral("se"),  QStringLiteral("nz")};
    return domains.contains(topLevel, Qt::CaseInsensitive);
}

// A host name, an optional port, then optionally a path, query or fragment.
bool readsAsHostName(const QString &word)
{
    static const QRegularExpression pattern(
        QStringLiteral("^((?:[A-Za-z0-9](?:[A-Za-z0-9\\-]*[A-Za-z0-9])?\\.)+([A-Za-z]{2,63}))"
                       "(?::[0-9]{1,5})?(?:[/?#].*)?$"));
    const QRegularExpressionMatch match = pattern.match(word);
    if (!match.hasMatch())
        return false;
    return match.captured(1).startsWith(QStringLiteral("www."), Qt::CaseInsensitive) ||
           isWebDomain(match.captured(2));
}

QUrl strictUrl(const QString &text)
{
    QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

// A mail address goes out alone, "mailto:" given or not: a query could ask
// the mail program to attach a file or add recipients the writer never saw.
QUrl safeMailUrl(const QUrl &given)
{
    const QString address = given.path(QUrl::FullyDecoded).trimmed();
    if (!mailPattern().match(address).hasMatch())
        return {};
    return strictUrl(QStringLiteral("mailto:") + address);
}

// A word taken from a sentence brings the sentence's punctuation along.
QString withoutTrailingPunctuation(QString word)
{
    static const QString punctuation = QStringLiteral(".,;:!?)]}\"'") + QChar(0x2019) + QChar(0x201D);
    while (!word.isEmpty() && punctuation.contains(word.back()))
        word.chop(1);
    return word;
}

} // namespace

QUrl safeUrlFor(const QString &address)
{
    const QString given = address.trimmed();
    if (given.isEmpty())
        return {};
    const QString text = withoutTrailingPunctuation(given);

    if (readsAsHostName(text))
        return strictUrl(QStringLiteral("https://") + text);

    // A bare mail address goes out alone: whatever follows a "?" could ask
    // the mail program to attach a file.
    const QString beforeQuery = text.section(QLatin1Char('?'), 0, 0);
    if (mailPattern().match(beforeQuery).hasMatch())
        return strictUrl(QStringLiteral("mailto:") + beforeQuery);

    const QUrl url = strictUrl(given);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.host().isEmpty() ? QUrl() : url;
    if (scheme == QLatin1String("mailto"))
        return safeMailUrl(url);
    return {};
}

bool ShowURL(const QString &address)
{
    const QUrl url = safeUrlFor(address);
    if (!url.isValid()) {
        Beep();
        return false;
    }
    if (testOpener())
        return testOpener()(url);
    if (ModalAnswers::testMode())
        return false;
    return QDesktopServices::openUrl(url);
}

void setTestUrlOpener(std::function<bool(const QUrl &url)> opener)
{
    testOpener() = std::move(opener);
}
