// Writes the support files' default template, support/templates/"Default
// Template.qvx": the blank new document of the program's own defaults, saved
// by the program's own document writer.
//
//   makeDefaultTemplate <Default Template.qvx>
//
// The program carries the template in its support-file package, so the
// package cannot wait for a program that writes it: the file is made by hand
// with this tool whenever the blank document or the format changes, and
// committed.

#include "app/App.h"
#include "app/Menu.h"
#include "core/appPreferences.h"
#include "core/PrintGlobals.h"
#include "docwindow/docWindow.h"
#include "platform/ModalAnswers.h"
#include "platform/QvApplication.h"
#include "platform/Window.h"
#include "storage/fileModule.h"

#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeDefaultTemplate <Default Template.qvx>\n");
        return 2;
    }
    // The defaults, never the preferences of whoever runs the tool.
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
    resetPrintGlobals();
    assignPreferenceDefaults();
    app.newDoc();
    docWindow *blank = nullptr;
    for (Window *window : Window::allWindows()) {
        if (auto *document = qobject_cast<docWindow *>(window))
            blank = document;
    }
    if (!blank) {
        std::fprintf(stderr, "makeDefaultTemplate: no new document was made\n");
        return 1;
    }
    const QString error = saveTheDocumentXML(blank, FolderItem(target), QString());
    blank->closeWithoutAsking();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "makeDefaultTemplate: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
