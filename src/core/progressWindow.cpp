#include "core/progressWindow.h"

#include "platform/Application.h"
#include "platform/Keyboard.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<class progressWindow> gInstance;

const QChar kEscape(27);

} // namespace

progressWindow::progressWindow()
    : Window(Kind::MovableModal), Status(contentWidget()), myLabel(contentWidget()),
      ProgressBar1(contentWidget()), ListBox1(contentWidget()), PushButton1(contentWidget())
{
    setTitle(QStringLiteral("Progress..."));
    widget()->setFixedSize(kWidth, kFullHeight);

    Status.widget()->setGeometry(20, 75, 260, 20);
    Status.setText(QStringLiteral("Untitled"));
    myLabel.widget()->setGeometry(20, 14, 260, 20);
    myLabel.setText(QStringLiteral("Untitled"));
    ProgressBar1.widget()->setGeometry(20, 51, 260, 24);
    ProgressBar1.setMaximum(100);
    ProgressBar1.setValue(0);
    ListBox1.widget()->setGeometry(20, 152, 260, 132);
    PushButton1.widget()->setGeometry(211, 95, 69, 20);
    PushButton1.setCaption(QStringLiteral("Cancel"));
    PushButton1.setCancel(true);
    PushButton1.onAction = [this] { PushButton1_Action(); };

    // Ctrl+. reaches the window as a plain "."; the watcher tells it apart.
    Keyboard::watchForCancel();
}

progressWindow::~progressWindow()
{
    // The frame goes after this body, and the events of its going still
    // reach every watcher: none may find this half-destroyed window then.
    if (gInstance.data() == this)
        gInstance.clear();
}

class progressWindow *progressWindow::current()
{
    if (gInstance && !gInstance->isClosed())
        return gInstance;
    return nullptr;
}

class progressWindow *progressWindow()
{
    if (class progressWindow *existing = progressWindow::current())
        return existing;
    gInstance = Window::create<class progressWindow>();
    return gInstance;
}

void progressWindow::startProgress(const QString &title, const QString &label, int maximum)
{
    startProgress(title, label, maximum, false);
}

void progressWindow::startProgress(const QString &title, const QString &label, int maximum,
                                   bool showInformation)
{
    inited = true;
    gPleaseStop = false;
    setTitle(title);
    myLabel.setText(label);
    Status.setText(QString());
    // Every run starts empty, even when the last one was never stopped.
    ProgressBar1.setMaximum(maximum);
    ProgressBar1.setValue(0);
    showInfo(showInformation);
    m_sinceEventPass.invalidate();
    UpdateNow();
    Show();
}

void progressWindow::updateProgress(const QString &label, int increment)
{
    updateProgressDirect(label, ProgressBar1.Value() + increment);
}

void progressWindow::updateProgressDirect(const QString &label, int value)
{
    const bool passDue = !m_sinceEventPass.isValid() || m_sinceEventPass.elapsed() >= kEventPassMilliseconds;
    if (!letEventsRun())
        return;
    // Between event passes the window only learns the new state and draws
    // it at the next pass: painting every report would cost a fast loop more
    // than its own work.
    QWidget *frame = widget();
    if (!passDue)
        frame->setUpdatesEnabled(false);
    myLabel.setText(label);
    ProgressBar1.setValue(value);
    if (passDue) {
        myLabel.Refresh();
        ProgressBar1.Refresh();
    } else {
        frame->setUpdatesEnabled(true);
    }
}

void progressWindow::resetMax(int maximum)
{
    ProgressBar1.setMaximum(maximum);
    ProgressBar1.Refresh();
}

void progressWindow::showInfo(bool show)
{
    widget()->setFixedSize(kWidth, show ? kFullHeight : kShortHeight);
}

void progressWindow::stopProgress()
{
    inited = false;
    ProgressBar1.setValue(ProgressBar1.Maximum());
    UpdateNow();
    closeWithoutAsking();
}

void progressWindow::PushButton1_Action()
{
    gPleaseStop = true;
}

bool progressWindow::onKeyDown(const QString &key)
{
    // Escape stops the operation rather than hiding its window: a run whose
    // window vanished would go on with no way left to stop it.
    const bool cancelGesture = Keyboard::UserCancelled();
    if (key == kEscape || cancelGesture)
        PushButton1.Push();
    return false;
}

bool progressWindow::onCancelClose(bool appQuitting)
{
    if (appQuitting || !inited)
        return false;
    // Closing the frame mid-run asks the operation to stop; the window goes
    // when the operation has.
    PushButton1.Push();
    return true;
}

bool progressWindow::letEventsRun()
{
    if (m_sinceEventPass.isValid() && m_sinceEventPass.elapsed() < kEventPassMilliseconds)
        return true;
    QPointer<class progressWindow> self(this);
    Application::DoEvents(1);
    if (!self || isClosed())
        return false;
    m_sinceEventPass.start();
    return true;
}

ProgressScope::ProgressScope(const QString &title, const QString &label, int maximum, bool showInformation)
{
    progressWindow()->startProgress(title, label, maximum, showInformation);
}

ProgressScope::~ProgressScope()
{
    stop();
}

void ProgressScope::update(const QString &label, int increment)
{
    // A window that closed under the run (the application quitting) is not
    // brought back by a late report.
    if (class progressWindow *window = m_running ? progressWindow::current() : nullptr)
        window->updateProgress(label, increment);
}

bool ProgressScope::stopRequested() const
{
    const class progressWindow *window = progressWindow::current();
    return window && window->gPleaseStop;
}

void ProgressScope::stop()
{
    if (!m_running)
        return;
    m_running = false;
    if (class progressWindow *window = progressWindow::current())
        window->stopProgress();
}
