#pragma once

// The small window shown while an RTF file is read into a document window's
// hidden field: the reader's progress bar and how to stop it. It has no
// buttons; Escape and Ctrl+. only set stopRequested, which the reading polls
// between its turns with the event loop.
//
// Callers reach it through the accessor rtfProgressWindow() and keep no
// pointer: a closed window ends, and the next use makes a fresh one whose
// bar starts at 0.

#include "platform/ProgressBar.h"
#include "platform/StaticText.h"
#include "platform/Window.h"

class rtfProgressWindow : public Window
{
public:
    static constexpr int kWidth = 296;
    static constexpr int kHeight = 64;
    // How far right of and below the window behind it the window opens.
    static constexpr int kOffset = 20;

    rtfProgressWindow();

    // The instance, if there is one; never makes one.
    static class rtfProgressWindow *current();

    // Set by Escape and Ctrl+. while the window is up.
    bool stopRequested = false;

    ::ProgressBar Progress;
    StaticText StaticText2;

    void onOpen() override;
    bool onKeyDown(const QString &key) override;
    bool onCancelClose(bool appQuitting) override;
};

// The shared window, made (and placed) when there is none.
class rtfProgressWindow *rtfProgressWindow();

// The window for the life of one reading: shown, titled and drawn on entry,
// closed on every way out.
class RtfProgressScope
{
public:
    RtfProgressScope();
    ~RtfProgressScope();
    RtfProgressScope(const RtfProgressScope &) = delete;
    RtfProgressScope &operator=(const RtfProgressScope &) = delete;

    // The bar the reader advances; nullptr once the window is gone.
    ::ProgressBar *bar() const;
    // Whether the user asked the reading to stop.
    bool stopRequested() const;
};
