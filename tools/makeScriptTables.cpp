// Writes the script editor's two tables from the tables the program runs on:
//
//   makeScriptTables <errors.txt> <commands.txt>
//
// errors.txt (text resource 1006): "number TAB message", one line for each
// error of the script engine. commands.txt (text resource 1007): "name TAB
// help", one line for each method of the script host and each built-in
// function of the engine. Lines end in LF; the files are UTF-8.

#include "scriptengine/scriptBuiltins.h"
#include "scriptengine/scriptErrors.h"
#include "scripting/scriptApiTable.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

bool write(const char *path, const QString &text)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 ||
        !file.flush()) {
        std::fprintf(stderr, "makeScriptTables: cannot write %s\n", path);
        return false;
    }
    return true;
}

// A help text on one line: the table's line format has no room for more.
QString oneLine(const char *text)
{
    QString line = QString::fromUtf8(text);
    line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeScriptTables <errors.txt> <commands.txt>\n");
        return 2;
    }
    QStringList commands;
    for (const ScriptApiMethod &method : scriptApiTable())
        commands << QString::fromLatin1(method.name) + QLatin1Char('\t') + oneLine(method.help);
    for (const Builtin &builtin : builtinTable())
        commands << QString::fromLatin1(builtin.name) + QLatin1Char('\t') + oneLine(builtin.help);
    const bool done = write(argv[1], scriptErrorTableText() + QLatin1Char('\n')) &&
                      write(argv[2], commands.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return done ? 0 : 1;
}
