/*
 * Builds the document window's toolbar, answers its buttons and menus, and fits the section list,
 * move bar and text area beneath it. createToolbar has to run before the layout methods, because
 * it makes the ToolbarCanvas they use. It also connects the items to handlers: clicks and menu
 * choices go to the window's commands, while the mouse entering or leaving an item usually sets or
 * clears the info line through drawInfo. Height and visibility changes come back from the toolbar
 * as events and end in updateToolbar(int), with gToolbar deciding whether the toolbar takes up
 * room.
 */
#include "docwindow/docWindow.h"

#include "app/App.h"
#include "core/applicationResources.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_colors.h"
#include "platform/Canvas.h"
#include "platform/Dictionary.h"
#include "platform/EditField.h"
#include "platform/FileDialogs.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"
#include "platform/Picture.h"
#include "platform/Toolbar.h"
#include "platform/ToolbarItem.h"
#include "storage/fileModule.h"
#include "storage/FileTypes.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

namespace {

using PictureAccessor = std::shared_ptr<Picture> (*)();

// What the window gives the toolbar for one button or menu button.
struct ItemLook
{
    // Runs from 1 to 17 across the looks and the separators together, in the order createToolbar
    // adds them. The separators hold 4, 7 and 12, so a new item in the middle means renumbering
    // what follows it.
    int itemIndex;
    // A function and not a picture, so the constexpr tables below load nothing; the picture is
    // fetched when initItem makes the call.
    PictureAccessor icon;
    PictureAccessor mask;
    // Converted with fromLatin1, as is the help tag, so both have to stay within Latin-1.
    const char *caption;
    const char *helpTag;
};

constexpr ItemLook kSaveLook{1, saveIcon, saveIconMask, "Save", "Save the document"};
constexpr ItemLook kOpenLook{2, openIcon, openIconMask, "Open", "Open a document"};
constexpr ItemLook kPrintLook{3, printIcon, printIconMask, "Print", "Print a document"};
constexpr ItemLook kCaseLook{5, capitalsIcon, capitalsIconMask, "Case", "Change the selected text's case"};
constexpr ItemLook kBulletLook{6, bulletsIcon, bulletsIconMask, "Paragraph",
                               "Bullets, number, or sort paragraphs"};
constexpr ItemLook kInfoLook{8, statsIcon, statsIconMask, "Statistics", "Statistics about the document"};
constexpr ItemLook kFindLook{9, findIcon, findIconMask, "Find", "Find text in the document"};
constexpr ItemLook kBookmarkLook{10, bookmarkIcon, bookmarkIconMask, "Bookmarks",
                                 "Menu of document bookmarks"};
constexpr ItemLook kGlossaryLook{11, glossaryIcon, glossaryIconMask, "Glossary", "Menu of glossary items"};
// The order is shared with kStyleHints and the Button array: createToolbar uses one index for all
// three, and Button_Action hands that index to doStyleButton.
constexpr ItemLook kStyleLooks[4] = {
    {13, z1icon, z1iconmask, "Plain", "Remove styling from selected text."},
    {14, z2icon, z2iconmask, "Bold", "Makes the selected text bold."},
    {15, z3icon, z3iconmask, "Italic", "Makes the selected text italic."},
    {16, z4icon, z4iconmask, "Underline", "Underlines the selected text."},
};
constexpr ItemLook kColorLook{17, textColorIcon, textColorIconMask, "Color", "Color of selected text"};

constexpr int kSeparator1Index = 4;
constexpr int kSeparator2Index = 7;
constexpr int kSeparator3Index = 12;

const char *const kStyleHints[4] = {
    "Plain. Turns off all text formatting (bold, italic, underline).",
    "Bold. Makes selected text bold.",
    "Italic. Makes selected text italic.",
    "Underline. Underlines selected text.",
};

// colorButton_Change compares the chosen name with this, ignoring case, to tell the colour
// picker's entry from a named colour.
const QString kCustomColor = QStringLiteral("Custom Color");

int screenDepth()
{
    // Qt returns null when no screen is present; 32 bits then serves as the depth.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 32;
}

void initItem(ToolbarItem &item, const ItemLook &look)
{
    // The accessors load each picture once and share it with every window.
    item.setIcon(look.icon());
    item.setIconMask(look.mask());
    item.setIconDepth(screenDepth());
    item.setCaption(QString::fromLatin1(look.caption));
    item.setHelpTag(QString::fromLatin1(look.helpTag));
    item.setItemIndex(look.itemIndex);
}

void appendEntries(ToolbarItem &item, std::initializer_list<const char *> entries)
{
    for (const char *entry : entries)
        item.Menu()->Append(QString(), QString::fromLatin1(entry));
}

} // namespace

void docWindow::createToolbar()
{
    ToolbarCanvas = std::make_unique<Toolbar>(contentWidget());
    ToolbarCanvas->widget()->setGeometry(-1, 0, kDesignWidth, ToolbarCanvas->Height());
    setControlLocks(ToolbarCanvas->widget(), true, true, true, false);
    // The two events differ: a new view brings only a new height, while hiding or showing also has
    // to change gToolbar.
    ToolbarCanvas->onViewChanged = [this](int height) { ToolbarCanvas_ViewChanged(height); };
    ToolbarCanvas->onToolbarHidden = [this](bool hidden, int height) {
        ToolbarCanvas_ToolbarHidden(hidden, height);
    };

    const auto addButton = [this] { return ToolbarCanvas->AddItem(ToolbarItem::Kind::Button); };
    const auto addMenuButton = [this] { return ToolbarCanvas->AddItem(ToolbarItem::Kind::MenuButton); };
    const auto addSeparator = [this](int itemIndex) {
        ToolbarItem *separator = ToolbarCanvas->AddItem(ToolbarItem::Kind::Separator);
        separator->setItemIndex(itemIndex);
        return separator;
    };
    // Makes a handler that shows a fixed text. It captures only the pointer, so the text has to
    // outlive the toolbar, as string literals and kStyleHints do; a temporary buffer would be gone
    // by the time the mouse enters.
    const auto hint = [this](const char *text) {
        return [this, text] { drawInfo(QString::fromLatin1(text)); };
    };
    const auto clearHint = [this] { drawInfo(QString()); };

    saveButton = addButton();
    initItem(*saveButton, kSaveLook);
    updateSaveButton();
    saveButton->onMouseEnter = hint("Click to save the document.");
    saveButton->onMouseExit = clearHint;
    saveButton->onAction = [this] { saveButton_Action(); };

    openButton = addButton();
    initItem(*openButton, kOpenLook);
    openButton->onAction = [this] { openButton_Action(); };

    printButton = addButton();
    initItem(*printButton, kPrintLook);
    printButton->onMouseEnter =
        hint("Click to print current section. Alt- or Ctrl+Shift-click to print multiple sections.");
    printButton->onMouseExit = clearHint;
    // Never the preview: the current section, with Option a chosen range.
    printButton->onAction = [this] {
        gPrintPreview = false;
        if (Keyboard::OptionGesture())
            menuPrintAllSections();
        else
            menuPrintSection();
    };
    // updateDisplay enables it while a section is selected.
    printButton->setEnabled(false);

    separatorButton1 = addSeparator(kSeparator1Index);

    CaseButton = addMenuButton();
    initItem(*CaseButton, kCaseLook);
    // The handler below passes on the chosen text and drops the position, so doCase works from
    // these words: they are commands as well as labels. The paragraph menu does the same with
    // doParagraph.
    appendEntries(*CaseButton, {"Uppercase", "Lowercase", "Wordcase", "Sentencecase"});
    CaseButton->onMouseEnter =
        hint("Converts selection to upper or lowercase, or capitalizes each word or sentence.");
    CaseButton->onMouseExit = clearHint;
    CaseButton->onChange = [this](const QString &text, int) { doCase(text); };
    // updateDisplay enables it while text is selected.
    CaseButton->setEnabled(false);

    bulletButton = addMenuButton();
    initItem(*bulletButton, kBulletLook);
    appendEntries(*bulletButton,
                  {"Bullet Paragraphs", "Number Paragraphs", "Sort Paragraphs", "Reverse Sort Paragraphs"});
    bulletButton->onMouseEnter = hint("Sorts or adds bullets or numbers to the selected paragraphs.");
    bulletButton->onMouseExit = clearHint;
    bulletButton->onChange = [this](const QString &text, int) {
        // Saved before doParagraph changes the text, so that undo returns to the paragraphs as
        // they were.
        saveUndo();
        doParagraph(text);
    };
    bulletButton->setEnabled(false);

    separatorButton2 = addSeparator(kSeparator2Index);

    infoButton = addButton();
    initItem(*infoButton, kInfoLook);
    infoButton->onMouseEnter =
        hint("Displays word count and other stats. Alt- or Ctrl+Shift-click for stats for All Sections.");
    infoButton->onMouseExit = clearHint;
    infoButton->onAction = [this] { infoButton_Action(); };

    findButton = addButton();
    initItem(*findButton, kFindLook);
    findButton->onMouseEnter = hint("Find and Replace. Alt- or Ctrl+Shift-click for Find/Replace again.");
    findButton->onMouseExit = clearHint;
    findButton->onAction = [this] { findButton_Action(); };
    // On once a section is shown; updateDisplay keeps it so.
    findButton->setEnabled(false);

    bookmarkButton = addMenuButton();
    initItem(*bookmarkButton, kBookmarkLook);
    bookmarkButton->onMouseEnter = [this] { bookmarkButton_MouseEnter(); };
    bookmarkButton->onMouseExit = clearHint;
    bookmarkButton->onChange = [this](const QString &text, int position) {
        bookmarkButton_Change(text, position);
    };
    // No section is in yet: the openers rescan once the document is read,
    // and the button stays off until a bookmark is found.
    bookmarkButton->setEnabled(false);

    glossaryButton = addMenuButton();
    initItem(*glossaryButton, kGlossaryLook);
    buildGlossaryMenu();
    glossaryButton->onMouseEnter = [this] { glossaryButton_MouseEnter(); };
    glossaryButton->onMouseExit = clearHint;
    glossaryButton->onChange = [this](const QString &text, int) {
        // An empty text names no item, so it is dropped before the lookup.
        if (!text.isEmpty())
            doGlossaryItem(returnGlossaryItem(MenuItem::nameOfText(text)));
    };

    separatorButton3 = addSeparator(kSeparator3Index);

    // The count comes from Button, while kStyleLooks and kStyleHints hold four entries each.
    // Enlarging Button without them would read past their ends.
    for (int i = 0; i < int(Button.size()); ++i) {
        ToolbarItem *button = addButton();
        Button[size_t(i)] = button;
        // Button_Action receives this number through Index(), so it has to match the place in
        // kStyleLooks.
        button->setIndex(i);
        initItem(*button, kStyleLooks[i]);
        button->onMouseEnter = hint(kStyleHints[i]);
        button->onMouseExit = clearHint;
        button->onAction = [this, button] { Button_Action(button->Index()); };
    }

    colorButton = addMenuButton();
    initItem(*colorButton, kColorLook);
    // Without the colour dictionary the count is 0, and the menu still gets the entry for index 0.
    const int listed = gColorByName ? gColorByName->Count() : 0;
    // The bound is inclusive, giving one entry more than the dictionary holds: with 8 colours, i
    // runs from 0 to 8 and the menu has 9 entries.
    for (int i = 0; i <= listed; ++i)
        colorButton->Menu()->Append(QString(), MenuItem::textOfName(returnColorName(i)));
    colorButton->onMouseEnter = [this] { colorButton_MouseEnter(); };
    colorButton->onMouseExit = clearHint;
    colorButton->onChange = [this](const QString &text, int position) {
        colorButton_Change(MenuItem::nameOfText(text), position);
    };
}

// ---- Layout under the toolbar ----------------------------------------------

void docWindow::updateToolbar()
{
    // The modified flag changed unseen while the toolbar was hidden.
    updateSaveButton();
    // A hidden toolbar counts as height 0, so the list and the text move up to the top of the
    // window.
    updateToolbar(gToolbar ? ToolbarCanvas->Height() : 0);
}

// Moves the tops of the list, move bar and text to the given height and keeps their bottoms fixed
// relative to Separator1. With the separator at 400 and a height of 50, the list is 324 high and
// ends at 374, leaving 26 pixels for the button row, while the bar and text are 348 high and end
// at 398. Left edges and widths are kept, so resizing across the window is not disturbed.
void docWindow::updateToolbar(int height)
{
    // The section buttons, 22 pixels high, keep their row under the list.
    const int separatorTop = Separator1->geometry().top();
    QWidget *list = topicsList->widget();
    list->setGeometry(list->x(), height, list->width(), separatorTop - height - 26);
    moveBar->setBounds(moveBar->Left(), height, moveBar->Width(), separatorTop - height - 2);
    QWidget *text = wpText->widget();
    text->setGeometry(text->x(), height, text->width(), separatorTop - height - 2);
}

int docWindow::toolbarCanvasView() const
{
    return ToolbarCanvas->view();
}

void docWindow::toolbarCanvasHide(bool hidden)
{
    ToolbarCanvas->Hide(hidden);
}

void docWindow::toolbarCanvasChangeView(int view)
{
    ToolbarCanvas->ChangeView(view);
}

void docWindow::ToolbarCanvas_ToolbarHidden(bool hidden, int height)
{
    // Not needed, because updateToolbar() works out the height itself from gToolbar and the
    // toolbar.
    Q_UNUSED(height)
    // The toolbar's own context menu hides it without the window asking:
    // the flag, and with it the layout and the Edit menu's title, follow.
    gToolbar = !hidden;
    // Has to follow the assignment: the version without an argument reads gToolbar, and with the
    // old value would lay the window out for the state just left.
    updateToolbar();
}

void docWindow::ToolbarCanvas_ViewChanged(int height)
{
    // Uses the height the event brings and leaves gToolbar alone, since changing the view is not
    // hiding.
    updateToolbar(height);
}

// ---- Item commands ---------------------------------------------------------

void docWindow::saveButton_Action()
{
    // A click during a running load or save is dropped, not kept for later.
    if (storageBusy())
        return;
    // Without a file bound to the window there is nowhere to write, so the user is asked for a
    // place instead.
    if (document)
        doFileSave(document);
    else
        doSaveAs();
}

void docWindow::openButton_Action()
{
    // An empty path means no file was chosen, and nothing happens.
    const QString path = GetOpenFolderItemPath(FileTypes::dialogFilter(FileTypes::All()));
    if (path.isEmpty())
        return;
    // Opening is left to the application, not done in this window, and is skipped if there is no
    // application object.
    if (QuovelleApp *app = theApp())
        app->openFile(FolderItem(path));
}

void docWindow::Button_Action(int index)
{
    // 0 is plain, 1 bold, 2 italic and 3 underline, following kStyleLooks.
    doStyleButton(index);
}

void docWindow::colorButton_Change(const QString &text, int position)
{
    Q_UNUSED(position)
    if (text.isEmpty())
        return;
    // Read before chooseColor because it serves twice: as the colour handed to it and as the value
    // that shows whether a custom choice changed anything.
    const Color before = wpText->SelTextColor();
    const Color chosen = chooseColor(text, before);
    // A cancelled picker gives the colour back unchanged: then nothing was
    // applied, and the document stays as it was.
    if (text.compare(kCustomColor, Qt::CaseInsensitive) == 0 && chosen == before)
        return;
    // Comes after the cancel test, so a cancelled picker leaves no empty undo step, and before the
    // colour is set, so the snapshot holds the old one. A named colour equal to the current one
    // does pass the test and gets its undo step.
    saveUndo();
    textHasChanged(true);
    // The snapshot above is the undo step; the colour change is not typing.
    doingUndo = true;
    wpText->setSelTextColor(chosen);
    // Cleared as soon as the colour is set, so the flag covers this one change and not the typing
    // that follows.
    doingUndo = false;
    updateDisplay();
}

// ---- Hints -----------------------------------------------------------------

void docWindow::colorButton_MouseEnter()
{
    // The menu opens from here: its check mark must be the selection's colour.
    updateDisplay();
    drawInfo(
        QStringLiteral("Use this menu to choose a text color. Select \"Custom Color\" for more choices."));
}

void docWindow::bookmarkButton_MouseEnter()
{
    // Element 0 of the names holds nothing.
    if (namedBookmarks.size() > 1)
        drawInfo(QStringLiteral("Bookmark menu. Choose a bookmark to jump to its location."));
    else
        drawInfo(QStringLiteral("Bookmark menu. Lets you jump to memorized locations. Disabled because no "
                                "bookmarks have been saved."));
}

void docWindow::glossaryButton_MouseEnter()
{
    // The hint follows the button's enabled state and does not count the items itself, so it is
    // only as current as that state.
    if (glossaryButton->Enabled())
        drawInfo(
            QStringLiteral("Glossary menu. Inserts saved text; edit with 'Edit Glossary Items'. Alt+digit, "
                           "or type a name and press Ctrl+Shift+Space."));
    else
        drawInfo(
            QStringLiteral("Glossary menu. Disabled because you don't have any glossary items. Choose 'Edit "
                           "Glossary Items' on the Utilities menu."));
}
