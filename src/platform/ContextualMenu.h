#pragma once

#include <functional>
#include <QPoint>

class MenuItem;
class QWidget;

// A menu that a contextual click opens: the control's handler fills a base
// item, the person picks one of its items or none. While tests run the
// choice comes from a queue instead of a person.
class ContextualMenu
{
public:
    // The chosen item among base's descendants, or null when the menu was
    // dismissed. global is the click point on the screen.
    static MenuItem *Popup(MenuItem &base, QWidget *parent, QPoint global);

    // Tests: the next Popup calls answer with the filled base and returns
    // what it returns (null dismisses the menu).
    using Answer = std::function<MenuItem *(MenuItem &base)>;
    static void push(Answer answer);
    // Tests: the next Popup chooses the item with this text, ignoring case,
    // or dismisses the menu when there is none.
    static void pushChoice(const QString &text);
    static int pending();
    static void clear();
};
