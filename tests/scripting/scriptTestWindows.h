/*
 * Fixture that opens script windows holding a given text and closes those still open after the
 * test, clearing the queued modal answers before and after.
 */
#pragma once

#include "platform/ModalAnswers.h"
#include "platform/Window.h"
#include "scripting/CustomEditField.h"
#include "scripting/ScriptWindow.h"

#include <gtest/gtest.h>
#include <QList>
#include <QPointer>

// Script windows made for one test and closed after it, unasked.
class ScriptWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override { ModalAnswers::clear(); }
    void TearDown() override
    {
        for (Window *w : Window::allWindows()) {
            if (qobject_cast<ScriptWindow *>(w))
                w->closeWithoutAsking();
        }
        ModalAnswers::clear();
    }

    ScriptWindow *makeWindow(const QString &text)
    {
        ScriptWindow *w = Window::create<ScriptWindow>();
        w->TestField->setText(text);
        w->Show();
        return w;
    }

    // Undoes until nothing is left, stopping at 10, so a result of 10 means ten or more. The field
    // stays undone.
    static int undoSteps(CustomEditField &field)
    {
        int steps = 0;
        while (field.CanUndo() && steps < 10) {
            field.undo();
            ++steps;
        }
        return steps;
    }
};
