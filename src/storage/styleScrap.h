#pragma once

#include "platform/StyledText.h"

#include <QByteArray>
#include <QString>

// The classic TextEdit style scrap ("styl"): a run count, then per run its
// character offset, line height, ascent, font family number, face, size and
// colour, all big-endian. Offsets count bytes of the Mac Roman text, which
// are its characters once decoded.

// The classic system's fixed font family numbers; others were given out per
// machine and name nothing that travels.
QString classicFontName(int familyNumber);
int classicFontNumber(const QString &name);

// The text in the styles the scrap gives it. Runs are clipped to the text
// and kept in order; the text before the first run takes the first run's
// style; an unknown font takes defaultFont. An empty or damaged scrap gives
// one run in the default font and size, black and plain.
StyledText decodeStyleScrap(const QString &text, const QByteArray &scrap, const QString &defaultFont,
                            int defaultSize);

// The scrap of a styled text, as TextEdit wrote it (fonts without a fixed
// number are written as the application font).
QByteArray encodeStyleScrap(const StyledText &styled);
