#pragma once

#include "platform/FolderItem.h"

#include <QTemporaryDir>

// A private folder for one piece of work, removed with all it holds when the
// object goes.
class TemporaryFolder
{
public:
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    // False when the folder could not be made.
    bool IsValid() const { return m_dir.isValid(); }
    FolderItem Folder() const { return FolderItem(m_dir.path()); }

private:
    QTemporaryDir m_dir;
};
