/*
 * Runs the modal editor for the header and footer definitions held in gPrintHeadFoot, entry 0 for
 * the header and 1 for the footer, with a live preview and a help line. The constructor builds the
 * controls; onOpen then fills the menus, makes the preview picture and loads both pages, an order
 * that loading depends on. Edits stay in the controls until OK, when storeTab writes them back,
 * while Restore Defaults writes to the shared pair at once. A change to a control leads to
 * updatePreview, which redraws the picture that the canvas then paints at the scroll offset. The
 * result reaches the opener through gDialogReturn.
 */
#include "printing/HeadFootDialog.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_dates.h"
#include "core/PrintGlobals.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/EditField.h"
#include "platform/Graphics.h"
#include "platform/GroupBox.h"
#include "platform/HoverWatch.h"
#include "platform/MsgBox.h"
#include "platform/Picture.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/ScrollBar.h"
#include "platform/StaticText.h"
#include "platform/TabPanel.h"
#include "platform/textFunctions.h"
#include "printing/headFootParts.h"
#include "printing/printJob.h"

#include <algorithm>
#include <cmath>
#include <QFont>
#include <QFontDatabase>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace {

// A QPointer turns null when the window is destroyed, so instance() and exists() need no notice of
// its end.
QPointer<HeadFootDialog> gHeadFootDialog;

const QString kMarker = QStringLiteral("<TAB>");
const QStringList kSizes{"8", "9", "10", "11", "12", "14", "16", "18"};
// Row r stands for a weight of r + 1 points; storeTab and updatePreview both rely on that.
const QStringList kLineSizes{"One Point", "Two Point", "Three Point", "Four Point"};
// Must keep the order and length of kColors below, since a menu row is used directly as an index
// into it.
const QStringList kColorNames{"Black", "Red", "Blue", "Green", "Yellow", "Purple", "Brown"};
const Color kColors[] = {Color::FromInteger(0x000000), Color::FromInteger(0xED181E),
                         Color::FromInteger(0x1822CD), Color::FromInteger(0x187534),
                         Color::FromInteger(0xFFCC18), Color::FromInteger(0x6C18B0),
                         Color::FromInteger(0x8C6036)};
// The colour menu's row for a stored colour that is none of the seven.
constexpr int kOtherColorRow = 7;
// Added to a colour menu on demand, after the seven named rows, which puts it at row 7.
const QString kOtherColor = QStringLiteral("Other");
// Indexed by the row of PopupMenu1. Rows 0 and 1, the title and the separator, insert nothing; row
// 2, "Print Date", gives " #d ".
const QStringList kTokens{{}, {}, " #d ", " #t ", " #p ", " ## ", " #s "};

// Element 0 of a run array, made when a damaged definition has none.
template <typename T> T &first(QList<T> &list)
{
    if (list.isEmpty())
        list.append(T());
    // The reference points into the list itself, so use it before the list is changed again.
    return list[0];
}

// Case is ignored, so a marker typed by hand as "<tab>" counts too.
QString markersToTabs(const QString &text)
{
    QString out = text;
    out.replace(kMarker, QStringLiteral("\t"), Qt::CaseInsensitive);
    return out;
}

// Hands the new control to its slot, which owns it from then on; the returned pointer is for use
// only while the slot keeps it.
template <typename T> T *place(std::unique_ptr<T> &slot, std::unique_ptr<T> made, int l, int t, int w, int h)
{
    made->widget()->setGeometry(l, t, w, h);
    slot = std::move(made);
    return slot.get();
}

} // namespace

HeadFootDialog *HeadFootDialog::instance()
{
    // A closed window may still exist as an object, so a null test alone would hand back a dead
    // dialog.
    if (!gHeadFootDialog || gHeadFootDialog->isClosed())
        gHeadFootDialog = Window::create<HeadFootDialog>();
    return gHeadFootDialog;
}

bool HeadFootDialog::exists()
{
    return gHeadFootDialog && !gHeadFootDialog->isClosed();
}

// m_hover has to exist before the body runs, because createControls registers help through it.
HeadFootDialog::HeadFootDialog() : Window(Kind::MovableModal), m_hover(std::make_unique<HoverWatch>())
{
    setTitle(QStringLiteral("Edit Header and Footer"));
    setFixedSize(550, 440);
    createControls();
}

// Defined here, where the control types are complete, as a unique_ptr needs in order to delete
// what it holds.
HeadFootDialog::~HeadFootDialog() = default;

// The indexes have no order to rely on, so the labels live in a map; an index that is not there
// gives null.
StaticText *HeadFootDialog::Label(int index) const
{
    const auto found = m_labels.find(index);
    return found == m_labels.end() ? nullptr : found->second.get();
}

// ---- Construction -----------------------------------------------------------

void HeadFootDialog::createControls()
{
    QWidget *content = contentWidget();
    // Each control lies over the ones made before it: a group box on a page
    // must not sink beneath the tab panel that holds it.
    auto group = [content](const QString &caption) {
        auto box = std::make_unique<GroupBox>(content);
        box->setCaption(caption);
        box->widget()->raise();
        return box;
    };
    auto popup = [content] { return std::make_unique<PopupMenu>(content); };
    auto check = [content](const QString &caption) {
        auto box = std::make_unique<CheckBox>(content);
        box->setCaption(caption);
        return box;
    };
    auto button = [content](const QString &caption) {
        auto b = std::make_unique<PushButton>(content);
        b->setCaption(caption);
        return b;
    };

    // Made first so that the other controls lie over it and can be attached to its pages.
    place(TabPanel1, std::make_unique<TabPanel>(content), 20, 9, 510, 215);
    TabPanel1->setTabDefinition({QStringLiteral("Header"), QStringLiteral("Footer")});
    TabPanel1->setSmallTabs(true);
    watchHelp(TabPanel1->widget(), QStringLiteral("TabPanel1"));

    // The header's font group comes before the controls outside the pages.
    auto fontGroup = [&](int i) {
        place(GroupFont[size_t(i)], group(QStringLiteral("Font Settings")), 31, 44, 200, 117);
        TabPanel1->attach(i, GroupFont[size_t(i)]->widget());
        watchHelp(GroupFont[size_t(i)]->widget(), QStringLiteral("GroupFont"), i);
    };
    fontGroup(0);

    place(nullGroup, group({}), 20, 382, 512, 38);
    nullGroup->setTextFont(QStringLiteral("Geneva"));
    nullGroup->setTextSize(10);
    place(hotHelp, std::make_unique<Canvas>(content), 23, 385, 504, 32);
    hotHelp->onPaint = [this](Graphics &g) { hotHelp_Paint(g); };
    watchHelp(hotHelp->widget(), QStringLiteral("hotHelp"));

    place(ButtonOK, button(QStringLiteral("OK")), 458, 350, 72, 20);
    ButtonOK->setDefault(true);
    ButtonOK->onAction = [this] { ButtonOK_Action(); };
    watchHelp(ButtonOK->widget(), QStringLiteral("ButtonOK"));
    place(ButtonCancel, button(QStringLiteral("Cancel")), 375, 350, 72, 20);
    ButtonCancel->setCancel(true);
    ButtonCancel->onAction = [this] { ButtonCancel_Action(); };
    watchHelp(ButtonCancel->widget(), QStringLiteral("ButtonCancel"));

    // The two pages are alike but for the indexes; the labels' indexes follow
    // no rule of their own.
    const int labelIndexes[2][5] = {{8, 1, 0, 2, 10}, {3, 4, 5, 6, 7}};
    // A row of labelIndexes runs Font, Size, Text, Color, Line Size. The "Text:" label is
    // therefore Label 0 on the header page and Label 5 on the footer page.
    for (int i = 0; i < 2; ++i) {
        const size_t s = size_t(i);
        auto label = [&](int index, const QString &text, int l, int t, int w, int align) {
            auto made = std::make_unique<StaticText>(content);
            made->setText(text);
            made->setTextFont(QStringLiteral("SmallSystem"));
            made->setTextAlign(align);
            made->widget()->setGeometry(l, t, w, 16);
            TabPanel1->attach(i, made->widget());
            m_labels[index] = std::move(made);
        };
        auto attach = [&](QWidget *w, const QString &name) {
            TabPanel1->attach(i, w);
            watchHelp(w, name, i);
        };
        const int *labels = labelIndexes[i];

        // The header's group was already made above; making it again here would replace it and lay
        // it over later controls.
        if (i == 1)
            fontGroup(i);
        place(PopupFont[s], popup(), 86, 70, 130, 20);
        attach(PopupFont[s]->widget(), QStringLiteral("PopupFont"));
        label(labels[0], QStringLiteral("Font:"), 37, 71, 40, StaticText::AlignRight);
        label(labels[1], QStringLiteral("Size:"), 37, 102, 40, StaticText::AlignRight);
        place(GroupStyle[s], group(QStringLiteral("Typestyle")), 264, 44, 106, 117);
        attach(GroupStyle[s]->widget(), QStringLiteral("GroupStyle"));
        place(PopupSize[s], popup(), 86, 101, 75, 20);
        // The sizes are filled here rather than at opening, before onChange is set, so choosing
        // row 0 draws no preview.
        for (const QString &size : kSizes)
            PopupSize[s]->AddRow(size);
        PopupSize[s]->setListIndex(0);
        attach(PopupSize[s]->widget(), QStringLiteral("PopupSize"));

        place(TextField[s], std::make_unique<EditField>(content), 75, 173, 445, 39);
        EditField &field = *TextField[s];
        field.setMultiLine(false);
        field.setTextFont(QStringLiteral("Geneva"));
        field.setTextSize(12);
        // Bounds typing only: a loaded text longer than this is shown whole.
        field.setLimitText(kLimit);
        // The Tab key has to reach TextField_KeyDown, which puts a marker in its place.
        field.setAcceptTabs(true);
        field.onTextChange = [this] { updatePreview(); };
        field.onKeyDown = [this, i](const QString &key) { return TextField_KeyDown(i, key); };
        attach(field.widget(), QStringLiteral("TextField"));
        label(labels[2], QStringLiteral("Text:"), 31, 173, 35, StaticText::AlignRight);
        // Overrides the small font that the label helper has just set.
        m_labels[labels[2]]->setTextFont(QStringLiteral("System"));
        label(labels[3], QStringLiteral("Color:"), 37, 133, 40, StaticText::AlignRight);

        place(PopupColor[s], popup(), 86, 132, 100, 20);
        attach(PopupColor[s]->widget(), QStringLiteral("PopupColor"));

        place(CheckBold[s], check(QStringLiteral("Bold")), 274, 71, 50, 20);
        place(CheckItalic[s], check(QStringLiteral("Italic")), 274, 100, 50, 20);
        place(CheckUnderline[s], check(QStringLiteral("Underline")), 274, 130, 80, 20);
        place(CheckDivider[s], check(QStringLiteral("Divider Line")), 406, 73, 85, 20);
        for (auto *box :
             {CheckBold[s].get(), CheckItalic[s].get(), CheckUnderline[s].get(), CheckDivider[s].get()}) {
            box->onAction = [this] { updatePreview(); };
            // Each style box shows its own effect: "Bold" is bold, "Italic" italic, "Underline"
            // underlined. The divider box matches none of the three tests and stays plain.
            QFont f = drawingFont(QStringLiteral("SmallSystem"), 0);
            f.setBold(box == CheckBold[s].get());
            f.setItalic(box == CheckItalic[s].get());
            f.setUnderline(box == CheckUnderline[s].get());
            box->widget()->setFont(f);
        }
        attach(CheckBold[s]->widget(), QStringLiteral("CheckBold"));
        attach(CheckItalic[s]->widget(), QStringLiteral("CheckItalic"));
        attach(CheckUnderline[s]->widget(), QStringLiteral("CheckUnderline"));
        attach(CheckDivider[s]->widget(), QStringLiteral("CheckDivider"));

        place(GroupOptions[s], group(QStringLiteral("Options")), 398, 44, 122, 117);
        attach(GroupOptions[s]->widget(), QStringLiteral("GroupOptions"));
        // The divider box is made before the group it stands in, yet lies
        // over it: the group would take its clicks and its pointer.
        CheckDivider[s]->widget()->raise();
        label(labels[4], QStringLiteral("Line Size:"), 407, 106, 50, StaticText::AlignLeft);
        place(PopupLineSize[s], popup(), 407, 127, 105, 20);
        attach(PopupLineSize[s]->widget(), QStringLiteral("PopupLineSize"));

        for (auto *menu :
             {PopupFont[s].get(), PopupSize[s].get(), PopupColor[s].get(), PopupLineSize[s].get()})
            menu->onChange = [this] {
                // While loadTab sets the menus one by one, a preview would mix old and new values.
                // Whoever loads a page must therefore have the preview drawn afterwards.
                if (!m_loading)
                    updatePreview();
            };
    }

    place(resetButton, button(QStringLiteral("Restore Defaults")), 20, 350, 130, 20);
    resetButton->onAction = [this] { resetButton_Action(); };
    watchHelp(resetButton->widget(), QStringLiteral("resetButton"));

    place(PopupMenu1, popup(), 172, 350, 165, 20);
    PopupMenu1->AddRow(QStringLiteral("Insert Print Variable"));
    // Row 0 serves as the menu's title. It is chosen before onChange is set, so nothing is
    // inserted.
    PopupMenu1->setListIndex(0);
    PopupMenu1->onChange = [this] { PopupMenu1_Change(); };
    watchHelp(PopupMenu1->widget(), QStringLiteral("PopupMenu1"));

    place(GroupBox1, group(QStringLiteral("Preview")), 20, 235, 510, 100);
    watchHelp(GroupBox1->widget(), QStringLiteral("GroupBox1"));
    place(previewCanvas, std::make_unique<Canvas>(content), 30, 258, 490, 51);
    previewCanvas->onPaint = [this](Graphics &g) { previewCanvas_Paint(g); };
    place(hScrollBar, std::make_unique<ScrollBar>(content), 30, 312, 490, 16);
    hScrollBar->setMinimum(0);
    // A placeholder range until hScrollBar_Open works out the real one.
    hScrollBar->setMaximum(1);
    hScrollBar->setLineStep(50);
    hScrollBar->setPageStep(200);
    hScrollBar->setLiveScroll(true);
    // Scrolling changes no content, but updatePreview ends by refreshing the canvas, which then
    // paints the picture at the new offset.
    hScrollBar->onValueChanged = [this] { updatePreview(); };

    // Raised after every control exists, so that a change of page finds them.
    TabPanel1->onChange = [this] { TabPanel1_Change(); };
}

// The menus without rows of their own are filled as the window opens, before
// its values are loaded, in the order the controls were made.
void HeadFootDialog::PopupFont_Open(int index)
{
    // Must run before loadTab, which looks for the stored font among these rows and adds it when
    // it finds none.
    for (const QString &family : QFontDatabase::families())
        PopupFont[size_t(index)]->AddRow(family);
}

void HeadFootDialog::PopupColor_Open(int index)
{
    // Gives exactly seven rows, the count loadTab tests to see whether "Other" has been added yet.
    for (const QString &name : kColorNames)
        PopupColor[size_t(index)]->AddRow(name);
}

void HeadFootDialog::PopupLineSize_Open(int index)
{
    for (const QString &size : kLineSizes)
        PopupLineSize[size_t(index)]->AddRow(size);
}

void HeadFootDialog::PopupMenu1_Open()
{
    // The separator takes row 1, which is why kTokens holds two empty entries before the first
    // token.
    PopupMenu1->AddSeparator();
    for (const char *row : {"Print Date", "Print Time", "Page Number", "Total Pages", "Section Name"})
        PopupMenu1->AddRow(QString::fromLatin1(row));
    PopupMenu1->setListIndex(0);
}

void HeadFootDialog::hScrollBar_Open()
{
    // At the largest value the right edge of the picture meets the right edge of the canvas.
    hScrollBar->setMaximum(kPreviewWidth - previewCanvas->Width());
}

// The menus come before setValues, which searches their rows, and the picture before the page
// changes that draw into it.
void HeadFootDialog::onOpen()
{
    for (int i = 0; i < 2; ++i) {
        PopupFont_Open(i);
        PopupColor_Open(i);
        PopupLineSize_Open(i);
    }
    PopupMenu1_Open();
    hScrollBar_Open();
    // A failed init has already told the user and closed the window, so nothing is loaded.
    if (!init())
        return;
    // The button copies gHeadFoot over the working pair, which is of use only when the pair is not
    // itself the default. The flag is read at opening; changing it later does not by itself alter
    // the button.
    resetButton->setEnabled(!editingDefaultHeader);
    resetButton->setVisible(!editingDefaultHeader);
    setValues();
    // Selecting each page in turn names the page shown and draws its preview;
    // the working pair is left as its opener holds it.
    TabPanel1->setValue(1);
    TabPanel1->setValue(0);
}

bool HeadFootDialog::onKeyDown(const QString &key)
{
    return pushForDialogKey(key, *ButtonOK, *ButtonCancel);
}

// ---- Tabs and buttons -------------------------------------------------------

void HeadFootDialog::TabPanel1_Change()
{
    // This word goes into the preview's caption and most help texts, so it is set before either is
    // built.
    currentMode = TabPanel1->Value() == 0 ? QStringLiteral("Header") : QStringLiteral("Footer");
    GroupBox1->setCaption(currentMode + QStringLiteral(" Preview"));
    updatePreview();
    // The pointer still on the tabs, or on a control of both tabs, reads
    // about the tab now showing.
    if (!m_helpControl.isEmpty()) {
        helpText = helpFor(m_helpControl, m_helpIndex);
        hotHelp->Refresh();
    }
}

// Both pages are stored, whichever one is showing, since edits on the hidden page live only in its
// controls until now.
void HeadFootDialog::ButtonOK_Action()
{
    storeTab(0);
    storeTab(1);
    gDialogReturn = true;
    Close();
}

// Drops what the controls hold but does not undo a Restore Defaults, which has already changed
// gPrintHeadFoot. The opener has to put its own backup back when gDialogReturn is false.
void HeadFootDialog::ButtonCancel_Action()
{
    gDialogReturn = false;
    Close();
}

// Copies the default definition into the working one field by field, so the two stay separate
// objects and later edits do not reach the default. The change is made at once, without waiting
// for OK.
void HeadFootDialog::resetButton_Action()
{
    const int t = TabPanel1->Value() == 0 ? 0 : 1;
    const pSnippetClass &from = *gHeadFoot.at(t);
    pSnippetClass &to = *gPrintHeadFoot.at(t);
    // Only element 0 of a run array is replaced; further elements stay. A source array that is
    // empty yields the type's default value, such as false or an empty text.
    first(to.fontBold) = from.fontBold.value(0);
    first(to.fontColor) = from.fontColor.value(0);
    first(to.fontItalic) = from.fontItalic.value(0);
    first(to.fontName) = from.fontName.value(0);
    first(to.fontSize) = from.fontSize.value(0);
    first(to.fontUnderline) = from.fontUnderline.value(0);
    first(to.s) = from.s.value(0);
    to.line = from.line;
    to.lineWeight = from.lineWeight;
    // Only the page shown: unsaved edits on the other page stay.
    loadTab(t);
    // loadTab holds back the menus' own redraws, so the restored page is drawn here.
    updatePreview();
}

// ---- Loading and storing ----------------------------------------------------

void HeadFootDialog::setValues()
{
    loadTab(0);
    loadTab(1);
}

// Shows one definition in the page's controls and notes in m_loaded both the stored value and the
// row or text it was shown as. storeTab compares against these notes to tell what the user
// changed.
void HeadFootDialog::loadTab(int t)
{
    const size_t s = size_t(t);
    const pSnippetClass &d = *gPrintHeadFoot.at(t);
    Loaded &loaded = m_loaded[s];
    // Silences the menus' onChange until the last row is set at the end of this method.
    m_loading = true;

    loaded.text = d.s.value(0);
    // Works on a copy, so loaded.text keeps its real tabs: a stored "A", tab, "B" is shown as
    // "A<TAB>B".
    TextField[s]->setText(QString(loaded.text).replace(QLatin1Char('\t'), kMarker));
    // Read back from the field rather than computed, so that the later comparison holds even if
    // the field altered the text.
    loaded.shownText = TextField[s]->Text();
    CheckBold[s]->setValue(d.fontBold.value(0));
    CheckItalic[s]->setValue(d.fontItalic.value(0));
    CheckUnderline[s]->setValue(d.fontUnderline.value(0));
    CheckDivider[s]->setValue(d.line);

    // A weight with no row shows the nearest one.
    loaded.weight = d.lineWeight;
    // Turns a weight into a row: a result of 3 from ruleWeight selects row 2, "Three Point".
    loaded.weightRow = PrintJob::ruleWeight(d.lineWeight) - 1;
    PopupLineSize[s]->setListIndex(loaded.weightRow);

    // A colour none of the seven stands as a row of its own.
    loaded.color = d.fontColor.value(0);
    loaded.colorRow = reverseColor(loaded.color);
    // reverseColor answers 0 both for black and for a colour it does not know, so row 0 has to be
    // checked against black itself.
    if (loaded.colorRow == 0 && !(loaded.color == kColors[0])) {
        // Loading again after a restore may find the "Other" row already there; the count then is
        // 8 and no second one is added.
        if (PopupColor[s]->ListCount() == kOtherColorRow)
            PopupColor[s]->AddRow(kOtherColor);
        // Kept per page, as header and footer may each hold a different unlisted colour.
        m_otherColor[s] = loaded.color;
        loaded.colorRow = kOtherColorRow;
    }
    PopupColor[s]->setListIndex(loaded.colorRow);

    // A font that is not installed, or a size not in the menu, is added as a
    // row so that the menu shows what is stored.
    loaded.font = d.fontName.value(0);
    int fontRow = -1;
    // An exact match of the whole name is needed; should two rows match, the later one is used.
    for (int row = 0; row < PopupFont[s]->ListCount(); ++row)
        if (PopupFont[s]->List(row) == loaded.font)
            fontRow = row;
    if (fontRow < 0) {
        PopupFont[s]->AddRow(loaded.font);
        fontRow = PopupFont[s]->ListCount() - 1;
    }
    loaded.fontRow = fontRow;
    PopupFont[s]->setListIndex(fontRow);

    loaded.size = d.fontSize.value(0);
    int sizeRow = -1;
    // Compared as numbers, because the rows hold text. A stored size of 13 matches none of the
    // eight and gets a new row.
    for (int row = 0; row < PopupSize[s]->ListCount(); ++row)
        if (PopupSize[s]->List(row).toInt() == loaded.size)
            sizeRow = row;
    if (sizeRow < 0) {
        PopupSize[s]->AddRow(QString::number(loaded.size));
        sizeRow = PopupSize[s]->ListCount() - 1;
    }
    loaded.sizeRow = sizeRow;
    PopupSize[s]->setListIndex(sizeRow);
    m_loading = false;
}

// Writes one page back into gPrintHeadFoot. A control still on its loaded row returns the stored
// value, not the one the row stands for: if a weight of 6 was shown as "Four Point", leaving row 3
// alone stores 6 again, while moving to row 1 stores 2.
void HeadFootDialog::storeTab(int t)
{
    const size_t s = size_t(t);
    pSnippetClass &d = *gPrintHeadFoot.at(t);
    const Loaded &loaded = m_loaded[s];
    // What the user left alone goes back exactly as it came.
    const QString text = TextField[s]->Text();
    // Without the comparison, a stored text that contains the literal characters "<TAB>" would
    // have them turned into tabs by a mere OK. Once the text is edited, all its markers are
    // converted.
    first(d.s) = text == loaded.shownText ? loaded.text : markersToTabs(text);
    first(d.fontBold) = CheckBold[s]->Value();
    first(d.fontItalic) = CheckItalic[s]->Value();
    first(d.fontUnderline) = CheckUnderline[s]->Value();
    d.line = CheckDivider[s]->Value();
    const int weightRow = PopupLineSize[s]->ListIndex();
    d.lineWeight = weightRow == loaded.weightRow ? loaded.weight : weightRow + 1;
    const int colorRow = PopupColor[s]->ListIndex();
    // shownColor also covers the "Other" row, which has no entry in kColors.
    first(d.fontColor) = colorRow == loaded.colorRow ? loaded.color : shownColor(t);
    const int fontRow = PopupFont[s]->ListIndex();
    first(d.fontName) = fontRow == loaded.fontRow ? loaded.font : PopupFont[s]->Text();
    const int sizeRow = PopupSize[s]->ListIndex();
    // The row's text is the number itself, so added sizes need no table.
    first(d.fontSize) = sizeRow == loaded.sizeRow ? loaded.size : PopupSize[s]->Text().toInt();
}

// ---- Text editing -----------------------------------------------------------

bool HeadFootDialog::insertIntoField(int index, const QString &text)
{
    EditField &field = *TextField[size_t(index)];
    // Returning early leaves the selection as it is when the title row of the variable menu comes
    // through here.
    if (text.isEmpty())
        return true;
    // The selection is about to be replaced, so its length does not count: 20 characters with 5
    // selected plus a marker of 5 is tested as 20. The check is made here because the field's own
    // limit bounds typing only.
    if (Len(field.Text()) - field.SelLength() + Len(text) > kLimit) {
        Beep();
        return false;
    }
    field.setSelText(text);
    return true;
}

bool HeadFootDialog::TextField_KeyDown(int index, const QString &key)
{
    // Any other key goes on to the field. A Tab is kept back even when the marker did not fit, so
    // that no raw tab gets in.
    if (key != QStringLiteral("\t"))
        return false;
    insertIntoField(index, kMarker);
    return true;
}

void HeadFootDialog::PopupMenu1_Change()
{
    const int row = PopupMenu1->ListIndex();
    // The token goes into the page showing; value() gives an empty text for a row outside the
    // table, so nothing is inserted.
    insertIntoField(TabPanel1->Value() == 0 ? 0 : 1, kTokens.value(row));
    // Going back to the title lets the same variable be chosen twice running. Should this raise
    // the event again, row 0 inserts nothing and the chain ends.
    if (row != 0)
        PopupMenu1->setListIndex(0);
}

// Kept for the caret's sake by callers that select a whole field for a while.
void HeadFootDialog::selectAll(int index)
{
    // One position serves both fields, so resetCursor must follow for the same index before the
    // other field is selected.
    cursorPosition = TextField[size_t(index)]->SelStart();
    TextField[size_t(index)]->SelectAll();
}

void HeadFootDialog::resetCursor(int index)
{
    TextField[size_t(index)]->setSelStart(cursorPosition);
    TextField[size_t(index)]->Refresh();
}

// Unlike selectAll, this does not note the caret, so a position saved earlier is kept.
void HeadFootDialog::displayText(int index)
{
    TextField[size_t(index)]->SelectAll();
}

int HeadFootDialog::returnLineWeight(int index) const
{
    Q_UNUSED(index)
    return 0;
}

// ---- Preview ----------------------------------------------------------------

bool HeadFootDialog::init()
{
    // A Picture that could not get its memory shows it by a null colour plane. The member is set
    // only after that test, so it holds either a usable picture or what it held before.
    auto picture = std::make_shared<Picture>(kPreviewWidth, kPreviewHeight, 16);
    if (picture->colorPlane().isNull()) {
        Beep();
        MsgBox(QStringLiteral("Sorry, there's not enough memory to create a preview."));
        Close();
        return false;
    }
    p = std::move(picture);
    return true;
}

// A row outside the seven, such as -1 for no choice, gives the default Color.
Color HeadFootDialog::chooseColor(int index)
{
    return index >= 0 && index < int(std::size(kColors)) ? kColors[index] : Color();
}

// The inverse of chooseColor for the seven known colours. An unknown colour also gives 0, so a
// caller that must tell it from black has to compare again.
int HeadFootDialog::reverseColor(const Color &c)
{
    for (int row = 0; row < int(std::size(kColors)); ++row)
        if (kColors[row] == c)
            return row;
    return 0;
}

// The colour the menu stands for now; "Other" takes the one that loadTab saved for the page.
Color HeadFootDialog::shownColor(int t) const
{
    const int row = PopupColor[size_t(t)]->ListIndex();
    return row == kOtherColorRow ? m_otherColor[size_t(t)] : chooseColor(row);
}

// Draws the page showing from its controls, not from gPrintHeadFoot, so unsaved edits appear at
// once.
void HeadFootDialog::updatePreview()
{
    // An event may arrive before onOpen has made the picture, so it is made on demand; a failure
    // here also closes the window.
    if (!p && !init())
        return;
    if (!TabPanel1 || !hScrollBar)
        return;
    const int t = TabPanel1->Value() == 0 ? 0 : 1;
    const size_t s = size_t(t);
    Graphics &g = *p->Graphics();
    // The picture is reused for each drawing, so the last text and rule must go first.
    g.ClearRect(0, 0, p->Width(), p->Height());
    g.setTextFont(PopupFont[s]->Text());
    g.setTextSize(PopupSize[s]->Text().toInt());
    g.setForeColor(shownColor(t));
    g.setBold(CheckBold[s]->Value());
    g.setItalic(CheckItalic[s]->Value());
    g.setUnderline(CheckUnderline[s]->Value());
    const int y = p->Height() / 2;

    const QString date = returnDateOrTime(dateFormatCode(gDefaultDateFormats, 1));
    const QString time = returnDateOrTime(dateFormatCode(gDefaultDateFormats, 3));
    // Only this local copy gets real tabs; the field goes on showing markers.
    QString text = markersToTabs(TextField[s]->Text());
    // Both letter cases are listed because replace() is case-sensitive by default. "Page #p of ##"
    // becomes "Page 34 of 43", the numbers being mere samples.
    const std::pair<const char *, QString> samples[] = {
        {"#d", date}, {"#D", date}, {"#t", time},           {"#T", time},          {"#p", "34"},
        {"#P", "34"}, {"##", "43"}, {"#s", "Section Name"}, {"#S", "Section Name"}};
    for (const auto &[token, sample] : samples)
        text.replace(QString::fromLatin1(token), sample);

    // Records the texts and positions of this drawing alone, in step with the picture.
    drawnParts.clear();
    // Widths are taken up to whole pixels, so that a right-aligned part
    // never reaches past the edge.
    const auto measure = [&g](QStringView part) { return int(std::ceil(g.StringWidthF(part.toString()))); };
    // The tabs cut the text into parts, and the widths are measured in the font set above, so the
    // font, size and styles must be set before this point.
    for (const PlacedPart &part : placeHeadFootParts(text.split(QLatin1Char('\t')), kPreviewWidth, measure)) {
        g.DrawString(part.text, part.x, y);
        drawnParts.append({part.text, part.x});
    }

    if (CheckDivider[s]->Value()) {
        const int weight = PopupLineSize[s]->ListIndex() + 1;
        // The rule lies below the header's text but above the footer's. With y at 25, size 12 and
        // weight 2, the header's rule fills rows 29 and 30 and the footer's rows 9 and 10.
        const int r = t == 0 ? y + weight + 2 : y - g.TextSize() - weight - 2;
        // The rule grows downwards from its row, as the printed one does.
        g.setForeColor(Color());
        g.FillRect(0, r, kPreviewWidth, weight);
    }
    previewCanvas->Refresh();
}

void HeadFootDialog::previewCanvas_Paint(Graphics &g)
{
    // A scroll value of 200 puts the picture at -200, so its column 200 shows at the left edge.
    // Vertically it is centred, and a picture taller than the canvas loses equal strips above and
    // below.
    if (p)
        g.DrawPicture(*p, -hScrollBar->Value(), (previewCanvas->Height() - p->Height()) / 2);
}

// ---- Help line --------------------------------------------------------------

QString HeadFootDialog::helpFor(const QString &control, int index) const
{
    // The names tested below are those given to watchHelp, so a control renamed in one place must
    // be renamed in the other.
    const QString &m = currentMode;
    if (control == "TabPanel1")
        return "Change settings here for the page " + m + ".";
    if (control == "GroupFont")
        return "Options for font characteristics of the " + m + ".";
    if (control == "PopupFont")
        return "Set the font of the " + m + ".";
    if (control == "PopupSize")
        return "Set the text size of the " + m + ".";
    if (control == "PopupColor")
        return "The set color of the text of the " + m + ".";
    if (control == "GroupStyle")
        return "Options for typestyle characteristics of the " + m + ".";
    if (control == "CheckBold")
        return "Sets the style of the " + m + " to bold.";
    if (control == "CheckItalic")
        return "Sets the style of the " + m + " to italic.";
    if (control == "CheckUnderline")
        return "Sets the style of the " + m + " to underline.";
    if (control == "GroupOptions")
        return "Special printing options for the " + m + ".";
    // The one case that depends on the index, since the rule lies on opposite sides of the text on
    // the two pages.
    if (control == "CheckDivider")
        return index == 0 ? QStringLiteral("This option will add a horizontal line below the header.")
                          : QStringLiteral("This option will add a line above the footer.");
    if (control == "PopupLineSize")
        return QStringLiteral("Sets the thickness of the divider line (in points).");
    if (control == "TextField")
        return "Enter the text you'd like for the " + m +
               ". Insert a TAB to shift alignment (the first is a center tab, the second an align right).";
    if (control == "PopupMenu1")
        return "Inserts a print variable (page number, date/time, etc.) into the " + m +
               ". The primary date/time format from preferences is used.";
    if (control == "GroupBox1")
        return "Shows you a graphical preview of your " + m +
               ". (Width is not necessarily accurate for your printing setup.)";
    if (control == "resetButton")
        return "This will replace the current " + m +
               " settings and reset them to the default values (set within Preferences).";
    if (control == "ButtonOK")
        return QStringLiteral("Save all changes made within this dialog.");
    if (control == "ButtonCancel")
        return QStringLiteral("Don't save any changes made within this dialog.");
    if (control == "hotHelp")
        return QStringLiteral("Point at items to learn about what they do.");
    // An unlisted name leaves the help line empty.
    return {};
}

// Ties a control to the help line: the first function sets its text, the second clears it. Some
// watches are registered before hotHelp is made, which works because it is touched only when these
// functions run.
void HeadFootDialog::watchHelp(QWidget *widget, const QString &control, int index)
{
    m_hover->watch(
        widget,
        [this, control, index] {
            // The name and index are kept besides the text so that TabPanel1_Change can rebuild
            // the text after currentMode changes.
            m_helpControl = control;
            m_helpIndex = index;
            helpText = helpFor(control, index);
            hotHelp->Refresh();
        },
        [this] {
            m_helpControl.clear();
            helpText.clear();
            hotHelp->Refresh();
        });
}

void HeadFootDialog::hotHelp_Paint(Graphics &g)
{
    g.setForeColor(Color());
    g.setTextFont(QStringLiteral("SmallSystem"));
    g.setTextSize(0);
    // Leaves 5 pixels free on either side: on the canvas of 504, the text gets a width of 494.
    g.DrawString(helpText, 5, 16, hotHelp->Width() - 10);
}
