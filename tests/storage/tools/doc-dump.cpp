// doc-dump FILE [--resave OUT]: prints the document model that the load
// driver makes of FILE and, with --resave, saves it again to OUT. Messages
// the load or save would show go to standard error; nothing is asked of a
// person, and the user's own preferences are never read.
#include "documentDump.h"

#include "app/App.h"
#include "app/Menu.h"
#include "core/appPreferences.h"
#include "docwindow/docWindow.h"
#include "platform/FolderItem.h"
#include "platform/Listbox.h"
#include "platform/ModalAnswers.h"
#include "platform/QvApplication.h"
#include "storage/fileModule.h"
#include "support/tempHome.h"

#include <QFileInfo>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QString input;
    QString resave;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--resave") && i + 1 < argc)
            resave = QString::fromLocal8Bit(argv[++i]);
        else if (input.isEmpty() && !arg.startsWith(QLatin1String("--")))
            input = arg;
        else {
            std::fprintf(stderr, "usage: doc-dump FILE [--resave OUT]\n");
            return 2;
        }
    }
    if (input.isEmpty()) {
        std::fprintf(stderr, "usage: doc-dump FILE [--resave OUT]\n");
        return 2;
    }
    // Paths first: the temporary home changes what a relative path means to no one,
    // but the user's files must be named before HOME moves.
    input = QFileInfo(input).absoluteFilePath();
    if (!resave.isEmpty())
        resave = QFileInfo(resave).absoluteFilePath();

    TempHome home;
    QvApplication application(argc, argv);
    QvApplication::setApplicationName("Quovelle");
    ModalAnswers::setTestMode(true);
    auto app = std::make_unique<QuovelleApp>();
    Menu();
    app->addMenuHandlers();
    assignPreferenceDefaults();

    int status = 0;
    try {
        auto *w = Window::create<docWindow>();
        QPointer<docWindow> window = w;
        const QString loadError = loadTheDocumentXML(w, FolderItem(input), false);
        if (!loadError.isEmpty()) {
            std::fprintf(stderr, "load: %s\n", loadError.toUtf8().constData());
            status = 1;
        }
        if (window) {
            // As the opener does: the row the document names is selected.
            if (loadError.isEmpty() && window->topicsList->ListCount() > 0)
                window->topicsList->setListIndex(fileModule.defaultListIndex);
            std::fputs(dumpDocument(*window).toUtf8().constData(), stdout);
            if (!resave.isEmpty()) {
                const QString saveError = saveTheDocumentXML(window, FolderItem(resave), QString());
                if (!saveError.isEmpty()) {
                    std::fprintf(stderr, "save: %s\n", saveError.toUtf8().constData());
                    status = 1;
                }
            }
            window->closeWithoutAsking();
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        status = 1;
    }
    for (const QString &text : ModalAnswers::shownTexts())
        std::fprintf(stderr, "shown: %s\n", text.toUtf8().constData());
    app.reset();
    return status;
}
