#pragma once

#include <functional>
#include <QPointer>
#include <QString>

class QCheckBox;
class QWidget;

// A box with a caption that is on or off.
class CheckBox
{
public:
    explicit CheckBox(QWidget *parent);
    ~CheckBox();
    CheckBox(const CheckBox &) = delete;
    CheckBox &operator=(const CheckBox &) = delete;

    QWidget *widget() const;

    QString Caption() const;
    void setCaption(const QString &caption);
    bool Value() const;
    void setValue(bool on);
    bool Enabled() const;
    void setEnabled(bool enabled);
    // Clicks the box as the user would: a disabled box does nothing.
    void Push();

    std::function<void()> onAction;

private:
    QPointer<QCheckBox> m_box;
};
