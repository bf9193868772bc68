#pragma once

// A document's print settings. Sizes and margins are in points. A new one
// holds nothing; whoever makes one fills every field.
struct docPrintingClass
{
    // Points added to every font size when printing.
    int autoResize = 0;
    bool sectionsNewPage = false;
    double lineSpacing = 0.0;
    int leftMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    bool useHeader = false;
    bool useFooter = false;
};
