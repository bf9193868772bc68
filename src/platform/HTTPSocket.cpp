/*
 * Fetches one https address at a time, either as a page held in memory or as a file that is
 * checked by size and SHA-256 before it takes its target name. Both Get calls drop the request in
 * progress and end in start, which wires the reply's signals to readChunk and finished and starts
 * the rate timer. Whether m_file is set decides between page and download along the way. Failures
 * of a running request go through fail, which clears the state before it reports.
 */
#include "platform/HTTPSocket.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

// Shared by all sockets: the certificates are read at each start, the timeout only when a socket
// is constructed.
QList<QSslCertificate> gTestCaCertificates;
int gTestTimeout = 0;

bool isHttps(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

int errorCodeFor(QNetworkReply::NetworkError error)
{
    // Reached when no HTTP status arrived or a redirect was refused. A cancelled operation counts
    // as a timeout here; the abort in abandon does not arrive, because the reply is disconnected
    // first.
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::UnknownProxyError:
        return HTTPSocket::kSecureChannelFailed;
    case QNetworkReply::TooManyRedirectsError:
        return HTTPSocket::kTooManyRedirects;
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::ProtocolUnknownError:
        return HTTPSocket::kNotSecure;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return HTTPSocket::kTimedOut;
    default:
        return HTTPSocket::kConnectionFailed;
    }
}

} // namespace

HTTPSocket::HTTPSocket(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_rate(new QTimer(this))
{
    if (gTestTimeout > 0)
        m_timeout = gTestTimeout;
    connect(m_rate, &QTimer::timeout, this, [this] { checkRate(); });
}

HTTPSocket::~HTTPSocket()
{
    abandon();
}

void HTTPSocket::setTestCaCertificates(const QList<QSslCertificate> &certificates)
{
    gTestCaCertificates = certificates;
}

void HTTPSocket::setTestTransferTimeout(int milliseconds)
{
    gTestTimeout = qMax(0, milliseconds);
}

void HTTPSocket::Get(const QString &url)
{
    abandon();
    m_target.clear();
    m_expectedSha.clear();
    // With no target and no m_file, readChunk gathers the body in m_page up to this limit.
    m_maxSize = kMaxPageSize;
    start(url);
}

void HTTPSocket::Get(const QString &url, const QString &targetPath, const QString &sha256, qint64 maxSize)
{
    abandon();
    m_target = targetPath;
    m_maxSize = qMax<qint64>(0, maxSize);
    // Brought to the lowercase form that toHex gives, so the comparison in finished ignores case
    // and outer spaces.
    m_expectedSha = sha256.trimmed().toLower().toLatin1();
    // The temporary file lies beside the target, so the last step is a
    // rename on one disk; it never replaces a file the user has.
    m_file = std::make_unique<QSaveFile>(targetPath);
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_file.reset();
        // Posted to the event loop, so the handler runs after Get has returned. It calls onError
        // directly because fail stays silent when there is neither a reply nor a file.
        QTimer::singleShot(0, this, [this] {
            if (onError)
                onError(kCannotWriteFile);
        });
        return;
    }
    m_hash = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
    start(url);
}

void HTTPSocket::start(const QString &url)
{
    m_url = url;
    const QUrl address(url);
    if (!isHttps(address)) {
        // Get may have opened the download's file already; this discards it.
        abandon();
        QTimer::singleShot(0, this, [this] {
            if (onError)
                onError(kNotSecure);
        });
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    if (!gTestCaCertificates.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(gTestCaCertificates);
        request.setSslConfiguration(ssl);
    }
    m_received = 0;
    m_receivedAtCheck = 0;
    m_page.clear();
    m_reply = m_manager->get(request);
    QNetworkReply *reply = m_reply;
    // The network waits while this much lies unread, so a server faster
    // than the disk fills no memory.
    reply->setReadBufferSize(kReadBufferSize);
    connect(reply, &QNetworkReply::redirected, this, [this](const QUrl &to) {
        // Never to a less safe address, whatever the policy allows.
        if (!isHttps(to))
            fail(kNotSecure);
    });
    // Refuses an oversized body before it is read. A server may announce no length, so readChunk
    // counts the bytes as well.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > m_maxSize)
            fail(kTooLarge);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (onReceiveProgress)
            onReceiveProgress(received, total);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this] { readChunk(); });
    connect(reply, &QNetworkReply::finished, this, [this] { finished(); });
    // The timer repeats, so the limit applies to each interval and not to the whole transfer; a
    // long download may go on while it keeps its pace.
    m_rate->start(m_timeout);
}

void HTTPSocket::checkRate()
{
    // The least number of bytes for one interval: the rate per second times the interval in
    // milliseconds, over 1000. At least 1, so a standstill fails even where the division gives 0.
    const qint64 least = qMax<qint64>(1, kLeastRate * m_timeout / 1000);
    if (m_received - m_receivedAtCheck < least) {
        fail(kTimedOut);
        return;
    }
    m_receivedAtCheck = m_received;
}

void HTTPSocket::readChunk()
{
    if (!m_reply)
        return;
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    // Checked before the chunk is stored, so nothing past the limit is kept; a body of exactly
    // m_maxSize passes.
    if (m_received > m_maxSize) {
        fail(kTooLarge);
        return;
    }
    // A download goes to disk as it comes; only a page is held whole.
    if (!m_file) {
        m_page += chunk;
        return;
    }
    m_hash->addData(chunk);
    if (m_file->write(chunk) != chunk.size())
        fail(kCannotWriteFile);
}

void HTTPSocket::finished()
{
    if (!m_reply)
        return;
    m_rate->stop();
    QNetworkReply *reply = m_reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A refused redirect has its own code, not the status that asked for it.
    const QNetworkReply::NetworkError error = reply->error();
    const bool refusedRedirect = error == QNetworkReply::InsecureRedirectError ||
                                 error == QNetworkReply::TooManyRedirectsError ||
                                 error == QNetworkReply::ProtocolUnknownError;
    // HTTP errors also set a network error, but they carry a status: a 404 passes this test and is
    // reported below as 404. Without any response the status is 0 and the error is translated.
    if (error != QNetworkReply::NoError && (status == 0 || refusedRedirect)) {
        fail(errorCodeFor(error));
        return;
    }
    if (status != 200) {
        fail(status);
        return;
    }
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    // Takes what is still unread in the reply. It can fail on size or on writing, and m_reply is
    // then null and the error already reported.
    readChunk();
    if (!m_reply)
        return;
    if (!m_file) {
        const QByteArray content = std::exchange(m_page, {});
        if (announced.isValid() && content.size() < announced.toLongLong()) {
            fail(kIncomplete);
            return;
        }
        // Cleared before the handler runs, so a handler that calls Get again finds no old request
        // to abandon.
        m_reply = nullptr;
        reply->deleteLater();
        if (onPageReceived)
            onPageReceived(m_url, status, content);
        return;
    }
    // The file position is the number of bytes written: 900 of an announced 1000 is incomplete.
    // With no announced length the checksum alone has to catch a cut.
    if (announced.isValid() && m_file->pos() < announced.toLongLong()) {
        fail(kIncomplete);
        return;
    }
    // Compared before commit, so a mismatch leaves the target untouched. An empty expected value
    // matches nothing, so a download needs its checksum.
    if (m_hash->result().toHex() != m_expectedSha) {
        fail(kChecksumMismatch);
        return;
    }
    if (!m_file->commit()) {
        m_file.reset();
        // m_reply is still set, so fail gets past its guard and reports although the file is gone.
        fail(kCannotWriteFile);
        return;
    }
    m_file.reset();
    m_reply = nullptr;
    reply->deleteLater();
    if (onDownloadComplete)
        onDownloadComplete(m_url, status, m_target);
}

void HTTPSocket::fail(int code)
{
    if (!m_reply && !m_file)
        return;
    // State is cleared before the handler is told, so it may start a new request, and a second
    // failure of the same request finds nothing to report.
    abandon();
    if (onError)
        onError(code);
}

void HTTPSocket::abandon()
{
    m_rate->stop();
    m_page.clear();
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        // abort can emit finished at once; disconnecting first keeps that from re-entering this
        // object. deleteLater is used because this may run inside one of the reply's own signals.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    // A file not committed is removed with its temporary name.
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
    m_hash.reset();
}

void HTTPSocket::Close()
{
    // Ends the request silently: neither onError nor a completion handler is called.
    abandon();
}
