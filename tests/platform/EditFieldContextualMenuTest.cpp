/*
 * Checks how an EditField builds and shows its contextual menu and reports the item chosen. No
 * real menu is opened: answers are queued in ContextualMenu beforehand, and a menu that would be
 * shown takes one from the queue. An answer still pending after a click therefore proves that no
 * menu came up.
 */
#include "platform/ContextualMenu.h"
#include "platform/EditField.h"
#include "platform/MenuItem.h"
#include "platform/ModalAnswers.h"

#include <gtest/gtest.h>
#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QWidget>

namespace {

class EditFieldContextualMenu : public ::testing::Test
{
protected:
    // The queue of answers is shared by all tests, so an unused one would answer a menu in a later
    // test.
    void TearDown() override { ContextualMenu::clear(); }

    // A right click on the field's text, as the desktop delivers it.
    void rightClick()
    {
        // A scroll area receives the mouse's context menu events through its viewport, so the
        // event is sent there.
        QWidget *viewport = static_cast<QAbstractScrollArea *>(field.widget())->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 4), viewport->mapToGlobal(QPoint(3, 4)));
        QCoreApplication::sendEvent(viewport, &event);
    }

    QWidget parent;
    // Declared after parent so that it is destroyed first, while the parent widget still exists.
    EditField field{&parent};
};

TEST_F(EditFieldContextualMenu, EachClickBuildsTheMenuAfreshAndHandsBackTheChoice)
{
    int builds = 0;
    QString chosen;
    field.onConstructContextualMenu = [&builds](MenuItem &base, int x, int y) {
        EXPECT_EQ(base.Count(), 0) << "every menu starts empty";
        EXPECT_EQ(QPoint(x, y), QPoint(3, 4)) << "field coordinates";
        ++builds;
        base.Append(QString(), "One");
        base.AppendSeparator();
        base.Append(QString(), "Two")->setTag(2);
        return false;
    };
    field.onContextualMenuAction = [&chosen](MenuItem &item) {
        chosen = item.Text() + "/" + item.Tag().toString();
        return false;
    };

    ContextualMenu::pushChoice("Two");
    rightClick();
    EXPECT_EQ(chosen, "Two/2");

    chosen.clear();
    // Returning null stands for a menu closed without a choice.
    ContextualMenu::push([](MenuItem &) { return nullptr; });
    rightClick();
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(chosen.isEmpty()) << "a dismissed menu chooses nothing";
}

TEST_F(EditFieldContextualMenu, AnEmptyMenuNeverOpens)
{
    bool acted = false;
    // Returns true but adds nothing. The first test returned false and still got its menu, so it
    // is the items that count, not this result.
    field.onConstructContextualMenu = [](MenuItem &, int, int) { return true; };
    field.onContextualMenuAction = [&acted](MenuItem &) { return acted = true; };
    ContextualMenu::pushChoice("anything");
    rightClick();
    field.contextualClick(0, 0);
    EXPECT_EQ(ContextualMenu::pending(), 1) << "no menu was shown";
    EXPECT_FALSE(acted);
}

TEST_F(EditFieldContextualMenu, AFieldWithoutHandlersLeavesTheMenuToTheDesktop)
{
    ContextualMenu::pushChoice("anything");
    field.contextualClick(0, 0);
    EXPECT_EQ(ContextualMenu::pending(), 1);
}

} // namespace
