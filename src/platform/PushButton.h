#pragma once

#include <functional>
#include <QPointer>
#include <QString>

class QPushButton;
class QWidget;

// A push button. Default marks the button Return presses; Cancel marks the
// one the window's cancel keys stand for, which the window itself acts on.
class PushButton
{
public:
    explicit PushButton(QWidget *parent);
    ~PushButton();
    PushButton(const PushButton &) = delete;
    PushButton &operator=(const PushButton &) = delete;

    QWidget *widget() const;

    QString Caption() const;
    void setCaption(const QString &caption);
    bool Default() const;
    void setDefault(bool isDefault);
    bool Cancel() const { return m_cancel; }
    void setCancel(bool isCancel);
    bool Enabled() const;
    void setEnabled(bool enabled);
    bool Visible() const;
    void setVisible(bool visible);
    // Clicks the button as the user would: a disabled button does nothing.
    void Push();

    std::function<void()> onAction;

private:
    QPointer<QPushButton> m_button;
    bool m_cancel = false;
};

// The shown button marked Cancel among the controls of window, or null.
QPushButton *cancelButtonIn(const QWidget *window);
// The shown button marked Default among the controls of window, or null.
QPushButton *defaultButtonIn(const QWidget *window);

// A dialog's keys for its two buttons: Return or Enter pushes ok, Escape or
// Ctrl+. pushes cancel. True when the key was one of them.
bool pushForDialogKey(const QString &key, PushButton &ok, PushButton &cancel);
