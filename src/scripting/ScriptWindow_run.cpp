#include "scripting/ScriptWindow_run.h"

#include "scripting/CustomEditField.h"
#include "scripting/ScriptWindow.h"
#include "scripting/rbsClass.h"

void ScriptWindow::runScriptButton_Action()
{
    errorList.emplace();
    TestField->ClearLineIcons();
    runScriptFromEditor(*this, TestField->Text(), Title());
}

void runScriptFromEditor(ScriptWindow &window, const QString &source, const QString &title)
{
    Q_UNUSED(window)
    // The run acts on the front document and marks the failing line in
    // every script window that has an error list.
    rbsClass runner;
    runner.executeScript(source, title, true);
}
