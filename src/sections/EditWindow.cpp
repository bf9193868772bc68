#include "sections/EditWindow.h"

#include "app/menuItemAccess.h"
#include "core/GlobalsModule_recent.h"
#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"

#include <QWidget>

EditWindow::EditWindow() : Window(Kind::Document)
{
    setTitle(QStringLiteral("View"));
    wpText = std::make_unique<EditField>(contentWidget());
    wpText->setMultiLine(true);
    wpText->setAcceptTabs(true);
    wpText->setTextFont(QStringLiteral("Monaco"));
    wpText->setTextSize(12);
    wpText->setBackColor(RGB(255, 255, 255));
    onResized();
    AddMenuHandlers();
}

EditWindow::~EditWindow() = default;

QString EditWindow::viewTitle(const docWindow &document, const QString &section)
{
    return document.Title() + QLatin1Char(':') + section;
}

void EditWindow::retitle()
{
    if (w)
        setTitle(viewTitle(*w, sectionName));
}

int EditWindow::sectionRow() const
{
    if (!w)
        return -1;
    const Listbox &list = *w->topicsList;
    // Names are unique in a document, but letter case may tell two apart.
    for (int row = 0; row < list.ListCount(); ++row) {
        if (list.List(row) == sectionName)
            return row;
    }
    for (int row = 0; row < list.ListCount(); ++row) {
        if (list.List(row).compare(sectionName, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

void EditWindow::loadSection()
{
    // The document's text area may hold newer text than the section's record.
    w->storeShownSection();
    const int n = sectionRow() + 1;
    if (n < 1 || n >= w->theText.size() || !w->theText.at(n))
        return;
    showSection(*w->theText.at(n));
}

void EditWindow::showSection(const TextClass &section)
{
    if (section.sText)
        wpText->setStyledText(*section.sText);
    else
        wpText->setText(section.text);
    wpText->setSelStart(section.selStart);
    wpText->setSelLength(section.selLength);
    if (section.scrollPosition != 0)
        wpText->setScrollPosition(section.scrollPosition);
}

void EditWindow::onActivate()
{
    if (!w)
        return;
    retitle();
    if (firstOpen) {
        firstOpen = false;
        loadSection();
    }
}

void EditWindow::onClose()
{
    removeWindowMenu(this);
    if (!w)
        return;
    const int row = sectionRow();
    if (row >= 0)
        w->topicsList->setCellItalic(row, 0, false);
}

void EditWindow::onResized()
{
    if (wpText)
        wpText->widget()->setGeometry(0, 0, contentWidth(), contentHeight());
}

void EditWindow::onEnableMenuItems()
{
    if (MenuItem *item = FileClose())
        item->setEnabled(true);
    if (MenuItem *item = EditSelectAll())
        item->setEnabled(true);
    // TODO(subsystem 5): UtilitiesFind and UtilitiesFindAgain in a view
    // window; until then both stay disabled here.
}

void EditWindow::AddMenuHandlers()
{
    bindMenuHandler(QStringLiteral("FileClose"), [this](int) { return _FileClose_Action(); });
    bindMenuHandler(QStringLiteral("EditSelectAll"), [this](int) { return _EditSelectAll_Action(); });
}

bool EditWindow::_FileClose_Action()
{
    Close();
    return true;
}

bool EditWindow::_EditSelectAll_Action()
{
    wpText->SelectAll();
    return true;
}
