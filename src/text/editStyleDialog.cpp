#include "text/editStyleDialog.h"

#include <QPointer>

namespace {

QPointer<editStyleDialog> gEditStyleDialog;

} // namespace

editStyleDialog *editStyleDialog::instance()
{
    if (!gEditStyleDialog || gEditStyleDialog->isClosed())
        gEditStyleDialog = Window::create<editStyleDialog>();
    return gEditStyleDialog;
}

editStyleDialog::editStyleDialog() : Window(Kind::MovableModal)
{
    setTitle(QStringLiteral("Edit Style"));
}

editStyleDialog::~editStyleDialog() = default;

void editStyleDialog::buildFkey() {}
