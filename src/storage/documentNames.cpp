/*
 * Turns a doubtful name away whole instead of repairing it, so the result is the input unchanged
 * or empty.
 */
#include "storage/documentNames.h"

QString bareTemplateName(const QString &name)
{
    if (name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return {};
    for (const QChar c : name) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return {};
    }
    return name;
}
