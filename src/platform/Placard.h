#pragma once

#include <QPointer>

class QFrame;
class QWidget;

// A sunken panel that frames other controls. It takes no clicks and no
// focus, so a disabled placard only looks disabled: it still tells the
// pointer's coming and going, which the desktop gives no disabled widget.
class Placard
{
public:
    explicit Placard(QWidget *parent);
    ~Placard();
    Placard(const Placard &) = delete;
    Placard &operator=(const Placard &) = delete;

    QWidget *widget() const;

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool Value() const { return m_value; }
    void setValue(bool pressed) { m_value = pressed; }
    bool Visible() const;
    void setVisible(bool visible);

private:
    QPointer<QFrame> m_frame;
    bool m_enabled = true;
    bool m_value = false;
};
