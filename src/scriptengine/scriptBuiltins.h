// The built-in functions a script may call. None reaches files, processes or
// the network: a script touches the outside world only through its host.
#pragma once

#include "scriptengine/ScriptNodes.h"

const std::vector<Builtin> &builtinTable();
const Builtin *findBuiltin(const QString &lowerName);
