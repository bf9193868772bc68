#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG folders into a fresh temporary directory for as long
// as it lives, so a test never reads or writes the user's own files.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    QString configHome() const;
    QString dataHome() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_saved[6];
};
