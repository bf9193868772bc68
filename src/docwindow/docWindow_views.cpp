/*
 * Manages the extra windows that each show one section of a document: opening, listing, retitling
 * and closing them. No list of views is stored; each call walks the application's windows and
 * picks those whose w is this document. A view is tied to its section by name, letter case aside,
 * so a rename has to reach the views while the section still has its old name. Italic rows in
 * topicsList mark sections with a view: opening one sets the mark, and checkWindows clears it once
 * no open view has that name.
 */
#include "docwindow/docWindow.h"

#include "core/GlobalsModule_recent.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/MsgBox.h"
#include "sections/EditWindow.h"

#include <algorithm>
#include <new>
#include <QWidget>

namespace {

// The view window lies this far right of and below the text area it shows.
constexpr int kViewOffset = 40;

QList<EditWindow *> ownViews(const docWindow *document)
{
    QList<EditWindow *> views;
    for (Window *window : Window::allWindows()) {
        auto *view = qobject_cast<EditWindow *>(window);
        if (view && !view->isClosed() && view->w == document)
            views.append(view);
    }
    return views;
}

} // namespace

QList<Window *> docWindow::viewWindows() const
{
    QList<Window *> views;
    for (EditWindow *view : ownViews(this))
        views.append(view);
    return views;
}

void docWindow::retitleViewWindows()
{
    for (EditWindow *view : ownViews(this))
        view->retitle();
}

void docWindow::renameWindow(int n, const QString &newName)
{
    // Sections count from 1, so entry 0 is refused, and section n belongs to row n - 1 of
    // topicsList.
    if (n < 1 || n >= theText.size() || !theText.at(n))
        return;
    // The section still has its old name: the rename follows this call.
    const QString oldName = theText.at(n)->name;
    for (EditWindow *view : ownViews(this)) {
        if (view->sectionName.compare(oldName, Qt::CaseInsensitive) == 0) {
            view->sectionName = newName;
            view->retitle();
        }
    }
}

void docWindow::checkWindows()
{
    const QList<EditWindow *> views = ownViews(this);
    for (int row = 0; row < topicsList->ListCount(); ++row) {
        if (!topicsList->CellItalic(row, 0))
            continue;
        const QString name = topicsList->List(row);
        const bool open = std::any_of(views.begin(), views.end(), [&name](const EditWindow *view) {
            return view->sectionName.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!open)
            topicsList->setCellItalic(row, 0, false);
    }
}

bool docWindow::closeViewWindows(const QString &prefix)
{
    for (EditWindow *view : ownViews(this)) {
        if (view->Title().startsWith(prefix, Qt::CaseInsensitive)) {
            // Only the first match is closed. An empty prefix matches any title.
            view->Close();
            return true;
        }
    }
    return false;
}

void docWindow::doOpenViewWindow(int n)
{
    if (n < 1 || n >= theText.size() || !theText.at(n))
        return;
    const TextClass &section = *theText.at(n);
    EditWindow *view = nullptr;
    try {
        view = Window::create<EditWindow>();
    } catch (const std::bad_alloc &) {
        Beep();
        MsgBox(QStringLiteral("Sorry, there is not enough memory to open another window."));
        return;
    }

    const QWidget *area = wpText->widget();
    // The menu bar, when the window has one, lies above the content.
    const int menuBar = Height() - contentHeight();
    view->setWidth(area->width());
    // The view's own frame is added so that its content gets the height of the text area: an area
    // of 400 and a view of 320 with 300 of content give 420.
    view->setHeight(area->height() + view->Height() - view->contentHeight());
    view->setLeft(Left() + area->x() + kViewOffset);
    view->setTop(Top() + menuBar + area->y() + kViewOffset);

    view->sectionName = section.name;
    view->w = this;
    view->retitle();
    view->showSection(section);

    // A view never outlives its document, whatever became of the titles.
    const QPointer<EditWindow> guarded(view);
    // The view is the connection's context, so Qt drops the connection if the view is destroyed
    // first.
    connect(this, &QObject::destroyed, view, [guarded] {
        if (guarded)
            guarded->Close();
    });

    view->Show();
    addWindowMenu(view);
    topicsList->setCellItalic(n - 1, 0, true);
}
