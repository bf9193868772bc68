#pragma once

#include <functional>
#include <QPointer>
#include <QString>

class QComboBox;
class QWidget;

// A popup menu of text rows, one of them (or none) selected. Change fires
// whenever the selected row becomes another one, whether the user chose it
// or the program selected it; choosing the row already selected is no
// change. Adding rows never selects one. A separator is a row of its own
// that cannot be chosen, so the rows after it keep counting.
class PopupMenu
{
public:
    explicit PopupMenu(QWidget *parent);
    ~PopupMenu();
    PopupMenu(const PopupMenu &) = delete;
    PopupMenu &operator=(const PopupMenu &) = delete;

    QWidget *widget() const;

    void AddRow(const QString &text);
    // A row at that place, the rows from there on moving down one.
    void InsertRow(int row, const QString &text);
    void AddSeparator();
    void DeleteAllRows();
    int ListCount() const;
    // The text of a row; "" for a separator or a row that is not there.
    QString List(int row) const;
    // A text of the program's own kept with a row, not shown.
    QString RowTag(int row) const;
    void setRowTag(int row, const QString &tag);
    // The selected row, -1 for none. Selecting a separator or a row that is
    // not there selects none.
    int ListIndex() const;
    void setListIndex(int row);
    // The selected row's text; "" with none selected.
    QString Text() const;

    bool Enabled() const;
    void setEnabled(bool enabled);
    bool Visible() const;
    void setVisible(bool visible);

    std::function<void()> onChange;
    // The pointer came over the menu or left it. While its rows are open
    // the pointer counts as over it.
    std::function<void()> onMouseEnter;
    std::function<void()> onMouseExit;

private:
    friend class PopupMenuWidget;
    void pointerEntered();
    void pointerLeft();
    void rowsClosed();

    QPointer<QComboBox> m_combo;
    bool m_pointerOver = false;
    bool m_rowsOpen = false;
};
