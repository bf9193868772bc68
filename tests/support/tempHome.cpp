#include "tempHome.h"

#include <QDir>

namespace {
const char *const kVariables[5] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                   "XDG_DESKTOP_DIR"};
}

TempHome::TempHome()
{
    for (int i = 0; i < 5; ++i)
        m_saved[i] = qgetenv(kVariables[i]);
    const QString root = m_dir.path();
    const QString folders[5] = {root, root + "/.config", root + "/.local/share", root + "/.cache",
                                root + "/Desktop"};
    for (int i = 0; i < 5; ++i) {
        QDir().mkpath(folders[i]);
        qputenv(kVariables[i], folders[i].toLocal8Bit());
    }
}

TempHome::~TempHome()
{
    for (int i = 0; i < 5; ++i) {
        if (m_saved[i].isNull())
            qunsetenv(kVariables[i]);
        else
            qputenv(kVariables[i], m_saved[i]);
    }
}

QString TempHome::configHome() const { return m_dir.path() + "/.config"; }
QString TempHome::dataHome() const { return m_dir.path() + "/.local/share"; }
