// The file dialogs open in a folder that is there, with no stray name typed in.
#include "platform/FileDialogs.h"
#include "platform/ModalAnswers.h"
#include "support/tempHome.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

namespace {

struct Seen
{
    bool shown = false;
    QString folder;
    QString typedName;
};

// Runs the dialog as a person would meet it, notes what it shows and
// cancels it.
Seen showAndCancel(const std::function<QString()> &dialog)
{
    Seen seen;
    // Test mode has to be off here because the poll below looks for a real QFileDialog. It goes
    // back on after the dialog returns, so the two calls belong together.
    ModalAnswers::setTestMode(false);
    QTimer poll;
    // The dialog runs its own event loop and does not return until it is closed, so this timer,
    // which fires inside that loop, is what reads the dialog and ends it. Ticks before the dialog
    // is up find no modal QFileDialog and do nothing.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *open = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!open)
            return;
        seen.shown = true;
        seen.folder = open->directory().absolutePath();
        if (const auto *name = open->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            seen.typedName = name->text();
        open->reject();
    });
    poll.start(20);
    const QString chosen = dialog();
    poll.stop();
    ModalAnswers::setTestMode(true);
    EXPECT_TRUE(chosen.isEmpty());
    return seen;
}

TEST(FileDialogs, OpenInAFolderThatIsThereWithNoStrayName)
{
    struct Case
    {
        const char *what;
        std::function<QString()> dialog;
        QString expectedName;
    };
    const Case cases[] = {
        {"open", [] { return GetOpenFolderItemPath(QStringLiteral("Documents (*.qvx)")); }, {}},
        {"save", [] { return GetSaveFolderItemPath({}, QStringLiteral("Untitled 1")); }, "Untitled 1"},
        {"folder", [] { return SelectFolderPath(QStringLiteral("Import")); }, {}},
    };
    for (const bool documentsFolder : {false, true}) {
        // A new home for each round keeps the Documents folder of one round out of the other.
        const TempHome home;
        const QString documents = QDir::home().filePath(QStringLiteral("Documents"));
        if (documentsFolder)
            QDir().mkpath(documents);
        // With no Documents folder to open in, the dialog is expected to fall back to the home
        // folder itself.
        const QString expectedFolder = documentsFolder ? documents : QDir::homePath();
        for (const Case &test : cases) {
            SCOPED_TRACE(std::string(test.what) + (documentsFolder ? " with" : " without") +
                         " a documents folder");
            const Seen seen = showAndCancel(test.dialog);
            // If the dialog never showed, folder and name would be empty defaults, so the
            // comparisons below would mean nothing.
            ASSERT_TRUE(seen.shown);
            EXPECT_EQ(seen.folder, QFileInfo(expectedFolder).absoluteFilePath());
            EXPECT_EQ(seen.typedName, test.expectedName);
        }
    }
}

} // namespace
