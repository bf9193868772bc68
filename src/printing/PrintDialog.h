#pragma once

#include "platform/Window.h"
#include "printing/printJob.h"
#include "printing/printMeasure.h"

#include <memory>

class Picture;

// The print window: every print job passes through it, as a preview it shows
// or as a direct print it never shows. Making it runs its opening, which does
// the whole layout of a preview or the whole direct print before instance()
// returns.
class PrintDialog : public Window
{
    Q_OBJECT
public:
    PrintDialog();
    ~PrintDialog() override;

    // The one instance, made (and opened) when none is open. Null when the
    // opening refused the job and closed the window.
    static PrintDialog *instance();
    static bool exists();

    void displayPage(PrintSurface &g, int n);

    FontMeasurer measurer;
    PrintJob job{measurer};
    std::shared_ptr<Picture> p;
};
