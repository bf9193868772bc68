/*
 * Fetches the update feed, compares its version with the running one and, if they differ, offers
 * the download. onOpen starts a deadline and the request; the socket's callbacks drive the rest:
 * hp_PageReceived reads the feed or follows a short link, askUpgrade asks the user, and download
 * requests the file, which ends in hp_DownloadComplete or hp_Error. The deadline covers the feed
 * alone. The free functions parse the feed and choose the file's name.
 */
#include "help/updateWindow.h"

#include "core/appServices.h"
#include "core/prefsModule.h"
#include "platform/FolderItem.h"
#include "platform/MessageDialog.h"
#include "platform/MsgBox.h"
#include "platform/ProgressBar.h"
#include "platform/PushButton.h"
#include "platform/ShowURL.h"
#include "platform/StaticText.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

namespace {

QPointer<updateWindow> gUpdateWindow;
int gTestCheckTimeout = 0;

// The leading decimal number of a field, as a floating-point value.
double leadingNumber(const QString &field)
{
    int end = 0;
    while (end < field.size() && field.at(end).isDigit())
        ++end;
    if (end < field.size() && field.at(end) == QLatin1Char('.')) {
        ++end;
        while (end < field.size() && field.at(end).isDigit())
            ++end;
    }
    return field.left(end).toDouble();
}

QString downloadFolder()
{
    // The first of the two folders that exists wins, Desktop before Downloads; the home folder is
    // the last resort.
    for (const auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DownloadLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

} // namespace

QString startTag(const QString &name)
{
    return QLatin1Char('<') + name + QLatin1Char('>');
}

QString endTag(const QString &name)
{
    return QStringLiteral("</") + name + QLatin1Char('>');
}

QString returnValue(const QString &content, const QString &name)
{
    const QString start = startTag(name);
    const qsizetype at = content.indexOf(start, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype first = at + start.size();
    // The search starts behind the start tag, so a stray end tag earlier in the feed is passed
    // over. For the name Size with the value 42 at the very start of the content, first is 6 and
    // end is 8.
    const qsizetype end = content.indexOf(endTag(name), first, Qt::CaseInsensitive);
    if (end < 0)
        return {};
    return content.mid(first, end - first);
}

QString getFilename(const QString &address)
{
    return address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
}

QString extractURL(const QString &page)
{
    const qsizetype at = page.indexOf(QLatin1String("href="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    // Six characters are stepped over: the five of href= and the opening quote.
    const qsizetype first = at + 6;
    const qsizetype quote = page.indexOf(QLatin1Char('"'), at + 7);
    if (quote < 0 || first > page.size())
        return {};
    return page.mid(first, quote - first);
}

bool isCurrentVersion(const QString &version, int major, int minor, int bug)
{
    const QStringList fields = version.split(QLatin1Char('.'));
    // A field past the end of the list reads as empty, so "2.1b3" counts as 2, 1, 0 and equals
    // 2.1.0.
    const auto field = [&](int i) { return leadingNumber(fields.value(i)); };
    return field(0) == major && field(1) == minor && field(2) == bug;
}

QString formatKilobytes(qint64 kilobytes)
{
    QString digits = QString::number(kilobytes);
    // Commas go in from the right: 1234567 becomes 1234,567 and then 1,234,567. The limit of 1 for
    // a negative number keeps a comma from following the sign, as in -123,456.
    for (qsizetype at = digits.size() - 3; at > (digits.startsWith(QLatin1Char('-')) ? 1 : 0); at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

bool isSha256(const QString &text)
{
    // Blanks around the digits are allowed here, so askUpgrade trims the text as well before it
    // keeps it.
    const QString digits = text.trimmed();
    if (digits.size() != 64)
        return false;
    for (const QChar c : digits) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    return true;
}

QString downloadName(const QString &folder, const QString &address)
{
    QString name = getFilename(address);
    // A name the folder would hide, or that names no file, gets one that does.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0)))
        name = QStringLiteral("Quovelle update");
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return name;
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "name.tar.gz" keeps its double extension together.
    if (dot > 4 && name.mid(dot - 4, 4).compare(QLatin1String(".tar"), Qt::CaseInsensitive) == 0)
        dot -= 4;
    // "a.tar.gz" has its last dot at 5, moved back to 1, so its first copy is "a 2.tar.gz"; a name
    // without a dot is all stem.
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString numbered = stem + QStringLiteral(" %1").arg(n) + extension;
        if (!QFileInfo::exists(dir.filePath(numbered)))
            return numbered;
    }
}

updateWindow *updateWindow::instance()
{
    // A window that is closed but not yet deleted still fills the pointer, so that case is tested
    // too and the window replaced.
    if (!gUpdateWindow || gUpdateWindow->isClosed())
        gUpdateWindow = Window::create<updateWindow>();
    return gUpdateWindow;
}

updateWindow *updateWindow::existing()
{
    return gUpdateWindow && !gUpdateWindow->isClosed() ? gUpdateWindow.data() : nullptr;
}

void updateWindow::setTestCheckTimeout(int milliseconds)
{
    gTestCheckTimeout = qMax(0, milliseconds);
}

updateWindow::updateWindow() : Window(Kind::MovableModal), m_checkDeadline(new QTimer(this))
{
    m_checkDeadline->setSingleShot(true);
    m_checkDeadline->setInterval(gTestCheckTimeout > 0 ? gTestCheckTimeout : kCheckTimeout);
    // A timeout is ignored once the window has closed or while a short link to the file is being
    // followed.
    connect(m_checkDeadline, &QTimer::timeout, this, [this] {
        if (!isDownloadingFile && !isClosed())
            hp_Error(kUpdateTimedOut);
    });
    setTitle(QStringLiteral("Update"));
    setFixedSize(kWidth, kHeight);
    QWidget *content = contentWidget();
    m_text = std::make_unique<StaticText>(content);
    m_text->widget()->setGeometry(20, 19, 260, 20);
    m_text->setText(QStringLiteral("Checking for updates..."));
    m_bar = std::make_unique<ProgressBar>(content);
    m_bar->widget()->setGeometry(20, 46, 260, 12);
    m_bar->setMaximum(100);
    m_button = std::make_unique<PushButton>(content);
    m_button->widget()->setGeometry(208, 80, 72, 20);
    m_button->setCaption(QStringLiteral("Cancel"));
    m_button->setDefault(true);
    m_button->setCancel(true);
    m_button->onAction = [this] { PushButton1_Action(); };

    // The callbacks capture this, which works because m_hp is a member and is destroyed before the
    // widgets declared ahead of it.
    m_hp.onPageReceived = [this](const QString &url, int status, const QByteArray &content) {
        hp_PageReceived(url, status, content);
    };
    m_hp.onDownloadComplete = [this](const QString &url, int, const QString &file) {
        hp_DownloadComplete(url, file);
    };
    m_hp.onReceiveProgress = [this](qint64 received, qint64 total) { hp_ReceiveProgress(received, total); };
    m_hp.onError = [this](int code) { hp_Error(code); };
}

// Defined here, where the widget classes are complete: the header only declares them, and
// unique_ptr needs the full type to delete.
updateWindow::~updateWindow() = default;

QString updateWindow::feedAddress()
{
    return appServices().webSite() + QStringLiteral("/updates/qv.xml");
}

QString updateWindow::productPage()
{
    return appServices().webSite() + QStringLiteral("/quovelle/");
}

QString updateWindow::shortLinkHost()
{
    return pGetDirective(QString::fromLatin1(kShortLinkHostKey)).trimmed();
}

bool updateWindow::isShortLink(const QString &address)
{
    const QString host = shortLinkHost();
    // An empty host must be ruled out first, or the test would look for "/" alone and take nearly
    // any address for a short link.
    return !host.isEmpty() && address.contains(host + QLatin1Char('/'), Qt::CaseInsensitive);
}

void updateWindow::onOpen()
{
    m_bar->setMaximum(0);
    // The deadline starts before the request, so that an answer or an error, which stops it,
    // cannot come first.
    m_checkDeadline->start();
    if (isShortLink(feedAddress()))
        followShortLink(feedAddress());
    else
        m_hp.Get(feedAddress());
}

bool updateWindow::onKeyDown(const QString &key)
{
    // The single button is both the default and the cancel button, so it is passed twice.
    return pushForDialogKey(key, *m_button, *m_button);
}

// The count is never reset, so links to the feed and links to the file share it: with a limit of
// 3, the fourth ends in hp_Error.
void updateWindow::followShortLink(const QString &address)
{
    // A link that leads only to links ends, as a redirect loop does.
    if (++m_shortLinks > kMaxShortLinks) {
        hp_Error(kUpdateTooManyShortLinks);
        return;
    }
    m_hp.Get(address);
}

void updateWindow::hp_PageReceived(const QString &url, int status, const QByteArray &bytes)
{
    Q_UNUSED(status)
    const QString content = QString::fromUtf8(bytes);
    // A short link's page is read only for its target. isDownloadingFile tells whether that target
    // is the file or still the feed. Returning here leaves the deadline running, so links on the
    // way to the feed use up the same time.
    if (isShortLink(url)) {
        const QString target = extractURL(content);
        if (isDownloadingFile)
            download(target);
        else if (isShortLink(target))
            followShortLink(target);
        else
            m_hp.Get(target);
        return;
    }
    // The feed is in: what follows waits on the user, or is a download.
    m_checkDeadline->stop();
    if (content.isEmpty()) {
        Close();
        return;
    }
    const QString version = returnValue(content, QStringLiteral("CurrentVersion"));
    // An error page or a damaged feed is no news of a version.
    if (version.isEmpty() || !version.at(0).isDigit()) {
        hp_Error(kUpdateBadFeed);
        return;
    }
    const QString description = returnValue(content, QStringLiteral("Description"));
    const bool isFree =
        returnValue(content, QStringLiteral("Free")).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    const QString address = returnValue(content, QStringLiteral("DownloadURLLinux"));
    const QString sha256 = returnValue(content, QStringLiteral("SHA256"));
    // A missing or unreadable size becomes 0, which download takes as no size given.
    const qint64 size = returnValue(content, QStringLiteral("Size")).trimmed().toLongLong();
    // Hidden while the user is asked; hp_ReceiveProgress shows it again.
    m_bar->setVisible(false);
    if (isCurrentVersion(version, appServices().majorVersion(), appServices().minorVersion(),
                         appServices().bugVersion())) {
        m_text->setText(QStringLiteral("This version is current."));
        m_text->Refresh();
        // An automatic check ends without a message when there is nothing to offer.
        if (!automaticCheck)
            MsgBox(QStringLiteral("You are using the current version. No update is available."));
        Close();
        return;
    }
    askUpgrade(version, description, address, sha256, isFree, size);
}

void updateWindow::askUpgrade(const QString &version, const QString &description, const QString &address,
                              const QString &sha256, bool isFree, qint64 size)
{
    MessageDialog dialog;
    dialog.setTitle(QStringLiteral("New version available!"));
    QString message = QStringLiteral("Version ") + version + QStringLiteral(" is now available. ") +
                      QStringLiteral("(You are using version ") + appServices().shortVersion() +
                      QStringLiteral(".) ");
    message +=
        isFree
            ? QStringLiteral("This is a free upgrade. Would you like to automatically download this update?")
            : QStringLiteral("This is a paid upgrade. Would you like to automatically download the "
                             "trial version?");
    dialog.setMessage(message);
    dialog.setExplanation(description);
    dialog.setIcon(MessageDialog::Question);
    // Nothing is fetched that could not be checked once it arrived.
    const bool canDownload = !address.isEmpty() && isSha256(sha256);
    dialog.ActionButton().setCaption(QStringLiteral("Download"));
    dialog.ActionButton().setVisible(canDownload);
    dialog.CancelButton().setVisible(true);
    dialog.AlternateActionButton().setCaption(QStringLiteral("Go to Website"));
    dialog.AlternateActionButton().setVisible(true);
    // The default must not stay on a hidden button, so it moves to the website button.
    if (!canDownload) {
        dialog.ActionButton().setDefault(false);
        dialog.AlternateActionButton().setDefault(true);
    }
    const MessageDialog::Button *pressed = dialog.ShowModalWithin(this);
    if (pressed == &dialog.ActionButton() && canDownload) {
        // Kept in members because a short link comes back through hp_PageReceived, which calls
        // download with nothing but the address.
        m_sha256 = sha256.trimmed();
        m_size = qMax<qint64>(0, size);
        download(address);
    } else if (pressed == &dialog.AlternateActionButton()) {
        ShowURL(productPage());
    } else {
        Close();
    }
}

void updateWindow::download(const QString &address)
{
    if (isShortLink(address)) {
        // Set before the link is followed, so that hp_PageReceived hands the target back to
        // download, which follows a further link or fetches the file.
        isDownloadingFile = true;
        followShortLink(address);
        return;
    }
    const QString folder = downloadFolder();
    // The file may be no larger than the feed said; without a size from
    // the feed the socket's own bound holds.
    m_hp.Get(address, QDir(folder).filePath(downloadName(folder, address)), m_sha256,
             m_size > 0 ? m_size : HTTPSocket::kDefaultMaxFileSize);
}

void updateWindow::hp_ReceiveProgress(qint64 received, qint64 total)
{
    m_text->setText(QStringLiteral("Downloading: ") + formatKilobytes(received / 1024) +
                    QStringLiteral("KB downloaded..."));
    m_bar->setVisible(true);
    // Kilobytes keep large files within an int: 3221225472 bytes would overflow it, 3145728 KB do
    // not. Without a total the maximum stays as it was.
    if (total > 0)
        m_bar->setMaximum(int(qMin<qint64>(total / 1024, INT_MAX)));
    m_bar->setValue(int(qMin<qint64>(received / 1024, INT_MAX)));
}

void updateWindow::hp_DownloadComplete(const QString &url, const QString &file)
{
    Q_UNUSED(url)
    const QString folder = QFileInfo(file).absolutePath();
    const bool onDesktop =
        QDir(folder) == QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    MessageDialog dialog;
    dialog.setTitle(QStringLiteral("Download Complete!"));
    dialog.setMessage(QStringLiteral("The file '") + QFileInfo(file).fileName() +
                      (onDesktop ? QStringLiteral("' is on your Desktop. ")
                                 : QStringLiteral("' is in your Downloads folder. ")) +
                      QStringLiteral("Would you like to open it now?"));
    dialog.ActionButton().setCaption(QStringLiteral("Yes"));
    dialog.CancelButton().setCaption(QStringLiteral("No"));
    dialog.CancelButton().setVisible(true);
    if (dialog.ShowModalWithin(this) == &dialog.ActionButton()) {
        const FolderItem item(file);
        appServices().launchItem(item);
    }
    // The window closes whichever button was pressed; the file stays where it was saved.
    Close();
}

void updateWindow::hp_Error(int code)
{
    // The timer and the socket are stopped before the message box, which may stay open long enough
    // for a timeout or a late answer to raise a second one.
    m_checkDeadline->stop();
    m_hp.Close();
    Beep();
    MsgBox(
        QStringLiteral("There was a communication error with the website. Please try again later. (Code: ") +
        QString::number(code) + QLatin1Char(')'));
    Close();
}

void updateWindow::PushButton1_Action()
{
    // The button serves the check and the download alike: closing the socket ends whichever is
    // running.
    m_checkDeadline->stop();
    m_hp.Close();
    Close();
}
