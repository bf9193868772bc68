/*
 * Drives a toolbar in a real main window and compares what it shows and reports with fixed lists.
 * Fixture turns the toolbar's callbacks into strings, so one comparison covers which events came,
 * in what order and with which height. Tests with items add them before InitWithView and reach the
 * Qt widgets through widgetForAction. Mouse, pointer and tip events are sent straight to those
 * widgets.
 */
#include "platform/Toolbar.h"

#include "platform/Graphics.h"
#include "platform/MenuItem.h"
#include "platform/Picture.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {

// The window is declared before the toolbar, since members are built in that order and the
// toolbar's constructor takes the window.
struct Fixture
{
    Fixture() : toolbar(&window)
    {
        toolbar.onViewChanged = [this](int height) { events << QStringLiteral("view %1").arg(height); };
        // The flag prints as 1 or 0, so hiding at height 21 gives "hidden 1 21".
        toolbar.onToolbarHidden = [this](bool hidden, int height) {
            events << QStringLiteral("hidden %1 %2").arg(hidden).arg(height);
        };
    }
    QMainWindow window;
    Toolbar toolbar;
    QStringList events;
};

// Sends a press and a release at the widget's centre. sendEvent delivers at once, so the caller
// can check the outcome on its next line.
void click(QWidget *widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The release names the left button but lists no button as still held.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

TEST(Toolbar, ViewChangesSwitchStyleAndHeightAndReportTheHeight)
{
    Fixture f;
    f.toolbar.InitWithView(Toolbar::IconAndText);
    EXPECT_EQ(f.events, QStringList{"view 57"});

    struct Case
    {
        int view;
        int expectedView;
        Qt::ToolButtonStyle style;
        int height;
        bool raises;
    };
    // The rows run in sequence on one toolbar, so a refused mode must leave the one set by the row
    // before: 3 and -1 keep mode 2 at height 21 and raise nothing.
    const Case cases[] = {
        {1, 1, Qt::ToolButtonIconOnly, 41, true},      {2, 2, Qt::ToolButtonTextOnly, 21, true},
        {2, 2, Qt::ToolButtonTextOnly, 21, true}, // the same mode again still reports
        {3, 2, Qt::ToolButtonTextOnly, 21, false},     {-1, 2, Qt::ToolButtonTextOnly, 21, false},
        {0, 0, Qt::ToolButtonTextUnderIcon, 57, true},
    };
    for (const Case &c : cases) {
        f.events.clear();
        f.toolbar.ChangeView(c.view);
        EXPECT_EQ(f.toolbar.view(), c.expectedView) << c.view;
        EXPECT_EQ(f.toolbar.widget()->toolButtonStyle(), c.style) << c.view;
        EXPECT_EQ(f.toolbar.Height(), c.height) << c.view;
        EXPECT_EQ(f.toolbar.widget()->maximumHeight(), c.height) << c.view;
        EXPECT_EQ(f.events, c.raises ? QStringList{QStringLiteral("view %1").arg(c.height)} : QStringList{})
            << c.view;
    }
}

TEST(Toolbar, HiddenToolbarKeepsItsModeAndIgnoresViewChanges)
{
    Fixture f;
    f.toolbar.InitWithView(Toolbar::TextOnly);
    f.events.clear();

    f.toolbar.Hide(true);
    // While hidden, a view change is dropped without an event and is not saved up: text only is
    // still the mode after Hide(false).
    f.toolbar.ChangeView(Toolbar::IconOnly);
    f.toolbar.Hide(true);
    EXPECT_TRUE(f.toolbar.isHidden());
    // isHidden reads the widget's own flag; isVisible would be false here in any case, as the
    // window is never shown.
    EXPECT_TRUE(f.toolbar.widget()->isHidden());
    EXPECT_EQ(f.toolbar.view(), Toolbar::TextOnly);

    f.toolbar.Hide(false);
    EXPECT_FALSE(f.toolbar.widget()->isHidden());
    EXPECT_EQ(f.toolbar.widget()->toolButtonStyle(), Qt::ToolButtonTextOnly);
    // Every hide and show is reported, even one that changes nothing.
    EXPECT_EQ(f.events, (QStringList{"hidden 1 21", "hidden 1 21", "hidden 0 21"}));
}

TEST(Toolbar, ContextMenuOffersTheModesAndHiding)
{
    Fixture f;
    f.toolbar.InitWithView(Toolbar::IconOnly);
    f.events.clear();

    // The caller owns the menu, and entries holds pointers into it, so the menu must outlive their
    // use.
    std::unique_ptr<QMenu> menu = f.toolbar.makeContextMenu();
    const QList<QAction *> entries = menu->actions();
    QStringList texts;
    for (const QAction *entry : entries)
        texts << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    EXPECT_EQ(texts,
              (QStringList{"Icon and Text Mode", "Icon Only Mode", "Text Only Mode", "-", "Hide Toolbar"}));
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());
    EXPECT_FALSE(entries[2]->isChecked());

    // Index 3 is the separator, so 4 is the hiding entry. The mode changes first, which is why
    // hiding reports height 21 and not 41.
    entries[2]->trigger();
    entries[4]->trigger();
    EXPECT_EQ(f.toolbar.view(), Toolbar::TextOnly);
    EXPECT_TRUE(f.toolbar.isHidden());
    EXPECT_EQ(f.events, (QStringList{"view 21", "hidden 1 21"}));

    // A menu made while hidden changes no mode either.
    f.toolbar.makeContextMenu()->actions()[0]->trigger();
    EXPECT_EQ(f.toolbar.view(), Toolbar::TextOnly);
}

TEST(Toolbar, ItemsStandInItemIndexOrderWhateverTheOrderAdded)
{
    Fixture f;
    // Sorted by number these read Save 1, Open 2, Print 3, separator 4, Case 5, space 6.
    const struct
    {
        ToolbarItem::Kind kind;
        int itemIndex;
        const char *caption;
    } items[] = {
        {ToolbarItem::Kind::Button, 3, "Print"}, {ToolbarItem::Kind::Button, 1, "Save"},
        {ToolbarItem::Kind::Separator, 4, ""},   {ToolbarItem::Kind::MenuButton, 5, "Case"},
        {ToolbarItem::Kind::Button, 2, "Open"},  {ToolbarItem::Kind::FlexibleSpace, 6, ""},
    };
    for (const auto &made : items) {
        ToolbarItem *item = f.toolbar.AddItem(made.kind);
        item->setItemIndex(made.itemIndex);
        item->setCaption(made.caption);
    }
    f.toolbar.InitWithView(Toolbar::IconAndText);

    // Reads the actions afresh at each call. The flexible space has no text and shows up as an
    // empty string.
    auto shown = [&f] {
        QStringList captions;
        for (const QAction *action : f.toolbar.widget()->actions())
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return captions;
    };
    EXPECT_EQ(shown(), (QStringList{"Save", "Open", "Print", "-", "Case", ""}));

    // Renumbering after the toolbar is built moves the item.
    f.toolbar.Item(1)->setItemIndex(10);
    // Item counts from zero in the order added, so Item(1) is Save, whose 10 now puts it after the
    // space at 6, and Item(3) below is Case.
    EXPECT_EQ(shown(), (QStringList{"Open", "Print", "-", "Case", "", "Save"}));
    const auto *menuButton =
        qobject_cast<QToolButton *>(f.toolbar.widget()->widgetForAction(f.toolbar.Item(3)->action()));
    ASSERT_NE(menuButton, nullptr);
    EXPECT_EQ(menuButton->popupMode(), QToolButton::InstantPopup);
}

TEST(Toolbar, DisabledItemsDoNotFire)
{
    Fixture f;
    ToolbarItem *button = f.toolbar.AddItem(ToolbarItem::Kind::Button);
    ToolbarItem *menuButton = f.toolbar.AddItem(ToolbarItem::Kind::MenuButton);
    menuButton->setItemIndex(1);
    menuButton->Menu()->Append("", "Uppercase");
    menuButton->Menu()->Append("", "Lowercase");
    f.toolbar.InitWithView(Toolbar::IconAndText);
    f.window.show();

    QStringList fired;
    button->onAction = [&fired] { fired << "action"; };
    menuButton->onAction = [&fired] { fired << "menu button action"; };
    menuButton->onChange = [&fired](const QString &text, int position) {
        fired << QStringLiteral("%1 %2").arg(text).arg(position);
    };
    QWidget *buttonWidget = f.toolbar.widget()->widgetForAction(button->action());
    ASSERT_NE(buttonWidget, nullptr);

    click(buttonWidget);
    button->Push();
    menuButton->Choose(1);
    menuButton->Push();    // a menu button's face only opens its menu
    menuButton->Choose(2); // past the end
    // The two "action" entries are the click and Push. Choose counts from zero, so 1 is Lowercase
    // and 2 is out of range and ignored.
    EXPECT_EQ(fired, (QStringList{"action", "action", "Lowercase 1"}));

    fired.clear();
    // The same routes are tried again: a mouse click, Push and Choose, each of which has to
    // respect the disabled state.
    button->setEnabled(false);
    menuButton->setEnabled(false);
    click(buttonWidget);
    button->Push();
    menuButton->Choose(0);
    EXPECT_TRUE(fired.isEmpty()) << fired.join(", ").toStdString();
}

TEST(Toolbar, LongMenuButtonListsAndReportsEveryEntry)
{
    Fixture f;
    ToolbarItem *menuButton = f.toolbar.AddItem(ToolbarItem::Kind::MenuButton);
    for (int i = 0; i < 2000; ++i)
        menuButton->Menu()->Append("", QStringLiteral("Entry %1 \U0001F4DD").arg(i));
    f.toolbar.InitWithView(Toolbar::IconAndText);
    f.window.show();
    QStringList fired;
    menuButton->onChange = [&fired](const QString &text, int position) {
        fired << QStringLiteral("%1 at %2").arg(text).arg(position);
    };

    // Changed and chosen before its menu ever opened, then from the opened menu.
    menuButton->Menu()->Remove(0);
    // After the removal Entry n stands at position n - 1, so position 1500 holds Entry 1501, and
    // the last of the 1999, at 1998, is Entry 1999.
    menuButton->Choose(1500);
    QMenu *menu = menuButton->Menu()->menu();
    // Raising aboutToShow by hand takes the place of opening the menu, with no popup on screen.
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1999);
    EXPECT_EQ(menu->actions().at(1998)->text(), "Entry 1999 \U0001F4DD");
    menu->actions().at(1000)->trigger();
    EXPECT_EQ(fired, (QStringList{"Entry 1501 \U0001F4DD at 1500", "Entry 1001 \U0001F4DD at 1000"}));
}

TEST(Toolbar, PointerAndHelpTagsReachTheItem)
{
    Fixture f;
    ToolbarItem *save = f.toolbar.AddItem(ToolbarItem::Kind::Button);
    save->setCaption("Save");
    save->setHelpTag("Save the document");
    ToolbarItem *open = f.toolbar.AddItem(ToolbarItem::Kind::Button);
    open->setCaption("Open");
    f.toolbar.InitWithView(Toolbar::IconAndText);

    QStringList trace;
    save->onMouseEnter = [&trace] { trace << "enter save"; };
    save->onMouseExit = [&trace] { trace << "exit save"; };
    QWidget *widget = f.toolbar.widget()->widgetForAction(save->action());
    ASSERT_NE(widget, nullptr);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &enter);
    QApplication::sendEvent(widget, &leave);
    EXPECT_EQ(trace, (QStringList{"enter save", "exit save"}));

    // An item without a tag shows no tip rather than its caption.
    auto tipOf = [](QWidget *target) {
        QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), target->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(target, &tip);
        return QToolTip::text();
    };
    f.window.show();
    // Qt falls back on an action's text for its tip, which must not happen here. The untagged item
    // goes first, as a tip left showing from the other would still be read by QToolTip::text.
    EXPECT_EQ(tipOf(f.toolbar.widget()->widgetForAction(open->action())), "");
    EXPECT_EQ(tipOf(widget), "Save the document");
    // The tip belongs to the whole application, so it is taken down before other tests run.
    QToolTip::hideText();
}

TEST(Toolbar, IconMaskShowsBlackAndHidesWhite)
{
    Fixture f;
    ToolbarItem *item = f.toolbar.AddItem(ToolbarItem::Kind::Button);
    auto icon = std::make_shared<Picture>(32, 32);
    icon->Graphics()->setForeColor(Color::FromInteger(0xFF0000));
    icon->Graphics()->FillRect(0, 0, 32, 32);
    auto mask = std::make_shared<Picture>(32, 32); // white: hides everything
    mask->Graphics()->setForeColor(Color::FromInteger(0x000000));
    mask->Graphics()->FillRect(0, 0, 16, 32); // the left half shows
    item->setIcon(icon);
    item->setIconMask(mask);

    const QImage drawn =
        item->action()->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    // The size is settled before any pixel is read, so that x 4 falls in the black half of the
    // mask, 0 to 15, and x 28 in the white half, which stays transparent.
    ASSERT_EQ(drawn.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(drawn.pixel(4, 16)), 255);
    EXPECT_EQ(qRed(drawn.pixel(4, 16)), 255);
    EXPECT_EQ(qAlpha(drawn.pixel(28, 16)), 0);
}

} // namespace
