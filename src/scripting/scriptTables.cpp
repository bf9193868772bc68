/*
 * Looks up command help and error messages, with an empty string for a key that has no entry. The
 * tables sit in the shared scriptModule, so one set for a test serves later lookups until it is
 * replaced.
 */
#include "scripting/scriptTables.h"

#include "core/scriptModuleSettings.h"
#include "platform/Dictionary.h"

// The editor reads the very tables the script host runs on, loading them
// on first use.

QString scriptCommandHelp(const QString &word)
{
    if (word.isEmpty())
        return {};
    if (!scriptModule.qvCommandsList)
        scriptModule.loadQVCommands();
    return scriptModule.qvCommandsList->Lookup(word, QString()).toString();
}

QString scriptErrorMessage(int number)
{
    if (!scriptModule.rbsErrors)
        scriptModule.loadRBSErrors();
    return scriptModule.rbsErrors->Lookup(number, QString()).toString();
}

// A null table makes the next lookup load the resource again.
void setScriptCommandTableForTesting(const QString &table)
{
    scriptModule.qvCommandsList =
        table.isEmpty() ? nullptr : scriptModuleSettings::commandTableFrom(table);
}

void setScriptErrorTableForTesting(const QString &table)
{
    scriptModule.rbsErrors = table.isEmpty() ? nullptr : scriptModuleSettings::errorTableFrom(table);
}
