// A second launch hands its files to the running program over a local socket.
#include "app/singleInstance.h"

#include <atomic>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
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
