/*
 * Connects the shared script menu bar to this window and keeps its items up to date.
 * AddMenuHandlers() ties item names to methods, and onEnableMenuItems() sets the enabled states
 * and check marks from the field, the document and scriptModule. The settings commands change
 * scriptModule and then have the windows refreshed; they leave the check marks alone, as those are
 * worked out afresh from the settings. Find commands go to one shared FindWindow.
 */
#include "scripting/ScriptWindow.h"

#include "core/scriptModuleSettings.h"
#include "platform/FileDialogs.h"
#include "platform/MenuBar.h"
#include "scripting/CustomEditField.h"
#include "scripting/FindWindow.h"
#include "scripting/qvscFileTypes.h"

void ScriptWindow::AddMenuHandlers()
{
    // Plain commands take no index, so the wrapper drops the one it is given. The names must match
    // those used in onEnableMenuItems(), or an item would be enabled without leading to its
    // handler.
    const auto bind = [this](const char *name, bool (ScriptWindow::*handler)()) {
        bindMenuHandler(QString::fromLatin1(name), [this, handler](int) { return (this->*handler)(); });
    };
    bind("FileNewWindow", &ScriptWindow::_FileNewWindow_Action);
    bind("FileOpenFile", &ScriptWindow::_FileOpenFile_Action);
    bind("FileClose", &ScriptWindow::_FileClose_Action);
    bind("FileSave", &ScriptWindow::_FileSave_Action);
    bind("FileSaveAs", &ScriptWindow::_FileSaveAs_Action);
    bind("EditUndo", &ScriptWindow::_EditUndo_Action);
    bind("EditRedo", &ScriptWindow::_EditRedo_Action);
    bind("EditComment", &ScriptWindow::_EditComment_Action);
    bind("EditIndentLeft", &ScriptWindow::_EditIndentLeft_Action);
    bind("EditIndentRight", &ScriptWindow::_EditIndentRight_Action);
    bind("FindFind", &ScriptWindow::_FindFind_Action);
    bind("FindFindNext", &ScriptWindow::_FindFindNext_Action);
    bind("FindReplace", &ScriptWindow::_FindReplace_Action);
    bind("FindReplaceFindNext", &ScriptWindow::_FindReplaceFindNext_Action);
    bind("SettingsCurrentLineHighlight", &ScriptWindow::_SettingsCurrentLineHighlight_Action);
    bind("SettingsAlternateLineHighlight", &ScriptWindow::_SettingsAlternateLineHighlight_Action);
    bind("SettingsShowInvisibles", &ScriptWindow::_SettingsShowInvisibles_Action);
    // Fonts and sizes are item arrays under one name, so the index has to reach the handler to
    // tell which entry was chosen.
    bindMenuHandler(QStringLiteral("ScriptFontMenuItem"),
                    [this](int index) { return _ScriptFontMenuItem_Action(index); });
    bindMenuHandler(QStringLiteral("ScriptTextSize"),
                    [this](int index) { return _ScriptTextSize_Action(index); });
}

void ScriptWindow::onEnableMenuItems()
{
    // An item that is not found is skipped, so a name missing from the menu bar does no harm here.
    const auto enable = [this](const char *name, bool on) {
        if (MenuItem *it = item(name))
            it->setEnabled(on);
    };
    const auto check = [this](const char *name, bool on) {
        if (MenuItem *it = item(name)) {
            it->setChecked(on);
            it->setEnabled(true);
        }
    };
    enable("EditUndo", TestField->CanUndo());
    enable("EditRedo", TestField->CanRedo());
    enable("EditIndentLeft", true);
    enable("EditIndentRight", true);
    // An untitled window can be saved even when nothing has changed; save() then asks for a file.
    enable("FileSave", TestField->IsDirty() || !document);
    enable("FileSaveAs", true);
    enable("FileClose", true);
    check("SettingsCurrentLineHighlight", scriptModule.currentLineHighlight);
    check("SettingsAlternateLineHighlight", scriptModule.alternateLineHighlight);
    check("SettingsShowInvisibles", scriptModule.showInvisibles);
    enable("SettingsFont", true);
    enable("SettingsTextSize", true);
    // The number of fonts is not known here, so the loop runs until an index has no item. The
    // indexes must therefore run from 0 without a gap, as entries after a gap would not be
    // updated.
    for (int i = 0;; ++i) {
        MenuItem *font = item("ScriptFontMenuItem", i);
        if (!font)
            break;
        // The same nameOfText() is used when a font is chosen, so the stored name and the menu
        // text are compared in the same form; letter case is ignored.
        font->setChecked(
            MenuItem::nameOfText(font->Text()).compare(scriptModule.fontName, Qt::CaseInsensitive) == 0);
        font->setEnabled(true);
    }
    for (int i = 0;; ++i) {
        MenuItem *size = item("ScriptTextSize", i);
        if (!size)
            break;
        // The item's text is itself the value: an entry reading "12" is checked when fontSize is
        // 12. Text that is not a plain number would count as 0.
        size->setChecked(size->Text().toInt() == scriptModule.fontSize);
        size->setEnabled(true);
    }
}

bool ScriptWindow::_FileNewWindow_Action()
{
    scriptModule.NewDocument();
    return true;
}

bool ScriptWindow::_FileOpenFile_Action()
{
    const QString path = GetOpenFolderItemPath(qvscFileTypes::dialogFilter());
    // With no path chosen nothing is opened, and the command still returns true.
    if (path.isEmpty())
        return true;
    return scriptModule.openTheFile(FolderItem(path));
}

bool ScriptWindow::_FileClose_Action()
{
    Close();
    return true;
}

bool ScriptWindow::_FileSave_Action()
{
    // The result is that of save(): false after a failed write, true also when an untitled
    // window's dialog was dismissed.
    return save();
}

bool ScriptWindow::_FileSaveAs_Action()
{
    return saveAs();
}

bool ScriptWindow::_EditUndo_Action()
{
    TestField->undo();
    return true;
}

bool ScriptWindow::_EditRedo_Action()
{
    TestField->redo();
    return true;
}

bool ScriptWindow::_FindFind_Action()
{
    FindWindow::shared().Show();
    return true;
}

bool ScriptWindow::_FindFindNext_Action()
{
    FindWindow::shared().findNext();
    return true;
}

bool ScriptWindow::_FindReplace_Action()
{
    FindWindow::shared().replace();
    return true;
}

bool ScriptWindow::_FindReplaceFindNext_Action()
{
    FindWindow::shared().replaceAndFind();
    return true;
}

bool ScriptWindow::_SettingsCurrentLineHighlight_Action()
{
    // The setting belongs to scriptModule and not to this window, so the refresh has to reach the
    // other script windows too.
    scriptModule.currentLineHighlight = !scriptModule.currentLineHighlight;
    scriptModule.refreshAllWindows();
    return true;
}

bool ScriptWindow::_SettingsAlternateLineHighlight_Action()
{
    scriptModule.alternateLineHighlight = !scriptModule.alternateLineHighlight;
    scriptModule.refreshAllWindows();
    return true;
}

bool ScriptWindow::_SettingsShowInvisibles_Action()
{
    scriptModule.showInvisibles = !scriptModule.showInvisibles;
    scriptModule.refreshAllWindows();
    return true;
}

bool ScriptWindow::_ScriptFontMenuItem_Action(int index)
{
    // The font is read back from the menu item's text, so an index without an item changes nothing
    // and causes no refresh.
    if (MenuItem *font = item("ScriptFontMenuItem", index)) {
        scriptModule.fontName = MenuItem::nameOfText(font->Text());
        scriptModule.refreshAllWindows();
    }
    return true;
}

bool ScriptWindow::_ScriptTextSize_Action(int index)
{
    if (MenuItem *size = item("ScriptTextSize", index)) {
        scriptModule.fontSize = size->Text().toInt();
        scriptModule.refreshAllWindows();
    }
    return true;
}
