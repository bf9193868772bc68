#pragma once

// A document's print settings. Sizes and margins are in points.
struct docPrintingClass
{
    // Points added to every font size when printing.
    int autoResize = 0;
    bool sectionsNewPage = false;
    double lineSpacing = 1.0;
    int leftMargin = 72;
    int rightMargin = 72;
    int topMargin = 72;
    int bottomMargin = 72;
    bool useHeader = false;
    bool useFooter = false;
};
