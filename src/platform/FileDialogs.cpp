/*
 * Asks the user for a file or folder through Qt's dialogs and returns the choice as a path. Each
 * of the three public functions builds a label for its question, records it with ModalAnswers, and
 * returns a waiting answer for that label if there is one. Only when there is none does a real
 * dialog open over the active window.
 */
#include "platform/FileDialogs.h"

#include "platform/ModalAnswers.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The dialog takes the last name of a folder that is not there for a file
// name to type in, so it opens only in folders that are.
QString startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

QString GetOpenFolderItemPath(const QString &filter, const QString &folder)
{
    const QString what = QStringLiteral("Open: ") + filter;
    // Recording comes before the search for an answer, so the question is noted even when no
    // dialog opens.
    ModalAnswers::record(ModalAnswers::Kind::File, what, folder);
    if (auto answer = ModalAnswers::takePath(what))
        return *answer;
    const QString start = !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : startFolder();
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), start, filter);
}

QString GetSaveFolderItemPath(const QString &filter, const QString &defaultName, const QString &besideFile)
{
    // For /a/b/c.qvx this is /a/b; it is tested next, because the folder may be gone.
    const QString beside = besideFile.isEmpty() ? QString() : QFileInfo(besideFile).absolutePath();
    const QString start = !beside.isEmpty() && QFileInfo(beside).isDir() ? beside : startFolder();
    const QString what = QStringLiteral("Save: ") + defaultName;
    ModalAnswers::record(ModalAnswers::Kind::File, what, filter, start);
    if (auto answer = ModalAnswers::takePath(what))
        return *answer;
    // Joining folder and name makes the dialog open there with the name filled in.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                        QDir(start).filePath(defaultName), filter);
}

QString SelectFolderPath(const QString &prompt)
{
    const QString what = QStringLiteral("Folder: ") + prompt;
    ModalAnswers::record(ModalAnswers::Kind::File, what);
    if (auto answer = ModalAnswers::takePath(what))
        return *answer;
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), prompt, startFolder());
}
