#pragma once

#include <functional>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QWidget;

// A button with a caption that is on or off: what check boxes and radio
// buttons share. Takes the widget it is given and deletes it with itself.
class TwoStateButton
{
public:
    ~TwoStateButton();
    TwoStateButton(const TwoStateButton &) = delete;
    TwoStateButton &operator=(const TwoStateButton &) = delete;

    QWidget *widget() const;

    QString Caption() const;
    void setCaption(const QString &caption);
    bool Value() const;
    void setValue(bool on);
    bool Enabled() const;
    void setEnabled(bool enabled);
    // Clicks the button as the user would: a disabled button does nothing.
    void Push();

    std::function<void()> onAction;

protected:
    explicit TwoStateButton(QAbstractButton *button);

private:
    QPointer<QAbstractButton> m_button;
};
