#include "platform/PrinterDialog.h"

#include "platform/ModalAnswers.h"
#include "platform/placedDialog.h"

#include <QPrintDialog>
#include <QPrinter>

bool PrinterDialog::run(QPrinter &printer, int minPage, int maxPage)
{
    const QString title = QStringLiteral("Print");
    // The offered range goes into the record, so tests can see the bounds a
    // person would have been given.
    ModalAnswers::record(ModalAnswers::Kind::Print, title,
                         QStringLiteral("pages %1 to %2").arg(minPage).arg(maxPage));
    if (auto answer = ModalAnswers::takePrintAnswer(title))
        return answer(printer);

    PlacedDialog<QPrintDialog> dialog(&printer, Window::dialogOwner());
    dialog.setWindowTitle(title);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(minPage, maxPage);
    return dialog.exec() == QDialog::Accepted;
}
