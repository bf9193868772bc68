#include "scripting/rbsClass.h"

#include "core/applicationResources.h"
#include "platform/Picture.h"
#include "platform/Window.h"
#include "scripting/CustomEditField.h"
#include "scripting/ScriptWindow.h"

#include <QApplication>

void markEditorWindows(int lineIndex, int errorNumber)
{
    // Every editor window that has run a script is marked, not only the one
    // whose script failed: the error list says which line of which run.
    const std::shared_ptr<Picture> mark = errordata();
    for (Window *window : Window::frontToBack()) {
        auto *editor = qobject_cast<ScriptWindow *>(window);
        if (!editor || !editor->errorList)
            continue;
        editor->errorList->insert(lineIndex, errorNumber);
        editor->TestField->SelectLine(lineIndex, true);
        if (mark)
            editor->TestField->LineIcon(lineIndex, *mark);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}
