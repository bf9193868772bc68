// Turns tokens into the compiled tree, resolving every name as it goes: variables
// to slots, calls to script functions, host methods or built-ins.
#pragma once

#include "scriptengine/ScriptNodes.h"

#include <QStringList>

class ScriptContext;

struct CompileError
{
    int line;
    ScriptError error;
    QString message;
};

// The words a script may not use as names, in lower case and sorted, and the
// type names "As" takes; the editor's syntax colouring is made of them.
QStringList scriptReservedWords();
QStringList scriptTypeNames();

// Throws CompileError. The context may be null: then no host method exists.
std::unique_ptr<Program> compileScript(const QString &source, const ScriptContext *context);
