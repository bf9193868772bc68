#include "platform/PopupMenu.h"

#include "platform/Application.h"

#include <QComboBox>
#include <QCursor>
#include <QEnterEvent>
#include <QSignalBlocker>
#include <QTimer>

// The combo box reports the pointer to its menu. Opening the rows takes the
// pointer into a window of their own, which the desktop reports as leaving;
// the menu counts that time as the pointer still being over it.
class PopupMenuWidget : public QComboBox
{
public:
    PopupMenuWidget(PopupMenu &menu, QWidget *parent) : QComboBox(parent), m_menu(menu) {}

protected:
    void enterEvent(QEnterEvent *event) override
    {
        QComboBox::enterEvent(event);
        m_menu.pointerEntered();
    }

    void leaveEvent(QEvent *event) override
    {
        QComboBox::leaveEvent(event);
        m_menu.pointerLeft();
    }

    void showPopup() override
    {
        m_menu.m_rowsOpen = true;
        QComboBox::showPopup();
    }

    void hidePopup() override
    {
        QComboBox::hidePopup();
        m_menu.rowsClosed();
    }

private:
    PopupMenu &m_menu;
};

namespace {

bool isSeparator(const QComboBox &combo, int row)
{
    return combo.itemData(row, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

} // namespace

PopupMenu::PopupMenu(QWidget *parent) : m_combo(new PopupMenuWidget(*this, parent))
{
    m_combo->setCurrentIndex(-1);
    QObject::connect(m_combo, &QComboBox::currentIndexChanged, m_combo, [this] {
        if (onChange)
            runGuarded([this] { onChange(); });
    });
}

PopupMenu::~PopupMenu()
{
    // The combo box must not outlive the handlers its signals reach.
    delete m_combo.data();
}

QWidget *PopupMenu::widget() const
{
    return m_combo;
}

void PopupMenu::AddRow(const QString &text)
{
    // A combo box selects the first row it is given; a menu waits for a choice.
    const int selected = m_combo->currentIndex();
    const QSignalBlocker quiet(m_combo);
    m_combo->addItem(text);
    m_combo->setCurrentIndex(selected);
}

void PopupMenu::InsertRow(int row, const QString &text)
{
    // The selected row stays selected, one further down when the new row
    // comes before it.
    const int selected = m_combo->currentIndex();
    const int at = qBound(0, row, m_combo->count());
    const QSignalBlocker quiet(m_combo);
    m_combo->insertItem(at, text);
    m_combo->setCurrentIndex(selected >= at ? selected + 1 : selected);
}

void PopupMenu::AddSeparator()
{
    const int selected = m_combo->currentIndex();
    const QSignalBlocker quiet(m_combo);
    m_combo->insertSeparator(m_combo->count());
    m_combo->setCurrentIndex(selected);
}

void PopupMenu::DeleteAllRows()
{
    m_combo->clear();
}

int PopupMenu::ListCount() const
{
    return m_combo->count();
}

QString PopupMenu::List(int row) const
{
    if (row < 0 || row >= m_combo->count() || isSeparator(*m_combo, row))
        return {};
    return m_combo->itemText(row);
}

QString PopupMenu::RowTag(int row) const
{
    if (row < 0 || row >= m_combo->count())
        return {};
    return m_combo->itemData(row, Qt::UserRole).toString();
}

void PopupMenu::setRowTag(int row, const QString &tag)
{
    if (row >= 0 && row < m_combo->count())
        m_combo->setItemData(row, tag, Qt::UserRole);
}

int PopupMenu::ListIndex() const
{
    return m_combo->currentIndex();
}

void PopupMenu::setListIndex(int row)
{
    if (row < 0 || row >= m_combo->count() || isSeparator(*m_combo, row))
        row = -1;
    m_combo->setCurrentIndex(row);
}

QString PopupMenu::Text() const
{
    return List(m_combo->currentIndex());
}

bool PopupMenu::Enabled() const
{
    return m_combo->isEnabled();
}

void PopupMenu::setEnabled(bool enabled)
{
    m_combo->setEnabled(enabled);
}

bool PopupMenu::Visible() const
{
    return !m_combo->isHidden();
}

void PopupMenu::setVisible(bool visible)
{
    m_combo->setVisible(visible);
}

void PopupMenu::pointerEntered()
{
    if (m_pointerOver)
        return;
    m_pointerOver = true;
    if (onMouseEnter)
        runGuarded([this] { onMouseEnter(); });
}

void PopupMenu::pointerLeft()
{
    if (m_rowsOpen || !m_pointerOver)
        return;
    m_pointerOver = false;
    if (onMouseExit)
        runGuarded([this] { onMouseExit(); });
}

void PopupMenu::rowsClosed()
{
    m_rowsOpen = false;
    // A choice made away from the menu leaves the pointer outside it. The
    // rows close before the chosen one is selected, so the pointer is
    // looked at once that selection has had its Change.
    QTimer::singleShot(0, m_combo, [this] {
        if (!m_rowsOpen && !m_combo->rect().contains(m_combo->mapFromGlobal(QCursor::pos())))
            pointerLeft();
    });
}
