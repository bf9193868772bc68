/*
 * Shows a list of rows to tick and turns the ticks into gSectionRange and m_chosenRows when OK
 * closes the window. The constructor builds the controls and routes their events to the methods
 * below. Column 0 of the list holds each row's current mark: clicks, the three set-all commands
 * and Revert rewrite it, painting draws a box from it, and OK reads it. The caller has to fill the
 * rows and originalList before the user can press Revert, which takes the names from the first and
 * the marks from the second.
 */
#include "sections/RangeDialog.h"

#include "core/GlobalsModule.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/GroupBox.h"
#include "platform/HotHelpArea.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/PushButton.h"
#include "platform/textFunctions.h"

#include <algorithm>
#include <QFrame>
#include <QPointer>
#include <QWidget>

namespace {

// A QPointer turns null when its dialog is destroyed; the isClosed() test in instance() covers a
// dialog that is closed but not yet destroyed.
QPointer<RangeDialog> gRangeDialog;

// These marks are cell data compared by exact equality, so code that fills column 0 must use the
// same two strings.
const QString kTicked = QStringLiteral("\u221A");
const QString kUnticked = QStringLiteral(" ");

constexpr int kMarkSide = 11;

} // namespace

RangeDialog *RangeDialog::instance()
{
    if (!gRangeDialog || gRangeDialog->isClosed())
        gRangeDialog = Window::create<RangeDialog>();
    return gRangeDialog;
}

RangeDialog::RangeDialog() : Window(Kind::MovableModal)
{
    setTitle(QStringLiteral("Select Sections"));
    setWidth(400);
    setHeight(239);
    setMinWidth(350);
    setMinHeight(239);
    setMaxWidth(32000);
    setMaxHeight(32000);
    QWidget *content = contentWidget();

    // The help area has to exist before the buttons, because the button helper below registers
    // each one with it.
    m_hotHelp = std::make_unique<HotHelpArea>(content, QRect(10, 189, 376, 38), QRect(16, 192, 361, 33));
    m_hotHelp->frame().setTextFont(QStringLiteral("Geneva"));
    m_hotHelp->frame().setTextSize(10);
    m_hotHelp->setTextFont(QStringLiteral("Geneva"));
    m_hotHelp->setTextSize(9);
    setControlLocks(m_hotHelp->frame().widget(), true, false, true, true);
    setControlLocks(m_hotHelp->canvas().widget(), true, false, true, true);
    m_hotHelp->canvas().onMouseEnter = [this] { m_hotHelp->setText({}); };
    m_hotHelp->canvas().onMouseMove = [this](int, int) {
        m_hotHelp->setText(QStringLiteral("Point at items to learn about what they do."));
    };

    const auto button = [&](std::unique_ptr<PushButton> &made, const QString &caption, QRect place,
                            const QString &help) {
        made = std::make_unique<PushButton>(content);
        made->setCaption(caption);
        made->widget()->setGeometry(place);
        setControlLocks(made->widget(), false, true, true, false);
        m_hotHelp->watch(made->widget(), help);
    };

    m_listBox1 = std::make_unique<Listbox>(content);
    m_listBox1->widget()->setGeometry(13, 18, 208, 159);
    setControlLocks(m_listBox1->widget(), true, true, true, true);
    m_listBox1->setColumnCount(2);
    m_listBox1->setColumnWidth(0, 30);
    m_listBox1->setHasHeading(true);
    m_listBox1->setHeading(0, QStringLiteral("On"));
    m_listBox1->setHeading(1, QStringLiteral("Section Name"));
    m_listBox1->onChange = [this] { ListBox1_Change(); };
    m_listBox1->onDoubleClick = [this] { ListBox1_DoubleClick(); };
    m_listBox1->onSortColumn = [this](int column) { return ListBox1_SortColumn(column); };
    // The letter keys act on all rows even while the list has the focus,
    // rather than jumping to a row that starts with them.
    m_listBox1->onKeyDown = [this](const QString &key) {
        const QString letter = Uppercase(key);
        if (letter != QLatin1String("A") && letter != QLatin1String("I") && letter != QLatin1String("U"))
            return false;
        // The dialog's own handler does the work. Its result is ignored and true returned instead,
        // because it returns false even after acting on a letter.
        onKeyDown(key);
        return true;
    };
    m_listBox1->onMouseEnter = [this] {
        m_hotHelp->setText(QStringLiteral(
            "Click an item to toggle it on or off. Items are on when there's a \u221A in the On "
            "column."));
    };
    m_listBox1->onMouseExit = [this] { m_hotHelp->setText({}); };
    m_listBox1->onCellTextPaint = [this](Graphics &g, int row, int column, int, int) {
        // For column 1 the test fails before drawMark() is called, so the handler returns false
        // and paints nothing there.
        return column == 0 && drawMark(g, m_listBox1->Cell(row, 0) == kTicked);
    };

    button(m_checkAllButton, QStringLiteral("Check All"), {236, 18, 150, 20},
           QStringLiteral("Selects all Sections."));
    m_checkAllButton->onAction = [this] { checkAll(); };
    button(m_uncheckAllButton, QStringLiteral("Uncheck All"), {236, 47, 150, 20},
           QStringLiteral("Turns all Sections off."));
    m_uncheckAllButton->onAction = [this] { unCheckAll(); };
    button(
        m_invertButton, QStringLiteral("Invert Selection"), {236, 76, 150, 20},
        QStringLiteral("Inverts the Selection -- those on will be turned off, those off will be turned on."));
    m_invertButton->onAction = [this] { invertAll(); };
    button(m_okButton, QStringLiteral("OK"), {317, 157, 69, 20},
           QStringLiteral("Click here when you're finished."));
    m_okButton->setDefault(true);
    m_okButton->onAction = [this] { OKButton_Action(); };

    auto *separator = new QFrame(content);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(268, 109, 89, 4);
    setControlLocks(separator, false, true, true, false);

    button(m_revertButton, QStringLiteral("Revert"), {236, 124, 150, 20},
           QStringLiteral("Reverts back to original selections when dialog was opened."));
    m_revertButton->onAction = [this] { revertButton_Action(); };

    button(m_cancelButton, QStringLiteral("Cancel"), {236, 156, 69, 20},
           QStringLiteral("Click here to cancel and make no selection."));
    m_cancelButton->setCancel(true);
    m_cancelButton->onAction = [this] { cancelButton_Action(); };
}

// Defined here, where the control types are complete: the header only forward-declares them, and
// the unique_ptr members need the full types to delete them.
RangeDialog::~RangeDialog() = default;

bool RangeDialog::drawMark(Graphics &g, bool ticked)
{
    // Every row shows its box, empty or ticked, so that the column reads as
    // check boxes before anything is ticked.
    const int side = std::min({kMarkSide, g.Width() - 2, g.Height() - 2});
    // Below four pixels there is no room for a box, so nothing is drawn and the caller is told so.
    if (side < 4)
        return false;
    const int left = (g.Width() - side) / 2;
    const int top = (g.Height() - side) / 2;
    g.setForeColor(RGB(0, 0, 0));
    g.setPenWidth(1);
    g.DrawRect(left, top, side, side);
    if (ticked) {
        g.setPenWidth(2);
        // Two strokes form the tick. For a side of 11, relative to the box corner, they run from
        // (2, 5) to (4, 8) and from there up to (8, 2).
        g.DrawLine(left + 2, top + side / 2, left + side / 2 - 1, top + side - 3);
        g.DrawLine(left + side / 2 - 1, top + side - 3, left + side - 3, top + 2);
        g.setPenWidth(1);
    }
    return true;
}

QString RangeDialog::helpText() const
{
    return m_hotHelp->Text();
}

Canvas &RangeDialog::hotHelp() const
{
    return m_hotHelp->canvas();
}

void RangeDialog::toggleSelectedRow()
{
    // A negative index means no row is selected, which leaves every mark alone.
    const int row = m_listBox1->ListIndex();
    if (row < 0)
        return;
    m_listBox1->setCell(row, 0, m_listBox1->Cell(row, 0) == kUnticked ? kTicked : kUnticked);
}

void RangeDialog::ListBox1_Change()
{
    toggleSelectedRow();
}

void RangeDialog::ListBox1_DoubleClick()
{
    toggleSelectedRow();
}

bool RangeDialog::ListBox1_SortColumn(int column)
{
    Q_UNUSED(column)
    // The rows stand for the sections in order and must stay so.
    return true;
}

void RangeDialog::setMarks(const std::function<QString(const QString &mark)> &newMark)
{
    // newMark receives each row's current mark and returns its replacement; names and row order
    // are not touched.
    for (int row = 0; row < m_listBox1->ListCount(); ++row)
        m_listBox1->setCell(row, 0, newMark(m_listBox1->Cell(row, 0)));
}

void RangeDialog::checkAll()
{
    setMarks([](const QString &) { return kTicked; });
}

void RangeDialog::unCheckAll()
{
    setMarks([](const QString &) { return kUnticked; });
}

void RangeDialog::invertAll()
{
    setMarks([](const QString &mark) { return mark == kTicked ? kUnticked : kTicked; });
}

void RangeDialog::revertButton_Action()
{
    // Every row stays where it is, with the mark it opened with: the rows
    // are the sections, and two sections of one name are two rows.
    QStringList names;
    // The names are copied out first because DeleteAllRows() discards the rows that hold them.
    for (int row = 0; row < m_listBox1->ListCount(); ++row)
        names.append(m_listBox1->Cell(row, 1));
    m_listBox1->DeleteAllRows();
    for (const QString &name : names) {
        m_listBox1->AddRow(QString());
        // The row just added is the last one, so this index addresses it for both cells.
        const int row = m_listBox1->LastIndex();
        // A name that originalList does not hold falls back to false and comes back unticked.
        m_listBox1->setCell(row, 0, originalList.Lookup(name, false).toBool() ? kTicked : kUnticked);
        m_listBox1->setCell(row, 1, name);
    }
}

void RangeDialog::OKButton_Action()
{
    QStringList names;
    m_chosenRows.clear();
    // Names and row numbers are gathered in the same pass, so entry n of one belongs to entry n of
    // the other. With rows 0 and 2 ticked, named Intro and End, the results are "Intro", TAB,
    // "End" and the list 0, 2. With nothing ticked both are empty.
    for (int row = 0; row < m_listBox1->ListCount(); ++row) {
        if (m_listBox1->Cell(row, 0) == kTicked) {
            names.append(m_listBox1->Cell(row, 1));
            m_chosenRows.append(row);
        }
    }
    gSectionRange = names.join(QChar(9));
    Close();
}

void RangeDialog::cancelButton_Action()
{
    // m_chosenRows is not filled on this path, so the caller must check gDialogReturn before using
    // a choice.
    gDialogReturn = true;
    Close();
}

bool RangeDialog::onKeyDown(const QString &key)
{
    // Keys that press OK or Cancel are tried first and end the handling here.
    if (pushForDialogKey(key, *m_okButton, *m_cancelButton))
        return true;
    // Uppercasing makes the shortcuts work with or without Shift.
    const QString letter = Uppercase(key);
    if (letter == QLatin1String("A"))
        checkAll();
    else if (letter == QLatin1String("I"))
        invertAll();
    else if (letter == QLatin1String("U"))
        unCheckAll();
    return false;
}
