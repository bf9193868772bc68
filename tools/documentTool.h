#pragma once

// The setting the support-file tools write their documents in: a headless
// application in a home of its own, so the program's defaults, never the
// preferences of whoever runs the tool, shape the document.

#include "app/App.h"
#include "app/Menu.h"
#include "docwindow/docWindow.h"
#include "platform/FolderItem.h"
#include "platform/ModalAnswers.h"
#include "platform/QvApplication.h"
#include "storage/fileModule.h"

#include <cstdio>
#include <functional>
#include <QTemporaryDir>

// Runs make for the one argument, the file to write; make gives the window
// to save, or nil when it could not make one. The exit code of the tool.
inline int runDocumentTool(int argc, char **argv, const char *tool, const char *fileName,
                           const std::function<docWindow *(QuovelleApp &app)> &make)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <%s>\n", tool, fileName);
        return 2;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QvApplication qt(argc, argv);
    QvApplication::setApplicationName("Quovelle");
    ModalAnswers::setTestMode(true);
    const QString target = QString::fromLocal8Bit(argv[1]);

    QuovelleApp app;
    Menu();
    app.addMenuHandlers();
    docWindow *made = make(app);
    if (!made) {
        std::fprintf(stderr, "%s: no document was made\n", tool);
        return 1;
    }
    const QString error = saveTheDocumentXML(made, FolderItem(target), QString());
    made->closeWithoutAsking();
    if (!error.isEmpty()) {
        // The message's own line ends (CR) would run its sentences together here.
        std::fprintf(stderr, "%s: %s\n", tool,
                     qPrintable(QString(error).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
        return 1;
    }
    return 0;
}
