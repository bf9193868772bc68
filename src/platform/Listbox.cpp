#include "platform/Listbox.h"

#include <QTreeWidget>

Listbox::Listbox(QWidget *parent) : m_tree(new QTreeWidget(parent))
{
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
}

Listbox::~Listbox()
{
    delete m_tree.data();
}

QWidget *Listbox::widget() const
{
    return m_tree;
}

void Listbox::AddRow(const QString &text)
{
    m_tree->addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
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

void Listbox::DeleteAllRows()
{
    m_tree->clear();
}

bool Listbox::Visible() const
{
    return !m_tree->isHidden();
}

void Listbox::setVisible(bool visible)
{
    m_tree->setVisible(visible);
}
