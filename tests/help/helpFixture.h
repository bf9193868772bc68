#pragma once

#include "help/helpWindowWeb.h"
#include "platform/FolderItem.h"
#include "platform/Listbox.h"
#include "platform/ModalAnswers.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <utility>
#include <vector>

// Writes bytes to a new file, making the folders on its way.
inline void writeHelpFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A page file: its path under the help folder and its bytes; a path ending
// in "/" makes an empty folder.
using HelpEntry = std::pair<const char *, QByteArray>;

inline QByteArray helpPage(const QByteArray &title, const QByteArray &body = {})
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// Help windows over small folders of pages written for each test.
class HelpFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ModalAnswers::clear();
    }

    void TearDown() override
    {
        for (Window *window : m_windows)
            window->closeWithoutAsking();
        ModalAnswers::clear();
    }

    // Writes the entries into a fresh folder and returns it.
    FolderItem makeFolder(const std::vector<HelpEntry> &entries)
    {
        const QString root = m_dir.filePath(QStringLiteral("help%1").arg(++m_folders));
        QDir().mkpath(root);
        for (const auto &[path, bytes] : entries) {
            const QString full = root + QLatin1Char('/') + QString::fromUtf8(path);
            if (full.endsWith(QLatin1Char('/')))
                QDir().mkpath(full);
            else
                writeHelpFile(full, bytes);
        }
        return FolderItem(root);
    }

    // A window shown on the folder made of the entries.
    helpWindowWeb *showOn(const std::vector<HelpEntry> &entries)
    {
        helpWindowWeb *w = Window::create<helpWindowWeb>();
        m_windows.push_back(w);
        w->helpShow(makeFolder(entries));
        return w;
    }

    // The rows of the list as "title" or "+title" (a closed folder) or
    // "-title" (an open one), children indented by two blanks.
    static QStringList rows(const helpWindowWeb &w)
    {
        QStringList out;
        const Listbox &list = *w.topicsList;
        for (int r = 0; r < list.ListCount(); ++r) {
            QString mark = !list.RowIsFolder(r) ? QString() : list.Expanded(r) ? "-" : "+";
            out << QString(list.RowDepth(r) * 2, QLatin1Char(' ')) + mark + list.List(r);
        }
        return out;
    }

    QTemporaryDir m_dir;
    int m_folders = 0;
    std::vector<Window *> m_windows;
};
