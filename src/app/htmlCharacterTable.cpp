/*
 * Makes one entry per row in a single pass, behind a null element 0, so row n of the text sits at
 * index n.
 */
#include "app/htmlCharacterTable.h"

#include "core/HTMLSpecialCharClass.h"

#include <QStringList>

QList<std::shared_ptr<HTMLSpecialCharClass>> parseHTMLSpecialChars(const QString &text)
{
    QList<std::shared_ptr<HTMLSpecialCharClass>> table{nullptr};
    if (text.isEmpty())
        return table;
    QString lines = text;
    // CR LF has to go first: with LF replaced first, each pair would become two CRs and add an
    // empty row.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QStringList rows = lines.split(QLatin1Char('\r'));
    for (const QString &row : rows) {
        const QStringList fields = row.split(QLatin1Char('\t'));
        auto entry = std::make_shared<HTMLSpecialCharClass>();
        // value() gives an empty string for a field that isn't there, so a short row still makes
        // an entry.
        entry->HTMLChar = fields.value(1);
        entry->macChar = fields.value(2);
        table.append(entry);
    }
    return table;
}
