// The update check against a small HTTPS server on the loopback, with a
// certificate only this test trusts: feeds current, higher, lower and odd;
// free and paid wording; downloads checked against their SHA-256; short
// links; error statuses, silence and Cancel. Nothing leaves the machine.
#include "docwindow/docWindowFixture.h"

#include "core/prefsModule.h"
#include "help/updateWindow.h"
#include "platform/HTTPSocket.h"
#include "platform/ProgressBar.h"
#include "platform/PushButton.h"
#include "platform/ShowURL.h"
#include "platform/StaticText.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so a missing
// certificate or key raises no error here and shows up later, when a connection is tried.
QByteArray readData(const char *name)
{
    QFile file(QStringLiteral(QV_TEST_DATA_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers each request by its path: a status and a body, a body cut short
// of its announced length, part of a body and then nothing, a body a byte
// at a time, a redirect, or nothing. It serves only the loopback and ends
// with the test.
class TestServer : public QObject
{
public:
    // The tests fill this by position, as in {200, feed("2.0"), -1, false, -1, {}, 40}, so a new
    // field belongs at the end. When several fields are set, silent wins over the rest, and
    // trickle wins over stallAfter.
    struct Route
    {
        int status = 200;
        QByteArray body;
        // A number larger than the body makes a reply that is cut short: 20 bytes sent under an
        // announced 5000 leave the client short when the connection closes.
        qint64 announced = -1;  // the Content-Length sent; -1 for the body's own, -2 for none
        bool silent = false;    // accepts and never answers
        qint64 stallAfter = -1; // sends this much of the body, then waits
        QString location = {};  // a Location header, for a redirect
        int trickle = 0;        // milliseconds between pieces of the body; 0 sends it whole
        int trickleBytes = 1;   // the size of each piece
    };

    // Port 0 lets the system choose a free port, so base() and url() give a usable address only
    // once this constructor has run. A failed listen is kept in listening, which SetUp asserts.
    TestServer()
    {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(QSslCertificate(readData("update-test-cert.pem")));
        ssl.setPrivateKey(QSslKey(readData("update-test-key.pem"), QSsl::Rsa));
        m_server.setSslConfiguration(ssl);
        // One signal may stand for several waiting connections, so the loop takes them until none
        // is left. The cast holds because a QSslServer makes QSslSocket objects.
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(static_cast<QSslSocket *>(socket));
        });
        listening = m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString base() const { return QStringLiteral("https://localhost:%1").arg(m_server.serverPort()); }
    QString url(const QString &path) const { return base() + path; }

    bool listening = false;
    QHash<QString, Route> routes;
    QStringList requested;

private:
    void serve(QSslSocket *socket)
    {
        // The socket becomes a child of this object, so it is deleted with the server even if the
        // client never closes it.
        socket->setParent(this);
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            // A request can arrive in several pieces. They are gathered per connection until the
            // blank line that ends the headers, and no answer goes out before that.
            m_pending[socket] += socket->readAll();
            const QByteArray &request = m_pending[socket];
            if (!request.contains("\r\n\r\n"))
                return;
            // The second word of the request line is the path: "GET /s/abc HTTP/1.1" gives
            // "/s/abc". A query stays part of it, so "/files/real.bin?x=1" needs a route under
            // that full text.
            const QString path = QString::fromLatin1(request.split(' ').value(1));
            // Noted before the route is looked at, so silent and unknown paths count as requested
            // too. The short link tests rely on this order and on the repeats.
            requested << path;
            // A copy, so a test may change routes while an answer is under way. A path without a
            // route is answered with 404.
            const Route route = routes.value(path, Route{404, "not here"});
            if (route.silent)
                return;
            const qint64 length = route.announced >= 0 ? route.announced : route.body.size();
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status) + " Answer\r\n";
            // Without a length the client can tell the end of the body only by the close of the
            // connection. This is how the size limits are tested on bytes received and not on the
            // announced number.
            if (route.announced != -2)
                reply += "Content-Length: " + QByteArray::number(length) + "\r\n";
            if (!route.location.isEmpty())
                reply += "Location: " + route.location.toUtf8() + "\r\n";
            reply += "Connection: close\r\n\r\n";
            // The headers go out at once and the timer sends the body, closing the connection
            // itself; the return keeps the lines below from sending the body a second time.
            if (route.trickle > 0) {
                socket->write(reply);
                trickle(socket, route.body, route.trickle, route.trickleBytes);
                return;
            }
            // With stallAfter set, the first part is sent and the connection stays open: 100000 of
            // 400000 bytes leave the client waiting for the other 300000.
            reply += route.stallAfter >= 0 ? route.body.left(route.stallAfter) : route.body;
            socket->write(reply);
            // disconnectFromHost first writes out what is still buffered, so the whole reply
            // leaves before the close.
            if (route.stallAfter < 0)
                socket->disconnectFromHost();
        });
    }

    // A piece each interval until the body is out or the client has gone.
    static void trickle(QSslSocket *socket, const QByteArray &body, int interval, int piece)
    {
        // As a child of the socket the timer cannot outlive it, which keeps the captured pointer
        // valid in the timeout handler.
        auto *timer = new QTimer(socket);
        // The count is shared because the handler's captures are constant; through the pointer it
        // can still move on from one tick to the next.
        auto sent = std::make_shared<qsizetype>(0);
        connect(socket, &QSslSocket::disconnected, timer, &QTimer::stop);
        connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent, piece] {
            // The test is "at least" because the count grows by whole pieces and may pass the end.
            // The close comes one interval after the last piece: 40 KB in pieces of 2048 bytes is
            // twenty ticks of data and a twenty-first to close.
            if (*sent >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            // mid() stops at the end of the body, so the last piece may be shorter than the
            // others.
            socket->write(body.mid(*sent, piece));
            *sent += piece;
        });
        timer->start(interval);
    }

    QSslServer m_server;
    QHash<QSslSocket *, QByteArray> m_pending;
};

// Builds the feed's XML. An empty download or sha, or a size of 0, leaves its element out
// altogether, which is how the tests get a feed without them. The values go in unescaped.
QByteArray feed(const QString &version, const QString &free = QStringLiteral("No"),
                const QString &download = {}, const QString &sha = {}, qint64 size = 0)
{
    QString text =
        QStringLiteral("<?xml version=\"1.0\"?>\n<Update>\n<CurrentVersion>") + version +
        QStringLiteral("</CurrentVersion>\n<Description>Faster and kinder.</Description>\n<Free>") + free +
        QStringLiteral("</Free>\n");
    if (!download.isEmpty())
        text += QStringLiteral("<DownloadURLLinux>") + download + QStringLiteral("</DownloadURLLinux>\n");
    if (!sha.isEmpty())
        text += QStringLiteral("<SHA256>") + sha + QStringLiteral("</SHA256>\n");
    if (size > 0)
        text += QStringLiteral("<Size>%1</Size>\n").arg(size);
    return (text + QStringLiteral("</Update>\n")).toUtf8();
}

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

class UpdateWindowTest : public DocWindowTest
{
protected:
    // The base fixture comes first, then the hooks that keep the check on this machine: the
    // trusted certificate, the web site address and the opener. They must be in place before a
    // test calls updateWindow::instance(), which starts the request.
    void SetUp() override
    {
        DocWindowTest::SetUp();
        HTTPSocket::setTestCaCertificates({QSslCertificate(readData("update-test-cert.pem"))});
        ASSERT_TRUE(server.listening);
        pSetDirective(QString::fromLatin1(kWebSiteKey), server.base());
        QuovelleApp::setTestVersion(QStringLiteral("1.5.0"));
        desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QDir().mkpath(desktop);
        // Addresses are recorded and reported as opened, so no browser starts and a test can
        // compare what would have been shown.
        setTestUrlOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        // These settings are static or stored preferences, not members of the fixture, so they
        // would carry over into the next test. The short link host and the two time limits are
        // reset here even though only some tests set them.
        setTestUrlOpener({});
        HTTPSocket::setTestCaCertificates({});
        HTTPSocket::setTestTransferTimeout(0);
        updateWindow::setTestCheckTimeout(0);
        QuovelleApp::setTestVersion({});
        pRemoveAll(QString::fromLatin1(kWebSiteKey));
        pRemoveAll(QString::fromLatin1(kShortLinkHostKey));
        DocWindowTest::TearDown();
    }

    // Opens the window as the Help command does and lets the network run
    // until it closes; the last text it showed stays readable.
    void runCheck(bool automatic = false, const std::function<bool(updateWindow &)> &whileOpen = {},
                  const std::function<bool()> &waitedEnough = {})
    {
        // The window can be deleted while events are processed. The QPointer then turns null,
        // which the loop takes as the end of the check.
        QPointer<updateWindow> check = updateWindow::instance();
        check->automaticCheck = automatic;
        lastText.clear();
        QElapsedTimer waited;
        waited.start();
        bool poked = false;
        // Three things end the loop: the window is closed or gone, waitedEnough says so, or 15
        // seconds have passed. The last is a guard against a hang and fails the assertion below.
        while (check && !check->isClosed() && waited.elapsed() < 15000 && !(waitedEnough && waitedEnough())) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            // Asked again because the events just processed may have closed or deleted the window
            // that the loop condition had found open.
            if (check && !check->isClosed()) {
                lastText = check->StaticText1()->Text();
                // whileOpen is called on each turn until it returns true and then no more. It can
                // return false while its moment has not come and still act just once.
                if (whileOpen && !poked)
                    poked = whileOpen(*check);
            }
        }
        ASSERT_TRUE(!check || check->isClosed() || (waitedEnough && waitedEnough()))
            << "the check never ended";
    }

    // Hidden files are listed too, so a partial download left under a dotted name would be
    // noticed. The order by name makes the list comparable with a fixed one.
    QStringList desktopFiles() const
    {
        return QDir(desktop).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    TestServer server;
    QString desktop;
    QStringList opened;
    QString lastText;
};

const QString kFeed = QStringLiteral("/updates/qv.xml");
// The code is either the HTTP status, such as 404, or one of the kUpdate constants for failures
// that have no status.
const QString kCommunicationError =
    QStringLiteral("There was a communication error with the website. Please try again later. (Code: %1)");

// Missing parts count as zero and a suffix is ignored, so 1.5 equals 1.5.0 and 1.5.2b1 equals
// 1.5.2. Any other difference is offered, even the lower 1.4.9 to a running 1.5.0.
TEST_F(UpdateWindowTest, TheFeedsVersionAgainstTheRunningOne)
{
    const struct
    {
        const char *running, *published;
        bool automatic;
        // An empty list means that no dialog may appear, as in the automatic check that finds the
        // version current.
        QStringList shown;
    } cases[] = {
        {"1.5.2", "1.5.2", false, {"You are using the current version. No update is available."}},
        {"1.5.2", "1.5.2", true, {}},
        {"1.5.0", "1.5", false, {"You are using the current version. No update is available."}},
        {"1.5.2", "1.5.2b1", false, {"You are using the current version. No update is available."}},
        {"1.5.0",
         "1.4.9",
         false,
         {"Version 1.4.9 is now available. (You are using version 1.5.0.) This is a paid upgrade. Would you "
          "like to automatically download the trial version?"}},
        {"1.5.0",
         "2.0",
         false,
         {"Version 2.0 is now available. (You are using version 1.5.0.) This is a paid upgrade. Would you "
          "like to automatically download the trial version?"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.running) + " against " + c.published);
        ModalAnswers::clear();
        QuovelleApp::setTestVersion(QString::fromLatin1(c.running));
        server.routes[kFeed] = {200, feed(QString::fromLatin1(c.published))};
        // The queued answer must suit the dialog: an offer, whose text starts with "Version", is
        // declined with Cancel, while a plain message is acknowledged. When nothing is expected,
        // nothing is queued.
        if (!c.shown.isEmpty() && c.shown.first().startsWith(QLatin1String("Version")))
            ModalAnswers::push(ModalAnswers::CancelButton);
        else if (!c.shown.isEmpty())
            ModalAnswers::pushAcknowledge();
        runCheck(c.automatic);
        EXPECT_EQ(ModalAnswers::shownTexts(), c.shown);
    }
}

TEST_F(UpdateWindowTest, TheWindowsLinesAsTheFeedAndTheProgressSetThem)
{
    QPointer<updateWindow> check = updateWindow::instance();
    // Opening the window has already started a request. Closing the socket stops it, so the calls
    // made by hand below are the only source of progress and pages.
    check->hp().Close();
    EXPECT_EQ(check->StaticText1()->Text(), "Checking for updates...");
    EXPECT_EQ(check->ProgressBar1()->Maximum(), 0); // running without a known end

    // Bytes are shown in units of 1024, rounded down: 1500000 / 1024 is 1464.8, shown as 1,464,
    // and 3000000 / 1024 is 2929.7, giving a maximum of 2929.
    check->hp_ReceiveProgress(1500000, 3000000);
    EXPECT_EQ(check->StaticText1()->Text(), "Downloading: 1,464KB downloaded...");
    EXPECT_TRUE(check->ProgressBar1()->Visible());
    EXPECT_EQ(check->ProgressBar1()->Maximum(), 2929);
    EXPECT_EQ(check->ProgressBar1()->Value(), 1464);
    check->hp_ReceiveProgress(2048, -1); // no length announced: the end stays
    EXPECT_EQ(check->ProgressBar1()->Maximum(), 2929);
    EXPECT_EQ(check->ProgressBar1()->Value(), 2);

    QuovelleApp::setTestVersion(QStringLiteral("1.5.2"));
    // Makes the current version end the check without a message, so no answer has to be queued and
    // the line of text can be read afterwards.
    check->automaticCheck = true;
    check->hp_PageReceived(updateWindow::feedAddress(), 200, feed(QStringLiteral("1.5.2")));
    ASSERT_TRUE(check); // ended, not yet gone
    EXPECT_TRUE(check->isClosed());
    EXPECT_EQ(check->StaticText1()->Text(), "This version is current.");
    EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());
}

TEST_F(UpdateWindowTest, AFreeUpgradeSaysSoAndGoToWebsiteOpensTheProductPage)
{
    // The lower case "yes" is deliberate here: other tests write "Yes", and both must count as
    // free.
    server.routes[kFeed] = {200, feed(QStringLiteral("1.6.0"), QStringLiteral("yes"))};
    ModalAnswers::push(ModalAnswers::AlternateActionButton);
    // "Go to Website" leaves the window waiting for its Cancel.
    runCheck(false, {}, [this] { return !opened.isEmpty(); });
    updateWindow *check = updateWindow::existing();
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->ProgressBar1()->Visible());
    EXPECT_EQ(ModalAnswers::shownTexts(),
              QStringList{"Version 1.6.0 is now available. (You are using version 1.5.0.) This is a free "
                          "upgrade. Would you like to automatically download this update?"});
    EXPECT_EQ(ModalAnswers::shown().first().detail, "Faster and kinder.");
    EXPECT_EQ(opened, QStringList{server.url(QStringLiteral("/quovelle/"))});
    // The button closes the window at once: existing() gives null in the next line without any
    // events processed in between.
    check->PushButton1()->Push();
    EXPECT_EQ(updateWindow::existing(), nullptr);
}

TEST_F(UpdateWindowTest, AnOfferWithoutAWellFormedChecksumHasNoDownloadButton)
{
    updateWindow *check = updateWindow::instance();
    check->hp().Close();
    // An empty checksum, one that is too short, and one with letters that are not hexadecimal
    // digits.
    for (const char *sha : {"", "abc", "zz00000000000000000000000000000000000000000000000000000000000000"}) {
        SCOPED_TRACE(sha);
        ModalAnswers::clear();
        ModalAnswers::push(ModalAnswers::ActionButton);
        EXPECT_THROW(
            check->askUpgrade("2.0", "", server.url("/files/q.tar.gz"), QString::fromLatin1(sha), true),
            UnansweredModal);
    }
    // Nor without an address for this system.
    ModalAnswers::push(ModalAnswers::ActionButton);
    // Here the checksum is well formed and the address is empty, so the address alone accounts for
    // the missing button.
    EXPECT_THROW(check->askUpgrade("2.0", "", {}, sha256("x"), true), UnansweredModal);
    ModalAnswers::clear();
}

TEST_F(UpdateWindowTest, ADownloadArrivesVerifiedOnTheDesktopWithItsProgress)
{
    const QByteArray file(1500000, 'q');
    server.routes[QStringLiteral("/files/quovelle-1.6.tar.gz")] = {200, file};
    server.routes[kFeed] = {200,
                            feed(QStringLiteral("1.6"), QStringLiteral("Yes"),
                                 server.url(QStringLiteral("/files/quovelle-1.6.tar.gz")), sha256(file))};
    // Answers are used in the order they are queued, so the one for the offer must come before the
    // one for opening the file.
    ModalAnswers::push(ModalAnswers::ActionButton); // Download
    ModalAnswers::push(ModalAnswers::ActionButton); // Yes, open it
    std::optional<FolderItem> launched;
    app->launchItem = [&](const FolderItem &item) {
        launched = item;
        return true;
    };
    runCheck();
    // Index 0 is the offer and index 1 the question after the download. value() gives an empty
    // string if the second dialog never came, so the test fails instead of crashing.
    EXPECT_EQ(ModalAnswers::shownTexts().value(1),
              "The file 'quovelle-1.6.tar.gz' is on your Desktop. Would you like to open it now?");
    EXPECT_EQ(desktopFiles(), QStringList{"quovelle-1.6.tar.gz"});
    QFile saved(QDir(desktop).filePath("quovelle-1.6.tar.gz"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), file);
    ASSERT_TRUE(launched);
    EXPECT_EQ(launched->NativePath(), saved.fileName());

    // A second download of the name never replaces the first.
    ModalAnswers::clear();
    ModalAnswers::push(ModalAnswers::ActionButton);
    ModalAnswers::push(ModalAnswers::CancelButton); // No
    runCheck();
    // The number goes before the whole ".tar.gz" and not after the dot in "1.6". The numbered name
    // sorts first because a space comes before a dot.
    EXPECT_EQ(desktopFiles(), (QStringList{"quovelle-1.6 2.tar.gz", "quovelle-1.6.tar.gz"}));
}

TEST_F(UpdateWindowTest, AShortLinkIsFollowedToTheFileItNames)
{
    const QByteArray file("the new version");
    // The setting holds a host with a path, so "/s/abc" on this server counts as a short link
    // while "/files/real.bin" on the same host and port is taken as the file.
    pSetDirective(QString::fromLatin1(kShortLinkHostKey),
                  QStringLiteral("localhost:%1/s").arg(QUrl(server.base()).port()));
    // The upper case HREF checks that the link is found in any case.
    server.routes[QStringLiteral("/s/abc")] = {
        200, "<html><a HREF=\"" + server.url("/files/real.bin?x=1").toUtf8() + "\">go</a>"};
    server.routes[QStringLiteral("/files/real.bin?x=1")] = {200, file};
    server.routes[kFeed] = {200, feed("2.0", "Yes", server.url("/s/abc"), sha256(file))};
    ModalAnswers::push(ModalAnswers::ActionButton);
    ModalAnswers::push(ModalAnswers::CancelButton);
    runCheck();
    // The page behind the short link is read for its address and not saved: three requests, one
    // file on the desktop.
    EXPECT_EQ(server.requested, (QStringList{kFeed, "/s/abc", "/files/real.bin?x=1"}));
    EXPECT_EQ(desktopFiles(), QStringList{"real.bin?x=1"});

    // Links that only ever lead to links end after three.
    ModalAnswers::clear();
    // The requests of the first half are dropped, since the count below must cover this check
    // alone.
    server.requested.clear();
    server.routes[QStringLiteral("/s/abc")] = {200, "<a href=\"" + server.url("/s/abc").toUtf8() + "\">"};
    ModalAnswers::push(ModalAnswers::ActionButton);
    ModalAnswers::pushAcknowledge();
    runCheck();
    EXPECT_EQ(server.requested.count("/s/abc"), updateWindow::kMaxShortLinks);
    EXPECT_EQ(ModalAnswers::shownTexts().last(), kCommunicationError.arg(kUpdateTooManyShortLinks));

    // So does a feed that is itself a short link to itself.
    ModalAnswers::clear();
    server.requested.clear();
    // Moving the short link path to "/updates" makes the feed's own address a short link, so the
    // same limit is met before any offer is shown. That is why one acknowledgement is enough here.
    pSetDirective(QString::fromLatin1(kShortLinkHostKey),
                  QStringLiteral("localhost:%1/updates").arg(QUrl(server.base()).port()));
    server.routes[kFeed] = {200, "<a href=\"" + server.url(kFeed).toUtf8() + "\">"};
    ModalAnswers::pushAcknowledge();
    runCheck();
    EXPECT_EQ(server.requested.count(kFeed), updateWindow::kMaxShortLinks);
    EXPECT_EQ(ModalAnswers::shownTexts().value(0), kCommunicationError.arg(kUpdateTooManyShortLinks));
}

TEST_F(UpdateWindowTest, ReturnAndEscapeAreItsCancel)
{
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        QPointer<updateWindow> check = updateWindow::instance();
        check->hp().Close();
        // The event carries the text a real keyboard would send, a carriage return for Return and
        // character 27 for Escape, for code that looks at the text and not at the key.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                        key == Qt::Key_Return ? QStringLiteral("\r") : QString(QChar(27)));
        QCoreApplication::sendEvent(check->widget(), &press);
        EXPECT_TRUE(!check || check->isClosed());
        EXPECT_FALSE(check && check->hp().busy());
    }
}

TEST_F(UpdateWindowTest, EveryFailureIsReportedWithItsCodeAndLeavesNothingBehind)
{
    const QByteArray file(20000, 'z');
    const QString address = server.url(QStringLiteral("/files/q.bin"));
    // The description grows to more than 600 KB while the rest stays a valid feed offering 2.0, so
    // its size is the one thing that can be refused.
    const QByteArray bigFeed = feed("2.0").replace("Faster", QByteArray(600 * 1024, 'f'));
    // The same host, port and path as the feed under plain http, so the redirect differs from an
    // allowed one in its scheme alone.
    const QString httpFeed =
        QStringLiteral("http://localhost:%1/updates/qv.xml").arg(QUrl(server.base()).port());
    const struct
    {
        const char *name;
        // Read by position in the order of Route's fields. The 10 GB case also stalls after 200
        // bytes, so the connection stays open and the announced length alone must end the check.
        // The trickling feed is 140 bytes at 40 ms each, 5.6 seconds against a limit of 500 ms.
        TestServer::Route feedRoute;
        // Left as {} when the check must fail at the feed; the loop below reads that as "no offer
        // will be shown".
        TestServer::Route fileRoute;
        int code;
    } cases[] = {
        {"feed not found", {404, "gone"}, {}, 404},
        {"server error", {500, "oops"}, {}, 500},
        {"feed without a version", {200, feed("x.y")}, {}, kUpdateBadFeed},
        {"feed with an empty version", {200, feed("")}, {}, kUpdateBadFeed},
        {"feed cut short", {200, feed("2.0").left(20), 5000}, {}, kUpdateIncomplete},
        {"server that never answers", {200, {}, -1, true}, {}, kUpdateTimedOut},
        {"download with another checksum",
         {200, feed("2.0", "No", address, sha256("other"))},
         {200, file},
         kUpdateChecksumMismatch},
        {"download cut short",
         {200, feed("2.0", "No", address, sha256(file))},
         {200, file.left(100), 20000},
         kUpdateIncomplete},
        {"download not found", {200, feed("2.0", "No", address, sha256(file))}, {404, "no"}, 404},
        {"server that sends a byte at a time",
         {200, feed("2.0"), -1, false, -1, {}, 40},
         {},
         kUpdateTimedOut},
        {"feed announcing 10 GB", {200, feed("2.0"), 10'000'000'000, false, 200}, {}, kUpdateTooLarge},
        {"feed larger than a feed, announced", {200, bigFeed}, {}, kUpdateTooLarge},
        {"feed larger than a feed, not announced", {200, bigFeed, -2}, {}, kUpdateTooLarge},
        {"download larger than the feed says",
         {200, feed("2.0", "No", address, sha256(file), file.size() - 1)},
         {200, file},
         kUpdateTooLarge},
        {"download larger than the feed says, not announced",
         {200, feed("2.0", "No", address, sha256(file), file.size() - 1)},
         {200, file, -2},
         kUpdateTooLarge},
        {"redirect to http", {302, "", -1, false, -1, httpFeed}, {}, kUpdateNotSecure},
        {"redirects that never end",
         {302, "", -1, false, -1, server.url(kFeed)},
         {},
         kUpdateTooManyRedirects},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only a server too slow for the check waits out its limit, here a
        // short one; every other case ends on what the server sends, well
        // within the check's own limit however loaded the machine.
        HTTPSocket::setTestTransferTimeout(c.code == kUpdateTimedOut ? 500 : 0);
        ModalAnswers::clear();
        server.routes[kFeed] = c.feedRoute;
        server.routes[QStringLiteral("/files/q.bin")] = c.fileRoute;
        // A default route has status 200 and no body, so anything else means the case reaches the
        // download and its offer needs an answer first. An answer queued for an offer that never
        // came would be met by the error message instead.
        if (c.fileRoute.status != 200 || !c.fileRoute.body.isEmpty())
            ModalAnswers::push(ModalAnswers::ActionButton);
        ModalAnswers::pushAcknowledge();
        runCheck();
        EXPECT_EQ(ModalAnswers::shownTexts().last(), kCommunicationError.arg(c.code));
        // One beep for each failure. The count has to start afresh with ModalAnswers::clear(), or
        // the second case would already see two.
        EXPECT_EQ(ModalAnswers::beeps(), 1);
        EXPECT_TRUE(desktopFiles().isEmpty()) << desktopFiles().join(", ").toStdString();
    }
}

// A feed that trickles fast enough for the least rate still ends the check
// at its bound; a download that takes longer than that bound goes on to
// the end, held only to the least rate.
TEST_F(UpdateWindowTest, ATricklingFeedEndsTheCheckAtItsBoundAndADownloadMayTakeLonger)
{
    updateWindow::setTestCheckTimeout(300);
    // 400 KB in pieces of 64 bytes every 20 ms: two minutes at best.
    server.routes[kFeed] = {200, QByteArray(400 * 1024, 'f'), -1, false, -1, {}, 20, 64};
    ModalAnswers::pushAcknowledge();
    runCheck();
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{kCommunicationError.arg(kUpdateTimedOut)});
    EXPECT_EQ(ModalAnswers::beeps(), 1);

    // 40 KB in twenty pieces every 50 ms: longer than the check's bound.
    ModalAnswers::clear();
    const QByteArray file(40 * 1024, 'd');
    // Twenty pieces at 50 ms make about one second, more than three times the 300 ms set above, so
    // the download can finish only if that bound ended with the feed.
    server.routes[QStringLiteral("/files/slow.bin")] = {200, file, -1, false, -1, {}, 50, 2048};
    server.routes[kFeed] = {200, feed("2.0", "No", server.url("/files/slow.bin"), sha256(file))};
    ModalAnswers::push(ModalAnswers::ActionButton); // Download
    ModalAnswers::push(ModalAnswers::CancelButton); // No, do not open it
    runCheck();
    EXPECT_EQ(ModalAnswers::shownTexts().value(1),
              "The file 'slow.bin' is on your Desktop. Would you like to open it now?");
    EXPECT_EQ(desktopFiles(), QStringList{"slow.bin"});
}

TEST_F(UpdateWindowTest, CancelDuringADownloadLeavesNothing)
{
    const QByteArray file(400000, 'c');
    // The server stops after a quarter of the file, so the download is still unfinished whenever
    // the button is pressed, however fast the machine.
    server.routes[QStringLiteral("/files/slow.bin")] = {200, file, -1, false, 100000};
    server.routes[kFeed] = {200, feed("2.0", "No", server.url("/files/slow.bin"), sha256(file))};
    ModalAnswers::push(ModalAnswers::ActionButton);
    // Cancel once the file is on its way.
    runCheck(false, [this](updateWindow &check) {
        // Both are needed: the request must have reached the server and the socket must still be
        // working. Until then false asks to be called again on the next turn.
        if (!server.requested.contains(QStringLiteral("/files/slow.bin")) || !check.hp().busy())
            return false;
        check.PushButton1()->Push();
        return true;
    });
    // The one text is the offer; cancelling adds no error message.
    EXPECT_TRUE(ModalAnswers::shownTexts().size() == 1);
    EXPECT_TRUE(desktopFiles().isEmpty()) << desktopFiles().join(", ").toStdString();
}

TEST(UpdateFeed, ValuesNamesAndNumbersAsTheWindowReadsThem)
{
    const struct
    {
        const char *content, *name, *value;
    } values[] = {
        {"<a>1</a>", "a", "1"},     {"<A> x </a>", "a", " x "},     // any case, taken as it stands
        {"</a><a>2</a>", "a", "2"},                                 // the end tag after the start tag
        {"<a>open", "a", ""},                                       // no end tag
        {"1</a>", "a", ""},                                         // no start tag
        {"<b>x</b>", "a", ""},      {"<a>&amp;</a>", "a", "&amp;"}, // entities stay
    };
    for (const auto &v : values)
        EXPECT_EQ(returnValue(QString::fromUtf8(v.content), QString::fromUtf8(v.name)), v.value) << v.content;

    // The name is everything after the last slash, query included. Without a slash it is the whole
    // text, and after a closing slash it is empty.
    EXPECT_EQ(getFilename("https://h/x/big.dmg?x=1"), "big.dmg?x=1");
    EXPECT_EQ(getFilename("plain"), "plain");
    EXPECT_EQ(getFilename("https://h/x/"), "");
    EXPECT_EQ(extractURL("<a href=\"https://x/y\">"), "https://x/y");
    EXPECT_EQ(extractURL("<A HREF=\"u\">"), "u");
    EXPECT_EQ(extractURL("no link here"), "");
    EXPECT_EQ(extractURL("href="), "");

    const struct
    {
        qint64 kb;
        const char *text;
    } numbers[] = {{0, "0"}, {999, "999"}, {1464, "1,464"}, {1234567, "1,234,567"}};
    for (const auto &n : numbers)
        EXPECT_EQ(formatKilobytes(n.kb), n.text);

    // The published text is compared with the three numbers of the running version, so "2" is read
    // as 2.0.0 and differs from 1.5.0.
    EXPECT_TRUE(isCurrentVersion("1.5", 1, 5, 0));
    EXPECT_TRUE(isCurrentVersion("1.5.2b1", 1, 5, 2));
    EXPECT_FALSE(isCurrentVersion("1.4.9", 1, 5, 0));
    EXPECT_FALSE(isCurrentVersion("2", 1, 5, 0));
}

TEST(UpdateFeed, TheDownloadsNameIsHarmlessAndNeverTaken)
{
    QTemporaryDir folder;
    // A name that is empty, starts with a dot or holds a backslash is replaced as a whole by a
    // fixed one; it is not trimmed into shape.
    const struct
    {
        const char *address, *name;
    } cases[] = {{"https://h/q.tar.gz", "q.tar.gz"},       {"https://h/", "Quovelle update"},
                 {"https://h/.", "Quovelle update"},       {"https://h/..", "Quovelle update"},
                 {"https://h/.hidden", "Quovelle update"}, {"https://h/a\\b", "Quovelle update"}};
    for (const auto &c : cases)
        EXPECT_EQ(downloadName(folder.path(), c.address), c.name) << c.address;
    // Opening for writing creates an empty file, which is enough to take the name. With "q.tar.gz"
    // and "q 2.tar.gz" both there, the search goes on to 3.
    QFile(folder.filePath("q.tar.gz")).open(QIODevice::WriteOnly);
    QFile(folder.filePath("q 2.tar.gz")).open(QIODevice::WriteOnly);
    EXPECT_EQ(downloadName(folder.path(), "https://h/q.tar.gz"), "q 3.tar.gz");
    QFile(folder.filePath("notes.txt")).open(QIODevice::WriteOnly);
    EXPECT_EQ(downloadName(folder.path(), "https://h/notes.txt"), "notes 2.txt");
}

} // namespace
