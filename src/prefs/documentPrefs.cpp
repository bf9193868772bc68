/*
 * Runs the modal window that edits one document's print settings and text background by way of
 * globals, which its opener fills before ShowModal and reads afterwards. onOpen copies the globals
 * into the controls, ButtonOK_Action writes them back and sets gDialogReturn, and
 * ButtonCancel_Action leaves them as they were. The header and footer go another way: their editor
 * works on gPrintHeadFoot itself, so onOpen takes a copy that is put back if the editor is
 * cancelled. Numbers whose text was not changed are stored from the loaded value, not from the
 * text.
 */
#include "prefs/documentPrefs.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_colors.h"
#include "core/GlobalsModule_icons.h"
#include "core/PrintGlobals.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/drawingFunctions.h"
#include "platform/Graphics.h"
#include "platform/HoverWatch.h"
#include "platform/Keyboard.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/roundRects.h"
#include "platform/TabPanel.h"
#include "platform/textFunctions.h"
#include "printing/HeadFootDialog.h"

#include <iterator>
#include <QPointer>
#include <QWidget>
#include <vector>

using namespace documentPrefsControls;

namespace {

// A QPointer turns null by itself when the window is destroyed, so a stale address is not
// followed; a window closed but not yet destroyed is told apart by isClosed().
QPointer<documentPrefs> gDocumentPrefs;

// The tab panel's pages.
constexpr int kGeneralPage = 0;
// The page numbers follow the order of the names given to setTabDefinition: "General" is 0,
// "Printing" is 1.
constexpr int kPrintingPage = 1;

// The factor each row of the line-spacing menu stands for: "1" is the
// printer's usual single spacing, a little over the type size.
const double kLeadings[] = {1.2, 1.5, 2, 3};
// Runs parallel to kLeadings: the row number is the index into both, so an entry added to one
// needs its partner at the same place in the other. Row 0 shows "1" and stores 1.2.
const char *const kLeadingRows[] = {"1", "1.5", "2", "3"};

constexpr int kCornerOval = 10;
// How far the header and footer editor opens down and to the right of this
// window.
constexpr int kEditorOffset = 50;

// Gives element k, making it first where it is missing: an empty list asked for k = 1 grows to two
// null entries, and the second gets an object. Even a caller that means to read may thus change
// the list. The reference lasts as long as a shared pointer holds the object.
pSnippetClass &member(QList<std::shared_ptr<pSnippetClass>> &pair, int k)
{
    while (pair.size() <= k)
        pair.append(nullptr);
    if (!pair[k])
        pair[k] = std::make_shared<pSnippetClass>();
    return *pair[k];
}

// Positions the new control, then hands it to its slot, which owns it from there and destroys one
// it held before. The pointer returned is for use, not for keeping alive.
template <typename T> T *place(std::unique_ptr<T> &slot, std::unique_ptr<T> made, int l, int t, int w, int h)
{
    made->widget()->setGeometry(l, t, w, h);
    slot = std::move(made);
    return slot.get();
}

} // namespace

// Gives the open window, or makes a new one when there is none or the last was closed, so the
// controls are built afresh for each opening after a close.
documentPrefs *documentPrefs::instance()
{
    if (!gDocumentPrefs || gDocumentPrefs->isClosed())
        gDocumentPrefs = Window::create<documentPrefs>();
    return gDocumentPrefs;
}

// Asks without creating a window, which instance() would do.
bool documentPrefs::exists()
{
    return gDocumentPrefs && !gDocumentPrefs->isClosed();
}

documentPrefs::documentPrefs() : Window(Kind::MovableModal), m_hover(std::make_unique<HoverWatch>())
{
    // Both halves exist from the start, because backupHeader and unbackupHeader dereference them
    // without a test.
    headerBackup = {std::make_shared<pSnippetClass>(), std::make_shared<pSnippetClass>()};
    setTitle(QStringLiteral("Document Preferences"));
    setFixedSize(600, 420);
    createControls();
}

// Defaulted here and not in the class, because destroying a unique_ptr needs the full type of what
// it holds, and the control headers are included in this file.
documentPrefs::~documentPrefs() = default;

// Serves both as the text shown at opening and as the help for the help area itself.
QString documentPrefs::prompt()
{
    return QStringLiteral("Point at items to learn about what they do.");
}

documentPrefsControls::nullGroup *documentPrefs::nullGroup(int index) const
{
    // There is a single group, number 0; any other index gives null.
    return index == 0 ? m_nullGroup.get() : nullptr;
}

// 0 is left, 1 right, 2 top and 3 bottom. An index outside the array gives null.
documentPrefsControls::MarginEdit *documentPrefs::MarginEdit(int index) const
{
    return index >= 0 && index < int(m_marginEdits.size()) ? m_marginEdits[size_t(index)].get() : nullptr;
}

documentPrefsControls::Label *documentPrefs::Label(int index) const
{
    // A lookup and not an index into an array, because the numbers have a gap: 0 to 7, then 13 and
    // 14. A number with no label gives null.
    const auto found = m_labels.find(index);
    return found == m_labels.end() ? nullptr : found->second.get();
}

// ---- Construction -----------------------------------------------------------

void documentPrefs::createControls()
{
    QWidget *content = contentWidget();
    const QFont smallFont = drawingFont(QStringLiteral("SmallSystem"), 0);
    // Made in this order, each control would lie over those before it; the
    // controls are brought over the frames at the end, so that no frame
    // hides what it holds.
    std::vector<QWidget *> onTop;
    // Puts a control on the Printing page and, unless it is a frame, queues it to be raised at the
    // end. It uses TabPanel1, so the panel has to be placed before the first call.
    auto printing = [this, &onTop](QWidget *control, bool isFrame = false) {
        TabPanel1->attach(kPrintingPage, control);
        if (!isFrame)
            onTop.push_back(control);
    };
    // A frame sinks beneath everything when made: it must show over the tab
    // panel's page that holds it.
    auto group = [content](const QString &caption) {
        auto box = std::make_unique<GroupBox>(content);
        box->setCaption(caption);
        box->widget()->raise();
        return box;
    };
    auto check = [content, &smallFont](const QString &caption) {
        auto box = std::make_unique<CheckBox>(content);
        box->setCaption(caption);
        box->widget()->setFont(smallFont);
        return box;
    };
    // Takes and returns the pointer by value, with its type left open, so the same setup serves
    // the margin fields and the plain auto-resize field.
    auto numberField = [content](auto made) {
        made->setMultiLine(false);
        made->setAcceptTabs(false);
        made->setTextFont(QStringLiteral("System"));
        return made;
    };
    // The index is the label's own number, not that of the field beside it: "Top:" is label 1 but
    // stands by margin field 2.
    auto label = [this, content, &printing](int index, const QString &text, int l, int t, int w, int align) {
        auto made = std::make_unique<documentPrefsControls::Label>(content, index);
        made->setText(text);
        made->setTextFont(QStringLiteral("SmallSystem"));
        made->setTextAlign(align);
        made->widget()->setGeometry(l, t, w, 16);
        printing(made->widget());
        m_labels[index] = std::move(made);
    };
    // Typing and pasting reach the field by separate routes, so each has its filter, and both must
    // allow the same extra character, here the decimal point. The key handler takes index by
    // value, since it outlives this call.
    auto margin = [this, content, &numberField, &printing](int index, int l, int t) {
        auto &slot = m_marginEdits[size_t(index)];
        slot = numberField(std::make_unique<documentPrefsControls::MarginEdit>(content, index));
        slot->widget()->setGeometry(l, t, 65, 22);
        slot->onKeyDown = [this, index](const QString &key) { return MarginEdit_KeyDown(index, key); };
        slot->pasteFilter = [](const QString &text) { return filteredPaste(text, QLatin1Char('.')); };
        printing(slot->widget());
    };
    const QString inch = QStringLiteral("\"");

    // Made before the help canvas, which lies within its bounds and has to come out on top.
    m_nullGroup = std::make_unique<documentPrefsControls::nullGroup>(content, 0);
    m_nullGroup->widget()->setGeometry(17, 335, 373, 62);
    m_nullGroup->setTextFont(QStringLiteral("Geneva"));
    m_nullGroup->setTextSize(10);

    // Comes before every control that belongs to a page, as attach is called on it.
    place(TabPanel1, std::make_unique<TabPanel>(content), 17, 14, 565, 314);
    TabPanel1->setTabDefinition({QStringLiteral("General"), QStringLiteral("Printing")});
    explain(TabPanel1->widget(), QStringLiteral("The tab panel allows you to choose between several sets of "
                                                "Preferences. Click the tab name to switch between sets."));

    place(hotHelp, std::make_unique<Canvas>(content), 23, 338, 361, 59);
    hotHelp->onPaint = [this](Graphics &g) { hotHelp_Paint(g); };
    explain(hotHelp->widget(), prompt());

    place(ButtonOK, std::make_unique<PushButton>(content), 512, 377, 72, 20);
    ButtonOK->setCaption(QStringLiteral("Save"));
    ButtonOK->setDefault(true);
    ButtonOK->onAction = [this] { ButtonOK_Action(); };
    explain(ButtonOK->widget(), QStringLiteral("Save all changes made within this dialog."));
    place(ButtonCancel, std::make_unique<PushButton>(content), 409, 377, 90, 20);
    ButtonCancel->setCaption(QStringLiteral("Don't Save"));
    ButtonCancel->setCancel(true);
    ButtonCancel->onAction = [this] { ButtonCancel_Action(); };
    explain(ButtonCancel->widget(), QStringLiteral("Don't save any changes made within this dialog."));

    place(printGroupBox, group(QStringLiteral("Header/Footer")), 30, 58, 194, 123);
    printing(printGroupBox->widget(), true);
    explain(printGroupBox->widget(), QStringLiteral("Set options for the header used when printing."));
    place(MarginGroupBox, group(QStringLiteral("Margins")), 240, 58, 250, 90);
    printing(MarginGroupBox->widget(), true);
    explain(MarginGroupBox->widget(), QStringLiteral("Define the top, left, right, and bottom margins used "
                                                     "for printing your document."));
    // The margin indexes must match the arrays in onOpen and ButtonOK_Action: left, right, top,
    // bottom. They are not placed in that order here, so the number decides, not the position on
    // screen.
    margin(0, 279, 82);
    label(0, QStringLiteral("Left:"), 249, 85, 25, StaticText::AlignRight);
    margin(2, 279, 115);
    label(1, QStringLiteral("Top:"), 249, 118, 25, StaticText::AlignRight);
    margin(1, 410, 82);
    label(2, QStringLiteral("Right:"), 365, 85, 40, StaticText::AlignRight);
    margin(3, 410, 115);
    label(3, QStringLiteral("Bottom:"), 365, 118, 40, StaticText::AlignRight);
    label(4, inch, 348, 83, 5, StaticText::AlignLeft);
    label(5, inch, 478, 84, 5, StaticText::AlignLeft);
    label(6, inch, 347, 116, 5, StaticText::AlignLeft);
    label(7, inch, 477, 117, 5, StaticText::AlignLeft);

    place(CheckAutoResize, check(QStringLiteral("Auto-Resize:")), 40, 222, 90, 20);
    printing(CheckAutoResize->widget());
    explain(
        CheckAutoResize->widget(),
        QStringLiteral("This will resize ALL text at print time (i.e. with -2 as the value, 14 point text "
                       "would print as 12). Useful for editing text at a larger size. Note:  does not "
                       "affect headers and footers."));
    place(CheckSectionNewPage, check(QStringLiteral("Sections Start On New Page")), 40, 248, 200, 20);
    printing(CheckSectionNewPage->widget());
    explain(CheckSectionNewPage->widget(),
            QStringLiteral("Enable this to ensure all Sections start on a fresh page."));
    place(GroupBox1, group(QStringLiteral("Printing Options")), 30, 198, 376, 80);
    printing(GroupBox1->widget(), true);
    // The same field setup as the margins, but the extra character is the minus sign, since the
    // value is a change in points, such as -2.
    place(AutoResizeEdit, numberField(std::make_unique<EditField>(content)), 134, 221, 50, 22);
    AutoResizeEdit->onKeyDown = [this](const QString &key) { return AutoResizeEdit_KeyDown(key); };
    AutoResizeEdit->pasteFilter = [](const QString &text) { return filteredPaste(text, QLatin1Char('-')); };
    printing(AutoResizeEdit->widget());
    label(13, QStringLiteral("pts"), 190, 223, 20, StaticText::AlignLeft);

    place(EditHeadFootButton, std::make_unique<PushButton>(content), 44, 89, 165, 20);
    EditHeadFootButton->setCaption(QStringLiteral("Edit Header/Footer..."));
    EditHeadFootButton->onAction = [this] { EditHeadFootButton_Action(); };
    printing(EditHeadFootButton->widget());
    explain(EditHeadFootButton->widget(), QStringLiteral("Brings up the Edit Header/Footer dialog box so you "
                                                         "can customize your settings."));
    place(CheckUseHeader, check(QStringLiteral("Use Header")), 43, 121, 100, 20);
    printing(CheckUseHeader->widget());
    place(CheckUseFooter, check(QStringLiteral("Use Footer")), 43, 147, 100, 20);
    printing(CheckUseFooter->widget());
    label(14, QStringLiteral("Line Spacing:"), 249, 225, 70, StaticText::AlignLeft);
    place(PopupLineSpacing, std::make_unique<PopupMenu>(content), 325, 224, 65, 20);
    for (const char *row : kLeadingRows)
        PopupLineSpacing->AddRow(QString::fromLatin1(row));
    PopupLineSpacing->setListIndex(0);
    printing(PopupLineSpacing->widget());
    explain(PopupLineSpacing->widget(), QStringLiteral("Sets the line spacing (leading) for the entire "
                                                       "document (i.e. 2 = double space)."));

    // The General page's controls are attached one by one, because printing() would put them on
    // the other page. This frame may share its corner with the Header/Footer frame, as they sit on
    // different pages.
    place(GroupBox3, group(QStringLiteral("Text Background")), 30, 58, 305, 95);
    TabPanel1->attach(kGeneralPage, GroupBox3->widget());
    place(StaticText2, std::make_unique<StaticText>(content), 41, 85, 213, 59);
    StaticText2->setText(QStringLiteral("Click to select a text background color for this document. You set "
                                        "the text color via the Default Style in the Stylesheet Palette."));
    StaticText2->setTextFont(QStringLiteral("SmallSystem"));
    StaticText2->setMultiLine(true);
    StaticText2->setTextAlign(StaticText::AlignLeft);
    TabPanel1->attach(kGeneralPage, StaticText2->widget());
    onTop.push_back(StaticText2->widget());
    place(bgColorCanvas, std::make_unique<Canvas>(content), 271, 86, 48, 48);
    bgColorCanvas->onPaint = [this](Graphics &g) { bgColorCanvas_Paint(g); };
    // Holding the press is what brings its release to the square.
    bgColorCanvas->onMouseDown = [](int, int) { return true; };
    bgColorCanvas->onMouseUp = [this](int x, int y) { bgColorCanvas_MouseUp(x, y); };
    TabPanel1->attach(kGeneralPage, bgColorCanvas->widget());
    onTop.push_back(bgColorCanvas->widget());

    // Raised in the order they were made, so they keep their order among themselves while all of
    // them rise above the frames.
    for (QWidget *control : onTop)
        control->raise();
}

// ---- Opening ----------------------------------------------------------------

void documentPrefs::onOpen()
{
    // The colour square's own Open event.
    tempColor = gReturnColor;
    // The square is painted from tempColor, so it is redrawn once that is set.
    bgColorCanvas->Invalidate();

    changedHeader = false;
    gDialogReturn = false;
    headerBackup = {std::make_shared<pSnippetClass>(), std::make_shared<pSnippetClass>()};
    // Taken before the editor can be opened: this copy is what a cancelled editor returns to.
    backupHeader();

    // The margins are read just below and written through the same pointer in ButtonOK_Action,
    // neither with a test of its own.
    if (!gPrintMargins)
        gPrintMargins = std::make_shared<MarginClass>();
    // Listed in the order of the margin fields, 0 to 3.
    const double margins[] = {gPrintMargins->left, gPrintMargins->right, gPrintMargins->top,
                              gPrintMargins->bottom};
    for (size_t i = 0; i < m_marginEdits.size(); ++i) {
        // The exact number is kept beside the text made from it. If the text is still the same on
        // "Save", the number goes back as it was, and the way to inches and back cannot shift it.
        m_loadedMargins[i] = {Str(pixelsToInches(margins[i])), margins[i]};
        m_marginEdits[i]->setText(m_loadedMargins[i].text);
    }

    for (int row = 0; row < int(std::size(kLeadings)); ++row) {
        // An exact comparison of doubles serves here, because ButtonOK_Action stores values from
        // this same table: 1.5 selects row 1.
        if (gTheLeading == kLeadings[row]) {
            PopupLineSpacing->setListIndex(row);
            break;
        }
    }

    // Zero stands for "off", so there is no separate flag: -2 opens ticked with "-2" in the field,
    // 0 opens unticked with "0".
    CheckAutoResize->setValue(gAutoReduce != 0);
    m_loadedAutoReduce = {Str(gAutoReduce), double(gAutoReduce)};
    AutoResizeEdit->setText(m_loadedAutoReduce.text);

    CheckUseHeader->setValue(gUseHeader);
    CheckUseFooter->setValue(gUseFooter);
    CheckSectionNewPage->setValue(gNewPageForSection);

    // Clears away whatever help was showing and redraws the line.
    setHelp(prompt());
}

bool documentPrefs::onKeyDown(const QString &key)
{
    return pushForDialogKey(key, *ButtonOK, *ButtonCancel);
}

// ---- Hot help ---------------------------------------------------------------

void documentPrefs::explain(QWidget *control, const QString &help)
{
    // Qt may tell the newly entered control before the one left, when one
    // lies inside the other; the last of the two to speak is what shows.
    m_hover->watch(
        control, [this, help] { setHelp(help); }, [this] { setHelp({}); });
}

void documentPrefs::setHelp(const QString &text)
{
    // Stored first, since hotHelp_Paint draws from helpText when the refresh reaches it.
    helpText = text;
    hotHelp->Refresh();
}

void documentPrefs::hotHelp_Paint(Graphics &g)
{
    g.setForeColor(Color());
    g.setTextFont(QStringLiteral("SmallSystem"));
    g.setTextSize(0);
    // Five pixels are left free on either side, so the canvas of 361 wraps its text at 351.
    DrawWrappedString(g, helpText, 5, 16, hotHelp->Width() - 10);
}

// ---- Number fields ----------------------------------------------------------

bool documentPrefs::swallowsKey(const QString &key, QChar allowed)
{
    // Shortcuts (copy, paste, select all, undo) are the field's, and so are
    // the keys a one-line field leaves to its window: Return and Enter for
    // "Save", Escape for "Don't Save".
    if (key.isEmpty() || Keyboard::CommandKey())
        return false;
    // The first character alone decides, and true means the field does not get the key.
    const char16_t code = key.at(0).unicode();
    if (code == 13 || code == 3 || code == 27)
        return false;
    // Tab and Backspace pass, as does the one extra character the field permits.
    if (code == 9 || code == 8 || key.at(0) == allowed)
        return false;
    // A "7" passes in both kinds of field and an "a" in neither; "." passes in a margin but is
    // swallowed in the auto-resize field.
    return code < '0' || code > '9';
}

// Unwanted characters are dropped and the rest is joined, so a paste is not refused as a whole:
// "1.5 in" becomes "1.5" with the point allowed, and "-2 pts" becomes "-2" with the minus allowed.
QString documentPrefs::filteredPaste(const QString &text, QChar allowed)
{
    QString kept;
    for (const QChar c : text) {
        // The characters that type themselves; the editing keys do not paste.
        if ((c >= u'0' && c <= u'9') || c == allowed)
            kept.append(c);
    }
    return kept;
}

// One rule for all four margins, whatever the index.
bool documentPrefs::MarginEdit_KeyDown(int index, const QString &key)
{
    Q_UNUSED(index)
    return swallowsKey(key, QLatin1Char('.'));
}

bool documentPrefs::AutoResizeEdit_KeyDown(const QString &key)
{
    return swallowsKey(key, QLatin1Char('-'));
}

// ---- Text background --------------------------------------------------------

void documentPrefs::bgColorCanvas_Paint(Graphics &g)
{
    const int width = bgColorCanvas->Width();
    const int height = bgColorCanvas->Height();
    // The sample word is drawn over the fill once in the default colour and once in white, so the
    // user can judge how text reads on the chosen background.
    g.setForeColor(tempColor);
    FillRoundRect(g, 0, 0, width, height, kCornerOval, kCornerOval);
    g.setForeColor(Color());
    g.DrawString(QStringLiteral("text"), 10, 20);
    g.setForeColor(RGB(255, 255, 255));
    g.DrawString(QStringLiteral("text"), 10, 40);
    g.setForeColor(Color());
    // Drawn last, so that the fill does not cover it, and one pixel smaller each way, 47 for a
    // canvas of 48, to keep the right and bottom edges inside.
    DrawRoundRect(g, 0, 0, width - 1, height - 1, kCornerOval, kCornerOval);
}

void documentPrefs::bgColorCanvas_MouseUp(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    // The picker hands its start colour over through gReturnColor, which
    // holds the caller's colour until "Save".
    const Color callers = gReturnColor;
    const Color chosen = pickColor(tempColor, QStringLiteral("Select a new text background color"));
    // Put back at once, so that "Don't Save" leaves the caller's colour standing. The choice waits
    // in tempColor until ButtonOK_Action.
    gReturnColor = callers;
    tempColor = chosen;
    bgColorCanvas->Refresh();
}

// ---- Header and footer ------------------------------------------------------

int documentPrefs::getIndexNumber(const PopupMenu &popup, const QString &text)
{
    for (int row = 0; row < popup.ListCount(); ++row) {
        if (popup.List(row).compare(text, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

// Copies the fields and not the pointers, or an edit in gPrintHeadFoot would change the backup
// with it. The first argument is the one written to.
void documentPrefs::backupHeader()
{
    for (int k = 0; k < 2; ++k)
        copyHeadFootFields(*headerBackup[size_t(k)], member(gPrintHeadFoot, k));
}

// The same copy the other way round. The objects in gPrintHeadFoot stay and get their old contents
// back.
void documentPrefs::unbackupHeader()
{
    for (int k = 0; k < 2; ++k)
        copyHeadFootFields(member(gPrintHeadFoot, k), *headerBackup[size_t(k)]);
}

void documentPrefs::EditHeadFootButton_Action()
{
    // The editor works directly on gPrintHeadFoot, which backupHeader saved when this window
    // opened.
    HeadFootDialog *dialog = HeadFootDialog::instance();
    if (dialog->isClosed())
        return;
    // A step down and to the right of this window, so that both stay in
    // sight; not centred.
    dialog->setLeft(Left() + kEditorOffset);
    dialog->setTop(Top() + kEditorOffset);
    // The editor answers through the same gDialogReturn as this window, so the answer is read
    // straight after it closes; "Save" and "Don't Save" set the flag anew.
    dialog->ShowModalWithin(nullptr);
    // A cancelled editor undoes all since this window opened, its reset
    // button and any edit accepted before among it.
    if (!gDialogReturn)
        unbackupHeader();
}

// ---- Closing ----------------------------------------------------------------

void documentPrefs::ButtonOK_Action()
{
    gReturnColor = tempColor;

    // The order has to be that of the margin fields, as in onOpen; swapping two entries would
    // store one margin as another.
    double *margins[] = {&gPrintMargins->left, &gPrintMargins->right, &gPrintMargins->top,
                         &gPrintMargins->bottom};
    for (size_t i = 0; i < m_marginEdits.size(); ++i) {
        // Compared as text: a field changed and then typed back to what it showed counts as
        // untouched and gives back the exact loaded value. Any other text is read as inches.
        const QString text = m_marginEdits[i]->Text();
        *margins[i] = text == m_loadedMargins[i].text ? m_loadedMargins[i].value : InchesToPixels(Val(text));
    }

    // With no row selected, the spacing in force stays.
    const int row = PopupLineSpacing->ListIndex();
    if (row >= 0 && row < int(std::size(kLeadings)))
        gTheLeading = kLeadings[row];

    // The box outranks the field: unticked stores 0 whatever the field says. Ticked with the field
    // still at "0" stores 0 too, and so opens unticked the next time.
    if (!CheckAutoResize->Value())
        gAutoReduce = 0;
    else if (AutoResizeEdit->Text() == m_loadedAutoReduce.text)
        gAutoReduce = int(m_loadedAutoReduce.value);
    else
        gAutoReduce = valInteger(AutoResizeEdit->Text());

    gNewPageForSection = CheckSectionNewPage->Value();
    gUseHeader = CheckUseHeader->Value();
    gUseFooter = CheckUseFooter->Value();

    // Set before Close, when every global is already written: the opener takes the values over as
    // soon as ShowModal returns and finds this true.
    gDialogReturn = true;
    Close();
}

void documentPrefs::ButtonCancel_Action()
{
    // The margins, spacing, colour and boxes were not written, so nothing is restored. A header
    // edit already accepted stays in gPrintHeadFoot, but _fileDocumentPreferences_Action passes
    // that pair to the document just when this flag is true.
    gDialogReturn = false;
    Close();
}
