/*
 * Builds the File, Edit and Settings menus in the constructor and adds the installed fonts later,
 * when a script window supplies them. The names given to add() are the keys by which items are
 * found again: fillFontMenu() looks up "ScriptFontMenuItem" and the script window looks up
 * "EditComment". Changing a name here therefore means changing its users as well. Items that share
 * a name are told apart by their index.
 */
#include "scripting/ScriptMenuBar.h"

#include <memory>

ScriptMenuBar::ScriptMenuBar()
{
    // Menus are appended, so the order of these calls is their order in the bar.
    Untitled0();
    Untitled1();
    Untitled2();
}

ScriptMenuBar &ScriptMenuBar::shared()
{
    // Nothing deletes the bar, so its destructor doesn't run at exit, when the application object
    // may already be gone.
    static ScriptMenuBar *bar = new ScriptMenuBar; // lives as long as the program
    return *bar;
}

MenuItem *ScriptMenuBar::add(MenuItem *menu, const char *name, const char *text, const char *shortcut)
{
    MenuItem *item = menu->Append(QString::fromLatin1(name), QString::fromLatin1(text));
    // An empty string means no shortcut. The pointer is read unconditionally, so it must not be
    // null.
    if (*shortcut)
        item->setKeyboardShortcut(QString::fromLatin1(shortcut));
    return item;
}

void ScriptMenuBar::Untitled0()
{
    MenuItem *file = Append(QStringLiteral("FileMenu"), QStringLiteral("&File"));
    file->ensureMenu();
    add(file, "FileNewWindow", "New Script", "Cmd+N");
    add(file, "FileOpenFile", "Open Script...", "Cmd+O");
    add(file, "FileClose", "Close", "Cmd+W");
    add(file, "UntitledSeparator", "-");
    add(file, "FileSave", "Save...", "Cmd+S");
    add(file, "FileSaveAs", "Save As...");
}

void ScriptMenuBar::Untitled1()
{
    MenuItem *edit = Append(QStringLiteral("EditMenu"), QStringLiteral("&Edit"));
    edit->ensureMenu();
    add(edit, "EditUndo", "&Undo", "Cmd+Z")->setAutoEnable(false);
    add(edit, "EditRedo", "Redo", "Cmd+Shift+Z")->setAutoEnable(false);
    add(edit, "UntitledMenu1", "-");
    add(edit, "EditCut", "Cu&t", "Cmd+X");
    add(edit, "EditCopy", "&Copy", "Cmd+C");
    add(edit, "EditPaste", "&Paste", "Cmd+V");
    add(edit, "EditClear", "Clear");
    add(edit, "UntitledMenu0", "-");
    add(edit, "EditSelectAll", "Select &All", "Cmd+A");
    add(edit, "UntitledSeparator2", "-");
    add(edit, "EditComment", "Comment", "Cmd+'");
    add(edit, "EditIndentLeft", "Indent Left", "Cmd+[");
    add(edit, "EditIndentRight", "Indent Right", "Cmd+]");
    add(edit, "UntitledSeparator0", "-");
    MenuItem *find = add(edit, "EditFind", "Find");
    find->ensureMenu();
    add(find, "FindFind", "Find...", "Cmd+F");
    add(find, "FindFindNext", "Find Next", "Cmd+G");
    add(find, "FindReplace", "Replace", "Cmd+=");
    // Ctrl++ is the same key as Ctrl+Shift+= on most layouts, but arrives
    // as "+" on some: both reach the command.
    add(find, "FindReplaceFindNext", "Replace && Find Next", "Cmd+Shift+=")
        ->setExtraShortcut(QStringLiteral("Ctrl++"));
}

void ScriptMenuBar::Untitled2()
{
    MenuItem *settings = Append(QStringLiteral("SettingsMenu"), QStringLiteral("Settings"));
    settings->ensureMenu();
    MenuItem *font = add(settings, "SettingsFont", "Font");
    font->ensureMenu();
    // The placeholder that fillFontMenu() later turns into the first family and clones for the
    // others.
    add(font, "ScriptFontMenuItem", "Font")->setIndex(0);
    MenuItem *size = add(settings, "SettingsTextSize", "Text Size");
    size->ensureMenu();
    // All sizes share one name and differ by index: "10" is 0, "14" is 2 and "24" is 5. Inserting
    // a size shifts the indexes after it.
    int index = 0;
    for (const char *text : {"10", "12", "14", "16", "18", "24"})
        add(size, "ScriptTextSize", text)->setIndex(index++);
    add(settings, "UntitledSeparator3", "-");
    add(settings, "SettingsCurrentLineHighlight", "Current Line Highlight");
    add(settings, "SettingsAlternateLineHighlight", "Alternate Line Highlight");
    add(settings, "SettingsShowInvisibles", "Show Invisibles");
}

void ScriptMenuBar::fillFontMenu(const QStringList &families)
{
    // An empty list returns before the flag is set, so a later call with families can still fill
    // the menu.
    if (m_fontsFilled || families.isEmpty())
        return;
    m_fontsFilled = true;
    MenuItem *first = Lookup(QStringLiteral("ScriptFontMenuItem"), 0);
    first->setText(MenuItem::textOfName(families.front()));
    first->setVisible(true);
    // Family 0 went into the placeholder, so three families need two clones.
    for (qsizetype i = 1; i < families.size(); ++i) {
        MenuItem *item = InstallClone(QStringLiteral("ScriptFontMenuItem"));
        item->setText(MenuItem::textOfName(families.at(i)));
        item->setAutoEnable(true);
        item->setVisible(true);
    }
}
