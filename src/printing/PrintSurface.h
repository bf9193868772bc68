#pragma once

#include "platform/Color.h"

#include <limits>
#include <QString>

// The last page of "all pages": no document has a page past it.
constexpr int kLastOfAllPages = std::numeric_limits<int>::max();

// What a print job draws on: the preview's page picture, a printer page, or
// a recorder in tests. Coordinates are points from the page's top left.
class PrintSurface
{
public:
    virtual ~PrintSurface() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void setStyle(const QString &font, int size, bool bold, bool italic, bool underline,
                          const Color &color) = 0;
    // Its left edge at x and its baseline at y, in the style set last.
    virtual void drawString(const QString &text, int x, int baselineY) = 0;
    // A rule `weight` points thick from (x1, y) to (x2, y), growing below and
    // to the right of its line.
    virtual void drawRule(int x1, int x2, int y, int weight, const Color &color) = 0;
    // The whole page back to white.
    virtual void clear() = 0;

    // Printers only; a picture has one page.
    virtual void NextPage() {}
    virtual int FirstPage() const { return 1; }
    virtual int LastPage() const { return kLastOfAllPages; }
    virtual int Copies() const { return 1; }
    // Drops a printer job (the progress window's Stop): nothing of it is
    // printed and later drawing is ignored. Other surfaces keep what they show.
    virtual void abort() {}
    // Ends a printer job: what was drawn goes to the printer or its file.
    // An error text when it could not, as the user reads it; empty otherwise.
    virtual QString finish() { return {}; }
};

#include <memory>

class PrinterSetup;

// The system's printer dialog on the page setup, with no parent window: the
// printer page surface, or null when the user cancels. From the preview the
// range the dialog offers is bounded to 1..maxPage (0: no bound).
std::unique_ptr<PrintSurface> OpenPrinterDialog(PrinterSetup &setup, int maxPage = 0);
// Routes every later printer dialog to this PDF file, no dialog shown (the
// test route and the tests); an empty path shows the dialog again.
void setPrintToPdfFile(const QString &path);
