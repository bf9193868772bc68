#pragma once

#include <functional>
#include <QPointer>
#include <QString>

class QRadioButton;
class QWidget;

// A round button of a group: the buttons of one parent exclude each other,
// so turning one on turns the others off.
class RadioButton
{
public:
    explicit RadioButton(QWidget *parent);
    ~RadioButton();
    RadioButton(const RadioButton &) = delete;
    RadioButton &operator=(const RadioButton &) = delete;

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

private:
    QPointer<QRadioButton> m_button;
};
