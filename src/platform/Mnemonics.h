#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

// Access letters: the underlined letter that chooses a menu item, or presses
// a button, from the keyboard. Every entry of a menu and every button of a
// dialog gets one of its own, as in desktop programs. In a text, "&" marks
// the letter and "&&" stands for a literal "&", so a name a user gave keeps
// its "&" doubled and never loses a character to a letter.
namespace Mnemonics {

// The letter that text marks, in upper case; a null QChar when it marks none.
QChar marked(const QString &text);

// The texts, in order, each of them marking its own letter where one is
// free: a letter a text marks already stays; the others take, in reading
// order, the first free initial of one of their words, else the first free
// letter or digit. A text with none free is left as it is. Letters are told
// apart without regard to case, and those in taken are not free.
QStringList assign(const QStringList &texts, QSet<QChar> taken = {});

// Gives the buttons of a window that show a text their own letters: those
// outside any tab page share the window with every page, so a page's
// buttons take letters that neither the window's nor each other's have.
// Run again, it gives the letters anew from the texts the program set.
void assignToButtons(QWidget *window);

// A button's text as the program set it, without the letter added to it.
QString givenText(const QWidget *button);

} // namespace Mnemonics
