/*
 * Creates the single palette window on demand, lays out its controls and passes their events to
 * the commands and the drawing code. Data flows one way: loadStyles empties the list, refills it
 * from the front document's stylesheet and then asks for the information strip to be redrawn.
 * Other code triggers that refill through the hook installed by registerPalette. The window's
 * frame lives in a global text, which onOpen applies first and the move, resize and close handlers
 * then keep up to date.
 */
#include "text/styleDialog.h"

#include "core/appServices.h"
#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/EditField.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/Picture.h"
#include "platform/textFunctions.h"
#include "text/TextHost.h"

#include <QPointer>
#include <QWidget>

namespace {

// Goes back to null by itself when the window is destroyed, so instance() and exists() never
// follow a dangling pointer.
QPointer<styleDialog> gStyleDialog;

constexpr int kHeadingHeight = 22;
constexpr int kInfoHeight = 34;

} // namespace

styleDialog *styleDialog::instance()
{
    // A palette that is closed but not yet destroyed counts as gone, and the new one takes its
    // place in the pointer.
    if (!gStyleDialog || gStyleDialog->isClosed())
        gStyleDialog = Window::create<styleDialog>();
    return gStyleDialog;
}

bool styleDialog::exists()
{
    return gStyleDialog && !gStyleDialog->isClosed();
}

styleDialog::styleDialog() : Window(Kind::FloatingPalette)
{
    setTitle(QStringLiteral("Stylesheet Palette"));
    setWidth(kInitialWidth);
    setHeight(kInitialHeight);
    setMinWidth(kMinWidth);
    setMinHeight(kMinHeight);
    setMaxWidth(kMaxWidth);
    setMaxHeight(kMaxHeight);
    layOutControls();
}

void styleDialog::registerPalette()
{
    // The front document's changes reach the palette through the shared
    // palette bookkeeping, which knows nothing of this room.
    PaletteHooks hooks;
    hooks.loadStyles = [] {
        // Documents closing while the program quits find the palette gone;
        // they must not open it again.
        if (exists())
            instance()->loadStyles();
    };
    setPaletteHooks(hooks);
    setPaletteWindow(QStringLiteral("styles"), {[] {
                                                    if (exists())
                                                        instance()->Show();
                                                },
                                                [] {
                                                    if (exists())
                                                        instance()->Hide();
                                                }});
}

// Defined here, where Listbox, Canvas and BevelButton are complete types; the header only declares
// them, and the unique_ptr members need the full types to delete them.
styleDialog::~styleDialog() = default;

void styleDialog::layOutControls()
{
    QWidget *content = contentWidget();
    const QStringList captions{QStringLiteral("Style Name"), QStringLiteral("Key")};
    // Headings and triangle meet edge to edge: -1 to 139, 139 to 179, then the triangle from 179
    // to 194, one past the initial width of 193.
    const int lefts[] = {-1, 139};
    const int widths[] = {140, 40};
    for (int i = 0; i < 2; ++i) {
        auto heading = std::make_unique<BevelButton>(content);
        heading->setCaption(captions.at(i));
        heading->setBounds(lefts[i], -1, widths[i], kHeadingHeight);
        heading->widget()->setFont(drawingFont(QStringLiteral("SmallSystem"), 0));
        // The headings name the columns; a click on them does nothing.
        heading->widget()->setFocusPolicy(Qt::NoFocus);
        setControlLocks(heading->widget(), i == 0, true, true, false);
        m_headings[size_t(i)] = std::move(heading);
    }

    m_triangleCanvas = std::make_unique<Canvas>(content);
    m_triangleCanvas->setBounds(179, -1, 15, kHeadingHeight);
    m_triangleCanvas->onPaint = [this](Graphics &g) { triangleCanvas_Paint(g); };
    m_triangleCanvas->onMouseDown = [this](int x, int y) { return triangleCanvas_MouseDown(x, y); };
    setControlLocks(m_triangleCanvas->widget(), false, true, true, false);

    m_styleListBox = std::make_unique<Listbox>(content);
    // The top of 21 is where the headings end (-1 + 22). The list reaches down to 121, and the
    // strip takes 123 to 157 of the initial height of 158.
    m_styleListBox->widget()->setGeometry(-1, 21, 195, 100);
    // Column 0 holds only the row's picture, column 1 the name and column 2 the key; code that
    // writes cells relies on these numbers.
    m_styleListBox->setColumnCount(3);
    m_styleListBox->setColumnWidths(QStringLiteral("30,75%,25"));
    m_styleListBox->setTextFont(QStringLiteral("Geneva"));
    m_styleListBox->setTextSize(10);
    m_styleListBox->onKeyDown = [this](const QString &key) { return styleListBox_KeyDown(key); };
    m_styleListBox->onDoubleClick = [this] { styleListBox_DoubleClick(); };
    m_styleListBox->onChange = [this] { styleListBox_Change(); };
    // The command menu is built and opened by the palette itself, so the
    // list only hears of the click.
    m_styleListBox->onConstructContextualMenu = [this](MenuItem &, int, int) {
        createMenu();
        return false;
    };
    setControlLocks(m_styleListBox->widget(), true, true, true, true);

    m_infoDisplay = std::make_unique<Canvas>(content);
    m_infoDisplay->setBounds(1, 123, 174, kInfoHeight);
    m_infoDisplay->onPaint = [this](Graphics &g) { infoDisplay_Paint(g); };
    setControlLocks(m_infoDisplay->widget(), true, false, true, true);
}

void styleDialog::onOpen()
{
    applyFrameText(gStylePalettePosition);
    appServices().adjustWindowSize(this);
    // Set after both calls above, since a move or resize they cause would otherwise write an
    // unfinished frame over the stored one.
    m_framed = true;
    gStylePaletteOpen = true;
    loadStyles();
}

void styleDialog::onMoved()
{
    if (m_framed)
        savePosition();
}

void styleDialog::onResized()
{
    if (m_framed)
        savePosition();
}

bool styleDialog::onCancelClose(bool appQuitting)
{
    savePosition();
    // Quitting leaves the flag set, so it still tells that the palette was open; only closing the
    // palette itself clears it.
    if (!appQuitting)
        gStylePaletteOpen = false;
    return false;
}

void styleDialog::savePosition()
{
    gStylePalettePosition = frameText(gStylePalettePosition);
}

void styleDialog::loadStyles()
{
    Listbox &list = *m_styleListBox;
    list.DeleteAllRows();
    if (const DocumentModel *doc = currentDocumentModel()) {
        const QList<std::shared_ptr<styleClass>> &sheet = doc->theStylesheet;
        // Element 0 is not a listed style. With elements 1 to 3 filled, the list gets rows 0 to 2,
        // and the commands find a row's style again by adding 1.
        for (int i = 1; i < sheet.size(); ++i) {
            const std::shared_ptr<styleClass> &style = sheet.at(i);
            if (!style)
                continue;
            list.AddRow(QString());
            const int row = list.LastIndex();
            list.setCellUnderline(row, 1, false);
            list.setRowPicture(row, iStylePict);
            list.setCell(row, 1, style->name);
            // -1 stands for no key and shows as a dash; 0 is a real key digit and shows as "0".
            list.setCell(row, 2, style->fkey == -1 ? QStringLiteral("-") : QString::number(style->fkey));
            // The underline marks the document's default style, matched without regard to case. An
            // empty default marks no row, not even a style whose name is empty.
            if (!doc->defaultStyle.isEmpty() &&
                style->name.compare(doc->defaultStyle, Qt::CaseInsensitive) == 0)
                list.setCellUnderline(row, 1, true);
        }
    }
    // Also reached without a document, so the strip does not go on showing a style of one that has
    // closed.
    drawInfo(list.ListIndex());
}

bool styleDialog::styleListBox_KeyDown(const QString &key)
{
    // The modifiers tested for this key are wider than those for the menu's Delete command, which
    // goes through deleteItem() and looks at OptionGesture alone.
    const bool deleteKey = key == QString(QChar(8)) || key == QString(QChar(127));
    // Option-Delete is Alt or Ctrl with Backspace here, as in the text.
    if (deleteKey && m_styleListBox->ListIndex() >= 0)
        deleteItem(Keyboard::OptionGesture() || Keyboard::OptionKey() || Keyboard::CommandKey());
    return false;
}

void styleDialog::styleListBox_DoubleClick()
{
    if (!currentTextHost())
        return;
    // applyStyle counts from 1, so a double click on row 2 applies style 3.
    if (Keyboard::OptionGesture())
        editItem();
    else
        applyStyle(m_styleListBox->ListIndex() + 1);
}

void styleDialog::styleListBox_Change()
{
    drawInfo(m_styleListBox->ListIndex());
}

bool styleDialog::triangleCanvas_MouseDown(int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    createMenu();
    return true;
}

void styleDialog::triangleCanvas_Paint(Graphics &g)
{
    if (!iRightTriangle)
        return;
    // Centres the picture vertically: one 12 high in the 22 high canvas starts at 5.
    g.DrawPicture(*iRightTriangle, -2, (g.Height() - iRightTriangle->Height()) / 2);
}
