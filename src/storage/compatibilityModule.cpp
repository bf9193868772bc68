/*
 * Passes style sorting and name checks to the registered hooks, or does the work directly on the
 * given stylesheet when a hook is empty; the hooks sit in one static made on first use.
 */
#include "storage/compatibilityModule.h"

namespace compatibilityModule {
namespace {

StyleDialogHooks &hooks()
{
    static StyleDialogHooks current;
    return current;
}

} // namespace

QString styleDialogReturnValidName(const Stylesheet &frontSheet, const QString &name)
{
    if (hooks().returnValidName)
        return hooks().returnValidName(name);
    return validStyleName(frontSheet, name);
}

void styleDialogSortStyles(Stylesheet &frontSheet)
{
    if (hooks().sortStyles) {
        hooks().sortStyles();
        return;
    }
    sortStylesheet(frontSheet);
}

void setStyleDialogHooks(StyleDialogHooks given)
{
    hooks() = std::move(given);
}

} // namespace compatibilityModule
