#include "platform/HTTPSocket.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

namespace {

QList<QSslCertificate> gTestCaCertificates;
int gTestTimeout = 0;

bool isHttps(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

int errorCodeFor(QNetworkReply::NetworkError error)
{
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
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_idle(new QTimer(this))
{
    if (gTestTimeout > 0)
        m_timeout = gTestTimeout;
    m_idle->setSingleShot(true);
    connect(m_idle, &QTimer::timeout, this, [this] { fail(kTimedOut); });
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
    start(url);
}

void HTTPSocket::Get(const QString &url, const QString &targetPath, const QString &sha256)
{
    abandon();
    m_target = targetPath;
    m_expectedSha = sha256.trimmed().toLower().toLatin1();
    // The temporary file lies beside the target, so the last step is a
    // rename on one disk; it never replaces a file the user has.
    m_file = std::make_unique<QSaveFile>(targetPath);
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_file.reset();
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
    m_reply = m_manager->get(request);
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::redirected, this, [this](const QUrl &to) {
        // Never to a less safe address, whatever the policy allows.
        if (!isHttps(to))
            fail(kNotSecure);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        m_idle->start(m_timeout);
        if (onReceiveProgress)
            onReceiveProgress(received, total);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this] { readChunk(); });
    connect(reply, &QNetworkReply::finished, this, [this] { finished(); });
    m_idle->start(m_timeout);
}

void HTTPSocket::readChunk()
{
    if (!m_reply || !m_file)
        return;
    // A download goes to disk as it comes; only a page is held whole.
    const QByteArray chunk = m_reply->readAll();
    m_hash->addData(chunk);
    if (m_file->write(chunk) != chunk.size())
        fail(kCannotWriteFile);
}

void HTTPSocket::finished()
{
    if (!m_reply)
        return;
    m_idle->stop();
    QNetworkReply *reply = m_reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        fail(errorCodeFor(reply->error()));
        return;
    }
    if (status != 200) {
        fail(status);
        return;
    }
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!m_file) {
        const QByteArray content = reply->readAll();
        if (announced.isValid() && content.size() < announced.toLongLong()) {
            fail(kIncomplete);
            return;
        }
        m_reply = nullptr;
        reply->deleteLater();
        if (onPageReceived)
            onPageReceived(m_url, status, content);
        return;
    }
    readChunk();
    if (!m_file)
        return;
    if (announced.isValid() && m_file->pos() < announced.toLongLong()) {
        fail(kIncomplete);
        return;
    }
    if (m_hash->result().toHex() != m_expectedSha) {
        fail(kChecksumMismatch);
        return;
    }
    if (!m_file->commit()) {
        m_file.reset();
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
    abandon();
    if (onError)
        onError(code);
}

void HTTPSocket::abandon()
{
    m_idle->stop();
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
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
    abandon();
}
