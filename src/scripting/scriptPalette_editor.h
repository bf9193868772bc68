#pragma once

#include "platform/FolderItem.h"

#include <optional>

// How the Scripts palette reaches the Scripts folder and the script editor.

// The "Scripts" folder of the support folder; it may not exist.
std::optional<FolderItem> paletteScriptsLocation();
// Opens the script in the script editor, or brings forward the window that
// already shows it.
void openScriptInEditor(const FolderItem &file);
// Opens a new, unsaved script in the script editor.
void newScriptInEditor();
