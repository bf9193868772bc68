#pragma once

#include <functional>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running program per user: a second launch hands the files it was
// given to the running one over a local socket and ends, as a double-click
// in the file manager expects. The socket lives in the user's private
// runtime folder, and a peer is trusted only when that folder and the
// socket belong to the user and nobody else may enter the folder.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The socket of this user's running program: an absolute path in the
    // runtime folder, or a bare name when the desktop gives no such folder.
    static QString defaultServerName();

    // Asks the program listening at serverName to open the files (the
    // existing ones, made absolute). True when it took them; false when none
    // is running or it does not answer. Blocks for at most timeoutMs, and
    // may run on any thread.
    static bool handOver(const QString &serverName, const QStringList &paths, int timeoutMs = 3000);

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Listens at serverName, taking over a socket that nobody answers at.
    // False when another program holds it or the folder is not private.
    bool listen(const QString &serverName);

    // Each absolute path of an existing file that a later launch handed over.
    // Called from the event loop once the socket's own handler is over, one
    // path at a time: an opening that lets events run or shows a message
    // never runs inside the socket's signal or inside another opening, and
    // the socket may close meanwhile.
    std::function<void(const QString &path)> onOpenDocument;
    // A later launch came, with or without files: the program comes forward.
    // Called the same way, before the files it brought.
    std::function<void()> onActivated;

private:
    void accept();
    void read(QLocalSocket *socket);
    void deliver();

    QLocalServer *m_server = nullptr;
    // What the later launches asked for and was not yet handed on: an empty
    // entry stands for an activation.
    QStringList m_pending;
    bool m_delivering = false;
};

// Whether the folder holding the socket is the user's own, closed to others.
bool isPrivateSocketFolder(const QString &serverName);

// The message a later launch sends: the size of its body, then the body,
// the list of paths.
QByteArray handOverMessage(const QStringList &paths);

// What the bytes that have arrived so far hold of a message.
struct HandOverReading
{
    enum class State {
        Incomplete, // more bytes are to come
        Refused,    // no message of ours: the peer is cut off
        Complete,
    };
    State state = State::Incomplete;
    QStringList paths;
    // The bytes the message takes, when complete.
    qint64 length = 0;
};
HandOverReading readHandOverMessage(const QByteArray &bytes);
