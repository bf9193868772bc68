#pragma once

#include <memory>
#include <QString>

class Dictionary;

// The script editor's display settings, which the preferences carry. The
// scripting subsystem reads them and changes them from its menus.
struct scriptModuleSettings
{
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
