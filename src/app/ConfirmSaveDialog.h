#pragma once

#include "platform/Window.h"

#include <memory>

class PushButton;
class StaticText;

// The question whether a changed document is saved before its window
// closes. It only records the answer in theResult ("Save", "Cancel",
// "Nosave") and closes; the document window acts on it.
class ConfirmSaveDialog : public Window
{
    Q_OBJECT
public:
    ConfirmSaveDialog();
    ~ConfirmSaveDialog() override;

    // The one instance, made with the design text when there is none.
    static ConfirmSaveDialog *instance();

    StaticText &question() const { return *m_question; }
    PushButton &saveButton() const { return *m_saveButton; }
    PushButton &cancelButton() const { return *m_cancelButton; }
    PushButton &nosaveButton() const { return *m_nosaveButton; }

    bool onKeyDown(const QString &key) override;

private:
    void answer(const QString &result);

    std::unique_ptr<StaticText> m_question;
    std::unique_ptr<PushButton> m_saveButton;
    std::unique_ptr<PushButton> m_cancelButton;
    std::unique_ptr<PushButton> m_nosaveButton;
};
