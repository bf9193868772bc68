/*
 * Tests the window that shows the progress of a long operation and lets the user ask for a stop.
 * progressWindow() returns the current window and makes one when there is none, while
 * progressWindow::current() only looks and may return null. A run goes from startProgress through
 * reports to stopProgress, after which the next use gets a new window. Stop gestures merely set
 * gPleaseStop; the running operation has to read the flag and end by itself. ProgressScope wraps
 * such a run so that leaving a block ends it.
 */
#include "core/progressWindow.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <stdexcept>

namespace {

// Test bodies run outside an event loop, so the fixture has to clear away windows itself.
class ProgressWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Asks current() and not progressWindow(), which would create a window just to stop it.
        // The word class is needed because the function of the same name hides the type.
        if (class progressWindow *window = progressWindow::current())
            window->stopProgress();
        // Deferred deletions normally wait for an event loop. Sending them by hand destroys closed
        // windows now and not in the middle of a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // sendEvent delivers at once, so the flag can be checked right after the call. Only the press
    // is sent, without a release, so a stop has to react to the press.
    static void press(QWidget *target, int key, Qt::KeyboardModifiers modifiers, const QString &text)
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &down);
    }
};

TEST_F(ProgressWindowTest, RunFillsTheBarAndStopEndsTheWindow)
{
    class progressWindow *window = progressWindow();
    window->startProgress("Saving", "Starting", 10);
    EXPECT_TRUE(window->inited);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Title(), "Saving");
    EXPECT_EQ(window->myLabel.Text(), "Starting");
    EXPECT_EQ(window->Status.Text(), "");
    // Fetches the window anew for every report, as callers do that hold no pointer. Ten steps of 1
    // add up to 10 in the one window only if each call returns the same one.
    for (int i = 1; i <= 10; ++i)
        progressWindow()->updateProgress(QStringLiteral("Step %1").arg(i), 1);
    EXPECT_EQ(window->ProgressBar1.Value(), 10);
    EXPECT_EQ(window->ProgressBar1.shownValue(), 10);
    EXPECT_EQ(window->myLabel.Text(), "Step 10");

    window->stopProgress();
    // The pointer is still read after stopProgress, so the window may be closed by that call but
    // must not be destroyed before pending deletions are handled.
    EXPECT_FALSE(window->inited);
    EXPECT_TRUE(window->isClosed());
    EXPECT_EQ(progressWindow::current(), nullptr);

    // The next use starts over with the design values.
    class progressWindow *fresh = progressWindow();
    EXPECT_FALSE(fresh->isClosed());
    EXPECT_FALSE(fresh->inited);
    EXPECT_FALSE(fresh->gPleaseStop);
    EXPECT_EQ(fresh->Title(), "Progress...");
    EXPECT_EQ(fresh->myLabel.Text(), "Untitled");
    EXPECT_EQ(fresh->ProgressBar1.Maximum(), 100);
    EXPECT_EQ(fresh->ProgressBar1.Value(), 0);
    EXPECT_EQ(fresh->PushButton1.Caption(), "Cancel");
}

TEST_F(ProgressWindowTest, ReportsSetLabelValueAndMaximum)
{
    using Step = std::function<void(class progressWindow *)>;
    // value is the number the bar keeps and shown is the number it draws, which is limited to the
    // range from 0 to the maximum. They differ only when a report leaves that range.
    struct Case
    {
        const char *name;
        int maximum;
        std::vector<Step> steps;
        QString label;
        int value;
        int shown;
        int shownMaximum;
    };
    // updateProgress adds its number and updateProgressDirect replaces the value: 3 followed by a
    // direct 7 gives 7, not 10. With maximum 5, a report of 9 keeps 9 but draws 5, and -3 keeps -3
    // but draws 0. A second start sets the value back to 0, while resetMax changes only the limit,
    // so 4 of 10 becomes 4 of 40.
    const Case cases[] = {
        {"increment 0 moves only the label",
         10,
         {[](auto *w) { w->updateProgress("a", 3); }, [](auto *w) { w->updateProgress("b", 0); }},
         "b",
         3,
         3,
         10},
        {"direct report sets the value",
         10,
         {[](auto *w) { w->updateProgress("a", 3); }, [](auto *w) { w->updateProgressDirect("c", 7); }},
         "c",
         7,
         7,
         10},
        {"resetMax keeps the value",
         10,
         {[](auto *w) { w->updateProgress("a", 4); }, [](auto *w) { w->resetMax(40); }},
         "a",
         4,
         4,
         40},
        {"a second start begins empty",
         10,
         {[](auto *w) { w->updateProgress("a", 6); },
          [](auto *w) { w->startProgress("again", "restart", 20); }},
         "restart",
         0,
         0,
         20},
        {"values past the maximum are kept",
         5,
         {[](auto *w) { w->updateProgress("over", 9); }},
         "over",
         9,
         5,
         5},
        {"values below 0 are kept",
         5,
         {[](auto *w) { w->updateProgressDirect("under", -3); }},
         "under",
         -3,
         0,
         5},
        {"maximum 0 is the busy form",
         0,
         {[](auto *w) { w->updateProgress("script says hi", 0); }},
         "script says hi",
         0,
         0,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        progressWindow()->startProgress("Work", "first", c.maximum);
        for (const Step &step : c.steps)
            step(progressWindow());
        class progressWindow *window = progressWindow();
        EXPECT_EQ(window->myLabel.Text(), c.label);
        EXPECT_EQ(window->ProgressBar1.Value(), c.value);
        EXPECT_EQ(window->ProgressBar1.shownValue(), c.shown);
        EXPECT_EQ(window->ProgressBar1.Maximum(), c.shownMaximum);
        // A maximum of 0 means that the length is unknown, so the bar has to be indeterminate in
        // that case and in no other.
        EXPECT_EQ(window->ProgressBar1.Indeterminate(), c.shownMaximum == 0);
        window->stopProgress();
    }
}

TEST_F(ProgressWindowTest, StopGesturesSetTheFlagAndKeepTheWindow)
{
    struct Case
    {
        const char *name;
        std::function<void(class progressWindow *)> gesture;
    };
    // All four ways must end in the same state. Closing the frame is the special one, as a close
    // would normally take the window away while the operation still reports into it.
    const Case cases[] = {
        {"Cancel button", [](auto *w) { w->PushButton1.Push(); }},
        {"Escape", [](auto *w) { press(w->widget(), Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))); }},
        {"Ctrl+.", [](auto *w) { press(w->widget(), Qt::Key_Period, Qt::ControlModifier, "."); }},
        {"closing the frame", [](auto *w) { w->widget()->close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        progressWindow()->startProgress("Replace", "Section 1", 3);
        c.gesture(progressWindow());
        // Looked up through current(), since progressWindow() would hide a lost window by making a
        // new one.
        class progressWindow *window = progressWindow::current();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->gPleaseStop);
        EXPECT_TRUE(window->inited);
        EXPECT_TRUE(window->Visible());

        // The operation goes on reporting into the same window until it stops.
        window->updateProgress("Section 2", 1);
        EXPECT_EQ(progressWindow(), window);
        EXPECT_EQ(window->myLabel.Text(), "Section 2");

        // A new start has to clear the flag, or the next operation would stop before doing any
        // work.
        window->startProgress("Replace", "again", 3);
        EXPECT_FALSE(window->gPleaseStop);
        window->stopProgress();
    }
}

TEST_F(ProgressWindowTest, PlainKeysDoNotStop)
{
    progressWindow()->startProgress("Export", "Page 1", 3);
    press(progressWindow()->widget(), Qt::Key_A, Qt::NoModifier, "a");
    // The same key as in the Ctrl+. gesture but without the modifier, so the modifier is what
    // makes it a stop.
    press(progressWindow()->widget(), Qt::Key_Period, Qt::NoModifier, ".");
    EXPECT_FALSE(progressWindow()->gPleaseStop);
}

TEST_F(ProgressWindowTest, AReportLetsPendingEventsRun)
{
    progressWindow()->startProgress("Find", "Section 1", 5);
    // A click that waits in the queue is handled inside the next report.
    bool ran = false;
    // A zero timer fires only when events are processed. Nothing in this test does that except
    // updateProgress, so ran turns true only if the report handles events itself.
    QTimer::singleShot(0, [&] {
        ran = true;
        progressWindow()->PushButton1.Push();
    });
    progressWindow()->updateProgress("Section 2", 1);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(progressWindow()->gPleaseStop);
    // The click arrives during the report, and the report still counts its step.
    EXPECT_EQ(progressWindow()->ProgressBar1.Value(), 1);
}

TEST_F(ProgressWindowTest, ShortFormHidesTheListAndFullFormShowsIt)
{
    struct Case
    {
        bool fourArguments;
        bool showInformation;
        int height;
    };
    // Leaving out the fourth argument must act like passing false: both give the short height of
    // 130, and only true gives 304.
    const Case cases[] = {{false, false, 130}, {true, false, 130}, {true, true, 304}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        if (c.fourArguments)
            progressWindow()->startProgress("Print", "Page 1", 4, c.showInformation);
        else
            progressWindow()->startProgress("Print", "Page 1", 4);
        class progressWindow *window = progressWindow();
        EXPECT_EQ(window->widget()->height(), c.height);
        EXPECT_EQ(window->widget()->width(), 299);
        // The list is hidden by position, not by visibility. In the short form its top lies at or
        // below the lower edge at 130, and in the full form its bottom lies above 304.
        const QRect list = window->ListBox1.widget()->geometry();
        EXPECT_EQ(list.bottom() < c.height, c.showInformation);
        EXPECT_EQ(list.top() >= c.height, !c.showInformation);
        // Cancel has to fit in the upper 130 pixels, so that it can be reached in both forms.
        EXPECT_LT(window->PushButton1.widget()->geometry().bottom(), 130);
        window->stopProgress();
    }
}

TEST_F(ProgressWindowTest, ScopeStopsTheRunOnEveryWayOut)
{
    struct Case
    {
        const char *name;
        bool throws;
        bool stopsEarly;
    };
    const Case cases[] = {
        {"normal end", false, false}, {"exception", true, false}, {"early stop", false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The scope lives inside the try block, so its destructor has run before the handler and
        // before the check after it. In the early stop case the destructor comes after stop() has
        // already ended the run, and must cope with that.
        try {
            ProgressScope scope("Merge", "Merging", 2);
            scope.update("one", 1);
            EXPECT_TRUE(progressWindow::current()->inited);
            EXPECT_FALSE(scope.stopRequested());
            // Pushing the button changes only the answer of stopRequested; the run goes on until
            // stop() or the end of the block.
            progressWindow::current()->PushButton1.Push();
            EXPECT_TRUE(scope.stopRequested());
            if (c.stopsEarly) {
                scope.stop();
                EXPECT_EQ(progressWindow::current(), nullptr);
            }
            if (c.throws)
                throw std::runtime_error("disk full");
        } catch (const std::runtime_error &) {
        }
        EXPECT_EQ(progressWindow::current(), nullptr);
    }
}

} // namespace
