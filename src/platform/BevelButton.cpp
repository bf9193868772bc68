/*
 * Wraps a QToolButton so that its checked state serves as the Value, and clicks and menu choices
 * both come out through onAction. The Qt button holds the caption, look and enabled state, while
 * this object keeps the icon, the toggling flag and the row texts. m_rows runs parallel to the
 * menu's actions, so one row number fits both. The connected lambdas hold this, so the button is
 * deleted along with the object.
 */
#include "platform/BevelButton.h"

#include "platform/Application.h"
#include "platform/Mnemonics.h"
#include "platform/Picture.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolButton>

namespace {

// A row's text as a menu shows it literally: "&" would mark a letter.
QString literal(const QString &text)
{
    // "Cut & Paste" becomes "Cut && Paste", which Qt draws with a single "&".
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

BevelButton::BevelButton(QWidget *parent) : m_button(new QToolButton(parent))
{
    // Checkable only for its pressed look: the click itself decides nothing.
    m_button->setCheckable(true);
    m_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A click leaves the keyboard focus where it was, for example in a field being edited.
    m_button->setFocusPolicy(Qt::NoFocus);
    // For a button that does not toggle, a Value of true arrives here flipped to false, and the
    // negation sets it back to true. setChecked does not emit clicked, so this does not call
    // itself.
    QObject::connect(m_button, &QToolButton::clicked, m_button, [this] {
        // Qt flipped the pressed look; the Value stays as it was unless the
        // button toggles.
        m_button->setChecked(m_toggles ? m_button->isChecked() : !m_button->isChecked());
        if (onAction)
            runGuarded([this] { onAction(); });
    });
}

// The QPointer is null if the parent widget has already deleted the button, and deleting null does
// nothing.
BevelButton::~BevelButton()
{
    // The button must not outlive the handler its click reaches.
    delete m_button.data();
}

QWidget *BevelButton::widget() const
{
    return m_button;
}

QString BevelButton::Caption() const
{
    return m_button->text();
}

void BevelButton::setCaption(const QString &caption)
{
    m_button->setText(caption);
}

void BevelButton::setIcon(std::shared_ptr<Picture> icon)
{
    m_icon = std::move(icon);
    m_button->setIcon(m_icon ? m_icon->ToQIcon() : QIcon());
    if (m_icon)
        m_button->setIconSize(QSize(m_icon->Width(), m_icon->Height()));
    m_button->setToolButtonStyle(m_icon ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextOnly);
}

bool BevelButton::Value() const
{
    return m_button->isChecked();
}

void BevelButton::setValue(bool pressed)
{
    m_button->setChecked(pressed);
}

bool BevelButton::Enabled() const
{
    return m_button->isEnabled();
}

void BevelButton::setEnabled(bool enabled)
{
    m_button->setEnabled(enabled);
}

bool BevelButton::Visible() const
{
    // isHidden looks at the button's own setting; isVisible would also be false while its window
    // is not shown.
    return !m_button->isHidden();
}

void BevelButton::setVisible(bool visible)
{
    m_button->setVisible(visible);
}

QString BevelButton::HelpTag() const
{
    return m_button->toolTip();
}

void BevelButton::setHelpTag(const QString &tag)
{
    m_button->setToolTip(tag);
}

void BevelButton::setBounds(int left, int top, int width, int height)
{
    m_button->setGeometry(left, top, width, height);
}

void BevelButton::Push()
{
    m_button->click();
}

bool BevelButton::HasMenu() const
{
    return !m_menu.isNull();
}

void BevelButton::setHasMenu(bool hasMenu)
{
    // Asking for a menu that is there keeps its rows, which AddRow relies on.
    if (hasMenu == HasMenu())
        return;
    if (!hasMenu) {
        m_button->setMenu(nullptr);
        // Deleting the menu turns the QPointer null, so HasMenu answers false from here on.
        delete m_menu.data();
        m_rows.clear();
        return;
    }
    m_menu = new QMenu(m_button);
    m_button->setMenu(m_menu);
    // In this mode a press opens the menu and the button's own click is not raised.
    m_button->setPopupMode(QToolButton::InstantPopup);
    QObject::connect(m_menu, &QMenu::triggered, m_button,
                     [this](QAction *action) { chooseMenuRow(int(m_menu->actions().indexOf(action))); });
    // Letters are given as the menu opens, over the rows it has then.
    QObject::connect(m_menu, &QMenu::aboutToShow, m_button, [this] {
        // Built from m_rows, since the actions' texts still carry the letters of the last opening.
        QStringList texts;
        for (const QString &row : std::as_const(m_rows))
            texts.append(literal(row));
        const QStringList lettered = Mnemonics::assign(texts);
        const QList<QAction *> actions = m_menu->actions();
        for (qsizetype i = 0; i < actions.size() && i < lettered.size(); ++i)
            actions.at(i)->setText(lettered.at(i));
    });
}

void BevelButton::AddRow(const QString &text)
{
    setHasMenu(true);
    m_rows.append(text);
    m_menu->addAction(literal(text));
}

int BevelButton::MenuCount() const
{
    return int(m_rows.size());
}

QString BevelButton::MenuRow(int row) const
{
    return row >= 0 && row < MenuCount() ? m_rows.at(row) : QString();
}

void BevelButton::chooseMenuRow(int row)
{
    if (!Enabled() || row < 0 || row >= MenuCount())
        return;
    // Stored before onAction runs, so the handler can read the chosen row from MenuValue.
    m_menuValue = row;
    if (onAction)
        runGuarded([this] { onAction(); });
}
