#pragma once

#include <functional>
#include <QPointer>

class QScrollBar;
class QWidget;

// A horizontal or vertical scroll bar reporting each change of its value.
class ScrollBar
{
public:
    explicit ScrollBar(QWidget *parent, bool horizontal = true);
    ~ScrollBar();
    ScrollBar(const ScrollBar &) = delete;
    ScrollBar &operator=(const ScrollBar &) = delete;

    QWidget *widget() const;
    int Minimum() const;
    void setMinimum(int value);
    int Maximum() const;
    void setMaximum(int value);
    // Kept within Minimum to Maximum; a change raises onValueChanged.
    int Value() const;
    void setValue(int value);
    int LineStep() const;
    void setLineStep(int step);
    int PageStep() const;
    void setPageStep(int step);
    // Whether dragging the thumb reports every value on the way.
    bool LiveScroll() const;
    void setLiveScroll(bool live);

    std::function<void()> onValueChanged;

private:
    QPointer<QScrollBar> m_bar;
};
