#pragma once

class QPrinter;

// The system's printer dialog with no parent window. Queued answers stand in
// for it in tests.
class PrinterDialog
{
public:
    // Offers the pages minPage to maxPage. On Print, true with the choices
    // (printer, range, copies) made on `printer`; on Cancel, false.
    static bool run(QPrinter &printer, int minPage, int maxPage);
};
