#include "platform/Application.h"
#include "platform/ApplicationWindow.h"
#include "platform/MenuBar.h"
#include "platform/QvApplication.h"

namespace {

// Until the program's own application object arrives: the menus, and a
// window to carry them.
class QuovelleApplication : public Application
{
public:
    void onOpen() override
    {
        ::MenuBar *bar = MenuBar();
        MenuItem *file = bar->Append("FileMenu", "&File");
        file->Append("FileNew", "&New", "N");
        file->Append("FileOpen", "&Open...", "O");
        file->AppendSeparator();
        file->Append("FileClose", "&Close", "W");
        file->AppendSeparator();
        MenuItem *quit = file->Append("FileQuit", "&Quit", "Q");
        quit->onAction = [this] {
            Quit();
            return true;
        };
        MenuItem *edit = bar->Append("EditMenu", "&Edit");
        edit->Append("EditPreferences", "Pr&eferences...");
        bar->Append("WindowMenu", "&Window");
        MenuItem *help = bar->Append("HelpMenu", "&Help");
        help->Append("HelpAbout", "&About Quovelle...");
        applicationWindow()->Show();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QvApplication qtApplication(argc, argv);
    QApplication::setApplicationName("Quovelle");
    QApplication::setApplicationVersion(QV_VERSION);
    QuovelleApplication app;
    return app.Run();
}
