// The methods that the script host offers a script, with the help text the
// script editor shows for each. The host binds its methods from this table
// and the command resource is made from it at build time, so a method's
// name, its number of arguments and its help are written here only.
#pragma once

#include <vector>

struct ScriptApiMethod
{
    const char *name;
    int argCount;
    // Also "name = value", the write form with one argument.
    bool hasSetter;
    const char *help;
};

const std::vector<ScriptApiMethod> &scriptApiTable();
