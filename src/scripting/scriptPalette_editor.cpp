/*
 * Forwards the palette's three requests to the shared scriptModule and keeps no state of its own.
 */
#include "scripting/scriptPalette_editor.h"

#include "core/scriptModuleSettings.h"

std::optional<FolderItem> paletteScriptsLocation()
{
    return scriptModule.scriptsLocation();
}

void openScriptInEditor(const FolderItem &file)
{
    scriptModule.openTheFile(file);
}

void newScriptInEditor()
{
    scriptModule.NewDocument();
}
