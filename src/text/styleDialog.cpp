#include "text/styleDialog.h"

#include <QPointer>

namespace {

QPointer<styleDialog> gStyleDialog;

} // namespace

styleDialog *styleDialog::instance()
{
    if (!gStyleDialog || gStyleDialog->isClosed())
        gStyleDialog = Window::create<styleDialog>();
    return gStyleDialog;
}

bool styleDialog::exists()
{
    return gStyleDialog && !gStyleDialog->isClosed();
}

styleDialog::styleDialog() : Window(Kind::FloatingPalette)
{
    setTitle(QStringLiteral("Stylesheet Palette"));
}

styleDialog::~styleDialog() = default;

void styleDialog::loadStyles() {}
