/*
 * Lets the user reorder section names and returns the order through gMoveSectionList, each name
 * followed by a TAB. Button and arrow moves go through doMove, which copies the rows into theList
 * and the selected names into selectionList, lets a move function swap entries of theList, then
 * rewrites the rows and selects the names again. Sort and Revert replace the rows directly. The
 * global is written only by Done, so until then it holds the order Revert goes back to.
 */
#include "sections/MoveSectionsDialog.h"

#include "core/GlobalsModule.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/GroupBox.h"
#include "platform/HotHelpArea.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MsgBox.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include <algorithm>
#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<MoveSectionsDialog> gMoveSectionsDialog;

const QChar kTab(9);
const QChar kUpArrow(30);
const QChar kDownArrow(31);

// Case first ignored, then heeded, so that every order of the same names
// sorts alike and the reverse sort is the exact reverse.
bool sortsBefore(const QString &a, const QString &b)
{
    // "Alpha" and "alpha" tie with case ignored, so the second comparison puts "Alpha" first, as
    // capitals have lower codes; both still come before "beta".
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a.compare(b, Qt::CaseSensitive) < 0;
}

} // namespace

MoveSectionsDialog *MoveSectionsDialog::instance()
{
    // A closed dialog may still exist for a while, so it is replaced as well as a deleted one.
    if (!gMoveSectionsDialog || gMoveSectionsDialog->isClosed())
        gMoveSectionsDialog = Window::create<MoveSectionsDialog>();
    return gMoveSectionsDialog;
}

MoveSectionsDialog::MoveSectionsDialog() : Window(Kind::MovableModal)
{
    setTitle(QStringLiteral("Rearrange Sections"));
    setWidth(425);
    setHeight(260);
    setMinWidth(350);
    setMinHeight(250);
    setMaxWidth(32000);
    setMaxHeight(32000);
    QWidget *content = contentWidget();

    // Made before the other controls, because the button helper below registers each button with
    // it.
    m_hotHelp = std::make_unique<HotHelpArea>(content, QRect(11, 209, 394, 38), QRect(15, 210, 385, 37));
    setControlLocks(m_hotHelp->frame().widget(), true, false, true, true);
    setControlLocks(m_hotHelp->canvas().widget(), true, false, true, true);
    m_hotHelp->watch(m_hotHelp->canvas().widget(), QStringLiteral("Point at buttons to learn what they do."));

    // Builds a button in the member passed in, so the dialog owns it, and gives all the buttons
    // the same locks and a help text.
    const auto button = [&](std::unique_ptr<PushButton> &made, const QString &caption, QRect place,
                            const QString &help) {
        made = std::make_unique<PushButton>(content);
        made->setCaption(caption);
        made->widget()->setGeometry(place);
        setControlLocks(made->widget(), false, true, true, false);
        m_hotHelp->watch(made->widget(), help);
    };

    m_listBox1 = std::make_unique<Listbox>(content);
    m_listBox1->widget()->setGeometry(13, 18, 211, 179);
    setControlLocks(m_listBox1->widget(), true, true, true, true);
    m_listBox1->setHasHeading(true);
    m_listBox1->setHeading(0, QStringLiteral("Section Name"));
    m_listBox1->setSelectionType(Listbox::SelectionMultiple);
    m_listBox1->setEnableDragReorder(true);
    // The list only reports events; the rules for them are in the ListBox1_ methods. The lambdas
    // may hold this because the dialog owns the list.
    m_listBox1->onChange = [this] { ListBox1_Change(); };
    m_listBox1->onKeyDown = [this](const QString &key) { return ListBox1_KeyDown(key); };
    m_listBox1->onDragReorderRows = [this](int newPosition, int parentRow) {
        return ListBox1_DragReorderRows(newPosition, parentRow);
    };
    m_listBox1->onSortColumn = [this](int column) { return ListBox1_SortColumn(column); };
    m_listBox1->onCellBackgroundPaint = [this](Graphics &g, int row, int column) {
        return ListBox1_CellBackgroundPaint(g, row, column);
    };
    m_listBox1->onMouseEnter = [this] {
        m_hotHelp->setText(
            QStringLiteral("List of Sections. Hold down Shift or Ctrl to select more than one Section at a "
                           "time."));
    };
    m_listBox1->onMouseExit = [this] { m_hotHelp->setText({}); };

    button(m_upButton, QStringLiteral("Move Up"), {244, 18, 161, 20},
           QStringLiteral("Moves the selected Sections up one row."));
    m_upButton->onAction = [this] { doMoveUp(); };
    button(m_downButton, QStringLiteral("Move Down"), {244, 47, 161, 20},
           QStringLiteral("Moves the selected Sections down one row."));
    m_downButton->onAction = [this] { doMoveDown(); };
    button(m_okButton, QStringLiteral("Done"), {244, 175, 161, 20},
           QStringLiteral(
               "Rearranges the Sections as you\u2019ve indicated. Leave them in the original order to do "
               "nothing."));
    m_okButton->setDefault(true);
    m_okButton->onAction = [this] { OKButton_Action(); };

    auto *separator = new QFrame(content);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(244, 127, 161, 4);
    setControlLocks(separator, false, true, true, false);

    button(m_sortButton, QStringLiteral("Sort"), {242, 140, 72, 20},
           QStringLiteral("Sorts the Sections alphabetically. Alt- or Ctrl+Shift-click for reverse sort."));
    m_sortButton->onAction = [this] { sortButton_Action(); };
    button(m_revertButton, QStringLiteral("Revert"), {333, 139, 72, 20},
           QStringLiteral("Reverts back to the original order."));
    m_revertButton->onAction = [this] { revertButton_Action(); };
    button(m_topButton, QStringLiteral("Top"), {244, 99, 72, 20},
           QStringLiteral("Moves selected Sections to the top of the List."));
    m_topButton->onAction = [this] { doTop(); };
    button(m_botButton, QStringLiteral("Bottom"), {333, 98, 72, 20},
           QStringLiteral("Moves selected Sections to the bottom of the List."));
    m_botButton->onAction = [this] { doBottom(); };

    m_staticText1 = std::make_unique<StaticText>(content);
    m_staticText1->setText(QStringLiteral("Move To:"));
    m_staticText1->setTextFont(QStringLiteral("SmallSystem"));
    m_staticText1->setTextAlign(StaticText::AlignCenter);
    m_staticText1->widget()->setGeometry(244, 79, 161, 13);
    setControlLocks(m_staticText1->widget(), false, true, true, false);
}

// Defined here because the unique_ptr members need the complete control types to delete them.
MoveSectionsDialog::~MoveSectionsDialog() = default;

// The move buttons start disabled, and ListBox1_Change enables them once a selection allows the
// move.
void MoveSectionsDialog::onOpen()
{
    for (PushButton *move : {m_upButton.get(), m_downButton.get(), m_topButton.get(), m_botButton.get()})
        move->setEnabled(false);
}

QString MoveSectionsDialog::helpText() const
{
    return m_hotHelp->Text();
}

Canvas &MoveSectionsDialog::hotHelp() const
{
    return m_hotHelp->canvas();
}

// Copies the rows into theList with one empty entry after them: rows A, B, C give four entries.
// rebuildList writes back only as many as there are rows, so the extra one is not shown.
void MoveSectionsDialog::createList()
{
    const int n = m_listBox1->ListCount();
    theList.clear();
    theList.reserve(n + 1);
    for (int i = 0; i < n; ++i)
        theList.append(m_listBox1->List(i));
    theList.append(QString());
}

void MoveSectionsDialog::rebuildList()
{
    for (int i = 0; i < m_listBox1->ListCount(); ++i)
        m_listBox1->setList(i, theList.value(i));
}

// Entry 0 is an empty placeholder, so names count from 1 and size() - 1 is their number. They
// stand in row order from the top, and the move loops depend on both facts.
void MoveSectionsDialog::buildSelectionList()
{
    createList();
    selectionList = QStringList{QString()};
    for (int i = 0; i < m_listBox1->ListCount(); ++i) {
        if (m_listBox1->Selected(i))
            selectionList.append(m_listBox1->List(i));
    }
}

void MoveSectionsDialog::deselectAll()
{
    for (int i = 0; i < m_listBox1->ListCount(); ++i)
        m_listBox1->setSelected(i, false);
}

// Both indexes must lie inside theList; the guards and loop bounds of the move functions see to
// that.
void MoveSectionsDialog::swap(int i, int j)
{
    theList.swapItemsAt(i, j);
}

// Takes the first match with letter case ignored, and gives 0 when there is none, so it is meant
// for names known to be in the list.
int MoveSectionsDialog::returnRow(const QString &name) const
{
    for (int i = 0; i < m_listBox1->ListCount(); ++i) {
        if (m_listBox1->List(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

// Works by name because the rows have changed since the names were collected. The loop starts at 1
// to pass over the placeholder.
void MoveSectionsDialog::reselectList()
{
    for (int m = 1; m < selectionList.size(); ++m)
        m_listBox1->setSelected(returnRow(selectionList.at(m)), true);
}

// The rows are rewritten only after a move, so returnRow gives each selected
// name's place before it; the orders of the loops keep those places valid
// while theList changes.

void MoveSectionsDialog::moveUp(int index)
{
    // Row 0 has nothing above it to swap with, and -1 means that nothing is selected.
    if (index <= 0)
        return;
    // Works from the top down. With B and C selected in A B C D, B swaps with A, then C with the A
    // now above it, giving B C A D. Taking C first would give C A B D and break up the block.
    for (int m = 1; m < selectionList.size(); ++m) {
        const int row = returnRow(selectionList.at(m));
        swap(row, row - 1);
    }
}

void MoveSectionsDialog::moveDown(int index)
{
    const int k = int(selectionList.size()) - 1;
    const int last = m_listBox1->ListCount() - 1;
    // If the lowest selected name is on the last row, nothing moves. This also keeps row + 1 off
    // the empty entry at the end of theList.
    if (index < 0 || k < 1 || returnRow(selectionList.at(k)) == last)
        return;
    // Works from the bottom up, for the same reason as moveUp reversed: with B and C selected in A
    // B C D, C passes D first, then B does, giving A D B C.
    for (int m = k; m >= 1; --m) {
        const int row = returnRow(selectionList.at(m));
        swap(row, row + 1);
    }
}

void MoveSectionsDialog::moveTop(int index)
{
    if (index <= 0)
        return;
    // Name m comes to rest in row m - 1, under those already placed. With B and D selected in A B
    // C D, B goes up to row 0, then D from row 3 to row 1, giving B D A C. The unselected names
    // keep their order.
    for (int m = 1; m < selectionList.size(); ++m) {
        for (int r = returnRow(selectionList.at(m)); r >= m; --r)
            swap(r, r - 1);
    }
}

void MoveSectionsDialog::moveBottom(int index)
{
    const int n = m_listBox1->ListCount();
    if (index < 0 || index == n - 1)
        return;
    // The last row a name may still swap downward from; it shrinks by one with each name placed.
    // With A and C selected in A B C D it starts at 2: C goes to row 3, then A stops at row 2,
    // giving B D A C.
    int limit = n - 2;
    for (int m = int(selectionList.size()) - 1; m >= 1; --m) {
        for (int r = returnRow(selectionList.at(m)); r <= limit; ++r)
            swap(r, r + 1);
        --limit;
    }
}

// The order matters. The index and the selected names must be read before deselectAll clears them,
// and the rows must be rewritten before reselectList looks the names up in them.
void MoveSectionsDialog::doMove(void (MoveSectionsDialog::*move)(int))
{
    const int index = m_listBox1->ListIndex();
    buildSelectionList();
    deselectAll();
    (this->*move)(index);
    rebuildList();
    reselectList();
}

void MoveSectionsDialog::doMoveUp()
{
    doMove(&MoveSectionsDialog::moveUp);
}

void MoveSectionsDialog::doMoveDown()
{
    doMove(&MoveSectionsDialog::moveDown);
}

void MoveSectionsDialog::doTop()
{
    doMove(&MoveSectionsDialog::moveTop);
}

void MoveSectionsDialog::doBottom()
{
    doMove(&MoveSectionsDialog::moveBottom);
}

void MoveSectionsDialog::ListBox1_Change()
{
    const int n = m_listBox1->ListCount();
    // With nothing selected, the && below skips the row queries, so an empty list is not asked
    // about row -1.
    const bool any = m_listBox1->ListIndex() >= 0;
    const bool first = any && m_listBox1->Selected(0);
    const bool last = any && m_listBox1->Selected(n - 1);
    // A selection that includes the first row cannot go up, even if other selected rows could; the
    // last row blocks moving down in the same way.
    m_upButton->setEnabled(any && !first);
    m_topButton->setEnabled(any && !first);
    m_downButton->setEnabled(any && !last);
    m_botButton->setEnabled(any && !last);
}

bool MoveSectionsDialog::ListBox1_KeyDown(const QString &key)
{
    const bool up = key == kUpArrow;
    if (!up && key != kDownArrow)
        return false;
    // The arrows move rows, never the selection.
    if (m_listBox1->ListIndex() < 0)
        return true;
    // Keys do not pass through the buttons, so the same edge rule is tested here, with a beep in
    // place of a disabled button.
    const int edge = up ? 0 : m_listBox1->ListCount() - 1;
    if (m_listBox1->Selected(edge)) {
        Beep();
        return true;
    }
    // With the option gesture an arrow takes the rows all the way to the top or bottom instead of
    // one step.
    const bool option = Keyboard::AsyncOptionGesture();
    if (up)
        option ? doTop() : doMoveUp();
    else
        option ? doBottom() : doMoveDown();
    return true;
}

bool MoveSectionsDialog::ListBox1_DragReorderRows(int newPosition, int parentRow)
{
    Q_UNUSED(newPosition)
    Q_UNUSED(parentRow)
    buildSelectionList();
    return false;
}

bool MoveSectionsDialog::ListBox1_SortColumn(int column)
{
    Q_UNUSED(column)
    // Only the Sort button sorts.
    m_listBox1->setHeadingIndex(-1);
    return true;
}

// Collects the names, sorts them and fills the list anew, so no row stays selected. Reversing the
// sorted names, not sorting with an opposite test, makes the two orders exact mirrors.
void MoveSectionsDialog::sortButton_Action()
{
    const bool reverse = Keyboard::OptionGesture();
    m_listBox1->setListIndex(-1);
    QStringList names;
    for (int i = 0; i < m_listBox1->ListCount(); ++i)
        names.append(m_listBox1->Cell(i, 0));
    std::sort(names.begin(), names.end(), sortsBefore);
    if (reverse)
        std::reverse(names.begin(), names.end());
    m_listBox1->DeleteAllRows();
    for (const QString &name : names)
        m_listBox1->AddRow(name);
}

void MoveSectionsDialog::revertButton_Action()
{
    m_listBox1->setListIndex(-1);
    m_listBox1->DeleteAllRows();
    // "A", TAB, "B", TAB splits into "A", "B" and an empty piece, which is dropped below. An empty
    // order splits into one empty piece and so leaves no rows.
    QStringList names = gMoveSectionList.split(kTab);
    // Both forms of the order read alike: with a TAB after the last name or without.
    if (!names.isEmpty() && names.constLast().isEmpty())
        names.removeLast();
    for (const QString &name : names)
        m_listBox1->AddRow(name);
}

// Writes a TAB after each name, the last one included, in the form revertButton_Action reads back.
// A TAB inside a name would split it in two there.
void MoveSectionsDialog::OKButton_Action()
{
    QString order;
    for (int i = 0; i < m_listBox1->ListCount(); ++i)
        order += m_listBox1->List(i) + kTab;
    gMoveSectionList = order;
    Close();
}

bool MoveSectionsDialog::ListBox1_CellBackgroundPaint(Graphics &g, int row, int column)
{
    Q_UNUSED(column)
    if (row < 0 || row >= m_listBox1->ListCount() || !bgColorList)
        return false;
    // The tag is looked up by the row's name, so it follows a section when it moves. A name
    // without an entry gets the default Color, which counts as no tag.
    const Color tag = bgColorList->Lookup(m_listBox1->List(row), QVariant(Color())).value<Color>();
    // Black is no tag. Unhandled either way, so a selected row shows the
    // selection over its tag.
    if (tag != Color()) {
        g.setForeColor(tag);
        g.FillRect(0, 0, g.Width(), g.Height());
    }
    return false;
}

bool MoveSectionsDialog::onKeyDown(const QString &key)
{
    // An empty or longer key becomes a null character, which matches neither code below.
    const QChar c = key.size() == 1 ? key.at(0) : QChar();
    if (c == QChar(13) || c == QChar(3)) {
        // Goes through the button, so the keys end in OKButton_Action just as a click does.
        m_okButton->Push();
        return true;
    }
    return false;
}
