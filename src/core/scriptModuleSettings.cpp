#include "core/scriptModuleSettings.h"

#include "core/applicationResources.h"
#include "platform/Dictionary.h"

#include <limits>
#include <QStringList>

scriptModuleSettings scriptModule;

namespace {

// The key and value fields of each line: the key before the first TAB (the
// whole line without one), the value up to the next TAB or the line's end.
template <typename Store> void eachEntry(const QString &text, Store store)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList split = lines.split(QLatin1Char('\n'));
    for (const QString &line : split) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            store(line, QString());
            continue;
        }
        const qsizetype next = line.indexOf(QLatin1Char('\t'), tab + 1);
        store(line.left(tab), line.mid(tab + 1, next < 0 ? -1 : next - tab - 1));
    }
}

// The integer the key field begins with, as the numeric conversion reads
// it: blanks first, a sign, digits; 0 when it begins with no number.
qint64 leadingInteger(const QString &field)
{
    qsizetype i = 0;
    while (i < field.size() && (field.at(i) == QLatin1Char(' ') || field.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < field.size() && (field.at(i) == QLatin1Char('-') || field.at(i) == QLatin1Char('+')))
        negative = field.at(i++) == QLatin1Char('-');
    qint64 value = 0;
    for (; i < field.size() && field.at(i).isDigit() && field.at(i).unicode() < 128; ++i) {
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        value = value * 10 + (field.at(i).unicode() - '0');
    }
    return negative ? -value : value;
}

} // namespace

std::shared_ptr<Dictionary> scriptModuleSettings::commandTableFrom(const QString &text)
{
    auto table = std::make_shared<Dictionary>();
    eachEntry(text, [&table](const QString &key, const QString &value) { table->setValue(key, value); });
    return table;
}

std::shared_ptr<Dictionary> scriptModuleSettings::errorTableFrom(const QString &text)
{
    auto table = std::make_shared<Dictionary>();
    eachEntry(text, [&table](const QString &key, const QString &value) {
        table->setValue(leadingInteger(key), value);
    });
    return table;
}

void scriptModuleSettings::loadQVCommands()
{
    qvCommandsList = commandTableFrom(QVScommands());
}

void scriptModuleSettings::loadRBSErrors()
{
    rbsErrors = errorTableFrom(scripterrornumbers());
}
