#pragma once

#include "platform/HTTPSocket.h"
#include "platform/Window.h"

#include <memory>
#include <QString>

class ProgressBar;
class PushButton;
class QTimer;
class StaticText;

// The failures the communication-error message shows as its code: an HTTP
// status other than 200, or one of these, all negative.
enum UpdateErrorCode {
    kUpdateNotSecure = HTTPSocket::kNotSecure,
    kUpdateConnectionFailed = HTTPSocket::kConnectionFailed,
    kUpdateSecureChannelFailed = HTTPSocket::kSecureChannelFailed,
    kUpdateTimedOut = HTTPSocket::kTimedOut,
    kUpdateIncomplete = HTTPSocket::kIncomplete,
    kUpdateChecksumMismatch = HTTPSocket::kChecksumMismatch,
    kUpdateCannotWriteFile = HTTPSocket::kCannotWriteFile,
    kUpdateTooManyRedirects = HTTPSocket::kTooManyRedirects,
    kUpdateTooLarge = HTTPSocket::kTooLarge,
    kUpdateBadFeed = -20,           // the feed names no version that begins with a digit
    kUpdateTooManyShortLinks = -21, // short links that lead to short links
};

// Preference keys: the host of the link-shortening service whose links the
// feed may give ("" for none) and the web site, whose "/updates/qv.xml" is
// the feed and "/quovelle/" the product page.
inline constexpr const char *kShortLinkHostKey = "shortlinkhost";

// Asks the maker's web site which version is published, says whether this
// one is it, offers the published one otherwise and downloads it, verified
// against the SHA-256 the feed gives, to the Desktop. Shown modally; every
// opening starts afresh.
class updateWindow : public Window
{
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 120;
    static constexpr int kMaxShortLinks = 3;
    // The longest the check waits for the feed, whatever the server does:
    // one that trickles is given up as one that is silent. A download is
    // bounded by the socket's least rate instead, however long it takes.
    static constexpr int kCheckTimeout = 20000;
    // Tests: the check's bound for every window made from now on; 0
    // restores kCheckTimeout.
    static void setTestCheckTimeout(int milliseconds);

    updateWindow();
    ~updateWindow() override;

    // The one instance, made (and its check started) when there is none.
    static updateWindow *instance();
    static updateWindow *existing();

    bool automaticCheck = false;
    bool isDownloadingFile = false;

    StaticText *StaticText1() const { return m_text.get(); }
    ProgressBar *ProgressBar1() const { return m_bar.get(); }
    PushButton *PushButton1() const { return m_button.get(); }
    HTTPSocket &hp() { return m_hp; }

    void onOpen() override;
    bool onKeyDown(const QString &key) override;
    void hp_PageReceived(const QString &url, int status, const QByteArray &content);
    void hp_Error(int code);
    void hp_ReceiveProgress(qint64 received, qint64 total);
    void hp_DownloadComplete(const QString &url, const QString &file);
    void PushButton1_Action();

    // size: the bytes the feed gives for the file; 0 when it gives none.
    void askUpgrade(const QString &version, const QString &description, const QString &address,
                    const QString &sha256, bool isFree, qint64 size = 0);
    void download(const QString &address);

    static QString feedAddress();
    static QString productPage();
    static QString shortLinkHost();
    static bool isShortLink(const QString &address);

private:
    std::unique_ptr<StaticText> m_text;
    std::unique_ptr<ProgressBar> m_bar;
    std::unique_ptr<PushButton> m_button;
    HTTPSocket m_hp;
    QTimer *m_checkDeadline;
    // Follows a short link to the page it names, a few at most.
    void followShortLink(const QString &address);

    QString m_sha256;
    qint64 m_size = 0;
    int m_shortLinks = 0;
};

// The feed's pieces, as the window reads them.
QString startTag(const QString &name);
QString endTag(const QString &name);
// The text between the first start tag (any case) and the end tag after
// it; empty without the start tag or the end tag.
QString returnValue(const QString &content, const QString &name);
// The text after the last "/", query and all.
QString getFilename(const QString &address);
// The quoted address after the first "href=" (any case); empty without one.
QString extractURL(const QString &page);
// The published version equals the running one field by field, each read
// as its leading number (a missing or unreadable field counting 0).
bool isCurrentVersion(const QString &version, int major, int minor, int bug);
// Kilobytes grouped by thousands, as the progress line writes them.
QString formatKilobytes(qint64 kilobytes);
// 64 hexadecimal digits.
bool isSha256(const QString &text);
// A name on the Desktop for the download: getFilename's, made harmless, and
// numbered " 2", " 3" before the extension when the folder has it already.
QString downloadName(const QString &folder, const QString &address);
