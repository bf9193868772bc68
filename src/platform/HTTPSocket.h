#pragma once

#include <functional>
#include <memory>
#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>

class QNetworkAccessManager;

class QSaveFile;
class QTimer;

// Fetches web addresses without blocking: a page into memory, or a file
// onto disk. The answers come back as events on the main thread.
//
// Only https addresses are fetched, with the desktop's certificate checks;
// a redirect may lead to another https address, five at most. A transfer
// fails that receives less than kLeastRate bytes a second over any
// TransferTimeout milliseconds, so a server that trickles can hold it no
// longer than one that is silent. A page is held in memory up to
// kMaxPageSize bytes, a file is written as it comes up to the size its
// caller allows, and what waits between the network and either stays
// within kReadBufferSize. A file is written beside its target under a
// temporary name and moved into place only when it arrived whole and its
// SHA-256 is the one expected; any failure or Close leaves nothing of it
// behind.
class HTTPSocket : public QObject
{
    Q_OBJECT
public:
    // The failures that are no HTTP status: negative, so they never meet
    // one. The messages that show them print the number.
    enum ErrorCode {
        kNotSecure = -1,           // an address, or a redirect, that is not https
        kConnectionFailed = -2,    // no connection, refused or lost
        kSecureChannelFailed = -3, // the certificate or the encryption failed
        kTimedOut = -4,
        kIncomplete = -5, // less arrived than the server announced
        kChecksumMismatch = -6,
        kCannotWriteFile = -7,
        kTooManyRedirects = -8,
        kTooLarge = -9, // more than the page or the file may hold
    };

    explicit HTTPSocket(QObject *parent = nullptr);
    ~HTTPSocket() override;

    // One request at a time: a new one abandons the one in progress.
    void Get(const QString &url);
    // The file arrives at targetPath only when its SHA-256 (64 hex digits)
    // matches and it holds no more than maxSize bytes.
    void Get(const QString &url, const QString &targetPath, const QString &sha256,
             qint64 maxSize = kDefaultMaxFileSize);
    // Stops at once; nothing more is reported for the request.
    void Close();
    bool busy() const { return m_reply != nullptr; }

    int TransferTimeout() const { return m_timeout; }
    void setTransferTimeout(int milliseconds) { m_timeout = milliseconds; }

    // The page, with the HTTP status it came with (200 for success).
    std::function<void(const QString &url, int status, const QByteArray &content)> onPageReceived;
    std::function<void(const QString &url, int status, const QString &file)> onDownloadComplete;
    // Bytes so far, and the announced length or -1.
    std::function<void(qint64 received, qint64 total)> onReceiveProgress;
    // An HTTP status other than 200, or an ErrorCode.
    std::function<void(int code)> onError;

    // Tests: certificate authorities trusted besides the desktop's, so a
    // server on the loopback with a test certificate can answer.
    static void setTestCaCertificates(const QList<QSslCertificate> &certificates);
    // Tests: the longest a transfer may wait for data, for every socket
    // made from now on; 0 restores the default.
    static void setTestTransferTimeout(int milliseconds);

    static constexpr int kDefaultTransferTimeout = 20000;
    static constexpr int kMaxRedirects = 5;
    static constexpr qint64 kLeastRate = 1024;
    static constexpr qint64 kMaxPageSize = 512 * 1024;
    static constexpr qint64 kDefaultMaxFileSize = qint64(2) * 1024 * 1024 * 1024;
    static constexpr qint64 kReadBufferSize = 256 * 1024;

private:
    void start(const QString &url);
    void finished();
    void fail(int code);
    void readChunk();
    void checkRate();
    void abandon();

    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_rate;
    qint64 m_received = 0;
    qint64 m_receivedAtCheck = 0;
    qint64 m_maxSize = kMaxPageSize;
    QByteArray m_page;
    QString m_url;
    QString m_target;
    QByteArray m_expectedSha;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QCryptographicHash> m_hash;
    int m_timeout = kDefaultTransferTimeout;
};
