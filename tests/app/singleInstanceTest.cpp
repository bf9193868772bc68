// A second launch hands its files to the running program over a local socket.
#include "app/singleInstance.h"
#include "platform/ModalAnswers.h"
#include "platform/MsgBox.h"

#include <atomic>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <thread>

namespace {

struct HandOver
{
    bool taken = false;
    QStringList received;
};

// The client runs on a thread of its own: it waits on the socket while this
// thread's event loop lets the server answer.
HandOver handOverTo(SingleInstance &server, const QString &name, const QStringList &paths)
{
    HandOver result;
    server.onOpenDocument = [&](const QString &path) { result.received.append(path); };
    std::atomic<bool> done = false;
    std::thread client([&] {
        result.taken = SingleInstance::handOver(name, paths, 5000);
        done = true;
    });
    const QDeadlineTimer deadline(10000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    client.join();
    QCoreApplication::processEvents();
    return result;
}

TEST(SingleInstanceTest, ASecondLaunchHandsItsFilesToTheRunningOne)
{
    QTemporaryDir folder; // made 0700, as the runtime folder is
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString name = folder.filePath("quovelle-test");
    const QString novel = folder.filePath("Novel.qvx");
    QFile file(novel);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_FALSE(SingleInstance::handOver(name, {novel}, 500)) << "nobody listens yet";

    SingleInstance server;
    ASSERT_TRUE(server.listen(name));
    int activations = 0;
    server.onActivated = [&] { ++activations; };
    const HandOver withFiles = handOverTo(server, name, {novel, folder.filePath("Missing.qvx")});
    EXPECT_TRUE(withFiles.taken);
    EXPECT_EQ(withFiles.received, QStringList{novel});
    const HandOver withoutFiles = handOverTo(server, name, {});
    EXPECT_TRUE(withoutFiles.taken);
    EXPECT_TRUE(withoutFiles.received.isEmpty());
    EXPECT_EQ(activations, 2);

    // A second listener at the same name finds the first still running.
    SingleInstance second;
    EXPECT_FALSE(second.listen(name));
}

// A socket folder of the user's own, as the runtime folder is.
struct PrivateFolder
{
    PrivateFolder()
    {
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString file(const char *name) const
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile made(path);
        made.open(QIODevice::WriteOnly);
        return path;
    }
    QTemporaryDir folder;
};

void runEventsUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A document that takes its time to open lets events run meanwhile, behind
// a progress window or a message box; the launches that handed it over have
// ended by then, and another launch comes with a second file.
TEST(SingleInstanceTest, AnOpeningThatRunsEventsOutlivesTheHandOver)
{
    struct Case
    {
        const char *opening;
        // Runs events until the condition holds, as the opening would.
        std::function<void(const std::function<bool()> &until)> runEvents;
    };
    const Case cases[] = {
        {"slow", [](const std::function<bool()> &until) { runEventsUntil(until); }},
        {"message box",
         [](const std::function<bool()> &until) {
             // A message box runs its own event loop until it is answered.
             QEventLoop loop;
             QTimer poll;
             QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                 if (until())
                     loop.quit();
             });
             QTimer::singleShot(10000, &loop, &QEventLoop::quit);
             poll.start(10);
             loop.exec();
             ModalAnswers::pushAcknowledge();
             MsgBox(QStringLiteral("Sorry, can't open this file."));
         }},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.opening);
        ModalAnswers::clear();
        const PrivateFolder folder;
        const QString name = folder.folder.filePath("quovelle-test");
        const QString big = folder.file("big.qvx");
        const QString later = folder.file("later.qvx");
        SingleInstance server;
        ASSERT_TRUE(server.listen(name));

        std::atomic<int> taken = 0;
        std::atomic<int> launches = 0;
        std::vector<std::thread> clients;
        const auto launch = [&](const QString &path) {
            ++launches;
            clients.emplace_back([&, path] {
                if (SingleInstance::handOver(name, {path}, 5000))
                    ++taken;
                --launches;
            });
        };
        QStringList opened;
        int openingNow = 0;
        bool overlapped = false;
        bool socketsClosedMeanwhile = false;
        server.onOpenDocument = [&](const QString &path) {
            opened.append(path);
            overlapped = overlapped || openingNow > 0;
            ++openingNow;
            if (path == big) {
                QList<QPointer<QLocalSocket>> sockets;
                for (QLocalSocket *socket : server.findChildren<QLocalSocket *>())
                    sockets.append(socket);
                launch(later);
                test.runEvents([&] {
                    if (launches > 0)
                        return false;
                    for (const QPointer<QLocalSocket> &socket : sockets) {
                        if (socket && socket->state() != QLocalSocket::UnconnectedState)
                            return false;
                    }
                    return true;
                });
                socketsClosedMeanwhile = launches == 0;
            }
            --openingNow;
        };

        launch(big);
        runEventsUntil([&] { return opened.size() >= 2 && launches == 0; });
        for (std::thread &client : clients)
            client.join();
        QCoreApplication::processEvents();
        EXPECT_EQ(taken, 2);
        EXPECT_EQ(opened, (QStringList{big, later}));
        EXPECT_FALSE(overlapped) << "the second file opened inside the first one's opening";
        EXPECT_TRUE(socketsClosedMeanwhile);
    }
    ModalAnswers::clear();
}

TEST(SingleInstanceTest, AFolderOthersMayEnterIsNotTrusted)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther));
    const QString name = folder.filePath("quovelle-test");
    EXPECT_FALSE(isPrivateSocketFolder(name));
    SingleInstance server;
    EXPECT_FALSE(server.listen(name));
    EXPECT_FALSE(SingleInstance::handOver(name, {}, 500));
}

} // namespace
