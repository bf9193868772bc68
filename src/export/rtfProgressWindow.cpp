#include "export/rtfProgressWindow.h"

#include "platform/Keyboard.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<class rtfProgressWindow> gInstance;

const QChar kEscape(27);

} // namespace

rtfProgressWindow::rtfProgressWindow()
    : Window(Kind::MovableModal), Progress(contentWidget()), StaticText2(contentWidget())
{
    setTitle(QStringLiteral("Importing RTF"));
    setFixedSize(kWidth, kHeight);

    Progress.widget()->setGeometry(13, 20, 270, 12);
    Progress.setMaximum(100);
    Progress.setValue(0);

    StaticText2.widget()->setGeometry(13, 38, 180, 13);
    StaticText2.setText(QStringLiteral("Press Esc to stop"));
    StaticText2.setTextFont(QStringLiteral("Geneva"));
    StaticText2.setTextSize(10);
    StaticText2.setBold(false);
    StaticText2.setTextColor(Color());

    // Ctrl+. reaches a window as a plain "."; the watcher tells it apart.
    Keyboard::watchForCancel();
}

class rtfProgressWindow *rtfProgressWindow::current()
{
    if (gInstance && !gInstance->isClosed())
        return gInstance;
    return nullptr;
}

class rtfProgressWindow *rtfProgressWindow()
{
    if (class rtfProgressWindow *existing = rtfProgressWindow::current())
        return existing;
    gInstance = Window::create<class rtfProgressWindow>();
    return gInstance;
}

void rtfProgressWindow::onOpen()
{
    // It opens over the window the import is for, a step down and to the
    // right, so that the user sees which document is being filled.
    for (Window *behind : Window::frontToBack()) {
        if (behind == this || behind->isClosed())
            continue;
        setLeft(behind->Left() + kOffset);
        setTop(behind->Top() + kOffset);
        break;
    }
    Show();
    Refresh();
}

bool rtfProgressWindow::onKeyDown(const QString &key)
{
    if (key == kEscape || Keyboard::UserCancelled()) {
        stopRequested = true;
        return true;
    }
    return false;
}

bool rtfProgressWindow::onCancelClose(bool appQuitting)
{
    if (appQuitting)
        return false;
    // Closing the frame mid-reading asks the reading to stop; the window
    // goes when the reading has.
    stopRequested = true;
    return true;
}

RtfProgressScope::RtfProgressScope()
{
    class rtfProgressWindow *window = rtfProgressWindow();
    window->Show();
    window->setTitle(QStringLiteral("Importing RTF"));
    window->UpdateNow();
}

RtfProgressScope::~RtfProgressScope()
{
    if (class rtfProgressWindow *window = rtfProgressWindow::current())
        window->closeWithoutAsking();
}

ProgressBar *RtfProgressScope::bar() const
{
    class rtfProgressWindow *window = rtfProgressWindow::current();
    return window ? &window->Progress : nullptr;
}

bool RtfProgressScope::stopRequested() const
{
    const class rtfProgressWindow *window = rtfProgressWindow::current();
    return window && window->stopRequested;
}
