/*
 * Gives each host a shared cell that points back to it and is emptied on destruction, so copies of
 * the cell held elsewhere read null afterwards. The rest finds a window's host through a
 * registered function and keeps a windowless document's sections and frame in memory.
 */
#include "storage/documentHost.h"

#include "core/DocumentModel.h"
#include "core/styleClass.h"
#include "core/TextClass.h"

documentHost::documentHost() : m_alive(std::make_shared<documentHost *>(this))
{
}

documentHost::~documentHost()
{
    *m_alive = nullptr;
}

namespace {

documentHost *(*gWindowFinder)(Window *window) = nullptr;

} // namespace

documentHost *documentHost::ofWindow(Window *window)
{
    return gWindowFinder ? gWindowFinder(window) : nullptr;
}

void documentHost::setWindowFinder(documentHost *(*finder)(Window *window))
{
    gWindowFinder = finder;
}

int modelOnlyHost::appendSection(const std::shared_ptr<TextClass> &section)
{
    m_model.theText.append(section);
    // Slot 0 does not count, so the last index is also the new section's number.
    return int(m_model.theText.size()) - 1;
}

int modelOnlyHost::sectionRowCount() const
{
    return int(m_model.theText.size()) - 1;
}

void modelOnlyHost::setWindowFrame(const std::optional<QPoint> &topLeft, const QSize &size)
{
    if (topLeft)
        m_frame.moveTopLeft(*topLeft);
    m_frame.setSize(size);
}

QString modelOnlyHost::styleDialogReturnValidName(const QString &name)
{
    return validStyleName(m_model.theStylesheet, name);
}
