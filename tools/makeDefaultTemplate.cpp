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

#include "documentTool.h"

#include "core/appPreferences.h"
#include "core/PrintGlobals.h"
#include "platform/Window.h"

int main(int argc, char **argv)
{
    return runDocumentTool(argc, argv, "makeDefaultTemplate", "Default Template.qvx", [](QuovelleApp &app) {
        // The order the committed template was made in.
        resetPrintGlobals();
        assignPreferenceDefaults();
        app.newDoc();
        docWindow *blank = nullptr;
        for (Window *window : Window::allWindows()) {
            if (auto *document = qobject_cast<docWindow *>(window))
                blank = document;
        }
        return blank;
    });
}
