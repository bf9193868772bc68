/*
 * Checks a document window by calling its actions directly and reading its controls, flags and
 * section records back. Most tests fill the fixture's window w with addSection and showSection,
 * change text or selection through wpText, and compare the text area with the records in theText.
 * Records and rows count differently: theText keeps a null entry at index 0, so section 1 is
 * theText.at(1) but row 0 of topicsList. Globals that a window reads at creation are set before it
 * is made, and answers to modal dialogs are pushed before the action that opens them.
 */
#include "docWindowFixture.h"

#include "app/ConfirmSaveDialog.h"
#include "app/menuItemAccess.h"
#include "core/GlobalsModule_colors.h"
#include "platform/Canvas.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"
#include "platform/PushButton.h"
#include "platform/Timer.h"
#include "platform/Toolbar.h"
#include "platform/ToolbarItem.h"
#include "sections/ConfirmDialog.h"
#include "sections/MoveSectionsDialog.h"
#include "sections/NameSectionDialog.h"
#include "sections/RangeDialog.h"
#include "spelling/EFSpellingClass.h"
#include "spelling/spellingHost.h"
#include "storage/fileModule.h"
#include "text/TextHost.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>
#include <QWindow>

TEST_F(DocWindowTest, AFreshWindowHoldsNoDocumentYet)
{
    EXPECT_EQ(w->theText.size(), 1);
    // The entry at index 0 is a placeholder, so a size of 1 means that there are no sections.
    EXPECT_EQ(w->theText.at(0), nullptr);
    EXPECT_EQ(w->theStylesheet.size(), 1);
    EXPECT_EQ(w->topicsList->ListCount(), 0);
    EXPECT_EQ(w->topicsList->ListIndex(), -1);
    EXPECT_EQ(w->oldCategory, 0);
    // No row is -1 here, while oldCategory above uses 0, the placeholder's index, for no section.
    EXPECT_EQ(w->previousSection, -1);
    EXPECT_TRUE(w->theSectionRange.isEmpty());
    EXPECT_EQ(w->docPrint, nullptr);
    EXPECT_EQ(w->HTMLPrefs, nullptr);
    EXPECT_EQ(w->docHeadFoot[0], nullptr);
    EXPECT_EQ(w->docHeadFoot[1], nullptr);
    EXPECT_FALSE(w->document.has_value());
    EXPECT_NE(w->theAttributes, nullptr);
    ASSERT_NE(w->undoStyle(), nullptr);
    EXPECT_TRUE(w->undoText().isEmpty());
    EXPECT_FALSE(w->textHasChanged());
    EXPECT_FALSE(w->Modified());
    EXPECT_EQ(w->toolbarCanvasView(), Toolbar::IconAndText);
    EXPECT_EQ(gCurrentDoc, w.data());
    // Compared by address, so the spelling object must point at this window's own spelling side
    // and not at an equal one elsewhere.
    EXPECT_EQ(w->wpTextSpelling->w, &w->spellingSide());
    EXPECT_EQ(w->hiddenEdit->widget(), nullptr);
    EXPECT_EQ(w->hiddenEdit4->widget(), nullptr);
}

// The rooms below the window find a window's host from the window alone;
// each host answers for its own window and no other.
TEST_F(DocWindowTest, EachRoomFindsTheHostOfTheWindowItIsGiven)
{
    // A second document and a dialog take part, so a lookup that answered with the front document,
    // or took any window for a document, would fail.
    QPointer<docWindow> other = Window::create<docWindow>();
    Window *dialog = ConfirmDialog::instance();
    const struct
    {
        const char *name;
        Window *window;
        documentHost *storage;
        TextHost *text;
    } cases[] = {
        {"this document", w.data(), &w->storageHost(), &w->textHost()},
        {"another document", other.data(), &other->storageHost(), &other->textHost()},
        {"a dialog", dialog, nullptr, nullptr},
        {"no window", nullptr, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A window that is no document and a null pointer both give null; neither falls back to
        // the front document.
        EXPECT_EQ(documentHost::ofWindow(c.window), c.storage);
        EXPECT_EQ(TextHost::ofWindow(c.window), c.text);
    }
    // If both windows shared one host, the table above would still pass; this comparison rules
    // that out.
    EXPECT_NE(&w->storageHost(), &other->storageHost());

    // The front document's hosts follow the front document.
    for (docWindow *front : {w.data(), other.data()}) {
        // Setting the global is enough to change the front document. No window is activated here,
        // so the lookups have to follow gCurrentDoc on each call and cannot keep an earlier host.
        gCurrentDoc = front;
        EXPECT_EQ(currentTextHost(), &front->textHost());
        EXPECT_EQ(spellingHost::front(), &front->spellingSide());
    }
    gCurrentDoc = nullptr;
    EXPECT_EQ(currentTextHost(), nullptr);
    EXPECT_EQ(spellingHost::front(), nullptr);
}

TEST_F(DocWindowTest, TheStatisticsTimerRunsOnlyWithTheLiveStatistics)
{
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live);
        // Set before the window is created, because the timer's mode is read straight after
        // creation with no step between that could apply a later change.
        gInfoDisplay = live;
        docWindow *other = Window::create<docWindow>();
        EXPECT_EQ(other->statsTimer->Mode(), live ? Timer::ModeMultiple : Timer::ModeOff);
        other->closeWithoutAsking();
    }
}

TEST_F(DocWindowTest, TheSectionListDrawsTheDividerLinesOfTheSetting)
{
    for (const int lines :
         {Listbox::GridLinesThinDotted, Listbox::GridLinesThickSolid, Listbox::GridLinesNone}) {
        SCOPED_TRACE(lines);
        // The list takes its grid style while its window is created, so each style needs a new
        // window. A list with one fixed style would fail two of the three rounds.
        gDisplayLines = lines;
        docWindow *other = Window::create<docWindow>();
        EXPECT_EQ(other->topicsList->GridLinesHorizontal(), lines);
        other->closeWithoutAsking();
    }
}

TEST_F(DocWindowTest, TheModifiedMarkFollowsTheFlag)
{
    // The save button follows the flag only while the toolbar shows, so the button check below
    // needs this.
    w->gToolbar = true;
    // Values are repeated as well as switched: setting the flag to what it already is must leave
    // the mark and the button right too.
    const bool sequence[] = {true, true, false, true, false, false};
    for (const bool flag : sequence) {
        w->textHasChanged(flag);
        EXPECT_EQ(w->textHasChanged(), flag);
        EXPECT_EQ(w->Modified(), flag);
        EXPECT_EQ(w->saveButton->Enabled(), flag);
    }
}

TEST_F(DocWindowTest, AToolbarShownAgainOffersSaveByTheFlag)
{
    w->gToolbar = true;
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        // The button is first brought to the opposite state, and the flag changes while the
        // toolbar is hidden. With flag true, the button is off when the bar goes and has to be on
        // when it returns, so showing the bar must refresh it.
        w->textHasChanged(!flag);
        // One action both hides and shows, so each round relies on the toolbar being visible when
        // it starts.
        w->_EditShowButtonbar_Action();
        ASSERT_FALSE(w->gToolbar);
        w->textHasChanged(flag);
        w->_EditShowButtonbar_Action();
        ASSERT_TRUE(w->gToolbar);
        EXPECT_EQ(w->saveButton->Enabled(), flag);
    }
}

TEST_F(DocWindowTest, ANewDocumentOpensUnmarkedWithSaveOffEverywhere)
{
    gDefaultToolbar = true;
    app->newDoc();
    auto *made = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->gToolbar);
    // FileSave is not part of the window, so it is brought up to date from this window before it
    // is read.
    made->onEnableMenuItems();
    EXPECT_FALSE(made->textHasChanged());
    EXPECT_FALSE(made->Modified());
    EXPECT_FALSE(FileSave()->Enabled());
    EXPECT_FALSE(made->saveButton->Enabled());
}

TEST_F(DocWindowTest, SwitchingSectionsKeepsEachSectionsTextAndSelection)
{
    addSection("One", "first text");
    addSection("Two", "second text");
    showSection(1);
    EXPECT_EQ(w->oldCategory, 1);
    EXPECT_EQ(w->wpText->Text(), "first text");
    // Inserting at offset 6, just after "first ", gives "first changed text". The selection then
    // moves to offset 2 with length 3, away from where the insertion left it, so that the values
    // kept below are unmistakable.
    w->wpText->setSelStart(6);
    w->wpText->setSelText("changed ");
    w->wpText->setSelStart(2);
    w->wpText->setSelLength(3);

    // Switching away must leave the edit in section 1's record, in text and in sText alike,
    // together with the selection.
    showSection(2);
    EXPECT_EQ(w->wpText->Text(), "second text");
    EXPECT_EQ(w->theText.at(1)->text, "first changed text");
    EXPECT_EQ(w->theText.at(1)->sText->Text(), "first changed text");
    EXPECT_EQ(w->theText.at(1)->selStart, 2);
    EXPECT_EQ(w->theText.at(1)->selLength, 3);

    showSection(1);
    EXPECT_EQ(w->wpText->Text(), "first changed text");
    EXPECT_EQ(w->wpText->SelStart(), 2);
    EXPECT_EQ(w->wpText->SelLength(), 3);
}

TEST_F(DocWindowTest, TypingMarksTheDocumentChangedAndSwitchingDoesNot)
{
    addSection("One", "text");
    addSection("Two", "more text");
    showSection(1);
    // Showing a section also replaces what the text area holds, so the window has to tell loading
    // from editing: after two loads the flag must still be down.
    showSection(2);
    EXPECT_FALSE(w->textHasChanged());
    // An edit sets two marks: the document's flag, which concerns saving, and wpTextState.changed,
    // which the statistics tick reads and clears.
    w->wpText->setSelText("typed");
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_TRUE(w->Modified());
    EXPECT_TRUE(w->wpTextState.changed);
}

TEST_F(DocWindowTest, StyleButtonsStyleTheSelectionAndMarkTheDocument)
{
    addSection("One", "plain words");
    showSection(1);
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(5);
    struct Case
    {
        int button;
        bool bold, italic, underline;
    };
    // The rows build on each other and must stay in this order. Buttons 1, 2 and 3 each switch one
    // style and keep the other two: after 1, 2, 3 all are on, 1 again leaves false, true, true,
    // and 0 clears all three.
    const Case cases[] = {{1, true, false, false}, {2, true, true, false}, {3, true, true, true},
                          {1, false, true, true}, {0, false, false, false}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.button);
        // Lowered in each round, so that every single press has to mark the document by itself.
        w->textHasChanged(false);
        w->doStyleButton(test.button);
        EXPECT_EQ(w->wpText->SelBold(), test.bold);
        EXPECT_EQ(w->wpText->SelItalic(), test.italic);
        EXPECT_EQ(w->wpText->SelUnderline(), test.underline);
        EXPECT_TRUE(w->textHasChanged());
    }
    EXPECT_EQ(w->wpText->SelTextColor(), Color());
}

TEST_F(DocWindowTest, DisplayRefreshFollowsTheSelectionWhileTheToolbarShows)
{
    // The fixture made w before this list was built, so the test creates its own window afterwards
    // and asserts that its colour menu has entries.
    buildColorList(defaultcolorlist());
    docWindow *other = Window::create<docWindow>();
    auto section = std::make_shared<TextClass>();
    section->name = "One";
    other->appendSection(section);
    other->topicsList->setListIndex(0);
    other->wpText->setText("some coloured text");
    other->gToolbar = true;
    MenuItem *colours = other->colorButton->Menu();
    ASSERT_GT(colours->Count(), 1);

    // An empty selection leaves the colour mark alone.
    colours->Item(0)->setChecked(true);
    other->wpText->setSelStart(2);
    other->updateDisplay();
    EXPECT_TRUE(colours->Item(0)->Checked());

    // A colour the list does not hold checks the custom entry, and it alone.
    other->wpText->setSelStart(0);
    other->wpText->setSelLength(4);
    other->wpText->setSelTextColor(RGB(1, 2, 3));
    other->updateDisplay();
    // The custom entry is the last one, hence the bound of Count() - 1. Entry 0, checked by hand
    // above, must have lost its mark.
    for (int i = 0; i < colours->Count() - 1; ++i)
        EXPECT_FALSE(colours->Item(i)->Checked()) << i;
    EXPECT_TRUE(colours->Item(colours->Count() - 1)->Checked());

    // The save button follows the modified flag, only while the toolbar shows.
    other->textHasChanged(true);
    other->updateDisplay();
    EXPECT_TRUE(other->saveButton->Enabled());
    // Hidden before the flag goes down, so neither the flag nor the refresh may reach the button.
    // It stays enabled from before although the document is now unmodified.
    other->gToolbar = false;
    other->textHasChanged(false);
    other->updateDisplay();
    EXPECT_TRUE(other->saveButton->Enabled());
    other->closeWithoutAsking();
}

TEST_F(DocWindowTest, TheWindowKeepsItsSizeLimits)
{
    EXPECT_EQ(w->contentWidth(), docWindow::kDesignWidth);
    EXPECT_EQ(w->contentHeight(), docWindow::kDesignHeight);
    // 100 by 50 lies below the minimum and 40000 above the maximum. The window settles on the
    // nearest limit instead of refusing the change or taking the number as given.
    w->setWidth(100);
    w->setHeight(50);
    EXPECT_EQ(w->contentWidth(), documentHost::kMinWidth);
    EXPECT_EQ(w->contentHeight(), documentHost::kMinHeight);
    w->setWidth(40000);
    EXPECT_EQ(w->contentWidth(), documentHost::kMaxSize);
}

TEST_F(DocWindowTest, ControlsFollowTheirAnchorsWhenTheWindowGrows)
{
    struct Geometry
    {
        const char *name;
        QWidget *widget;
        QRect before;
    };
    std::vector<Geometry> controls = {
        {"toolbar", w->ToolbarCanvas->widget(), {}},  {"list", w->topicsList->widget(), {}},
        {"text", w->wpText->widget(), {}},            {"separator", w->Separator1.get(), {}},
        {"moveBar", w->moveBar->widget(), {}},        {"button0", w->sectionCanvas[0]->widget(), {}},
        {"time", w->timeDisplay->widget(), {}},       {"date", w->dateDisplay->widget(), {}},
        {"info", w->infoDisplay->widget(), {}},
    };
    // Recorded before the resize, since only differences are compared; the table below then does
    // not depend on where the controls start.
    for (Geometry &control : controls)
        control.before = control.widget->geometry();

    // Both directions grow by the same 100, so a control either takes the whole change or none of
    // it.
    w->setWidth(w->Width() + 100);
    w->setHeight(w->Height() + 100);
    struct Expect
    {
        int dx, dy, dw, dh;
    };
    // Each entry gives movement, then growth. A control held at both sides grows, as the toolbar
    // does in width; one held only at the right and bottom moves, as the time does with {100, 100,
    // 0, 0}. The info display does both: it moves down and grows wider.
    const std::map<std::string, Expect> expected = {
        {"toolbar", {0, 0, 100, 0}},   {"list", {0, 0, 0, 100}},    {"text", {0, 0, 100, 100}},
        {"separator", {0, 100, 0, 0}}, {"moveBar", {0, 0, 0, 100}}, {"button0", {0, 100, 0, 0}},
        {"time", {100, 100, 0, 0}},    {"date", {100, 100, 0, 0}},  {"info", {0, 100, 100, 0}},
    };
    for (const Geometry &control : controls) {
        SCOPED_TRACE(control.name);
        const Expect e = expected.at(control.name);
        const QRect now = control.widget->geometry();
        EXPECT_EQ(now.left() - control.before.left(), e.dx);
        EXPECT_EQ(now.top() - control.before.top(), e.dy);
        EXPECT_EQ(now.width() - control.before.width(), e.dw);
        EXPECT_EQ(now.height() - control.before.height(), e.dh);
    }
}

TEST_F(DocWindowTest, ClosingTheFrontDocumentForgetsIt)
{
    addWindowMenu(w);
    // One entry is there besides this window's, so closing must take out its own and leave the
    // other: 2 becomes 1.
    ASSERT_EQ(gWindowMenuItems.size(), 2);
    w->closeWithoutAsking();
    // A pointer left here would lead currentTextHost and spellingHost::front to a closed window.
    EXPECT_EQ(gCurrentDoc, nullptr);
    EXPECT_EQ(gWindowMenuItems.size(), 1);
}

TEST_F(DocWindowTest, TheMenusFollowTheDocument)
{
    w->Show();
    addSection("One", "text");
    showSection(1);
    app->EnableMenuItems();
    EXPECT_FALSE(FileSave()->Enabled());
    // The item names what choosing it will do, so it reads "Hide" while the toolbar shows.
    EXPECT_EQ(EditShowButtonbar()->Text(), w->gToolbar ? "Hide" : "Show");
    w->wpText->setSelText("more ");
    // Called again after the edit, because the test reads the items' state and that state is
    // worked out by this call.
    app->EnableMenuItems();
    EXPECT_TRUE(FileSave()->Enabled());
    EXPECT_TRUE(StyleBold()->Enabled());
}

TEST_F(DocWindowTest, ANewDocumentIsOneEmptyUntitledSection)
{
    gDefaultSectionName = "Chapter";
    // Read first, so the title is checked against the counter and not against a fixed number: with
    // 2 before, the title is "Untitled 3".
    const int before = app->numUntitleds;
    app->newDoc();
    auto *made = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, w.data());
    EXPECT_EQ(made->Title(), "Untitled " + QString::number(before + 1));
    // Two entries are the placeholder and one section; the placeholder has no row, so the list
    // counts 1. The stylesheet is laid out the same way, with "Normal" at index 1.
    ASSERT_EQ(made->theText.size(), 2);
    EXPECT_EQ(made->theText.at(1)->name, "Chapter");
    EXPECT_EQ(made->topicsList->ListCount(), 1);
    // Shown with its section chosen, so what is typed at once belongs to it.
    EXPECT_EQ(made->topicsList->ListIndex(), 0);
    ASSERT_EQ(made->theStylesheet.size(), 2);
    EXPECT_EQ(made->theStylesheet.at(1)->name, "Normal");
    // docPrint, both docHeadFoot entries and HTMLPrefs are null in a fresh window, so making a new
    // document has to supply them.
    EXPECT_NE(made->docPrint, nullptr);
    EXPECT_NE(made->docHeadFoot[0], nullptr);
    EXPECT_NE(made->docHeadFoot[1], nullptr);
    ASSERT_NE(made->HTMLPrefs, nullptr);
    EXPECT_TRUE(made->HTMLPrefs->oneFile);
    EXPECT_TRUE(made->HTMLPrefs->lcase);
    EXPECT_FALSE(made->textHasChanged());
    EXPECT_EQ(made->gToolbar, gDefaultToolbar);
    // w has no file either, so treating two absent files as equal would report an open document
    // here.
    EXPECT_TRUE(app->docExists(std::nullopt) == false);
}

TEST_F(DocWindowTest, TheTextAreaTakesPartInSectionDrags)
{
    addSection("One", "first text");
    addSection("Two", "second text");
    showSection(2);
    // A selection makes this window the source of a drag of its text.
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(6);
    // The selection alone sets up the drag source, before any mouse movement. theItem is the
    // section's number, 2, and not its row, 1.
    ASSERT_NE(gDragClassItem, nullptr);
    EXPECT_EQ(gDragClassItem->theDoc, w.data());
    EXPECT_EQ(gDragClassItem->theItem, 2);

    // A section's code dropped into the text ends the section drag and
    // selects the row that was selected before it.
    w->dragging = true;
    // Puts the window in the state of a drag begun while row 1 was selected; the insertion below
    // then plays the drop. Row 1 is section 2, which is why the text arrives in theText.at(2).
    w->theOriginalDragSection = 1;
    w->wpText->setSelStart(0);
    w->wpText->setSelText("<link One>");
    EXPECT_FALSE(w->dragging);
    EXPECT_EQ(w->theOriginalDragSection, -1);
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    // No section was switched since the drop, so the drop itself has to store the text in the
    // record.
    EXPECT_TRUE(w->theText.at(2)->text.startsWith("<link One>"));
}

TEST_F(DocWindowTest, RevertReopensTheSavedFileAndDropsTheChanges)
{
    addSection("One", "saved text");
    showSection(1);
    const QString path = QDir(home->path()).filePath("Novel.qvx");
    // An empty string means success. The file now holds "saved text", and the later edit changes
    // only the window.
    ASSERT_EQ(saveTheDocumentXML(w, &w->storageHost(), FolderItem(path), QString()), QString());
    // The save function was called directly, so the test ties the window to the file itself;
    // revert needs this to know what to open.
    w->document = FolderItem(path);
    w->setTitle("Novel.qvx");
    w->wpText->SelectAll();
    w->wpText->setSelText("lost text");
    ASSERT_TRUE(w->textHasChanged());

    struct Case
    {
        const char *answer;
        bool reverted;
    };
    // Cancel has to come first: a confirmed revert closes this window, and no second round could
    // run in it.
    for (const Case &test : {Case{"Cancel", false}, Case{"OK", true}}) {
        SCOPED_TRACE(test.answer);
        const QString answer = QString::fromLatin1(test.answer);
        ModalAnswers::push([answer](Window &dialog) {
            auto &confirm = static_cast<ConfirmDialog &>(dialog);
            (answer == "OK" ? confirm.okButton() : confirm.cancelButton()).Push();
        });
        // A QPointer becomes null when the window is deleted, but a closed window may still exist,
        // so either state counts as reverted.
        const QPointer<docWindow> before = w;
        w->_FileRevert_Action();
        EXPECT_EQ(before.isNull() || before->isClosed(), test.reverted);
        EXPECT_EQ(ModalAnswers::shownTexts().size(), 0) << ModalAnswers::shownTexts().join("|").toStdString();
    }
    // Revert opens the file in a new window, so the result is fetched as the front document and
    // not through w.
    auto *reopened = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
    ASSERT_NE(reopened, nullptr);
    ASSERT_TRUE(reopened->document.has_value());
    EXPECT_EQ(reopened->document->NativePath(), path);
    EXPECT_EQ(reopened->theText.at(1)->text, "saved text");
    EXPECT_FALSE(reopened->textHasChanged());
    EXPECT_FALSE(app->amReverting);
}

TEST_F(DocWindowTest, DialogsOpenOverTheirWindowAsItsOwnDialogs)
{
    w->Show();
    w->setLeft(20);
    w->setTop(60);
    addSection("One", "text");
    addSection("Two");
    showSection(1);
    struct Case
    {
        const char *what;
        std::function<void()> open;
        std::function<void(Window &)> leave;
        bool fixedSize;
    };
    // Each row pairs the window's action with the button that ends its dialog. The casts are
    // unchecked, so an action must lead to exactly the dialog type its row names.
    const Case cases[] = {
        {"rename", [&] { w->doRenameSection(); },
         [](Window &d) { static_cast<NameSectionDialog &>(d).ButtonCancel().Push(); }, true},
        {"rearrange", [&] { w->menuRearrangeSections(); },
         [](Window &d) { static_cast<MoveSectionsDialog &>(d).OKButton().Push(); }, false},
        {"select sections", [&] { w->loadSelectionRange(); },
         [](Window &d) { static_cast<RangeDialog &>(d).cancelButton().Push(); }, false},
        {"save changes",
         [&] {
             // Marked as changed so that closing asks about saving. The answer is Cancel, so w
             // stays open for the comparisons that follow.
             w->textHasChanged(true);
             w->doFileClose();
         },
         [](Window &d) { static_cast<ConfirmSaveDialog &>(d).cancelButton().Push(); }, true},
    };
    const QRect over = w->widget()->geometry();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool shown = false;
        QRect place;
        QRect frame;
        QWindow *owner = nullptr;
        Qt::WindowFlags flags;
        bool fixed = false;
        // Everything is copied out while the dialog is open, because it may be gone once open()
        // returns. The captured locals are still alive then, as the handler runs inside open().
        ModalAnswers::push([&](Window &dialog) {
            shown = true;
            place = dialog.widget()->geometry();
            frame = dialog.widget()->frameGeometry();
            owner = dialog.widget()->windowHandle() ? dialog.widget()->windowHandle()->transientParent()
                                                    : nullptr;
            flags = dialog.widget()->windowFlags();
            // Equal smallest and largest sizes in both directions are what makes a dialog fixed.
            fixed = dialog.MinWidth() == dialog.MaxWidth() && dialog.MinHeight() == dialog.MaxHeight();
            c.leave(dialog);
        });
        c.open();
        ASSERT_TRUE(shown);
        // One pixel of slack, since centring an odd width over an even one has to round.
        EXPECT_LE(std::abs(place.center().x() - over.center().x()), 1);
        // Its frame starts where the window's title bar ends.
        EXPECT_EQ(frame.top(), over.top());
        // The transient parent is what ties the dialog to its document window in the window
        // system.
        EXPECT_EQ(owner, w->widget()->windowHandle());
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(fixed, c.fixedSize);
    }
}

TEST_F(DocWindowTest, EveryControlEndsAboveTheWindowsBottomEdge)
{
    w->Show();
    for (const QSize grow : {QSize(0, 0), QSize(120, 90)}) {
        SCOPED_TRACE(grow.height());
        w->setWidth(docWindow::kDesignWidth + grow.width());
        w->setHeight(w->Height() + grow.height());
        QWidget *content = w->contentWidget();
        // The content must already have the new height, or the loop below would measure the
        // controls against an old one.
        ASSERT_EQ(content->height(), w->contentHeight());
        // A widget's geometry is relative to its parent, so only direct children can be compared
        // with the content's height.
        for (QWidget *control : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!control->isVisible())
                continue;
            // QRect's bottom() is top + height - 1, so in a content 400 high the last permitted
            // value is 399.
            EXPECT_LE(control->geometry().bottom(), content->height() - 1)
                << control->metaObject()->className() << " at " << control->y();
        }
    }
}

// A menu's enabling reads the text area; it never hides, changes or
// blanks what the area shows.
TEST_F(DocWindowTest, OpeningAMenuLeavesTheTextAreaAsItIs)
{
    w->Show();
    addSection("One", "first paragraph\rsecond paragraph");
    showSection(1);
    auto *area = qobject_cast<QPlainTextEdit *>(w->wpText->widget());
    ASSERT_NE(area, nullptr);
    area->setFocus();
    // Typed as a user types, so the window keeps its way back.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(area, &press);
    const QString text = area->toPlainText();
    // The revision also rises for an edit that ends with the same characters, which comparing the
    // text alone would miss.
    const int revision = area->document()->revision();
    ::MenuBar *bar = app->MenuBar();
    for (int i = 0; i < bar->Count(); ++i) {
        MenuItem *title = bar->Item(i);
        SCOPED_TRACE(title->Name().toStdString());
        if (!title->menu())
            continue;
        // Runs the enabling that opening the menu would run, without putting a popup on the
        // screen.
        emit title->menu()->aboutToShow();
        EXPECT_TRUE(area->updatesEnabled());
        EXPECT_TRUE(area->viewport()->updatesEnabled());
        EXPECT_EQ(area->toPlainText(), text);
        EXPECT_EQ(area->document()->revision(), revision);
        // A block without laid-out lines draws nothing, so this notices an area that holds its
        // text but looks blank.
        EXPECT_TRUE(area->document()->firstBlock().layout()->lineCount() > 0);
    }
}

// A pasted block of letters with no blank and no paragraph break is laid out
// in pieces the area can type in, and the section keeps exactly what was
// typed: no piece's end reaches its text.
TEST_F(DocWindowTest, ASectionOfOneUnbrokenRunKeepsItsCharactersExactly)
{
    w->Show();
    QString run;
    // Sixteen characters are added each time, so the loop stops at exactly 40000 after 2500
    // passes. The two insertions below, a null character and a tab, make it 40002 and must be kept
    // like the letters.
    while (run.size() < 40000)
        run += QStringLiteral("QmFzZTY0IGJsb2Nr");
    run.insert(3000, QChar(0));
    run.insert(7000, QLatin1Char('\t'));
    addSection("Block", run);
    addSection("Other", "other");
    showSection(1);
    auto *area = qobject_cast<QPlainTextEdit *>(w->wpText->widget());
    ASSERT_NE(area, nullptr);
    // One paragraph, shown in stretches the widget lays out at typing
    // speed; what the text area gives back is one paragraph all the same.
    EXPECT_GT(area->document()->blockCount(), 1);
    // length() includes the block's separator, hence the - 1. At 16384 characters a block, 40002
    // need at least three.
    for (QTextBlock b = area->document()->begin(); b.isValid(); b = b.next())
        EXPECT_LE(b.length() - 1, 16384);

    area->setFocus();
    QString expected = run;
    // Going from back to front, no insertion shifts the positions still to come. They count the
    // section's own characters, without the breaks the widget holds between blocks.
    for (const int at : {20000, 4096, 2048}) {
        w->wpText->setSelStart(at);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(area, &press);
        expected.insert(at, QLatin1Char('x'));
    }
    EXPECT_EQ(w->wpText->Text(), expected);
    // Leaving the section writes its record, and the widget's extra breaks must be absent from
    // both forms of the text.
    showSection(2);
    EXPECT_EQ(w->theText.at(1)->text, expected);
    EXPECT_EQ(w->theText.at(1)->sText->Text(), expected);
    showSection(1);
    EXPECT_EQ(w->wpText->Text(), expected);
}
