#pragma once

#include <QString>

class ScriptWindow;

// Runs the text of a script window on the script host, as started from the
// editor: the run's compile errors come back to the windows' error lists.
void runScriptFromEditor(ScriptWindow &window, const QString &source, const QString &title);
