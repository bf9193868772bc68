/*
 * Builds the document window, follows it through opening, activation, resizing and closing, and
 * carries out its file, toolbar and style commands. The constructor sizes the window, makes the
 * controls and then binds the menus; onOpen sets the starting state. gCurrentDoc is set on opening
 * and activation and released on closing or destruction. Edits pass through textHasChanged, which
 * keeps the flag, the window's mark and the Save button in step. The menu handlers at the end pass
 * the work on and return true.
 */
#include "docwindow/docWindow.h"

#include "app/App.h"
#include "app/menuItemAccess.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_colors.h"
#include "core/GlobalsModule_recent.h"
#include "core/styledTextModule.h"
#include "docwindow/docWindowHosts.h"
#include "game/C4Window.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MenuBar.h"
#include "platform/MsgBox.h"
#include "platform/Picture.h"
#include "platform/StaticText.h"
#include "platform/textFunctions.h"
#include "platform/Timer.h"
#include "platform/Toolbar.h"
#include "platform/ToolbarItem.h"
#include "sections/ConfirmDialog.h"
#include "spelling/EFSpellingClass.h"
#include "storage/fileModule.h"
#include "text/canvasIconClass.h"
#include "text/myEditClass.h"
#include "text/textLoop.h"

#include <QFrame>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// The menu bar takes part of the frame's inside; the design sizes are the
// content's.
int menuBarHeight(const Window &window)
{
    // A native menu bar lies outside the window and takes none of its height, so it counts as 0,
    // as does a missing one.
    QMainWindow *main = window.mainWindow();
    if (!main || !main->menuBar() || main->menuBar()->isNativeMenuBar())
        return 0;
    return main->menuBar()->sizeHint().height();
}

void setupTextField(EditField &field)
{
    field.setTextFont(QStringLiteral("Monaco"));
    field.setTextSize(12);
    field.setTextColor(Color());
    field.setBackColor(RGB(255, 255, 255));
}

// A static inside the function exists from the first call on, so the maker can be installed
// without regard to the order in which files initialise their globals.
std::function<std::unique_ptr<EditField>()> &hiddenEditMaker()
{
    static std::function<std::unique_ptr<EditField>()> maker;
    return maker;
}

// The handlers hold w by reference. That works because the window owns wpText and both go
// together.
void bindTextArea(docWindow &w)
{
    w.wpText->onTextChange = [&w] { w.wpText_TextChange(); };
    w.wpText->onSelChange = [&w] { w.wpText_SelChange(); };
    w.wpText->onBeforeUserEdit = [&w] { w.wpText_BeforeUserEdit(); };
    w.wpText->onKeyDown = [&w](const QString &key) { return w.wpText_KeyDown(key); };

    w.wpText->onMouseDown = [&w](int x, int y) { return w.wpText_MouseDown(x, y); };
    w.wpText->onMouseMove = [&w](int x, int y) { w.wpText_MouseMove(x, y); };
    w.wpText->onMouseEnter = [&w] { w.wpText_MouseEnter(); };
    w.wpText->onConstructContextualMenu = [&w](MenuItem &base, int x, int y) {
        return w.wpText_ConstructContextualMenu(base, x, y);
    };
    w.wpText->onContextualMenuAction = [&w](MenuItem &item) { return w.wpText_ContextualMenuAction(item); };

    QWidget *area = w.wpText->widget();
    // These four are bound to the text area rather than the window, and go through the spelling
    // layer. wpTextSpelling is read when the command runs, so attachSpelling must have set it by
    // then.
    w.bindControlMenuHandler(area, QStringLiteral("EditCopy"),
                             [&w](int) { return w.wpTextSpelling->_EditCopy_Action(); });
    w.bindControlMenuHandler(area, QStringLiteral("EditPaste"),
                             [&w](int) { return w.wpTextSpelling->_EditPaste_Action(); });
    w.bindControlMenuHandler(area, QStringLiteral("EditClear"),
                             [&w](int) { return w.wpTextSpelling->_EditClear_Action(); });
    w.bindControlMenuHandler(area, QStringLiteral("EditCut"),
                             [&w](int) { return w.wpTextSpelling->_EditCut_Action(); });
}

} // namespace

// Reaches only windows constructed afterwards, since each one calls the maker once, in
// CreateControls.
void docWindow::setHiddenEditMaker(std::function<std::unique_ptr<EditField>()> maker)
{
    hiddenEditMaker() = std::move(maker);
}

docWindow::docWindow()
    : Window(Kind::Document), m_storageHost(std::make_unique<windowDocumentHost>(*this)),
      m_spellingHost(std::make_unique<windowSpellingHost>(*this)),
      m_textHost(std::make_unique<windowTextHost>(*this))
{
    Layout();
    CreateControls();
    AddMenuHandlers();
}

docWindow::~docWindow()
{
    // Covers a window destroyed without onClose, which would leave gCurrentDoc dangling. The test
    // spares another document that has become current.
    if (gCurrentDoc == this)
        gCurrentDoc = nullptr;
}

void docWindow::Layout()
{
    setTitle(QStringLiteral("Untitled"));
    // The bar is added to every height but to no width. With a bar of 22 the frame is 439 + 22 =
    // 461 high, and the content keeps its 439.
    const int bar = menuBarHeight(*this);
    setMinWidth(documentHost::kMinWidth);
    setMinHeight(documentHost::kMinHeight + bar);
    setMaxWidth(documentHost::kMaxSize);
    setMaxHeight(documentHost::kMaxSize + bar);
    setWidth(kDesignWidth);
    setHeight(kDesignHeight + bar);
    // A document that stores its own place moves there when it is read.
    cascade();
}

void docWindow::CreateControls()
{
    QWidget *content = contentWidget();

    createToolbar();

    topicsList = std::make_unique<Listbox>(content);
    topicsList->widget()->setGeometry(-1, 59, 140, 330);
    topicsList->widget()->setFont(drawingFont(QStringLiteral("Geneva"), 10));
    topicsList->setEnableDragReorder(true);
    // The text area shows the selected section, so a click below the rows
    // leaves the section shown selected, typing and all.
    topicsList->setRequiresSelection(true);
    setControlLocks(topicsList->widget(), true, true, false, true);
    topicsList->onChange = [this] { topicsList_Change(); };

    // The text area's right border stays inside the window.
    wpText = std::make_unique<EditField>(content);
    // The width is 630 - 150 - 5 = 475, so the right edge lies at 625. The bottom, 58 + 362 = 420,
    // is where the separator line starts.
    wpText->widget()->setGeometry(150, 58, kDesignWidth - 150 - 5, 362);
    setupTextField(*wpText);
    wpText->setMultiLine(true);
    wpText->setAcceptTabs(true);
    setControlLocks(wpText->widget(), true, true, true, true);
    attachSpelling();
    bindTextArea(*this);

    Separator1 = std::make_unique<QFrame>(content);
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    Separator1->setGeometry(-1, 420, 1000, 4);
    setControlLocks(Separator1.get(), true, false, false, true);

    // Without an installed maker a plain EditField serves. Neither work field is given the content
    // widget as its parent here, unlike the visible controls.
    hiddenEdit = hiddenEditMaker() ? hiddenEditMaker()() : std::make_unique<EditField>();
    setupTextField(*hiddenEdit);
    hiddenEdit->setMultiLine(false);
    hiddenEdit4 = std::make_unique<myEditClass>();
    setupTextField(*hiddenEdit4);
    hiddenEdit4->setMultiLine(false);
    hiddenEdit4->bindMenuHandlers();

    createSectionButtons();
    createSplitter();
    createStatusLine();
    createTimers();
}

// ---- Window events -------------------------------------------------------

void docWindow::onOpen()
{
    // The controls open before the window does.
    moveBar_Open();
    wpText_Open();

    previousSection = -1;
    wpTextSpelling->w = m_spellingHost.get();
    theAttributes = std::make_shared<AttributesClass>();
    resetSaveTimer();
    resetAutobackTimer();
    oldCategory = 0;
    topicsList->setListIndex(-1);
    gCurrentDoc = this;
    m_undoStyle = std::make_shared<StyledText>();
    topicsList->setGridLinesHorizontal(gDisplayLines);
    statsTimer->setMode(gInfoDisplay ? Timer::ModeMultiple : Timer::ModeOff);
    backingUp = false;
    adjustColumns(oldColumn);
    // Comes after the setup above, so that nothing done there leaves a newly opened window marked
    // as changed.
    textHasChanged(false);
    updateFontMenu(wpText->SelTextFont());
    if (document)
        addRecentFile(document->NativePath());
    ToolbarCanvas->InitWithView(initialToolbarView);
}

void docWindow::onActivate()
{
    // Set before the refreshes below, so that whatever they read through gCurrentDoc belongs to
    // this window.
    gCurrentDoc = this;
    if (gDragClassItem)
        gDragClassItem->theDoc = nullptr;
    updatePalettes();
    checkWindows();
    if (Application *app = Application::instance())
        app->EnableMenuItems();
}

void docWindow::onDeactivate()
{
    if (gDragClassItem)
        gDragClassItem->theDoc = nullptr;
}

void docWindow::onResized()
{
    // Layout() sizes the window before its controls exist.
    if (!wpText)
        return;
    // The remembered column shrinks with the window: with a list 300 wide and a text area squeezed
    // to 200, oldColumn becomes 200 before adjustColumns gets it.
    if (wpText->widget()->width() < topicsList->widget()->width())
        oldColumn = wpText->widget()->width();
    adjustColumns(oldColumn);
}

bool docWindow::onMouseDown(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    if (!Keyboard::OptionGesture())
        return false;
    C4Window::instance()->ShowModal();
    return true;
}

// True keeps the window open. The answer of doFileClose is returned as it is, so it has to keep
// the same sense.
bool docWindow::onCancelClose(bool appQuitting)
{
    Q_UNUSED(appQuitting)
    // The close box waits for another window's load or save, as File > Close
    // does; this window's own operation closes it when the file is refused.
    if (storageBusy() && !storageBusy(&storageHost()))
        return true;
    // A text tool at work on this document finishes or is stopped first.
    if (TextLoop::running(m_textHost.get())) {
        Beep();
        return true;
    }
    return doFileClose();
}

void docWindow::onClose()
{
    if (document)
        addRecentFile(document->NativePath());
    removeWindowMenu(this);
    // The work is done in the condition, repeated until closeViewWindows returns false. For a
    // window titled "Notes" the prefix is "Notes:", and the colon keeps it from matching a title
    // that begins with "Notes 2".
    while (closeViewWindows(Title() + QLatin1Char(':'))) {
    }
    if (Application *app = Application::instance())
        app->EnableMenuItems();
    // Cleared before updatePalettes, so that the palettes do not work from a closing document.
    if (gCurrentDoc == this)
        gCurrentDoc = nullptr;
    updatePalettes();
    QuovelleApp *app = theApp();
    if (app && app->statsWindowIsOpen()) {
        // Cuts the list to exactly one entry: the first when there is one, otherwise a blank
        // StatsClass.
        gStats = {gStats.isEmpty() ? std::make_shared<StatsClass>() : gStats.first()};
        refreshStatsWindow();
    }
}

// ---- Modified flag -------------------------------------------------------

void docWindow::textHasChanged(bool flag)
{
    // A save under way keeps the mark when the document changes meanwhile.
    if (flag)
        noteDocumentEdit(&storageHost());
    // The flag must be set before updateSaveButton, which reads it back. Clearing it does not
    // count as an edit, so noteDocumentEdit is called for true only.
    theTextHasChanged = flag;
    setModified(flag);
    updateSaveButton();
}

// The toolbar's Save follows File > Save: on for a changed document
// while no load or save runs, in this window or another.
void docWindow::updateSaveButton()
{
    // The toolbar offers Save exactly when File > Save does; a hidden one
    // catches up when it shows again.
    if (gToolbar && saveButton)
        saveButton->setEnabled(textHasChanged() && !storageBusy());
}

// ---- Display refresh -----------------------------------------------------

void docWindow::updateDisplay()
{
    // Statistics are brought up to date even while the toolbar is hidden; only the button work
    // below is skipped then.
    updateStats();
    if (!gToolbar)
        return;
    printButton->setEnabled(topicsList->ListIndex() >= 0);
    updateFindButton();
    updateSaveButton();
    const bool selected = wpText->SelLength() >= 1;
    CaseButton->setEnabled(selected);
    bulletButton->setEnabled(selected);
    if (!selected)
        return;
    MenuItem *colours = colorButton->Menu();
    // The checks are cleared first, so at most one colour ends up checked. An index outside 0 to
    // Count() - 1 leaves the menu without a check. With no selection this point is not reached,
    // and the old check stays.
    const int checked = returnColorMenuItem(wpText->SelTextColor());
    for (int i = 0; i < colours->Count(); ++i)
        colours->Item(i)->setChecked(false);
    if (checked >= 0 && checked < colours->Count())
        colours->Item(checked)->setChecked(true);
}

// ---- Menu handlers -------------------------------------------------------

bool docWindow::_FileSave_Action()
{
    // A window that has no file yet is sent to Save As instead.
    if (document)
        doFileSave(document);
    else
        doSaveAs();
    return true;
}

bool docWindow::_FileSaveAs_Action()
{
    doSaveAs();
    return true;
}

bool docWindow::_FileClose_Action()
{
    Close();
    return true;
}

bool docWindow::_EditUndo_Action()
{
    doUndo();
    return true;
}

bool docWindow::_EditShowButtonbar_Action()
{
    // gToolbar means shown, whereas toolbarCanvasHide takes hidden, hence the negation: hiding a
    // visible toolbar sets the flag to false and passes true.
    gToolbar = !gToolbar;
    toolbarCanvasHide(!gToolbar);
    updateToolbar();
    return true;
}

bool docWindow::_ToolbarIconText_Action()
{
    ToolbarCanvas->ChangeView(Toolbar::IconAndText);
    return true;
}

bool docWindow::_ToolbarIconOnly_Action()
{
    ToolbarCanvas->ChangeView(Toolbar::IconOnly);
    return true;
}

bool docWindow::_ToolbarTextOnly_Action()
{
    ToolbarCanvas->ChangeView(Toolbar::TextOnly);
    return true;
}

bool docWindow::_FileMakeBackup_Action()
{
    // Without a file no backup is made, yet the command still counts as handled.
    if (document)
        doAutoBackup();
    return true;
}

bool docWindow::_FileRevert_Action()
{
    // The bool that menuRevertToSaved returns is not passed on.
    menuRevertToSaved();
    return true;
}

bool docWindow::_UtilitiesOpenViewWindow_Action()
{
    menuOpenViewWindow();
    return true;
}

bool docWindow::_StyleBold_Action()
{
    // doStyleButton is given 1 for bold, 2 for italic and 3 for underline, so these three handlers
    // must stay in step with its numbering.
    doStyleButton(1);
    return true;
}

bool docWindow::_StyleItalic_Action()
{
    doStyleButton(2);
    return true;
}

bool docWindow::_StyleUnderline_Action()
{
    doStyleButton(3);
    return true;
}

bool docWindow::_StylePlain_Action()
{
    menuStylePlain();
    return true;
}

bool docWindow::_ColorItem_Action(int index)
{
    // One handler serves all the colour items; index tells them apart and is passed on unchecked.
    menuColorItem(index);
    return true;
}
