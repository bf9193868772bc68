#include "platform/Toolbar.h"

#include "platform/Application.h"

#include <algorithm>
#include <QActionGroup>
#include <QEvent>
#include <QFont>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Fixed heights, so that what lies under the toolbar stands at the same
// place on every desktop whatever its style draws.
constexpr int kHeights[] = {57, 41, 21};
// Small icons and captions, so a document window of its first size holds
// the whole row of items.
constexpr int kIconSize = 24;
constexpr qreal kCaptionScale = 0.85;

const char *const kViewEntries[] = {"Icon and Text Mode", "Icon Only Mode", "Text Only Mode"};

Qt::ToolButtonStyle styleOfView(int view)
{
    switch (view) {
    case Toolbar::IconOnly:
        return Qt::ToolButtonIconOnly;
    case Toolbar::TextOnly:
        return Qt::ToolButtonTextOnly;
    default:
        return Qt::ToolButtonTextUnderIcon;
    }
}

bool isView(int view)
{
    return view >= Toolbar::IconAndText && view <= Toolbar::TextOnly;
}

} // namespace

Toolbar::Toolbar(QWidget *parent) : m_bar(new QToolBar(parent))
{
    m_bar->setObjectName(QStringLiteral("Toolbar"));
    m_bar->setMovable(false);
    m_bar->setFloatable(false);
    // The window's own toolbar menu would hide it behind our back.
    m_bar->toggleViewAction()->setVisible(false);
    m_bar->setIconSize(QSize(kIconSize, kIconSize));
    QFont captions = m_bar->font();
    captions.setPointSizeF(captions.pointSizeF() * kCaptionScale);
    m_bar->setFont(captions);
    m_bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_bar, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const std::unique_ptr<QMenu> menu = makeContextMenu();
        menu->exec(m_bar->mapToGlobal(pos));
    });
    // In a main window's toolbar area the toolbar takes its own band; in any
    // other parent it is a control its window places itself.
    if (auto *mainWindow = qobject_cast<QMainWindow *>(parent))
        mainWindow->addToolBar(Qt::TopToolBarArea, m_bar);
    applyView();
}

Toolbar::~Toolbar()
{
    // The buttons the toolbar made for the items must go before the items'
    // actions do.
    delete m_bar.data();
}

QToolBar *Toolbar::widget() const
{
    return m_bar;
}

ToolbarItem *Toolbar::AddItem(ToolbarItem::Kind kind)
{
    // The constructor is the toolbar's alone; ownership is taken at once.
    m_items.push_back(std::unique_ptr<ToolbarItem>(new ToolbarItem(this, kind)));
    itemsChanged();
    return m_items.back().get();
}

ToolbarItem *Toolbar::Item(int position) const
{
    return position >= 0 && position < ItemCount() ? m_items[size_t(position)].get() : nullptr;
}

void Toolbar::InitWithView(int view)
{
    m_built = true;
    if (isView(view))
        m_view = view;
    rebuild();
    applyView();
    if (onViewChanged)
        runGuarded([this] { onViewChanged(Height()); });
}

void Toolbar::ChangeView(int view)
{
    if (m_hidden || !isView(view))
        return;
    m_view = view;
    applyView();
    if (onViewChanged)
        runGuarded([this] { onViewChanged(Height()); });
}

int Toolbar::Height() const
{
    return heightOfView(m_view);
}

int Toolbar::heightOfView(int view)
{
    return isView(view) ? kHeights[view] : kHeights[IconAndText];
}

void Toolbar::Hide(bool hidden)
{
    m_hidden = hidden;
    m_bar->setVisible(!hidden);
    if (onToolbarHidden)
        runGuarded([this, hidden] { onToolbarHidden(hidden, Height()); });
}

std::unique_ptr<QMenu> Toolbar::makeContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    auto *views = new QActionGroup(menu.get());
    for (int view = IconAndText; view <= TextOnly; ++view) {
        QAction *entry = menu->addAction(QString::fromLatin1(kViewEntries[view]));
        entry->setCheckable(true);
        entry->setChecked(view == m_view);
        views->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, view] { ChangeView(view); });
    }
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Hide Toolbar")), &QAction::triggered, this,
            [this] { Hide(true); });
    return menu;
}

void Toolbar::itemsChanged()
{
    if (m_built)
        rebuild();
}

void Toolbar::rebuild()
{
    std::vector<ToolbarItem *> order;
    for (const auto &item : m_items)
        order.push_back(item.get());
    std::stable_sort(order.begin(), order.end(), [](const ToolbarItem *a, const ToolbarItem *b) {
        return a->ItemIndex() < b->ItemIndex();
    });
    m_bar->clear();
    for (ToolbarItem *item : order) {
        m_bar->addAction(item->action());
        if (auto *button = qobject_cast<QToolButton *>(m_bar->widgetForAction(item->action()))) {
            if (item->kind() == ToolbarItem::Kind::MenuButton)
                button->setPopupMode(QToolButton::InstantPopup);
            button->setAttribute(Qt::WA_Hover);
            button->installEventFilter(this);
        }
    }
}

void Toolbar::applyView()
{
    m_bar->setToolButtonStyle(styleOfView(m_view));
    m_bar->setFixedHeight(Height());
}

ToolbarItem *Toolbar::itemForWidget(QObject *widget) const
{
    for (const auto &item : m_items) {
        if (m_bar->widgetForAction(item->action()) == widget)
            return item.get();
    }
    return nullptr;
}

bool Toolbar::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Enter && type != QEvent::Leave && type != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    ToolbarItem *item = itemForWidget(watched);
    if (!item)
        return QObject::eventFilter(watched, event);
    if (type == QEvent::ToolTip)
        // An item without a help tag shows no tip, not its caption again.
        return item->HelpTag().isEmpty();
    const auto &handler = type == QEvent::Enter ? item->onMouseEnter : item->onMouseExit;
    if (handler)
        runGuarded([&handler] { handler(); });
    return false;
}
