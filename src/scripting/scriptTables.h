#pragma once

#include <QString>

// The editor's view of the two script tables: the help text of a command
// (text resource 1007) and the message of a compile error number (text
// resource 1006). Each is read from its resource on first use. Lines hold a
// key, a TAB and a value; text after a second TAB is ignored; a later line
// with the same key wins.
QString scriptCommandHelp(const QString &word);
QString scriptErrorMessage(int number);

// Tests put a small table in place of a resource; an empty optional text
// goes back to the resource.
void setScriptCommandTableForTesting(const QString &table);
void setScriptErrorTableForTesting(const QString &table);
