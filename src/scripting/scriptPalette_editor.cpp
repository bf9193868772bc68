#include "scripting/scriptPalette_editor.h"

#include "core/GlobalsModule_support.h"

std::optional<FolderItem> paletteScriptsLocation()
{
    // JOIN(scriptModule): scriptModule.scriptsLocation().
    return returnSupportFileLocation(QStringLiteral("Scripts"));
}

void openScriptInEditor(const FolderItem &file)
{
    // JOIN(scriptModule): scriptModule.openTheFile(file).
    scriptEditorRequests().append(QStringLiteral("open ") + file.NativePath());
}

void newScriptInEditor()
{
    // JOIN(scriptModule): scriptModule.NewDocument().
    scriptEditorRequests().append(QStringLiteral("new"));
}

QStringList &scriptEditorRequests()
{
    static QStringList requests;
    return requests;
}
