#pragma once

#include <QString>
#include <QStringList>

// Whether a font name resolves on this desktop: the font database has the
// family, or fontconfig maps the name to a family with the same metrics.
bool isFontInstalled(const QString &name);
// The families the desktop offers.
QStringList installedFontFamilies();

// Tests pin the list; an empty list gives the desktop's own back.
void setInstalledFontsForTesting(const QStringList &families);
