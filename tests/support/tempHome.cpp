/*
 * Moves six environment variables into a temporary directory and puts them back at the end. The
 * constructor saves the old values before it overwrites them, and the destructor goes through the
 * same table in the same order.
 */
#include "tempHome.h"

#include <QDir>
#include <QFile>

namespace {
// Must equal the size of m_saved in the header, since one index serves all three arrays.
constexpr int kCount = 6;
const char *const kVariables[kCount] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                        "XDG_CACHE_HOME", "XDG_DESKTOP_DIR", "XDG_RUNTIME_DIR"};
}

TempHome::TempHome()
{
    for (int i = 0; i < kCount; ++i)
        m_saved[i] = qgetenv(kVariables[i]);
    const QString root = m_dir.path();
    const QString folders[kCount] = {root,          root + "/.config", root + "/.local/share",
                                     root + "/.cache", root + "/Desktop", root + "/run"};
    for (int i = 0; i < kCount; ++i) {
        QDir().mkpath(folders[i]);
        qputenv(kVariables[i], folders[i].toLocal8Bit());
    }
    // Qt refuses a runtime folder that others may read.
    QFile::setPermissions(root + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TempHome::~TempHome()
{
    for (int i = 0; i < kCount; ++i) {
        // A null value marks a variable that was unset, so it is removed again.
        if (m_saved[i].isNull())
            qunsetenv(kVariables[i]);
        else
            qputenv(kVariables[i], m_saved[i]);
    }
}

QString TempHome::configHome() const { return m_dir.path() + "/.config"; }
QString TempHome::dataHome() const { return m_dir.path() + "/.local/share"; }
