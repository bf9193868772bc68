#pragma once

#include <QPointer>
#include <QString>

class QTreeWidget;
class QWidget;

// A list of rows of text in one column. Rows are 0-based. Built on a tree
// view so that rows can later hold rows of their own.
class Listbox
{
public:
    explicit Listbox(QWidget *parent);
    ~Listbox();
    Listbox(const Listbox &) = delete;
    Listbox &operator=(const Listbox &) = delete;

    QWidget *widget() const;

    void AddRow(const QString &text);
    int ListCount() const;
    // The row's text; empty past the end.
    QString List(int row) const;
    void DeleteAllRows();
    bool Visible() const;
    void setVisible(bool visible);

private:
    QPointer<QTreeWidget> m_tree;
};
