#pragma once

#include "platform/Color.h"

#include <functional>
#include <optional>
#include <QPointer>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// A list of rows of text in one column, one row selected at a time. Rows
// are 0-based; ListIndex is the selected row, -1 for none. Built on a tree
// view so that rows can later hold rows of their own.
//
// Assigning ListIndex raises onChange even when the row stays the same, so
// code that keeps the selected row's content elsewhere can have it stored
// by selecting the row again. A change the user makes raises it once.
class Listbox
{
public:
    explicit Listbox(QWidget *parent);
    ~Listbox();
    Listbox(const Listbox &) = delete;
    Listbox &operator=(const Listbox &) = delete;

    QWidget *widget() const;

    void AddRow(const QString &text);
    // At row, the rows from there on moving down; past the end it appends.
    void InsertRow(int row, const QString &text);
    // Throws OutOfBoundsException.
    void RemoveRow(int row);
    int ListCount() const;
    // The row added or inserted last; -1 before any.
    int LastIndex() const { return m_lastIndex; }
    // The row's text; empty past the end.
    QString List(int row) const;
    // Throws OutOfBoundsException.
    void setList(int row, const QString &text);
    // The selected row's text; empty with none.
    QString Text() const;
    void DeleteAllRows();

    int ListIndex() const;
    // -1, or a row past the end, selects nothing.
    void setListIndex(int row);

    // Throws OutOfBoundsException for a row past the end; the list has
    // column 0 only.
    bool CellItalic(int row, int column) const;
    void setCellItalic(int row, int column, bool italic);
    // A row's own background, for the colour tags of what it stands for;
    // none shows the list's.
    std::optional<Color> RowBackColor(int row) const;
    void setRowBackColor(int row, std::optional<Color> color);

    bool Visible() const;
    void setVisible(bool visible);
    bool Enabled() const;
    void setEnabled(bool enabled);

    // Rows dragged to a new place inside the list.
    bool EnableDragReorder() const { return m_dragReorder; }
    void setEnableDragReorder(bool enable);
    // Moves row to newPosition as a drop there does: onDragReorderRows runs
    // first with the row's new position (after the move) and -1, and true
    // from it leaves the rows as they are. The moved row is selected.
    void dragReorder(int row, int newPosition);

    std::function<void()> onChange;
    std::function<void()> onDoubleClick;
    // True takes the press: the list neither selects nor starts a drag.
    std::function<bool(int x, int y)> onMouseDown;
    std::function<bool(int newPosition, int parentRow)> onDragReorderRows;

private:
    friend class ListTree;
    QTreeWidgetItem *checkedRow(int row) const;
    void raiseChange();

    QPointer<QTreeWidget> m_tree;
    int m_lastIndex = -1;
    bool m_dragReorder = false;
    bool m_settingIndex = false;
};
