/*
 * Starts the program, or hands its files to a copy already running and ends with 0. Otherwise it
 * sets up the file types, builds the application and its menus, listens for later launches and
 * runs the event loop. The shared tables are set up before the application object is made and torn
 * down after it is gone.
 */
#include "app/App.h"
#include "app/Menu.h"
#include "app/singleInstance.h"
#include "core/applicationResources.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "platform/DragItem.h"
#include "platform/QvApplication.h"
#include "platform/Window.h"
#include "scripting/qvscFileTypes.h"
#include "storage/FileTypes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace {

// Leaves out the program's own name and whatever starts with a dash: "-x a.txt" gives just
// "a.txt".
QStringList documentArguments()
{
    QStringList files;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-')))
            files.append(argument);
    }
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    QvApplication qtApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quovelle"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QV_VERSION));

    // A second launch gives its files to the program already running.
    const QString serverName = SingleInstance::defaultServerName();
    if (SingleInstance::handOver(serverName, documentArguments()))
        return 0;

    int exitCode = 0;
    FileTypes::_Initialize();
    qvscFileTypes::_Initialize();
    // Drops name the kinds of files they take by the table's names.
    DragItem::setFileTypeMatcher(&FileTypes::fileIsOfType);
    {
        QuovelleApp app;
        Menu();
        app.addMenuHandlers();
        app.applicationWindow();

        // Declared after app, so it is destroyed first: its callbacks hold app by reference and
        // must not outlive it.
        SingleInstance instance;
        instance.onOpenDocument = [&app](const QString &path) {
            runGuarded([&] { app.onOpenDocument(path); });
        };
        instance.onActivated = [] {
            if (Window *front = Window::frontWindow())
                front->Show();
        };
        instance.listen(serverName);

        exitCode = app.Run();
        resetPaletteHooks();
    }
    // The block above has ended, so app's destructor still found the globals and resources in
    // place.
    resetGlobalsModule();
    releaseApplicationResources();
    DragItem::setFileTypeMatcher({});
    FileTypes::_Finalize();
    return exitCode;
}
