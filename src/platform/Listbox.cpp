/*
 * Presents a QTreeWidget as a list of numbered rows, in which the children of an open folder row
 * count as rows too. ListTree and ListDelegate turn Qt's input, drag and paint events into calls
 * of the Listbox's handlers, made through runGuarded. In a flat list a row number is the top-level
 * index; from the first folder on it is a position in the cached m_rows, which must be updated or
 * invalidated whenever items come, go or move. Selection changes made in several steps run under
 * m_settingIndex, so that onChange is raised once, when the list is consistent again.
 */
#include "platform/Listbox.h"

#include "platform/Application.h"
#include "platform/ContextualMenu.h"
#include "platform/EditField.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/MenuItem.h"
#include "platform/Picture.h"
#include "platform/RuntimeException.h"

#include <algorithm>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Light enough to sit under text, dark enough to show on a white list.
const QColor kGridColor(0xA0, 0xA0, 0xA0);

// Where a row keeps its picture beside the icon drawn from it.
constexpr int kRowPictureRole = Qt::UserRole + 1;

// Gives a paint handler a Graphics whose origin is the cell's top left corner and whose clip is
// narrowed to the cell, so it cannot draw over its neighbours. The result is the hook's answer:
// true means that it drew this part itself.
template <typename Hook> bool paintInCell(QPainter *painter, const QRect &cell, Hook &&hook)
{
    painter->save();
    painter->translate(cell.topLeft());
    painter->setClipRect(QRect(QPoint(0, 0), cell.size()), Qt::IntersectClip);
    bool handled = false;
    {
        // The Graphics ends with this block, before restore() puts back the painter's origin, clip
        // and pen for the next cell.
        Graphics g(painter, cell.width(), cell.height());
        handled = runGuarded([&] { return hook(g); });
    }
    painter->restore();
    return handled;
}

} // namespace

// A row keeps what the program attaches to it and, for a folder row, whether
// it is open; the rows shown are the list's rows, children included.
class ListRow : public QTreeWidgetItem
{
public:
    explicit ListRow(const QString &text) : QTreeWidgetItem(QStringList{text}) {}
    std::any tag;
    bool folder = false;
    // The state the program and the handlers see. The view's own open or closed flag follows it
    // through syncExpansion, not the other way round.
    bool expanded = false;
};

// The field of a cell open for typing. Each key goes to the list's
// onCellKeyDown first, which may refuse it.
class CellEditor : public QLineEdit
{
public:
    CellEditor(Listbox *list, int row, int column, QWidget *parent)
        : QLineEdit(parent), m_list(list), m_row(row), m_column(column)
    {
        // textEdited comes from the user's typing and not from setText, so text that setEditorData
        // puts in the field is not taken for an edit and reported again.
        QObject::connect(this, &QLineEdit::textEdited, this,
                         [this](const QString &text) { m_list->cellEdited(m_row, m_column, text); });
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_list->onCellKeyDown) {
            const QString key = Keyboard::keyText(*event);
            // A key with no character, such as a lone Shift, skips the handler and goes straight
            // to the field. True from the handler swallows the key, so the field's text stays as
            // it was.
            if (!key.isEmpty() &&
                runGuarded([this, &key] { return m_list->onCellKeyDown(m_row, m_column, key); })) {
                event->accept();
                return;
            }
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    Listbox *m_list;
    int m_row;
    int m_column;
};

// Draws a cell in the order the paint events promise: background event,
// background and selection, text event, text.
class ListDelegate : public QStyledItemDelegate
{
public:
    ListDelegate(Listbox *list, QObject *parent) : QStyledItemDelegate(parent), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Without paint handlers the cell is left to Qt's own drawing; the steps below are needed
        // just to let a handler replace the background or the text separately.
        if (!m_list->onCellBackgroundPaint && !m_list->onCellTextPaint)
            return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const int row = m_list->rowOfIndex(index);
        const int column = index.column();

        // A handler that returns true has replaced the selection highlight as well, since the
        // style's item panel draws both.
        const bool backgroundDone =
            m_list->onCellBackgroundPaint && paintInCell(painter, opt.rect, [&](Graphics &g) {
                return m_list->onCellBackgroundPaint(g, row, column);
            });
        if (!backgroundDone)
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const QFontMetrics metrics(opt.font);
        const int textX = textRect.left() - opt.rect.left();
        // Centres the line of text in its rectangle, measured from the cell's top. With a text
        // rectangle 20 high at the cell's top, ascent 12 and descent 4, the baseline is (20 + 12 -
        // 4) / 2 = 14, so the glyphs reach from 2 to 18.
        const int baseline =
            textRect.top() - opt.rect.top() + (textRect.height() + metrics.ascent() - metrics.descent()) / 2;
        const bool textDone = m_list->onCellTextPaint && paintInCell(painter, opt.rect, [&](Graphics &g) {
                                  return m_list->onCellTextPaint(g, row, column, textX, baseline);
                              });
        if (textDone)
            return;
        painter->save();
        painter->setFont(opt.font);
        // The text colour follows the selection even where the background handler drew the cell,
        // so such a handler has to suit both colours.
        const bool selected = opt.state & QStyle::State_Selected;
        painter->setPen(
            opt.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
        // The same inset that Qt's styles give item text, so cells drawn here line up with those
        // drawn by Qt. Text too long for what remains is elided.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect inner = textRect.adjusted(margin, 0, -margin, 0);
        painter->drawText(inner, int(opt.displayAlignment),
                          metrics.elidedText(opt.text, opt.textElideMode, inner.width()));
        painter->restore();
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        // Rows carry Qt's editable flag as a whole, so this is where a single column is refused:
        // with no editor returned, the cell does not open.
        if (m_list->ColumnType(index.column()) != Listbox::TypeEditable)
            return nullptr;
        auto *editor = new CellEditor(m_list, m_list->rowOfIndex(index), index.column(), parent);
        m_list->m_cellEditor = editor;
        return editor;
    }

    // The cell's text reaches the field when it opens and whenever the
    // program writes the cell; the caret stays where the user left it.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *field = static_cast<QLineEdit *>(editor);
        const QString text = index.data(Qt::DisplayRole).toString();
        // Each typed character goes into the cell and comes back here by the model's change
        // signal. Returning on equal text leaves the field's caret and selection untouched while
        // the user types.
        if (field->text() == text)
            return;
        const int caret = field->cursorPosition();
        field->setText(text);
        // The caret is cut to the new length: at position 8, with a new text of 5 characters, it
        // goes to 5.
        field->setCursorPosition(qMin(caret, int(text.size())));
    }

    // Every edit is in the cell already; closing the field must not bring
    // back over what the program wrote meanwhile.
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}

private:
    Listbox *m_list;
};

// The view itself. Each override decides whether a handler, the Listbox or QTreeWidget deals with
// an event; where a handler may refuse an event, it is asked before QTreeWidget acts.
class ListTree : public QTreeWidget
{
public:
    ListTree(Listbox *list, QWidget *parent) : QTreeWidget(parent), m_list(list) {}

    // Opens the protected mimeData to makeRowDrag and hands the result over as owned, since Qt
    // leaves its deletion to the caller.
    std::unique_ptr<QMimeData> rowsData(const QList<QTreeWidgetItem *> &items) const
    {
        return std::unique_ptr<QMimeData>(mimeData(items));
    }

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // Just the field on record is forgotten. The base call comes after, because its hint may
        // open the next cell, whose field createEditor then records.
        if (editor == m_list->m_cellEditor)
            m_list->m_cellEditor = nullptr;
        QTreeWidget::closeEditor(editor, hint);
    }

    // Ctrl-click means something to the program's handlers (Command-click),
    // so in a single-selection list it never takes the selection off the
    // row clicked, as Qt's Ctrl-click would.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override
    {
        QItemSelectionModel::SelectionFlags command = QTreeWidget::selectionCommand(index, event);
        // A click beside the rows would clear the selection; a list that requires one keeps what
        // it has. With nothing selected yet, Qt's command stands.
        if (m_list->m_requiresSelection && !index.isValid() && !selectedItems().isEmpty())
            return QItemSelectionModel::NoUpdate;
        // Qt answers a Ctrl-click on the selected row with Deselect. Turned into ClearAndSelect,
        // the row stays selected; multiple selection keeps Qt's toggling.
        if (selectionMode() == SingleSelection && command.testFlag(QItemSelectionModel::Deselect)) {
            command.setFlag(QItemSelectionModel::Deselect, false);
            command |= QItemSelectionModel::ClearAndSelect;
        }
        return command;
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QTreeWidget::resizeEvent(event);
        // Percentages and shared columns depend on the viewport's width, so they are worked out
        // again after each resize.
        m_list->applyColumnWidths();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // The contextual menu comes with its own event; the press itself
        // leaves the selection alone when the list says so.
        if (event->button() == Qt::RightButton && !m_list->m_contextualClickSelects) {
            event->accept();
            return;
        }
        // True from onMouseDown ends the press here: QTreeWidget does not see it, so it neither
        // selects the row nor begins a drag. The coordinates are the viewport's.
        if (event->button() == Qt::LeftButton && m_list->onMouseDown) {
            const QPoint at = event->position().toPoint();
            if (runGuarded([this, at] { return m_list->onMouseDown(at.x(), at.y()); }))
                return;
        }
        QTreeWidget::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_list->onMouseMove) {
            const QPoint at = event->position().toPoint();
            runGuarded([this, at] { m_list->onMouseMove(at.x(), at.y()); });
        }
        QTreeWidget::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The view finishes its own handling first, so onMouseUp finds the selection as the
        // release left it.
        QTreeWidget::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && m_list->onMouseUp) {
            const QPoint at = event->position().toPoint();
            runGuarded([this, at] { m_list->onMouseUp(at.x(), at.y()); });
        }
    }

    void enterEvent(QEnterEvent *event) override
    {
        QTreeWidget::enterEvent(event);
        if (m_list->onMouseEnter)
            runGuarded([this] { m_list->onMouseEnter(); });
    }

    void leaveEvent(QEvent *event) override
    {
        QTreeWidget::leaveEvent(event);
        if (m_list->onMouseExit)
            runGuarded([this] { m_list->onMouseExit(); });
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_list->onKeyDown) {
            const QString key = Keyboard::keyText(*event);
            if (!key.isEmpty() && runGuarded([this, &key] { return m_list->onKeyDown(key); })) {
                event->accept();
                return;
            }
        }
        QTreeWidget::keyPressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // Without a menu handler the event keeps Qt's default route. Otherwise it is accepted
        // first, so that it does not travel on to the parent.
        if (!m_list->onConstructContextualMenu)
            return QTreeWidget::contextMenuEvent(event);
        event->accept();
        m_list->contextualClick(event->pos().x(), event->pos().y());
    }

    void startDrag(Qt::DropActions) override
    {
        // The drag starts from the current row; makeRowDrag adds the other selected rows where
        // they move together. It returns nothing when dragging is off or onDragRow declines, and
        // no drag begins then.
        const int row = m_list->rowOf(currentItem());
        if (row < 0)
            return;
        std::optional<DragItem> drag = m_list->makeRowDrag(row);
        if (drag)
            drag->Drag(this);
    }

    // A row of this list dropped on it is a reorder; the view's own drag
    // handling then shows where the row would land.
    bool isOwnReorder(const QMimeData *data) const
    {
        // Comparing the source keeps rows from another Listbox from counting as a reorder; those
        // are judged by m_accepted like anything else from outside.
        return m_list->m_dragReorder && DragItem::fromMimeData(data).source() == this;
    }

    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (isOwnReorder(event->mimeData()))
            return QTreeWidget::dragEnterEvent(event);
        if (m_list->m_accepted.accepts(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    }

    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (isOwnReorder(event->mimeData()))
            return QTreeWidget::dragMoveEvent(event);
        if (m_list->m_accepted.accepts(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    }

    void dropEvent(QDropEvent *event) override
    {
        // QTreeWidget's dropEvent is not called, so its clean-up is done here; otherwise scrolling
        // at the edge, the dragging state and the drop indicator could outlast the drop.
        stopAutoScroll();
        setState(NoState);
        viewport()->update();
        const QPoint at = event->position().toPoint();
        if (isOwnReorder(event->mimeData())) {
            const int row = m_list->rowOf(currentItem());
            QTreeWidgetItem *target = itemAt(at);
            // A drop on a row or at its upper edge goes before that row, one at its lower edge
            // after it, and one below all rows at the end.
            int dropAt = target ? m_list->rowOf(target) : m_list->ListCount();
            if (target && dropIndicatorPosition() == BelowItem)
                ++dropAt;
            // The list moves the rows itself; Qt must not remove them as well.
            event->setDropAction(Qt::IgnoreAction);
            event->accept();
            if (row < 0)
                return;
            // Where the rows land once they have left their old places.
            const QList<int> moving = m_list->rowsToMove(row);
            // dropAt still counts the rows being moved, while dragReorder expects a position among
            // those that stay. With rows 1 and 3 moving and a drop before row 5, two lie above, so
            // the new position is 5 - 2 = 3.
            const auto above =
                std::count_if(moving.begin(), moving.end(), [dropAt](int r) { return r < dropAt; });
            m_list->dragReorder(row, dropAt - int(above));
            return;
        }
        if (!m_list->m_accepted.accepts(event->mimeData())) {
            event->ignore();
            return;
        }
        DragItem drag = DragItem::fromMimeData(event->mimeData());
        drag.setDropPoint(at);
        event->acceptProposedAction();
        if (m_list->onDropObject)
            runGuarded([this, &drag, event] {
                m_list->onDropObject(drag, DragItem::actionFor(event->dropAction()));
            });
    }

    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override
    {
        // The cells are painted first, because the grid line takes the bottom pixels of the row
        // and would be covered by their backgrounds.
        QTreeWidget::drawRow(painter, option, index);
        const int style = m_list->m_gridLines;
        if (style <= Listbox::GridLinesNone)
            return;
        const QRect &row = option.rect;
        // One pixel in two, counted from the row's left edge.
        if (style == Listbox::GridLinesThinDotted) {
            for (int x = row.left(); x <= row.right(); x += 2)
                painter->fillRect(x, row.bottom(), 1, 1, kGridColor);
            return;
        }
        const int thickness = style == Listbox::GridLinesThickSolid ? 2 : 1;
        painter->fillRect(row.left(), row.bottom() - thickness + 1, row.width(), thickness, kGridColor);
    }

private:
    Listbox *m_list;
};

// Sets up a flat list of one column without heading, with single selection and no editing. The
// signal connections use the tree as context, so they end with it.
Listbox::Listbox(QWidget *parent) : m_tree(new ListTree(this, parent))
{
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tree->setSortingEnabled(false);
    m_tree->header()->setSectionsClickable(true);
    // Without tracking, moves would arrive only while a button is held, and onMouseMove could not
    // follow a resting hand's pointer.
    m_tree->viewport()->setMouseTracking(true);
    // A view does not own its delegate, so the tree is made its parent and deletes it.
    m_tree->setItemDelegate(new ListDelegate(this, m_tree));
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QObject::connect(m_tree, &QTreeWidget::itemSelectionChanged, m_tree, [this] {
        // While the list changes the selection itself the signal is ignored; the method doing so
        // calls raiseChange at its end if it is due.
        if (!m_settingIndex)
            raiseChange();
    });
    QObject::connect(m_tree, &QTreeWidget::itemDoubleClicked, m_tree, [this] {
        if (onDoubleClick)
            runGuarded([this] { onDoubleClick(); });
    });
    QObject::connect(m_tree->header(), &QHeaderView::sectionClicked, m_tree,
                     [this](int column) { headingClicked(column); });
    // The user opening or closing a folder row, by its arrow or a key, takes
    // the same road as the program writing Expanded.
    m_tree->setExpandsOnDoubleClick(false);
    QObject::connect(m_tree, &QTreeWidget::itemExpanded, m_tree, [this](QTreeWidgetItem *item) {
        // setExpanded moves the view's arrow through syncExpansion, which emits this signal again;
        // the flag stops that second round.
        if (!m_syncingExpansion)
            setExpanded(rowOf(item), true);
    });
    QObject::connect(m_tree, &QTreeWidget::itemCollapsed, m_tree, [this](QTreeWidgetItem *item) {
        if (!m_syncingExpansion)
            setExpanded(rowOf(item), false);
    });
}

Listbox::~Listbox()
{
    // The list must not outlive the handlers its events reach.
    delete m_tree.data();
}

QWidget *Listbox::widget() const
{
    return m_tree;
}

void Listbox::AddRow(const QString &text)
{
    InsertRow(ListCount(), text);
}

void Listbox::InsertRow(int row, const QString &text)
{
    insertItem(row, new ListRow(text));
}

// Appends a closed folder row, or adds it to the folder being opened if called from onExpandRow.
void Listbox::AddFolder(const QString &text)
{
    auto *item = new ListRow(text);
    item->folder = true;
    // A closed folder has no children, and Qt would show no arrow for it; this policy shows one
    // regardless, so the user can open it and have it filled.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // The first folder changes how rows are numbered, and this must happen before insertItem
    // chooses a position. DeleteAllRows does not change it back.
    if (!m_hierarchical) {
        m_hierarchical = true;
        m_tree->setRootIsDecorated(true);
    }
    insertItem(ListCount(), item);
}

// Puts a new item into the tree, which then owns it, and leaves its row number in m_lastIndex. A
// row number past the end appends.
void Listbox::insertItem(int row, ListRow *item)
{
    // Flags and alignments belong to items, so a new row has to be given what setColumnType and
    // setColumnAlignment gave the rows before it.
    if (m_columnTypes.contains(TypeEditable))
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    applyAlignments(item);
    // The numbering of the rows is kept up to date in place, so adding
    // rows one after another costs no walk over all of them each time.
    const int count = ListCount();
    int position = -1;
    // This branch is for appending; a row number inside the list is honoured below even while a
    // folder opens. For an empty folder at row 2, the first added row becomes 2 + 1 + 0 = 3 and
    // the second 2 + 1 + 1 = 4. The position is taken before addChild, which would change the
    // count.
    if (m_expanding && row >= count) {
        // A row added while a folder opens is that folder's child, after
        // everything the folder already holds.
        position = m_hierarchical ? rowOf(m_expanding) + 1 + descendantCount(m_expanding) : -1;
        m_expanding->addChild(item);
    } else if (QTreeWidgetItem *before = m_hierarchical ? itemAtRow(row) : nullptr) {
        // The new row becomes a sibling of the row now at that number, so inserting before a
        // folder's child puts it in the same folder.
        QTreeWidgetItem *parent = before->parent();
        if (parent)
            parent->insertChild(parent->indexOfChild(before), item);
        else
            m_tree->insertTopLevelItem(m_tree->indexOfTopLevelItem(before), item);
        position = row;
    } else {
        m_tree->insertTopLevelItem(qBound(0, row, m_tree->topLevelItemCount()), item);
        position = m_hierarchical ? count : -1;
    }
    // A position of -1 marks a flat list, which has no use for m_rows. There, or when the cache is
    // already out of date, the number is looked up instead.
    if (m_rowsValid && position >= 0 && position <= m_rows.size()) {
        m_rows.insert(position, item);
        m_lastIndex = position;
        return;
    }
    invalidateRows();
    m_lastIndex = rowOf(item);
}

// Counts all levels below the item, since an open folder inside a folder takes up rows as well.
// insertItem uses it to find where a folder's rows end.
int Listbox::descendantCount(const QTreeWidgetItem *item)
{
    int count = item->childCount();
    for (int i = 0; i < item->childCount(); ++i)
        count += descendantCount(item->child(i));
    return count;
}

bool Listbox::RowIsFolder(int row) const
{
    return static_cast<ListRow *>(checkedRow(row))->folder;
}

bool Listbox::Expanded(int row) const
{
    const auto *item = static_cast<ListRow *>(checkedRow(row));
    return item->folder && item->expanded;
}

// Opens a folder by letting onExpandRow add its rows, and closes it by deleting them. Both the
// program and the view's arrow come through here, and a call that changes nothing does not run the
// handler.
void Listbox::setExpanded(int row, bool expanded)
{
    auto *item = static_cast<ListRow *>(checkedRow(row));
    if (!item->folder || item->expanded == expanded) {
        // The view may have moved on its own; it shows the row's state.
        syncExpansion(item);
        return;
    }
    // Set before the handler runs, so Expanded answers true inside onExpandRow and a repeated call
    // from there returns early instead of filling the folder twice.
    item->expanded = expanded;
    if (expanded) {
        {
            // Rows appended during the handler become this folder's children. The rollback
            // restores the previous value, so a handler may open a folder inside the one it is
            // filling.
            const QScopedValueRollback<ListRow *> filling(m_expanding, item);
            if (onExpandRow)
                runGuarded([this, row] { onExpandRow(row); });
        }
        // The arrow turns after the handler has added the rows, so the view opens on a filled
        // folder.
        syncExpansion(item);
        return;
    }
    // Closed, a folder holds no rows: they are made again when it opens.
    bool selectionLost = false;
    {
        // Deleting selected children makes the view report a selection change halfway through;
        // that is held back and raised once below.
        const QScopedValueRollback<bool> setting(m_settingIndex, true);
        // The selection must be read while the children are still in the tree; once taken out they
        // no longer count as selected.
        for (int i = 0; i < item->childCount(); ++i)
            selectionLost = selectionLost || holdsSelection(item->child(i));
        qDeleteAll(item->takeChildren());
        // m_rows still points to the deleted children, so it must not be read again before it is
        // rebuilt.
        invalidateRows();
        syncExpansion(item);
    }
    // Closing a folder with no selected row inside leaves the selection as it was and raises
    // nothing.
    if (selectionLost)
        raiseChange();
}

// Counts the folders around a row: 0 for a top-level row, 1 for a row directly in a folder.
int Listbox::RowDepth(int row) const
{
    int depth = 0;
    for (const QTreeWidgetItem *item = checkedRow(row)->parent(); item; item = item->parent())
        ++depth;
    return depth;
}

std::any Listbox::RowTag(int row) const
{
    return static_cast<ListRow *>(checkedRow(row))->tag;
}

void Listbox::setRowTag(int row, std::any tag)
{
    static_cast<ListRow *>(checkedRow(row))->tag = std::move(tag);
}

// Makes the view show what the row holds; a row that is no folder is kept closed. The flag keeps
// the view's signals from coming back to setExpanded.
void Listbox::syncExpansion(ListRow *item)
{
    const QScopedValueRollback<bool> syncing(m_syncingExpansion, true);
    item->setExpanded(item->folder && item->expanded);
}

// Looks below the item too, because removing or closing a folder takes its selected descendants
// away with it.
bool Listbox::holdsSelection(const QTreeWidgetItem *item)
{
    if (item->isSelected())
        return true;
    for (int i = 0; i < item->childCount(); ++i)
        if (holdsSelection(item->child(i)))
            return true;
    return false;
}

void Listbox::invalidateRows()
{
    m_rowsValid = false;
}

// Walks the tree again only when the cache is out of date. Each folder is followed by its
// children, and a closed folder adds none because its children were deleted. The reference is good
// until the next change of the rows.
const QList<QTreeWidgetItem *> &Listbox::rows() const
{
    if (!m_rowsValid) {
        m_rows.clear();
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
            m_rows << *it;
        m_rowsValid = true;
    }
    return m_rows;
}

// Returns null for a number outside the list in both kinds of numbering; checkedRow is the variant
// that throws.
QTreeWidgetItem *Listbox::itemAtRow(int row) const
{
    if (!m_hierarchical)
        return m_tree->topLevelItem(row);
    const QList<QTreeWidgetItem *> &all = rows();
    return row >= 0 && row < all.size() ? all.at(row) : nullptr;
}

// The inverse of itemAtRow, with -1 for null or an item not in the list. With folders it searches
// m_rows from the start, so its cost grows with the list.
int Listbox::rowOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return -1;
    if (!m_hierarchical)
        return m_tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item));
    return int(rows().indexOf(const_cast<QTreeWidgetItem *>(item)));
}

// A model index counts within its parent, so with folders the parent's row is found first, by
// recursion. The second child of a folder at row 2 has index row 1, yet is row 4 if the first
// child has nothing below it.
int Listbox::rowOfIndex(const QModelIndex &index) const
{
    if (!m_hierarchical || !index.parent().isValid())
        return m_hierarchical ? rowOf(m_tree->topLevelItem(index.row())) : index.row();
    const QTreeWidgetItem *parent = itemAtRow(rowOfIndex(index.parent()));
    return parent ? rowOf(parent->child(index.row())) : -1;
}

// Removes the row and, for a folder, everything in it. An invalid row throws before anything is
// changed.
void Listbox::RemoveRow(int row)
{
    QTreeWidgetItem *item = checkedRow(row);
    // The selection does not move on to a neighbour: with the selected row
    // gone, none is selected.
    const bool wasSelected = holdsSelection(item);
    {
        const QScopedValueRollback<bool> setting(m_settingIndex, true);
        // Clearing first keeps Qt from handing the selection on while the row is deleted. With
        // multiple selection the other selected rows are to stay, so nothing is cleared.
        if (wasSelected && m_selectionType == SelectionSingle) {
            m_tree->clearSelection();
            m_tree->setCurrentItem(nullptr);
        }
        // Deleting the item also takes it out of the tree, with its children; m_rows would then
        // hold dead pointers.
        delete item;
        invalidateRows();
    }
    if (wasSelected)
        raiseChange();
}

int Listbox::ListCount() const
{
    return m_hierarchical ? int(rows().size()) : m_tree->topLevelItemCount();
}

// Unlike Cell, it answers an empty string for a row that does not exist. Text depends on this when
// ListIndex is -1 because nothing is selected.
QString Listbox::List(int row) const
{
    const QTreeWidgetItem *item = itemAtRow(row);
    return item ? item->text(0) : QString();
}

void Listbox::setList(int row, const QString &text)
{
    checkedRow(row)->setText(0, text);
}

QString Listbox::Text() const
{
    return List(ListIndex());
}

// Takes away the rows alone; columns, headings and column types stay for the next filling.
void Listbox::DeleteAllRows()
{
    m_tree->clear();
    invalidateRows();
    m_lastIndex = -1;
}

int Listbox::ColumnCount() const
{
    return m_tree->columnCount();
}

// A tree needs at least one column, so 0 and negative counts become 1. The columns then share the
// width anew.
void Listbox::setColumnCount(int count)
{
    m_tree->setColumnCount(qMax(1, count));
    applyColumnWidths();
}

void Listbox::setColumnWidths(const QString &widths)
{
    m_columnWidths = widths;
    applyColumnWidths();
}

// Turns the comma-separated list into pixel widths: a number is pixels, a number with % a part of
// the viewport, and anything else, such as * or a missing field, an equal share of the rest. In a
// list 200 wide, "50%,*,40" gives 100, 60 and 40. An empty string leaves the widths as they are.
void Listbox::applyColumnWidths()
{
    if (m_columnWidths.isEmpty())
        return;
    const QStringList fields = m_columnWidths.split(QLatin1Char(','));
    const int whole = m_tree->viewport()->width();
    const int columns = ColumnCount();
    // The value -1 marks a column that waits for its share; given widths are cut off at 0, so they
    // cannot be mistaken for it.
    QList<int> widths(columns, -1);
    int given = 0;
    int shared = 0;
    for (int column = 0; column < columns; ++column) {
        const QString field = column < fields.size() ? fields.at(column).trimmed() : QString();
        bool ok = false;
        if (field.endsWith(QLatin1Char('%'))) {
            const double percent = field.chopped(1).toDouble(&ok);
            if (ok)
                widths[column] = qMax(0, int(whole * percent / 100.0));
        } else if (!field.isEmpty()) {
            const int pixels = field.toInt(&ok);
            if (ok)
                widths[column] = qMax(0, pixels);
        }
        if (widths.at(column) >= 0)
            given += widths.at(column);
        else
            ++shared;
    }
    // Given widths that already fill the list leave a share of 0. The division drops the
    // remainder, so a few pixels at the right may stay unused.
    const int share = shared > 0 ? qMax(0, whole - given) / shared : 0;
    // Only what the minimums add is taken back: widths that were given
    // wider than the list stay as they were given.
    int givenTotal = 0;
    int total = 0;
    for (int column = 0; column < columns; ++column) {
        if (widths.at(column) < 0)
            widths[column] = share;
        givenTotal += widths.at(column);
        // givenTotal is summed before the minimum is applied and total after it, so their
        // difference is just what the minimums added.
        widths[column] = qMax(widths.at(column), ColumnMinWidth(column));
        total += widths.at(column);
    }
    // With two columns of 100 in a list 200 wide and a minimum of 120 for the second, total is 220
    // and room 200: the first gives up 20, leaving 80 and 120. A single column given as 300 has
    // room 300 and is not cut.
    const int room = qMax(whole, givenTotal);
    for (int column = 0; column < columns && total > room; ++column) {
        // Columns give way from the left, each down to its own minimum at most. If the minimums
        // alone exceed the room, the columns stay wider than the list.
        const int taken = qMax(0, qMin(widths.at(column) - ColumnMinWidth(column), total - room));
        widths[column] -= taken;
        total -= taken;
    }
    for (int column = 0; column < columns; ++column)
        m_tree->setColumnWidth(column, widths.at(column));
}

int Listbox::ColumnMinWidth(int column) const
{
    return column >= 0 && column < m_columnMinWidths.size() ? m_columnMinWidths.at(column) : 0;
}

// Takes effect through applyColumnWidths, so it does nothing visible until setColumnWidths has
// been given a list. Columns skipped on the way get a minimum of 0.
void Listbox::setColumnMinWidth(int column, int width)
{
    checkColumn(column);
    if (m_columnMinWidths.size() <= column)
        m_columnMinWidths.resize(column + 1, 0);
    m_columnMinWidths[column] = qMax(0, width);
    applyColumnWidths();
}

// The width that shows the longest text of the column, and its heading if headings are shown,
// without eliding. It measures each row, so it costs more the longer the list is.
int Listbox::ColumnContentWidth(int column) const
{
    checkColumn(column);
    int needed = m_tree->isHeaderHidden() ? 0 : m_tree->header()->sectionSizeHint(column);
    // The cell's text stands inside the style's margin, and a cell drawn by
    // its owner inside one more.
    const int margin = 4 * (m_tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tree) + 1);
    for (int row = 0; row < ListCount(); ++row) {
        const QTreeWidgetItem *item = itemAtRow(row);
        const QString text = item->text(column);
        if (!text.isEmpty())
            needed = qMax(needed, QFontMetrics(cellFont(item, column)).horizontalAdvance(text) + margin);
    }
    return needed;
}

int Listbox::ColumnWidth(int column) const
{
    checkColumn(column);
    return m_tree->columnWidth(column);
}

// Is not held to the column's minimum, and lasts until the next applyColumnWidths, for example at
// a resize, if a list of widths is set.
void Listbox::setColumnWidth(int column, int width)
{
    checkColumn(column);
    m_tree->setColumnWidth(column, qMax(0, width));
}

QString Listbox::Cell(int row, int column) const
{
    checkColumn(column);
    return checkedRow(row)->text(column);
}

// If the cell is open for typing, the text also reaches its field through setEditorData.
// onCellTextChange is not raised for it; that handler reports typing.
void Listbox::setCell(int row, int column, const QString &text)
{
    checkColumn(column);
    checkedRow(row)->setText(column, text);
}

int Listbox::ColumnType(int column) const
{
    checkColumn(column);
    return m_columnTypes.value(column, TypeDefault);
}

// A type other than TypeEditable is stored as TypeDefault. updateEditable then brings triggers and
// rows into line.
void Listbox::setColumnType(int column, int type)
{
    checkColumn(column);
    if (m_columnTypes.size() <= column)
        m_columnTypes.resize(column + 1, TypeDefault);
    m_columnTypes[column] = type == TypeEditable ? TypeEditable : TypeDefault;
    updateEditable();
}

// Qt's flag covers a whole row, so one editable column makes all rows editable, and createEditor
// turns the other columns away. With no editable column left, triggers and flags are withdrawn.
void Listbox::updateEditable()
{
    const bool editable = m_columnTypes.contains(TypeEditable);
    m_tree->setEditTriggers(editable ? QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                                           QAbstractItemView::EditKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < ListCount(); ++row) {
        QTreeWidgetItem *item = itemAtRow(row);
        item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    }
}

// Opens a cell for typing from the program; in a column that is not editable it does nothing, but
// an invalid row or column throws.
void Listbox::EditCell(int row, int column)
{
    QTreeWidgetItem *item = checkedRow(row);
    if (ColumnType(column) != TypeEditable)
        return;
    {
        const QScopedValueRollback<bool> setting(m_settingIndex, true);
        // The current cell moves to the one being edited, while NoUpdate leaves the selected rows
        // alone.
        m_tree->setCurrentItem(item, column, QItemSelectionModel::NoUpdate);
    }
    m_tree->editItem(item, column);
}

QWidget *Listbox::cellEditor() const
{
    return m_cellEditor;
}

// Carries each typed change into the cell at once, so the cell is up to date before the field
// closes. A row that no longer exists is passed over.
void Listbox::cellEdited(int row, int column, const QString &text)
{
    if (m_writingCell)
        return;
    QTreeWidgetItem *item = itemAtRow(row);
    if (!item)
        return;
    {
        // Writing the cell notifies the open field; the flag keeps a change arising from that from
        // being handled as another edit. It is released before the handler, which may write cells
        // itself.
        const QScopedValueRollback<bool> writing(m_writingCell, true);
        item->setText(column, text);
    }
    if (onCellTextChange)
        runGuarded([this, row, column] { onCellTextChange(row, column); });
}

bool Listbox::HasHeading() const
{
    return !m_tree->isHeaderHidden();
}

void Listbox::setHasHeading(bool has)
{
    m_tree->setHeaderHidden(!has);
}

QString Listbox::Heading(int column) const
{
    checkColumn(column);
    return m_tree->headerItem()->text(column);
}

void Listbox::setHeading(int column, const QString &text)
{
    checkColumn(column);
    m_tree->headerItem()->setText(column, text);
}

// Shows the sort arrow over a column, or no arrow for a number outside the columns, kept as -1. It
// does not sort anything.
void Listbox::setHeadingIndex(int column)
{
    m_headingIndex = column >= 0 && column < ColumnCount() ? column : -1;
    QHeaderView *header = m_tree->header();
    header->setSortIndicatorShown(m_headingIndex >= 0);
    if (m_headingIndex >= 0)
        header->setSortIndicator(m_headingIndex, Qt::AscendingOrder);
}

// onSortColumn may do the sorting itself and return true; otherwise the rows are sorted by the
// column's text. The order is ascending each time, so a second click does not reverse it.
void Listbox::headingClicked(int column)
{
    if (onSortColumn && runGuarded([this, column] { return onSortColumn(column); })) {
        // Whatever the handler set stays shown, not the header's own flip.
        setHeadingIndex(m_headingIndex);
        return;
    }
    {
        const QScopedValueRollback<bool> setting(m_settingIndex, true);
        m_tree->sortItems(column, Qt::AscendingOrder);
        // The items were moved, so the row numbers in m_rows no longer match the tree.
        invalidateRows();
    }
    setHeadingIndex(column);
}

// Qt does not promise the selected items in row order, so the lowest row is searched for. With
// rows 5 and 2 selected the answer is 2; with none it is -1.
int Listbox::ListIndex() const
{
    int selected = -1;
    for (QTreeWidgetItem *item : m_tree->selectedItems()) {
        const int row = rowOf(item);
        if (selected < 0 || row < selected)
            selected = row;
    }
    return selected;
}

// Selects one row and scrolls to it; a number outside the list, such as -1, clears the selection.
// onChange is raised even if the row was selected already, so a handler that sets the index
// unconditionally would call itself.
void Listbox::setListIndex(int row)
{
    {
        const QScopedValueRollback<bool> setting(m_settingIndex, true);
        QTreeWidgetItem *item = itemAtRow(row);
        m_tree->clearSelection();
        if (item) {
            m_tree->setCurrentItem(item);
            item->setSelected(true);
            m_tree->scrollToItem(item);
        } else {
            m_tree->setCurrentItem(nullptr);
        }
    }
    raiseChange();
}

void Listbox::setSelectionType(int type)
{
    m_selectionType = type == SelectionMultiple ? SelectionMultiple : SelectionSingle;
    m_tree->setSelectionMode(m_selectionType == SelectionMultiple ? QAbstractItemView::ExtendedSelection
                                                                  : QAbstractItemView::SingleSelection);
}

bool Listbox::Selected(int row) const
{
    return checkedRow(row)->isSelected();
}

// Selecting in a single-selection list goes through setListIndex, so it also scrolls and raises
// onChange each time. In the other cases onChange comes from Qt's signal, when the selection
// really changes.
void Listbox::setSelected(int row, bool selected)
{
    QTreeWidgetItem *item = checkedRow(row);
    if (m_selectionType == SelectionSingle && selected) {
        setListIndex(row);
        return;
    }
    item->setSelected(selected);
}

int Listbox::SelCount() const
{
    return int(m_tree->selectedItems().size());
}

QFont Listbox::cellFont(const QTreeWidgetItem *item, int column) const
{
    // A cell without a font of its own shows the list's.
    return item->data(column, Qt::FontRole).isValid() ? item->font(column) : m_tree->font();
}

bool Listbox::CellBold(int row, int column) const
{
    checkColumn(column);
    return checkedRow(row)->font(column).bold();
}

// Starts from the font the cell shows. A cell without its own would otherwise begin with a default
// QFont and lose the list's face and size. Italic and underline work the same way, so the styles
// add up.
void Listbox::setCellBold(int row, int column, bool bold)
{
    checkColumn(column);
    QTreeWidgetItem *item = checkedRow(row);
    QFont font = cellFont(item, column);
    font.setBold(bold);
    item->setFont(column, font);
}

int Listbox::ColumnAlignment(int column) const
{
    checkColumn(column);
    return column < m_columnAlignments.size() ? m_columnAlignments.at(column) : AlignDefault;
}

// A value outside AlignDefault to AlignRight is stored as AlignDefault. Rows already there are
// changed here; later ones get it from insertItem.
void Listbox::setColumnAlignment(int column, int alignment)
{
    checkColumn(column);
    while (m_columnAlignments.size() <= column)
        m_columnAlignments.append(AlignDefault);
    m_columnAlignments[column] =
        alignment >= AlignDefault && alignment <= AlignRight ? alignment : AlignDefault;
    for (int row = 0; row < ListCount(); ++row)
        applyAlignments(itemAtRow(row));
}

// Covers the columns up to the last one that was set; those beyond keep Qt's own alignment.
// AlignDefault comes out as left, and each is centred vertically.
void Listbox::applyAlignments(QTreeWidgetItem *item) const
{
    for (int column = 0; column < m_columnAlignments.size(); ++column) {
        Qt::Alignment horizontal = Qt::AlignLeft;
        switch (m_columnAlignments.at(column)) {
        case AlignCenter:
            horizontal = Qt::AlignHCenter;
            break;
        case AlignRight:
            horizontal = Qt::AlignRight;
            break;
        default:
            break;
        }
        item->setTextAlignment(column, horizontal | Qt::AlignVCenter);
    }
}

bool Listbox::CellItalic(int row, int column) const
{
    checkColumn(column);
    return checkedRow(row)->font(column).italic();
}

void Listbox::setCellItalic(int row, int column, bool italic)
{
    checkColumn(column);
    QTreeWidgetItem *item = checkedRow(row);
    QFont font = cellFont(item, column);
    font.setItalic(italic);
    item->setFont(column, font);
}

bool Listbox::CellUnderline(int row, int column) const
{
    checkColumn(column);
    return checkedRow(row)->font(column).underline();
}

void Listbox::setCellUnderline(int row, int column, bool underline)
{
    checkColumn(column);
    QTreeWidgetItem *item = checkedRow(row);
    QFont font = cellFont(item, column);
    font.setUnderline(underline);
    item->setFont(column, font);
}

// Gives back the Picture itself, which could not be recovered from the icon; null if the row has
// none.
std::shared_ptr<Picture> Listbox::RowPicture(int row) const
{
    return checkedRow(row)->data(0, kRowPictureRole).value<std::shared_ptr<Picture>>();
}

void Listbox::setRowPicture(int row, std::shared_ptr<Picture> picture)
{
    QTreeWidgetItem *item = checkedRow(row);
    // The icon is made first, because the next line moves the picture into the row. A null picture
    // clears both.
    item->setIcon(0, picture ? picture->ToQIcon() : QIcon());
    item->setData(0, kRowPictureRole, QVariant::fromValue(std::move(picture)));
}

// Reads the first column for the whole row, as setRowBackColor writes the same brush to all. A row
// without a brush has no colour of its own and answers nullopt.
std::optional<Color> Listbox::RowBackColor(int row) const
{
    const QBrush brush = checkedRow(row)->background(0);
    if (brush.style() == Qt::NoBrush)
        return std::nullopt;
    return Color::FromQColor(brush.color());
}

// Colours the columns that exist now; nullopt writes empty brushes, which brings back the list's
// own background.
void Listbox::setRowBackColor(int row, std::optional<Color> color)
{
    QTreeWidgetItem *item = checkedRow(row);
    for (int column = 0; column < ColumnCount(); ++column)
        item->setBackground(column, color ? QBrush(color->ToQColor()) : QBrush());
}

void Listbox::setTextFont(const QString &font)
{
    m_textFont = font;
    applyFont();
}

void Listbox::setTextSize(int size)
{
    m_textSize = qMax(0, size);
    applyFont();
}

void Listbox::applyFont()
{
    m_tree->setFont(drawingFont(m_textFont, m_textSize));
}

void Listbox::setGridLinesHorizontal(int style)
{
    // Out-of-range styles go to the nearest end, as drawRow compares the value by order. The lines
    // are painted, not stored in the rows, so a repaint is enough.
    m_gridLines = qBound(int(GridLinesNone), style, int(GridLinesThickSolid));
    Invalidate();
}

int Listbox::RowFromXY(int x, int y) const
{
    Q_UNUSED(x)
    // The row is decided by the height alone, also beside the columns.
    const QModelIndex index = m_tree->indexAt(QPoint(m_tree->header()->sectionViewportPosition(0), y));
    return index.isValid() ? rowOfIndex(index) : -1;
}

// Tells whether the list itself was hidden; it stays true while the window around it is not on
// screen yet.
bool Listbox::Visible() const
{
    return !m_tree->isHidden();
}

void Listbox::setVisible(bool visible)
{
    m_tree->setVisible(visible);
}

QString Listbox::HelpTag() const
{
    return m_tree->toolTip();
}

void Listbox::setHelpTag(const QString &tag)
{
    // The rows' area takes the pointer's rests; the frame around it too.
    m_tree->setToolTip(tag);
    m_tree->viewport()->setToolTip(tag);
}

bool Listbox::Enabled() const
{
    return m_tree->isEnabled();
}

void Listbox::setEnabled(bool enabled)
{
    m_tree->setEnabled(enabled);
}

// Queues a repaint, so several changes in a row are drawn together; Refresh draws before it
// returns.
void Listbox::Invalidate()
{
    m_tree->viewport()->update();
}

void Listbox::Refresh()
{
    m_tree->viewport()->repaint();
}

void Listbox::setEnableDragReorder(bool enable)
{
    m_dragReorder = enable;
    updateDragAndDrop();
}

void Listbox::setEnableDrag(bool enable)
{
    m_enableDrag = enable;
    updateDragAndDrop();
}

void Listbox::AcceptMacDataDrop(const QString &type)
{
    if (!m_accepted.macTypes.contains(type))
        m_accepted.macTypes << type;
    updateDragAndDrop();
}

void Listbox::AcceptTextDrop()
{
    m_accepted.text = true;
    updateDragAndDrop();
}

void Listbox::AcceptFileDrop(const QString &fileType)
{
    if (!m_accepted.fileTypes.contains(fileType, Qt::CaseInsensitive))
        m_accepted.fileTypes << fileType;
    updateDragAndDrop();
}

// Derives Qt's drag settings from the list's own, so each setter that changes one calls it.
// Reordering needs both directions, since its rows leave and land here; enabling drag alone gives
// DragOnly, and an accepted type alone DropOnly.
void Listbox::updateDragAndDrop()
{
    const bool drags = m_dragReorder || m_enableDrag;
    const bool drops = m_dragReorder || m_accepted.any();
    m_tree->setDragEnabled(drags);
    m_tree->setAcceptDrops(drops);
    m_tree->viewport()->setAcceptDrops(drops);
    // The line between rows promises a place to land, which only a reorder uses.
    m_tree->setDropIndicatorShown(m_dragReorder);
    m_tree->setDragDropMode(drags && drops ? QAbstractItemView::DragDrop
                            : drags        ? QAbstractItemView::DragOnly
                            : drops        ? QAbstractItemView::DropOnly
                                           : QAbstractItemView::NoDragDrop);
}

// Builds what a drag of this row carries, or nullopt if dragging is off or onDragRow returns
// false. A row that does not exist throws.
std::optional<DragItem> Listbox::makeRowDrag(int row)
{
    checkedRow(row);
    if (!m_enableDrag && !m_dragReorder)
        return std::nullopt;
    DragItem drag;
    // isOwnReorder compares this with the tree when the drag comes back over it.
    drag.setSource(m_tree.data());
    // The handler is asked when the program enabled dragging; with reordering alone the drag is
    // built without it and carries just the rows.
    if (m_enableDrag && onDragRow && !runGuarded([this, &drag, row] { return onDragRow(drag, row); }))
        return std::nullopt;
    drag.Rewind();
    if (m_dragReorder) {
        // The view recognises its own rows by this, and shows where they
        // would land.
        QList<QTreeWidgetItem *> items;
        for (int r : rowsToMove(row))
            items << itemAtRow(r);
        const std::unique_ptr<QMimeData> rows = static_cast<ListTree *>(m_tree.data())->rowsData(items);
        if (rows)
            for (const QString &format : rows->formats())
                drag.setRawData(format, rows->data(format));
    }
    return drag;
}

// Lets the program fill an empty menu for this point, shows it, and reports the choice. False from
// the handler, or a menu left empty, shows nothing. The point is in viewport coordinates.
void Listbox::contextualClick(int x, int y)
{
    if (!onConstructContextualMenu)
        return;
    // The menu lives for this one click, so handlers must not keep references to it after they
    // return.
    MenuItem base;
    if (!runGuarded([this, &base, x, y] { return onConstructContextualMenu(base, x, y); }) ||
        base.Count() == 0)
        return;
    const QPoint global = m_tree->viewport()->mapToGlobal(QPoint(x, y));
    MenuItem *chosen =
        runGuarded([this, &base, global] { return ContextualMenu::Popup(base, m_tree, global); });
    if (chosen && onContextualMenuAction)
        runGuarded([this, chosen] { return onContextualMenuAction(*chosen); });
}

// The gate for methods that need an existing row: it returns an item that is not null or throws,
// so callers use the result without a test.
QTreeWidgetItem *Listbox::checkedRow(int row) const
{
    QTreeWidgetItem *item = itemAtRow(row);
    if (!item)
        throw OutOfBoundsException(QStringLiteral("Listbox row %1 of %2").arg(row).arg(ListCount()));
    return item;
}

void Listbox::checkColumn(int column) const
{
    if (column < 0 || column >= ColumnCount())
        throw OutOfBoundsException(QStringLiteral("Listbox column %1 of %2").arg(column).arg(ColumnCount()));
}

// The rows that a drag of this row takes along, in ascending order, which dragReorder relies on.
// In a multiple-selection list a selected row brings the whole selection; an unselected one moves
// alone.
QList<int> Listbox::rowsToMove(int row) const
{
    QTreeWidgetItem *item = itemAtRow(row);
    if (m_selectionType != SelectionMultiple || !item || !item->isSelected())
        return {row};
    QList<int> rows;
    for (int r = 0; r < ListCount(); ++r)
        if (itemAtRow(r)->isSelected())
            rows << r;
    return rows;
}

// Moves the dragged rows together to newPosition, counted among the rows that stay. True from
// onDragReorderRows means the program has dealt with the move, and the list then leaves its rows
// alone.
void Listbox::dragReorder(int row, int newPosition)
{
    checkedRow(row);
    const QList<int> moving = rowsToMove(row);
    // The last valid place leaves room for all moving rows: with 6 rows and 2 of them moving,
    // positions run from 0 to 4.
    newPosition = qBound(0, newPosition, ListCount() - int(moving.size()));
    if (onDragReorderRows && runGuarded([this, newPosition] { return onDragReorderRows(newPosition, -1); }))
        return;
    // Rows 2 and 3 sent to position 2 are there already, so nothing moves and no change is raised.
    // Rows 2 and 4 would still move, to close the gap.
    bool inPlace = true;
    for (int i = 0; i < moving.size(); ++i)
        inPlace = inPlace && moving[i] == newPosition + i;
    if (inPlace)
        return;
    {
        const QScopedValueRollback<bool> setting(m_settingIndex, true);
        // Kept as a pointer, since its row number means nothing once rows have been taken out.
        QTreeWidgetItem *dragged = m_tree->topLevelItem(row);
        QList<QTreeWidgetItem *> items;
        // Taken from the highest row down, so the numbers of those still to be taken stay right;
        // prepending restores their order. For rows 1 and 3, row 3 leaves first and the list ends
        // as 1, 3.
        for (auto it = moving.crbegin(); it != moving.crend(); ++it)
            items.prepend(m_tree->takeTopLevelItem(*it));
        m_tree->insertTopLevelItems(newPosition, items);
        invalidateRows();
        // Rows lose their selection when taken out, so it is rebuilt: the dragged row becomes
        // current again and all moved rows selected.
        m_tree->clearSelection();
        m_tree->setCurrentItem(dragged);
        for (QTreeWidgetItem *item : items)
            item->setSelected(true);
    }
    raiseChange();
}

void Listbox::raiseChange()
{
    if (onChange)
        runGuarded([this] { onChange(); });
}
