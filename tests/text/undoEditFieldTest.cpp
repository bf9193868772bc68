// The dialog field that undoes typing in steps, through the application's
// own Edit menu: the item's text and state while the field has the focus,
// and Undo and Select All as the menu runs them.
#include "app/App.h"
#include "app/Menu.h"
#include "app/menuItemAccess.h"
#include "core/GlobalsModule.h"
#include "platform/MenuBar.h"
#include "platform/ModalAnswers.h"
#include "platform/Window.h"
#include "support/tempHome.h"
#include "text/undoEditFieldClass.h"

#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTest>

namespace {

// A window with nothing but the field under test. The field is made on the window's content widget
// first and bound to the menu afterwards, so that commands sent to the window can reach it.
class GlossaryLikeDialog : public Window
{
public:
    GlossaryLikeDialog() : Window(Kind::MovableModal)
    {
        textEdit = std::make_unique<undoEditFieldClass>(contentWidget());
        textEdit->widget()->setGeometry(10, 10, 300, 120);
        textEdit->bindMenuHandlers();
    }
    std::unique_ptr<undoEditFieldClass> textEdit;
};

// Builds a whole application for each test, so that Undo and Select All travel the real path from
// menu bar to focused field. Most helpers act through that path rather than on the field directly.
class UndoEditFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The home is made before the application and released after it in TearDown, so the
        // application never outlives the folder it runs in.
        home = std::make_unique<TempHome>();
        ModalAnswers::clear();
        app = std::make_unique<QuovelleApp>();
        Menu();
        app->addMenuHandlers();
        dialog = Window::create<GlossaryLikeDialog>();
        dialog->Show();
        dialog->widget()->activateWindow();
        field().SetFocus();
        QApplication::processEvents();
        // Recorded rather than asserted: some platforms give a test window no keyboard focus, and
        // the tests then skip instead of failing.
        focused = QApplication::focusWidget() == field().widget();
    }
    void TearDown() override
    {
        // Windows go before the application, and without a question that would need an answer.
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        app.reset();
        resetGlobalsModule();
        ModalAnswers::clear();
        home.reset();
    }

    undoEditFieldClass &field() { return *dialog->textEdit; }
    void type(const QString &letters)
    {
        // keyClick delivers the key before it returns, so the text can be checked straight away.
        // toLatin1 limits the helper to Latin-1 letters; others would turn into a null character.
        for (const QChar c : letters)
            QTest::keyClick(field().widget(), c.toLatin1());
    }
    // The Edit menu's Undo as the menu bar shows it.
    QString undoItem()
    {
        // The item's text and state are worked out on this call. Without it the test would read
        // whatever the last refresh left.
        app->MenuBar()->EnableMenuItems();
        return EditUndo()->Text() + (EditUndo()->Enabled() ? " (enabled)" : "");
    }
    bool selectAllEnabled()
    {
        app->MenuBar()->EnableMenuItems();
        return EditSelectAll()->Enabled();
    }
    void undo() { app->MenuBar()->invoke(EditUndo()); }

    std::unique_ptr<TempHome> home;
    std::unique_ptr<QuovelleApp> app;
    // A QPointer turns null when the window is deleted; the fixture does not own the dialog.
    QPointer<GlossaryLikeDialog> dialog;
    bool focused = false;
};

TEST_F(UndoEditFieldTest, UndoStepsBackThroughTheKeysTyped)
{
    if (!focused)
        GTEST_SKIP() << "no keyboard focus under this platform";
    EXPECT_EQ(undoItem(), QStringLiteral("No Undo"));

    type(QStringLiteral("abc"));
    ASSERT_EQ(field().Text(), QStringLiteral("abc"));
    EXPECT_EQ(undoItem(), QStringLiteral("Undo Typing 3 (enabled)"));
    const QString steps[] = {QStringLiteral("ab"), QStringLiteral("a"), QString()};
    int left = 3;
    for (const QString &expected : steps) {
        // The caret is moved away first, so the check below proves that undo itself puts it at the
        // end: 2 for "ab", 1 for "a", 0 for the empty text.
        field().setSelStart(0);
        undo();
        --left;
        EXPECT_EQ(field().Text(), expected);
        EXPECT_EQ(field().SelStart(), expected.size());
        EXPECT_EQ(field().SelLength(), 0);
        EXPECT_EQ(field().undoCount(), left);
    }
    EXPECT_EQ(undoItem(), QStringLiteral("No Undo"));
}

TEST_F(UndoEditFieldTest, KeysThatChangeNothingCountAsStepsToo)
{
    if (!focused)
        GTEST_SKIP() << "no keyboard focus under this platform";
    // Text made at run time: a literal's characters are shared with no one.
    field().setText(QString::fromLatin1("x"));
    // An arrow key leaves "x" as it is, yet each press keeps a step, which gives the 3 in the
    // item's text.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(field().widget(), Qt::Key_Left);
    EXPECT_EQ(undoItem(), QStringLiteral("Undo Typing 3 (enabled)"));
    // The steps of unchanged text share one copy of it.
    EXPECT_TRUE(field().undoString[2].isSharedWith(field().undoString[3]));
    for (int i = 0; i < 3; ++i) {
        field().setSelStart(0);
        undo();
        EXPECT_EQ(field().Text(), QStringLiteral("x"));
        EXPECT_EQ(field().SelStart(), 1);
    }
    EXPECT_EQ(undoItem(), QStringLiteral("No Undo"));
}

TEST_F(UndoEditFieldTest, TextFromCodeAndPastesKeepTheStepsTypedBefore)
{
    if (!focused)
        GTEST_SKIP() << "no keyboard focus under this platform";
    type(QStringLiteral("ab"));
    // Another entry shown by its window: the steps typed before stay.
    field().setText(QStringLiteral("other entry"));
    EXPECT_EQ(field().undoCount(), 2);
    // Puts the caret at the end so the paste is appended, giving "other entry pasted".
    field().setSelStart(field().TextLength());
    QApplication::clipboard()->setText(QStringLiteral(" pasted"));
    field().Paste();
    EXPECT_EQ(field().undoCount(), 2);
    undo();
    // A step is a whole earlier text, not a difference. The last one was kept before the "b" was
    // typed, so undo brings back "a" and drops both the entry set from code and the paste.
    EXPECT_EQ(field().Text(), QStringLiteral("a"));

    // Only clear forgets them.
    field().clear();
    EXPECT_EQ(field().Text(), QString());
    EXPECT_EQ(undoItem(), QStringLiteral("No Undo"));
}

TEST_F(UndoEditFieldTest, TheWindowsKeyDownSeesEachKeyAfterTheTextWasKept)
{
    if (!focused)
        GTEST_SKIP() << "no keyboard focus under this platform";
    QStringList seen;
    // Returning true refuses the key, so "x" is seen but never typed.
    field().KeyDown = [&seen](const QString &key) {
        seen << key;
        return key == QStringLiteral("x");
    };
    type(QStringLiteral("axb"));
    EXPECT_EQ(seen, QStringList({"a", "x", "b"}));
    EXPECT_EQ(field().Text(), QStringLiteral("ab"));
    // The refused key kept a step all the same.
    EXPECT_EQ(field().undoCount(), 3);
    // The texts kept were "" before a, "a" before x and "a" before b. The first undo takes "ab"
    // back to "a"; the second restores the equal text kept for the refused key, so nothing visible
    // changes.
    undo();
    EXPECT_EQ(field().Text(), QStringLiteral("a"));
    undo();
    EXPECT_EQ(field().Text(), QStringLiteral("a"));
}

TEST_F(UndoEditFieldTest, SelectAllIsOfferedUnlessAllIsSelected)
{
    if (!focused)
        GTEST_SKIP() << "no keyboard focus under this platform";
    // In an empty field the empty selection already covers everything, so there is nothing to
    // offer.
    EXPECT_FALSE(selectAllEnabled()) << "empty text, empty selection";
    field().setText(QStringLiteral("some words"));
    // Selects 3 of the 10 characters; a partial selection must leave the command enabled.
    field().setSelStart(2);
    field().setSelLength(3);
    EXPECT_TRUE(selectAllEnabled());
    app->MenuBar()->invoke(EditSelectAll());
    EXPECT_EQ(field().SelStart(), 0);
    EXPECT_EQ(field().SelLength(), 10);
    EXPECT_FALSE(selectAllEnabled());
}

TEST_F(UndoEditFieldTest, TheCommandsGoOnToTheWindowAfterTheField)
{
    if (!focused)
        GTEST_SKIP() << "no keyboard focus under this platform";
    int windowUndos = 0;
    // The window's handler only counts its calls, which shows whether a command went on after the
    // field had acted on it.
    dialog->bindMenuHandler(QStringLiteral("EditUndo"), [&windowUndos](int) {
        ++windowUndos;
        return true;
    });
    type(QStringLiteral("ab"));
    undo();
    EXPECT_EQ(field().Text(), QStringLiteral("a"));
    EXPECT_EQ(windowUndos, 1);
    // False is the answer that passes a command on. One step is left here, so the first call uses
    // it up and the second finds none; both must answer the same.
    EXPECT_FALSE(field()._EditUndo_Action());
    EXPECT_FALSE(field()._EditUndo_Action()) << "with nothing left to undo";
    EXPECT_FALSE(field()._EditSelectAll_Action());

    // Without the focus the field neither answers nor speaks for the menu.
    field().setText(QStringLiteral("abc"));
    // After setText the caret stands at the start, so the key gives "dabc". It also keeps a step,
    // which makes the refusal below a matter of focus and not of an empty undo list.
    type(QStringLiteral("d"));
    field().widget()->clearFocus();
    QApplication::processEvents();
    EXPECT_FALSE(dialog->runControlMenuHandler(QStringLiteral("EditUndo"), -1));
    EXPECT_EQ(field().Text(), QStringLiteral("dabc"));
    app->MenuBar()->EnableMenuItems();
    // The window's own EditUndo handler is still bound, but that alone does not enable the item.
    EXPECT_FALSE(EditUndo()->Enabled());
    // The item reads as it did before the field spoke for it.
    EXPECT_EQ(EditUndo()->Text(), QStringLiteral("Undo"));
}

} // namespace
