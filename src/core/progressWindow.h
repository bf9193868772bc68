#pragma once

// The one progress window that long operations share: a label, a bar, a
// status line and a Cancel button that asks the operation to stop.
//
// An operation starts a run, reports each step (every report lets pending
// events run, so the window repaints and its button answers inside loops that
// never return to the event loop) and stops the run at the end. Cancel,
// Escape and Ctrl+. only set gPleaseStop; an operation that can be cancelled
// reads it between steps, and the window stays up until stopProgress.
//
// Callers reach the window through the accessor progressWindow() on every
// call and keep no pointer: a stopped window ends, and the next call makes a
// new one. ProgressScope stops the run on every path out of a caller.

#include "platform/Listbox.h"
#include "platform/ProgressBar.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/Window.h"

#include <QElapsedTimer>
#include <QString>

class progressWindow : public Window
{
public:
    static constexpr int kWidth = 299;
    static constexpr int kShortHeight = 130;
    static constexpr int kFullHeight = 304;
    // Reports come faster than anyone can see or click; events run at most
    // this often, while every report still sets the label and the bar.
    static constexpr int kEventPassMilliseconds = 30;

    progressWindow();
    ~progressWindow() override;

    // The instance, if there is one; never makes one.
    static class progressWindow *current();

    // Opens a run in the short form (or the full form, with the information
    // list, when showInformation is true), with the bar empty.
    void startProgress(const QString &title, const QString &label, int maximum);
    void startProgress(const QString &title, const QString &label, int maximum, bool showInformation);
    // Lets pending events run, shows the label, adds increment to the bar.
    void updateProgress(const QString &label, int increment);
    // The same, setting the bar's value instead.
    void updateProgressDirect(const QString &label, int value);
    // A new maximum; the value stays where it is.
    void resetMax(int maximum);
    // The full form (true) shows the information list; the short form does not.
    void showInfo(bool show);
    // Fills the bar and closes the window.
    void stopProgress();

    // Set by Cancel, Escape and Ctrl+.; cleared by startProgress.
    bool gPleaseStop = false;
    // True from startProgress until stopProgress.
    bool inited = false;

    StaticText Status;
    StaticText myLabel;
    ::ProgressBar ProgressBar1;
    Listbox ListBox1;
    PushButton PushButton1;

    void PushButton1_Action();
    bool onKeyDown(const QString &key) override;
    bool onCancelClose(bool appQuitting) override;

private:
    // False when the window closed during the pass, so the report ends there.
    bool letEventsRun();

    QElapsedTimer m_sinceEventPass;
};

// The shared progress window, made with its design values when there is none.
class progressWindow *progressWindow();

// Runs one progress window for the life of a scope: started on entry,
// stopped on every way out, early returns and exceptions alike.
class ProgressScope
{
public:
    ProgressScope(const QString &title, const QString &label, int maximum, bool showInformation = false);
    ~ProgressScope();
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

    void update(const QString &label, int increment);
    // Whether the user asked the operation to stop.
    bool stopRequested() const;
    // Stops now; the end of the scope then does nothing more.
    void stop();

private:
    bool m_running = true;
};
