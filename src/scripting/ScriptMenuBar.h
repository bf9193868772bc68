#pragma once

#include "platform/MenuBar.h"

#include <QStringList>

// The script editor's menu bar: File, Edit and Settings, nothing else. One
// instance serves every script window, each showing it in its own menu bar,
// so check marks, captions and the font list agree in all of them.
class ScriptMenuBar : public MenuBar
{
    Q_OBJECT
public:
    ScriptMenuBar();

    // The one instance, built on first use.
    static ScriptMenuBar &shared();

    // Gives the Font submenu one entry per family, the first in the
    // placeholder entry 0. Only the first call fills it, however few
    // families there are; later calls change nothing.
    void fillFontMenu(const QStringList &families);
    bool fontMenuFilled() const { return m_fontsFilled; }

private:
    void Untitled0();
    void Untitled1();
    void Untitled2();
    MenuItem *add(MenuItem *menu, const char *name, const char *text, const char *shortcut = "");

    bool m_fontsFilled = false;
};
