/*
 * Backs a toolbar item of any kind with a QAction that carries its caption, tip, icon and enabled
 * state. Triggering a button's action runs onAction; a menu button also owns a MenuItem, whose
 * QMenu reports to menuTriggered, which turns the chosen action into the text and position for
 * onChange. Push and Choose trigger those same actions, so code and clicks take one path. A new
 * ItemIndex is passed on to the toolbar, which does the ordering.
 */
#include "platform/ToolbarItem.h"

#include "platform/Application.h"
#include "platform/MenuItem.h"
#include "platform/Picture.h"
#include "platform/Toolbar.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSizePolicy>
#include <QWidget>
#include <QWidgetAction>

namespace {

// Each toolbar the space is shown in gets a widget of its own, which the
// toolbar ends when the space leaves it.
class SpacerAction : public QWidgetAction
{
public:
    using QWidgetAction::QWidgetAction;

protected:
    QWidget *createWidget(QWidget *parent) override
    {
        auto *spacer = new QWidget(parent);
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        return spacer;
    }
};

// The mask's black shows the icon and its white hides it, as the mask of
// any picture does.
QImage withMask(const QImage &color, const QImage &mask)
{
    QImage out = color.convertToFormat(QImage::Format_ARGB32);
    const QImage alpha = mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Black (0) gives alpha 255, white (255) gives 0 and a grey of 100 gives 155. Pixels
            // beyond the edge of a smaller mask become transparent. The alpha the colour image had
            // is replaced.
            const int a = x < alpha.width() && y < alpha.height() ? 255 - qGray(alpha.pixel(x, y)) : 0;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), a);
        }
    }
    return out;
}

} // namespace

ToolbarItem::ToolbarItem(::Toolbar *toolbar, Kind kind) : m_toolbar(toolbar), m_kind(kind)
{
    if (kind == Kind::FlexibleSpace)
        m_action = std::make_unique<SpacerAction>(nullptr);
    else
        m_action = std::make_unique<QAction>();
    m_action->setSeparator(kind == Kind::Separator);
    if (kind == Kind::MenuButton) {
        m_menu = std::make_unique<MenuItem>();
        m_menu->ensureMenu();
        m_action->setMenu(m_menu->menu());
        // The item's action is the context, so the connection ends with it and the captured this
        // is not used afterwards.
        QObject::connect(m_menu->menu(), &QMenu::triggered, m_action.get(),
                         [this](QAction *chosen) { menuTriggered(chosen); });
    }
    QObject::connect(m_action.get(), &QAction::triggered, m_action.get(), [this] {
        // A menu button's own face only opens its menu.
        if (m_kind == Kind::Button && onAction)
            runGuarded([this] { onAction(); });
    });
}

ToolbarItem::~ToolbarItem() = default;

void ToolbarItem::setItemIndex(int itemIndex)
{
    if (itemIndex == m_itemIndex)
        return;
    m_itemIndex = itemIndex;
    m_toolbar->itemsChanged();
}

QString ToolbarItem::Caption() const
{
    return m_action->text();
}

void ToolbarItem::setCaption(const QString &caption)
{
    m_action->setText(caption);
}

void ToolbarItem::setHelpTag(const QString &tag)
{
    m_helpTag = tag;
    m_action->setToolTip(tag);
}

bool ToolbarItem::Enabled() const
{
    return m_action->isEnabled();
}

void ToolbarItem::setEnabled(bool enabled)
{
    m_action->setEnabled(enabled);
}

void ToolbarItem::setIcon(std::shared_ptr<Picture> icon)
{
    m_icon = std::move(icon);
    updateIcon();
}

void ToolbarItem::setIconMask(std::shared_ptr<Picture> mask)
{
    m_iconMask = std::move(mask);
    updateIcon();
}

void ToolbarItem::updateIcon()
{
    if (!m_icon) {
        m_action->setIcon(QIcon());
        return;
    }
    // A separate mask takes the place of the icon's own, so only the colours are taken from the
    // icon then.
    const QImage image =
        m_iconMask ? withMask(m_icon->colorPlane(), m_iconMask->colorPlane()) : m_icon->ToQImage();
    m_action->setIcon(QIcon(QPixmap::fromImage(image)));
}

void ToolbarItem::Push()
{
    if (m_kind == Kind::Button)
        m_action->trigger();
}

void ToolbarItem::Choose(int position)
{
    // The kind comes first because m_menu is null for the other kinds.
    if (m_kind != Kind::MenuButton || position < 0 || position >= m_menu->Count())
        return;
    // The menu reports the choice only of an action it holds.
    m_menu->showChildren();
    m_menu->Item(position)->action()->trigger();
}

void ToolbarItem::menuTriggered(QAction *chosen)
{
    // The entries have actions of their own, which can trigger while the button's action is
    // disabled, so the item's state is asked here.
    if (!Enabled() || !onChange)
        return;
    // Only direct entries are compared; QMenu also reports choices from submenus, and those match
    // nothing here.
    for (int i = 0; i < m_menu->Count(); ++i) {
        MenuItem *entry = m_menu->Item(i);
        if (entry->action() == chosen) {
            const QString text = entry->Text();
            runGuarded([this, &text, i] { onChange(text, i); });
            return;
        }
    }
}
