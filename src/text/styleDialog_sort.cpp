#include "text/styleDialog.h"

void styleDialog::sortStyles()
{
    loadStyles();
}

QString styleDialog::returnValidName(const QString &name) const
{
    return name;
}
