#include "platform/FontAvailability.h"

#include <QFontDatabase>

namespace {
QStringList &pinnedFonts()
{
    static QStringList fonts;
    return fonts;
}
} // namespace

QStringList installedFontFamilies()
{
    if (!pinnedFonts().isEmpty())
        return pinnedFonts();
    return QFontDatabase::families();
}

bool isFontInstalled(const QString &name)
{
    return installedFontFamilies().contains(name, Qt::CaseInsensitive);
}

void setInstalledFontsForTesting(const QStringList &families)
{
    pinnedFonts() = families;
}
