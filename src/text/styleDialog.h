#pragma once

#include "platform/Window.h"

#include <QString>

// The floating "Stylesheet Palette": the styles of the front document
// (gCurrentDoc), with the commands that create, edit, delete, import and
// apply them. Row r of its list is stylesheet element r + 1.
class styleDialog : public Window
{
    Q_OBJECT
public:
    styleDialog();
    ~styleDialog() override;

    // The one palette; referring to it makes and opens it when there is none.
    static styleDialog *instance();
    // Whether the palette exists, without making it.
    static bool exists();

    // ---- Palette window and information strip (text/styleDialog.cpp, text/styleDialog_info.cpp)
    // Refills the list from the front document's stylesheet.
    void loadStyles();
    // ---- end palette window

    // ---- Sorting and unique names (text/styleDialog_sort.cpp)
    // Sorts the front document's stylesheet by name, then refills the list.
    void sortStyles();
    // The name, or the first of name + " " + n that no style bears.
    QString returnValidName(const QString &name) const;
    // Lets the document readers reach the palette's sorting and naming
    // (compatibilityModule); the application does this once at start.
    static void registerForwarders();
    // ---- end sorting

    // ---- Style import (text/styleDialog_import.cpp)
    void importStyles();
    // ---- end import

    // ---- Commands (text/styleDialog_commands.cpp)
    // ---- end commands

private:
    // -- palette window
    // -- commands
};
