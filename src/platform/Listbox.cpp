#include "platform/Listbox.h"

#include "platform/Application.h"
#include "platform/RuntimeException.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTreeWidget>

class ListTree : public QTreeWidget
{
public:
    ListTree(Listbox *list, QWidget *parent) : QTreeWidget(parent), m_list(list) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_list->onMouseDown) {
            const QPoint at = event->position().toPoint();
            if (runGuarded([this, at] { return m_list->onMouseDown(at.x(), at.y()); }))
                return;
        }
        QTreeWidget::mousePressEvent(event);
    }

    void dropEvent(QDropEvent *event) override
    {
        if (event->source() != this || !m_list->m_dragReorder)
            return QTreeWidget::dropEvent(event);
        const int row = indexOfTopLevelItem(currentItem());
        QTreeWidgetItem *target = itemAt(event->position().toPoint());
        int position = target ? indexOfTopLevelItem(target) : topLevelItemCount();
        if (target && dropIndicatorPosition() == BelowItem)
            ++position;
        // Where the row lands once it has left its old place.
        if (row >= 0 && position > row)
            --position;
        // The list moves the row itself; Qt must not remove it as well.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (row >= 0)
            m_list->dragReorder(row, position);
    }

private:
    Listbox *m_list;
};

Listbox::Listbox(QWidget *parent) : m_tree(new ListTree(this, parent))
{
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QObject::connect(m_tree, &QTreeWidget::itemSelectionChanged, m_tree, [this] {
        if (!m_settingIndex)
            raiseChange();
    });
    QObject::connect(m_tree, &QTreeWidget::itemDoubleClicked, m_tree, [this] {
        if (onDoubleClick)
            runGuarded([this] { onDoubleClick(); });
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
    row = qBound(0, row, ListCount());
    m_tree->insertTopLevelItem(row, new QTreeWidgetItem(QStringList{text}));
    m_lastIndex = row;
}

void Listbox::RemoveRow(int row)
{
    QTreeWidgetItem *item = checkedRow(row);
    // The selection does not move on to a neighbour: with the selected row
    // gone, none is selected.
    const bool wasSelected = item->isSelected();
    {
        const QScopedValueRollback<bool> setting(m_settingIndex, true);
        if (wasSelected) {
            m_tree->clearSelection();
            m_tree->setCurrentItem(nullptr);
        }
        delete item;
    }
    if (wasSelected)
        raiseChange();
}

int Listbox::ListCount() const
{
    return m_tree->topLevelItemCount();
}

QString Listbox::List(int row) const
{
    const QTreeWidgetItem *item = m_tree->topLevelItem(row);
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

void Listbox::DeleteAllRows()
{
    m_tree->clear();
    m_lastIndex = -1;
}

int Listbox::ListIndex() const
{
    int selected = -1;
    for (QTreeWidgetItem *item : m_tree->selectedItems()) {
        const int row = m_tree->indexOfTopLevelItem(item);
        if (selected < 0 || row < selected)
            selected = row;
    }
    return selected;
}

void Listbox::setListIndex(int row)
{
    {
        const QScopedValueRollback<bool> setting(m_settingIndex, true);
        QTreeWidgetItem *item = m_tree->topLevelItem(row);
        if (item) {
            m_tree->setCurrentItem(item);
            m_tree->scrollToItem(item);
        } else {
            m_tree->clearSelection();
            m_tree->setCurrentItem(nullptr);
        }
    }
    raiseChange();
}

bool Listbox::CellItalic(int row, int column) const
{
    Q_UNUSED(column)
    return checkedRow(row)->font(0).italic();
}

void Listbox::setCellItalic(int row, int column, bool italic)
{
    Q_UNUSED(column)
    QTreeWidgetItem *item = checkedRow(row);
    QFont font = item->font(0);
    font.setItalic(italic);
    item->setFont(0, font);
}

std::optional<Color> Listbox::RowBackColor(int row) const
{
    const QBrush brush = checkedRow(row)->background(0);
    if (brush.style() == Qt::NoBrush)
        return std::nullopt;
    return Color::FromQColor(brush.color());
}

void Listbox::setRowBackColor(int row, std::optional<Color> color)
{
    checkedRow(row)->setBackground(0, color ? QBrush(color->ToQColor()) : QBrush());
}

bool Listbox::Visible() const
{
    return !m_tree->isHidden();
}

void Listbox::setVisible(bool visible)
{
    m_tree->setVisible(visible);
}

bool Listbox::Enabled() const
{
    return m_tree->isEnabled();
}

void Listbox::setEnabled(bool enabled)
{
    m_tree->setEnabled(enabled);
}

void Listbox::setEnableDragReorder(bool enable)
{
    m_dragReorder = enable;
    m_tree->setDragEnabled(enable);
    m_tree->setAcceptDrops(enable);
    m_tree->setDropIndicatorShown(enable);
    m_tree->setDragDropMode(enable ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
}

void Listbox::dragReorder(int row, int newPosition)
{
    checkedRow(row);
    newPosition = qBound(0, newPosition, ListCount() - 1);
    if (onDragReorderRows && runGuarded([this, newPosition] { return onDragReorderRows(newPosition, -1); }))
        return;
    if (newPosition == row)
        return;
    {
        const QScopedValueRollback<bool> setting(m_settingIndex, true);
        QTreeWidgetItem *item = m_tree->takeTopLevelItem(row);
        m_tree->insertTopLevelItem(newPosition, item);
        m_tree->setCurrentItem(item);
    }
    raiseChange();
}

QTreeWidgetItem *Listbox::checkedRow(int row) const
{
    QTreeWidgetItem *item = m_tree->topLevelItem(row);
    if (!item)
        throw OutOfBoundsException(QStringLiteral("Listbox row %1 of %2").arg(row).arg(ListCount()));
    return item;
}

void Listbox::raiseChange()
{
    if (onChange)
        runGuarded([this] { onChange(); });
}
