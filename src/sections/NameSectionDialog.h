#pragma once

#include "docwindow/NameDialog.h"

#include <QStringList>

// Asks for the name of a new section or the new name of one. It knows
// nothing of documents: it refuses the names it is given in theSections and
// hands the confirmed name back in gSectionName, trimmed, or "" after Cancel.
class NameSectionDialog : public NameDialog
{
    Q_OBJECT
public:
    NameSectionDialog();

    // The shared dialog, built from its layout when none is open; OK and
    // Cancel close it, so each request starts from "Add Section" again.
    static NameSectionDialog *instance();

    // The names the entered name must not equal. Element 0 is always the
    // empty name, so a blank field can never be confirmed; callers shrink
    // the list back to it before appending theirs.
    QStringList theSections{QString()};

    // Proposes gSectionName, all of it selected.
    void init();

    void NameEdit_TextChange() override;
};
