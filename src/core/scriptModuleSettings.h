#pragma once

#include <memory>
#include <optional>
#include <QString>

class Dictionary;
class FolderItem;
class ScriptWindow;

// What every script editor window shares: the display settings, which the
// preferences carry, the tables of command help and error messages, and the
// operations around the windows. The scripting room carries the operations
// out; the settings are read and changed from its menus.
struct scriptModuleSettings
{
    // Shows the script file in a script editor window, bringing to the front
    // the window that already shows the same file (same canonical path).
    // True on every path: nothing to open and an unreadable file open
    // nothing.
    bool openTheFile(const std::optional<FolderItem> &file);
    // A new untitled script window holding the default script text.
    void NewDocument();
    // The frontmost script editor window, other windows passed over.
    ScriptWindow *frontmostWindow() const;
    // Gives every script editor window the current settings and repaints it.
    void refreshAllWindows();
    // The width a script window gets for the text: its widest line in the
    // editor's font and size, plus room for the margins, kept on the screen.
    int calcWidestLine(const QString &text) const;
    // The "Scripts" folder in the support folder; it may not exist.
    std::optional<FolderItem> scriptsLocation() const;
    // Untitled script windows made since the program started.
    int untitledWindowCount = 0;

    bool alternateLineHighlight = false;
    bool currentLineHighlight = false;
    bool showInvisibles = false;
    QString fontName;
    int fontSize = 0;

    // ---- The script command and error tables ---------------------------
    // Command name to its help text (names compare ignoring case); nil until
    // loadQVCommands runs.
    std::shared_ptr<Dictionary> qvCommandsList;
    // Error number to its message; nil until loadRBSErrors runs.
    std::shared_ptr<Dictionary> rbsErrors;
    // Lines of the script library put before a script, which a compile
    // error's line is counted past; nothing joins the library yet, so 0.
    int libraryLength = 0;
    // Each builds a new table from its text resource ("key TAB value" lines,
    // any line end; text after a second TAB ignored; a later key wins) and
    // replaces the one held.
    void loadQVCommands();
    void loadRBSErrors();
    // The same from a given text, for the loaders and their tests.
    static std::shared_ptr<Dictionary> commandTableFrom(const QString &text);
    static std::shared_ptr<Dictionary> errorTableFrom(const QString &text);
};

extern scriptModuleSettings scriptModule;
