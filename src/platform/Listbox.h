#pragma once

#include "platform/Color.h"
#include "platform/DragItem.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QPointer>
#include <QString>

class Graphics;
class MenuItem;
class ListRow;
class QFont;
class QModelIndex;
class Picture;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// A list of rows of text in one or more columns, with one row or several
// selected. Rows and columns are 0-based; ListIndex is the topmost selected
// row, -1 for none. Built on a tree view so that rows can later hold rows
// of their own.
//
// Assigning ListIndex raises onChange even when the row stays the same, so
// code that keeps the selected row's content elsewhere can have it stored
// by selecting the row again. A change the user makes raises it once.
//
// Points (x, y) in events and in RowFromXY are pixels from the top left of
// the rows' area, below the headings.
//
// Folder rows hold rows of their own only while they are open: opening one
// raises onExpandRow, and the rows added from there become its children;
// closing it drops them. Rows are numbered as shown, children included.
class Listbox
{
public:
    enum SelectionTypes { SelectionSingle = 0, SelectionMultiple = 1 };
    // TypeEditable lets the user type into the column's cells: a click on a
    // cell of the selected row, a double click or F2 opens it for typing.
    enum ColumnTypes { TypeDefault = 0, TypeEditable = 3 };
    enum GridLineStyles {
        GridLinesNone = 1,
        GridLinesThinDotted = 2,
        GridLinesThinSolid = 3,
        GridLinesThickSolid = 4
    };

    explicit Listbox(QWidget *parent);
    ~Listbox();
    Listbox(const Listbox &) = delete;
    Listbox &operator=(const Listbox &) = delete;

    QWidget *widget() const;

    // Called from onExpandRow, AddRow and AddFolder add a child of the
    // opening folder row, after the children it has so far.
    void AddRow(const QString &text);
    // A folder row, closed.
    void AddFolder(const QString &text);
    // At row, the rows from there on moving down; past the end it appends.
    // The new row is a sibling of the row it goes before.
    void InsertRow(int row, const QString &text);
    // Throw OutOfBoundsException.
    bool RowIsFolder(int row) const;
    // Writing true on a closed folder row raises onExpandRow(row) before it
    // returns; false on an open one removes its children. Nothing happens
    // on a plain row.
    bool Expanded(int row) const;
    void setExpanded(int row, bool expanded);
    // 0 for a row at the top level.
    int RowDepth(int row) const;
    // What the program attaches to a row; empty until set.
    std::any RowTag(int row) const;
    void setRowTag(int row, std::any tag);
    // Throws OutOfBoundsException.
    void RemoveRow(int row);
    int ListCount() const;
    // The row added or inserted last; -1 before any.
    int LastIndex() const { return m_lastIndex; }
    // The row's text in column 0; empty past the end.
    QString List(int row) const;
    // Throws OutOfBoundsException.
    void setList(int row, const QString &text);
    // The selected row's text; empty with none.
    QString Text() const;
    void DeleteAllRows();

    int ColumnCount() const;
    void setColumnCount(int count);
    // Pixels; the last column takes the width the others leave.
    int ColumnWidth(int column) const;
    void setColumnWidth(int column, int width);
    // Throw OutOfBoundsException for a row or column past the end.
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // The widths of the columns as a list of pixels and per cents of the
    // list's width, "30,75%,25"; they follow the list's width as it
    // changes. A width left out or empty shares what the others leave.
    QString ColumnWidths() const { return m_columnWidths; }
    void setColumnWidths(const QString &widths);
    // The narrowest the widths above may make a column; the room it needs
    // comes from the other columns that have some to spare, the leftmost
    // first. With none to spare the list scrolls sideways. 0 for none.
    int ColumnMinWidth(int column) const;
    void setColumnMinWidth(int column, int width);
    // The width that shows the column's heading and its widest cell whole,
    // in the fonts they are drawn in.
    int ColumnContentWidth(int column) const;

    // Throw OutOfBoundsException for a column past the end.
    int ColumnType(int column) const;
    void setColumnType(int column, int type);
    // Opens the cell for typing as the user's click does; nothing for a
    // column that is not editable. Typing in it changes the cell at once,
    // each edit raising onCellTextChange; the cell closes when its row stops
    // being the current one.
    void EditCell(int row, int column);
    // The field of the cell open for typing, null when none is.
    QWidget *cellEditor() const;

    // How the cells of a column align their text, rows added later too.
    // Throw OutOfBoundsException for a column past the end.
    enum Alignments { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };
    int ColumnAlignment(int column) const;
    void setColumnAlignment(int column, int alignment);

    // A heading row above the rows; clicking a heading raises onSortColumn,
    // and unless it answers true the list sorts by that column.
    bool HasHeading() const;
    void setHasHeading(bool has);
    QString Heading(int column) const;
    void setHeading(int column, const QString &text);
    // The column whose heading shows the sort order; -1 shows none.
    int HeadingIndex() const { return m_headingIndex; }
    void setHeadingIndex(int column);

    int ListIndex() const;
    // -1, or a row past the end, selects nothing; with several rows
    // selected, this one alone stays selected.
    void setListIndex(int row);
    // Several rows may be selected at once under SelectionMultiple (Shift
    // and Ctrl extend the selection).
    int SelectionType() const { return m_selectionType; }
    void setSelectionType(int type);
    // Throws OutOfBoundsException. Every change of a row's selection raises
    // onChange.
    bool Selected(int row) const;
    void setSelected(int row, bool selected);
    int SelCount() const;
    // Once a row is selected the user cannot leave none selected: a click
    // below the rows, or a Ctrl-click on the row, keeps it.
    bool RequiresSelection() const { return m_requiresSelection; }
    void setRequiresSelection(bool required) { m_requiresSelection = required; }

    // Throws OutOfBoundsException for a row or column past the end.
    bool CellBold(int row, int column) const;
    void setCellBold(int row, int column, bool bold);
    bool CellItalic(int row, int column) const;
    void setCellItalic(int row, int column, bool italic);
    bool CellUnderline(int row, int column) const;
    void setCellUnderline(int row, int column, bool underline);
    // A picture at the start of the row's first column; null for none.
    // Throws OutOfBoundsException.
    std::shared_ptr<Picture> RowPicture(int row) const;
    void setRowPicture(int row, std::shared_ptr<Picture> picture);
    // A row's own background, for the colour tags of what it stands for;
    // none shows the list's. A selected row shows the selection instead.
    std::optional<Color> RowBackColor(int row) const;
    void setRowBackColor(int row, std::optional<Color> color);

    // The stored font name, mapped for drawing as the edit fields map it;
    // a size of 0 is the font's standard size.
    QString TextFont() const { return m_textFont; }
    void setTextFont(const QString &font);
    int TextSize() const { return m_textSize; }
    void setTextSize(int size);
    // A line under every row: GridLineStyles.
    int GridLinesHorizontal() const { return m_gridLines; }
    void setGridLinesHorizontal(int style);
    // The row under a point; -1 below the last row.
    int RowFromXY(int x, int y) const;

    bool Visible() const;
    void setVisible(bool visible);
    // The text shown when the pointer rests over the list.
    QString HelpTag() const;
    void setHelpTag(const QString &tag);
    bool Enabled() const;
    void setEnabled(bool enabled);
    // Draws the list again when events next run, or now.
    void Invalidate();
    void Refresh();

    // Rows dragged to a new place inside the list.
    bool EnableDragReorder() const { return m_dragReorder; }
    void setEnableDragReorder(bool enable);
    // In a list without folder rows, moves row to newPosition as a drop
    // there does: onDragReorderRows runs
    // first with the row's new position (after the move) and -1, and true
    // from it leaves the rows as they are. When row is one of several
    // selected rows, all of them move as one block in their order, the
    // first landing at newPosition. The moved rows are selected.
    void dragReorder(int row, int newPosition);

    // Rows dragged out of the list to other controls and programs: the drag
    // carries what onDragRow puts on it, and goes ahead only when it says
    // true.
    bool EnableDrag() const { return m_enableDrag; }
    void setEnableDrag(bool enable);
    // What a drag of row carries, or nothing when no drag may start. The
    // list starts its drags from this; tests drop it with
    // DragItem::simulateDrop.
    std::optional<DragItem> makeRowDrag(int row);

    // Drops the list takes: onDropObject runs for them with the drop point
    // in the drag item. A row of this list dropped on it reorders instead,
    // while drag reordering is on.
    void AcceptMacDataDrop(const QString &type);
    void AcceptTextDrop();
    // A file type as the program's file-type table names it.
    void AcceptFileDrop(const QString &fileType);

    // Opens the contextual menu as a contextual click at the point does.
    void contextualClick(int x, int y);
    // Whether a contextual click first selects the row under it, as a
    // plain click does. Off, the selection stays as it was.
    bool ContextualClickSelects() const { return m_contextualClickSelects; }
    void setContextualClickSelects(bool selects) { m_contextualClickSelects = selects; }

    std::function<void()> onChange;
    std::function<void()> onDoubleClick;
    // A folder row is opening and takes the rows added now as its children.
    std::function<void(int row)> onExpandRow;
    // True takes the press: the list neither selects nor starts a drag.
    std::function<bool(int x, int y)> onMouseDown;
    std::function<void(int x, int y)> onMouseUp;
    std::function<void(int x, int y)> onMouseMove;
    std::function<void()> onMouseEnter;
    std::function<void()> onMouseExit;
    // True when the key was handled; the list then does nothing with it.
    std::function<bool(const QString &key)> onKeyDown;
    std::function<bool(int newPosition, int parentRow)> onDragReorderRows;
    std::function<bool(DragItem &drag, int row)> onDragRow;
    std::function<void(DragItem &obj, int action)> onDropObject;
    // Fills base; true shows it when it holds items.
    std::function<bool(MenuItem &base, int x, int y)> onConstructContextualMenu;
    std::function<bool(MenuItem &hitItem)> onContextualMenuAction;
    // True keeps the rows as they are.
    std::function<bool(int column)> onSortColumn;
    // A key typed into a cell open for typing; true refuses it.
    std::function<bool(int row, int column, const QString &key)> onCellKeyDown;
    // The user changed the text of a cell open for typing. Writing the cell
    // from here raises nothing again.
    std::function<void(int row, int column)> onCellTextChange;
    // Draw in the cell's own coordinates. The background event comes
    // first; false lets the list draw its background and the selection
    // highlight after it. The text event comes next; false lets the list
    // draw the cell's text over what it drew; x and y are the text's left
    // edge and baseline.
    std::function<bool(Graphics &g, int row, int column)> onCellBackgroundPaint;
    std::function<bool(Graphics &g, int row, int column, int x, int y)> onCellTextPaint;

private:
    friend class ListTree;
    friend class ListDelegate;
    friend class CellEditor;
    void updateEditable();
    void cellEdited(int row, int column, const QString &text);
    QTreeWidgetItem *checkedRow(int row) const;
    void checkColumn(int column) const;
    QList<int> rowsToMove(int row) const;
    void raiseChange();
    void updateDragAndDrop();
    void applyFont();
    void headingClicked(int column);
    void applyColumnWidths();
    void applyAlignments(QTreeWidgetItem *item) const;
    QFont cellFont(const QTreeWidgetItem *item, int column) const;
    void insertItem(int row, ListRow *item);
    static int descendantCount(const QTreeWidgetItem *item);
    void syncExpansion(ListRow *item);
    static bool holdsSelection(const QTreeWidgetItem *item);
    void invalidateRows();
    const QList<QTreeWidgetItem *> &rows() const;
    QTreeWidgetItem *itemAtRow(int row) const;
    int rowOf(const QTreeWidgetItem *item) const;
    int rowOfIndex(const QModelIndex &index) const;

    QPointer<QTreeWidget> m_tree;
    QPointer<QWidget> m_cellEditor;
    QList<int> m_columnTypes;
    QList<int> m_columnAlignments;
    QList<int> m_columnMinWidths;
    DragItem::AcceptedTypes m_accepted;
    QString m_textFont;
    QString m_columnWidths;
    int m_textSize = 0;
    int m_lastIndex = -1;
    int m_headingIndex = -1;
    int m_selectionType = SelectionSingle;
    int m_gridLines = GridLinesNone;
    bool m_dragReorder = false;
    bool m_enableDrag = false;
    bool m_settingIndex = false;
    bool m_writingCell = false;
    bool m_contextualClickSelects = true;
    bool m_requiresSelection = false;
    // Set once the first folder row arrives; a flat list keeps the view's
    // own row numbers.
    bool m_hierarchical = false;
    bool m_syncingExpansion = false;
    ListRow *m_expanding = nullptr;
    mutable QList<QTreeWidgetItem *> m_rows;
    mutable bool m_rowsValid = false;
};
