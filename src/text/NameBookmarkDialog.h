#pragma once

#include "docwindow/NameDialog.h"

// Asks for the name of a new bookmark. The caller puts the names in use
// into gSectionName, each followed by a TAB; OK hands back the typed name
// trimmed, Cancel the empty text. OK is refused for an empty name, one in
// use (letter case aside), and one holding ">" or a line end, which would end
// the code early and leave the rest of the name in the text.
class NameBookmarkDialog : public NameDialog
{
    Q_OBJECT
public:
    NameBookmarkDialog();

    // The shared dialog, made afresh when none is open: OK and Cancel close
    // it, so every showing starts with an empty field.
    static NameBookmarkDialog *instance();

    void NameEdit_TextChange() override;
};
