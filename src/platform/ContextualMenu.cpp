/*
 * Shows a tree of menu items as a temporary QMenu and returns the item picked, or takes the result
 * from a queue of prepared answers. Popup looks at the queue first, then refuses to open in test
 * mode, and only then builds and runs a real menu. The queue is shared by the whole process and is
 * used up in the order it was filled, so answers left over reach later calls unless clear is
 * called.
 */
#include "platform/ContextualMenu.h"

#include "platform/MenuItem.h"
#include "platform/Mnemonics.h"
#include "platform/ModalAnswers.h"

#include <deque>
#include <QHash>
#include <QMenu>

namespace {

std::deque<ContextualMenu::Answer> &answers()
{
    static std::deque<ContextualMenu::Answer> queue;
    return queue;
}

// Searches depth first: an item is tested before its own children, and these before its next
// sibling. Hidden and disabled items are found too.
MenuItem *findByText(MenuItem &menu, const QString &text)
{
    for (int i = 0; i < menu.Count(); ++i) {
        MenuItem *child = menu.Item(i);
        if (!child->isSeparator() && child->Text().compare(text, Qt::CaseInsensitive) == 0)
            return child;
        if (MenuItem *inside = findByText(*child, text))
            return inside;
    }
    return nullptr;
}

// The base item's own menu belongs to the menu-bar model; a plain menu built
// for this one showing keeps the chosen item out of command dispatch.
void fill(QMenu &menu, MenuItem &items, QHash<QAction *, MenuItem *> &chosen)
{
    // This loop must pass over the same items as the one below, because next walks through
    // lettered in step with it.
    QStringList texts;
    for (int i = 0; i < items.Count(); ++i) {
        if (items.Item(i)->Visible() && !items.Item(i)->isSeparator())
            texts.append(items.Item(i)->Text());
    }
    const QStringList lettered = Mnemonics::assign(texts);
    qsizetype next = 0;
    for (int i = 0; i < items.Count(); ++i) {
        MenuItem *item = items.Item(i);
        if (!item->Visible())
            continue;
        if (item->isSeparator()) {
            menu.addSeparator();
        } else if (item->Count() > 0) {
            QMenu *sub = menu.addMenu(lettered.at(next++));
            sub->setEnabled(item->Enabled());
            // An item with children is not entered in chosen, so only items without children can
            // be the result of a real menu.
            fill(*sub, *item, chosen);
        } else {
            QAction *action = menu.addAction(lettered.at(next++));
            action->setEnabled(item->Enabled());
            // An unchecked item is not made checkable either.
            action->setCheckable(item->Checked());
            action->setChecked(item->Checked());
            chosen.insert(action, item);
        }
    }
}

} // namespace

MenuItem *ContextualMenu::Popup(MenuItem &base, QWidget *parent, QPoint global)
{
    if (!answers().empty()) {
        // The answer leaves the queue before it runs, so it may itself push answers or open
        // another menu.
        const Answer answer = std::move(answers().front());
        answers().pop_front();
        return answer(base);
    }
    if (ModalAnswers::testMode())
        throw UnansweredModal("contextual menu shown with no answer queued");
    QMenu menu(parent);
    QHash<QAction *, MenuItem *> chosen;
    fill(menu, base, chosen);
    // A dismissed menu makes exec return null, which is not a key in chosen and so gives null.
    return chosen.value(menu.exec(global), nullptr);
}

void ContextualMenu::push(Answer answer)
{
    answers().push_back(std::move(answer));
}

void ContextualMenu::pushChoice(const QString &text)
{
    push([text](MenuItem &base) { return findByText(base, text); });
}

int ContextualMenu::pending()
{
    return int(answers().size());
}

void ContextualMenu::clear()
{
    answers().clear();
}
