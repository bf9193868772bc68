#include "text/styleDialog.h"

#include "core/GlobalsModule.h"
#include "core/styleClass.h"
#include "docwindow/docWindow.h"
#include "storage/compatibilityModule.h"

void styleDialog::sortStyles()
{
    if (gCurrentDoc)
        sortStylesheet(gCurrentDoc->theStylesheet);
    loadStyles();
}

QString styleDialog::returnValidName(const QString &name) const
{
    return gCurrentDoc ? validStyleName(gCurrentDoc->theStylesheet, name) : name;
}

void styleDialog::registerForwarders()
{
    compatibilityModule::setStyleDialogHooks(
        {[](const QString &name) { return styleDialog::instance()->returnValidName(name); },
         [] { styleDialog::instance()->sortStyles(); }});
}
