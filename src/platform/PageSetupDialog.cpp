/*
 * Lets a queued answer or the system dialog edit a page layout, and writes the result back only
 * when it was accepted.
 */
#include "platform/PageSetupDialog.h"

#include "platform/ModalAnswers.h"
#include "platform/placedDialog.h"

#include <QPageSetupDialog>
#include <QPrinter>

bool PageSetupDialog::run(QPageLayout &layout)
{
    const QString title = QStringLiteral("Page Setup");
    ModalAnswers::record(ModalAnswers::Kind::PageSetup, title);
    if (auto answer = ModalAnswers::takePageSetupAnswer(title)) {
        // The answer works on a copy, so one that changes the layout and then returns false leaves
        // the caller's untouched.
        QPageLayout chosen = layout;
        if (!answer(chosen))
            return false;
        layout = chosen;
        return true;
    }
    QPrinter printer;
    printer.setPageLayout(layout);
    PlacedDialog<QPageSetupDialog> dialog(&printer, Window::dialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    layout = printer.pageLayout();
    return true;
}
