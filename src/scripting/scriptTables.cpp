#include "scripting/scriptTables.h"

#include "core/applicationResources.h"

#include <optional>
#include <QHash>
#include <QRegularExpression>

// JOIN(scriptModule tables): the host's loadQVCommands and loadRBSErrors make
// scriptModule.qvCommandsList and scriptModule.rbsErrors from the same
// resources; these lookups are to read those tables once they exist.

namespace {

struct Table
{
    std::optional<QString> override;
    bool loaded = false;
    QHash<QString, QString> entries;
};

Table &commands()
{
    static Table table;
    return table;
}

Table &errors()
{
    static Table table;
    return table;
}

// Keys are kept case-folded, as every text key of the script tables compares
// without regard to letter case.
void load(Table &table, const QString &text, bool numericKeys)
{
    table.entries.clear();
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : text.split(lineEnd)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        QString key = tab < 0 ? line : line.left(tab);
        QString value;
        if (tab >= 0) {
            const qsizetype next = line.indexOf(QLatin1Char('\t'), tab + 1);
            value = next < 0 ? line.mid(tab + 1) : line.mid(tab + 1, next - tab - 1);
        }
        if (numericKeys) {
            // The number the field begins with; 0 for a field that does not.
            static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
            const auto m = leading.match(key);
            key = QString::number(m.hasMatch() ? m.captured(1).toLongLong() : 0);
        }
        table.entries.insert(key.toCaseFolded(), value);
    }
    table.loaded = true;
}

const QHash<QString, QString> &entries(Table &table, QString (*resource)(), bool numericKeys)
{
    if (!table.loaded)
        load(table, table.override ? *table.override : resource(), numericKeys);
    return table.entries;
}

} // namespace

QString scriptCommandHelp(const QString &word)
{
    if (word.isEmpty())
        return {};
    return entries(commands(), &QVScommands, false).value(word.toCaseFolded());
}

QString scriptErrorMessage(int number)
{
    return entries(errors(), &scripterrornumbers, true).value(QString::number(number));
}

void setScriptCommandTableForTesting(const QString &table)
{
    commands().override = table.isEmpty() ? std::nullopt : std::optional<QString>(table);
    commands().loaded = false;
}

void setScriptErrorTableForTesting(const QString &table)
{
    errors().override = table.isEmpty() ? std::nullopt : std::optional<QString>(table);
    errors().loaded = false;
}
