#pragma once

#include "platform/Window.h"

#include <QString>

// The modal "Edit Style" editor of one style, handed over in gStyle; the
// names it must not take come in gDialogString, and Save or Cancel leaves
// gDialogReturn.
class editStyleDialog : public Window
{
    Q_OBJECT
public:
    editStyleDialog();
    ~editStyleDialog() override;

    // The shared editor, made afresh when none is open.
    static editStyleDialog *instance();

    // The key digits of the other styles, TAB-separated.
    QString fKeyList;
    // Fills the key popup with the digits fKeyList leaves free.
    void buildFkey();
};
