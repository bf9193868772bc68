/*
 * Builds a small menu model for each test, a File menu with one Save item, and drives it by
 * dispatch, invoke, key events and Qt's menu signals. Handlers and enabling rules append their
 * name to a trace, so a test checks both who was asked and in which order; the bool that a handler
 * returns decides whether the command goes on to the next one. The Qt side is checked through each
 * item's QAction, which has to agree with the model in flags, text and position. Tests add their
 * items behind the Save item that SetUp made, and anything bound to the application stays bound
 * until the test ends.
 */
#include "FrameworkFixture.h"

#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Owns the application for one test. The file and save pointers lead into its menu tree without
// owning anything, so they are good only between SetUp and TearDown.
class MenuBarTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the application exists, and TearDown goes the other
        // way round.
        FrameworkTest::SetUp();
        app = std::make_unique<TestApp>();
        file = app->MenuBar()->Append("FileMenu", "&File");
        save = file->Append("FileSave", "&Save", "S");
    }
    void TearDown() override
    {
        app.reset();
        FrameworkTest::TearDown();
    }

    // Delivers one key press synchronously, so its effects can be checked on the next line. The
    // event may live on the stack because sendEvent, unlike postEvent, takes no ownership of it.
    // No release follows.
    static void pressKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
    }

    std::unique_ptr<TestApp> app;
    MenuItem *file = nullptr;
    MenuItem *save = nullptr;
};

// A handler that returns false passes the command on, one that returns true ends it. With both
// flags false the trace runs front, app, item; with windowHandles true it stops after front.
TEST_F(MenuBarTest, CommandGoesToTheFrontWindowThenTheApplicationThenTheItem)
{
    struct Case
    {
        bool windowHandles;
        bool appHandles;
        QStringList expected;
    };
    const Case cases[] = {
        {true, true, {"front"}},
        {false, true, {"front", "app"}},
        {false, false, {"front", "app", "item"}},
    };
    for (const Case &c : cases) {
        QStringList trace;
        // The windows are new in each round but the application is not, so its handler and save's
        // onAction are set again each time: those of the round before refer to a trace that is
        // gone.
        TracingWindow back("back"), front("front");
        // The comma expression appends to the trace and then yields true as the handler's result.
        // The other handlers here use the same form.
        back.bindMenuHandler("FileSave", [&](int) { return trace << "back", true; });
        front.bindMenuHandler("FileSave", [&](int) { return trace << "front", c.windowHandles; });
        // Bound in another case than the item's name: names match ignoring case.
        app->MenuBar()->bindHandler("filesave", [&](int) { return trace << "app", c.appHandles; });
        save->onAction = [&] { return trace << "item", true; };
        // The window shown last is the front one. The back window would accept the command, yet
        // its name is in no expected trace: a command refused in front skips the windows behind
        // it.
        back.Show();
        front.Show();

        // True in the last case too, where both handlers refuse and only the item's own action
        // accepts.
        EXPECT_TRUE(app->MenuBar()->invoke(save));
        EXPECT_EQ(trace, c.expected) << "window handles " << c.windowHandles << ", app " << c.appHandles;
    }
}

// Both the application and the document would accept the command, so an empty trace shows that the
// modal dialog held it back, although the dialog has no handler of its own at first.
TEST_F(MenuBarTest, ModalWindowKeepsCommandsFromTheRestOfTheProgram)
{
    QStringList trace;
    app->MenuBar()->bindHandler("FileSave", [&](int) { return trace << "app", true; });
    TracingWindow document("document");
    document.bindMenuHandler("FileSave", [&](int) { return trace << "document", true; });
    document.Show();
    TracingWindow dialog("dialog", Window::Kind::MovableModal);
    // The pushed function plays the user while ShowModal runs: it sends the command with the
    // dialog in front, then hides the dialog to end the modal state.
    ModalAnswers::push([&](Window &w) {
        app->MenuBar()->dispatch("FileSave");
        w.Hide();
    });
    dialog.ShowModal();
    EXPECT_TRUE(trace.isEmpty()) << trace.join(", ").toStdString();

    // The second showing uses the same dialog, now with a handler. The trace was still empty, so
    // the single entry expected at the end comes from this round.
    dialog.bindMenuHandler("FileSave", [&](int) { return trace << "dialog", true; });
    ModalAnswers::push([&](Window &w) {
        app->MenuBar()->dispatch("FileSave");
        w.Hide();
    });
    dialog.ShowModal();
    EXPECT_EQ(trace, QStringList{"dialog"});
}

TEST_F(MenuBarTest, FocusedControlHandlesBeforeItsWindow)
{
    QStringList trace;
    TracingWindow window("window");
    auto *field = new QLineEdit(window.contentWidget());
    window.bindMenuHandler("EditCopy", [&](int) { return trace << "window", true; });
    // The same name is bound twice in one window, once for the window and once for the field.
    // Focus alone decides which is asked first.
    window.bindControlMenuHandler(field, "EditCopy", [&](int) { return trace << "field", true; });
    window.Show();
    // Activation arrives from the window system some time after Show, and a widget becomes
    // QApplication::focusWidget only in the active window. Without the wait the focus check below
    // could fail by timing alone.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window.widget(); }));
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);

    app->MenuBar()->dispatch("EditCopy");
    // With no control focused the second dispatch goes straight to the window, so the two
    // dispatches leave "field" and then "window".
    field->clearFocus();
    app->MenuBar()->dispatch("EditCopy");
    EXPECT_EQ(trace, (QStringList{"field", "window"}));
}

// Three handlers compete for one command: the one the field carries itself, the one the window
// bound for the field, and the window's own. Each false passes the command one step on, so the
// last case lists all three.
TEST_F(MenuBarTest, ATextFieldsOwnHandlersComeBeforeThoseBoundForIt)
{
    struct Case
    {
        bool fieldHandles;
        bool bindingHandles;
        QStringList expected;
    };
    const Case cases[] = {
        {true, true, {"field"}},
        {false, true, {"field", "binding"}},
        {false, false, {"field", "binding", "window"}},
    };
    for (const Case &c : cases) {
        QStringList trace;
        TracingWindow window("window");
        EditField field(window.contentWidget());
        window.bindMenuHandler("EditCopy", [&](int) { return trace << "window", true; });
        window.bindControlMenuHandler(field.widget(), "EditCopy",
                                      [&](int) { return trace << "binding", c.bindingHandles; });
        field.AddMenuHandler("editcopy", [&](int) { return trace << "field", c.fieldHandles; });
        // This rule is in no expected trace: where the field has its own onEnableMenuItems, that
        // one runs in place of the rule bound for it. Handlers differ, as there both may get their
        // turn.
        window.setControlEnableMenuItems(field.widget(), [&] { trace << "binding rule"; });
        field.onEnableMenuItems = [&] { trace << "field rule"; };
        window.enableRule = [&] { trace << "window rule"; };
        window.Show();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window.widget(); }));
        field.SetFocus();
        ASSERT_EQ(QApplication::focusWidget(), field.widget());
        // Asking runs no handler: the trace checked after the dispatch holds only what the
        // dispatch itself added.
        EXPECT_TRUE(window.focusedControlHandles("EditCopy"));
        EXPECT_FALSE(window.focusedControlHandles("FileSave"));

        app->MenuBar()->dispatch("EditCopy");
        EXPECT_EQ(trace, c.expected);
        // Emptied so that the second comparison sees the rules alone, in their order from the
        // focused field out to the window.
        trace.clear();
        app->MenuBar()->EnableMenuItems();
        EXPECT_EQ(trace, QStringList({"field rule", "window rule"}));
    }
}

// An item without auto-enable starts each update switched off, and a rule has to switch it on. The
// key therefore fires only where one of the two rules does so; with neither, the trace ends after
// "app rule".
TEST_F(MenuBarTest, EnablingRunsBeforeACommandKeyFires)
{
    struct Case
    {
        bool appEnables;
        bool windowEnables;
        QStringList expected;
    };
    const Case cases[] = {
        {false, false, {"window rule", "app rule"}},
        {true, false, {"window rule", "app rule", "saved"}},
        {false, true, {"window rule", "app rule", "saved"}},
    };
    save->setAutoEnable(false);
    for (const Case &c : cases) {
        QStringList trace;
        TracingWindow window("doc");
        // Reaches the item by name, as a window that holds no pointer to it would; the
        // application's rule uses the pointer. Both must lead to the same item.
        window.enableRule = [&] {
            trace << "window rule";
            if (c.windowEnables)
                app->MenuBar()->Lookup("FileSave")->setEnabled(true);
        };
        // Set anew in each round, because the application outlives the trace and the case that the
        // rule refers to.
        app->enableRule = [&] {
            trace << "app rule";
            if (c.appEnables)
                save->setEnabled(true);
        };
        // Enabled from an earlier showing of the menu: the key must not trust it.
        save->setEnabled(true);
        window.bindMenuHandler("FileSave", [&](int) { return trace << "saved", true; });
        window.Show();

        pressKey(window.widget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(trace, c.expected) << "app enables " << c.appEnables << ", window " << c.windowEnables;
        // A disabled command leaves the key to the window.
        EXPECT_EQ(window.keys.size(), c.expected.contains("saved") ? 0 : 1);
    }
}

TEST_F(MenuBarTest, CommandKeyFromAFocusedFieldIsTakenOnce)
{
    // The field sits inside the window, so one press could be handled at the field and again at
    // the window. Counting tells these apart: two presses must give 2, where double handling would
    // give 4.
    int saves = 0;
    TracingWindow window("doc");
    auto *field = new QLineEdit(window.contentWidget());
    window.bindMenuHandler("FileSave", [&](int) { return ++saves, true; });
    window.Show();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window.widget(); }));
    field->setFocus();

    pressKey(field, Qt::Key_S, Qt::ControlModifier);
    pressKey(field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(field->text().isEmpty());
}

// An update first gives each item its starting state, on with auto-enable and off without, and
// then runs the rules. Save is switched off by hand and still ends on; close has no rule to switch
// it on and ends off.
TEST_F(MenuBarTest, AutoEnableDecidesTheStateBeforeTheRules)
{
    MenuItem *close = file->Append("FileClose", "&Close", "W");
    close->setAutoEnable(false);
    save->setEnabled(false);
    int rulesRun = 0;
    app->enableRule = [&] { ++rulesRun; };

    app->EnableMenuItems();
    EXPECT_TRUE(save->Enabled());
    EXPECT_FALSE(close->Enabled());
    EXPECT_FALSE(close->action()->isEnabled()) << "the Qt menu shows the model's state";
    EXPECT_EQ(rulesRun, 1);

    // Opening a menu brings it up to date.
    emit file->menu()->aboutToShow();
    EXPECT_EQ(rulesRun, 2);
}

// Items that share a name and carry an index form an array. The menu starts as placeholder,
// separator, Clear Menu; two clones make it placeholder 0, first 1, second 2, separator, Clear
// Menu, five entries in all.
TEST_F(MenuBarTest, ItemArrayGrowsAfterItsLastElementAndShrinksOnClose)
{
    MenuItem *recent = file->Append("FileRecent", "Open &Recent");
    MenuItem *placeholder = recent->Append("RecentItem", "No Recent Items");
    placeholder->setIndex(0);
    placeholder->setExtraShortcut("F2");
    recent->AppendSeparator();
    recent->Append("RecentClear", "Clear Menu");

    // The array is found by name in any case. A new element gets the highest index plus one and
    // copies the placeholder's text, but not its extra shortcut.
    MenuItem *first = app->MenuBar()->InstallClone("RecentItem");
    MenuItem *second = app->MenuBar()->InstallClone("recentitem");
    second->setText("chapter.qvx");
    EXPECT_EQ(first->Index(), 1);
    EXPECT_EQ(second->Index(), 2);
    EXPECT_EQ(first->Text(), "No Recent Items");
    EXPECT_FALSE(first->AutoEnable());
    EXPECT_TRUE(first->extraKeySequence().isEmpty()) << "elements take no key of the placeholder";
    EXPECT_EQ(recent->indexOf(second), 2) << "after the array, before the separator";
    EXPECT_EQ(recent->menu()->actions().indexOf(second->action()), 2);
    EXPECT_EQ(app->MenuBar()->Lookup("RecentItem", 2), second);

    QList<int> handled;
    // One handler serves the whole array and is told the element by its index, here 2.
    app->MenuBar()->bindHandler("RecentItem", [&](int index) { return handled << index, true; });
    second->setAutoEnable(true);
    app->MenuBar()->invoke(second);
    EXPECT_EQ(handled, QList<int>{2});

    // Closing the element with index 1 leaves 0 and 2. The next clone gets 3, not the gap at 1, so
    // an index still in use is never given twice.
    first->Close();
    EXPECT_EQ(recent->Count(), 4);
    EXPECT_FALSE(recent->menu()->actions().contains(first->action()));
    EXPECT_EQ(app->MenuBar()->InstallClone("RecentItem")->Index(), 3);
    EXPECT_THROW(app->MenuBar()->InstallClone("NoSuchArray"), NilObjectException);
}

TEST_F(MenuBarTest, LongItemArraysKeepTheirOrderAndIndexesAndOpenComplete)
{
    // Two arrays in one menu, each long enough that the menu takes its
    // actions only as it opens, grown in turns and changed in between.
    MenuItem *lists = file->Append("FileLists", "Lists");
    lists->Append("GlossaryItem", "No glossary items")->setIndex(0);
    lists->AppendSeparator();
    lists->Append("MarkItem", "No bookmarks")->setIndex(0);
    lists->Append("ListsEdit", "Edit Lists...");
    // The text is built from the element's own name and index, so a later check of the text shows
    // which element sits at a place. The emoji makes the text leave the basic plane, where one
    // character takes two QChars.
    const auto install = [this](const QString &array, int count) {
        for (int i = 0; i < count; ++i) {
            MenuItem *element = app->MenuBar()->InstallClone(array);
            element->setText(QStringLiteral("%1 %2 \U0001F4D6").arg(element->Name()).arg(element->Index()));
        }
    };
    install("GlossaryItem", 600);
    install("MarkItem", 300);
    // Asked for in lower case, yet the elements must carry the array's own spelling: element 1000
    // comes from this batch and reads "GlossaryItem 1000".
    install("glossaryitem", 400);
    install("MarkItem", 300);
    // Glossary elements take places 0 to g, the separator g + 1, the marks g + 2 to g + 2 + m, and
    // Edit Lists comes last, so the count is g + m + 4. For 1000 and 600 that is 1604. A failed
    // ASSERT leaves only this lambda, and the test goes on.
    const auto expectArrays = [lists](int glossary, int marks) {
        ASSERT_EQ(lists->Count(), glossary + marks + 4);
        EXPECT_TRUE(lists->Item(glossary + 1)->isSeparator());
        EXPECT_EQ(lists->Item(lists->Count() - 1)->Name(), "ListsEdit");
        for (int i = 1; i <= glossary; ++i)
            EXPECT_EQ(lists->Item(i)->Name(), "GlossaryItem") << i;
        for (int i = 0; i <= marks; ++i)
            EXPECT_EQ(lists->Item(glossary + 2 + i)->Name(), "MarkItem") << i;
    };
    expectArrays(1000, 600);
    EXPECT_EQ(lists->Item(1000)->Index(), 1000);
    EXPECT_EQ(lists->Item(1000)->Text(), "GlossaryItem 1000 \U0001F4D6");
    EXPECT_EQ(app->MenuBar()->Lookup("MarkItem", 600)->Text(), "MarkItem 600 \U0001F4D6");

    // Changes made other than by growing the array are seen by the next element.
    lists->Item(500)->Close();
    lists->Item(7)->setIndex(5000);
    EXPECT_EQ(app->MenuBar()->InstallClone("GlossaryItem")->Index(), 5001);
    // The second entry from the end is the mark with index 600. Without it the highest is 599, and
    // the next mark gets 600 again.
    lists->Remove(lists->Count() - 2);
    // The inserted element repeats index 0 and stands inside the array, pushing everything behind
    // it down by one. The next mark must still land at the end of its own array.
    lists->Insert(1, std::make_unique<MenuItem>("GlossaryItem", "First again"));
    lists->Item(1)->setIndex(0);
    EXPECT_EQ(app->MenuBar()->InstallClone("MarkItem")->Index(), 600);
    expectArrays(1001, 600);

    // Opens the menu and compares its whole action list with the model, place by place and
    // separators included, so a missing, doubled or misplaced action fails.
    const auto expectShown = [lists](const char *when) {
        emit lists->menu()->aboutToShow();
        QList<QAction *> actions;
        for (int i = 0; i < lists->Count(); ++i)
            actions.append(lists->Item(i)->action());
        EXPECT_EQ(lists->menu()->actions(), actions) << when;
    };
    expectShown("first opening");
    // From here the array grows and shrinks after the menu has been opened once, so the changes
    // meet actions already in place.
    install("GlossaryItem", 300);
    lists->Item(3)->Close();
    lists->Item(lists->Count() - 3)->Close();
    expectShown("after more changes");

    // An element far down the menu takes its command and its flags.
    QList<int> handled;
    app->MenuBar()->bindHandler("GlossaryItem", [&](int index) { return handled << index, true; });
    // Place and index differ here. The last clone before these 300 stood at place 1001 with index
    // 5001, and closing item 3 moved it to 1000; place 1200 therefore holds index 5201.
    MenuItem *far = lists->Item(1200);
    // QAction::trigger does nothing on a disabled action, so the element has to be enabled before
    // its command can be tried.
    far->setEnabled(true);
    far->setCommandKey("Option-7");
    EXPECT_TRUE(far->action()->isEnabled());
    EXPECT_TRUE(far->action()->text().endsWith(far->keySequence().toString(QKeySequence::NativeText)));
    far->action()->trigger();
    EXPECT_EQ(handled, QList<int>{far->Index()});
}

TEST_F(MenuBarTest, CommandKeysReadAsTheDesktopKeys)
{
    struct Case
    {
        QString text;
        // Whether the command key is implied. With true, "S" alone means Ctrl+S; with false, Ctrl
        // has to be spelt out as "Cmd", which is why "F1" stays a bare key.
        bool commandHeld;
        QKeySequence expected;
    };
    // Both "-" and "+" separate the parts, but the last character may itself be the key: "Cmd+-"
    // is Ctrl and minus. Empty text gives no shortcut, even where the command key is implied.
    const Case cases[] = {
        {"S", true, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"Shift-S", true, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"Option-1", true, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1)},
        {"Cmd+Shift+Z", false, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"Cmd+'", false, QKeySequence(Qt::CTRL | Qt::Key_Apostrophe)},
        {"Cmd+-", false, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"Cmd+Option+[", false, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_BracketLeft)},
        {"F1", false, QKeySequence(Qt::Key_F1)},
        {"", true, QKeySequence()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MenuItem::parseKey(c.text, c.commandHeld), c.expected) << c.text.toStdString();
}

TEST_F(MenuBarTest, KeyEventFindsOnlyReachableItems)
{
    MenuItem *help = file->Append("HelpWhat", "Help", "?");
    MenuItem *hidden = file->Append("FileHidden", "Hidden", "H");
    hidden->setVisible(false);
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        MenuItem *expected;
    };
    // Shift counts for a letter, so Ctrl+Shift+S does not reach save. For "?" it is part of typing
    // the sign, and the item is found although its shortcut names no Shift.
    const Case cases[] = {
        {Qt::Key_S, Qt::ControlModifier, save},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, nullptr},
        {Qt::Key_S, Qt::NoModifier, nullptr},
        {Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier, help},
        {Qt::Key_H, Qt::ControlModifier, nullptr},
    };
    for (const Case &c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(app->MenuBar()->itemForKey(event), c.expected) << "key " << c.key;
    }
    // Save itself is still visible; hiding the menu above it is enough to put it out of reach.
    file->setVisible(false);
    EXPECT_EQ(app->MenuBar()->itemForKey(QKeyEvent(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier)),
              nullptr);
}

TEST_F(MenuBarTest, ChordAsPressedWinsAndShiftedPunctuationMeetsTheKeyUnderIt)
{
    // The chords without Shift come first, where a lookup that let Shift go
    // too early would stop.
    const auto keyed = [this](const QString &name, const QString &shortcut) {
        MenuItem *item = file->Append(name, name);
        item->setKeyboardShortcut(shortcut);
        return item;
    };
    MenuItem *prefs = keyed("Prefs", "Cmd+,");
    MenuItem *docPrefs = keyed("DocPrefs", "Cmd+Shift+,");
    MenuItem *cycle = keyed("Cycle", "Cmd+`");
    MenuItem *twiddle = keyed("Twiddle", "Cmd+Shift+`");
    MenuItem *indent = keyed("Indent", "Cmd+]");
    MenuItem *help = keyed("Help", "Cmd+?");
    help->setExtraShortcut("F1");
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        MenuItem *expected;
    };
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Ctrl+Shift with "<" is the shifted comma and must find docPrefs, not prefs. Shift is let go
    // only when no item has the chord with it, as for "]". Ctrl and Alt are never let go:
    // Ctrl+Alt+comma and Ctrl+F1 find nothing.
    const Case cases[] = {
        {Qt::Key_Comma, Qt::ControlModifier, prefs},
        {Qt::Key_Comma, ctrlShift, docPrefs},
        {Qt::Key_Less, ctrlShift, docPrefs},
        {Qt::Key_QuoteLeft, Qt::ControlModifier, cycle},
        {Qt::Key_AsciiTilde, ctrlShift, twiddle},
        {Qt::Key_QuoteLeft, ctrlShift, twiddle},
        // No item has these with Shift: a layout that needs Shift for "]" still reaches Indent.
        {Qt::Key_BracketRight, ctrlShift, indent},
        {Qt::Key_BraceRight, ctrlShift, indent},
        {Qt::Key_Question, ctrlShift, help},
        {Qt::Key_Slash, ctrlShift, help},
        {Qt::Key_F1, Qt::NoModifier, help},
        {Qt::Key_Comma, Qt::ControlModifier | Qt::AltModifier, nullptr},
        {Qt::Key_F1, Qt::ControlModifier, nullptr},
    };
    for (const Case &c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(app->MenuBar()->itemForKey(event), c.expected) << "key " << c.key << " " << c.modifiers;
    }

    // The exact item, disabled, leaves the key alone rather than run the other.
    QStringList ran;
    app->MenuBar()->bindHandler("Prefs", [&](int) { return ran << "prefs", true; });
    app->MenuBar()->bindHandler("DocPrefs", [&](int) { return ran << "docPrefs", true; });
    // With auto-enable off and no rule to enable it, docPrefs is disabled when the key arrives. A
    // false result with neither handler run shows that the search did not fall back to prefs.
    docPrefs->setAutoEnable(false);
    EXPECT_FALSE(app->MenuBar()->handleKeyPress(QKeyEvent(QEvent::KeyPress, Qt::Key_Less, ctrlShift)));
    EXPECT_TRUE(ran.isEmpty()) << ran.join(", ").toStdString();
}

TEST_F(MenuBarTest, BoundNamesAreKnownInAnyCase)
{
    TracingWindow window("doc");
    auto *field = new QLineEdit(window.contentWidget());
    app->MenuBar()->bindHandler("FileSave", [](int) { return true; });
    window.bindMenuHandler("EditCopy", [](int) { return true; });
    window.bindControlMenuHandler(field, "EditPaste", [](int) { return true; });
    struct Case
    {
        const char *name;
        bool application;
        bool window;
    };
    // Each object answers for its own bindings only: the window does not report the application's
    // FileSave, nor the application the window's EditCopy.
    const Case cases[] = {
        {"FileSave", true, false},   {"FILESAVE", true, false},
        {"editcopy", false, true},   {"EditPaste", false, false}, // the control's, not the window's
        {"FileClose", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(app->MenuBar()->hasHandler(c.name), c.application) << c.name;
        EXPECT_EQ(window.hasMenuHandler(c.name), c.window) << c.name;
    }
}

TEST_F(MenuBarTest, SeparatorShowsALineWithoutText)
{
    // Styles draw a separator's text as a heading, so the model's "-" must
    // not reach the menu.
    MenuItem *appended = file->AppendSeparator();
    // An item can become a separator in three ways: appended as one, made with the text "-", or
    // renamed to it. This one also has a command key, which must not show up in the action's text
    // either.
    MenuItem *madeByText = file->Append("Line", "-", "L");
    MenuItem *turnedIntoOne = file->Append("Later", "Later");
    turnedIntoOne->setText("-");
    for (MenuItem *item : {appended, madeByText, turnedIntoOne}) {
        EXPECT_TRUE(item->isSeparator());
        EXPECT_TRUE(item->action()->isSeparator());
        EXPECT_EQ(item->action()->text(), QString());
    }
    // Turning into a separator can be undone: a real text brings back an ordinary entry.
    turnedIntoOne->setText("Back");
    EXPECT_FALSE(turnedIntoOne->action()->isSeparator());
    EXPECT_EQ(turnedIntoOne->action()->text(), "Back");
}

TEST_F(MenuBarTest, EveryDocumentWindowShowsTheOneModel)
{
    TracingWindow first("first"), second("second");
    TracingWindow palette("palette", Window::Kind::FloatingPalette);
    // Appended after the windows were made, so their menu bars have to follow the model as it
    // changes. Comparing QAction pointers shows that the windows share the same actions rather
    // than copies.
    MenuItem *edit = app->MenuBar()->Append("EditMenu", "&Edit");
    for (TracingWindow *w : {&first, &second})
        EXPECT_EQ(w->mainWindow()->menuBar()->actions(), (QList<QAction *>{file->action(), edit->action()}));
    EXPECT_EQ(palette.mainWindow(), nullptr);

    // Takes the whole File menu out of the model, so file and save are not used from here on.
    app->MenuBar()->Remove(0);
    for (TracingWindow *w : {&first, &second})
        EXPECT_EQ(w->mainWindow()->menuBar()->actions(), QList<QAction *>{edit->action()});
}

TEST_F(MenuBarTest, AltThatOpensAMenuFromTheKeyboardIsNoOption)
{
    MenuItem *help = app->MenuBar()->Append("HelpMenu", "&Help");
    help->Append("HelpManual", "Manual");
    TracingWindow window("doc");
    auto *field = new QLineEdit(window.contentWidget());
    window.Show();
    window.widget()->activateWindow();
    field->setFocus();
    QApplication::processEvents();
    // Without focus in the field the key case could not be carried out, so the test is skipped
    // instead of failing for the platform's sake.
    if (QApplication::focusWidget() != field)
        GTEST_SKIP() << "no keyboard focus under this platform";
    QMenuBar *bar = window.mainWindow()->menuBar();
    struct Case
    {
        const char *what;
        bool byMouse;
        Qt::KeyboardModifiers held;
        bool expectedOption;
    };
    // Alt+H opens the Help menu through its "&H", so that Alt is used up by the opening and is no
    // Option. Modifiers held during a click were chosen for the click and do count, Ctrl+Shift as
    // well as Alt.
    const Case cases[] = {
        {"Alt+H", false, Qt::AltModifier, false},
        {"click", true, Qt::NoModifier, false},
        {"Alt-click", true, Qt::AltModifier, true},
        {"Ctrl+Shift-click", true, Qt::ControlModifier | Qt::ShiftModifier, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Empty until the rule runs. An empty optional equals neither true nor false, so a menu
        // that opened without an update fails both comparisons.
        std::optional<bool> option;
        std::optional<bool> gesture;
        app->enableRule = [&] {
            option = Keyboard::OptionKey();
            gesture = Keyboard::OptionGesture();
        };
        // The modifiers go both into the simulated keyboard state and into the event sent below,
        // so the two sources agree as they would at a real keyboard.
        Keyboard::setTestKeyboardState(c.held);
        if (c.byMouse)
            QTest::mouseClick(bar, Qt::LeftButton, c.held, bar->actionGeometry(help->action()).center());
        else
            QTest::keyClick(field, Qt::Key_H, c.held);
        QApplication::processEvents();
        EXPECT_TRUE(help->menu()->isVisible());
        EXPECT_EQ(option, c.expectedOption);
        EXPECT_EQ(gesture, c.expectedOption);
        // The menu is closed and the focus put back, so that the next case opens it afresh from
        // the same starting point.
        help->menu()->hide();
        bar->setActiveAction(nullptr);
        field->setFocus();
        QApplication::processEvents();
        Keyboard::clearTestModifiers();
    }
    // Outside a menu's opening Alt is Option as ever.
    app->enableRule = nullptr;
    Keyboard::setTestKeyboardState(Qt::AltModifier);
    EXPECT_TRUE(Keyboard::OptionKey());
    Keyboard::clearTestModifiers();
}

} // namespace

namespace {

// The actions the menus show end each update with their items' flags, and
// an item that a rule enables again is not switched off and on in between.
TEST_F(MenuBarTest, ActionsTakeTheFlagsAnUpdateEndsWith)
{
    MenuItem *open = file->Append("FileOpen", "&Open");
    save->setAutoEnable(false);
    open->setAutoEnable(false);
    bool saveOn = true;
    app->enableRule = [&] { save->setEnabled(saveOn); };
    int saveChanges = 0;
    // QAction emits changed for every change of its state, so switching off and on again inside
    // one update would be counted even though the final state looks the same.
    QObject::connect(save->action(), &QAction::changed, [&] { ++saveChanges; });

    app->MenuBar()->EnableMenuItems();
    EXPECT_TRUE(save->action()->isEnabled());
    EXPECT_FALSE(open->action()->isEnabled());
    EXPECT_FALSE(open->Enabled());
    // The first update may change the action, so counting starts after it. The second ends with
    // the same flags and must add nothing.
    const int afterFirst = saveChanges;
    app->MenuBar()->EnableMenuItems();
    EXPECT_EQ(saveChanges, afterFirst);
    EXPECT_TRUE(save->action()->isEnabled());

    // The counterpart: when the rule no longer enables save, the update has to switch its action
    // off.
    saveOn = false;
    app->MenuBar()->EnableMenuItems();
    EXPECT_FALSE(save->action()->isEnabled());
    // Outside an update a flag reaches the action at once.
    save->setEnabled(true);
    EXPECT_TRUE(save->action()->isEnabled());
}

} // namespace
