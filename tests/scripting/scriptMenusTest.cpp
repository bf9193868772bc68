/*
 * Checks the menu bar of the script windows: its contents and keys, its font list, and the
 * enabling, check marks and captions that follow a window and the settings. Most tests use the one
 * bar that ScriptMenuBar::shared returns, so its state lasts from one test to the next. An item's
 * changing state is therefore read after a refresh, such as EnableMenuItems. Keys are passed in as
 * key events made by hand. The settings in scriptModule are global as well, and the test that
 * changes them restores them at its end.
 */
#include "scriptTestWindows.h"

#include "core/scriptModuleSettings.h"
#include "platform/FontAvailability.h"
#include "scripting/ScriptMenuBar.h"

#include <gtest/gtest.h>
#include <QKeyEvent>

namespace {

// Takes the direct children only, in menu order. Separators are items with names of their own and
// are listed too.
QStringList childNames(const MenuItem *menu)
{
    QStringList names;
    for (int i = 0; i < menu->Count(); ++i)
        names.append(menu->Item(i)->Name());
    return names;
}

TEST(ScriptMenuBar, HoldsFileEditAndSettingsOnly)
{
    ScriptMenuBar &bar = ScriptMenuBar::shared();
    EXPECT_EQ(childNames(&bar), (QStringList{"FileMenu", "EditMenu", "SettingsMenu"}));
    EXPECT_EQ(childNames(bar.Child(QStringLiteral("FileMenu"))),
              (QStringList{"FileNewWindow", "FileOpenFile", "FileClose", "UntitledSeparator", "FileSave",
                           "FileSaveAs"}));
    const MenuItem *edit = bar.Child(QStringLiteral("EditMenu"));
    EXPECT_EQ(edit->Item(edit->Count() - 1)->Name(), "EditFind");
    EXPECT_EQ(childNames(edit->Child(QStringLiteral("EditFind"))),
              (QStringList{"FindFind", "FindFindNext", "FindReplace", "FindReplaceFindNext"}));

    struct Key
    {
        const char *name;
        const char *shortcut;
    };
    // An empty shortcut states that the item has none, so a key given to it later by mistake fails
    // here.
    for (const Key &k :
         {Key{"FileNewWindow", "Cmd+N"}, Key{"FileSaveAs", ""}, Key{"EditClear", ""},
          Key{"EditRedo", "Cmd+Shift+Z"}, Key{"EditComment", "Cmd+'"}, Key{"EditIndentLeft", "Cmd+["},
          Key{"FindReplace", "Cmd+="}, Key{"FindReplaceFindNext", "Cmd+Shift+="}})
        EXPECT_EQ(bar.Lookup(QString::fromLatin1(k.name))->KeyboardShortcut(), k.shortcut) << k.name;
    // Undo and Redo do not come on by themselves. They depend on the field's history, so a window
    // has to enable them.
    EXPECT_FALSE(bar.Lookup(QStringLiteral("EditUndo"))->AutoEnable());
    EXPECT_FALSE(bar.Lookup(QStringLiteral("EditRedo"))->AutoEnable());
    EXPECT_TRUE(bar.Lookup(QStringLiteral("EditCut"))->AutoEnable());
    // Lookup's second argument picks one item of a group by its index. Entry 3 is the 16 that
    // ChecksFollowTheSharedSettings chooses.
    EXPECT_EQ(bar.Lookup(QStringLiteral("ScriptTextSize"), 3)->Text(), "16");
}

TEST(ScriptMenuBar, CommandKeysReachTheirItems)
{
    ScriptMenuBar &bar = ScriptMenuBar::shared();
    // Shift with the equals key can arrive in two ways: as a plus with no Shift reported, or as an
    // equals with Shift and no text. Both have to find the item for Cmd+Shift+=, while the plain
    // equals finds FindReplace. Qt's control modifier plays the part of Cmd.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
        const char *item;
    } cases[] = {
        {Qt::Key_Plus, Qt::ControlModifier, "+", "FindReplaceFindNext"},
        {Qt::Key_Equal, Qt::ControlModifier | Qt::ShiftModifier, "", "FindReplaceFindNext"},
        {Qt::Key_Equal, Qt::ControlModifier, "=", "FindReplace"},
        {Qt::Key_Apostrophe, Qt::ControlModifier, "'", "EditComment"},
        {Qt::Key_BracketLeft, Qt::ControlModifier, "[", "EditIndentLeft"},
        {Qt::Key_BracketRight, Qt::ControlModifier, "]", "EditIndentRight"},
        {Qt::Key_G, Qt::ControlModifier, "g", "FindFindNext"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Z", "EditRedo"},
    };
    for (const auto &c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
        const MenuItem *item = bar.itemForKey(event);
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_EQ(item->Name(), c.item);
    }
}

using ScriptMenus = ScriptWindowsTest;

TEST_F(ScriptMenus, FontListIsFilledOnceHoweverFewFontsThereAre)
{
    // A bar of its own, so that the list can be filled with two known fonts whatever the machine
    // has.
    ScriptMenuBar bar;
    bar.fillFontMenu({QStringLiteral("Alpha"), QStringLiteral("B&B")});
    bar.fillFontMenu({QStringLiteral("Alpha"), QStringLiteral("B&B")});
    const MenuItem *fonts = bar.Lookup(QStringLiteral("SettingsFont"));
    ASSERT_EQ(fonts->Count(), 2);
    // In a menu text an ampersand marks the shortcut letter, so the item's text is turned back
    // into a name before it is compared with the font's.
    EXPECT_EQ(MenuItem::nameOfText(fonts->Item(1)->Text()), "B&B");
    EXPECT_EQ(fonts->Item(1)->Index(), 1);

    // Every script window shows the shared bar, and the second adds no fonts.
    ScriptWindow *first = makeWindow({});
    const int filled = ScriptMenuBar::shared().Lookup(QStringLiteral("SettingsFont"))->Count();
    ScriptWindow *second = makeWindow({});
    EXPECT_EQ(first->MenuBar(), second->MenuBar());
    EXPECT_EQ(first->MenuBar(), &ScriptMenuBar::shared());
    EXPECT_EQ(ScriptMenuBar::shared().Lookup(QStringLiteral("SettingsFont"))->Count(), filled);
    // With no font installed the list still holds one entry, hence the 1.
    EXPECT_EQ(filled, qMax<qsizetype>(1, installedFontFamilies().size()));
}

TEST_F(ScriptMenus, EnablingFollowsTheFieldAndTheFile)
{
    MenuBar &bar = ScriptMenuBar::shared();
    const auto enabled = [&](const char *name) { return bar.Lookup(QString::fromLatin1(name))->Enabled(); };

    ScriptWindow *w = makeWindow(QStringLiteral("x = 1\n"));
    bar.EnableMenuItems();
    EXPECT_TRUE(enabled("FileSave")) << "an untitled script can always be saved";
    EXPECT_FALSE(enabled("EditUndo"));
    EXPECT_FALSE(enabled("EditRedo"));

    // Only the path is set and nothing is written. Having a file is what changes the rule for
    // Save: from here on it needs a change in the text.
    w->document = FolderItem(QStringLiteral("/tmp/x.qvsc"));
    bar.EnableMenuItems();
    EXPECT_FALSE(enabled("FileSave")) << "a script with a file and no changes";

    w->TestField->setSelStart(0);
    w->TestField->setSelText(QStringLiteral("y"));
    bar.EnableMenuItems();
    EXPECT_TRUE(enabled("FileSave"));
    EXPECT_TRUE(enabled("EditUndo"));
    EXPECT_FALSE(enabled("EditRedo"));
    w->TestField->undo();
    bar.EnableMenuItems();
    EXPECT_TRUE(enabled("EditRedo"));
}

TEST_F(ScriptMenus, CommandKeysAreEnabledBeforeTheyAct)
{
    MenuBar &bar = ScriptMenuBar::shared();
    ScriptWindow *w = makeWindow(QStringLiteral("x = 1\n"));
    // Without a file Save would be enabled even for an unchanged script, and the refusal below
    // could not be seen.
    w->document = FolderItem(QStringLiteral("/tmp/unwritten.qvsc"));
    const QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"));
    const QKeyEvent save(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("s"));
    EXPECT_FALSE(bar.handleKeyPress(undo)) << "nothing to undo";
    EXPECT_FALSE(bar.handleKeyPress(save)) << "nothing to save";
    w->TestField->setSelText(QStringLiteral("y"));
    // Undo was refused a moment ago and nothing refreshed the bar in between, so handleKeyPress
    // has to work out the enabling itself before it acts.
    EXPECT_TRUE(bar.handleKeyPress(undo));
    EXPECT_EQ(w->TestField->Text(), "x = 1\n");
}

TEST_F(ScriptMenus, ChecksFollowTheSharedSettings)
{
    MenuBar &bar = ScriptMenuBar::shared();
    // A full copy of the settings, put back at the end, since other tests read the same object.
    const scriptModuleSettings saved = scriptModule;
    ScriptWindow *w = makeWindow({});
    ScriptWindow *other = makeWindow({});
    Q_UNUSED(other)

    scriptModule.fontSize = 11;
    bar.EnableMenuItems();
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(bar.Lookup(QStringLiteral("ScriptTextSize"), i)->Checked()) << "11 is in no entry";

    // Choosing the entry only changes the setting. The check mark follows at the next
    // EnableMenuItems.
    EXPECT_TRUE(bar.dispatch(QStringLiteral("ScriptTextSize"), 3));
    EXPECT_EQ(scriptModule.fontSize, 16);
    bar.EnableMenuItems();
    EXPECT_TRUE(bar.Lookup(QStringLiteral("ScriptTextSize"), 3)->Checked());

    scriptModule.fontName = QStringLiteral("No Such Font At All");
    bar.EnableMenuItems();
    // The number of font items depends on the machine. The group ends at the first index for which
    // Lookup finds nothing.
    for (int i = 0;; ++i) {
        MenuItem *font = bar.Lookup(QStringLiteral("ScriptFontMenuItem"), i);
        if (!font)
            break;
        EXPECT_FALSE(font->Checked());
    }

    const bool invisibles = scriptModule.showInvisibles;
    // The action runs on one window, and the expectation below looks at the other.
    w->_SettingsShowInvisibles_Action();
    EXPECT_NE(scriptModule.showInvisibles, invisibles);
    bar.EnableMenuItems();
    EXPECT_EQ(bar.Lookup(QStringLiteral("SettingsShowInvisibles"))->Checked(), scriptModule.showInvisibles);
    EXPECT_EQ(other->TestField->whitespaceVisibility() == QsciScintilla::WsVisible,
              scriptModule.showInvisibles)
        << "a setting reaches every script window";
    scriptModule = saved;
}

TEST_F(ScriptMenus, CommentCaptionFollowsTheCaretLine)
{
    MenuBar &bar = ScriptMenuBar::shared();
    ScriptWindow *w = makeWindow(QStringLiteral("'done\n ' spaced\nplain\n'x"));
    // The lines start at 0, 6, 16 and 22. Position 7 is in the second line, whose quote follows a
    // space and so does not count as a comment. A selection goes by the line where it ends: 17
    // plus 7 is 24, in the commented last line, while 17 plus 3 is 20, still in "plain".
    const struct
    {
        int start, length;
        const char *caption;
    } cases[] = {{0, 0, "Uncomment"}, {7, 0, "Comment"}, {17, 7, "Uncomment"}, {17, 3, "Comment"}};
    for (const auto &c : cases) {
        w->TestField->setSelStart(c.start);
        w->TestField->setSelLength(c.length);
        w->TestField->setFocus();
        w->TestField_EnableMenuItems();
        EXPECT_EQ(bar.Lookup(QStringLiteral("EditComment"))->Text(), c.caption) << c.start;
    }
}

} // namespace
