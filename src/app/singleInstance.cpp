#include "app/singleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtEndian>
#include <unistd.h>

namespace {

// A hand-over is a list of paths; anything bigger is not one.
constexpr qint64 kMaxMessageBytes = 1 << 20;
constexpr char kTaken = 'K';

bool ownedByUser(const QFileInfo &info)
{
    return info.exists() && info.ownerId() == uint(::getuid());
}

} // namespace

QByteArray handOverMessage(const QStringList &paths)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << paths;
    QByteArray message;
    QDataStream framed(&message, QIODevice::WriteOnly);
    framed.setVersion(QDataStream::Qt_6_4);
    framed << quint32(body.size());
    message.append(body);
    return message;
}

HandOverReading readHandOverMessage(const QByteArray &bytes)
{
    HandOverReading reading;
    if (bytes.size() < qsizetype(sizeof(quint32)))
        return reading;
    QDataStream peek(bytes.left(sizeof(quint32)));
    peek.setVersion(QDataStream::Qt_6_4);
    quint32 size = 0;
    peek >> size;
    if (size > kMaxMessageBytes) {
        reading.state = HandOverReading::State::Refused;
        return reading;
    }
    const qint64 length = qint64(sizeof(quint32)) + size;
    if (bytes.size() < length)
        return reading;
    const QByteArray body = bytes.mid(sizeof(quint32), size);
    // The list is sized by the count it starts with: a count more than the
    // body can hold (every path takes four bytes at least) would reserve
    // gigabytes for nothing.
    if (body.size() >= qsizetype(sizeof(quint32)) &&
        qFromBigEndian<quint32>(body.constData()) > quint32(body.size()) / 4 - 1) {
        reading.state = HandOverReading::State::Refused;
        return reading;
    }
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_4);
    in >> reading.paths;
    if (in.status() != QDataStream::Ok) {
        reading.paths.clear();
        reading.state = HandOverReading::State::Refused;
        return reading;
    }
    reading.state = HandOverReading::State::Complete;
    reading.length = length;
    return reading;
}

bool isPrivateSocketFolder(const QString &serverName)
{
    const QFileInfo socket(serverName);
    if (!socket.isAbsolute())
        return false;
    const QFileInfo folder(socket.absolutePath());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    return folder.isDir() && ownedByUser(folder) && !(folder.permissions() & others);
}

QString SingleInstance::defaultServerName()
{
    const QString name = QStringLiteral("quovelle-") + QString::number(::getuid());
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return name;
    return QDir(runtime).filePath(name);
}

bool SingleInstance::handOver(const QString &serverName, const QStringList &paths, int timeoutMs)
{
    // Files go only to a program of this user's, behind a folder no one else enters.
    if (QFileInfo(serverName).isAbsolute() &&
        (!isPrivateSocketFolder(serverName) || !ownedByUser(QFileInfo(serverName))))
        return false;
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isFile())
            files.append(info.absoluteFilePath());
    }
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(handOverMessage(files));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kTaken;
}

SingleInstance::SingleInstance(QObject *parent) : QObject(parent)
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listen(const QString &serverName)
{
    if (QFileInfo(serverName).isAbsolute() && !isPrivateSocketFolder(serverName))
        return false;
    // Listening would put a new socket in place of a live one, so a program
    // still answering at the name keeps it; a socket left behind by one that
    // ended without cleaning up answers nobody and is taken over.
    {
        QLocalSocket probe;
        probe.connectToServer(serverName);
        if (probe.waitForConnected(500))
            return false;
    }
    QLocalServer::removeServer(serverName);
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
}

void SingleInstance::read(QLocalSocket *socket)
{
    if (socket->property("qvDone").toBool())
        return;
    const HandOverReading reading = readHandOverMessage(
        socket->peek(qMin(socket->bytesAvailable(), qint64(sizeof(quint32)) + kMaxMessageBytes)));
    if (reading.state == HandOverReading::State::Incomplete)
        return;
    if (reading.state == HandOverReading::State::Refused) {
        socket->setProperty("qvDone", true);
        socket->abort();
        return;
    }
    socket->read(reading.length);
    socket->setProperty("qvDone", true);
    const QStringList &paths = reading.paths;
    socket->putChar(kTaken);
    socket->flush();
    // Only queued here: opening a document may run events (a progress
    // window, a message), and the socket must not close under its own
    // signal meanwhile.
    m_pending.append(QString());
    for (const QString &path : std::as_const(paths)) {
        if (!path.isEmpty())
            m_pending.append(path);
    }
    QMetaObject::invokeMethod(this, &SingleInstance::deliver, Qt::QueuedConnection);
}

void SingleInstance::deliver()
{
    // A hand-over that arrives while a document opens waits for it.
    if (m_delivering)
        return;
    const QPointer<SingleInstance> self(this);
    m_delivering = true;
    const auto done = qScopeGuard([&] {
        if (self)
            m_delivering = false;
    });
    while (self && !m_pending.isEmpty()) {
        const QString path = m_pending.takeFirst();
        if (path.isEmpty()) {
            if (onActivated)
                onActivated();
            continue;
        }
        // The peer is the user's own, but what it sends is still checked.
        const QFileInfo info(path);
        if (info.isAbsolute() && info.isFile() && onOpenDocument)
            onOpenDocument(info.absoluteFilePath());
    }
}
