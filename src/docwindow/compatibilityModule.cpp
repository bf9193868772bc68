/*
 * Sends the style dialog's name check and sorting to an installed hook or, without one, to the
 * current document's stylesheet.
 */
#include "docwindow/compatibilityModule.h"

#include "core/GlobalsModule.h"
#include "core/styleClass.h"
#include "docwindow/docWindow.h"

namespace compatibilityModule {
namespace {

StyleDialogHooks &hooks()
{
    static StyleDialogHooks current;
    return current;
}

} // namespace

QString styleDialogReturnValidName(const QString &name)
{
    if (hooks().returnValidName)
        return hooks().returnValidName(name);
    // With no current document the name comes back unchanged.
    return gCurrentDoc ? validStyleName(gCurrentDoc->theStylesheet, name) : name;
}

void styleDialogSortStyles()
{
    if (hooks().sortStyles) {
        hooks().sortStyles();
        return;
    }
    if (gCurrentDoc)
        sortStylesheet(gCurrentDoc->theStylesheet);
}

void setStyleDialogHooks(StyleDialogHooks given)
{
    // Replaces the whole set: a hook left empty in given falls back again.
    hooks() = std::move(given);
}

} // namespace compatibilityModule
