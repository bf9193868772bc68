#include "scripting/ScriptWindow_run.h"

#include "scripting/CustomEditField.h"
#include "scripting/ScriptWindow.h"

void ScriptWindow::runScriptButton_Action()
{
    errorList.emplace();
    TestField->ClearLineIcons();
    runScriptFromEditor(*this, TestField->Text(), Title());
}

void runScriptFromEditor(ScriptWindow &window, const QString &source, const QString &title)
{
    // JOIN(rbsClass): rbsClass().executeScript(source, title, true), which
    // runs the text against the front document and marks the failing line in
    // every script window that has an errorList.
    Q_UNUSED(window)
    Q_UNUSED(source)
    Q_UNUSED(title)
}
