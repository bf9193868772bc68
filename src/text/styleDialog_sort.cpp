/*
 * Sorts the stylesheet and finds unused names by delegating to shared helpers, and offers both
 * services to the document readers.
 */
#include "text/styleDialog.h"

#include "core/DocumentModel.h"
#include "core/styleClass.h"
#include "storage/compatibilityModule.h"
#include "text/TextHost.h"

void styleDialog::sortStyles()
{
    if (DocumentModel *doc = currentDocumentModel())
        sortStylesheet(doc->theStylesheet);
    loadStyles();
}

QString styleDialog::returnValidName(const QString &name) const
{
    const DocumentModel *doc = currentDocumentModel();
    return doc ? validStyleName(doc->theStylesheet, name) : name;
}

// Going through instance(), these hooks open a palette when there is none, unlike those set by
// registerPalette.
void styleDialog::registerForwarders()
{
    compatibilityModule::setStyleDialogHooks(
        {[](const QString &name) { return styleDialog::instance()->returnValidName(name); },
         [] { styleDialog::instance()->sortStyles(); }});
}
