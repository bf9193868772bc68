/*
 * Edits the style in gStyle through a modal window whose controls onOpen fills from it. The key
 * popup is a separate step: the caller sets fKeyList and then runs buildFkey. Selections made by
 * the program can reach the same handlers as the user's, so init and m_colorsShown mark those that
 * must not ask for a size or colour. gDialogReturn is shared with the nested font size dialog, so
 * m_saved records whether Save was really chosen and onClose settles the answer. Cancel takes back
 * no font, size or key already written to gStyle, so a caller must heed gDialogReturn.
 */
#include "text/editStyleDialog.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_colors.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Dictionary.h"
#include "platform/EditField.h"
#include "platform/Graphics.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Screen.h"
#include "platform/StaticText.h"
#include "platform/textFunctions.h"
#include "text/FontSizeDialog.h"
#include "text/TextHost.h"

#include <QFontDatabase>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace {

// Turns null by itself when the window is deleted; instance() also tests isClosed() for a window
// that is closed but still exists.
QPointer<editStyleDialog> gEditStyleDialog;

constexpr int kWidth = 320;
constexpr int kHeight = 280;
constexpr int kSwatchSize = 22;
constexpr int kFieldLeft = 100;
constexpr int kFieldWidth = 204;

const QChar kTab(9);

} // namespace

// gStyle and gDialogString must be set before this call, because opening reads the style and tests
// its name against the names to avoid.
editStyleDialog *editStyleDialog::instance()
{
    if (!gEditStyleDialog || gEditStyleDialog->isClosed())
        gEditStyleDialog = Window::create<editStyleDialog>();
    return gEditStyleDialog;
}

// For display alone: the row's tag carries the real font name, which is what FontMenu_Change
// stores.
QString editStyleDialog::notInstalledRowText(const QString &font)
{
    return font + QStringLiteral(" (not installed)");
}

editStyleDialog::editStyleDialog() : Window(Kind::MovableModal)
{
    setTitle(QStringLiteral("Edit Style"));
    setFixedSize(kWidth, kHeight);
    QWidget *content = contentWidget();

    // Captions and tops pair up by index and follow the numbering of label(), not the order on
    // screen: "Font:" comes first but "Style Name:" stands highest.
    const char *captions[] = {"Font:", "Style Name:", "Size:", "Color:", "Typestyles:", "Key Number:"};
    const int captionTops[] = {74, 14, 106, 140, 172, 204};
    for (size_t i = 0; i < m_label.size(); ++i) {
        m_label[i] = std::make_unique<StaticText>(content);
        m_label[i]->setText(QString::fromLatin1(captions[i]));
        m_label[i]->setTextAlign(StaticText::AlignRight);
        m_label[i]->widget()->setGeometry(8, captionTops[i], kFieldLeft - 16, 20);
    }

    m_nameEdit = std::make_unique<EditField>(content);
    m_nameEdit->setMultiLine(false);
    m_nameEdit->setTextFont(QStringLiteral("System"));
    m_nameEdit->widget()->setGeometry(kFieldLeft, 12, kFieldWidth, 24);
    m_nameEdit->onTextChange = [this] { nameEdit_TextChange(); };

    m_defaultCheck = std::make_unique<CheckBox>(content);
    m_defaultCheck->setCaption(QStringLiteral("This is the default style"));
    m_defaultCheck->widget()->setGeometry(kFieldLeft, 42, kFieldWidth, 22);

    m_fontMenu = std::make_unique<PopupMenu>(content);
    m_fontMenu->widget()->setGeometry(kFieldLeft, 72, kFieldWidth, 24);
    m_fontMenu->onChange = [this] { FontMenu_Change(); };

    m_sizeMenu = std::make_unique<PopupMenu>(content);
    m_sizeMenu->widget()->setGeometry(kFieldLeft, 104, 100, 24);
    // Rows follow kListedSizes, so a row number is also an index into that array, and "Other..."
    // lands on row 6, kOtherSizeRow. A change to the array must keep that constant in step.
    for (const int size : kListedSizes)
        m_sizeMenu->AddRow(QString::number(size));
    m_sizeMenu->AddRow(QStringLiteral("Other..."));
    m_sizeMenu->onChange = [this] { SizeMenu_Change(); };
    m_sizeMenu->onMouseEnter = [this] { SizeMenu_MouseEnter(); };
    m_sizeMenu->onMouseExit = [this] { SizeMenu_MouseExit(); };

    m_colorCanvas = std::make_unique<Canvas>(content);
    m_colorCanvas->setBounds(kFieldLeft, 139, kSwatchSize, kSwatchSize);
    // Reads theColor at the moment of drawing, so code that changes the colour later must
    // invalidate the canvas.
    m_colorCanvas->onPaint = [this](Graphics &g) {
        g.setForeColor(theColor);
        g.FillRect(0, 0, kSwatchSize, kSwatchSize);
    };

    m_colorPopup = std::make_unique<PopupMenu>(content);
    // Starts at 100 + 22 + 8 = 130 and is 204 - 22 - 8 = 174 wide, so it ends at 304 like the
    // fields above it.
    m_colorPopup->widget()->setGeometry(kFieldLeft + kSwatchSize + 8, 138, kFieldWidth - kSwatchSize - 8, 24);
    m_colorPopup->onChange = [this] { colorPopup_Change(); };

    const char *typestyles[] = {"Bold", "Italic", "Underline"};
    for (size_t i = 0; i < m_styleBox.size(); ++i) {
        m_styleBox[i] = std::make_unique<CheckBox>(content);
        m_styleBox[i]->setCaption(QString::fromLatin1(typestyles[i]));
        // The boxes start at 100, 166 and 232. The last is wider for its longer caption and ends
        // at 316, just inside the 320 of the window.
        m_styleBox[i]->widget()->setGeometry(kFieldLeft + int(i) * 66, 170, i == 2 ? 84 : 62, 22);
    }

    // Stays empty until buildFkey runs, because the free digits depend on fKeyList.
    m_fkeyPopup = std::make_unique<PopupMenu>(content);
    m_fkeyPopup->widget()->setGeometry(kFieldLeft, 202, 100, 24);
    m_fkeyPopup->onChange = [this] { fkeyPopup_Change(); };

    m_cancelButton = std::make_unique<PushButton>(content);
    m_cancelButton->setCaption(QStringLiteral("Cancel"));
    m_cancelButton->widget()->setGeometry(144, 244, 76, 22);
    // Escape leaves the editor open: a style half made up is kept from one
    // stray key.
    m_cancelButton->onAction = [this] { cancelButton_Action(); };

    m_okButton = std::make_unique<PushButton>(content);
    m_okButton->setCaption(QStringLiteral("Save"));
    m_okButton->widget()->setGeometry(228, 244, 76, 22);
    m_okButton->setDefault(true);
    m_okButton->onAction = [this] { okButton_Action(); };
}

// Placed here, where the control classes are complete types, as the unique_ptr members require.
editStyleDialog::~editStyleDialog() = default;

void editStyleDialog::onOpen()
{
    // The code below uses gStyle without testing it, so a missing style is replaced by a new one.
    if (!gStyle)
        gStyle = std::make_shared<styleClass>();
    // Only Save answers yes; an earlier dialog's answer must not stand.
    gDialogReturn = false;

    fillFontMenu();
    initSizePopup();
    m_nameEdit->setText(gStyle->name);
    // Called directly so that Save gets its state even if setting the text reports no change, as
    // with an empty name in an empty field.
    nameEdit_TextChange();
    fillColorPopup();

    theColor = gStyle->textColor;
    m_styleBox[0]->setValue(gStyle->bold);
    m_styleBox[1]->setValue(gStyle->italic);
    m_styleBox[2]->setValue(gStyle->underline);
    // Centred on screen 0 within its available area: with 1440 available from 0, the left edge is
    // (1440 - 320) / 2 = 560. With no screen the position is left alone.
    if (ScreenCount() > 0) {
        const Screen main(0);
        setLeft(main.AvailableLeft() + (main.AvailableWidth() - Width()) / 2);
        setTop(main.AvailableTop() + (main.AvailableHeight() - Height()) / 2);
    }
    // A style without a name is nobody's default, though the document has
    // none either.
    const DocumentModel *doc = currentDocumentModel();
    const bool isDefault =
        doc && !gStyle->name.isEmpty() && doc->defaultStyle.compare(gStyle->name, Qt::CaseInsensitive) == 0;
    m_defaultCheck->setValue(isDefault);
    // Kept so that Save can tell a default the user has just unticked from a style that was not
    // the default.
    wasDefaultStyle = m_defaultCheck->Value();

    m_nameEdit->SetFocus();
    m_nameEdit->SelectAll();
}

void editStyleDialog::fillFontMenu()
{
    const QStringList families = QFontDatabase::families();
    int match = -1;
    for (int i = 0; i < families.size(); ++i) {
        if (families.at(i).compare(gStyle->textFont, Qt::CaseInsensitive) == 0)
            match = i;
    }
    // Documents from other machines name fonts this desktop lacks; the
    // style keeps its font as a row of its own rather than losing it to the
    // first font of the list, and drawing finds the nearest it has.
    int offset = 0;
    if (match < 0 && !gStyle->textFont.isEmpty()) {
        m_fontMenu->AddRow(notInstalledRowText(gStyle->textFont));
        // The tag holds the bare name, so choosing this row does not store the "(not installed)"
        // wording as a font.
        m_fontMenu->setRowTag(0, gStyle->textFont);
        m_fontMenu->AddSeparator();
        // The extra row and the separator take rows 0 and 1, so family i sits at row 2 + i; tags
        // and selection must both add this offset.
        offset = 2;
    }
    for (int i = 0; i < families.size(); ++i) {
        m_fontMenu->AddRow(families.at(i));
        m_fontMenu->setRowTag(offset + i, families.at(i));
    }
    // The selection is a choice: a name in other letter case takes the
    // installed spelling.
    m_fontMenu->setListIndex(match >= 0 ? offset + match : 0);
}

void editStyleDialog::fillColorPopup()
{
    // Without the colour table the popup still gets its "Custom Color" row.
    const int named = gColorByName ? gColorByName->Count() : 0;
    for (int i = 0; i < named; ++i)
        m_colorPopup->AddRow(returnColorName(i));
    m_colorPopup->AddRow(QStringLiteral("Custom Color"));
    m_colorPopup->setListIndex(returnColorMenuItem(gStyle->textColor));
    // Set after the selection above, so that colorPopup_Change ignores it and opening the editor
    // does not ask for a colour.
    m_colorsShown = true;
}

void editStyleDialog::buildFkey()
{
    // Rows are added without clearing the popup, so a second call would list them twice.
    m_fkeyPopup->AddRow(QStringLiteral("None"));
    m_fkeyPopup->AddSeparator();
    QList<int> taken;
    if (!fKeyList.isEmpty()) {
        for (const QString &field : fKeyList.split(kTab)) {
            // An empty field is no key, not the digit 0.
            if (!field.trimmed().isEmpty())
                taken << valInteger(field);
        }
    }
    // Stays -1 if the style has no key or its digit is taken, and fkeyPopup_Change then writes -1
    // as the key.
    int styleRow = -1;
    for (int d = 0; d <= 9; ++d) {
        if (taken.contains(d))
            continue;
        m_fkeyPopup->AddRow(QString::number(d));
        // Taken digits get no row, so row and digit differ. With "1" and "3" taken, the rows from
        // 2 on read 0, 2, 4, and key 4 is found at row 4.
        if (d == gStyle->fkey)
            styleRow = m_fkeyPopup->ListCount() - 1;
    }
    const int before = m_fkeyPopup->ListIndex();
    m_fkeyPopup->setListIndex(styleRow);
    // Selecting nothing over nothing is no change, yet the key it leaves
    // must be written all the same.
    if (m_fkeyPopup->ListIndex() == before)
        fkeyPopup_Change();
}

bool editStyleDialog::isOK(const QString &name) const
{
    // Splitting an empty string gives one empty field, which would wrongly match an empty name.
    if (gDialogString.isEmpty())
        return true;
    // With "Body" and "Title" in the list, "title" is refused.
    for (const QString &other : gDialogString.split(kTab)) {
        if (name.compare(other, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

void editStyleDialog::initSizePopup()
{
    init = true;
    // A size of 12 selects row 2; 13 matches no listed size and stays on "Other...".
    int row = kOtherSizeRow;
    for (size_t i = 0; i < kListedSizes.size(); ++i) {
        if (kListedSizes.at(i) == gStyle->textSize)
            row = int(i);
    }
    // SizeMenu_Change clears init when the selection really changes. Comparing the row before and
    // after finds the case where it did not run; a flag left set would swallow the user's next
    // "Other...".
    const int before = m_sizeMenu->ListIndex();
    m_sizeMenu->setListIndex(row);
    // No change ran to clear it.
    if (m_sizeMenu->ListIndex() == before)
        init = false;
}

void editStyleDialog::nameEdit_TextChange()
{
    const QString name = m_nameEdit->Text();
    m_okButton->setEnabled(!name.isEmpty() && isOK(name));
}

void editStyleDialog::FontMenu_Change()
{
    const int row = m_fontMenu->ListIndex();
    if (row < 0)
        return;
    // The tag comes first because the text shown may carry the "(not installed)" suffix; the text
    // serves a row without a tag.
    const QString tag = m_fontMenu->RowTag(row);
    gStyle->textFont = tag.isEmpty() ? m_fontMenu->Text() : tag;
}

void editStyleDialog::SizeMenu_Change()
{
    const int row = m_sizeMenu->ListIndex();
    if (row == kOtherSizeRow && !init) {
        // gFontSize carries the present size into the dialog and the chosen one out. It is copied
        // back only on a yes, so a cancelled dialog leaves the style's size alone.
        gFontSize = gStyle->textSize;
        FontSizeDialog::instance()->ShowModal();
        if (gDialogReturn)
            gStyle->textSize = gFontSize;
    } else if (row >= 0 && row < kOtherSizeRow) {
        gStyle->textSize = kListedSizes.at(size_t(row));
    }
    // Cleared on each path, so init silences one selection and the user's next choice counts
    // again. Row -1, set by SizeMenu_MouseEnter, changes no size.
    init = false;
}

void editStyleDialog::SizeMenu_MouseEnter()
{
    // Cleared, "Other..." can be chosen again for another size.
    if (m_sizeMenu->ListIndex() == kOtherSizeRow)
        m_sizeMenu->setListIndex(-1);
}

void editStyleDialog::SizeMenu_MouseExit()
{
    // Nothing was chosen while the pointer was over the popup, so the row of the style's size is
    // shown again.
    if (m_sizeMenu->ListIndex() < 0)
        initSizePopup();
}

void editStyleDialog::colorPopup_Change()
{
    const int row = m_colorPopup->ListIndex();
    if (!m_colorsShown || row < 0)
        return;
    // The present colour goes in with the row and the result replaces it. gStyle keeps its old
    // colour until Save.
    theColor = chooseColor(row, theColor);
    m_colorCanvas->Invalidate();
}

void editStyleDialog::fkeyPopup_Change()
{
    const int row = m_fkeyPopup->ListIndex();
    // The digit is read from the row's text, since rows and digits do not line up once keys are
    // taken. "None" and no selection both give -1.
    gStyle->fkey = row >= kFirstKeyRow ? valInteger(m_fkeyPopup->List(row)) : -1;
}

void editStyleDialog::okButton_Action()
{
    if (!m_okButton->Enabled())
        return;
    // The name is stored before the document is touched, so a renamed default style stays the
    // default under its new name.
    gStyle->name = m_nameEdit->Text();
    gStyle->textColor = theColor;
    gStyle->bold = m_styleBox[0]->Value();
    gStyle->italic = m_styleBox[1]->Value();
    gStyle->underline = m_styleBox[2]->Value();
    gDialogReturn = true;
    // Must be set before Close(), because onClose turns the answer back to false without it.
    m_saved = true;
    if (DocumentModel *doc = currentDocumentModel()) {
        // Ticked makes this style the default. Unticked clears the default only if this style held
        // it at opening, so another style's default stands.
        if (m_defaultCheck->Value())
            doc->defaultStyle = gStyle->name;
        else if (wasDefaultStyle)
            doc->defaultStyle.clear();
    }
    Close();
}

void editStyleDialog::cancelButton_Action()
{
    gDialogReturn = false;
    Close();
}

void editStyleDialog::onClose()
{
    // The font size dialog may have left true; only Save says yes.
    if (!m_saved)
        gDialogReturn = false;
}

bool editStyleDialog::onKeyDown(const QString &key)
{
    // Keys reported as longer strings become a null character, which matches neither code below
    // and goes back as not handled.
    const QChar c = key.size() == 1 ? key.at(0) : QChar();
    if (c == QChar(13) || c == QChar(3)) {
        // A disabled Save ignores the press.
        m_okButton->Push();
        return true;
    }
    return false;
}
