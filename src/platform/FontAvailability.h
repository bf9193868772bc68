#pragma once

#include <QString>
#include <QStringList>

// Whether a font name resolves on this desktop: the font database has the
// family, or fontconfig maps the name to a family with the same metrics.
bool isFontInstalled(const QString &name);
// The families the desktop offers.
QStringList installedFontFamilies();
// Settles isFontInstalled for all the names at once: the installed families
// are read once for the call and the names go to fontconfig in batches, so
// a document's font table of thousands of names costs one pass over them
// rather than a question to the desktop for each.
void resolveFontNames(const QStringList &names);

// Tests pin the list; an empty list gives the desktop's own back.
void setInstalledFontsForTesting(const QStringList &families);
