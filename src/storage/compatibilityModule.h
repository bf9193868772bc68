#pragma once

#include "core/styleClass.h"

#include <functional>
#include <QString>

// The style palette's sorting and naming, for the document readers, which
// may not reach the palette's room themselves. The palette registers itself
// here; until it has, the front document's stylesheet, which the caller
// gives, is sorted and checked directly, and no list is refilled.
namespace compatibilityModule {

// The palette's returnValidName(name) for the front document (gCurrentDoc),
// whose stylesheet is frontSheet.
QString styleDialogReturnValidName(const Stylesheet &frontSheet, const QString &name);
// The palette's sortStyles(): sorts the front document's stylesheet by name
// and refills the palette's list.
void styleDialogSortStyles(Stylesheet &frontSheet);

struct StyleDialogHooks
{
    std::function<QString(const QString &name)> returnValidName;
    std::function<void()> sortStyles;
};
// Replaces both hooks; empty hooks bring back the direct work.
void setStyleDialogHooks(StyleDialogHooks hooks);

} // namespace compatibilityModule
