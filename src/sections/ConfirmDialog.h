#pragma once

#include "platform/Window.h"

#include <memory>

class Canvas;
class PushButton;
class StaticText;

// The yes/no question before an operation that discards work, shown as a
// sheet over the window that asks. It leaves its answer in gTheResult: "OK"
// to go ahead, "Cancel", or "Nosave" when refused with the D key. Only "OK"
// means yes.
class ConfirmDialog : public Window
{
    Q_OBJECT
public:
    ConfirmDialog();
    ~ConfirmDialog() override;

    // The shared dialog, built from its layout when none is open; every
    // answer closes it, so each question starts from the layout again.
    static ConfirmDialog *instance();

    StaticText &question() const { return *m_question; }
    PushButton &okButton() const { return *m_okButton; }
    PushButton &cancelButton() const { return *m_cancelButton; }
    Canvas &Canvas1() const { return *m_canvas1; }

    void okButton_Action();
    void cancelButton_Action();

    bool onKeyDown(const QString &key) override;

private:
    void answer(const QString &result);

    std::unique_ptr<StaticText> m_question;
    std::unique_ptr<PushButton> m_okButton;
    std::unique_ptr<PushButton> m_cancelButton;
    std::unique_ptr<Canvas> m_canvas1;
};
