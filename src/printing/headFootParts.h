#pragma once

#include <functional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Where the left, centre and right parts of a header or footer line stand
// on a line `width` wide, measured by `measure`:
//
//     const auto placed = placeHeadFootParts(text.split('\t'), 468, widthOf);
//     for (const PlacedPart &part : placed)
//         draw(part.text, left + part.x);
//
// The left part starts the line, the right one ends it, the centre stands
// in the middle. Parts stand at least a blank apart (`measure` gives
// widths rounded up, so that they do on the page): the centre moves aside
// for its neighbours, and a part that still finds no room is shortened
// with an ellipsis, the centre first, then the left; the right part (the
// page number, the date) stays whole unless it leaves no room for the
// shortened others. A part goes only where not even its first character
// and the ellipsis fit. A part with no neighbour stands where it would,
// however wide. Empty parts and any past the third are left out.
struct PlacedPart
{
    QString text;
    int x = 0;
};
QList<PlacedPart> placeHeadFootParts(const QStringList &parts, int width,
                                     const std::function<int(QStringView)> &measure);
