#pragma once

#include <optional>
#include <QPageLayout>
#include <QString>

// The page setup a document carries: our own short text naming the paper,
// the orientation and the margins in points, for instance
// "paper=A4;orientation=portrait;margins=72,72,72,72" (left, top, right,
// bottom). Documents from elsewhere may carry a text of another system's;
// it travels with the document unchanged and printing ignores it.
struct PageSetupValues
{
    // A paper name of QPageSize's ("A4", "Letter", "Legal").
    QString paper = QStringLiteral("Letter");
    bool landscape = false;
    double left = 72;
    double top = 72;
    double right = 72;
    double bottom = 72;

    bool operator==(const PageSetupValues &other) const = default;
};

// Nothing unless every part is present and sane: a known paper, an
// orientation, four margins from 0 to 1000 points; nothing else.
std::optional<PageSetupValues> parsePageSetupString(const QString &text);
QString pageSetupString(const PageSetupValues &values);

// The layout a printer or the page setup dialog works with, in points.
QPageLayout pageLayout(const PageSetupValues &values);
// What our text can say of a layout: a paper without a name of ours takes
// the named size it matches, else keeps `previous`'s paper; margins are
// held to 0 to 1000 points.
PageSetupValues pageSetupValues(const QPageLayout &layout, const PageSetupValues &previous);
