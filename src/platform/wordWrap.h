#pragma once

#include <QString>
#include <QStringList>

// The lines of one paragraph, each as many whole words as fit in wrapWidth
// by the metrics given; a word wider than that stands alone on its line.
template <typename Metrics>
QStringList wrapWords(const QString &paragraph, const Metrics &metrics, double wrapWidth)
{
    QStringList lines;
    QString line;
    for (const QString &word : paragraph.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > wrapWidth) {
            lines.append(line);
            line = word;
        } else {
            line = longer;
        }
    }
    lines.append(line);
    return lines;
}
